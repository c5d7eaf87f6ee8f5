// The data-access session manager and the quote-server manager: the two
// data-source managers the login helpers, the server-group change and the
// start-up reach directly; and the alert manager.
#pragma once

#include "KOSObj/KOSObj.h"
#include "KoAlert/KoAlert.h"
#include "afx.h"
#include "app/MgrObj.h"

class CMgrKos : public CMgrObj {
 public:
  const char* Name() const override { return "CMgrKos"; }
  // Hands the identity texts of the data-access layer and the active-report
  // flag to the session service.
  BOOL InitPre(int* ok) override;
  // The hidden window becomes the session's notice window.
  BOOL InitPos(CWnd* parent) override;
  void TermPre() override;
  void TermPos() override;

  // Fills the data-server record through the session service.
  virtual int GetRHSInfo(RHSInfo& info);
  // The session service's connection state (0 out, 2 in).
  int GetConnState() const;
  // Stores a new state in the session service when it differs and has the
  // frame manager show it.
  void SetConnState(int state);
  // On: asks the session for a login (the session manager's window opens
  // the login dialog). Off: logs out; with loginFlag 0 and a login in
  // force the user is asked "確定登出?" first (FALSE on No).
  virtual BOOL Connect(BOOL on, int loginFlag);
  // The data-access server in use: the selected list entry's host and path,
  // else the configured server text with the path "ruridu"; FALSE when
  // there is none.
  BOOL GetCurrentServer(CString& host, CString& path);
  // The same server as the session's host table gives it (host and display
  // name); FALSE when there is none.
  virtual BOOL GetKosHost(CString& host, CString& name);
  // Selects the entry (-1: none) and the configured server text together.
  void SetKosServer(int index, const CString& fixedHost) {
    SelectServer(index);
    SetConfiguredServer(fixedHost);
  }
  // Selects an entry of the server list (-1: none) and the configured
  // server text used without one.
  void SelectServer(int index) { m_nServerIndex = index; }
  void SetConfiguredServer(const CString& text) { m_strServerText = text; }
  // The account dialog of the application service (object 44, command
  // 6417) with the user name, password and the three numbers; FALSE
  // without an application service.
  BOOL AccountDialog(int a, int b, int c);
  void GetLastErrorText(CString& text);

 private:
  int m_nServerIndex = -1;
  CString m_strServerText;
};

class CMgrRh : public CMgrObj {
 public:
  const char* Name() const override { return "CMgrRh"; }
  // Moves the session to the default group or to the target group; nonzero
  // on success (logged either way).
  virtual int HandleChangeServerGroup(BOOL useDefault, const CString& target);
  // Prepares the start for the edition.
  void PrepareStart(const CString& appId) { m_strAppID = appId; }
  // The language code, stored upper-cased ("TW" when empty).
  void SetLangCode(const CString& code);
  CString GetLangCode() const { return m_strLangCode; }
  // Off (flags 3): disconnects the quote service.
  BOOL Connect(BOOL on, int flags);

 private:
  CString m_strAppID;
  CString m_strLangCode = "TW";
};

class CMgrAlert : public CKoAlertMgr, public CMgrObj {
 public:
  CMgrAlert();
  const char* Name() const override { return "CMgrAlert"; }
  BOOL InitPos(CWnd* parent) override;
  void TermPre() override;
};
