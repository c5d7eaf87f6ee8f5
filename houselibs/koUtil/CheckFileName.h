// The name check of the utility library for names the user types for
// files, folders and lists. IsValidName (owner, name, nFlags) refuses an
// empty name, a name with one of \ / : * ? " < > | or a control character,
// a name that begins or ends with a blank or ends with ".", and the
// device names CON, PRN, AUX, NUL, COM1-COM9, LPT1-LPT9 (with or without
// an extension); nFlags 0 also refuses "." anywhere (file names get their
// extension from the program), 1 allows it. A refusal shows string 35071
// ("檔案名稱格式不正確") owned by the owner (which may be null) with the
// exclamation icon.
#pragma once

#include "afx.h"

class CCheckFileName {
 public:
  static BOOL IsValidName(CWnd* pOwner, const char* name, int nFlags = 0);
  static BOOL IsValidName(HWND owner, const char* name, int nFlags = 0);
};
