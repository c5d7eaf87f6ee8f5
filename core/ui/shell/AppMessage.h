// A message box that stays above every window.
#pragma once

#include "afx.h"

// Shows the text with the style plus MB_TOPMOST, owned by the window (the
// frame manager's window when none is given); the button pressed.
int ShowAppMessageTopMost(const CString& text, CWnd* owner, UINT style);
