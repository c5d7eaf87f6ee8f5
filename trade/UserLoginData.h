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
  // The companion program's application id (US edition).
  CString AppID(const CString& value = CString());
  CString UserID(const CString& value = CString());
  CString TSID(const CString& value = CString());
  // The authorisation value of the US launch data; never logged.
  CString RealAuth(const CString& value = CString());
  CString KocVer(const CString& value = CString());
  CString CompanionUserID(const CString& value = CString());
  CString BID(const CString& value = CString());
  // The password of the automatic login; never logged or stored.
  void Password(const CString& value) { m_strPassword = value; }
  CString GetPassword() const { return m_strPassword; }
  // The forced-logout time text; an empty text empties it.
  void SetForcedLogoutTime(const CString& text) { m_strForcedLogoutTime = text; }
  CString GetForcedLogoutTime() const { return m_strForcedLogoutTime; }

  int AutoLogin = 0;
  int TradeAutoLogin = 0;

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
  CString m_strUserID;
  CString m_strTSID;
  CString m_strRealAuth;
  CString m_strKocVer;
  CString m_strCompanionUserID;
  CString m_strBID;
  CString m_strPassword;
  CString m_strForcedLogoutTime;
};
