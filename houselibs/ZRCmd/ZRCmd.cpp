#include "ZRCmd/ZRCmd.h"

#include "KOSObj/KOSLibLog.h"

namespace {
BOOL Refuse() {
  koslib::LogAbsentOnce("ZRCmd", "no companion program is started and no text is delivered");
  return FALSE;
}
}  // namespace

BOOL RunEXE(const char*, const char*) { return Refuse(); }
BOOL SendDataToEXE(const char*, const char*) { return Refuse(); }
