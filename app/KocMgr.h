// CKocMgr: the data-access layer. It owns the data-source managers and runs
// their phases in a fixed order, holds the logged-in user's profile record,
// the server list and the texts that identify this client to the session
// service, shows the splash window, and carries out the maintenance verbs
// of the command line.
#pragma once

#include <list>
#include <memory>

#include "afx.h"
#include "app/MgrKos.h"
#include "app/MgrObj.h"
#include "trade/UserLoginData.h"

class CCmdParser;
class CkoApp;
class CFrameMgr;
class CLoginInfo;
class CRssNewsMgr;
class CSplashThread;
class IAlertMgr;

class CKocMgr {
 public:
  CKocMgr();
  virtual ~CKocMgr();
  CKocMgr(const CKocMgr&) = delete;
  CKocMgr& operator=(const CKocMgr&) = delete;

  // ---- Phases
  BOOL InitPre();
  BOOL InitPos(CWnd* parent);
  void Term();
  CLoginInfo* GetLoginInfo() const { return m_pLoginInfo.get(); }
  // The managers in phase order (empty outside InitPre to Term).
  const std::list<CMgrObj*>& GetManagerList() const { return m_managers; }
  BOOL GetInitResult() const { return m_bInitResult; }

  // ---- Members
  CUserLoginData* GetUserProfile() { return &m_userProfile; }
  CMgrKos* GetMgrKos() const { return m_pMgrKos; }
  CMgrRh* GetMgrRh() const { return m_pMgrRh; }
  CKoAlertMgr* GetMgrAlert() { return &m_mgrAlert; }
  CMgrMsg* GetMgrMsg() { return &m_mgrMsg; }
  CMgrDde* GetMgrDde() { return &m_mgrDde; }
  CMgrRhQuote* GetMgrRhQuote() { return &m_mgrRhQuote; }
  CMgrRTD* GetMgrRTD() { return &m_mgrRTD; }
  IAlertMgr* GetAlertMgr() { return &m_mgrAlert; }
  // Made on the first call; null when it could not be made.
  CRssNewsMgr* GetRssNewsMgr();
  // Replaces the session and quote-server managers the accessors give
  // (null: none), for tests that stand in their own.
  void SetManagers(CMgrKos* kos, CMgrRh* rh) {
    m_pMgrKos = kos;
    m_pMgrRh = rh;
  }
  void ResetAlertFolders();

  // ---- Session identity and server protocols
  void RegisterServerProtocols();
  CString ChooseProtocol(const CString& host, const CString& probeUrl);
  int ProbeTimePage(const CString& url);
  void FillIdentity();
  CString GetLocalIP() const { return m_strLocalIP; }
  CString GetVersionText() const { return m_strVersionText; }
  void SetVersionText(const CString& text) { m_strVersionText = text; }
  CString GetClientVersionText() const { return m_strClientVersion; }
  CString GetMacList() const { return m_strMacList; }
  CString GetMachineSerials() const { return m_strSerials; }
  CString GetHostName() const { return m_strHostName; }
  CString GetDeviceKind() const { return m_strDeviceKind; }

  // ---- Start-up wrappers' helpers
  // Deletes files of the folder older than seven days (sub-folders too when
  // recursive, removing those left empty).
  static void PurgeOldFiles(const CString& folder, const CString& pattern, BOOL recursive);
  void ShowSplash(int mode);
  void HideSplash();
  CSplashThread* GetSplash() const { return m_pSplash; }
  void ExecImage();

  // ---- Command line and maintenance verbs
  BOOL ProcessCommandLine();
  BOOL ProcessCommandLine(CCmdParser& parser);
  BOOL CheckComponent();
  void SetConnLimit();
  void SetTimeOut();
  void SetEnableSelHost(const CString& value);
  void SetMultiKos(const CString& value);
  int MoveKocRegistry();
  void CopyReg();
  void CopyVerHist();
  BOOL AddPrevVerToHist();
  void SetApPath();
  void BackUpLogin();
  void UpdateSysPage();
  void TransUserList();
  void MoveRWDLLs();
  void CopyDefToUser();
  // The registry key of the server settings below HKEY_LOCAL_MACHINE
  // ("Software\<company>\<product>\<APPID>\Kos").
  CString GetServerSettingsKey() const;

 private:
  CMgrKos m_mgrKos;
  CMgrRh m_mgrRh;
  CMgrMsg m_mgrMsg;
  CMgrDde m_mgrDde;
  CMgrAlert m_mgrAlert;
  CMgrRhQuote m_mgrRhQuote;
  CMgrRTD m_mgrRTD;
  std::list<CMgrObj*> m_managers;
  CUserLoginData m_userProfile;
  std::unique_ptr<CRssNewsMgr> m_pRssNewsMgr;
  CString m_strLocalIP, m_strVersionText, m_strClientVersion, m_strMacList, m_strSerials, m_strHostName,
      m_strDeviceKind;
  CSplashThread* m_pSplash = nullptr;
  BOOL m_bInitResult = FALSE;
  std::unique_ptr<CLoginInfo> m_pLoginInfo;
  CMgrKos* m_pMgrKos = &m_mgrKos;
  CMgrRh* m_pMgrRh = &m_mgrRh;
};

// The program's one data-access layer.
extern CKocMgr* g_pKoc;

// The data-access server in use (host and display name), both emptied
// first; 1 when they were filled, 0 without a data-access session manager
// or server.
int KocGetKosHost(CString& host, CString& name);

// The string `id` (passed through the edition's string-id mapping once the
// frame manager exists), used as a format with the application title when
// asked.
CString LoadMappedString(UINT id, BOOL withTitle);

// The start-up and shut-down wrappers of the data-access layer.
BOOL KocInitPre(CkoApp* app, CFrameMgr* frameMgr);
BOOL KocInitPos(CkoApp* app, CFrameMgr* frameMgr);
void KocTerm(CkoApp* app, CFrameMgr* frameMgr);
// The saving splash's watchdog: the shut-down has hung for 60 seconds.
int ExitSplashWatchdog();
