// CThreadPool: the program's one pool of worker threads for small jobs (a
// plain function with two 32-bit arguments), run one at a time per worker
// in the order queued. Its two locks are the session's named mutexes
// "ClientSync_ThreadPool" (made by the constructor) and
// "TaskQueue_ThreadPool" (made by the first start).
#pragma once

#include <condition_variable>
#include <deque>
#include <mutex>
#include <thread>
#include <vector>

#include "afx.h"

class CThreadPool {
 public:
  typedef void (*JobFunction)(int, int);

  CThreadPool();
  virtual ~CThreadPool();
  CThreadPool(const CThreadPool&) = delete;
  CThreadPool& operator=(const CThreadPool&) = delete;

  // Starts or adjusts the pool to `workers` threads, room for `capacity`
  // workers and `slots` queued jobs (the first start's count; the queue
  // grows by 64 when full). 0 when workers is 0 or capacity is below it.
  int Start(int workers, int capacity, int slots);
  // 1 when queued; 0 without a function or before the first start.
  int AddJob(int first, JobFunction function, int second);
  // Drops the queued jobs and ends the workers (a running job finishes).
  void Stop();
  int GetWorkerCount() const;
  int GetSlotCount() const;

 private:
  void WorkerLoop(int index);

  mutable std::mutex m_mutex;
  std::condition_variable m_wake;
  struct Job {
    int first;
    JobFunction function;
    int second;
  };
  std::deque<Job> m_queue;
  std::vector<std::thread> m_workers;
  std::vector<bool> m_retire;
  int m_running = -1;
  int m_capacity = 24;
  int m_slots = 1024;
  bool m_stopping = false;
  HANDLE m_poolLock = nullptr;
  HANDLE m_queueLock = nullptr;
};

// The program's pool.
CThreadPool& GetThreadPool();
