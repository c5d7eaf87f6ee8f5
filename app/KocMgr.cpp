// CKocMgr: the data-source managers' phases, the session identity and the
// server protocol probe, the start-up wrappers, the purge of old files, the
// splash window and the run of a pending installer.
#include "app/KocMgr.h"

#include <fcntl.h>
#include <sys/stat.h>

#include <cstdio>
#include <filesystem>

#include "KOSProxy/KOSProxy.h"
#include "RHObj/RHObj.h"
#include "RHUtil/RHUtil.h"
#include "app/AppLog.h"
#include "app/Config.h"
#include "app/FontMgr2.h"
#include "app/FrameMgr.h"
#include "app/KocLogin.h"
#include "app/koApp.h"
#include "base/paths.h"
#include "core/config/LoginInfo.h"
#include "core/services/FeatureSwitch.h"
#include "core/util/MachineInfo.h"
#include "koRSS/koRSS.h"
#include "koUrlSchemeMgr/koUrlSchemeMgr.h"
#include "koUtil/APInfoUtil.h"
#include "koUtil/KocUtil.h"
#include "net/winsock.h"
#include "pages/splash/SplashThread.h"
#include "trade/PWVersionMgr.h"
#include "app/MgrKos.h"

namespace {
CKocMgr theKocMgr;

// A tick meter: the wrapper's name and its elapsed milliseconds when it ends.
class CWrapperMeter {
 public:
  explicit CWrapperMeter(const char* name) : m_name(name), m_start(::GetTickCount()) {}
  ~CWrapperMeter() { GetKOLog()(KOLOG_INFO).Write("%s %lu ms", m_name, static_cast<unsigned long>(::GetTickCount() - m_start)); }

 private:
  const char* m_name;
  DWORD m_start;
};

void ShowStartFailure() {
  CString text = LoadMappedString(37171, TRUE);
  ShowAppMessageTopMost(text, nullptr, MB_SYSTEMMODAL | MB_ICONHAND);
}

}  // namespace

CKocMgr* g_pKoc = &theKocMgr;

int KocGetKosHost(CString& host, CString& name) {
  host.Empty();
  name.Empty();
  CMgrKos* kos = g_pKoc ? g_pKoc->GetMgrKos() : nullptr;
  return kos && kos->GetKosHost(host, name) ? 1 : 0;
}

CString LoadMappedString(UINT id, BOOL withTitle) {
  UINT mapped = id;
  if (IPWVersionMgr* reg = GetPWVersionMgr()) mapped = UINT(reg->MapResourceID(int(id)));
  CString text;
  text.LoadString(mapped);
  if (!withTitle) return text;
  CString title;
  title.LoadString(57344);
  CString out;
  out.Format(text.GetString(), title.GetString());
  return out;
}

CKocMgr::CKocMgr() = default;

CKocMgr::~CKocMgr() {
  m_pLoginInfo.reset();
  m_pRssNewsMgr.reset();
}

CRssNewsMgr* CKocMgr::GetRssNewsMgr() {
  if (!m_pRssNewsMgr) {
    try {
      m_pRssNewsMgr.reset(new CRssNewsMgr);
    } catch (...) {
      return nullptr;
    }
  }
  return m_pRssNewsMgr.get();
}

void CKocMgr::ResetAlertFolders() {
  m_mgrAlert.ResetFolder(g_pConfig->GetUserDataPath() + "\\", g_pConfig->GetUserPath() + "\\Sound\\");
}

BOOL CKocMgr::InitPre() {
  m_pLoginInfo.reset(new CLoginInfo);
  m_pLoginInfo->SetFolder(CKocUtil::GetModulePath());
  m_pLoginInfo->Load();
  RegisterServerProtocols();
  FillIdentity();

  m_managers.clear();
  m_managers.push_back(&m_mgrKos);
  m_managers.push_back(&m_mgrRh);
  m_managers.push_back(static_cast<CMgrObj*>(&m_mgrAlert));
  m_managers.push_back(&m_mgrMsg);
  m_managers.push_back(&m_mgrRhQuote);
  if (CZRFeatureSwitch::GetInstance().IsEnabled(0)) m_managers.push_back(&m_mgrDde);
  if (CZRFeatureSwitch::GetInstance().IsEnabled(1)) m_managers.push_back(&m_mgrRTD);

  ::CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED);
  // The module and configuration updates belong to the update work of the
  // program; the base editions run them before any manager starts.
  if (!CAPInfoUtil::IsTradeBase(theApp.GetAppString("APPID")))
    GetKOLog()(KOLOG_INFO).Write("CKocMgr::InitPre - module and configuration updates are not part of this build");

  m_bInitResult = TRUE;
  int ok = 1;
  try {
    for (CMgrObj* m : m_managers) {
      if (!m->InitPre(&ok)) {
        ShowStartFailure();
        m_bInitResult = FALSE;
        break;
      }
      if (!ok) m_bInitResult = FALSE;
    }
    if (!m_bInitResult)
      for (CMgrObj* m : m_managers) m->TermPos();
  } catch (...) {
    GetKOLog()(KOLOG_ERROR).Write("CKocMgr::InitPre - a manager failed with an exception");
  }
  ::CoUninitialize();
  return m_bInitResult;
}

BOOL CKocMgr::InitPos(CWnd* parent) {
  for (CMgrObj* m : m_managers) {
    if (!m->InitPos(parent)) {
      GetKOLog()(KOLOG_ERROR).Write("CKocMgr::InitPos Failed: %s\n", m->m_strError.GetString());
      HideSplash();
      ShowStartFailure();
      return FALSE;
    }
  }
  RHServerOK();
  return TRUE;
}

void CKocMgr::Term() {
  try {
    for (CMgrObj* m : m_managers) m->TermPre();
    if (m_bInitResult) {
      ::CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED);
      for (CMgrObj* m : m_managers) m->TermPos();
      ::CoUninitialize();
    }
  } catch (...) {
    GetKOLog()(KOLOG_ERROR).Write("CKocMgr::Term - a manager failed with an exception");
  }
  m_managers.clear();
  m_bInitResult = FALSE;
}

// ---- Session identity and server protocols

int CKocMgr::ProbeTimePage(const CString& url) {
  CNewHttpFetcher fetcher;
  fetcher.SetForceUseWinInet(1);
  fetcher.Init();
  char* reply = nullptr;
  int length = 0;
  int code = fetcher.ReadHTML(url, &reply, &length, 7000, 1, 0, 0);
  fetcher.EndRequest();
  fetcher.Fini();
  return code;
}

CString CKocMgr::ChooseProtocol(const CString& host, const CString& probeUrl) {
  bool ok = ProbeTimePage(probeUrl) == 0;
  if (ok) {
    GetKOLog()(KOLOG_INFO).Write("Config Server Add Setting KOSCfg(%s), Protocol(not IPV4 && not IPV6) : https\n",
                                 host.GetString());
    return "https";
  }
  GetKOLog()(KOLOG_INFO).Write("Config Server Add Setting KOSCfg(%s) Protocol(not IPV4 && not IPV6) : http\n",
                               host.GetString());
  return "http";
}

void CKocMgr::RegisterServerProtocols() {
  CPtrArray servers;
  if (m_pLoginInfo) m_pLoginInfo->GetServerList(&servers);
  for (int i = 0; i < servers.GetSize(); ++i) {
    const auto* entry = static_cast<const KosServerEntry*>(servers[i]);
    CString ip = entry->IP;
    if (ip.IsEmpty()) continue;
    CString url = "https://" + ip + "/" + CString(entry->Path) + "/GetTime.aspx";
    CUrlSchemeMgr::GetInstance().AddCfgProtocolData(ChooseProtocol(ip, url));
  }
}

void CKocMgr::FillIdentity() {
  char ip[128] = {};
  m_strLocalIP = CKocUtil::GetLocalIP(ip, sizeof ip) ? CString(ip) : CString();
  m_strVersionText.Format("%s,%s,%s", theApp.GetAppString("APPVERSION").GetString(),
                          theApp.GetAppString("AppLang").GetString(), theApp.GetAppString("APPID").GetString());
  GetKOLog()(KOLOG_INFO).Write("CKocMgr::InitPre() - strVER = %s", m_strVersionText.GetString());
  if (theApp.GetAppString("APPID") == "KOPUS") {
    m_strClientVersion = m_userProfile.KocVer();
  } else {
    m_strClientVersion.Format("%s,%s,%s", theApp.GetAppString("APPVERSION").GetString(),
                              theApp.GetLanguage().GetString(), theApp.GetAppString("APPID").GetString());
  }
  CStringArray macs, ips;
  m_strMacList.Empty();
  if (GetMacAndIpLists(macs, ips, FALSE)) {
    for (int i = 0; i < macs.GetSize(); ++i) {
      if (i) m_strMacList += ",";
      m_strMacList += macs[i];
    }
  }
  m_strSerials = theApp.GetMachineSerial().c_str();
  m_strDeviceKind = "PC";
  m_strHostName.Empty();
  WSADATA data;
  if (::WSAStartup(MAKEWORD(2, 2), &data) == 0) {
    if (data.wVersion == MAKEWORD(2, 2)) {
      char name[128] = {};
      if (::gethostname(name, sizeof name) == 0) m_strHostName = name;
    }
    ::WSACleanup();
  }
}

// ---- Start-up wrappers

void CKocMgr::PurgeOldFiles(const CString& folder, const CString& pattern, BOOL recursive) {
  namespace fs = std::filesystem;
  time_t cutoff = (CTime::GetCurrentTime() - CTimeSpan(7, 0, 0, 0)).GetTime();
  std::string dir = ko::HostPath(folder.GetString());
  std::string pat = pattern.IsEmpty() ? std::string("*.*") : std::string(pattern.GetString());
  std::error_code ec;
  if (!fs::is_directory(dir, ec)) return;
  std::vector<fs::path> entries;
  for (const auto& e : fs::directory_iterator(dir, ec)) entries.push_back(e.path());
  for (const fs::path& p : entries) {
    std::string name = p.filename().string();
    if (fs::is_directory(p, ec)) {
      if (!recursive) continue;
      CString sub = folder;
      if (sub.Right(1) != "\\") sub += "\\";
      sub += name.c_str();
      PurgeOldFiles(sub + "\\", pattern, recursive);
      if (fs::is_empty(p, ec)) fs::remove(p, ec);
      continue;
    }
    if (!ko::WildcardMatch(name, pat)) continue;
    // The creation time; the file system's change time where it keeps none.
    struct statx st;
    time_t born = 0;
    if (::statx(AT_FDCWD, p.c_str(), 0, STATX_BTIME | STATX_CTIME, &st) == 0)
      born = (st.stx_mask & STATX_BTIME) ? time_t(st.stx_btime.tv_sec) : time_t(st.stx_ctime.tv_sec);
    else
      continue;
    if (born < cutoff) fs::remove(p, ec);
  }
}

void CKocMgr::ShowSplash(int mode) {
  if (m_pSplash) return;
  HDC screen = ::GetDC(nullptr);
  double s = (screen ? ::GetDeviceCaps(screen, LOGPIXELSY) : 96) / 96.0;
  if (screen) ::ReleaseDC(nullptr, screen);
  int h = int(40 * s);
  UINT bitmap = mode == 1 ? 99 : 98;
  int bitmapHeight = 0;
  {
    CBitmap bm;
    if (bm.LoadBitmap(bitmap)) {
      BITMAP info = {};
      bm.GetBitmap(&info);
      bitmapHeight = info.bmHeight;
    }
  }
  int hs = int(bitmapHeight * s);
  CString pos;
  pos.LoadString(mode == 1 ? 10051 : 10050);
  int x = 0, y = 0;
  if (std::sscanf(pos.GetString(), "%d,%d", &x, &y) != 2) {
    x = mode == 1 ? 40 : 24;
    y = mode == 1 ? 188 : 285;
  }
  CString appId = theApp.GetAppString("APPID");
  CRect rect;
  CString text;
  if (mode == 1) {
    rect = CRect(x, int(y * s), x + 220, int(y * s) + 20);
    text.LoadString(37194);
  } else {
    CString label, title;
    label.LoadString(37105);
    title.LoadString(57344);
    CString version = theApp.GetAppString("APPVERSION");
    if (appId == "KOPZRLITE") {
      rect = CRect(x, hs - h, x + int(352 * s), hs);
      text.Format("%s：%s %s", label.GetString(), title.GetString(), version.GetString());
    } else {
      rect = CRect(x, hs - h, x + int(236 * s), hs);
      text.Format("%s\n%s %s", label.GetString(), title.GetString(), version.GetString());
    }
  }
  if (!g_pFontMgr || !g_pFontMgr->IsStarted()) return;
  auto* thread = static_cast<CSplashThread*>(
      AfxBeginThread(RUNTIME_CLASS(CSplashThread), THREAD_PRIORITY_ABOVE_NORMAL, 0, CREATE_SUSPENDED));
  if (!thread) return;
  m_pSplash = thread;
  thread->SetBitmap(bitmap, RGB(255, 0, 255), int(s), int(s));
  CString face = g_pFontMgr->GetDefaultFaceName();
  bool font = false;
  if (appId == "KOPZRLITE") {
    thread->SetTextColor(0xFFFFFF);
    font = mode == 0;
  } else if (appId == "KOPUS") {
    thread->SetTextColor(0xFFFFFF);
    font = s > 1 && mode == 0;
  } else {
    font = s > 1 && mode == 0;
    thread->SetTextColor(mode == 1 ? 920221 : 0xFF0000);
  }
  if (font) {
    thread->SetFont(face, 130, 0);
    thread->SetTextFormat(0x15);
  }
  thread->SetMode(mode);
  if (mode == 1) thread->SetCallback(&ExitSplashWatchdog);
  thread->SetMinimizeDelay(mode == 1 ? 5 : 0);
  thread->SetText(text);
  thread->SetTextRect(rect);
  thread->m_bAutoDelete = FALSE;
  thread->ResumeThread();
}

void CKocMgr::HideSplash() {
  if (!m_pSplash) return;
  try {
    m_pSplash->Close();
    ::WaitForSingleObject(m_pSplash->m_hThread, 10000);
    delete m_pSplash;
    m_pSplash = nullptr;
  } catch (...) {
  }
}

void CKocMgr::ExecImage() {
  CString image = theApp.GetPendingImage();
  if (image.IsEmpty()) return;
  // Nothing downloaded runs here unless the update work verified it and
  // recorded it as the pending image; the installer runs as this user.
  if (CKocUtil::IsInstallExe(image)) {
    ::ShellExecute(nullptr, "open", image, nullptr, nullptr, SW_SHOW);
  } else {
    GetKOLog()(KOLOG_ERROR).Write("Koc: Exec Image %s - not an installer program, not run\n", image.GetString());
    return;
  }
  GetKOLog()(KOLOG_INFO).Write("Koc: Exec Image %s\n", image.GetString());
}

BOOL KocInitPre(CkoApp*, CFrameMgr* frameMgr) {
  CWrapperMeter meter("KocInitPre");
  CFrameMgr* fm = frameMgr ? frameMgr : GetFrameMgr();
  CString p = CKocUtil::GetModulePath();
  CKocMgr::PurgeOldFiles(p + "\\Log\\", "", TRUE);
  CKocMgr::PurgeOldFiles(p + "\\user\\data\\", "AlertHist*.*", FALSE);
  CKocMgr::PurgeOldFiles(p + "\\MsgRec\\", "MSGREC*.*", FALSE);
  CKocMgr::PurgeOldFiles(p + "\\CommLog\\", "*.*", FALSE);
  if (fm) {
    fm->ReloadAppList(FALSE);
    if (::GetPrivateProfileInt("App", "ShowSplash", 1, p + "\\ko.ini") == 1) g_pKoc->ShowSplash(0);
  }
  return g_pKoc->InitPre();
}

BOOL KocInitPos(CkoApp* app, CFrameMgr* frameMgr) {
  CWrapperMeter meter("KocInitPos");
  CFrameMgr* fm = frameMgr ? frameMgr : GetFrameMgr();
  if (fm) {
    fm->StartServerClock();
    fm->CreateTrayIcons();
    if (g_pKoc->GetMgrKos()) g_pKoc->GetMgrKos()->SetConnState(KOSIsLogin() ? 2 : 0);
    fm->ClearModalDialog();
    if (fm->GetSafeHwnd()) fm->SetForegroundWindow();
  }
  g_pKoc->HideSplash();
  if (g_pKoc->GetMgrRh()) g_pKoc->GetMgrRh()->SetLangCode(app ? app->GetLanguage() : CString());
  return TRUE;
}

void KocTerm(CkoApp*, CFrameMgr* frameMgr) {
  CWrapperMeter meter("KocTerm");
  CFrameMgr* fm = frameMgr ? frameMgr : GetFrameMgr();
  if (fm) fm->StopServerClock();
  g_pKoc->Term();
}

int ExitSplashWatchdog() {
  // The saving splash has been up for 60 seconds: the shut-down hangs. It
  // is ended here, with a line in the log to say so.
  GetKOLog()(KOLOG_ERROR).Write("ExitSplashWatchdog - the shut-down has not ended in 60 seconds; the program ends");
  KOLogFini();
  std::fflush(nullptr);
  ::TerminateProcess(::GetCurrentProcess(), UINT(-1));
  return 1;
}
