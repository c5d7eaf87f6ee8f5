// CUserLoginData: the signed-in user's session data, owned by the
// data-access layer; CNetConfig: the network settings inside it.
#pragma once

#include "afx.h"

class CNetConfig {
 public:
  // The HTTP method when the real-time transport is HTTP with a chosen
  // method: 0 polling, 1 streaming.
  int NonAutoRTOption = 0;
};

class CUserLoginData {
 public:
  // Each accessor first replaces the stored value by a non-empty argument,
  // then returns a copy; pass an empty text to read.
  CString Name(const CString& value = CString());
  CString Key(const CString& value = CString());
  CString AppID(const CString& value = CString());

  // Login value 51, read by the server-group change service.
  CString LoginItem51;
  // Real-time transport: 0 Auto, 1 HTTP (streaming or polling by
  // NonAutoRTOption), 2 HTTP Auto.
  int DataMode = 0;
  int LoggedIn = 0;
  CNetConfig NetConfig;

 private:
  CString m_strName;
  CString m_strKey;
  CString m_strAppID;
};
