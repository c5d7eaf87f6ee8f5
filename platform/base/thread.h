// Threads: the Win32 thread calls, the C run-time _beginthread family,
// thread-local storage slots, and MFC's CWinThread with AfxBeginThread.
//
// A thread handle is a kernel object, signalled when the thread ends; its
// exit code is STILL_ACTIVE (259) until then. A thread id is the system
// thread id (the one GetCurrentThreadId returns inside the thread).
//
// Suspension: a thread created with CREATE_SUSPENDED does not start until
// ResumeThread brings its count to 0. SuspendThread on a running thread
// cannot stop it at an arbitrary instruction here; it stops at its next
// suspension point: a wait function (WaitForSingleObject and friends, which
// then neither take an object nor time out until the thread is resumed),
// Sleep, or ko::ThreadSuspensionPoint() (the window layer's message loop
// calls it). A thread that suspends itself stops at once.
//
// Priorities are recorded and returned as set. They are also applied as
// nice values (see base/process.h) only where this process may later return
// to its starting nice value; otherwise they are only recorded. New threads
// start at THREAD_PRIORITY_NORMAL.
//
// TerminateThread cannot stop a thread here: the thread is marked ended with
// the given exit code (its handle becomes signalled), a line is written to
// stderr, and the thread runs on, detached, until it returns by itself. A
// thread terminated before it began (created suspended) never runs.
#pragma once

#include <cstdint>

#include "base/handle.h"
#include "base/object.h"
#include "base/wintypes.h"
#include "ui/cmdtarget.h"

#define STILL_ACTIVE 259
#define CREATE_SUSPENDED 0x00000004u
#define STACK_SIZE_PARAM_IS_A_RESERVATION 0x00010000u
#define TLS_OUT_OF_INDEXES 0xFFFFFFFFu
#define TLS_MINIMUM_AVAILABLE 64

#define THREAD_PRIORITY_IDLE (-15)
#define THREAD_PRIORITY_LOWEST (-2)
#define THREAD_PRIORITY_BELOW_NORMAL (-1)
#define THREAD_PRIORITY_NORMAL 0
#define THREAD_PRIORITY_ABOVE_NORMAL 1
#define THREAD_PRIORITY_HIGHEST 2
#define THREAD_PRIORITY_TIME_CRITICAL 15
#define THREAD_PRIORITY_ERROR_RETURN 0x7FFFFFFF

#define THREAD_ALL_ACCESS 0x001FFFFFu
#define THREAD_SUSPEND_RESUME 0x0002u
#define THREAD_QUERY_INFORMATION 0x0040u
#define THREAD_SET_INFORMATION 0x0020u
#define THREAD_TERMINATE 0x0001u

typedef DWORD(WINAPI* LPTHREAD_START_ROUTINE)(LPVOID);
typedef LPTHREAD_START_ROUTINE PTHREAD_START_ROUTINE;
typedef UINT(AFX_CDECL* AFX_THREADPROC)(LPVOID);

HANDLE CreateThread(LPSECURITY_ATTRIBUTES sa, SIZE_T stackSize, LPTHREAD_START_ROUTINE start, LPVOID param,
                    DWORD flags, LPDWORD threadId);
// Ends the calling thread: its stack is unwound (destructors run), then it
// ends as if its procedure had returned `exitCode`.
[[noreturn]] void ExitThread(DWORD exitCode);
BOOL GetExitCodeThread(HANDLE thread, LPDWORD exitCode);
BOOL TerminateThread(HANDLE thread, DWORD exitCode);
// The pseudo-handle (HANDLE)-2, meaning "the calling thread" to the thread
// functions here.
HANDLE GetCurrentThread();
DWORD GetThreadId(HANDLE thread);
// Both return the previous suspend count, or (DWORD)-1 on a bad handle.
DWORD SuspendThread(HANDLE thread);
DWORD ResumeThread(HANDLE thread);
BOOL SetThreadPriority(HANDLE thread, int priority);
int GetThreadPriority(HANDLE thread);
// Yields the processor; TRUE.
BOOL SwitchToThread();

// The C run time. The handle of _beginthread is closed by the thread when it
// ends (so it is only good while the thread runs, as on Windows);
// _beginthread returns (uintptr_t)-1 on failure, _beginthreadex 0. A stack
// size below the system default is raised to it.
uintptr_t _beginthread(void(__cdecl* start)(void*), unsigned stackSize, void* arg);
uintptr_t _beginthreadex(void* security, unsigned stackSize, unsigned(__stdcall* start)(void*), void* arg,
                         unsigned initFlags, unsigned* threadId);
[[noreturn]] void _endthread();
[[noreturn]] void _endthreadex(unsigned exitCode);

// Thread-local storage slots. A new slot reads 0 in every thread.
DWORD TlsAlloc();
LPVOID TlsGetValue(DWORD index);
BOOL TlsSetValue(DWORD index, LPVOID value);
BOOL TlsFree(DWORD index);

class CWnd;
struct MSG;
class CWinThread;

namespace ko {

// Blocks while the calling thread is suspended (see above).
void ThreadSuspensionPoint();

// The window layer's share of a UI thread. CWinThread::Run calls the loop,
// which runs until WM_QUIT and returns ExitInstance()'s result (with
// m_nQuitCode set from WM_QUIT's wParam). Without a loop, Run returns
// ExitInstance() at once.
using ThreadMessageLoop = int (*)(CWinThread*);
void SetThreadMessageLoop(ThreadMessageLoop loop);
ThreadMessageLoop GetThreadMessageLoop();

// The rest of it, also installed by the window layer: one message pumped
// (FALSE at WM_QUIT), the walk of PreTranslateMessage up the window tree and
// the accelerators, and the idle update of command UI. Any of them may be
// null; then PumpMessage returns FALSE, PreTranslateMessage FALSE, and
// OnIdle does no update.
struct ThreadMessageHooks {
  BOOL (*pumpMessage)(CWinThread* thread) = nullptr;
  BOOL (*preTranslateMessage)(CWinThread* thread, MSG* msg) = nullptr;
  void (*idleUpdate)(CWinThread* thread) = nullptr;
};
void SetThreadMessageHooks(const ThreadMessageHooks& hooks);

// Makes `thread` the CWinThread of the calling thread (AfxGetThread). The
// application object does this for the main thread.
void SetCurrentWinThread(CWinThread* thread);

// The priority recorded for a running thread (THREAD_PRIORITY_NORMAL when
// unknown), and the nice value of a thread priority under a priority class
// whose own nice value is `classNice`.
int RecordedThreadPriority(DWORD tid);
int ThreadNice(int classNice, int priority);

}  // namespace ko

class CWinThread : public CCmdTarget {
  DECLARE_DYNAMIC(CWinThread)
 public:
  CWinThread();
  // A worker: runs proc(param) in the new thread.
  CWinThread(AFX_THREADPROC proc, LPVOID param);
  ~CWinThread() override;

  // Starts the thread (suspended with CREATE_SUSPENDED). FALSE when it
  // cannot be made.
  BOOL CreateThread(DWORD createFlags = 0, UINT stackSize = 0, LPSECURITY_ATTRIBUTES sa = nullptr);

  operator HANDLE() const { return m_hThread; }
  int GetThreadPriority() { return ::GetThreadPriority(m_hThread); }
  BOOL SetThreadPriority(int priority) { return ::SetThreadPriority(m_hThread, priority); }
  DWORD SuspendThread() { return ::SuspendThread(m_hThread); }
  DWORD ResumeThread() { return ::ResumeThread(m_hThread); }

  // UI threads. InitInstance returns FALSE by default (the thread ends with
  // ExitInstance's result); Run runs the message loop (see above).
  virtual BOOL InitInstance();
  virtual int Run();
  virtual BOOL PreTranslateMessage(MSG* msg);
  virtual BOOL PumpMessage();
  // lCount counts idle calls since the last message. The first call (0)
  // runs the command-UI update; the result is TRUE when more idle work is
  // wanted (lCount < 0 only).
  virtual BOOL OnIdle(LONG lCount);
  virtual int ExitInstance();
  virtual CWnd* GetMainWnd() { return m_pActiveWnd ? m_pActiveWnd : m_pMainWnd; }
  // Deletes the object when m_bAutoDelete is set.
  virtual void Delete();

  CWnd* m_pMainWnd;
  CWnd* m_pActiveWnd;
  BOOL m_bAutoDelete;
  HANDLE m_hThread;
  DWORD m_nThreadID;
  // WM_QUIT's wParam, set by the message loop; ExitInstance returns it.
  int m_nQuitCode;

  AFX_THREADPROC m_pfnThreadProc;
  LPVOID m_pThreadParams;
};

// Worker thread: priority and stack size as given; started unless
// CREATE_SUSPENDED. NULL when the thread cannot be made.
CWinThread* AfxBeginThread(AFX_THREADPROC proc, LPVOID param, int priority = THREAD_PRIORITY_NORMAL,
                           UINT stackSize = 0, DWORD createFlags = 0, LPSECURITY_ATTRIBUTES sa = nullptr);
// UI thread: a new object of the class (dynamically creatable, derived from
// CWinThread) runs InitInstance, then Run.
CWinThread* AfxBeginThread(CRuntimeClass* threadClass, int priority = THREAD_PRIORITY_NORMAL, UINT stackSize = 0,
                           DWORD createFlags = 0, LPSECURITY_ATTRIBUTES sa = nullptr);
// The CWinThread of the calling thread, or NULL.
CWinThread* AfxGetThread();
// Ends the calling thread with `exitCode`; with `deleteThread` its
// CWinThread is deleted when auto-delete is set.
[[noreturn]] void AfxEndThread(UINT exitCode, BOOL deleteThread = TRUE);
