#include "pages/view/TaskQueue.h"

void CTaskQueue::Open() {
  std::lock_guard<std::mutex> lock(m_mutex);
  m_open = true;
}

void CTaskQueue::Close() {
  {
    std::lock_guard<std::mutex> lock(m_mutex);
    m_open = false;
  }
  m_cond.notify_all();
}

void CTaskQueue::Clear() {
  std::list<Task> drop;
  {
    std::lock_guard<std::mutex> lock(m_mutex);
    drop.swap(m_tasks);
  }
  // Tasks are destroyed outside the lock: their captures may post again.
}

void CTaskQueue::Push(Task task) {
  {
    std::lock_guard<std::mutex> lock(m_mutex);
    m_tasks.push_back(std::move(task));
  }
  m_cond.notify_one();
}

CTaskQueue::Task CTaskQueue::WaitPop() {
  std::unique_lock<std::mutex> lock(m_mutex);
  m_cond.wait(lock, [this] { return !m_open || !m_tasks.empty(); });
  if (!m_open) return Task();
  Task t = std::move(m_tasks.front());
  m_tasks.pop_front();
  return t;
}
