// The named-pipe link to the companion US-market program: commands written
// into the companion's pipe, actions received on this program's pipe, and
// the checks, launch and upgrade of the companion.
#pragma once

#include <map>
#include <mutex>

#include "KoJSON/KoJSON.h"
#include "afx.h"
#include "ui/ui.h"

const UINT WM_ZRUS_PIPE_MESSAGE = 0x0400 + 553;
const UINT WM_ZRUS_STARTING = 0x0400 + 554;
const UINT WM_ZRUS_UPGRADE_END = 0x0400 + 555;

class CZRUSNamedPipeMgr : public CWnd {
 public:
  CZRUSNamedPipeMgr();
  ~CZRUSNamedPipeMgr() override;

  BOOL Init(CWnd* parent, UINT id);
  void Close();
  void SetLoggedIn(bool loggedIn) { m_bLoggedIn = loggedIn; }
  bool IsLoggedIn() const { return m_bLoggedIn; }
  BOOL IsCompanionLoggedIn() const { return m_nZRUSstatus == 6; }
  int GetCompanionStatus() const { return m_nZRUSstatus; }

  // Commands to the companion.
  void OpenPage(const CString& pageNo);
  void ExecTick(const CString& symbol);
  void Execk(const CString& symbol);
  void SyncSymbolList(int type, const CString& listId, const CString& listName, const CString& symbols);
  void closezrus();
  void SendPipeCommand(const CString& command, const CString& params);
  static void BuildParamJson(const std::map<CString, CString>& members, BOOL wrap, CString& out);

  // Incoming actions (also reached through WM_USER+553).
  BOOL HandleAction(const CString& command, const CString& params);
  LRESULT OnDoPWAction(WPARAM wParam, LPARAM lParam);
  LRESULT ShowStartingNotice(WPARAM wParam, LPARAM lParam);

  // The companion: checks, launch and installation.
  BOOL EnsureCompanion(const CString& action);
  BOOL CheckInstaller();
  BOOL CheckLanched();
  BOOL Lanch(const CString& action);
  BOOL AskInstall();
  void StartDownload();
  CString GetInstallPath();
  CString GetHostKey();
  void SilentDownload();

  CString GetReceivePipeName() const { return m_strRecvPipe; }
  CString GetSetupStatusPath() const { return m_strSetupPath; }
  CString ReadProgress();
  void WriteProgress(const CString& value);

  // A notice from the string table in a message box owned by the manager's
  // window; the button pressed.
  virtual int ShowNotice(UINT textId, UINT style);

 protected:
  DECLARE_MESSAGE_MAP()

 private:
  static DWORD WINAPI ListenThread(LPVOID param);
  void Listen();
  BOOL Quote2Trade(const CString& params);
  BOOL RefreshAllHolding();
  BOOL LoginStatus(const CString& params);
  BOOL GetList(const CString& params);
  BOOL SyncAllUSList();
  void SendCommand(const char* command, const std::map<CString, CString>& members, const char* logName);
  void RemoveLaunchFile();

  int m_nListenThreadId = -1;
  int m_nZRUSstatus = 0;
  CString m_strSetupProgress;
  bool m_bLoggedIn = false;
  CString m_strSendPipe;
  CString m_strRecvPipe;
  CString m_strSetupPath;
  CString m_strLaunchFile;  // the parameters of a companion not yet seen
  HANDLE m_hRecvPipe = INVALID_HANDLE_VALUE;
  HANDLE m_hListenThread = nullptr;
  std::mutex m_tableLock;
  std::map<int, CString> m_messages;
  int m_nSequence = 0;
};

// Text with every "token" member's value left out, for log lines.
CString HideToken(const CString& text);
