#include "app/FrameMgr.h"

#include <atomic>
#include <ctime>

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

LONGLONG CFrameMgr::GetServerTime(BOOL) {
  CTime now = CTime::GetCurrentTime();
  return LONGLONG(now.GetTime());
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

CMainFrame* GetOwnerMainFrame(CWnd*) {
  // Windows come with the window layer; until then every window belongs to
  // the first main frame.
  return GetMainFrameAt(0);
}
