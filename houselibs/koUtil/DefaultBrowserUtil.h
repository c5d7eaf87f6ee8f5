// Opening an address in the user's default browser.
#pragma once

#include "base/wintypes.h"

class CDefaultBrowserUtil {
 public:
  // Operation 0 opens the address through the desktop's opener, the
  // address handed over as one argument. TRUE when the opener started;
  // FALSE for an empty address or another operation.
  static BOOL OpenDefaultBrowser(const char* url, int operation);
};
