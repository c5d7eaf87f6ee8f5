// The password dialogs.
//
// CreatePswdInputDlg (owner): a new password, typed twice ("設定密碼").
// CreatePswdCheckDlg (owner): the password asked for ("輸入密碼").
// Both give an IPassWordCheck: DoModal runs the dialog and answers 1 when the
// user confirmed with OK, else 0; GetPassword is the text typed then (empty
// after Cancel). OK with an empty password shows "請輸入密碼。"; in the input
// dialog two different texts show "兩次輸入的密碼不一致，請重新輸入。" and
// empty the confirmation. Either message keeps the dialog open with the
// focus in the edit to correct. Release ends the object and wipes the text.
// The password is never logged.
#pragma once

#include "afx.h"

class IPassWordCheck {
 public:
  virtual int DoModal() = 0;
  virtual CString GetPassword() = 0;
  virtual void Release() = 0;

 protected:
  ~IPassWordCheck() = default;
};

IPassWordCheck* CreatePswdInputDlg(HWND hOwner);
IPassWordCheck* CreatePswdCheckDlg(HWND hOwner);
