#include "RHNewsCenter/NewsPump.h"

#include "base/clock.h"
#include "base/handle.h"
#include "base/sync.h"
#include "base/thread.h"

namespace rhnews {

CNewsPump::CNewsPump(std::function<void()> tick)
    : m_tick(std::move(tick)), m_wake(CreateEvent(nullptr, FALSE, FALSE, nullptr)),
      m_stop(CreateEvent(nullptr, TRUE, FALSE, nullptr)) {}

CNewsPump::~CNewsPump() {
  Stop();
  CloseHandle(m_wake);
  CloseHandle(m_stop);
}

bool CNewsPump::Start() {
  if (m_thread) return true;
  ResetEvent(m_stop);
  CWinThread* thread = AfxBeginThread(&CNewsPump::Proc, this, THREAD_PRIORITY_NORMAL, 0, CREATE_SUSPENDED);
  if (!thread) return false;
  thread->m_bAutoDelete = FALSE;
  m_thread = thread;
  m_threadId = thread->m_nThreadID;
  HANDLE wake = m_wake;
  m_listener = ko::AddClockListener([wake] { SetEvent(wake); });
  thread->ResumeThread();
  return true;
}

void CNewsPump::Stop() {
  if (!m_thread) return;
  ko::RemoveClockListener(m_listener);
  m_listener = -1;
  SetEvent(m_stop);
  WaitForSingleObject(m_thread->m_hThread, INFINITE);
  delete m_thread;
  m_thread = nullptr;
  m_threadId = 0;
}

void CNewsPump::Wake() { SetEvent(m_wake); }

bool CNewsPump::IsPumpThread() const { return m_thread && GetCurrentThreadId() == m_threadId; }

UINT CNewsPump::Proc(LPVOID param) {
  auto* self = static_cast<CNewsPump*>(param);
  HANDLE handles[2] = {self->m_stop, self->m_wake};
  for (;;) {
    DWORD r = WaitForMultipleObjects(2, handles, FALSE, 1000);
    if (r == WAIT_OBJECT_0) break;
    self->m_tick();
  }
  return 0;
}

}  // namespace rhnews
