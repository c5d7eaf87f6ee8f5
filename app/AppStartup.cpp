// CkoApp start-up: the fixed order from the first leftover-process check to
// the login request.
#include <curl/curl.h>

#include <cstdlib>
#include <filesystem>
#include <ctime>

#include "KOPProxyClient/KOPProxyClient.h"
#include "KOSObj/KOSObj.h"
#include "KOSProxy/KOSProxy.h"
#include "KoJSON/KoJSON.h"
#include "LMUIRule/LMUIRule.h"
#include "RHUtil/RHUtil.h"
#include "alerts/ShellCmdData.h"
#include "app/AppLog.h"
#include "app/Config.h"
#include "app/CrashLog.h"
#include "app/FontMgr2.h"
#include "app/FrameMgr.h"
#include "app/KocMgr.h"
#include "app/MgrKos.h"
#include "app/StockMgr.h"
#include "app/koApp.h"
#include "base/paths.h"
#include "koBank/koBank.h"
#include "koCommon/koCommon.h"
#include "koExcelAp/koExcelAp.h"
#include "koRcFile/koRcFile.h"
#include "koUI/OleInit.h"
#include "koUrlSchemeMgr/koUrlSchemeMgr.h"
#include "koUtil/koUtil.h"
#include "koZipper2/koZipper2.h"
#include "miniZRApp/miniZRApp.h"
#include "net/wininet.h"
#include "settings/DirectConnection.h"
#include "settings/SysParam.h"
#include "shell/processes.h"
#include "shell/shellexec.h"
#include "trade/UserLoginData.h"

namespace {

void Step(const char* text) { GetKOLog()(KOLOG_INFO).Write("CkoApp::InitInstance - %s", text); }

}  // namespace

CString CkoApp::GetSubProcessName() const {
  if (m_strAppID.IsEmpty()) return "KOPSUB.exe";
  CString name;
  name.Format("%sSub.exe", m_strAppID.GetString());
  return name;
}

void CkoApp::KillSubProcesses() {
  CString sub = GetSubProcessName();
  CString folder = CKocUtil::GetModulePath();
  CString expected = folder + "\\" + sub;
  std::string native = ko::HostPath(expected.GetString());
  DWORD ids[1024];
  DWORD needed = 0;
  if (!::EnumProcesses(ids, sizeof ids, &needed)) {
    CString args = "/f /im " + sub;
    ::ShellExecute(nullptr, "open", "taskkill", args, nullptr, SW_HIDE);
    return;
  }
  CString args = "/F ";
  bool any = false;
  for (DWORD i = 0; i < needed / sizeof(DWORD); ++i) {
    HANDLE h = ::OpenProcess(PROCESS_ALL_ACCESS, FALSE, ids[i]);
    if (!h) continue;
    char image[MAX_PATH] = {};
    DWORD size = MAX_PATH;
    if (::QueryFullProcessImageName(h, 0, image, &size)) {
      CString path(image);
      int slash = std::max(path.ReverseFind('\\'), path.ReverseFind('/'));
      CString name = slash >= 0 ? path.Mid(slash + 1) : path;
      if (name.CompareNoCase(sub) == 0 &&
          (path.CompareNoCase(expected) == 0 || path.CompareNoCase(native.c_str()) == 0)) {
        CString one;
        one.Format(" /PID %lu", static_cast<unsigned long>(ids[i]));
        args += one;
        any = true;
      }
    }
    ::CloseHandle(h);
  }
  if (any) ::ShellExecute(nullptr, "open", "taskkill", args, nullptr, SW_HIDE);
}

void CkoApp::InitSingletons() {
  CSingletonMgr::Init({0, 1, 2, 3, 4});
  CKODLLManager::Instance(1024);
}

void CkoApp::GoOnline() {
  INTERNET_CONNECTED_INFO info = {};
  DWORD size = sizeof info;
  if (!::InternetQueryOption(nullptr, INTERNET_OPTION_CONNECTED_STATE, &info, &size)) return;
  if (!(info.dwConnectedState & INTERNET_STATE_DISCONNECTED_BY_USER)) return;
  info.dwConnectedState = INTERNET_STATE_CONNECTED;
  info.dwFlags = 0;
  ::InternetSetOption(nullptr, INTERNET_OPTION_CONNECTED_STATE, &info, sizeof info);
  ::InternetSetOption(nullptr, INTERNET_OPTION_SETTINGS_CHANGED, nullptr, 0);
  ::InternetSetOption(nullptr, INTERNET_OPTION_REFRESH, nullptr, 0);
}

void CkoApp::InitCrashLogFolder() {
  CString folder = CKocUtil::GetModulePath() + "\\LOG\\";
  SetCrashLogFolder(folder);
  SetCrashLogPrefix("ko");
}

void CkoApp::InitUSEditionSet() {
  if (m_strAppID != "KOPUS") return;
  for (int kind : {1, 4, 10, 12, 13, 16}) m_setHiddenPaneKinds.insert(kind);
}

void CkoApp::StoreCompanionCommand(const CString& text) {
  CShellCmdData command;
  if (ReadCompanionCommand(text, command)) StorePendingCommand(command);
}

BOOL CkoApp::ParseUSLaunchData(const CString& text) {
  Json::Value root;
  Json::Reader reader;
  if (!reader.parse(text.GetString(), root) || !root.isObject()) {
    GetKOLog()(KOLOG_ERROR).Write("ZRUSParserCmdLine parse error");
    return FALSE;
  }
  auto member = [&](const char* name) -> CString {
    const Json::Value& v = root[name];
    return v.isString() ? CString(v.asString().c_str()) : CString();
  };
  CUserLoginData* user = g_pKoc->GetUserProfile();
  CString id = member("ID");
  user->UserID(id);
  GetKOLog()(KOLOG_INFO).Write("ZRUSParserCmdLine ID:%s", id.GetString());
  user->Key(member("RHKey"));
  GetKOLog()(KOLOG_INFO).Write("ZRUSParserCmdLine RHKey");
  CString appId = member("APPID");
  user->AppID(appId);
  GetKOLog()(KOLOG_INFO).Write("ZRUSParserCmdLine APPID:%s", appId.GetString());
  CString tsid = member("TSID");
  user->TSID(tsid);
  GetKOLog()(KOLOG_INFO).Write("ZRUSParserCmdLine TSID:%s", tsid.GetString());
  user->RealAuth(member("RealAuth"));
  GetKOLog()(KOLOG_INFO).Write("ZRUSParserCmdLine RealAuth");
  CString kocVer = member("KOCVER");
  user->KocVer(kocVer);
  GetKOLog()(KOLOG_INFO).Write("ZRUSParserCmdLine KOCVER:%s", kocVer.GetString());
  user->CompanionUserID(id);
  GetKOLog()(KOLOG_INFO).Write("ZRUSParserCmdLine m_strPWUSERID ID:%s", id.GetString());
  CString action = member("Action");
  if (!action.IsEmpty()) {
    GetKOLog()(KOLOG_INFO).Write("ZRUSParserCmdLine Action:%s", action.GetString());
    StoreCompanionCommand("v1.0,pw,Action," + action);
  }
  return TRUE;
}

BOOL CkoApp::HandOverToRunningCopy(const CString& handOver) {
  m_bStartFailed = false;
  if (handOver.IsEmpty()) {
    GetKOLog()(KOLOG_INFO).Write("KO another instance running");
    ActivateRunningCopy();
  } else {
    SendShellCommand(handOver);
  }
  return FALSE;
}

BOOL CkoApp::StartQuoteEngineProxy() {
  CString key = ReadIniText("App", "KOPEngineKey", "", 260);
  key.TrimRight();
  int autoRestart = ReadIni("App", "KOPEngineAutoRestart", 1) != 0 ? 1 : 0;
  int waitTime = ReadIni("App", "KOPProxyWaitTime", 0);
  if (!KOPProxyClient::InitKOPProxyClient(m_strAppID, CKocUtil::GetModulePath(), "127.0.0.1", 0, m_strRunNumber, key,
                                          m_nLogLevel, m_nLogEncrypt, m_nLogPeriod, m_bLogCleanCheck,
                                          m_bUseWinInet ? 1 : 0, waitTime, autoRestart)) {
    GetKOLog()(KOLOG_ERROR).Write("KOPProxyClient Init Fail");
    return FALSE;
  }
  std::shared_ptr<IKOPProxyClient> client;
  if (!KOPProxyClient::GetKOPProxyClient(client) || !client) {
    GetKOLog()(KOLOG_ERROR).Write("Init, GetKOPProxyClient Failed");
    return FALSE;
  }
  client->Start(m_strAppID, CKocUtil::GetModulePath(), m_strLangCode, 1);
  return TRUE;
}

CString CkoApp::GetProgramFile() {
  std::error_code ec;
  std::filesystem::path exe = std::filesystem::read_symlink("/proc/self/exe", ec);
  return ec ? CString() : CString(exe.string().c_str());
}

void CkoApp::InstallShippedSettings() {
  CString target = GetSettingsFile();
  if (CKocUtil::IsFile(target)) return;
  std::filesystem::path shipped = std::filesystem::path(GetProgramFile().GetString()).parent_path() / "ko.ini";
  std::error_code ec;
  if (std::filesystem::is_regular_file(shipped, ec))
    std::filesystem::copy_file(shipped, ko::HostPath(target.GetString()), ec);
}

BOOL CkoApp::InitInstance() {
  // Until start-up succeeds or ends on purpose (a verb, a hand-over), an
  // end here is a failed start.
  m_bStartFailed = true;
  // 1-3: leftovers of an earlier run and the process environment.
  KillSubProcesses();
  CString folder = CKocUtil::GetModulePath();
  {
    std::string tools = ko::HostPath((folder + "\\System\\LMSystem\\Build\\MinGW\\bin").GetString());
    const char* old = std::getenv("PATH");
    std::string path = tools + ":" + (old ? old : "");
    ::SetEnvironmentVariable("PATH", path.c_str());
  }
  CFileUtil::DeleteDirectory(folder + "\\Temporary CEF Files");
  InstallShippedSettings();

  // 4-7: ko.ini, libcurl, the logs and the resource library.
  m_nLang = ReadIni("App", "Lang", 0);
  if (curl_global_init(CURL_GLOBAL_ALL) != CURLE_OK) {
    // The resource library is not loaded yet: the code's own text is shown.
    _koSetErrCode(35001);
    koShowErrMessage();
    return FALSE;
  }
  InitLogs();
  LoadResourceLibrary(m_nLang);
  Step("resource library bound");

  // 8-12.
  m_nHttpSettingFlag = ReadIni("App", "HttpSettingFlag", 0);
  CUrlSchemeMgr::GetInstance().SetProtocolMgrStatus(m_nHttpSettingFlag);
  m_strMainWndClass.LoadString(36062);
  m_nMultiInst = ReadIni("App", "MultiInst", 0);
  if (m_nMultiInst != 0) {
    CString n;
    n.Format("%d", m_nMultiInst);
    m_strMainWndClass += n;
  }
  m_nUseLoadAccPwd = ReadIni("App", "UseLoadAccPwd", 0);
  m_strLoadAccount = ReadIniText("App", "Account", "", 1024);
  m_strLoadAccount.Trim();
  m_strLoadPassword = ReadIniText("App", "Password", "", 1024);
  m_strLoadPassword.Trim();
  if (m_nUseLoadAccPwd != 1) m_strLoadPassword.Empty();  // kept only for the automatic login
  m_bUseWinInet = ReadIni("App", "UseWinInet", 0) != 0 ? 1 : 0;
  RHUtil_DetectWinInet(m_bUseWinInet ? 1 : 0);
  koRCFileInit(m_strLangCode);
  InitCrashLogFolder();

  // 13-16: the machine, the version block and the runtime check.
  DpiAware();
  GetSystemLanguage(m_strSysLanguage);
  GetKOLog()(KOLOG_INFO).Write("KO App InitInstance");
  LoadVersionInfo(CString());
  Step("version block read");
  CheckDotNet();

  // 17: the arguments, joined as the hand-over text.
  const std::vector<std::string>& args = ko::CommandLineArguments();
  GetKOLog()(KOLOG_INFO).Write("argc : %d", int(args.size()) + 1);
  char self[MAX_PATH] = {};
  ::GetModuleFileName(nullptr, self, sizeof self);
  GetKOLog()(KOLOG_INFO).Write("argv[%d] : %s", 0, self);
  CString handOver;
  for (size_t i = 0; i < args.size(); ++i) {
    GetKOLog()(KOLOG_INFO).Write("argv[%d] : %s", int(i) + 1, args[i].c_str());
    handOver += CString(args[i].c_str()) + ",";
  }

  // 18-19: the US edition's launch data and the edition's settings.
  if (m_strAppID == "KOPUS") {
    CString raw = m_lpCmdLine ? CString(m_lpCmdLine) : CString();
    raw.Trim();
    if (raw.IsEmpty()) {
      GetKOLog()(KOLOG_ERROR).Write("KOPUS DoInitApp Fail");
      CString text;
      text.LoadString(35100);
      koShowMessageStr(nullptr, text);
      return FALSE;
    }
    if (!ParseUSLaunchData(raw)) {
      GetKOLog()(KOLOG_ERROR).Write("KOPUS DoInitApp Fail");
      koShowErrMessage();
      return FALSE;
    }
  }
  InitUSEditionSet();
  if (g_pSysData) g_pSysData->SetEditionDefaults(m_strAppID);
  m_strFrameMgrClass = "KOPFrameMgr" + m_strAppID;
  if (g_pKoc && g_pKoc->GetMgrRh()) g_pKoc->GetMgrRh()->PrepareStart(m_strAppID);

  // 20: maintenance verbs end the run here.
  if (g_pKoc->ProcessCommandLine()) {
    GetKOLog()(KOLOG_INFO).Write("KO Process Installer Command");
    CSingleInstance::CloseInstance();
    m_bStartFailed = false;
    return FALSE;
  }

  // 21-23: singletons, the message-box caption and the single copy.
  try {
    InitSingletons();
  } catch (const CSingletonException& e) {
    GetKOLog()(KOLOG_ERROR).Write("CkoApp::InitInstance - singletons refused: %s", e.what());
    return FALSE;
  }
  CString title;
  title.LoadString(57344);
  koSetCaption(title);
  m_strInstanceGuid.LoadString(10010);
  CSingleInstance::SetInstanceName(m_strInstanceGuid + m_strAppID);
  if (m_nMultiInst == 0) {
    if (CSingleInstance::IsAnotherInstanceRunning()) return HandOverToRunningCopy(handOver);
    if (!handOver.IsEmpty()) StoreCompanionCommand(handOver);
  }
  m_bStarted = true;
  Step("single copy checked");

  // 24-28: OLE, the frame manager, the registry records and the run number.
  KOOleInit();
  m_pFrameMgr = new CFrameMgr;
  if (m_strAppID == "KOPUS") {
    CUserLoginData* user = g_pKoc->GetUserProfile();
    m_pFrameMgr->SetKeyedText(1, user->AppID());
    m_pFrameMgr->SetKeyedText(0, user->Key());
    CString key;
    key.Format("Software\\%s\\%s\\AppList\\%s", m_strCompanyName.GetString(), m_strProductName.GetString(),
               m_strAppID.GetString());
    HKEY h = nullptr;
    if (::RegCreateKeyEx(HKEY_CURRENT_USER, key, 0, nullptr, 0, KEY_WRITE, nullptr, &h, nullptr) == ERROR_SUCCESS) {
      char buf[1024] = {};
      lstrcpyn(buf, user->Key(), sizeof buf);
      ::RegSetValueEx(h, "PWRHKey", 0, REG_SZ, reinterpret_cast<const BYTE*>(buf), DWORD(strlen(buf) + 1));
      ::RegCloseKey(h);
    }
  }
  UpdateAppListRegistry();
  SetProfileRegistryKey(CString());
  m_strRunNumber = MakeRunNumber();
  Step("frame manager made");

  // 29-31: the quote-engine proxy and the component check.
  if (!StartQuoteEngineProxy()) return FALSE;
  Step("quote-engine proxy started");
  if (!g_pKoc->CheckComponent()) {
    KocTerm(this, m_pFrameMgr);
    delete m_pFrameMgr;
    m_pFrameMgr = nullptr;
    return FALSE;
  }

  // 32-35: folders, fonts, the data-access layer and the services.
  if (!g_pConfig->Init(m_hInstance)) {
    _koSetErrCode(35001);
    GetKOLog()(KOLOG_ERROR).Write("CConfig::Init Fail");
    koShowErrMessage();
    return FALSE;
  }
  if (g_pFontMgr) g_pFontMgr->Start();
  if (!KocInitPre(this, m_pFrameMgr)) {
    GetKOLog()(KOLOG_ERROR).Write("Koc Init Pre Fail");
    KocTerm(this, m_pFrameMgr);
    delete m_pFrameMgr;
    m_pFrameMgr = nullptr;
    return FALSE;
  }
  Step("data-access layer pre-initialised");
  if (!DoInitApp()) {
    GetKOLog()(KOLOG_ERROR).Write("DoInitApp Fail");
    koShowErrMessage();
    return FALSE;
  }
  Step("application services started");

  // 36-38.
  TrimWorkingSet(TRUE, FALSE);
  ::SetPriorityClass(::GetCurrentProcess(), HIGH_PRIORITY_CLASS);
  InitMiniZR();
  gzipInit();

  // 39-40: the frame manager's window becomes the main window.
  if (!m_pFrameMgr->Init(m_nAddAP)) {
    GetKOLog()(KOLOG_ERROR).Write("Frame manager init fail");
    if (g_pKoc) g_pKoc->HideSplash();
    _koSetErrCode(35001);
    koShowErrMessage();
    return FALSE;
  }
  m_pMainWnd = m_pFrameMgr;
  m_pFrameMgr->InitCustomizeFunc();
  m_pFrameMgr->CreateAuxiliaryWindows();
  Step("frame manager initialised");

  // 41-42: outside services.
  CLMUIRuleAPI::GetInstance().Init(m_strAppID, m_strLangCode);
  CBankInfoAPI::GetInstance().Init(m_strAppID, m_strLangCode, g_pStkMgr ? g_pStkMgr->GetSymbolListMgr() : nullptr);
  if (!InitExcelServer(m_strExcelMarker.IsEmpty() ? 0 : 1, 0))
    GetKOLog()(KOLOG_ERROR).Write("ExcelServer init fail");
  fnSetZRAppV2(m_pFrameMgr->GetAppService());

  // 43-45: the data-access layer's second step and the main window.
  if (!KocInitPos(this, m_pFrameMgr)) {
    GetKOLog()(KOLOG_ERROR).Write("Koc Init Pos Fail");
    return FALSE;
  }
  UpdateAppReady();
  m_pFrameMgr->SetLastFrameCount(m_nLastMonitorOpened);
  if (!m_pFrameMgr->CreateMainWindow(0, nullptr)) {
    GetKOLog()(KOLOG_ERROR).Write("Frame manager create main window fail");
    return FALSE;
  }
  Step("main window created");

  // 46-48: the login request and the last settings.
  m_pFrameMgr->ConnectReportConfig();
  GoOnline();
  if (!KOSIsLogin()) KOSCall("", -1, 3, "");
  ::SetThreadPriority(::GetCurrentThread(), THREAD_PRIORITY_ABOVE_NORMAL);
  if (m_nDisableProxy) SetDirectInternetConnection();
  GetKOLog()(KOLOG_INFO).Write("Disable Proxy: %d", m_nDisableProxy);
  m_bStartFailed = false;
  return TRUE;
}
