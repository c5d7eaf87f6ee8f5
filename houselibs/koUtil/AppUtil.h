// Edition and machine helpers of the utility library.
//
// IsTovelVersion: TRUE on a kiosk installation, one whose "ko.ini" (in the
// program folder) has [App] TovelVersion=1.
// koShutdown: the end of a kiosk session when the program of that process
// (it must be this one) closes: the command line of [App]
// TovelShutdownCommand is run as an argument vector (never through a shell)
// and waited for; TRUE when it ran and ended with exit code 0. Without such
// a command, or for another process, FALSE: the kiosk is not to be left.
#pragma once

#include "base/wintypes.h"

class CAppUtil {
 public:
  static BOOL IsTovelVersion();
  static BOOL koShutdown(DWORD processId);
};
