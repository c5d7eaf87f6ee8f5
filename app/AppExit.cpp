// CkoApp: shut-down, idle updates of the main frames and the help address.
#include <curl/curl.h>

#include "KOLog/KOLog.h"
#include "KOPProxyClient/KOPProxyClient.h"
#include "KOSProxy/KOSProxy.h"
#include "app/AppLog.h"
#include "app/AppRegConfig.h"
#include "app/FontMgr2.h"
#include "app/FrameMgr.h"
#include "app/KocMgr.h"
#include "app/MainFrame.h"
#include "app/koApp.h"
#include "backend/backend.h"
#include "core/config/RecentSymbol.h"
#include "koExcelAp/koExcelAp.h"
#include "koUtil/AppUtil.h"
#include "koUtil/KocUtil.h"
#include "koUtil/SingleInstance.h"
#include "koWebEngineCtl/koWebEngineCtl.h"
#include "miniZRApp/miniZRApp.h"
#include "web/UrlRecord.h"

void CkoApp::SaveRecentAndReleaseFonts() {
  GetRecentSymbolMgr().Save();
  if (g_pFontMgr) g_pFontMgr->ReleaseFonts();
}

int CkoApp::ExitInstance() {
  // A second copy that handed over never started the services.
  if (!m_bStarted || CSingleInstance::IsAnotherInstanceRunning()) {
    int code = CWinApp::ExitInstance();
    return m_bStartFailed ? 1 : code;
  }

  // The loop ended without the frame manager's close (a quit message, the
  // end of the session): its window goes now, which ends the data-access
  // layer in order. What the windows show is kept first when asked for.
  // (The object is gone already when its window was closed.)
  CFrameMgr* fm = ::GetFrameMgr();
  if (fm && fm == m_pFrameMgr) {
    if (::IsWindow(fm->GetSafeHwnd())) {
      if (const char* dir = std::getenv("KO_SNAPSHOT_DIR"); dir && *dir) ko::SnapshotWindows(dir);
      fm->DestroyWindow();  // the window deletes its object
    } else {
      // Start-up ended before the hub window was made.
      KocTerm(this, fm);
      delete fm;
    }
  }
  m_pFrameMgr = nullptr;

  GetUserRegConfig().Save("Setting", "ProcessPriority", int(::GetPriorityClass(::GetCurrentProcess())));
  SaveRecentAndReleaseFonts();
  KOPProxyClient::WaitKOPEngineClose(10);
  if (g_pKoc) {
    g_pKoc->HideSplash();
    g_pKoc->ExecImage();
  }
  GetKOLog()(KOLOG_INFO).Write("CkoApp::ExitInstance");
  KOLogFini();
  FiniExcelServer();
  FiniMiniZR();
  if (CAppUtil::IsTovelVersion() && !CKocUtil::IsInstallExe(m_strPendingImage)) {
    if (!CAppUtil::koShutdown(::GetCurrentProcessId())) return 0;
  }
  KillSubProcesses();
  curl_global_cleanup();

  // Wait for the browser engine's shut-down, at most 90 seconds.
  DWORD deadline = ::GetTickCount() + 90 * 1000;
  while (!IsBrowserShutDown() && LONG(::GetTickCount() - deadline) < 0) {
    MSG msg;
    if (::PeekMessage(&msg, nullptr, 0, 0, PM_REMOVE)) {
      ::TranslateMessage(&msg);
      ::DispatchMessage(&msg);
    } else {
      ::MsgWaitForMultipleObjects(0, nullptr, FALSE, 50, QS_ALLINPUT);
    }
  }
  int code = CWinApp::ExitInstance();
  return m_bStartFailed ? 1 : code;
}

BOOL CkoApp::OnIdle(LONG lCount) {
  BOOL more = CWinApp::OnIdle(lCount);
  CFrameMgr* fm = ::GetFrameMgr();
  if (fm && lCount >= 1 && lCount <= 9) {
    for (int i = 0; i < fm->GetMainFrameCount(); ++i) {
      CMainFrame* frame = fm->GetMainFrame(i);
      if (frame && ::IsWindow(frame->GetSafeHwnd()) && frame->IsWindowEnabled()) frame->OnIdleUpdate();
    }
  }
  return more;
}

void CkoApp::WinHelp(DWORD_PTR, UINT) {
  char buf[1024] = {};
  KOSGetUserInfo(23, buf, "");
  CUrlRecord record;
  record.Parse(buf);
  CString address;
  address.Format("%s://%s", "ohttp/help", record.GetAddress().GetString());
  if (!record.GetQuery().IsEmpty()) {
    CString full;
    full.Format("%s?%s", address.GetString(), record.GetQuery().GetString());
    address = full;
  }
  if (CMainFrame* frame = GetMainFrameAt(0)) frame->OpenAddress(address);
}
