// Message loops and their hooks.
#include <map>
#include <mutex>

#include "base/thread.h"
#include "ui/modal.h"
#include "ui/resource_formats.h"
#include "ui/wnd.h"

namespace ko {
namespace {

std::mutex g_hookMutex;
ModalWaitHook g_waitHook;
ModalScript* g_script = nullptr;

std::mutex g_accelMutex;
std::map<HWND, HACCEL>& Accels() {
  static auto* m = new std::map<HWND, HACCEL>;
  return *m;
}

}  // namespace

BOOL ThreadPreTranslate(MSG* msg) {
  if (CWinThread* thread = AfxGetThread()) return thread->PreTranslateMessage(msg);
  return PreTranslateThroughWindows(msg);
}

bool ThreadIdle(long count) {
  if (CWinThread* thread = AfxGetThread()) return thread->OnIdle(count) != 0;
  if (count == 0) CWnd::DeleteTempMap();
  return false;
}

void SetModalWaitHook(ModalWaitHook hook) {
  std::lock_guard<std::mutex> lock(g_hookMutex);
  g_waitHook = std::move(hook);
}

bool RunModalWaitHook(HWND owner) {
  ModalWaitHook hook;
  {
    std::lock_guard<std::mutex> lock(g_hookMutex);
    hook = g_waitHook;
  }
  return hook ? hook(owner) : true;
}

void SetModalScript(ModalScript* script) {
  std::lock_guard<std::mutex> lock(g_hookMutex);
  g_script = script;
}

ModalScript* GetModalScript() {
  std::lock_guard<std::mutex> lock(g_hookMutex);
  return g_script;
}

void SetWindowAccelerators(HWND topLevel, HACCEL accel) {
  std::lock_guard<std::mutex> lock(g_accelMutex);
  if (accel) Accels()[topLevel] = accel;
  else Accels().erase(topLevel);
}

HACCEL GetWindowAccelerators(HWND topLevel) {
  std::lock_guard<std::mutex> lock(g_accelMutex);
  auto it = Accels().find(topLevel);
  return it == Accels().end() ? nullptr : it->second;
}

BOOL PreTranslateThroughWindows(MSG* msg) {
  if (!msg->hwnd) return FALSE;
  HWND top = GetAncestor(msg->hwnd, GA_ROOT);
  if (CWnd::WalkPreTranslateTree(top, msg)) return TRUE;
  if (HACCEL accel = GetWindowAccelerators(top))
    if (TranslateAccelerator(top, accel, msg)) return TRUE;
  return FALSE;
}

void ProcessMessage(MSG* msg) {
  if (msg->message == WM_QUIT) return;
  if (ThreadPreTranslate(msg)) return;
  TranslateMessage(msg);
  DispatchMessage(msg);
}

bool PumpMessage(MSG* out) {
  MSG m;
  if (!GetMessage(&m, nullptr, 0, 0)) {
    if (out) *out = m;
    return false;
  }
  ProcessMessage(&m);
  if (out) *out = m;
  return true;
}

namespace {
bool IsIdleMessage(const MSG& m);
}

int RunMessageLoop() {
  long idleCount = 0;
  bool idle = true;
  for (;;) {
    MSG m;
    while (idle && !PeekMessage(&m, nullptr, 0, 0, PM_NOREMOVE)) {
      if (!ThreadIdle(idleCount++)) idle = false;
    }
    do {
      if (!PumpMessage(&m)) return int(m.wParam);
      if (IsIdleMessage(m)) {
        idle = true;
        idleCount = 0;
      }
    } while (PeekMessage(&m, nullptr, 0, 0, PM_NOREMOVE));
  }
}

namespace {

bool IsIdleMessage(const MSG& m) {
  return m.message != WM_PAINT && m.message != WM_TIMER && m.message != WM_MOUSEMOVE &&
         m.message != WM_NCMOUSEMOVE && m.message != 0x0118;
}

// CWinThread's share: its message loop, one message, PreTranslateMessage and idle update.
int ThreadRun(CWinThread* thread) {
  bool idle = true;
  LONG idleCount = 0;
  for (;;) {
    MSG m;
    while (idle && !PeekMessage(&m, nullptr, 0, 0, PM_NOREMOVE)) {
      if (!thread->OnIdle(idleCount++)) idle = false;
    }
    do {
      if (!thread->PumpMessage()) return thread->ExitInstance();
      if (IsIdleMessage(GetWndThreadState().msgCur)) {
        idle = true;
        idleCount = 0;
      }
    } while (PeekMessage(&m, nullptr, 0, 0, PM_NOREMOVE));
  }
}

BOOL ThreadPump(CWinThread* thread) {
  MSG& m = GetWndThreadState().msgCur;
  if (!GetMessage(&m, nullptr, 0, 0)) {
    thread->m_nQuitCode = int(m.wParam);
    return FALSE;
  }
  if (!thread->PreTranslateMessage(&m)) {
    TranslateMessage(&m);
    DispatchMessage(&m);
  }
  return TRUE;
}

BOOL ThreadPreTranslateHook(CWinThread* thread, MSG* msg) {
  CWnd* main = thread->GetMainWnd();
  if (CWnd::WalkPreTranslateTree(main->GetSafeHwnd(), msg)) return TRUE;
  if (main) {
    // A window outside the main window's tree (a modeless dialog) still
    // gets the main window's accelerators.
    CWnd* wnd = CWnd::FromHandle(msg->hwnd);
    if (wnd && wnd->GetTopLevelParent() != main && main->PreTranslateMessage(msg)) return TRUE;
  }
  if (msg->hwnd) {
    HWND top = GetAncestor(msg->hwnd, GA_ROOT);
    if (HACCEL accel = GetWindowAccelerators(top))
      if (TranslateAccelerator(top, accel, msg)) return TRUE;
  }
  return FALSE;
}

void ThreadIdleUpdate(CWinThread* thread) {
  if (CWnd* main = thread->GetMainWnd(); main && main->GetSafeHwnd() && main->IsWindowVisible()) {
    AfxCallWndProc(main, main->m_hWnd, WM_IDLEUPDATECMDUI, TRUE, 0);
    main->SendMessageToDescendants(WM_IDLEUPDATECMDUI, TRUE, 0, TRUE, TRUE);
  }
  CWnd::DeleteTempMap();
}

}  // namespace

void InstallThreadMessageLoop() {
  SetThreadMessageLoop(&ThreadRun);
  ThreadMessageHooks hooks;
  hooks.pumpMessage = &ThreadPump;
  hooks.preTranslateMessage = &ThreadPreTranslateHook;
  hooks.idleUpdate = &ThreadIdleUpdate;
  SetThreadMessageHooks(hooks);
}

int RunModalLoop(HWND hwnd, const std::function<bool()>& done) {
  for (;;) {
    if (done()) return 0;
    if (hwnd && !IsWindow(hwnd)) return -1;
    MSG m;
    if (!PeekMessage(&m, nullptr, 0, 0, PM_NOREMOVE)) {
      ThreadIdle(0);
      if (done()) return 0;
      if (!RunModalWaitHook(hwnd)) return -1;
      if (done()) return 0;
      if (!PeekMessage(&m, nullptr, 0, 0, PM_NOREMOVE)) WaitMessage();
      continue;
    }
    if (!PumpMessage(&m)) {
      PostQuitMessage(int(m.wParam));
      return -1;
    }
  }
}

}  // namespace ko
