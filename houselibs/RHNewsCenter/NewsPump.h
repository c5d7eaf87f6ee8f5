// A library thread that runs a tick whenever the platform clock moves: at
// once after a virtual clock is advanced (through the clock listeners), at
// least once a second of real time, and on Wake. Used by the news centre
// and the RSS library to deliver headlines as time passes.
#pragma once

#include <functional>

#include "base/wintypes.h"

class CWinThread;

namespace rhnews {

class CNewsPump {
 public:
  explicit CNewsPump(std::function<void()> tick);
  ~CNewsPump();
  CNewsPump(const CNewsPump&) = delete;
  CNewsPump& operator=(const CNewsPump&) = delete;

  // Starts the thread; true when it runs.
  bool Start();
  // Ends the thread and waits for it. A tick in progress finishes first.
  void Stop();
  void Wake();
  bool IsRunning() const { return m_thread != nullptr; }
  // True on the pump's own thread.
  bool IsPumpThread() const;

 private:
  static UINT Proc(LPVOID self);
  std::function<void()> m_tick;
  HANDLE m_wake;
  HANDLE m_stop;
  CWinThread* m_thread = nullptr;
  DWORD m_threadId = 0;
  int m_listener = -1;
};

}  // namespace rhnews
