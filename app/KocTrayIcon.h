// CKocTrayIcon: the program's notification-area icon (the session icon and
// the trade-report icon of the frame manager).
#pragma once

#include "toolkit/xt_trayicon.h"

class CKocTrayIcon : public CXTTrayIcon {
 public:
  CKocTrayIcon() = default;
  // Whether the icon's window exists.
  BOOL HasWindow() const { return GetSafeHwnd() != nullptr; }
};
