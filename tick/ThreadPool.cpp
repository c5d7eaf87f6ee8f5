#include "tick/ThreadPool.h"

CThreadPool& GetThreadPool() {
  static CThreadPool pool;
  return pool;
}

CThreadPool::CThreadPool() { m_poolLock = ::CreateMutex(nullptr, FALSE, "ClientSync_ThreadPool"); }

CThreadPool::~CThreadPool() {
  Stop();
  if (m_poolLock) ::CloseHandle(m_poolLock);
  if (m_queueLock) ::CloseHandle(m_queueLock);
}

int CThreadPool::Start(int workers, int capacity, int slots) {
  if (workers <= 0 || capacity < workers) return 0;
  std::unique_lock<std::mutex> lock(m_mutex);
  if (m_running < 0) {
    m_running = 0;
    m_slots = slots > 0 ? slots : m_slots;
  }
  m_capacity = capacity;
  m_stopping = false;
  if (!m_queueLock) m_queueLock = ::CreateMutex(nullptr, FALSE, "TaskQueue_ThreadPool");
  while (m_running < workers && int(m_workers.size()) < m_capacity) {
    int index = int(m_workers.size());
    m_retire.push_back(false);
    m_workers.emplace_back([this, index] { WorkerLoop(index); });
    ++m_running;
  }
  // More running than asked: the last ones leave after their job.
  for (int i = int(m_workers.size()) - 1; i >= 0 && m_running > workers; --i) {
    if (!m_retire[size_t(i)]) {
      m_retire[size_t(i)] = true;
      --m_running;
    }
  }
  m_wake.notify_all();
  return 1;
}

int CThreadPool::AddJob(int first, JobFunction function, int second) {
  std::lock_guard<std::mutex> lock(m_mutex);
  if (!function || m_running < 0) return 0;
  if (int(m_queue.size()) >= m_slots) m_slots += 64;
  m_queue.push_back({first, function, second});
  m_wake.notify_one();
  return 1;
}

void CThreadPool::WorkerLoop(int index) {
  std::unique_lock<std::mutex> lock(m_mutex);
  for (;;) {
    m_wake.wait(lock, [&] { return m_stopping || m_retire[size_t(index)] || !m_queue.empty(); });
    if (m_stopping || m_retire[size_t(index)]) return;
    Job job = m_queue.front();
    m_queue.pop_front();
    lock.unlock();
    job.function(job.first, job.second);
    lock.lock();
  }
}

void CThreadPool::Stop() {
  std::vector<std::thread> workers;
  {
    std::lock_guard<std::mutex> lock(m_mutex);
    if (m_running < 0) return;
    m_queue.clear();
    m_stopping = true;
    workers.swap(m_workers);
    m_retire.clear();
    m_running = -1;
  }
  m_wake.notify_all();
  for (std::thread& t : workers) t.join();
}

int CThreadPool::GetWorkerCount() const {
  std::lock_guard<std::mutex> lock(m_mutex);
  return m_running < 0 ? 0 : m_running;
}

int CThreadPool::GetSlotCount() const {
  std::lock_guard<std::mutex> lock(m_mutex);
  return m_slots;
}
