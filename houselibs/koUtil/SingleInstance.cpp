#include "koUtil/SingleInstance.h"

#include <atomic>

#include "base/handle.h"
#include "base/module.h"
#include "base/sync.h"

namespace {

struct Guard {
  std::mutex lock;
  CString name;
  HANDLE mutex = nullptr;
  bool asked = false;
  bool another = false;
};

Guard& TheGuard() {
  static Guard* g = new Guard;
  return *g;
}

struct Singletons {
  std::mutex lock;
  std::map<int, std::shared_ptr<void>> objects;
};

Singletons& TheSingletons() {
  static Singletons* s = new Singletons;
  return *s;
}

std::atomic<CKOLog*> g_log{nullptr};

}  // namespace

void CSingleInstance::SetInstanceName(const char* name) {
  Guard& g = TheGuard();
  std::lock_guard<std::mutex> lock(g.lock);
  g.name = name ? name : "";
}

CString CSingleInstance::GetInstanceName() {
  Guard& g = TheGuard();
  std::lock_guard<std::mutex> lock(g.lock);
  return g.name;
}

BOOL CSingleInstance::IsAnotherInstanceRunning() {
  Guard& g = TheGuard();
  std::lock_guard<std::mutex> lock(g.lock);
  if (!g.asked) {
    g.asked = true;
    CString name = "Local\\" + g.name;
    g.mutex = ::CreateMutex(nullptr, FALSE, name);
    g.another = g.mutex && ::GetLastError() == ERROR_ALREADY_EXISTS;
  }
  return g.another ? TRUE : FALSE;
}

void CSingleInstance::CloseInstance() {
  Guard& g = TheGuard();
  std::lock_guard<std::mutex> lock(g.lock);
  if (g.mutex) ::CloseHandle(g.mutex);
  g.mutex = nullptr;
  g.asked = false;
  g.another = false;
}

void CSingletonMgr::Init(const std::vector<int>& ids) {
  Singletons& s = TheSingletons();
  std::lock_guard<std::mutex> lock(s.lock);
  for (int id : ids) {
    if (id < 0 || s.objects.count(id)) throw CSingletonException("singleton id " + std::to_string(id) + " refused");
    s.objects[id] = nullptr;
  }
}

BOOL CSingletonMgr::Set(int id, std::shared_ptr<void> object) {
  Singletons& s = TheSingletons();
  std::lock_guard<std::mutex> lock(s.lock);
  auto it = s.objects.find(id);
  if (it == s.objects.end()) return FALSE;
  it->second = std::move(object);
  return TRUE;
}

std::shared_ptr<void> CSingletonMgr::Get(int id) {
  Singletons& s = TheSingletons();
  std::lock_guard<std::mutex> lock(s.lock);
  auto it = s.objects.find(id);
  return it == s.objects.end() ? nullptr : it->second;
}

BOOL CSingletonMgr::IsReserved(int id) {
  Singletons& s = TheSingletons();
  std::lock_guard<std::mutex> lock(s.lock);
  return s.objects.count(id) ? TRUE : FALSE;
}

void CSingletonMgr::Term() {
  Singletons& s = TheSingletons();
  std::map<int, std::shared_ptr<void>> gone;
  {
    std::lock_guard<std::mutex> lock(s.lock);
    gone.swap(s.objects);
  }
}

CKODLLManager* CKODLLManager::Instance(int capacity) {
  static CKODLLManager* m = new CKODLLManager(capacity > 0 ? capacity : 1);
  return m;
}

HMODULE CKODLLManager::Load(const char* name) {
  if (!name || !*name) return nullptr;
  std::lock_guard<std::mutex> lock(m_mutex);
  auto it = m_modules.find(name);
  if (it != m_modules.end()) return it->second;
  if (int(m_modules.size()) >= m_capacity) return nullptr;
  HMODULE m = ::LoadLibrary(name);
  if (m) m_modules[name] = m;
  return m;
}

int CKODLLManager::Count() const {
  std::lock_guard<std::mutex> lock(m_mutex);
  return int(m_modules.size());
}

void CKoLogMgr::Init(CKOLog* log) { g_log = log; }
CKOLog* CKoLogMgr::GetLog() { return g_log.load(); }
