// The blocking first-in-first-out task queue of the named worker threads.
// Any thread may push, clear, open and close; worker threads wait-pop.
#pragma once

#include <condition_variable>
#include <functional>
#include <list>
#include <mutex>

class CTaskQueue {
 public:
  typedef std::function<void()> Task;

  CTaskQueue() = default;
  CTaskQueue(const CTaskQueue&) = delete;
  CTaskQueue& operator=(const CTaskQueue&) = delete;

  void Open();
  // Wakes every waiter; WaitPop then hands out empty tasks until Open.
  void Close();
  void Clear();
  void Push(Task task);
  // Waits while the queue is open and empty; the first task when open,
  // an empty task when closed (queued tasks stay).
  Task WaitPop();

 private:
  std::mutex m_mutex;
  std::condition_variable m_cond;
  std::list<Task> m_tasks;
  bool m_open = true;
};
