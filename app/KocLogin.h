// CKocLogin: the login operations of the data-access session, all static:
// the active-report mode, the connection state, logging in and out, the
// account dialog and the data-access server in use.
#pragma once

#include "afx.h"

class CKocLogin {
 public:
  virtual ~CKocLogin() = default;

  // TRUE when the version block's spreadsheet-link (active-report) marker
  // is set.
  static BOOL IsActiveReport();
  static BOOL IsConnected();
  static int GetConnState();
  static int SetConnState(int state);
  // Logs in when not connected, else logs out (with loginFlag 0 the user
  // confirms first).
  static void ToggleLogin(int loginFlag);
  static BOOL Logout(int quiet);
  static BOOL ShowAccountDialog();
  static BOOL GetCurrentServer(CString& host, CString& path);
};
