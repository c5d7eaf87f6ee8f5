#include "util/WorkerThread.h"

#include <cstdio>
#include <exception>

#include "app/AppLog.h"

CWorkerThread::CWorkerThread(const std::string& name) : m_name(name), m_state(std::make_shared<State>()) {}

CWorkerThread::~CWorkerThread() {
  if (IsRunning()) Stop(true);
  if (m_thread.joinable()) m_thread.join();
}

std::shared_ptr<CWorkerThread::State> CWorkerThread::CurrentState() const {
  std::lock_guard<std::mutex> lock(m_stateLock);
  return m_state;
}

bool CWorkerThread::IsRunning() const { return CurrentState()->running.load(); }

void CWorkerThread::Start() {
  std::lock_guard<std::mutex> lock(m_control);
  std::shared_ptr<State> state = CurrentState();
  if (state->running) return;
  state->running = true;
  state->queue.Open();
  if (!m_thread.joinable()) m_thread = std::thread(&CWorkerThread::Run, m_name, state);
}

void CWorkerThread::Stop(bool wait) {
  std::lock_guard<std::mutex> lock(m_control);
  std::shared_ptr<State> state = CurrentState();
  if (!state->running) return;
  state->running = false;
  state->queue.Clear();
  state->queue.Close();
  // A task stopping its own worker cannot wait for itself.
  if (wait && m_thread.joinable() && m_thread.get_id() == std::this_thread::get_id()) wait = false;
  if (!wait) {
    if (m_thread.joinable()) m_thread.detach();
    // The detached thread keeps the old state; later posts and the next
    // Start use a fresh one, so the two threads never share a queue.
    std::lock_guard<std::mutex> swap(m_stateLock);
    m_state = std::make_shared<State>();
  } else if (m_thread.joinable()) {
    m_thread.join();
  }
}

void CWorkerThread::Clear() {
  std::lock_guard<std::mutex> lock(m_control);
  CurrentState()->queue.Clear();
}

void CWorkerThread::Post(std::function<void()> task) { CurrentState()->queue.Push(std::move(task)); }

void CWorkerThread::Run(std::string name, std::shared_ptr<State> state) {
  while (state->running) {
    std::function<void()> task = state->queue.WaitPop();
    if (!task) continue;
    try {
      task();
    } catch (const std::exception& e) {
      std::fprintf(stderr, "%s %s exception\n", name.c_str(), e.what());
      GetKOLog()(KOLOG_ERROR).Write("CWorkerThread %s %s exception", name.c_str(), e.what());
    } catch (...) {
      // Any other exception is reported the same way; the worker goes on.
      std::fprintf(stderr, "%s unknown exception\n", name.c_str());
      GetKOLog()(KOLOG_ERROR).Write("CWorkerThread %s unknown exception", name.c_str());
    }
  }
}
