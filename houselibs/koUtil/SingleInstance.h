// Process-wide helpers of the utility library: the single-copy guard, the
// singleton manager, the DLL manager and the log manager.
//
// CSingleInstance: one guard per process, a named mutex of the user's
// session. SetInstanceName names it; IsAnotherInstanceRunning opens the
// mutex on its first call and answers TRUE when another process held it
// already (the answer is kept: asking again gives the same answer);
// CloseInstance releases the mutex, after which another process may take
// it. The name of the guard is the caller's ("<GUID><APPID>").
//
// CSingletonMgr: process-wide objects kept by an integer id. Init reserves
// the ids; reserving an id twice, or a negative id, throws
// CSingletonException. Set keeps an object under a reserved id (FALSE for
// an id not reserved), Get returns it (null when none), Term drops them all.
//
// CKODLLManager: the libraries the program loads by name, each loaded once
// and kept: Instance(capacity) makes the manager on its first call (later
// capacities are ignored); Load answers the module (null when it does not
// load or the capacity is reached); Count the libraries held.
//
// CKoLogMgr: the log channel the utility library writes to (the program
// hands it one at start-up; null until then).
#pragma once

#include <map>
#include <memory>
#include <mutex>
#include <stdexcept>
#include <string>
#include <vector>

#include "base/cstring.h"
#include "base/wintypes.h"

class CKOLog;

class CSingleInstance {
 public:
  static void SetInstanceName(const char* name);
  static CString GetInstanceName();
  static BOOL IsAnotherInstanceRunning();
  static void CloseInstance();
};

class CSingletonException : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

class CSingletonMgr {
 public:
  static void Init(const std::vector<int>& ids);
  static BOOL Set(int id, std::shared_ptr<void> object);
  static std::shared_ptr<void> Get(int id);
  static BOOL IsReserved(int id);
  static void Term();
};

class CKODLLManager {
 public:
  static CKODLLManager* Instance(int capacity = 1024);
  HMODULE Load(const char* name);
  int Count() const;
  int Capacity() const { return m_capacity; }

 private:
  explicit CKODLLManager(int capacity) : m_capacity(capacity) {}
  mutable std::mutex m_mutex;
  int m_capacity;
  std::map<CString, HMODULE> m_modules;
};

class CKoLogMgr {
 public:
  static void Init(CKOLog* log);
  static CKOLog* GetLog();
};
