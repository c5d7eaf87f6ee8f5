// Per-thread message queues: sent and posted messages, GetMessage and
// PeekMessage in the system's order (sent, posted, input, quit, paint, timer),
// dispatching, waits that wake on new input, and timers on the platform clock.
#include <algorithm>
#include <chrono>
#include <map>

#include "base/clock.h"
#include "ipc/window_link.h"
#include "ui/spy.h"
#include "ui/wm_internal.h"

namespace ko::wm {

bool CookInput(ThreadQueue& q, MSG* out, HWND filter, UINT min, UINT max, bool remove, bool* retry);
void OnInputRemoved(ThreadQueue& q, const MSG& m);
HWND FindPaintWindow(DWORD tid, HWND filter);
POINT CursorPos();

namespace {

std::map<DWORD, std::shared_ptr<ThreadQueue>>& Queues() {
  static auto* q = new std::map<DWORD, std::shared_ptr<ThreadQueue>>;
  return *q;
}

std::vector<std::shared_ptr<Timer>>& Timers() {
  static auto* t = new std::vector<std::shared_ptr<Timer>>;
  return *t;
}
UINT_PTR g_nextThreadTimer = 1;
UINT_PTR g_nextSystemTimer = 0x10000000;

void DestroyThreadWindows(DWORD tid);

struct QueueHolder {
  std::shared_ptr<ThreadQueue> q;
  ~QueueHolder() {
    if (!q) return;
    std::vector<std::shared_ptr<SentMsg>> failed;
    {
      std::lock_guard<std::mutex> lock(ko::WaitLock());
      q->alive = false;
      Queues().erase(q->tid);
      for (auto& s : q->incoming) {
        s->done = true;
        s->result = 0;
      }
      q->incoming.clear();
      auto& t = Timers();
      t.erase(std::remove_if(t.begin(), t.end(), [&](const std::shared_ptr<Timer>& x) { return x->tid == q->tid; }),
              t.end());
      ko::NotifyWaiters();
    }
    DestroyThreadWindows(q->tid);
  }
};
thread_local QueueHolder t_queue;

int g_clockListener = 0;

void EnsureClockListener() {
  static std::once_flag once;
  std::call_once(once, [] {
    g_clockListener = ko::AddClockListener([] {
      std::lock_guard<std::mutex> lock(ko::WaitLock());
      ko::NotifyWaiters();
    });
  });
}

bool InRange(UINT msg, UINT min, UINT max) {
  if (min == 0 && max == 0) return true;
  if (min <= max) return msg >= min && msg <= max;
  // An inverted range excludes the messages between max and min.
  return msg >= min || msg <= max;
}

bool MatchesWindow(HWND msgHwnd, HWND filter) {
  if (!filter) return true;
  if (filter == reinterpret_cast<HWND>(-1)) return msgHwnd == nullptr;
  return msgHwnd == filter || IsChild(filter, msgHwnd);
}

DWORD StatusBits(ThreadQueue& q) {
  DWORD s = 0;
  if (!q.posted.empty()) s |= QS_POSTMESSAGE | QS_ALLPOSTMESSAGE;
  for (auto& r : q.raw) {
    if (r.kind == RawInput::Key) s |= QS_KEY;
    else if (r.message == WM_MOUSEMOVE) s |= QS_MOUSEMOVE;
    else s |= QS_MOUSEBUTTON;
  }
  for (auto& m : q.cooked) {
    if (m.message >= WM_KEYFIRST && m.message <= WM_KEYLAST) s |= QS_KEY;
    else if (m.message == WM_MOUSEMOVE || m.message == WM_NCMOUSEMOVE) s |= QS_MOUSEMOVE;
    else s |= QS_MOUSEBUTTON;
  }
  if (!q.incoming.empty()) s |= QS_SENDMESSAGE;
  if (q.paintCount > 0) s |= QS_PAINT;
  if (q.quit) s |= QS_POSTMESSAGE | QS_ALLPOSTMESSAGE;
  uint64_t now = ko::Clock().TickMs();
  for (auto& t : Timers()) {
    if (t->tid != q.tid || t->due > now) continue;
    s |= QS_TIMER;
    if (!t->signalled) {
      t->signalled = true;
      q.changed |= QS_TIMER;
    }
  }
  return s;
}

// Waits for new input in the calling thread's queue.
class QueueWaiter : public ko::KernelObject {
 public:
  QueueWaiter(std::shared_ptr<ThreadQueue> q, DWORD mask, bool available) : m_q(std::move(q)), m_mask(mask), m_available(available) {}
  const char* Kind() const override { return "queue"; }
  bool IsWaitable() const override { return true; }
  bool Signalled(DWORD) const override {
    DWORD status = StatusBits(*m_q);
    if (!m_q->incoming.empty()) return true;
    if (m_available) return (status & m_mask) != 0;
    return (m_q->changed & m_mask) != 0;
  }

 private:
  std::shared_ptr<ThreadQueue> m_q;
  DWORD m_mask;
  bool m_available;
};

class SendWaiter : public ko::KernelObject {
 public:
  SendWaiter(std::shared_ptr<SentMsg> s, std::shared_ptr<ThreadQueue> q) : m_s(std::move(s)), m_q(std::move(q)) {}
  const char* Kind() const override { return "send"; }
  bool IsWaitable() const override { return true; }
  bool Signalled(DWORD) const override { return m_s->done || !m_q->incoming.empty(); }

 private:
  std::shared_ptr<SentMsg> m_s;
  std::shared_ptr<ThreadQueue> m_q;
};

std::shared_ptr<ThreadQueue> MyQueuePtr() {
  if (!t_queue.q) {
    EnsureClockListener();
    InstallDisplayTarget();
    auto q = std::make_shared<ThreadQueue>();
    q->tid = ko::CurrentThreadId();
    std::lock_guard<std::mutex> lock(ko::WaitLock());
    Queues()[q->tid] = q;
    t_queue.q = q;
  }
  return t_queue.q;
}

// Milliseconds until the next timer of this thread on a clock that moves by
// itself; INFINITE when a virtual clock (whose moves wake waiters) drives them.
DWORD TimerWaitMs(DWORD tid) {
  auto clockPtr = ko::GetClockPtr();
  if (clockPtr->IsVirtual()) return INFINITE;
  uint64_t due;
  if (!NextTimerDue(&due, tid)) return INFINITE;
  uint64_t now = clockPtr->TickMs();
  uint64_t wait = due > now ? due - now : 0;
  // A scaled clock runs at its own speed: look again often.
  if (!dynamic_cast<ko::RealClock*>(clockPtr.get())) wait = std::min<uint64_t>(wait, 20);
  return DWORD(std::min<uint64_t>(wait, 0x7FFFFFFF));
}

void ProcessIncomingSends(ThreadQueue& q);

// Waits until new input of `mask` arrives, up to `ms`. Returns false on time-out.
bool WaitForInput(DWORD mask, bool available, DWORD ms) {
  auto q = MyQueuePtr();
  std::shared_ptr<ko::KernelObject> waiter = std::make_shared<QueueWaiter>(q, mask, available);
  auto start = std::chrono::steady_clock::now();
  uint64_t tickStart = ko::Clock().TickMs();
  for (;;) {
    DWORD slice = TimerWaitMs(q->tid);
    DWORD remaining = INFINITE;
    if (ms != INFINITE) {
      auto real = uint64_t(std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - start).count());
      uint64_t tick = ko::Clock().TickMs() - tickStart;
      uint64_t elapsed = std::max(real, tick);
      if (elapsed >= ms) return false;
      remaining = DWORD(ms - elapsed);
    }
    DWORD wait = std::min(slice, remaining);
    DWORD r = ko::WaitForObjects(&waiter, 1, FALSE, wait);
    if (r == WAIT_OBJECT_0) return true;
    if (wait == slice && slice != INFINITE) {
      std::lock_guard<std::mutex> lock(ko::WaitLock());
      if (StatusBits(*q) & QS_TIMER & mask) return true;
    }
  }
}

void DestroyThreadWindows(DWORD tid) {
  std::vector<HWND> mine;
  {
    Guard g(Lock());
    for (HWND h : AllWindows()) {
      Window* w = Find(h);
      if (w && w->tid == tid && IsTopLevel(w)) mine.push_back(h);
    }
  }
  // The thread is gone: its windows leave without messages.
  for (HWND h : mine) {
    BackendDestroy(h);
    std::vector<HWND> all;
    {
      Guard g(Lock());
      std::vector<HWND> stack{h};
      while (!stack.empty()) {
        HWND x = stack.back();
        stack.pop_back();
        all.push_back(x);
        if (Window* w = Find(x))
          for (HWND c : w->children) stack.push_back(c);
      }
    }
    for (auto it = all.rbegin(); it != all.rend(); ++it) FreeWindowSilently(*it);
  }
}

}  // namespace

ThreadQueue& MyQueue() { return *MyQueuePtr(); }

ThreadQueue* QueueOf(DWORD tid) {
  auto it = Queues().find(tid);
  return it == Queues().end() ? nullptr : it->second.get();
}

void Wake(DWORD tid, DWORD qsBits) {
  std::lock_guard<std::mutex> lock(ko::WaitLock());
  if (ThreadQueue* q = QueueOf(tid)) q->changed |= qsBits;
  ko::NotifyWaiters();
}

void SetNeedsPaint(Window* w, bool needs) {
  if (w->needsPaint == needs) return;
  w->needsPaint = needs;
  std::lock_guard<std::mutex> lock(ko::WaitLock());
  ThreadQueue* q = QueueOf(w->tid);
  if (!q) return;
  q->paintCount += needs ? 1 : -1;
  if (needs && q->paintCount == 1) {
    q->changed |= QS_PAINT;
    ko::NotifyWaiters();
  }
}

bool PostInternal(DWORD tid, const MSG& m) {
  std::lock_guard<std::mutex> lock(ko::WaitLock());
  ThreadQueue* q = QueueOf(tid);
  if (!q || !q->alive) return false;
  q->posted.push_back(m);
  q->changed |= QS_POSTMESSAGE | QS_ALLPOSTMESSAGE;
  ko::NotifyWaiters();
  return true;
}

namespace {
std::mutex g_spyMutex;
std::function<void(const ko::DeliveredMessage&)> g_spy;
thread_local int t_depth = 0;
thread_local bool t_dispatching = false;

void Spy(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
  std::function<void(const ko::DeliveredMessage&)> spy;
  {
    std::lock_guard<std::mutex> lock(g_spyMutex);
    spy = g_spy;
  }
  if (!spy) return;
  ko::DeliveredMessage d;
  d.msg = MSG{hwnd, msg, wParam, lParam, GetTickCount(), CursorPos()};
  d.posted = t_dispatching;
  d.depth = t_depth;
  spy(d);
}
}  // namespace

LRESULT CallWindowProcOf(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
  WNDPROC proc;
  {
    Guard g(Lock());
    Window* w = Find(hwnd);
    if (!w) {
      SetLastError(ERROR_INVALID_WINDOW_HANDLE);
      return 0;
    }
    proc = w->proc;
  }
  if (!proc) return 0;
  Spy(hwnd, msg, wParam, lParam);
  t_dispatching = false;
  ++t_depth;
  LRESULT r = proc(hwnd, msg, wParam, lParam);
  --t_depth;
  return r;
}

namespace {

void DeliverCallback(const std::shared_ptr<SentMsg>& s) {
  if (!s->callback) return;
  auto back = std::make_shared<SentMsg>(*s);
  back->callbackDelivery = true;
  std::lock_guard<std::mutex> lock(ko::WaitLock());
  ThreadQueue* sender = QueueOf(s->senderTid);
  if (!sender) return;
  sender->incoming.push_back(back);
  sender->changed |= QS_SENDMESSAGE;
  ko::NotifyWaiters();
}

void ProcessIncomingSends(ThreadQueue& q) {
  for (;;) {
    std::shared_ptr<SentMsg> s;
    {
      std::lock_guard<std::mutex> lock(ko::WaitLock());
      if (q.incoming.empty()) return;
      s = q.incoming.front();
      q.incoming.pop_front();
      if (!s->callbackDelivery) q.handling.push_back(s);
    }
    if (s->callbackDelivery) {
      s->callback(s->msg.hwnd, s->msg.message, s->callbackData, s->result);
      continue;
    }
    LRESULT r = CallWindowProcOf(s->msg.hwnd, s->msg.message, s->msg.wParam, s->msg.lParam);
    {
      std::lock_guard<std::mutex> lock(ko::WaitLock());
      q.handling.pop_back();
      if (!s->replied) {
        s->result = r;
        s->done = true;
      }
      ko::NotifyWaiters();
    }
    DeliverCallback(s);
  }
}

// Sends to a window of another thread and waits, handling sends to this
// thread meanwhile. Returns false on time-out or when the target is gone.
bool SendAcross(DWORD tid, HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam, DWORD timeout, LRESULT* result,
                bool notify, SENDASYNCPROC cb, ULONG_PTR cbData) {
  auto me = MyQueuePtr();
  auto s = std::make_shared<SentMsg>();
  s->msg = MSG{hwnd, msg, wParam, lParam, GetTickCount(), CursorPos()};
  s->notify = notify;
  s->callback = cb;
  s->callbackData = cbData;
  s->senderTid = me->tid;
  {
    std::lock_guard<std::mutex> lock(ko::WaitLock());
    ThreadQueue* q = QueueOf(tid);
    if (!q || !q->alive) {
      SetLastError(ERROR_INVALID_WINDOW_HANDLE);
      return false;
    }
    q->incoming.push_back(s);
    q->changed |= QS_SENDMESSAGE;
    ko::NotifyWaiters();
  }
  if (notify || cb) return true;
  std::shared_ptr<ko::KernelObject> waiter = std::make_shared<SendWaiter>(s, me);
  auto start = std::chrono::steady_clock::now();
  for (;;) {
    DWORD wait = INFINITE;
    if (timeout != INFINITE) {
      auto elapsed = uint64_t(
          std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - start).count());
      if (elapsed >= timeout) {
        std::lock_guard<std::mutex> lock(ko::WaitLock());
        if (s->done) break;
        if (ThreadQueue* q = QueueOf(tid)) {
          auto& in = q->incoming;
          in.erase(std::remove(in.begin(), in.end(), s), in.end());
        }
        SetLastError(ERROR_TIMEOUT);
        return false;
      }
      wait = DWORD(timeout - elapsed);
    }
    ko::WaitForObjects(&waiter, 1, FALSE, wait);
    {
      std::lock_guard<std::mutex> lock(ko::WaitLock());
      if (s->done) break;
    }
    ProcessIncomingSends(*me);
  }
  *result = s->result;
  return true;
}

LRESULT SendImpl(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam, DWORD timeout, bool* ok) {
  *ok = true;
  DWORD tid;
  bool desktop;
  {
    Guard g(Lock());
    Window* w = Find(hwnd);
    if (!w) {
      SetLastError(ERROR_INVALID_WINDOW_HANDLE);
      *ok = false;
      return 0;
    }
    tid = w->tid;
    desktop = w->isDesktop || w->isMessageRoot;
  }
  if (desktop || tid == ko::CurrentThreadId()) {
    MyQueue();
    return CallWindowProcOf(hwnd, msg, wParam, lParam);
  }
  LRESULT r = 0;
  *ok = SendAcross(tid, hwnd, msg, wParam, lParam, timeout, &r, false, nullptr, 0);
  return r;
}

std::vector<HWND> TopLevelWindows() {
  Guard g(Lock());
  return Desktop()->children;
}

}  // namespace

// ---- Timers ----

UINT_PTR AddSystemTimer(HWND hwnd, UINT period, std::function<void()> fn) {
  MyQueue();
  auto t = std::make_shared<Timer>();
  t->hwnd = hwnd;
  t->period = std::max<UINT>(period, 1);
  t->tid = ko::CurrentThreadId();
  t->system = std::move(fn);
  std::lock_guard<std::mutex> lock(ko::WaitLock());
  t->id = g_nextSystemTimer++;
  t->due = ko::Clock().TickMs() + t->period;
  Timers().push_back(t);
  ko::NotifyWaiters();
  return t->id;
}

void KillSystemTimer(UINT_PTR id) {
  std::lock_guard<std::mutex> lock(ko::WaitLock());
  auto& v = Timers();
  v.erase(std::remove_if(v.begin(), v.end(), [&](const std::shared_ptr<Timer>& t) { return t->system && t->id == id; }),
          v.end());
}

void KillWindowTimers(HWND hwnd) {
  std::lock_guard<std::mutex> lock(ko::WaitLock());
  auto& v = Timers();
  v.erase(std::remove_if(v.begin(), v.end(), [&](const std::shared_ptr<Timer>& t) { return t->hwnd == hwnd; }), v.end());
}

void KillThreadTimers() {
  DWORD tid = ko::CurrentThreadId();
  std::lock_guard<std::mutex> lock(ko::WaitLock());
  auto& v = Timers();
  v.erase(std::remove_if(v.begin(), v.end(), [&](const std::shared_ptr<Timer>& t) { return !t->hwnd && t->tid == tid; }),
          v.end());
}

bool NextTimerDue(uint64_t* due, DWORD tid) {
  bool any = false;
  std::lock_guard<std::mutex> lock(ko::WaitLock());
  for (auto& t : Timers()) {
    if (tid && t->tid != tid) continue;
    if (!any || t->due < *due) *due = t->due;
    any = true;
  }
  return any;
}

bool NextTimerDueAfter(uint64_t now, uint64_t* due, DWORD tid) {
  bool any = false;
  std::lock_guard<std::mutex> lock(ko::WaitLock());
  for (auto& t : Timers()) {
    if (t->due <= now || (tid && t->tid != tid)) continue;
    if (!any || t->due < *due) *due = t->due;
    any = true;
  }
  return any;
}

namespace {

// Takes the earliest due timer of this thread. A system timer runs here and
// reports `ran`; a window or thread timer becomes a WM_TIMER message.
bool TakeTimer(ThreadQueue& q, HWND filter, bool remove, MSG* out, bool* ran) {
  *ran = false;
  std::shared_ptr<Timer> pick;
  uint64_t now = ko::Clock().TickMs();
  {
    std::lock_guard<std::mutex> lock(ko::WaitLock());
    for (auto& t : Timers()) {
      if (t->tid != q.tid || t->due > now) continue;
      if (!t->system && !MatchesWindow(t->hwnd, filter)) continue;
      if (!pick || t->due < pick->due) pick = t;
    }
    if (!pick) return false;
    if (remove || pick->system) {
      pick->due = now + pick->period;
      pick->signalled = false;
    }
  }
  if (pick->system) {
    auto fn = pick->system;
    fn();
    *ran = true;
    return false;
  }
  *out = MSG{pick->hwnd, WM_TIMER, pick->id, reinterpret_cast<LPARAM>(pick->proc), DWORD(now), CursorPos()};
  return true;
}

bool PeekImpl(MSG* out, HWND filter, UINT min, UINT max, UINT flags) {
  ThreadQueue& q = MyQueue();
  bool remove = (flags & PM_REMOVE) != 0;
  DWORD mask = flags >> 16;
  if (!mask) mask = QS_ALLINPUT | QS_ALLPOSTMESSAGE;
  for (int round = 0;; ++round) {
    ProcessIncomingSends(q);
    {
      std::lock_guard<std::mutex> lock(ko::WaitLock());
      q.changed = 0;
      if (mask & QS_POSTMESSAGE) {
        for (auto it = q.posted.begin(); it != q.posted.end(); ++it) {
          bool rangeOk = it->message == WM_QUIT || InRange(it->message, min, max);
          if (!rangeOk || !MatchesWindow(it->hwnd, filter)) continue;
          *out = *it;
          if (remove) q.posted.erase(it);
          q.current = *out;
          return true;
        }
      }
    }
    if (mask & QS_INPUT) {
      bool retry = false;
      if (CookInput(q, out, filter, min, max, remove, &retry)) {
        if (remove) OnInputRemoved(q, *out);
        std::lock_guard<std::mutex> lock(ko::WaitLock());
        q.current = *out;
        return true;
      }
      if (retry) continue;
    }
    {
      POINT cursor = CursorPos();
      std::lock_guard<std::mutex> lock(ko::WaitLock());
      if (q.quit && (mask & QS_POSTMESSAGE) && (!filter || filter == reinterpret_cast<HWND>(-1))) {
        *out = MSG{nullptr, WM_QUIT, WPARAM(q.quitCode), 0, GetTickCount(), cursor};
        if (remove) q.quit = false;
        q.current = *out;
        return true;
      }
    }
    if ((mask & QS_PAINT) && InRange(WM_PAINT, min, max)) {
      if (HWND h = FindPaintWindow(q.tid, filter)) {
        *out = MSG{h, WM_PAINT, 0, 0, GetTickCount(), CursorPos()};
        std::lock_guard<std::mutex> lock(ko::WaitLock());
        q.current = *out;
        return true;
      }
    }
    if ((mask & QS_TIMER) && InRange(WM_TIMER, min, max)) {
      bool ran = false;
      if (TakeTimer(q, filter, remove, out, &ran)) {
        std::lock_guard<std::mutex> lock(ko::WaitLock());
        q.current = *out;
        return true;
      }
      if (ran) continue;
    }
    return false;
  }
}

}  // namespace

}  // namespace ko::wm

using namespace ko::wm;

LRESULT SendMessage(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
  if (hwnd == HWND_BROADCAST) {
    for (HWND h : TopLevelWindows()) SendMessage(h, msg, wParam, lParam);
    return 0;
  }
  if (!IsLocalWindow(hwnd) && ko::IsRemoteWindow(hwnd)) return ko::SendRemoteMessage(hwnd, msg, wParam, lParam);
  bool ok;
  return SendImpl(hwnd, msg, wParam, lParam, INFINITE, &ok);
}

LRESULT SendMessageTimeout(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam, UINT flags, UINT timeout,
                           PDWORD_PTR result) {
  if (hwnd == HWND_BROADCAST) {
    for (HWND h : TopLevelWindows()) SendMessageTimeout(h, msg, wParam, lParam, flags, timeout, nullptr);
    if (result) *result = 0;
    return 1;
  }
  bool ok;
  LRESULT r;
  if (!IsLocalWindow(hwnd) && ko::IsRemoteWindow(hwnd)) {
    SetLastError(0);
    r = ko::SendRemoteMessage(hwnd, msg, wParam, lParam);
    ok = r != 0 || GetLastError() == 0;
  } else {
    r = SendImpl(hwnd, msg, wParam, lParam, timeout, &ok);
  }
  if (result) *result = DWORD_PTR(r);
  return ok ? 1 : 0;
}

BOOL SendNotifyMessage(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
  if (hwnd == HWND_BROADCAST) {
    for (HWND h : TopLevelWindows()) SendNotifyMessage(h, msg, wParam, lParam);
    return TRUE;
  }
  DWORD tid = ThreadOf(hwnd);
  if (!tid) {
    if (ko::IsRemoteWindow(hwnd)) {
      SetLastError(0);
      LRESULT r = ko::SendRemoteMessage(hwnd, msg, wParam, lParam);
      return r != 0 || GetLastError() == 0;
    }
    SetLastError(ERROR_INVALID_WINDOW_HANDLE);
    return FALSE;
  }
  if (tid == ko::CurrentThreadId()) {
    CallWindowProcOf(hwnd, msg, wParam, lParam);
    return TRUE;
  }
  LRESULT r;
  return SendAcross(tid, hwnd, msg, wParam, lParam, INFINITE, &r, true, nullptr, 0);
}

BOOL SendMessageCallback(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam, SENDASYNCPROC callback, ULONG_PTR data) {
  DWORD tid = ThreadOf(hwnd);
  if (!tid) {
    SetLastError(ERROR_INVALID_WINDOW_HANDLE);
    return FALSE;
  }
  if (tid == ko::CurrentThreadId()) {
    LRESULT r = CallWindowProcOf(hwnd, msg, wParam, lParam);
    if (callback) callback(hwnd, msg, data, r);
    return TRUE;
  }
  LRESULT r;
  return SendAcross(tid, hwnd, msg, wParam, lParam, INFINITE, &r, false, callback, data);
}

BOOL PostMessage(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
  if (!hwnd) return PostThreadMessage(ko::CurrentThreadId(), msg, wParam, lParam);
  if (hwnd == HWND_BROADCAST) {
    for (HWND h : TopLevelWindows()) PostMessage(h, msg, wParam, lParam);
    return TRUE;
  }
  DWORD tid = ThreadOf(hwnd);
  if (!tid) {
    if (ko::IsRemoteWindow(hwnd)) return ko::PostRemoteMessage(hwnd, msg, wParam, lParam);
    SetLastError(ERROR_INVALID_WINDOW_HANDLE);
    return FALSE;
  }
  if (!PostInternal(tid, MSG{hwnd, msg, wParam, lParam, GetTickCount(), CursorPos()})) {
    SetLastError(ERROR_INVALID_WINDOW_HANDLE);
    return FALSE;
  }
  return TRUE;
}

BOOL PostThreadMessage(DWORD threadId, UINT msg, WPARAM wParam, LPARAM lParam) {
  if (threadId == ko::CurrentThreadId()) MyQueue();
  if (!PostInternal(threadId, MSG{nullptr, msg, wParam, lParam, GetTickCount(), CursorPos()})) {
    SetLastError(1444);  // ERROR_INVALID_THREAD_ID
    return FALSE;
  }
  return TRUE;
}

void PostQuitMessage(int exitCode) {
  ThreadQueue& q = MyQueue();
  std::lock_guard<std::mutex> lock(ko::WaitLock());
  q.quit = true;
  q.quitCode = exitCode;
  q.changed |= QS_POSTMESSAGE;
  ko::NotifyWaiters();
}

namespace ko {
// Ends another thread's message loop as PostQuitMessage would on that thread.
bool PostQuitToThread(DWORD tid, int exitCode) {
  std::lock_guard<std::mutex> lock(ko::WaitLock());
  wm::ThreadQueue* q = wm::QueueOf(tid);
  if (!q) return false;
  q->quit = true;
  q->quitCode = exitCode;
  q->changed |= QS_POSTMESSAGE;
  ko::NotifyWaiters();
  return true;
}
}  // namespace ko

BOOL PeekMessage(LPMSG msg, HWND hwnd, UINT filterMin, UINT filterMax, UINT removeFlags) {
  MSG m{};
  if (!PeekImpl(&m, hwnd, filterMin, filterMax, removeFlags)) return FALSE;
  if (msg) *msg = m;
  return TRUE;
}

BOOL GetMessage(LPMSG msg, HWND hwnd, UINT filterMin, UINT filterMax) {
  MSG m{};
  for (;;) {
    if (PeekImpl(&m, hwnd, filterMin, filterMax, PM_REMOVE)) break;
    WaitForInput(QS_ALLINPUT, false, INFINITE);
  }
  if (msg) *msg = m;
  return m.message != WM_QUIT;
}

LRESULT DispatchMessage(const MSG* msg) {
  if (!msg) return 0;
  if (msg->message == WM_TIMER && msg->lParam) {
    TIMERPROC proc = reinterpret_cast<TIMERPROC>(msg->lParam);
    bool valid = false;
    {
      std::lock_guard<std::mutex> lock(ko::WaitLock());
      for (auto& t : Timers())
        if (t->proc == proc && t->hwnd == msg->hwnd && t->id == msg->wParam) valid = true;
    }
    if (valid) proc(msg->hwnd, WM_TIMER, msg->wParam, msg->time);
    return 0;
  }
  if (!msg->hwnd) return 0;
  DWORD tid = ThreadOf(msg->hwnd);
  if (!tid || tid != ko::CurrentThreadId()) {
    SetLastError(ERROR_INVALID_WINDOW_HANDLE);
    return 0;
  }
  t_dispatching = true;
  LRESULT r = CallWindowProcOf(msg->hwnd, msg->message, msg->wParam, msg->lParam);
  t_dispatching = false;
  return r;
}

namespace ko {
void SetMessageSpy(std::function<void(const DeliveredMessage&)> spy) {
  std::lock_guard<std::mutex> lock(wm::g_spyMutex);
  wm::g_spy = std::move(spy);
}
}  // namespace ko

BOOL WaitMessage() {
  WaitForInput(QS_ALLINPUT, false, INFINITE);
  return TRUE;
}

DWORD MsgWaitForMultipleObjectsEx(DWORD count, const HANDLE* handles, DWORD milliseconds, DWORD wakeMask,
                                  DWORD flags) {
  if (count > 63 || (count && !handles)) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return WAIT_FAILED;
  }
  std::vector<std::shared_ptr<ko::KernelObject>> objs;
  if (!ko::LookupHandles(handles, count, &objs)) return WAIT_FAILED;
  auto q = MyQueuePtr();
  objs.push_back(std::make_shared<QueueWaiter>(q, wakeMask, (flags & MWMO_INPUTAVAILABLE) != 0));
  BOOL all = (flags & MWMO_WAITALL) != 0;
  auto start = std::chrono::steady_clock::now();
  uint64_t tickStart = ko::Clock().TickMs();
  for (;;) {
    DWORD slice = TimerWaitMs(q->tid);
    DWORD remaining = INFINITE;
    if (milliseconds != INFINITE) {
      auto real = uint64_t(std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - start).count());
      uint64_t elapsed = std::max(real, ko::Clock().TickMs() - tickStart);
      if (elapsed >= milliseconds && milliseconds != 0) return WAIT_TIMEOUT;
      remaining = milliseconds == 0 ? 0 : DWORD(milliseconds - elapsed);
    }
    DWORD wait = (wakeMask & QS_TIMER) ? std::min(slice, remaining) : remaining;
    DWORD r = ko::WaitForObjects(objs.data(), DWORD(objs.size()), all, wait);
    if (r != WAIT_TIMEOUT) return r;
    if (milliseconds == 0) return WAIT_TIMEOUT;
    if (wait == remaining && remaining != INFINITE) return WAIT_TIMEOUT;
    std::lock_guard<std::mutex> lock(ko::WaitLock());
    if (StatusBits(*q) & QS_TIMER & wakeMask) return all ? WAIT_TIMEOUT : WAIT_OBJECT_0 + count;
  }
}

DWORD MsgWaitForMultipleObjects(DWORD count, const HANDLE* handles, BOOL waitAll, DWORD milliseconds, DWORD wakeMask) {
  return MsgWaitForMultipleObjectsEx(count, handles, milliseconds, wakeMask, waitAll ? MWMO_WAITALL : 0);
}

DWORD GetQueueStatus(UINT flags) {
  ThreadQueue& q = MyQueue();
  std::lock_guard<std::mutex> lock(ko::WaitLock());
  DWORD status = StatusBits(q) & flags;
  DWORD changed = q.changed & flags;
  q.changed &= ~flags;
  return MAKELONG(changed, status);
}

BOOL GetInputState() {
  ThreadQueue& q = MyQueue();
  std::lock_guard<std::mutex> lock(ko::WaitLock());
  return (StatusBits(q) & (QS_KEY | QS_MOUSEBUTTON)) != 0;
}

BOOL InSendMessage() {
  ThreadQueue& q = MyQueue();
  std::lock_guard<std::mutex> lock(ko::WaitLock());
  return !q.handling.empty() && !q.handling.back()->replied;
}

DWORD InSendMessageEx(LPVOID) {
  ThreadQueue& q = MyQueue();
  std::lock_guard<std::mutex> lock(ko::WaitLock());
  if (q.handling.empty()) return ISMEX_NOSEND;
  auto& s = q.handling.back();
  DWORD r = s->notify ? ISMEX_NOTIFY : s->callback ? ISMEX_CALLBACK : ISMEX_SEND;
  if (s->replied) r |= ISMEX_REPLIED;
  return r;
}

BOOL ReplyMessage(LRESULT result) {
  ThreadQueue& q = MyQueue();
  std::lock_guard<std::mutex> lock(ko::WaitLock());
  if (q.handling.empty()) return FALSE;
  auto& s = q.handling.back();
  if (s->replied) return FALSE;
  s->result = result;
  s->replied = true;
  s->done = true;
  ko::NotifyWaiters();
  return TRUE;
}

LONG GetMessageTime() {
  ThreadQueue& q = MyQueue();
  std::lock_guard<std::mutex> lock(ko::WaitLock());
  return LONG(q.current.time);
}

DWORD GetMessagePos() {
  ThreadQueue& q = MyQueue();
  std::lock_guard<std::mutex> lock(ko::WaitLock());
  return DWORD(MAKELONG(q.current.pt.x, q.current.pt.y));
}

LPARAM GetMessageExtraInfo() { return 0; }

long BroadcastSystemMessage(DWORD, LPDWORD, UINT msg, WPARAM wParam, LPARAM lParam) {
  for (HWND h : TopLevelWindows()) SendMessage(h, msg, wParam, lParam);
  return 1;
}

UINT_PTR SetTimer(HWND hwnd, UINT_PTR id, UINT elapse, TIMERPROC proc) {
  DWORD tid = ko::CurrentThreadId();
  if (hwnd) {
    DWORD owner = ThreadOf(hwnd);
    if (!owner) {
      SetLastError(ERROR_INVALID_WINDOW_HANDLE);
      return 0;
    }
    if (owner != tid) {
      SetLastError(ERROR_ACCESS_DENIED);
      return 0;
    }
  }
  MyQueue();
  if (elapse < USER_TIMER_MINIMUM) elapse = USER_TIMER_MINIMUM;
  if (elapse > USER_TIMER_MAXIMUM) elapse = USER_TIMER_MAXIMUM;
  std::lock_guard<std::mutex> lock(ko::WaitLock());
  uint64_t now = ko::Clock().TickMs();
  for (auto& t : Timers()) {
    if (t->system || t->tid != tid) continue;
    bool same = hwnd ? (t->hwnd == hwnd && t->id == id) : (!t->hwnd && id && t->id == id);
    if (!same) continue;
    t->period = elapse;
    t->proc = proc;
    t->due = now + elapse;
    t->signalled = false;
    ko::NotifyWaiters();
    return hwnd ? (id ? id : 1) : t->id;
  }
  auto t = std::make_shared<Timer>();
  t->hwnd = hwnd;
  t->id = hwnd ? id : g_nextThreadTimer++;
  t->period = elapse;
  t->proc = proc;
  t->due = now + elapse;
  t->tid = tid;
  Timers().push_back(t);
  ko::NotifyWaiters();
  return hwnd ? (id ? id : 1) : t->id;
}

BOOL KillTimer(HWND hwnd, UINT_PTR id) {
  std::lock_guard<std::mutex> lock(ko::WaitLock());
  auto& v = Timers();
  auto it = std::find_if(v.begin(), v.end(), [&](const std::shared_ptr<Timer>& t) {
    return !t->system && t->hwnd == hwnd && t->id == id && (hwnd || t->tid == ko::CurrentThreadId());
  });
  if (it == v.end()) {
    SetLastError(1402);  // ERROR_INVALID_TIMER_HANDLE... reported as a bad parameter
    return FALSE;
  }
  v.erase(it);
  return TRUE;
}
