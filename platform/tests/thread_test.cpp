#include <gtest/gtest.h>

#include <atomic>
#include <future>
#include <thread>

#include "afx.h"
#include "testkit/test_env.h"

namespace {

std::atomic<int> g_ran{0};

DWORD WINAPI CountAndReturn(LPVOID param) {
  ++g_ran;
  return DWORD(reinterpret_cast<uintptr_t>(param));
}

class ThreadTest : public ::testing::Test {
 protected:
  void SetUp() override {
    g_ran = 0;
    kotest::InstallDefaultVirtualClock();
  }
};


}  // namespace

// A UI thread class made by name.
class CTestUiThread : public CWinThread {
  DECLARE_DYNCREATE(CTestUiThread)
 public:
  static std::atomic<int> s_destroyed;
  static std::atomic<CWinThread*> s_seenInside;
  ~CTestUiThread() override { ++s_destroyed; }
  BOOL InitInstance() override {
    s_seenInside = AfxGetThread();
    m_nQuitCode = 7;
    return TRUE;
  }
};
IMPLEMENT_DYNCREATE(CTestUiThread, CWinThread)
std::atomic<int> CTestUiThread::s_destroyed{0};
std::atomic<CWinThread*> CTestUiThread::s_seenInside{nullptr};

TEST_F(ThreadTest, SuspendedThreadStartsOnlyWhenResumed) {
  DWORD id = 0;
  HANDLE h = CreateThread(nullptr, 0, &CountAndReturn, reinterpret_cast<LPVOID>(uintptr_t(42)), CREATE_SUSPENDED,
                          &id);
  ASSERT_NE(h, nullptr);
  EXPECT_NE(id, 0u);
  EXPECT_EQ(GetThreadId(h), id);
  EXPECT_EQ(SuspendThread(h), 1u);  // now twice
  EXPECT_EQ(ResumeThread(h), 2u);
  EXPECT_EQ(WaitForSingleObject(h, 0), WAIT_TIMEOUT);
  DWORD code = 0;
  EXPECT_TRUE(GetExitCodeThread(h, &code));
  EXPECT_EQ(code, DWORD(STILL_ACTIVE));
  EXPECT_EQ(g_ran.load(), 0);
  EXPECT_EQ(ResumeThread(h), 1u);
  EXPECT_EQ(WaitForSingleObject(h, INFINITE), WAIT_OBJECT_0);
  EXPECT_EQ(g_ran.load(), 1);
  EXPECT_TRUE(GetExitCodeThread(h, &code));
  EXPECT_EQ(code, 42u);
  EXPECT_EQ(ResumeThread(h), 0u);
  EXPECT_TRUE(CloseHandle(h));
  EXPECT_EQ(ResumeThread(h), DWORD(-1));
}

TEST_F(ThreadTest, SuspendedRunningThreadTakesNothingUntilResumed) {
  struct Ctx {
    HANDLE tick, ack, stop;
    std::atomic<int> taken{0};
  } ctx;
  ctx.tick = CreateEvent(nullptr, FALSE, FALSE, nullptr);
  ctx.ack = CreateEvent(nullptr, FALSE, FALSE, nullptr);
  ctx.stop = CreateEvent(nullptr, TRUE, FALSE, nullptr);
  HANDLE h = CreateThread(
      nullptr, 0,
      [](LPVOID p) -> DWORD {
        auto* c = static_cast<Ctx*>(p);
        HANDLE both[2] = {c->stop, c->tick};
        while (WaitForMultipleObjects(2, both, FALSE, INFINITE) == WAIT_OBJECT_0 + 1) {
          ++c->taken;
          SetEvent(c->ack);
        }
        return 0;
      },
      &ctx, 0, nullptr);
  ASSERT_NE(h, nullptr);
  SetEvent(ctx.tick);
  WaitForSingleObject(ctx.ack, INFINITE);
  EXPECT_EQ(ctx.taken.load(), 1);

  EXPECT_EQ(SuspendThread(h), 0u);
  SetEvent(ctx.tick);
  // The suspended thread leaves the event to us.
  EXPECT_EQ(WaitForSingleObject(ctx.tick, 0), WAIT_OBJECT_0);
  EXPECT_EQ(ctx.taken.load(), 1);
  SetEvent(ctx.tick);
  EXPECT_EQ(ResumeThread(h), 1u);
  WaitForSingleObject(ctx.ack, INFINITE);
  EXPECT_EQ(ctx.taken.load(), 2);

  SetEvent(ctx.stop);
  EXPECT_EQ(WaitForSingleObject(h, INFINITE), WAIT_OBJECT_0);
  for (HANDLE x : {h, ctx.tick, ctx.ack, ctx.stop}) CloseHandle(x);
}

TEST_F(ThreadTest, WorkerThreadsFromAfxBeginThread) {
  // Suspended, auto-delete off: the caller keeps and deletes the object.
  CWinThread* t = AfxBeginThread(
      [](LPVOID p) -> UINT {
        ++g_ran;
        return UINT(reinterpret_cast<uintptr_t>(p)) + (AfxGetThread() != nullptr ? 1 : 0);
      },
      reinterpret_cast<LPVOID>(uintptr_t(10)), THREAD_PRIORITY_ABOVE_NORMAL, 0, CREATE_SUSPENDED);
  ASSERT_NE(t, nullptr);
  t->m_bAutoDelete = FALSE;
  EXPECT_NE(t->m_nThreadID, 0u);
  EXPECT_EQ(t->GetThreadPriority(), THREAD_PRIORITY_ABOVE_NORMAL);
  EXPECT_EQ(g_ran.load(), 0);
  EXPECT_EQ(t->ResumeThread(), 1u);
  EXPECT_EQ(WaitForSingleObject(t->m_hThread, INFINITE), WAIT_OBJECT_0);
  DWORD code = 0;
  EXPECT_TRUE(GetExitCodeThread(*t, &code));
  EXPECT_EQ(code, 11u);
  delete t;

  // Auto-delete on: the object is gone by the time the thread's handle is
  // signalled.
  CTestUiThread::s_destroyed = 0;
  CWinThread* ui = AfxBeginThread(RUNTIME_CLASS(CTestUiThread), THREAD_PRIORITY_NORMAL, 0, CREATE_SUSPENDED);
  ASSERT_NE(ui, nullptr);
  EXPECT_TRUE(ui->IsKindOf(RUNTIME_CLASS(CTestUiThread)));
  HANDLE copy = nullptr;
  ASSERT_TRUE(DuplicateHandle(GetCurrentProcess(), ui->m_hThread, GetCurrentProcess(), &copy, 0, FALSE, 0));
  CWinThread* expected = ui;
  ui->ResumeThread();
  EXPECT_EQ(WaitForSingleObject(copy, INFINITE), WAIT_OBJECT_0);
  EXPECT_EQ(CTestUiThread::s_destroyed.load(), 1);
  EXPECT_EQ(CTestUiThread::s_seenInside.load(), expected);
  // Without a message loop, Run ends with ExitInstance's result.
  EXPECT_TRUE(GetExitCodeThread(copy, &code));
  EXPECT_EQ(code, 7u);
  CloseHandle(copy);
  EXPECT_EQ(AfxBeginThread(RUNTIME_CLASS(CObject)), nullptr);
}

TEST_F(ThreadTest, UiThreadRunsTheInstalledMessageLoop) {
  ko::SetThreadMessageLoop([](CWinThread* thread) -> int {
    thread->m_nQuitCode = 30 + (thread->PumpMessage() ? 1 : 0);
    return thread->ExitInstance();
  });
  CWinThread* ui = AfxBeginThread(RUNTIME_CLASS(CTestUiThread), THREAD_PRIORITY_NORMAL, 0, CREATE_SUSPENDED);
  ASSERT_NE(ui, nullptr);
  ui->m_bAutoDelete = FALSE;
  ui->ResumeThread();
  EXPECT_EQ(WaitForSingleObject(ui->m_hThread, INFINITE), WAIT_OBJECT_0);
  ko::SetThreadMessageLoop(nullptr);
  DWORD code = 0;
  EXPECT_TRUE(GetExitCodeThread(ui->m_hThread, &code));
  EXPECT_EQ(code, 30u);  // no pump installed: PumpMessage is FALSE
  delete ui;
}

TEST_F(ThreadTest, ExitThreadUnwindsAndSetsTheCode) {
  static std::atomic<bool> unwound;
  unwound = false;
  struct Guard {
    ~Guard() { unwound = true; }
  };
  unsigned id = 0;
  uintptr_t h = _beginthreadex(
      nullptr, 0,
      [](void*) -> unsigned {
        Guard g;
        _endthreadex(77);
      },
      nullptr, 0, &id);
  ASSERT_NE(h, 0u);
  HANDLE th = reinterpret_cast<HANDLE>(h);
  EXPECT_EQ(WaitForSingleObject(th, INFINITE), WAIT_OBJECT_0);
  DWORD code = 0;
  EXPECT_TRUE(GetExitCodeThread(th, &code));
  EXPECT_EQ(code, 77u);
  EXPECT_TRUE(unwound.load());
  CloseHandle(th);

  // _beginthread: the thread closes its own handle when it ends.
  HANDLE done = CreateEvent(nullptr, TRUE, FALSE, nullptr);
  uintptr_t b = _beginthread([](void* p) { SetEvent(static_cast<HANDLE>(p)); }, 0, done);
  ASSERT_NE(b, uintptr_t(-1));
  WaitForSingleObject(done, INFINITE);
  CloseHandle(done);
}

TEST_F(ThreadTest, TerminateThreadMarksItEnded) {
  HANDLE release = CreateEvent(nullptr, TRUE, FALSE, nullptr);
  HANDLE h = CreateThread(
      nullptr, 0,
      [](LPVOID p) -> DWORD {
        WaitForSingleObject(static_cast<HANDLE>(p), INFINITE);
        return 5;
      },
      release, 0, nullptr);
  ASSERT_NE(h, nullptr);
  EXPECT_EQ(WaitForSingleObject(h, 0), WAIT_TIMEOUT);
  EXPECT_TRUE(TerminateThread(h, DWORD(-1)));
  EXPECT_EQ(WaitForSingleObject(h, 0), WAIT_OBJECT_0);
  DWORD code = 0;
  EXPECT_TRUE(GetExitCodeThread(h, &code));
  EXPECT_EQ(code, DWORD(-1));
  // The detached thread runs on; its own return does not change the code.
  SetEvent(release);
  EXPECT_TRUE(GetExitCodeThread(h, &code));
  EXPECT_EQ(code, DWORD(-1));
  CloseHandle(h);

  // A thread terminated before it started never runs.
  HANDLE s = CreateThread(nullptr, 0, &CountAndReturn, nullptr, CREATE_SUSPENDED, nullptr);
  EXPECT_TRUE(TerminateThread(s, 3));
  EXPECT_EQ(ResumeThread(s), 1u);
  EXPECT_TRUE(GetExitCodeThread(s, &code));
  EXPECT_EQ(code, 3u);
  CloseHandle(s);
  CloseHandle(release);
}

TEST_F(ThreadTest, PrioritiesAreRecorded) {
  const int valid[] = {THREAD_PRIORITY_IDLE,         THREAD_PRIORITY_LOWEST,  THREAD_PRIORITY_BELOW_NORMAL,
                       THREAD_PRIORITY_NORMAL,       THREAD_PRIORITY_ABOVE_NORMAL, THREAD_PRIORITY_HIGHEST,
                       THREAD_PRIORITY_TIME_CRITICAL};
  HANDLE h = CreateThread(nullptr, 0, &CountAndReturn, nullptr, CREATE_SUSPENDED, nullptr);
  EXPECT_EQ(GetThreadPriority(h), THREAD_PRIORITY_NORMAL);
  for (int p : valid) {
    EXPECT_TRUE(SetThreadPriority(h, p));
    EXPECT_EQ(GetThreadPriority(h), p);
  }
  EXPECT_FALSE(SetThreadPriority(h, 3));
  EXPECT_EQ(GetLastError(), DWORD(ERROR_INVALID_PARAMETER));
  SetThreadPriority(h, THREAD_PRIORITY_NORMAL);
  ResumeThread(h);
  WaitForSingleObject(h, INFINITE);
  CloseHandle(h);
  EXPECT_EQ(GetThreadPriority(nullptr), THREAD_PRIORITY_ERROR_RETURN);

  // The calling thread through its pseudo-handle.
  std::async(std::launch::async, [] {
    EXPECT_EQ(GetThreadId(GetCurrentThread()), GetCurrentThreadId());
    EXPECT_TRUE(SetThreadPriority(GetCurrentThread(), THREAD_PRIORITY_BELOW_NORMAL));
    EXPECT_EQ(GetThreadPriority(GetCurrentThread()), THREAD_PRIORITY_BELOW_NORMAL);
  }).get();
}

TEST_F(ThreadTest, TlsSlotsArePerThread) {
  DWORD slot = TlsAlloc();
  ASSERT_NE(slot, TLS_OUT_OF_INDEXES);
  int mine = 1, theirs = 2;
  EXPECT_EQ(TlsGetValue(slot), nullptr);
  EXPECT_EQ(GetLastError(), DWORD(ERROR_SUCCESS));
  EXPECT_TRUE(TlsSetValue(slot, &mine));
  std::async(std::launch::async, [&] {
    EXPECT_EQ(TlsGetValue(slot), nullptr);
    EXPECT_TRUE(TlsSetValue(slot, &theirs));
    EXPECT_EQ(TlsGetValue(slot), &theirs);
  }).get();
  EXPECT_EQ(TlsGetValue(slot), &mine);
  EXPECT_TRUE(TlsFree(slot));
  EXPECT_FALSE(TlsSetValue(slot, &mine));
  EXPECT_FALSE(TlsFree(slot));
  // A slot given out again reads 0 everywhere.
  DWORD again = TlsAlloc();
  EXPECT_EQ(again, slot);
  EXPECT_EQ(TlsGetValue(again), nullptr);
  TlsFree(again);
}
