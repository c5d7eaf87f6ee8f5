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
