#include "koHOOK/koHOOK.h"

#include "KOSObj/KOSLibLog.h"

namespace {
BOOL Refuse() {
  koslib::LogAbsentOnce("koHOOK", "no global keyboard hook; hot keys never fire");
  return FALSE;
}
}  // namespace

BOOL koHookInstall(HWND) { return Refuse(); }
BOOL koHookStart() { return Refuse(); }
BOOL koHookRemove() { return Refuse(); }
BOOL koHookRegisterHotkey(UINT, int, int) { return Refuse(); }
BOOL koHookUnregisterHotkey(UINT, int, int) { return Refuse(); }
