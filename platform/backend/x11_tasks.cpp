// Work the X reader hands to a window's own thread: it rides the thread's
// queue like the result of SendMessageCallback, so it runs wherever that
// thread looks into its queue (message loops, modal loops, pumps).
#include <functional>
#include <memory>
#include <mutex>

#include "base/handle.h"
#include "ui/wm_internal.h"

namespace ko::x11 {

namespace {
void RunTask(HWND, UINT, ULONG_PTR data, LRESULT) {
  std::unique_ptr<std::function<void()>> task(reinterpret_cast<std::function<void()>*>(data));
  (*task)();
}
}  // namespace

bool RunOnThread(DWORD tid, std::function<void()> fn) {
  auto task = std::make_unique<std::function<void()>>(std::move(fn));
  auto s = std::make_shared<wm::SentMsg>();
  s->callbackDelivery = true;
  s->callback = RunTask;
  s->callbackData = reinterpret_cast<ULONG_PTR>(task.get());
  std::lock_guard<std::mutex> lock(ko::WaitLock());
  wm::ThreadQueue* q = wm::QueueOf(tid);
  if (!q || !q->alive) return false;
  q->incoming.push_back(s);
  q->changed |= QS_SENDMESSAGE;
  task.release();
  ko::NotifyWaiters();
  return true;
}

}  // namespace ko::x11
