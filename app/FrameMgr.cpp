#include "app/FrameMgr.h"

#include <atomic>
#include <ctime>

#include "RHProxy/RHProxy.h"
#include "app/AppLog.h"
#include "app/MainFrame.h"
#include "core/services/LoginBehaviorMgr.h"
#include "koCommon/koCommon.h"
#include "koTrade/koTrade.h"
#include "trade/PWVersionMgr.h"
#include "core/util/WorkerThread.h"
#include "KOSProxy/KOSProxy.h"
#include "alerts/ShellCmdData.h"
#include "app/KocMgr.h"
#include "app/koApp.h"
#include "base/paths.h"
#include "core/link/ShellCmdAction.h"
#include "koUtil/EncryptEngine.h"
#include "koUtil/FileUtil.h"
#include "koUtil/KocUtil.h"
#include "koWebEngineCtl/koWebEngineCtl.h"
#include "toolkit/xt_trayicon.h"

#include <filesystem>

namespace {
std::atomic<CFrameMgr*> g_pFrameMgr{nullptr};
}

BEGIN_MESSAGE_MAP(CFrameMgr, CFrameWnd)
  ON_WM_CLOSE()
  ON_WM_DESTROY()
  ON_WM_COPYDATA()
  ON_MESSAGE(WM_USER + 900, &CFrameMgr::OnActivateCopy)
END_MESSAGE_MAP()

CFrameMgr::CFrameMgr() : m_pWorker(new CWorkerThread("AddToSymbolList")) {
  m_pWorker->Start();
  g_pFrameMgr = this;
}

CFrameMgr::~CFrameMgr() {
  CFrameMgr* self = this;
  g_pFrameMgr.compare_exchange_strong(self, nullptr);
  m_pWorker->Stop(true);
}

CFrameMgr* GetFrameMgr() { return g_pFrameMgr.load(); }

IPWVersionMgr* GetPWVersionMgr() {
  CFrameMgr* fm = GetFrameMgr();
  return fm ? fm->GetVersionMgr() : nullptr;
}

LONGLONG CFrameMgr::GetServerTime(BOOL refresh) {
  std::lock_guard<std::mutex> lock(m_clockLock);
  LONGLONG local = LONGLONG(CTime::GetCurrentTime().GetTime());
  if (refresh) {
    int date = RHGetServerDate();
    int time = RHGetServerTime();
    m_bServerClockValid = date > 0 && time >= 0;
    if (m_bServerClockValid) {
      CTime server(date / 10000, date / 100 % 100, date % 100, time / 10000, time / 100 % 100, time % 100);
      m_nServerOffset = LONGLONG(server.GetTime()) - local;
    }
  }
  return m_bServerClockValid ? local + m_nServerOffset : local;
}

CMainFrame* CFrameMgr::GetMainFrame(int index) const {
  return index >= 0 && index < int(m_mainFrames.size()) ? m_mainFrames[size_t(index)] : nullptr;
}

void CFrameMgr::AddMainFrame(CMainFrame* frame) {
  if (frame) m_mainFrames.push_back(frame);
}

void CFrameMgr::RemoveMainFrame(CMainFrame* frame) {
  for (auto it = m_mainFrames.begin(); it != m_mainFrames.end(); ++it) {
    if (*it == frame) {
      m_mainFrames.erase(it);
      return;
    }
  }
}

CMainFrame* GetMainFrameAt(int index) {
  CFrameMgr* fm = GetFrameMgr();
  return fm ? fm->GetMainFrame(index) : nullptr;
}

CMainFrame* GetOwnerMainFrame(CWnd* window) {
  CFrameMgr* fm = GetFrameMgr();
  if (!fm) return nullptr;
  HWND top = nullptr;
  if (window && window->GetSafeHwnd()) {
    CWnd* parent = window->GetTopLevelParent();
    top = parent ? parent->GetSafeHwnd() : window->GetSafeHwnd();
  }
  if (top) {
    for (int i = 0; i < fm->GetMainFrameCount(); ++i) {
      CMainFrame* frame = fm->GetMainFrame(i);
      if (frame && frame->GetSafeHwnd() == top) return frame;
    }
  }
  return fm->GetMainFrame(0);
}

CColorSet* GetOwnerColorSet(CWnd* window) {
  CMainFrame* frame = GetOwnerMainFrame(window);
  return frame ? frame->GetColorSet() : nullptr;
}

int CFrameMgr::PWCodebaseUpgradeForce(int, CString) {
  // The forced-update dialog comes with the dialogs; until then no upgrade
  // is found to do, the dialog's "nothing to do" ending.
  GetKOLog()(KOLOG_INFO).Write(
      "CFrameMgr::PWCodebaseUpgradeForce fail($Err_GetRespStr || $Err_ParserFai || Dont NeedForceUpdate)");
  return 0;
}

void CFrameMgr::StartQuotaExpiryWatch() {
  if (m_bHasQuota) return;
  m_bHasQuota = true;
  // The two expiry times come from the trade manager (absent in this build:
  // ZRTradeMgr answers null), so the record keeps 0 and 0.
}

CLoginBehaviorMgr* CFrameMgr::GetLoginBehaviorMgr() {
  if (m_pLoginBehavior) return m_pLoginBehavior.get();
  IPWVersionMgr* reg = GetPWVersionMgr();
  if (!reg) return nullptr;
  CString name = reg->GetCustomizeValue(8, 99, "ClassName");
  CRuntimeClass* rc = name.IsEmpty() ? nullptr : CRuntimeClass::FromName(name);
  if (!rc) return nullptr;
  CObject* obj = rc->CreateObject();
  if (!obj) return nullptr;
  if (!obj->IsKindOf(RUNTIME_CLASS(CLoginBehaviorMgr))) {
    delete obj;
    return nullptr;
  }
  m_pLoginBehavior.reset(static_cast<CLoginBehaviorMgr*>(obj));
  return m_pLoginBehavior.get();
}

int AddNoticeMessage(int kind, const CString& text, int value) {
  if (CFrameMgr* fm = GetFrameMgr()) fm->AddNotice({kind, text, value, LONGLONG(CTime::GetCurrentTime().GetTime())});
  return 1;
}

void CFrameMgr::ReleaseExtUIWindow(IExtUIWindow* window) {
  // Extension modules come with the plug-in hosting; no module is loaded
  // here, so no module lists the window.
  if (!window) return;
}

BOOL CFrameMgr::QuoteToTrade(const CString& symbol, char side, double price) {
  // Order entry comes with the trade windows of the main frames.
  GetKOLog()(KOLOG_ERROR).Write("CFrameMgr::QuoteToTrade %s %c %f - no order entry", symbol.GetString(), side, price);
  return FALSE;
}

int CFrameMgr::StartZRUSDownload() {
  // The companion-program dialog (resource 518) comes with the dialogs.
  GetKOLog()(KOLOG_ERROR).Write("CFrameMgr::StartZRUSDownload - no companion dialog");
  return 0;
}

int ShowAppMessage(CWnd* owner, const CString& text, UINT style) {
  UINT buttons = style & 0x0F;
  if ((style & 0xF0) == 0 && buttons != 2 && buttons < 5) style |= MB_ICONEXCLAMATION;
  return koShowMessageStr(owner ? owner->GetSafeHwnd() : nullptr, text, style);
}

int ShowAppMessageId(CWnd* owner, UINT textId, UINT style) {
  CString text;
  text.LoadString(textId);
  return ShowAppMessage(owner, text, style);
}

// ---- The hub window

BOOL CFrameMgr::Init(int additional) {
  m_nAdditional = additional;
  ResetWarningSlots();
  if (!GetSafeHwnd()) {
    LPCTSTR cls = FrameMgrClassName();
    WNDCLASS wc{};
    if (!::GetClassInfo(AfxGetInstanceHandle(), cls, &wc)) {
      wc.lpfnWndProc = ::DefWindowProc;
      wc.hInstance = AfxGetInstanceHandle();
      wc.lpszClassName = cls;
      if (!AfxRegisterClass(&wc)) return FALSE;
    }
    CString title;
    title.LoadString(57344);
    if (!CreateEx(0, cls, title, WS_OVERLAPPEDWINDOW, 0, 0, 0, 0, nullptr, nullptr)) return FALSE;
  }
  if (g_pKoc && !g_pKoc->InitPos(this)) {
    GetKOLog()(KOLOG_ERROR).Write("FrameMgr::Init() --> g_pKoc->InitPos(this) fail!!");
    return FALSE;
  }
  return TRUE;
}

void CFrameMgr::ResetWarningSlots() {
  for (WORD& slot : m_warningSlots) slot = 7;
  m_warningKindToSlot.clear();
}

void CFrameMgr::InitCustomizeFunc() {
  // The edition's customised functions come from the XML configuration
  // manager once the stock manager's services run it.
  GetKOLog()(KOLOG_INFO).Write("CFrameMgr::InitCustomizeFunc - no customised functions");
}

BOOL CFrameMgr::CreateAuxiliaryWindows() { return TRUE; }

CString CFrameMgr::GetKeyedText(int key) const {
  auto it = m_keyedTexts.find(key);
  return it == m_keyedTexts.end() ? CString() : it->second;
}

void CFrameMgr::ConnectReportConfig() {
  // The report library takes the trade manager's interface, which is absent
  // in this build.
}

void CFrameMgr::ReloadAppList(BOOL force) {
  if (m_bAppListRead && !force) return;
  m_bAppListRead = true;
  m_appList.clear();
  CString path;
  path.Format("Software\\%s\\%s\\AppList", theApp.m_strCompanyName.GetString(), theApp.m_strProductName.GetString());
  HKEY key = nullptr;
  if (::RegOpenKeyEx(HKEY_CURRENT_USER, path, 0, KEY_READ, &key) != ERROR_SUCCESS) return;
  for (DWORD i = 0;; ++i) {
    char name[260];
    DWORD len = sizeof name;
    if (::RegEnumKeyEx(key, i, name, &len, nullptr, nullptr, nullptr, nullptr) != ERROR_SUCCESS) break;
    m_appList.push_back(name);
  }
  ::RegCloseKey(key);
}

void CFrameMgr::ShowConnState(int state, const CString& text) {
  m_nShownConnState = state;
  size_t index = state == 2 ? 1 : 0;
  CString tip = GetTrayStateText(int(index));
  if (m_mainTrayIcon.HasWindow() && !tip.IsEmpty()) m_mainTrayIcon.SetTooltipText(text.IsEmpty() ? tip : tip + " " + text);
}

void CFrameMgr::CopyUserFolderTree(const CString& source, const CString& target) {
  namespace fs = std::filesystem;
  if (source.CompareNoCase(target) == 0) return;
  std::error_code ec;
  fs::path from = ko::HostPath(source.GetString()), to = ko::HostPath(target.GetString());
  fs::create_directories(to, ec);
  for (const char* folder : {"Data", "Page", "Layout", "Favorite", "Recent", "KTV", "Sound"}) {
    if (fs::is_directory(from / folder, ec))
      fs::copy(from / folder, to / folder, fs::copy_options::recursive | fs::copy_options::skip_existing, ec);
  }
}

void CFrameMgr::CopyUserFolders(const CString& source, const CString& target, int direction) {
  if (direction == 1) CopyUserFolderTree(source, target);
  else CopyUserFolderTree(target, source);
}

CMainFrame* CFrameMgr::GetActiveMainFrame() {
  for (CMainFrame* frame : m_mainFrames) {
    if (frame && frame->GetSafeHwnd() && (frame->GetStyle() & WS_CAPTION) && ::GetActiveWindow() == frame->GetSafeHwnd()) {
      m_pLastActive = frame;
      return frame;
    }
  }
  for (CMainFrame* frame : m_mainFrames)
    if (frame && frame->GetSafeHwnd()) return frame;
  return nullptr;
}

BOOL CFrameMgr::CreateMainWindow(int, void*) {
  auto* frame = new CMainFrame;
  if (!frame->CreateFrame(GetSafeHwnd())) {
    delete frame;
    return FALSE;
  }
  AddMainFrame(frame);
  frame->ShowWindow(SW_SHOW);
  frame->UpdateWindow();
  CShellCmdData pending;
  if (TakePendingCommand(pending)) CShellCmdAction::GetInstance().Execute(&pending, frame, GetAppService());
  return TRUE;
}

BOOL CFrameMgr::RunShellCommand(const CString& text) {
  CShellCmdData data;
  if (!data.Parse(text)) {
    GetKOLog()(KOLOG_INFO).Write("CFrameMgr::RunShellCommand - no command in %s", text.GetString());
    return FALSE;
  }
  CMainFrame* frame = GetActiveMainFrame();
  if (!frame) {
    StorePendingCommand(data);
    return TRUE;
  }
  return CShellCmdAction::GetInstance().Execute(&data, frame, GetAppService()) ? TRUE : FALSE;
}

BOOL CFrameMgr::OnCopyData(CWnd*, COPYDATASTRUCT* data) {
  if (!data || !data->lpData || data->cbData == 0) return FALSE;
  CString text(std::string(static_cast<const char*>(data->lpData), data->cbData).c_str());
  const char prefix[] = "ShellCmd:";
  if (text.Find(prefix) != 0) return FALSE;
  CString command = text.Mid(int(sizeof prefix - 1));
  GetKOLog()(KOLOG_INFO).Write("CFrameMgr::OnCopyData ShellCmd:%s", command.GetString());
  RunShellCommand(command);
  return TRUE;
}

LRESULT CFrameMgr::OnActivateCopy(WPARAM, LPARAM) {
  GetKOLog()(KOLOG_INFO).Write("CFrameMgr - another copy asked for the running one");
  if (CMainFrame* frame = GetActiveMainFrame()) {
    if (frame->IsIconic()) frame->ShowWindow(SW_RESTORE);
    frame->SetForegroundWindow();
  }
  return 0;
}

void CFrameMgr::OnClose() {
  // The main frames close first; then the hub goes, which ends the
  // data-access layer and the program.
  std::vector<CMainFrame*> frames = m_mainFrames;
  for (CMainFrame* frame : frames)
    if (frame && ::IsWindow(frame->GetSafeHwnd())) frame->DestroyWindow();
  DestroyWindow();
}

void CFrameMgr::OnDestroy() {
  std::vector<CMainFrame*> frames = m_mainFrames;
  for (CMainFrame* frame : frames)
    if (frame && ::IsWindow(frame->GetSafeHwnd())) frame->DestroyWindow();
  m_mainTrayIcon.RemoveIcon();
  m_reportTrayIcon.RemoveIcon();
  KocTerm(&theApp, this);
  // The browser engine ends with the services; the application's exit
  // waits for it.
  FinikoWebEngineCtl();
  CFrameWnd::OnDestroy();
}

BOOL ActivateRunningCopy() {
  HWND h = ::FindWindow(FrameMgrClassName(), nullptr);
  if (!h) {
    GetKOLog()(KOLOG_INFO).Write("ActivateRunningCopy - no window of class %s", FrameMgrClassName());
    return FALSE;
  }
  ::PostMessage(h, WM_USER + 900, 0, 0);
  return TRUE;
}

BOOL SendShellCommand(const CString& text) {
  HWND h = ::FindWindow(FrameMgrClassName(), nullptr);
  if (!h) {
    GetKOLog()(KOLOG_INFO).Write("SendShellCommand - no window of class %s", FrameMgrClassName());
    return FALSE;
  }
  CString message = "ShellCmd:" + text;
  COPYDATASTRUCT data = {};
  data.dwData = 0;
  data.cbData = DWORD(message.GetLength());
  data.lpData = const_cast<char*>(message.GetString());
  ::SendMessage(h, WM_COPYDATA, 0, reinterpret_cast<LPARAM>(&data));
  return TRUE;
}

CString CFrameMgr::EncryptText(const CString& text) const {
  char key[260] = {};
  ::GetPrivateProfileString("App", "FrameMgrKey", "KOP-FrameMgr-2D61C9E4", key, sizeof key,
                            CKocUtil::GetModulePath() + "\\ko.ini");
  CEncryptEngine engine;
  CString seed, cipher;
  if (engine.Init() < 0 || engine.GenSeed(key, seed) < 0 || engine.EncryptMessage(seed, text, cipher) < 0)
    return CString();
  return cipher;
}

CString CFrameMgr::UpdateBookmarkUrl(const CString& url, BOOL& mapped, BOOL& web) const {
  mapped = FALSE;
  web = url.Find("[KOP.HTMLSERVER]") >= 0;
  return url;
}
