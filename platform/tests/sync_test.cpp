#include <fcntl.h>
#include <poll.h>
#include <sys/stat.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <atomic>
#include <cstdlib>
#include <filesystem>
#include <future>
#include <string>
#include <thread>
#include <vector>

#include "afx.h"
#include "testkit/test_env.h"

extern char** environ;

namespace {

// A kernel object that is never signalled and counts the waits that include
// it, so a test knows when other threads are inside a wait.
class WaitProbe : public ko::KernelObject {
 public:
  const char* Kind() const override { return "Probe"; }
  bool IsWaitable() const override { return true; }
  bool Signalled(DWORD) const override { return false; }
  void WaitBegin(DWORD) override { ++m_waiting; }
  void WaitEnd(DWORD) override { --m_waiting; }
  int Waiting() const { return m_waiting.load(); }

 private:
  std::atomic<int> m_waiting{0};
};

struct Probe {
  std::shared_ptr<WaitProbe> object = std::make_shared<WaitProbe>();
  HANDLE handle = ko::RegisterHandle(object);
  ~Probe() { CloseHandle(handle); }
  void AwaitWaiters(int n) const {
    while (object->Waiting() < n) std::this_thread::yield();
  }
};

// Waits on `h` together with the probe; returns the result for `h`.
DWORD ProbedWait(HANDLE h, const Probe& probe, DWORD ms) {
  HANDLE both[2] = {h, probe.handle};
  return WaitForMultipleObjects(2, both, FALSE, ms);
}

class SyncTest : public ::testing::Test {
 protected:
  void SetUp() override { m_clock = kotest::InstallDefaultVirtualClock(); }
  void TearDown() override { kotest::InstallDefaultVirtualClock(); }
  std::shared_ptr<ko::VirtualClock> m_clock;
};

std::string UniqueName(const char* stem) { return std::string(stem) + "_" + std::to_string(getpid()); }

}  // namespace

TEST_F(SyncTest, CriticalSectionIsRecursiveAndExcludesOtherThreads) {
  CRITICAL_SECTION cs;
  InitializeCriticalSectionAndSpinCount(&cs, 4000);
  EnterCriticalSection(&cs);
  EXPECT_TRUE(TryEnterCriticalSection(&cs));  // the owner enters again
  EXPECT_EQ(cs.RecursionCount, 2);
  auto tryFromOther = [&] {
    BOOL got = FALSE;
    std::thread([&] {
      got = TryEnterCriticalSection(&cs);
      if (got) LeaveCriticalSection(&cs);
    }).join();
    return got;
  };
  EXPECT_FALSE(tryFromOther());
  LeaveCriticalSection(&cs);
  EXPECT_FALSE(tryFromOther());
  LeaveCriticalSection(&cs);
  EXPECT_TRUE(tryFromOther());
  DeleteCriticalSection(&cs);

  CCriticalSection section;
  {
    CSingleLock lock(&section, TRUE);
    EXPECT_TRUE(lock.IsLocked());
    EXPECT_FALSE(std::async(std::launch::async, [&] {
                   BOOL got = TryEnterCriticalSection(&section.m_sect);
                   if (got) LeaveCriticalSection(&section.m_sect);
                   return got;
                 }).get());
  }
  EXPECT_TRUE(std::async(std::launch::async, [&] {
                BOOL got = TryEnterCriticalSection(&section.m_sect);
                if (got) LeaveCriticalSection(&section.m_sect);
                return got;
              }).get());
}

TEST_F(SyncTest, SrwLockSharedAndExclusive) {
  SRWLOCK lock = SRWLOCK_INIT;
  auto fromOther = [&](bool exclusive) {
    return std::async(std::launch::async, [&lock, exclusive] {
             BOOLEAN got = exclusive ? TryAcquireSRWLockExclusive(&lock) : TryAcquireSRWLockShared(&lock);
             if (got) exclusive ? ReleaseSRWLockExclusive(&lock) : ReleaseSRWLockShared(&lock);
             return got != 0;
           }).get();
  };
  AcquireSRWLockShared(&lock);
  EXPECT_TRUE(fromOther(false));
  EXPECT_FALSE(fromOther(true));
  ReleaseSRWLockShared(&lock);
  AcquireSRWLockExclusive(&lock);
  EXPECT_FALSE(fromOther(false));
  EXPECT_FALSE(fromOther(true));
  ReleaseSRWLockExclusive(&lock);
  EXPECT_TRUE(fromOther(true));

  // Writers and readers from many threads keep a shared counter consistent.
  long counter = 0;
  std::vector<std::thread> threads;
  for (int t = 0; t < 8; ++t) {
    threads.emplace_back([&, t] {
      for (int i = 0; i < 2000; ++i) {
        if (t % 2) {
          AcquireSRWLockExclusive(&lock);
          long v = counter;
          counter = v + 1;
          ReleaseSRWLockExclusive(&lock);
        } else {
          AcquireSRWLockShared(&lock);
          EXPECT_GE(counter, 0);
          ReleaseSRWLockShared(&lock);
        }
      }
    });
  }
  for (auto& th : threads) th.join();
  EXPECT_EQ(counter, 4 * 2000);
  EXPECT_EQ(lock.Ptr, nullptr);
}

TEST_F(SyncTest, InterlockedResults) {
  LONG v = 5;
  EXPECT_EQ(InterlockedIncrement(&v), 6);
  EXPECT_EQ(InterlockedDecrement(&v), 5);
  EXPECT_EQ(InterlockedExchange(&v, 9), 5);
  EXPECT_EQ(InterlockedExchangeAdd(&v, 3), 9);
  EXPECT_EQ(v, 12);
  EXPECT_EQ(InterlockedCompareExchange(&v, 1, 7), 12);  // no match: unchanged
  EXPECT_EQ(v, 12);
  EXPECT_EQ(InterlockedCompareExchange(&v, 1, 12), 12);
  EXPECT_EQ(v, 1);
  LONGLONG w = 0x100000000LL;
  EXPECT_EQ(InterlockedIncrement64(&w), 0x100000001LL);
  EXPECT_EQ(InterlockedExchangeAdd64(&w, -2), 0x100000001LL);
  EXPECT_EQ(InterlockedCompareExchange64(&w, 3, 0xFFFFFFFFLL), 0xFFFFFFFFLL);
  EXPECT_EQ(InterlockedExchange64(&w, 8), 3);
  EXPECT_EQ(InterlockedDecrement64(&w), 7);
  int a = 0, b = 0;
  PVOID p = &a;
  EXPECT_EQ(InterlockedExchangePointer(&p, &b), &a);
  EXPECT_EQ(InterlockedCompareExchangePointer(&p, &a, &a), &b);
  EXPECT_EQ(p, &b);

  LONG shared = 0;
  std::vector<std::thread> threads;
  for (int t = 0; t < 4; ++t)
    threads.emplace_back([&] {
      for (int i = 0; i < 10000; ++i) InterlockedIncrement(&shared);
    });
  for (auto& th : threads) th.join();
  EXPECT_EQ(shared, 40000);
}

TEST_F(SyncTest, TimedWaitEndsWhenVirtualClockAdvances) {
  HANDLE event = CreateEvent(nullptr, TRUE, FALSE, nullptr);
  Probe probe;
  DWORD result = 0;
  DWORD waited = 0;
  std::thread waiter([&] {
    DWORD start = GetTickCount();
    result = ProbedWait(event, probe, 15000);
    waited = GetTickCount() - start;
  });
  probe.AwaitWaiters(1);
  m_clock->Advance(14999);
  // Not yet: the waiter is still inside.
  EXPECT_EQ(WaitForSingleObject(event, 0), WAIT_TIMEOUT);
  m_clock->Advance(1);
  waiter.join();
  EXPECT_EQ(result, WAIT_TIMEOUT);
  EXPECT_EQ(waited, 15000u);

  // A SetEvent from another thread ends a wait with no time-out.
  std::thread setter([&] {
    probe.AwaitWaiters(1);
    SetEvent(event);
  });
  EXPECT_EQ(ProbedWait(event, probe, INFINITE), WAIT_OBJECT_0);
  setter.join();
  // Manual reset: it stays signalled until reset.
  EXPECT_EQ(WaitForSingleObject(event, 0), WAIT_OBJECT_0);
  ResetEvent(event);
  EXPECT_EQ(WaitForSingleObject(event, 0), WAIT_TIMEOUT);
  CloseHandle(event);
}

TEST_F(SyncTest, AutoResetEventReleasesOneWaiterPerSet) {
  HANDLE event = CreateEvent(nullptr, FALSE, FALSE, nullptr);
  Probe probe;
  std::atomic<int> released{0};
  std::vector<std::thread> waiters;
  for (int i = 0; i < 2; ++i)
    waiters.emplace_back([&] {
      if (ProbedWait(event, probe, INFINITE) == WAIT_OBJECT_0) ++released;
    });
  probe.AwaitWaiters(2);
  SetEvent(event);
  probe.AwaitWaiters(1);
  while (released.load() < 1) std::this_thread::yield();
  // One waiter took it; the event is reset and the other still waits.
  EXPECT_EQ(released.load(), 1);
  EXPECT_EQ(probe.object->Waiting(), 1);
  EXPECT_EQ(WaitForSingleObject(event, 0), WAIT_TIMEOUT);
  SetEvent(event);
  for (auto& w : waiters) w.join();
  EXPECT_EQ(released.load(), 2);
  EXPECT_EQ(WaitForSingleObject(event, 0), WAIT_TIMEOUT);
  CloseHandle(event);
}

TEST_F(SyncTest, PulseEventReleasesOnlyCurrentWaiters) {
  struct Case {
    BOOL manual;
    int expectReleased;
  };
  for (const Case c : {Case{TRUE, 3}, Case{FALSE, 1}}) {
    HANDLE event = CreateEvent(nullptr, c.manual, FALSE, nullptr);
    // Nobody waits: nothing is left signalled.
    PulseEvent(event);
    EXPECT_EQ(WaitForSingleObject(event, 0), WAIT_TIMEOUT);

    Probe probe;
    std::atomic<int> released{0};
    std::vector<std::thread> waiters;
    for (int i = 0; i < 3; ++i)
      waiters.emplace_back([&] {
        if (ProbedWait(event, probe, INFINITE) == WAIT_OBJECT_0) ++released;
      });
    probe.AwaitWaiters(3);
    PulseEvent(event);
    while (released.load() < c.expectReleased) std::this_thread::yield();
    while (probe.object->Waiting() > 3 - c.expectReleased) std::this_thread::yield();
    EXPECT_EQ(released.load(), c.expectReleased) << "manual " << c.manual;
    EXPECT_EQ(probe.object->Waiting(), 3 - c.expectReleased);
    EXPECT_EQ(WaitForSingleObject(event, 0), WAIT_TIMEOUT);
    // Let the rest go.
    while (released.load() < 3) {
      int before = released.load();
      SetEvent(event);
      while (released.load() == before) std::this_thread::yield();
    }
    for (auto& w : waiters) w.join();
    CloseHandle(event);
  }
}

TEST_F(SyncTest, MutexOwnershipIsRecursiveAndPerThread) {
  HANDLE m = CreateMutex(nullptr, TRUE, nullptr);
  ASSERT_NE(m, nullptr);
  EXPECT_EQ(WaitForSingleObject(m, 0), WAIT_OBJECT_0);  // owner again
  auto otherWait = [&] { return std::async(std::launch::async, [&] { return WaitForSingleObject(m, 0); }).get(); };
  EXPECT_EQ(otherWait(), WAIT_TIMEOUT);
  EXPECT_FALSE(std::async(std::launch::async, [&] { return ReleaseMutex(m); }).get());
  EXPECT_TRUE(ReleaseMutex(m));
  EXPECT_EQ(otherWait(), WAIT_TIMEOUT);  // still held once
  EXPECT_TRUE(ReleaseMutex(m));
  EXPECT_FALSE(ReleaseMutex(m));
  EXPECT_EQ(GetLastError(), DWORD(ERROR_NOT_OWNER));
  // Free: another thread takes it, ends without releasing, and the next wait
  // reports the abandonment once.
  EXPECT_EQ(otherWait(), WAIT_OBJECT_0);
  EXPECT_EQ(WaitForSingleObject(m, 0), WAIT_ABANDONED);
  EXPECT_TRUE(ReleaseMutex(m));
  EXPECT_EQ(WaitForSingleObject(m, 0), WAIT_OBJECT_0);
  EXPECT_TRUE(ReleaseMutex(m));
  CloseHandle(m);
}

TEST_F(SyncTest, MutexAbandonedByEndedThreadWakesWaiter) {
  CMutex mutex;
  HANDLE owned = CreateEvent(nullptr, TRUE, FALSE, nullptr);
  HANDLE finish = CreateEvent(nullptr, TRUE, FALSE, nullptr);
  struct Ctx {
    HANDLE m, owned, finish;
  } ctx{mutex.m_hObject, owned, finish};
  HANDLE thread = CreateThread(
      nullptr, 0,
      [](LPVOID p) -> DWORD {
        auto* c = static_cast<Ctx*>(p);
        WaitForSingleObject(c->m, INFINITE);
        SetEvent(c->owned);
        WaitForSingleObject(c->finish, INFINITE);
        return 0;  // ends still owning the mutex
      },
      &ctx, 0, nullptr);
  ASSERT_NE(thread, nullptr);
  WaitForSingleObject(owned, INFINITE);
  Probe probe;
  std::thread releaser([&] {
    probe.AwaitWaiters(1);
    SetEvent(finish);
  });
  EXPECT_EQ(ProbedWait(mutex.m_hObject, probe, INFINITE), WAIT_ABANDONED);
  releaser.join();
  CSingleLock again(&mutex);
  EXPECT_TRUE(again.Lock(0));  // recursive, not abandoned any more
  EXPECT_TRUE(again.Unlock());
  EXPECT_TRUE(mutex.Unlock());
  WaitForSingleObject(thread, INFINITE);
  CloseHandle(thread);
  CloseHandle(owned);
  CloseHandle(finish);
}

TEST_F(SyncTest, NamedObjectsShareOneNamespace) {
  std::string name = UniqueName("ko_test_event");
  HANDLE a = CreateEvent(nullptr, TRUE, FALSE, name.c_str());
  ASSERT_NE(a, nullptr);
  EXPECT_EQ(GetLastError(), DWORD(ERROR_SUCCESS));
  HANDLE b = CreateEvent(nullptr, FALSE, TRUE, ("Local\\" + name).c_str());
  ASSERT_NE(b, nullptr);
  EXPECT_EQ(GetLastError(), DWORD(ERROR_ALREADY_EXISTS));
  EXPECT_EQ(WaitForSingleObject(b, 0), WAIT_TIMEOUT);  // the first one's state
  SetEvent(b);
  EXPECT_EQ(WaitForSingleObject(a, 0), WAIT_OBJECT_0);
  HANDLE c = OpenEvent(EVENT_ALL_ACCESS, FALSE, name.c_str());
  EXPECT_NE(c, nullptr);
  EXPECT_EQ(CreateMutex(nullptr, FALSE, name.c_str()), nullptr);
  EXPECT_EQ(GetLastError(), DWORD(ERROR_INVALID_HANDLE));
  EXPECT_EQ(OpenMutex(SYNCHRONIZE, FALSE, name.c_str()), nullptr);
  EXPECT_EQ(GetLastError(), DWORD(ERROR_INVALID_HANDLE));
  std::string other = name;
  other[0] = 'K';  // names are case-sensitive
  EXPECT_EQ(OpenEvent(EVENT_ALL_ACCESS, FALSE, other.c_str()), nullptr);
  EXPECT_EQ(GetLastError(), DWORD(ERROR_FILE_NOT_FOUND));
  CloseHandle(a);
  CloseHandle(b);
  CloseHandle(c);
  EXPECT_EQ(OpenEvent(EVENT_ALL_ACCESS, FALSE, name.c_str()), nullptr);

  // Semaphores count.
  std::string sname = UniqueName("ko_test_semaphore");
  CSemaphore sem(2, 3, sname.c_str());
  HANDLE s = OpenSemaphore(SEMAPHORE_ALL_ACCESS, FALSE, sname.c_str());
  ASSERT_NE(s, nullptr);
  EXPECT_EQ(WaitForSingleObject(s, 0), WAIT_OBJECT_0);
  EXPECT_EQ(WaitForSingleObject(s, 0), WAIT_OBJECT_0);
  EXPECT_EQ(WaitForSingleObject(s, 0), WAIT_TIMEOUT);
  LONG previous = -1;
  EXPECT_TRUE(ReleaseSemaphore(s, 3, &previous));
  EXPECT_EQ(previous, 0);
  EXPECT_FALSE(ReleaseSemaphore(s, 1, &previous));
  EXPECT_EQ(GetLastError(), DWORD(ERROR_TOO_MANY_POSTS));
  EXPECT_TRUE(sem.Lock(0));
  EXPECT_TRUE(sem.Unlock(1, &previous));
  EXPECT_EQ(previous, 2);
  CloseHandle(s);
}

TEST_F(SyncTest, MultiLockWaitsForAnyOrAll) {
  CEvent first(FALSE, TRUE);
  CEvent second(FALSE, FALSE);
  CMutex mutex;
  CSyncObject* objects[] = {&first, &second, &mutex};
  CMultiLock lock(objects, 3);
  EXPECT_EQ(lock.Lock(0, TRUE), WAIT_TIMEOUT);
  EXPECT_EQ(lock.Lock(0, FALSE), WAIT_OBJECT_0 + 2);  // the free mutex
  EXPECT_TRUE(lock.IsLocked(2));
  EXPECT_FALSE(lock.IsLocked(0));
  lock.Unlock();
  EXPECT_FALSE(lock.IsLocked(2));
  first.SetEvent();
  second.SetEvent();
  EXPECT_EQ(lock.Lock(INFINITE, TRUE), WAIT_OBJECT_0);
  for (DWORD i = 0; i < 3; ++i) EXPECT_TRUE(lock.IsLocked(i));
  EXPECT_EQ(WaitForSingleObject(second.m_hObject, 0), WAIT_TIMEOUT);  // auto reset taken
  EXPECT_EQ(WaitForSingleObject(first.m_hObject, 0), WAIT_OBJECT_0);  // manual stays
  lock.Unlock();
  EXPECT_TRUE(std::async(std::launch::async, [&] { return mutex.Lock(0); }).get());
}

// ---- Named mutex seen from another process ----

namespace {

void ChildExit(int code) {
  if (const char* home = getenv("KO_HOME")) {
    std::error_code ec;
    std::filesystem::remove_all(home, ec);
  }
  _exit(code);
}

HANDLE StartSelf(const std::string& mode) {
  char self[4096];
  ssize_t n = readlink("/proc/self/exe", self, sizeof self - 1);
  if (n <= 0) return nullptr;
  ko::ProcessOptions options;
  for (char** e = environ; *e; ++e) options.environment.emplace_back(*e);
  options.environment.push_back("KO_SYNC_CHILD=" + mode);
  return ko::StartProcess({std::string(self, size_t(n)), "--gtest_filter=SyncChildProcess.Helper", "--gtest_brief=1"},
                          options);
}

DWORD ExitCodeOf(HANDLE process) {
  EXPECT_EQ(WaitForSingleObject(process, INFINITE), WAIT_OBJECT_0);
  DWORD code = 0;
  EXPECT_TRUE(GetExitCodeProcess(process, &code));
  CloseHandle(process);
  return code;
}

}  // namespace

// The other process's part (started by the tests below).
TEST(SyncChildProcess, Helper) {
  const char* mode = getenv("KO_SYNC_CHILD");
  if (!mode) GTEST_SKIP() << "runs only as the child of the named-mutex test";
  std::string m = mode;
  if (m.rfind("check:", 0) == 0) {
    HANDLE h = CreateMutex(nullptr, FALSE, m.substr(6).c_str());
    ChildExit(h && GetLastError() == ERROR_ALREADY_EXISTS ? 0 : 1);
  }
  if (m.rfind("hold:", 0) == 0) {
    // hold:<name>|<ready fifo>|<release fifo>
    std::string rest = m.substr(5);
    size_t a = rest.find('|'), b = rest.rfind('|');
    std::string name = rest.substr(0, a), ready = rest.substr(a + 1, b - a - 1), release = rest.substr(b + 1);
    int rel = open(release.c_str(), O_RDONLY | O_NONBLOCK);
    HANDLE h = CreateMutex(nullptr, TRUE, name.c_str());
    char state = !h ? 'F' : (GetLastError() == ERROR_ALREADY_EXISTS ? 'E' : 'N');
    int rd = open(ready.c_str(), O_WRONLY);
    if (write(rd, &state, 1) != 1) ChildExit(2);
    close(rd);
    struct pollfd pfd = {rel, POLLIN, 0};
    poll(&pfd, 1, -1);
    // Ends without closing the handle, as a crash would.
    ChildExit(0);
  }
  ChildExit(3);
}

TEST_F(SyncTest, NamedMutexIsSeenByAnotherProcess) {
  std::string name = "mutex_" + UniqueName("kotest") + "_sharemem";

  // This process holds it: the other one finds it existing.
  HANDLE mine = CreateMutex(nullptr, FALSE, name.c_str());
  ASSERT_NE(mine, nullptr);
  EXPECT_EQ(GetLastError(), DWORD(ERROR_SUCCESS));
  HANDLE child = StartSelf("check:" + name);
  ASSERT_NE(child, nullptr);
  EXPECT_EQ(ExitCodeOf(child), 0u);
  CloseHandle(mine);
  child = StartSelf("check:" + name);
  ASSERT_NE(child, nullptr);
  EXPECT_EQ(ExitCodeOf(child), 1u);  // gone with the last handle

  // The other process holds it; it ends without closing it.
  std::string dir = (kotest::KoHome() / "fifo").string();
  std::filesystem::remove_all(dir);
  std::filesystem::create_directories(dir);
  std::string ready = dir + "/ready", release = dir + "/release";
  ASSERT_EQ(mkfifo(ready.c_str(), 0600), 0);
  ASSERT_EQ(mkfifo(release.c_str(), 0600), 0);
  int rd = open(ready.c_str(), O_RDONLY | O_NONBLOCK);
  ASSERT_GE(rd, 0);
  child = StartSelf("hold:" + name + "|" + ready + "|" + release);
  ASSERT_NE(child, nullptr);
  struct pollfd pfd = {rd, POLLIN, 0};
  ASSERT_EQ(poll(&pfd, 1, 60000), 1) << "the child never reported";
  char state = 0;
  ASSERT_EQ(read(rd, &state, 1), 1);
  close(rd);
  EXPECT_EQ(state, 'N');

  HANDLE seen = CreateMutex(nullptr, FALSE, name.c_str());
  ASSERT_NE(seen, nullptr);
  EXPECT_EQ(GetLastError(), DWORD(ERROR_ALREADY_EXISTS));
  CloseHandle(seen);
  HANDLE opened = OpenMutex(SYNCHRONIZE, FALSE, name.c_str());
  EXPECT_NE(opened, nullptr);
  CloseHandle(opened);

  int wr = open(release.c_str(), O_WRONLY | O_NONBLOCK);
  ASSERT_GE(wr, 0);
  ASSERT_EQ(write(wr, "x", 1), 1);
  close(wr);
  EXPECT_EQ(ExitCodeOf(child), 0u);
  EXPECT_EQ(OpenMutex(SYNCHRONIZE, FALSE, name.c_str()), nullptr);
  EXPECT_EQ(GetLastError(), DWORD(ERROR_FILE_NOT_FOUND));
}
