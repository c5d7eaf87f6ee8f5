#include "base/thread.h"

#include <pthread.h>
#include <sched.h>
#include <unistd.h>

#include <atomic>
#include <condition_variable>
#include <cstdio>
#include <functional>
#include <memory>
#include <mutex>
#include <unordered_map>
#include <vector>

#include "base/process.h"
#include "base/sync.h"

namespace ko {
namespace {

const HANDLE kCurrentThread = reinterpret_cast<HANDLE>(LONG_PTR(-2));

// All fields are guarded by WaitLock().
class ThreadObject : public KernelObject {
 public:
  const char* Kind() const override { return "Thread"; }
  bool IsWaitable() const override { return true; }
  bool Signalled(DWORD) const override { return finished; }

  DWORD tid = 0;
  bool started = false;   // the thread runs and tid is known
  bool finished = false;  // returned, exited or terminated
  bool terminated = false;
  bool running = false;  // the body has begun
  bool foreign = false;  // a thread not started here
  DWORD exitCode = STILL_ACTIVE;
  LONG suspendCount = 0;
  int priority = THREAD_PRIORITY_NORMAL;
  HANDLE autoClose = nullptr;  // _beginthread's handle, closed at the end
  std::function<DWORD()> body;
};

// Signalled (with WaitLock()) when a thread starts or its suspend count
// reaches 0.
std::condition_variable g_suspendCv;
// Running threads with an object, by id. Guarded by WaitLock().
std::unordered_map<DWORD, ThreadObject*> g_byTid;

std::atomic<ThreadMessageLoop> g_loop{nullptr};
std::mutex g_hooksMutex;
ThreadMessageHooks g_hooks;

thread_local DWORD t_exitCode = 0;
thread_local CWinThread* t_winThread = nullptr;

void finish(ThreadObject& obj, DWORD code) {
  HANDLE autoClose = nullptr;
  {
    std::lock_guard<std::mutex> lock(WaitLock());
    if (!obj.terminated) obj.exitCode = code;
    obj.finished = true;
    auto it = g_byTid.find(obj.tid);
    if (it != g_byTid.end() && it->second == &obj) g_byTid.erase(it);
    autoClose = obj.autoClose;
    obj.autoClose = nullptr;
    NotifyWaiters();
    g_suspendCv.notify_all();
  }
  if (autoClose) ::CloseHandle(autoClose);
}

// The calling thread's object; made on first use for threads not started
// here (the main thread, std::thread), and ended with the thread.
struct CurrentThread {
  std::shared_ptr<ThreadObject> obj;
  ~CurrentThread() {
    if (obj && obj->foreign) finish(*obj, 0);
  }
};
thread_local CurrentThread t_current;

bool held(DWORD tid) {
  auto it = g_byTid.find(tid);
  return it != g_byTid.end() && it->second->suspendCount > 0;
}

void install_hold_check() { SetWaitHoldCheck(&held); }

std::shared_ptr<ThreadObject> current_object() {
  if (!t_current.obj) {
    auto obj = std::make_shared<ThreadObject>();
    obj->foreign = true;
    obj->started = true;
    obj->tid = CurrentThreadId();
    std::lock_guard<std::mutex> lock(WaitLock());
    g_byTid[obj->tid] = obj.get();
    t_current.obj = std::move(obj);
  }
  return t_current.obj;
}

std::shared_ptr<ThreadObject> resolve(HANDLE h) {
  if (h == kCurrentThread) return current_object();
  auto obj = LookupHandleAs<ThreadObject>(h);
  if (!obj) SetLastError(ERROR_INVALID_HANDLE);
  return obj;
}

// Runs the thread's body; the end is recorded also when the thread leaves
// through ExitThread (the stack unwinds through here).
struct ThreadEnd {
  ThreadObject& obj;
  ~ThreadEnd() {
    AbandonOwnedMutexes();
    t_winThread = nullptr;
    finish(obj, t_exitCode);
  }
};

void* thread_main(void* arg) {
  std::shared_ptr<ThreadObject> self = std::move(*static_cast<std::shared_ptr<ThreadObject>*>(arg));
  delete static_cast<std::shared_ptr<ThreadObject>*>(arg);
  t_current.obj = self;
  bool run;
  {
    std::unique_lock<std::mutex> lock(WaitLock());
    self->tid = CurrentThreadId();
    self->started = true;
    g_byTid[self->tid] = self.get();
    g_suspendCv.notify_all();
    while (self->suspendCount > 0 && !self->terminated) g_suspendCv.wait(lock);
    run = !self->terminated;
    self->running = run;
  }
  std::function<DWORD()> body = std::move(self->body);
  ThreadEnd end{*self};
  t_exitCode = 0;
  if (run) t_exitCode = body();
  return nullptr;
}

size_t default_stack_size() {
  static const size_t size = [] {
    pthread_attr_t attr;
    size_t s = 8u << 20;
    if (pthread_attr_init(&attr) == 0) {
      pthread_attr_getstacksize(&attr, &s);
      pthread_attr_destroy(&attr);
    }
    return s;
  }();
  return size;
}

// Starts a thread that waits at its start until its suspend count is 0.
std::shared_ptr<ThreadObject> start_thread(std::function<DWORD()> body, SIZE_T stackSize, bool suspended) {
  install_hold_check();
  auto obj = std::make_shared<ThreadObject>();
  obj->body = std::move(body);
  obj->suspendCount = suspended ? 1 : 0;
  pthread_attr_t attr;
  pthread_attr_init(&attr);
  pthread_attr_setdetachstate(&attr, PTHREAD_CREATE_DETACHED);
  if (stackSize > default_stack_size()) {
    long page = sysconf(_SC_PAGESIZE);
    size_t rounded = (stackSize + size_t(page) - 1) / size_t(page) * size_t(page);
    pthread_attr_setstacksize(&attr, rounded);
  }
  auto* arg = new std::shared_ptr<ThreadObject>(obj);
  pthread_t pt;
  int rc = pthread_create(&pt, &attr, &thread_main, arg);
  pthread_attr_destroy(&attr);
  if (rc != 0) {
    delete arg;
    SetLastError(ERROR_NOT_ENOUGH_MEMORY);
    return nullptr;
  }
  std::unique_lock<std::mutex> lock(WaitLock());
  g_suspendCv.wait(lock, [&] { return obj->started; });
  return obj;
}

int nice_delta(int priority) {
  switch (priority) {
    case THREAD_PRIORITY_IDLE: return 100;  // absolute: lowest
    case THREAD_PRIORITY_LOWEST: return 4;
    case THREAD_PRIORITY_BELOW_NORMAL: return 2;
    case THREAD_PRIORITY_ABOVE_NORMAL: return -2;
    case THREAD_PRIORITY_HIGHEST: return -4;
    case THREAD_PRIORITY_TIME_CRITICAL: return -100;  // absolute: highest
    default: return 0;
  }
}

bool valid_priority(int p) {
  return p == THREAD_PRIORITY_IDLE || p == THREAD_PRIORITY_TIME_CRITICAL || (p >= -2 && p <= 2);
}

std::mutex g_tlsMutex;
constexpr DWORD kTlsSlots = 1088;
// Generation of each slot; 0 = free. A value stored under an older
// generation reads as 0.
std::atomic<uint64_t> g_tlsGen[kTlsSlots];
uint64_t g_tlsNextGen = 1;
thread_local std::vector<std::pair<uint64_t, LPVOID>> t_tls;

}  // namespace

void ThreadSuspensionPoint() {
  DWORD tid = CurrentThreadId();
  std::unique_lock<std::mutex> lock(WaitLock());
  while (held(tid)) g_suspendCv.wait(lock);
}

int RecordedThreadPriority(DWORD tid) {
  std::lock_guard<std::mutex> lock(WaitLock());
  auto it = g_byTid.find(tid);
  return it == g_byTid.end() ? THREAD_PRIORITY_NORMAL : it->second->priority;
}

int ThreadNice(int classNice, int priority) {
  int n = classNice + nice_delta(priority);
  return n < -20 ? -20 : (n > 19 ? 19 : n);
}

void SetThreadMessageLoop(ThreadMessageLoop loop) { g_loop.store(loop); }
ThreadMessageLoop GetThreadMessageLoop() { return g_loop.load(); }

void SetThreadMessageHooks(const ThreadMessageHooks& hooks) {
  std::lock_guard<std::mutex> lock(g_hooksMutex);
  g_hooks = hooks;
}

static ThreadMessageHooks message_hooks() {
  std::lock_guard<std::mutex> lock(g_hooksMutex);
  return g_hooks;
}

void SetCurrentWinThread(CWinThread* thread) { t_winThread = thread; }

}  // namespace ko

HANDLE CreateThread(LPSECURITY_ATTRIBUTES, SIZE_T stackSize, LPTHREAD_START_ROUTINE start, LPVOID param,
                    DWORD flags, LPDWORD threadId) {
  if (!start) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return nullptr;
  }
  auto obj = ko::start_thread([start, param] { return start(param); }, stackSize, (flags & CREATE_SUSPENDED) != 0);
  if (!obj) return nullptr;
  if (threadId) *threadId = obj->tid;
  return ko::RegisterHandle(obj);
}

void ExitThread(DWORD exitCode) {
  ko::t_exitCode = exitCode;
  auto& cur = ko::t_current.obj;
  if (cur && cur->foreign) {
    ko::AbandonOwnedMutexes();
    ko::finish(*cur, exitCode);
  }
  pthread_exit(nullptr);
}

BOOL GetExitCodeThread(HANDLE thread, LPDWORD exitCode) {
  auto obj = ko::resolve(thread);
  if (!obj || !exitCode) return FALSE;
  std::lock_guard<std::mutex> lock(ko::WaitLock());
  *exitCode = obj->exitCode;
  return TRUE;
}

BOOL TerminateThread(HANDLE thread, DWORD exitCode) {
  auto obj = ko::resolve(thread);
  if (!obj) return FALSE;
  DWORD tid;
  {
    std::lock_guard<std::mutex> lock(ko::WaitLock());
    tid = obj->tid;
    if (obj->finished) return TRUE;
  }
  if (tid == ko::CurrentThreadId()) ExitThread(exitCode);
  bool running;
  {
    std::lock_guard<std::mutex> lock(ko::WaitLock());
    obj->terminated = true;
    obj->exitCode = exitCode;
    obj->finished = true;
    running = obj->running || obj->foreign;
    ko::NotifyWaiters();
    ko::g_suspendCv.notify_all();
  }
  // A thread that has not begun never will; one that runs cannot be stopped.
  if (running)
    std::fprintf(stderr,
               "ko: TerminateThread: thread %u cannot be stopped; marked ended with exit code %u, left running "
               "detached\n",
               unsigned(tid), unsigned(exitCode));
  return TRUE;
}

HANDLE GetCurrentThread() { return ko::kCurrentThread; }

DWORD GetThreadId(HANDLE thread) {
  auto obj = ko::resolve(thread);
  if (!obj) return 0;
  std::lock_guard<std::mutex> lock(ko::WaitLock());
  return obj->tid;
}

DWORD SuspendThread(HANDLE thread) {
  auto obj = ko::resolve(thread);
  if (!obj) return DWORD(-1);
  ko::install_hold_check();
  std::unique_lock<std::mutex> lock(ko::WaitLock());
  DWORD previous = DWORD(obj->suspendCount);
  ++obj->suspendCount;
  if (obj->tid == ko::CurrentThreadId()) {
    while (obj->suspendCount > 0) ko::g_suspendCv.wait(lock);
  }
  return previous;
}

DWORD ResumeThread(HANDLE thread) {
  auto obj = ko::resolve(thread);
  if (!obj) return DWORD(-1);
  std::lock_guard<std::mutex> lock(ko::WaitLock());
  DWORD previous = DWORD(obj->suspendCount);
  if (obj->suspendCount > 0 && --obj->suspendCount == 0) {
    ko::g_suspendCv.notify_all();
    ko::NotifyWaiters();
  }
  return previous;
}

BOOL SetThreadPriority(HANDLE thread, int priority) {
  if (!ko::valid_priority(priority)) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  auto obj = ko::resolve(thread);
  if (!obj) return FALSE;
  DWORD tid;
  {
    std::lock_guard<std::mutex> lock(ko::WaitLock());
    obj->priority = priority;
    if (obj->finished) return TRUE;
    tid = obj->tid;
  }
  ko::ApplyNice(tid, ko::ThreadNice(ko::PriorityClassNice(), priority));
  return TRUE;
}

int GetThreadPriority(HANDLE thread) {
  auto obj = ko::resolve(thread);
  if (!obj) return THREAD_PRIORITY_ERROR_RETURN;
  std::lock_guard<std::mutex> lock(ko::WaitLock());
  return obj->priority;
}

BOOL SwitchToThread() {
  sched_yield();
  return TRUE;
}

uintptr_t _beginthread(void (*start)(void*), unsigned stackSize, void* arg) {
  if (!start) return uintptr_t(-1);
  auto obj = ko::start_thread(
      [start, arg]() -> DWORD {
        start(arg);
        return 0;
      },
      stackSize, true);
  if (!obj) return uintptr_t(-1);
  HANDLE h = ko::RegisterHandle(obj);
  std::lock_guard<std::mutex> lock(ko::WaitLock());
  obj->autoClose = h;
  obj->suspendCount = 0;
  ko::g_suspendCv.notify_all();
  return reinterpret_cast<uintptr_t>(h);
}

uintptr_t _beginthreadex(void*, unsigned stackSize, unsigned (*start)(void*), void* arg, unsigned initFlags,
                         unsigned* threadId) {
  if (!start) return 0;
  auto obj = ko::start_thread([start, arg]() -> DWORD { return start(arg); }, stackSize,
                              (initFlags & CREATE_SUSPENDED) != 0);
  if (!obj) return 0;
  if (threadId) *threadId = obj->tid;
  return reinterpret_cast<uintptr_t>(ko::RegisterHandle(obj));
}

void _endthread() { ExitThread(0); }
void _endthreadex(unsigned exitCode) { ExitThread(exitCode); }

DWORD TlsAlloc() {
  std::lock_guard<std::mutex> lock(ko::g_tlsMutex);
  for (DWORD i = 0; i < ko::kTlsSlots; ++i) {
    if (ko::g_tlsGen[i].load() == 0) {
      ko::g_tlsGen[i].store(ko::g_tlsNextGen++);
      return i;
    }
  }
  SetLastError(ERROR_NO_MORE_ITEMS);
  return TLS_OUT_OF_INDEXES;
}

LPVOID TlsGetValue(DWORD index) {
  uint64_t gen = index < ko::kTlsSlots ? ko::g_tlsGen[index].load() : 0;
  if (gen == 0) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return nullptr;
  }
  SetLastError(ERROR_SUCCESS);
  auto& slots = ko::t_tls;
  return index < slots.size() && slots[index].first == gen ? slots[index].second : nullptr;
}

BOOL TlsSetValue(DWORD index, LPVOID value) {
  uint64_t gen = index < ko::kTlsSlots ? ko::g_tlsGen[index].load() : 0;
  if (gen == 0) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  auto& slots = ko::t_tls;
  if (slots.size() <= index) slots.resize(index + 1, {0, nullptr});
  slots[index] = {gen, value};
  return TRUE;
}

BOOL TlsFree(DWORD index) {
  std::lock_guard<std::mutex> lock(ko::g_tlsMutex);
  if (index >= ko::kTlsSlots || ko::g_tlsGen[index].load() == 0) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  ko::g_tlsGen[index].store(0);
  return TRUE;
}

// ---- CWinThread ----

IMPLEMENT_DYNAMIC(CWinThread, CCmdTarget)

CWinThread::CWinThread() : CWinThread(nullptr, nullptr) {}

CWinThread::CWinThread(AFX_THREADPROC proc, LPVOID param)
    : m_pMainWnd(nullptr),
      m_pActiveWnd(nullptr),
      m_bAutoDelete(TRUE),
      m_hThread(nullptr),
      m_nThreadID(0),
      m_nQuitCode(0),
      m_pfnThreadProc(proc),
      m_pThreadParams(param) {}

CWinThread::~CWinThread() {
  if (m_hThread && m_hThread != GetCurrentThread()) ::CloseHandle(m_hThread);
  if (ko::t_winThread == this) ko::t_winThread = nullptr;
}

namespace ko {
namespace {
DWORD win_thread_entry(CWinThread* thread) {
  t_winThread = thread;
  int result;
  if (thread->m_pfnThreadProc) {
    result = int(thread->m_pfnThreadProc(thread->m_pThreadParams));
  } else if (!thread->InitInstance()) {
    result = thread->ExitInstance();
  } else {
    result = thread->Run();
  }
  if (t_winThread) {
    t_winThread->Delete();
    t_winThread = nullptr;
  }
  return DWORD(result);
}
}  // namespace
}  // namespace ko

BOOL CWinThread::CreateThread(DWORD createFlags, UINT stackSize, LPSECURITY_ATTRIBUTES) {
  auto obj = ko::start_thread([this] { return ko::win_thread_entry(this); }, stackSize, true);
  if (!obj) return FALSE;
  m_hThread = ko::RegisterHandle(obj);
  m_nThreadID = obj->tid;
  if (!(createFlags & CREATE_SUSPENDED)) ResumeThread();
  return TRUE;
}

BOOL CWinThread::InitInstance() { return FALSE; }

int CWinThread::Run() {
  if (auto loop = ko::GetThreadMessageLoop()) return loop(this);
  return ExitInstance();
}

BOOL CWinThread::PreTranslateMessage(MSG* msg) {
  auto hooks = ko::message_hooks();
  return hooks.preTranslateMessage ? hooks.preTranslateMessage(this, msg) : FALSE;
}

BOOL CWinThread::PumpMessage() {
  auto hooks = ko::message_hooks();
  return hooks.pumpMessage ? hooks.pumpMessage(this) : FALSE;
}

BOOL CWinThread::OnIdle(LONG lCount) {
  if (lCount <= 0) {
    auto hooks = ko::message_hooks();
    if (hooks.idleUpdate) hooks.idleUpdate(this);
  }
  return lCount < 0;
}

int CWinThread::ExitInstance() { return m_nQuitCode; }

void CWinThread::Delete() {
  if (m_bAutoDelete) delete this;
}

CWinThread* AfxBeginThread(AFX_THREADPROC proc, LPVOID param, int priority, UINT stackSize, DWORD createFlags,
                           LPSECURITY_ATTRIBUTES sa) {
  auto* thread = new CWinThread(proc, param);
  if (!thread->CreateThread(createFlags | CREATE_SUSPENDED, stackSize, sa)) {
    thread->Delete();
    return nullptr;
  }
  thread->SetThreadPriority(priority);
  if (!(createFlags & CREATE_SUSPENDED)) thread->ResumeThread();
  return thread;
}

CWinThread* AfxBeginThread(CRuntimeClass* threadClass, int priority, UINT stackSize, DWORD createFlags,
                           LPSECURITY_ATTRIBUTES sa) {
  if (!threadClass || !threadClass->IsDerivedFrom(RUNTIME_CLASS(CWinThread))) return nullptr;
  CObject* made = threadClass->CreateObject();
  auto* thread = dynamic_cast<CWinThread*>(made);
  if (!thread) {
    delete made;
    return nullptr;
  }
  thread->m_pThreadParams = nullptr;
  if (!thread->CreateThread(createFlags | CREATE_SUSPENDED, stackSize, sa)) {
    thread->Delete();
    return nullptr;
  }
  thread->SetThreadPriority(priority);
  if (!(createFlags & CREATE_SUSPENDED)) thread->ResumeThread();
  return thread;
}

CWinThread* AfxGetThread() { return ko::t_winThread; }

void AfxEndThread(UINT exitCode, BOOL deleteThread) {
  if (CWinThread* thread = ko::t_winThread) {
    ko::t_winThread = nullptr;
    if (deleteThread) thread->Delete();
  }
  ExitThread(exitCode);
}
