// A named thread that runs posted tasks one at a time in posting order.
#pragma once

#include <atomic>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <thread>

#include "pages/view/TaskQueue.h"

class CWorkerThread {
 public:
  explicit CWorkerThread(const std::string& name);
  CWorkerThread(const CWorkerThread&) = delete;
  CWorkerThread& operator=(const CWorkerThread&) = delete;
  ~CWorkerThread();

  void Start();
  // wait: return after the thread has ended; else the thread is detached and
  // finishes its current task on its own (it keeps what it uses alive, so
  // this object may go at once).
  void Stop(bool wait);
  void Clear();
  void Post(std::function<void()> task);

  bool IsRunning() const;
  const std::string& GetName() const { return m_name; }

 private:
  struct State {
    CTaskQueue queue;
    std::atomic<bool> running{false};
  };
  static void Run(std::string name, std::shared_ptr<State> state);
  std::shared_ptr<State> CurrentState() const;

  const std::string m_name;
  std::mutex m_control;
  mutable std::mutex m_stateLock;  // guards the pointer only
  std::shared_ptr<State> m_state;
  std::thread m_thread;
};
