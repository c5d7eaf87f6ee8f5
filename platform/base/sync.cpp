#include "base/sync.h"

#include <fcntl.h>
#include <sched.h>
#include <sys/file.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "base/paths.h"
#include "base/thread.h"

// ---- Critical sections ----

void InitializeCriticalSection(LPCRITICAL_SECTION cs) {
  if (!cs) return;
  pthread_mutexattr_t attr;
  pthread_mutexattr_init(&attr);
  pthread_mutexattr_settype(&attr, PTHREAD_MUTEX_RECURSIVE);
  pthread_mutex_init(&cs->impl, &attr);
  pthread_mutexattr_destroy(&attr);
  cs->OwningThread = 0;
  cs->RecursionCount = 0;
  cs->SpinCount = 0;
}

BOOL InitializeCriticalSectionAndSpinCount(LPCRITICAL_SECTION cs, DWORD spinCount) {
  InitializeCriticalSection(cs);
  if (cs) cs->SpinCount = spinCount;
  return TRUE;
}

BOOL InitializeCriticalSectionEx(LPCRITICAL_SECTION cs, DWORD spinCount, DWORD) {
  return InitializeCriticalSectionAndSpinCount(cs, spinCount);
}

DWORD SetCriticalSectionSpinCount(LPCRITICAL_SECTION cs, DWORD spinCount) {
  DWORD old = cs->SpinCount;
  cs->SpinCount = spinCount;
  return old;
}

void EnterCriticalSection(LPCRITICAL_SECTION cs) {
  pthread_mutex_lock(&cs->impl);
  cs->OwningThread = ko::CurrentThreadId();
  ++cs->RecursionCount;
}

BOOL TryEnterCriticalSection(LPCRITICAL_SECTION cs) {
  if (pthread_mutex_trylock(&cs->impl) != 0) return FALSE;
  cs->OwningThread = ko::CurrentThreadId();
  ++cs->RecursionCount;
  return TRUE;
}

void LeaveCriticalSection(LPCRITICAL_SECTION cs) {
  if (--cs->RecursionCount == 0) cs->OwningThread = 0;
  pthread_mutex_unlock(&cs->impl);
}

void DeleteCriticalSection(LPCRITICAL_SECTION cs) {
  if (cs) pthread_mutex_destroy(&cs->impl);
}

// ---- SRW locks ----
// The pointer-sized word holds 1 for a writer, or twice the number of readers.

namespace {
constexpr uintptr_t kWriter = 1;
constexpr uintptr_t kReader = 2;

std::atomic_ref<PVOID> srw_word(PSRWLOCK lock) { return std::atomic_ref<PVOID>(lock->Ptr); }
PVOID as_ptr(uintptr_t v) { return reinterpret_cast<PVOID>(v); }
uintptr_t as_int(PVOID p) { return reinterpret_cast<uintptr_t>(p); }
}  // namespace

void InitializeSRWLock(PSRWLOCK lock) { lock->Ptr = nullptr; }

BOOLEAN TryAcquireSRWLockExclusive(PSRWLOCK lock) {
  PVOID expected = nullptr;
  return srw_word(lock).compare_exchange_strong(expected, as_ptr(kWriter)) ? 1 : 0;
}

void AcquireSRWLockExclusive(PSRWLOCK lock) {
  auto word = srw_word(lock);
  for (;;) {
    PVOID expected = nullptr;
    if (word.compare_exchange_weak(expected, as_ptr(kWriter))) return;
    if (expected) word.wait(expected);
  }
}

BOOLEAN TryAcquireSRWLockShared(PSRWLOCK lock) {
  auto word = srw_word(lock);
  PVOID cur = word.load();
  while (!(as_int(cur) & kWriter)) {
    if (word.compare_exchange_weak(cur, as_ptr(as_int(cur) + kReader))) return 1;
  }
  return 0;
}

void AcquireSRWLockShared(PSRWLOCK lock) {
  auto word = srw_word(lock);
  PVOID cur = word.load();
  for (;;) {
    if (as_int(cur) & kWriter) {
      word.wait(cur);
      cur = word.load();
      continue;
    }
    if (word.compare_exchange_weak(cur, as_ptr(as_int(cur) + kReader))) return;
  }
}

void ReleaseSRWLockExclusive(PSRWLOCK lock) {
  auto word = srw_word(lock);
  word.store(nullptr);
  word.notify_all();
}

void ReleaseSRWLockShared(PSRWLOCK lock) {
  auto word = srw_word(lock);
  PVOID cur = word.load();
  while (!word.compare_exchange_weak(cur, as_ptr(as_int(cur) - kReader))) {
  }
  if (as_int(cur) == kReader) word.notify_all();
}

// ---- Interlocked ----

LONG InterlockedIncrement(LONG volatile* t) { return __atomic_add_fetch(t, 1, __ATOMIC_SEQ_CST); }
LONG InterlockedDecrement(LONG volatile* t) { return __atomic_sub_fetch(t, 1, __ATOMIC_SEQ_CST); }
LONG InterlockedExchange(LONG volatile* t, LONG v) { return __atomic_exchange_n(t, v, __ATOMIC_SEQ_CST); }
LONG InterlockedExchangeAdd(LONG volatile* t, LONG v) { return __atomic_fetch_add(t, v, __ATOMIC_SEQ_CST); }
LONG InterlockedCompareExchange(LONG volatile* t, LONG exchange, LONG comparand) {
  __atomic_compare_exchange_n(t, &comparand, exchange, false, __ATOMIC_SEQ_CST, __ATOMIC_SEQ_CST);
  return comparand;
}
LONGLONG InterlockedIncrement64(LONGLONG volatile* t) { return __atomic_add_fetch(t, 1, __ATOMIC_SEQ_CST); }
LONGLONG InterlockedDecrement64(LONGLONG volatile* t) { return __atomic_sub_fetch(t, 1, __ATOMIC_SEQ_CST); }
LONGLONG InterlockedExchange64(LONGLONG volatile* t, LONGLONG v) {
  return __atomic_exchange_n(t, v, __ATOMIC_SEQ_CST);
}
LONGLONG InterlockedExchangeAdd64(LONGLONG volatile* t, LONGLONG v) {
  return __atomic_fetch_add(t, v, __ATOMIC_SEQ_CST);
}
LONGLONG InterlockedCompareExchange64(LONGLONG volatile* t, LONGLONG exchange, LONGLONG comparand) {
  __atomic_compare_exchange_n(t, &comparand, exchange, false, __ATOMIC_SEQ_CST, __ATOMIC_SEQ_CST);
  return comparand;
}
PVOID InterlockedExchangePointer(PVOID volatile* t, PVOID v) { return __atomic_exchange_n(t, v, __ATOMIC_SEQ_CST); }
PVOID InterlockedCompareExchangePointer(PVOID volatile* t, PVOID exchange, PVOID comparand) {
  __atomic_compare_exchange_n(t, &comparand, exchange, false, __ATOMIC_SEQ_CST, __ATOMIC_SEQ_CST);
  return comparand;
}

// ---- Named kernel objects ----

namespace ko {
namespace {

// The shared lock that marks a named mutex as existing, seen by every
// process of this user. All opening, probing and removing of marker files
// happens under an exclusive lock on one guard file, so a probe (exclusive
// attempt) and the downgrade that follows it are one step.
class NameMarker {
 public:
  // Takes the marker of `name`. With `create`, makes it when missing and sets
  // *existed when another process holds it; without, succeeds only when
  // another process holds it. nullptr otherwise (or without a runtime folder).
  static std::unique_ptr<NameMarker> Take(const std::string& name, bool create, bool* existed) {
    if (existed) *existed = false;
    std::string folder = RuntimeFolder();
    if (folder.empty()) {
      std::fprintf(stderr, "ko: no runtime folder; named mutex \"%s\" is not visible to other processes\n",
                   name.c_str());
      return nullptr;
    }
    Guard guard(folder);
    std::string path = folder + "/" + FileName(name);
    int fd = ::open(path.c_str(), O_RDWR | O_CLOEXEC | (create ? O_CREAT : 0), 0600);
    if (fd < 0) return nullptr;
    if (::flock(fd, LOCK_EX | LOCK_NB) == 0) {
      if (!create) {
        // Nobody holds it: a file left behind, not an object.
        ::unlink(path.c_str());
        ::close(fd);
        return nullptr;
      }
    } else if (existed) {
      *existed = true;
    }
    ::flock(fd, LOCK_SH);
    return std::unique_ptr<NameMarker>(new NameMarker(folder, path, fd));
  }

  ~NameMarker() {
    Guard guard(m_folder);
    // The last holder removes the file.
    if (::flock(m_fd, LOCK_EX | LOCK_NB) == 0) ::unlink(m_path.c_str());
    ::close(m_fd);
  }

 private:
  NameMarker(std::string folder, std::string path, int fd)
      : m_folder(std::move(folder)), m_path(std::move(path)), m_fd(fd) {}

  class Guard {
   public:
    explicit Guard(const std::string& folder) {
      std::string path = folder + "/names.guard";
      m_fd = ::open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
      if (m_fd >= 0) {
        while (::flock(m_fd, LOCK_EX) != 0 && errno == EINTR) {
        }
      }
    }
    ~Guard() {
      if (m_fd >= 0) ::close(m_fd);
    }

   private:
    int m_fd;
  };

  // Letters, digits, '_', '-' and '.' stay; other bytes become %XX. Names too
  // long for a file name are hashed.
  static std::string FileName(const std::string& name) {
    static const char kHex[] = "0123456789ABCDEF";
    std::string out = "mutex.";
    for (unsigned char c : name) {
      if ((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_' || c == '-' ||
          c == '.') {
        out += char(c);
      } else {
        out += '%';
        out += kHex[c >> 4];
        out += kHex[c & 15];
      }
    }
    if (out.size() > 200) {
      uint64_t h = 1469598103934665603ULL;
      for (unsigned char c : name) h = (h ^ c) * 1099511628211ULL;
      char buf[32];
      std::snprintf(buf, sizeof buf, "mutex.#%016llx", (unsigned long long)h);
      out = buf;
    }
    return out;
  }

  std::string m_folder;
  std::string m_path;
  int m_fd;
};

std::mutex g_namesMutex;
// Kept to the very end of the process: named objects still open when the
// handle table goes at exit take their names out of it.
std::map<std::string, std::weak_ptr<KernelObject>>& g_names = *new std::map<std::string, std::weak_ptr<KernelObject>>;

std::string object_name(LPCSTR name) {
  std::string n = name;
  if (n.compare(0, 6, "Local\\") == 0) n.erase(0, 6);
  else if (n.compare(0, 7, "Global\\") == 0) n.erase(0, 7);
  return n;
}

class NamedObject : public KernelObject {
 public:
  ~NamedObject() override {
    if (m_name.empty()) return;
    std::lock_guard<std::mutex> lock(g_namesMutex);
    auto it = g_names.find(m_name);
    if (it != g_names.end() && it->second.expired()) g_names.erase(it);
  }
  bool IsWaitable() const override { return true; }
  std::string m_name;
};

class EventObject : public NamedObject {
 public:
  EventObject(bool manual, bool state) : m_manual(manual), m_state(state) {}
  const char* Kind() const override { return "Event"; }
  bool Signalled(DWORD tid) const override {
    return m_state || std::find(m_pulsed.begin(), m_pulsed.end(), tid) != m_pulsed.end();
  }
  void Acquire(DWORD tid) override {
    auto it = std::find(m_pulsed.begin(), m_pulsed.end(), tid);
    if (it != m_pulsed.end()) {
      m_pulsed.erase(it);
    } else if (!m_manual) {
      m_state = false;
    }
  }
  void WaitBegin(DWORD tid) override { m_waiting.push_back(tid); }
  void WaitEnd(DWORD tid) override {
    auto it = std::find(m_waiting.begin(), m_waiting.end(), tid);
    if (it != m_waiting.end()) m_waiting.erase(it);
    it = std::find(m_pulsed.begin(), m_pulsed.end(), tid);
    if (it != m_pulsed.end()) m_pulsed.erase(it);
  }
  void Set(bool state) { m_state = state; }
  void Pulse() {
    if (m_manual) {
      m_pulsed = m_waiting;
    } else if (!m_waiting.empty()) {
      m_pulsed.assign(1, m_waiting.front());
    }
    m_state = false;
  }

 private:
  bool m_manual;
  bool m_state;
  std::vector<DWORD> m_waiting;  // in order of arrival
  std::vector<DWORD> m_pulsed;   // released by the last pulse, not yet woken
};

class MutexObject;
void note_owned(const std::shared_ptr<MutexObject>& m);

class MutexObject : public NamedObject, public std::enable_shared_from_this<MutexObject> {
 public:
  const char* Kind() const override { return "Mutex"; }
  bool Signalled(DWORD tid) const override { return m_owner == 0 || m_owner == tid; }
  void Acquire(DWORD tid) override {
    if (m_owner == tid) {
      ++m_count;
      return;
    }
    m_owner = tid;
    m_count = 1;
    note_owned(shared_from_this());
  }
  bool TakeAbandoned() override {
    bool a = m_abandoned;
    m_abandoned = false;
    return a;
  }
  // With WaitLock() held.
  BOOL Release(DWORD tid) {
    if (m_owner != tid || m_count == 0) {
      SetLastError(ERROR_NOT_OWNER);
      return FALSE;
    }
    if (--m_count == 0) m_owner = 0;
    return TRUE;
  }
  void AbandonBy(DWORD tid) {
    if (m_owner != tid) return;
    m_owner = 0;
    m_count = 0;
    m_abandoned = true;
  }

  std::unique_ptr<NameMarker> m_marker;

 private:
  DWORD m_owner = 0;
  LONG m_count = 0;
  bool m_abandoned = false;
};

class SemaphoreObject : public NamedObject {
 public:
  SemaphoreObject(LONG count, LONG maximum) : m_count(count), m_max(maximum) {}
  const char* Kind() const override { return "Semaphore"; }
  bool Signalled(DWORD) const override { return m_count > 0; }
  void Acquire(DWORD) override { --m_count; }
  BOOL Release(LONG n, LPLONG previous) {
    if (n <= 0 || n > m_max - m_count) {
      SetLastError(n <= 0 ? ERROR_INVALID_PARAMETER : ERROR_TOO_MANY_POSTS);
      return FALSE;
    }
    if (previous) *previous = m_count;
    m_count += n;
    return TRUE;
  }

 private:
  LONG m_count;
  LONG m_max;
};

// Mutexes owned by this thread, abandoned when it ends.
struct OwnedMutexes {
  std::vector<std::weak_ptr<MutexObject>> list;
  ~OwnedMutexes() { AbandonOwnedMutexes(); }
};
thread_local OwnedMutexes t_owned;

void note_owned(const std::shared_ptr<MutexObject>& m) {
  auto& list = t_owned.list;
  list.erase(std::remove_if(list.begin(), list.end(), [](const auto& w) { return w.expired(); }), list.end());
  list.push_back(m);
}

// Finds a live named object, or makes one with `make` and files it under the
// name. `make` runs under the names lock.
template <typename T, typename Make>
HANDLE create_named(LPCSTR name, Make make) {
  if (!name || !*name) {
    HANDLE h = RegisterHandle(make(std::string()));
    SetLastError(ERROR_SUCCESS);
    return h;
  }
  std::string key = object_name(name);
  std::lock_guard<std::mutex> lock(g_namesMutex);
  auto it = g_names.find(key);
  if (it != g_names.end()) {
    if (auto existing = it->second.lock()) {
      if (!std::dynamic_pointer_cast<T>(existing)) {
        SetLastError(ERROR_INVALID_HANDLE);
        return nullptr;
      }
      HANDLE h = RegisterHandle(existing);
      SetLastError(ERROR_ALREADY_EXISTS);
      return h;
    }
  }
  bool existed = false;
  std::shared_ptr<T> obj = make(key, &existed);
  if (!obj) return nullptr;
  obj->m_name = key;
  g_names[key] = obj;
  HANDLE h = RegisterHandle(obj);
  SetLastError(existed ? ERROR_ALREADY_EXISTS : ERROR_SUCCESS);
  return h;
}

template <typename T>
HANDLE open_named(LPCSTR name) {
  if (!name || !*name) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return nullptr;
  }
  std::lock_guard<std::mutex> lock(g_namesMutex);
  auto it = g_names.find(object_name(name));
  if (it != g_names.end()) {
    if (auto existing = it->second.lock()) {
      if (!std::dynamic_pointer_cast<T>(existing)) {
        SetLastError(ERROR_INVALID_HANDLE);
        return nullptr;
      }
      return RegisterHandle(existing);
    }
  }
  SetLastError(ERROR_FILE_NOT_FOUND);
  return nullptr;
}

template <typename T>
std::shared_ptr<T> lookup(HANDLE h) {
  auto obj = LookupHandleAs<T>(h);
  if (!obj) SetLastError(ERROR_INVALID_HANDLE);
  return obj;
}

}  // namespace

void AbandonOwnedMutexes() {
  auto& list = t_owned.list;
  if (list.empty()) return;
  const DWORD tid = CurrentThreadId();
  {
    std::lock_guard<std::mutex> lock(WaitLock());
    for (auto& w : list) {
      if (auto m = w.lock()) m->AbandonBy(tid);
    }
    NotifyWaiters();
  }
  list.clear();
}

}  // namespace ko

HANDLE CreateEvent(LPSECURITY_ATTRIBUTES, BOOL manualReset, BOOL initialState, LPCSTR name) {
  return ko::create_named<ko::EventObject>(name, [&](const std::string&, bool* = nullptr) {
    return std::make_shared<ko::EventObject>(manualReset != FALSE, initialState != FALSE);
  });
}

HANDLE CreateEventEx(LPSECURITY_ATTRIBUTES sa, LPCSTR name, DWORD flags, DWORD) {
  return CreateEvent(sa, (flags & CREATE_EVENT_MANUAL_RESET) != 0, (flags & CREATE_EVENT_INITIAL_SET) != 0, name);
}

HANDLE OpenEvent(DWORD, BOOL, LPCSTR name) { return ko::open_named<ko::EventObject>(name); }

BOOL SetEvent(HANDLE h) {
  auto e = ko::lookup<ko::EventObject>(h);
  if (!e) return FALSE;
  std::lock_guard<std::mutex> lock(ko::WaitLock());
  e->Set(true);
  ko::NotifyWaiters();
  return TRUE;
}

BOOL ResetEvent(HANDLE h) {
  auto e = ko::lookup<ko::EventObject>(h);
  if (!e) return FALSE;
  std::lock_guard<std::mutex> lock(ko::WaitLock());
  e->Set(false);
  return TRUE;
}

BOOL PulseEvent(HANDLE h) {
  auto e = ko::lookup<ko::EventObject>(h);
  if (!e) return FALSE;
  std::lock_guard<std::mutex> lock(ko::WaitLock());
  e->Pulse();
  ko::NotifyWaiters();
  return TRUE;
}

HANDLE CreateMutex(LPSECURITY_ATTRIBUTES, BOOL initialOwner, LPCSTR name) {
  std::shared_ptr<ko::MutexObject> made;
  HANDLE h = ko::create_named<ko::MutexObject>(name, [&](const std::string& key, bool* existed = nullptr) {
    made = std::make_shared<ko::MutexObject>();
    if (!key.empty()) made->m_marker = ko::NameMarker::Take(key, true, existed);
    return made;
  });
  // Only a mutex made by this call starts owned; an existing one is not taken.
  if (h && made && initialOwner) {
    DWORD err = GetLastError();
    std::lock_guard<std::mutex> lock(ko::WaitLock());
    made->Acquire(ko::CurrentThreadId());
    SetLastError(err);
  }
  return h;
}

HANDLE CreateMutexEx(LPSECURITY_ATTRIBUTES sa, LPCSTR name, DWORD flags, DWORD) {
  return CreateMutex(sa, (flags & CREATE_MUTEX_INITIAL_OWNER) != 0, name);
}

HANDLE OpenMutex(DWORD, BOOL, LPCSTR name) {
  HANDLE h = ko::open_named<ko::MutexObject>(name);
  if (h || GetLastError() != ERROR_FILE_NOT_FOUND) return h;
  // Not in this process: another process may hold it.
  std::string key = ko::object_name(name);
  std::lock_guard<std::mutex> lock(ko::g_namesMutex);
  auto marker = ko::NameMarker::Take(key, false, nullptr);
  if (!marker) {
    SetLastError(ERROR_FILE_NOT_FOUND);
    return nullptr;
  }
  auto obj = std::make_shared<ko::MutexObject>();
  obj->m_marker = std::move(marker);
  obj->m_name = key;
  ko::g_names[key] = obj;
  return ko::RegisterHandle(obj);
}

BOOL ReleaseMutex(HANDLE h) {
  auto m = ko::lookup<ko::MutexObject>(h);
  if (!m) return FALSE;
  std::lock_guard<std::mutex> lock(ko::WaitLock());
  if (!m->Release(ko::CurrentThreadId())) return FALSE;
  ko::NotifyWaiters();
  return TRUE;
}

HANDLE CreateSemaphore(LPSECURITY_ATTRIBUTES, LONG initialCount, LONG maximumCount, LPCSTR name) {
  if (maximumCount <= 0 || initialCount < 0 || initialCount > maximumCount) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return nullptr;
  }
  return ko::create_named<ko::SemaphoreObject>(name, [&](const std::string&, bool* = nullptr) {
    return std::make_shared<ko::SemaphoreObject>(initialCount, maximumCount);
  });
}

HANDLE OpenSemaphore(DWORD, BOOL, LPCSTR name) { return ko::open_named<ko::SemaphoreObject>(name); }

BOOL ReleaseSemaphore(HANDLE h, LONG releaseCount, LPLONG previousCount) {
  auto s = ko::lookup<ko::SemaphoreObject>(h);
  if (!s) return FALSE;
  std::lock_guard<std::mutex> lock(ko::WaitLock());
  if (!s->Release(releaseCount, previousCount)) return FALSE;
  ko::NotifyWaiters();
  return TRUE;
}

void Sleep(DWORD milliseconds) {
  if (milliseconds == 0) {
    sched_yield();
  } else if (milliseconds == INFINITE) {
    for (;;) std::this_thread::sleep_for(std::chrono::hours(24));
  } else {
    std::this_thread::sleep_for(std::chrono::milliseconds(milliseconds));
  }
  ko::ThreadSuspensionPoint();
}

DWORD SleepEx(DWORD milliseconds, BOOL) {
  Sleep(milliseconds);
  return 0;
}

// ---- MFC classes ----

IMPLEMENT_DYNAMIC(CSyncObject, CObject)
IMPLEMENT_DYNAMIC(CCriticalSection, CSyncObject)
IMPLEMENT_DYNAMIC(CMutex, CSyncObject)
IMPLEMENT_DYNAMIC(CEvent, CSyncObject)
IMPLEMENT_DYNAMIC(CSemaphore, CSyncObject)

CSyncObject::CSyncObject(LPCSTR) : m_hObject(nullptr) {}

CSyncObject::~CSyncObject() {
  if (m_hObject) ::CloseHandle(m_hObject);
}

BOOL CSyncObject::Lock(DWORD timeout) {
  DWORD r = ::WaitForSingleObject(m_hObject, timeout);
  return r == WAIT_OBJECT_0 || r == WAIT_ABANDONED;
}

CCriticalSection::CCriticalSection() : CSyncObject(nullptr) { ::InitializeCriticalSection(&m_sect); }

CCriticalSection::~CCriticalSection() { ::DeleteCriticalSection(&m_sect); }

CMutex::CMutex(BOOL initiallyOwn, LPCSTR name, LPSECURITY_ATTRIBUTES sa) : CSyncObject(name) {
  m_hObject = ::CreateMutex(sa, initiallyOwn, name);
}

BOOL CMutex::Unlock() { return ::ReleaseMutex(m_hObject); }

CEvent::CEvent(BOOL initiallyOwn, BOOL manualReset, LPCSTR name, LPSECURITY_ATTRIBUTES sa) : CSyncObject(name) {
  m_hObject = ::CreateEvent(sa, manualReset, initiallyOwn, name);
}

CSemaphore::CSemaphore(LONG initialCount, LONG maxCount, LPCSTR name, LPSECURITY_ATTRIBUTES sa)
    : CSyncObject(name) {
  m_hObject = ::CreateSemaphore(sa, initialCount, maxCount, name);
}

BOOL CSemaphore::Unlock(LONG count, LPLONG previousCount) {
  return ::ReleaseSemaphore(m_hObject, count, previousCount);
}

CSingleLock::CSingleLock(CSyncObject* object, BOOL initialLock)
    : m_pObject(object), m_hObject(object ? object->m_hObject : nullptr), m_bAcquired(FALSE) {
  if (initialLock) Lock();
}

BOOL CSingleLock::Lock(DWORD timeout) {
  if (!m_pObject) return FALSE;
  m_bAcquired = m_pObject->Lock(timeout);
  return m_bAcquired;
}

BOOL CSingleLock::Unlock() {
  if (m_bAcquired) m_bAcquired = !m_pObject->Unlock();
  return !m_bAcquired;
}

BOOL CSingleLock::Unlock(LONG count, LPLONG previousCount) {
  if (m_bAcquired) m_bAcquired = !m_pObject->Unlock(count, previousCount);
  return !m_bAcquired;
}

CMultiLock::CMultiLock(CSyncObject* objects[], DWORD count, BOOL initialLock)
    : m_ppObjectArray(objects),
      m_pHandleArray(new HANDLE[count ? count : 1]),
      m_bLockedArray(new BOOL[count ? count : 1]),
      m_dwCount(count) {
  for (DWORD i = 0; i < count; ++i) {
    m_pHandleArray[i] = objects[i] ? objects[i]->m_hObject : nullptr;
    m_bLockedArray[i] = FALSE;
  }
  if (initialLock) Lock();
}

CMultiLock::~CMultiLock() {
  Unlock();
  delete[] m_pHandleArray;
  delete[] m_bLockedArray;
}

DWORD CMultiLock::Lock(DWORD timeout, BOOL waitForAll, DWORD) {
  DWORD r = ::WaitForMultipleObjects(m_dwCount, m_pHandleArray, waitForAll, timeout);
  bool taken = r < WAIT_OBJECT_0 + m_dwCount;
  bool abandoned = r >= WAIT_ABANDONED_0 && r < WAIT_ABANDONED_0 + m_dwCount;
  if (taken || abandoned) {
    if (waitForAll) {
      for (DWORD i = 0; i < m_dwCount; ++i) m_bLockedArray[i] = TRUE;
    } else {
      m_bLockedArray[taken ? r - WAIT_OBJECT_0 : r - WAIT_ABANDONED_0] = TRUE;
    }
  }
  return r;
}

BOOL CMultiLock::Unlock() {
  for (DWORD i = 0; i < m_dwCount; ++i) {
    if (m_bLockedArray[i]) m_bLockedArray[i] = !m_ppObjectArray[i]->Unlock();
  }
  return TRUE;
}

BOOL CMultiLock::Unlock(LONG count, LPLONG previousCount) {
  BOOL ok = TRUE;
  for (DWORD i = 0; i < m_dwCount; ++i) {
    if (m_bLockedArray[i]) {
      BOOL done = m_ppObjectArray[i]->Unlock(count, previousCount);
      m_bLockedArray[i] = !done;
      ok = ok && done;
    }
  }
  return ok;
}

BOOL CMultiLock::IsLocked(DWORD index) const { return index < m_dwCount && m_bLockedArray[index]; }
