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

namespace {
std::atomic<CFrameMgr*> g_pFrameMgr{nullptr};
}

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
