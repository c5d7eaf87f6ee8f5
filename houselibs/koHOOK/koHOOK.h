// koHOOK: the global keyboard hook behind the mini mode's two hot keys.
//
// The library is imported by number; the functions below are its exports
// 5 to 9 under the names this build gives them:
//   5 install (window that receives WM_APP+101 with the virtual key)
//   6 start      7 remove
//   8 register a hot key (virtual key, 1, 0)
//   9 unregister a hot key (virtual key, 1, 0)
// Absent in this build (no global keyboard hooks on this system): every
// call answers FALSE and no hot-key message is ever posted. The first call
// logs once that the library is absent.
#pragma once

#include "base/wintypes.h"

enum : int {
  KOHOOK_ORDINAL_INSTALL = 5,
  KOHOOK_ORDINAL_START = 6,
  KOHOOK_ORDINAL_REMOVE = 7,
  KOHOOK_ORDINAL_REGISTER = 8,
  KOHOOK_ORDINAL_UNREGISTER = 9,
};

BOOL koHookInstall(HWND notify);
BOOL koHookStart();
BOOL koHookRemove();
BOOL koHookRegisterHotkey(UINT virtualKey, int flag1, int flag2);
BOOL koHookUnregisterHotkey(UINT virtualKey, int flag1, int flag2);
