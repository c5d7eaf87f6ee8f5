// koZRNoDuty: the disclaimer notice.
//
// CShowNoDuty::ShowNoDuty (owner) shows the disclaimer text of the
// library's resource table in a read-only box, modal over the owner, and
// returns the dialog's end code (IDOK when read and closed, IDCANCEL when
// closed by Escape or the close box; -1 when it could not be shown).
#pragma once

#include "afx.h"

class CShowNoDuty {
 public:
  static INT_PTR ShowNoDuty(HWND owner = nullptr);
};
