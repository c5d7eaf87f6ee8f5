// CFrameMgr: the frame manager, the hidden hub window that starts and stops
// the services and owns the main frames. Its window (class
// FrameMgrClassName()) is the application's main window: a second copy of
// the program finds it to hand over its command line (WM_COPYDATA
// "ShellCmd:") or to bring the running copy to the front (WM_USER+900);
// its destruction ends the data-access layer and the message loop.
#pragma once

#include <map>
#include <memory>
#include <mutex>
#include <shared_mutex>
#include <string>
#include <vector>

#include "afx.h"
#include "app/KocTrayIcon.h"
#include "ui/ui.h"

class CLoginBehaviorMgr;
class CMainFrame;
class CWnd;
class CWorkerThread;
class CZRUSNamedPipeMgr;
class IPWVersionMgr;
namespace ZRAPPV2 {
class IZRAppV2;
}
using ZRAPPV2::IZRAppV2;

class CXTTrayIcon;

class CFrameMgr : public CFrameWnd {
 public:
  CFrameMgr();
  ~CFrameMgr() override;
  CFrameMgr(const CFrameMgr&) = delete;
  CFrameMgr& operator=(const CFrameMgr&) = delete;

  // ---- Start-up
  // Creates the hidden hub window and starts the data-access layer's
  // second step with it as parent; `additional` application windows 0-4.
  BOOL Init(int additional);
  int GetAdditionalWindows() const { return m_nAdditional; }
  void ResetWarningSlots();
  void InitCustomizeFunc();
  BOOL CreateAuxiliaryWindows();
  // Creates the first main frame; then runs a command a second copy or the
  // launch data left pending.
  BOOL CreateMainWindow(int index, void* context);
  void SetLastFrameCount(int count) { m_nLastFrameCount = count; }
  int GetLastFrameCount() const { return m_nLastFrameCount; }
  void ConnectReportConfig();
  void SetKeyedText(int key, const CString& text) { m_keyedTexts[key] = text; }
  CString GetKeyedText(int key) const;
  // The related applications of the registry's "AppList" (reloaded when
  // forced or not yet read).
  void ReloadAppList(BOOL force);
  const std::vector<CString>& GetAppList() const { return m_appList; }
  // The server clock's run (started after the data-access layer's second
  // step, stopped at its end).
  void StartServerClock() { m_bServerClockRunning = true; }
  void StopServerClock() { m_bServerClockRunning = false; }
  bool IsServerClockRunning() const { return m_bServerClockRunning; }
  // The connection state shown (tray tooltip and frame captions).
  void ShowConnState(int state, const CString& text);
  int GetShownConnState() const { return m_nShownConnState; }
  void ClearModalDialog() { m_nModalDialog = -1; }
  int GetModalDialog() const { return m_nModalDialog; }
  int GetLoginDlgStage() const { return m_nLoginDlgStage; }
  void SetLoginDlgStage(int stage) { m_nLoginDlgStage = stage; }
  // Copies the default user sub-folders and data files between two user
  // folders (direction 1: from source to target, creating it; 0: back).
  void CopyUserFolders(const CString& source, const CString& target, int direction);
  static void CopyUserFolderTree(const CString& source, const CString& target);
  // The first main frame whose caption is active, else the first with a
  // window; null when there is none.
  CMainFrame* GetActiveMainFrame();
  // A text enciphered with the frame manager's key (the [App]
  // "FrameMgrKey" setting of ko.ini, with a built-in default), as Base64;
  // empty when it cannot be enciphered.
  CString EncryptText(const CString& text) const;
  // The current form of a bookmark URL that holds "[KOP.HTMLSERVER]": the
  // bookmark URL table maps outdated web-page addresses (none are known in
  // this build, so the URL comes back as it is). The flags tell whether a
  // mapping applied and whether the address is a web page.
  CString UpdateBookmarkUrl(const CString& url, BOOL& mapped, BOOL& web) const;
  // Carries out a second copy's command text (after "ShellCmd:").
  BOOL RunShellCommand(const CString& text);

  // The application interface handed to plug-ins, or none.
  IZRAppV2* GetAppService() const { return m_pAppService; }
  void SetAppService(IZRAppV2* app) { m_pAppService = app; }

  // Seconds since 1970 (UTC): the quote service's clock when it gave a valid
  // date, else the local clock.
  LONGLONG GetServerTime(BOOL refresh);

  // The frame manager's worker ("AddToSymbolList").
  CWorkerThread* GetWorker() const { return m_pWorker.get(); }

  // The edition capability registry of this run, once built.
  IPWVersionMgr* GetVersionMgr() const { return m_pVersionMgr; }
  void SetVersionMgr(IPWVersionMgr* mgr) { m_pVersionMgr = mgr; }

  // The main frames, in creation order.
  int GetMainFrameCount() const { return int(m_mainFrames.size()); }
  int GetFrameCount() const { return GetMainFrameCount(); }
  CMainFrame* GetMainFrame(int index) const;
  void AddMainFrame(CMainFrame* frame);
  void RemoveMainFrame(CMainFrame* frame);

  // Opens the quick order entry of the active main frame for a symbol, side
  // ('B' or 'S') and price; FALSE without one.
  virtual BOOL QuoteToTrade(const CString& symbol, char side, double price);
  // Shows the companion-program dialog and starts the installer download.
  virtual int StartZRUSDownload();
  // The companion link, once made.
  CZRUSNamedPipeMgr* GetZRUSNamedPipeMgr() const { return m_pZRUSPipe; }
  void SetZRUSNamedPipeMgr(CZRUSNamedPipeMgr* mgr) { m_pZRUSPipe = mgr; }
  // Runs a downloaded companion installer on a worker and tells the window
  // when it has ended.
  void UpgradeZRUSInstall(const CString& installer, HWND notify);

  // The forced code-base upgrade (kind 0: the update dialog asks the update
  // service itself; 1: it takes a given answer). 1 when the upgrade took
  // over, else 0.
  virtual int PWCodebaseUpgradeForce(int kind, CString data);

  // After login: the quota-expiry watch (timer 14, every 40000 ms) and the
  // quota record, made once.
  void StartQuotaExpiryWatch();
  bool HasQuotaRecord() const { return m_bHasQuota; }

  // The edition's login behaviour, made on request from the registry's
  // "ClassName" setting when it names a CLoginBehaviorMgr class; null when
  // none could be made (the next request tries again).
  CLoginBehaviorMgr* GetLoginBehaviorMgr();

  // Connection-status notices: one notice per change of state.
  void SetStatusNotice(DWORD status, const CString& text);
  void FlushStatusNotice();

  // The notice list: records stamped with the time they were added.
  struct NoticeRecord {
    int kind;
    CString text;
    int value;
    LONGLONG time;
  };
  void AddNotice(const NoticeRecord& notice) { m_notices.push_back(notice); }
  const std::vector<NoticeRecord>& GetNotices() const { return m_notices; }

  // Extension UI windows: tells the module that owns the window that it is
  // released; a window no loaded module lists changes nothing.
  void ReleaseExtUIWindow(class IExtUIWindow* window);

  // WM_USER+541: runs the pending command on the web control wParam and
  // sends its answer to the waiting window from the worker.
  LRESULT OnHtmlChromeEvent(WPARAM wParam, LPARAM lParam);
  CString m_strPendingCommand;
  CString m_strPendingParam;
  HWND m_hPendingReply = nullptr;

  // Texts and tray icons (app/framemgr/).
  // The text encrypted under the request key text with `prefix` before it;
  // empty for an empty text.
  CString EncryptText(const CString& text, const CString& prefix) const;
  // The session tray icon with its connection-state tips (and the report
  // icon in active-report mode); TRUE when the session icon was made.
  BOOL CreateTrayIcons();
  // The trade-report tray icon, made once; TRUE when it exists afterwards.
  BOOL CreateReportTrayIcon();
  // Makes the report icon when missing and adds the report indicator to
  // every main frame's status bar.
  BOOL EnsureReportTrayIcon();
  // The tip of connection state `index`.
  CString GetTrayStateText(int index) const;
  // The window that owns the frame manager's icons and message boxes.
  CWnd* GetOwnerWindow();
  CKocTrayIcon m_mainTrayIcon;
  CKocTrayIcon m_reportTrayIcon;
  CStringArray m_arrTrayTips;
 protected:
  afx_msg void OnClose();
  afx_msg void OnDestroy();
  afx_msg BOOL OnCopyData(CWnd* pWnd, COPYDATASTRUCT* pCopyDataStruct);
  afx_msg LRESULT OnActivateCopy(WPARAM wParam, LPARAM lParam);
  DECLARE_MESSAGE_MAP()

 private:
  int m_nAdditional = 0;
  int m_nLastFrameCount = 0;
  std::map<int, CString> m_keyedTexts;
  std::vector<CString> m_appList;
  bool m_bAppListRead = false;
  bool m_bServerClockRunning = false;
  int m_nShownConnState = -1;
  int m_nModalDialog = -1;
  int m_nLoginDlgStage = 0;
  WORD m_warningSlots[7] = {7, 7, 7, 7, 7, 7, 7};
  std::map<WORD, int> m_warningKindToSlot;
  CMainFrame* m_pLastActive = nullptr;
  IZRAppV2* m_pAppService = nullptr;
  IPWVersionMgr* m_pVersionMgr = nullptr;
  std::unique_ptr<CWorkerThread> m_pWorker;
  std::vector<CMainFrame*> m_mainFrames;
  std::vector<NoticeRecord> m_notices;
  CZRUSNamedPipeMgr* m_pZRUSPipe = nullptr;
  std::unique_ptr<CLoginBehaviorMgr> m_pLoginBehavior;
  bool m_bHasQuota = false;
  int m_nQuota[2] = {0, 0};
  std::shared_mutex m_statusLock;
  DWORD m_dwLastStatus = 0;
  bool m_bStatusChanged = false;
  CString m_strLastStatus;
  std::mutex m_clockLock;
  bool m_bServerClockValid = false;
  LONGLONG m_nServerOffset = 0;  // server time minus local time, seconds
};

// The application's frame manager; null before it exists and after it is gone.
CFrameMgr* GetFrameMgr();

// Adds a notice (kind, text, value) stamped with the current time to the
// frame manager's notice list; 1.
int AddNoticeMessage(int kind, const CString& text, int value);

class CColorSet;
// The colour set of the main frame that owns the window, else of main frame
// 0; null when there is no main frame.
CColorSet* GetOwnerColorSet(CWnd* window);

// The main frame with that index; null without frame manager or past the end.
CMainFrame* GetMainFrameAt(int index);
// The main frame that owns the window, else the first main frame; null when
// there is none.
CMainFrame* GetOwnerMainFrame(CWnd* window);

// The edition capability registry; null while there is no frame manager.
IPWVersionMgr* GetPWVersionMgr();

// A message box through the common message function, owned by the window;
// a style without an icon and with one of the buttons 0, 1, 3 or 4 gets the
// warning icon. The button pressed.
int ShowAppMessage(CWnd* owner, const CString& text, UINT style);
// ShowAppMessage of a string-table text.
int ShowAppMessageId(CWnd* owner, UINT textId, UINT style);
// ShowAppMessage owned by the window (the frame manager's when null) with
// MB_TOPMOST added: core/ui/shell/AppMessage.h.
int ShowAppMessageTopMost(const CString& text, CWnd* owner, UINT style);

// A running copy of the same edition: brought to the front (WM_USER+900 to
// its frame manager window); FALSE when there is none.
BOOL ActivateRunningCopy();
// Hands a command text to the running copy (WM_COPYDATA "ShellCmd:" and the
// text, sent); FALSE when there is none.
BOOL SendShellCommand(const CString& text);
