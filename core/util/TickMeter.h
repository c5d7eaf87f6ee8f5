// CTickMeter writes how long a scope took to the log when it ends;
// CMtxData<T> is a value that two threads share, every access under a lock.
#pragma once

#include <mutex>

#include "afx.h"

class CTickMeter {
 public:
  explicit CTickMeter(const CString& name);
  virtual ~CTickMeter();
  CTickMeter(const CTickMeter&) = delete;
  CTickMeter& operator=(const CTickMeter&) = delete;

  // Milliseconds since construction (wraps with the tick count).
  DWORD Elapsed() const;

 private:
  CString m_strName;
  DWORD m_dwStart;
};

// A value shared between an owner and a worker: one side sets, the other
// reads. It starts value-initialised (0 for numbers).
template <typename T>
class CMtxData {
 public:
  CMtxData() : m_value() {}
  virtual ~CMtxData() = default;
  CMtxData(const CMtxData&) = delete;
  CMtxData& operator=(const CMtxData&) = delete;

  T Get() const {
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_value;
  }
  void Set(const T& value) {
    std::lock_guard<std::mutex> lock(m_mutex);
    m_value = value;
  }

 private:
  T m_value;
  mutable std::mutex m_mutex;
};
