#include "base/handle.h"

#include <sys/syscall.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <unordered_map>
#include <vector>

#include "base/clock.h"

namespace ko {
namespace {

std::mutex g_tableMutex;
std::unordered_map<uintptr_t, std::shared_ptr<KernelObject>> g_table;
std::unordered_map<KernelObject*, int> g_refs;
uintptr_t g_nextHandle = 0x1000;

std::mutex g_waitMutex;
std::condition_variable g_waitCv;
std::atomic<WaitHoldCheck> g_holdCheck{nullptr};

}  // namespace

BOOL KernelObject::Read(void*, DWORD, DWORD* read) {
  if (read) *read = 0;
  SetLastError(ERROR_INVALID_FUNCTION);
  return FALSE;
}

BOOL KernelObject::Write(const void*, DWORD, DWORD* written) {
  if (written) *written = 0;
  SetLastError(ERROR_INVALID_FUNCTION);
  return FALSE;
}

BOOL KernelObject::Flush() { return TRUE; }

HANDLE RegisterHandle(std::shared_ptr<KernelObject> object) {
  if (!object) return nullptr;
  std::lock_guard<std::mutex> lock(g_tableMutex);
  uintptr_t h = g_nextHandle;
  g_nextHandle += 4;
  ++g_refs[object.get()];
  g_table.emplace(h, std::move(object));
  return reinterpret_cast<HANDLE>(h);
}

std::shared_ptr<KernelObject> LookupHandle(HANDLE h) {
  if (!h || h == INVALID_HANDLE_VALUE) return nullptr;
  std::lock_guard<std::mutex> lock(g_tableMutex);
  auto it = g_table.find(reinterpret_cast<uintptr_t>(h));
  return it == g_table.end() ? nullptr : it->second;
}

bool LookupHandles(const HANDLE* handles, DWORD count, std::vector<std::shared_ptr<KernelObject>>* out) {
  for (DWORD i = 0; i < count; ++i) {
    auto o = LookupHandle(handles[i]);
    if (!o) {
      SetLastError(ERROR_INVALID_HANDLE);
      return false;
    }
    out->push_back(std::move(o));
  }
  return true;
}

std::mutex& WaitLock() { return g_waitMutex; }

void NotifyWaiters() { g_waitCv.notify_all(); }

void SetWaitHoldCheck(WaitHoldCheck check) { g_holdCheck.store(check); }

DWORD CurrentThreadId() { return DWORD(::syscall(SYS_gettid)); }

DWORD WaitForObjects(const std::shared_ptr<KernelObject>* objects, DWORD count, BOOL waitAll, DWORD milliseconds) {
  if (count == 0) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return WAIT_FAILED;
  }
  for (DWORD i = 0; i < count; ++i) {
    if (!objects[i] || !objects[i]->IsWaitable()) {
      SetLastError(ERROR_INVALID_HANDLE);
      return WAIT_FAILED;
    }
  }
  const DWORD tid = CurrentThreadId();
  // A wait ends at its time-out on the real clock or on the platform clock,
  // whichever comes first, so a virtual clock can end it too.
  const auto realStart = std::chrono::steady_clock::now();
  const uint64_t tickStart = Clock().TickMs();
  int listener = 0;
  if (milliseconds != INFINITE && milliseconds != 0) {
    listener = AddClockListener([] {
      std::lock_guard<std::mutex> lock(g_waitMutex);
      g_waitCv.notify_all();
    });
  }
  std::unique_lock<std::mutex> lock(g_waitMutex);
  for (DWORD i = 0; i < count; ++i) objects[i]->WaitBegin(tid);
  DWORD result = WAIT_TIMEOUT;
  for (;;) {
    if (WaitHoldCheck hold = g_holdCheck.load(); hold && hold(tid)) {
      g_waitCv.wait(lock);
      continue;
    }
    if (waitAll) {
      bool all = true;
      for (DWORD i = 0; i < count && all; ++i) all = objects[i]->Signalled(tid);
      if (all) {
        bool abandoned = false;
        for (DWORD i = 0; i < count; ++i) {
          objects[i]->Acquire(tid);
          abandoned = objects[i]->TakeAbandoned() || abandoned;
        }
        result = abandoned ? WAIT_ABANDONED : WAIT_OBJECT_0;
        break;
      }
    } else {
      bool done = false;
      for (DWORD i = 0; i < count; ++i) {
        if (objects[i]->Signalled(tid)) {
          objects[i]->Acquire(tid);
          result = (objects[i]->TakeAbandoned() ? WAIT_ABANDONED : WAIT_OBJECT_0) + i;
          done = true;
          break;
        }
      }
      if (done) break;
    }
    if (milliseconds == 0) break;
    if (milliseconds == INFINITE) {
      g_waitCv.wait(lock);
      continue;
    }
    auto realElapsed = std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - realStart);
    uint64_t tickElapsed = Clock().TickMs() - tickStart;
    if (uint64_t(realElapsed.count()) >= milliseconds || tickElapsed >= milliseconds) break;
    g_waitCv.wait_for(lock, std::chrono::milliseconds(milliseconds) - realElapsed);
  }
  for (DWORD i = 0; i < count; ++i) objects[i]->WaitEnd(tid);
  lock.unlock();
  if (listener) RemoveClockListener(listener);
  return result;
}

}  // namespace ko

BOOL CloseHandle(HANDLE h) {
  std::shared_ptr<ko::KernelObject> obj;
  bool last = false;
  {
    std::lock_guard<std::mutex> lock(ko::g_tableMutex);
    auto it = ko::g_table.find(reinterpret_cast<uintptr_t>(h));
    if (it == ko::g_table.end()) {
      SetLastError(ERROR_INVALID_HANDLE);
      return FALSE;
    }
    obj = it->second;
    ko::g_table.erase(it);
    last = --ko::g_refs[obj.get()] == 0;
    if (last) ko::g_refs.erase(obj.get());
  }
  if (last) obj->OnClose();
  return TRUE;
}

DWORD WaitForSingleObject(HANDLE h, DWORD milliseconds) {
  auto obj = ko::LookupHandle(h);
  if (!obj) {
    SetLastError(ERROR_INVALID_HANDLE);
    return WAIT_FAILED;
  }
  return ko::WaitForObjects(&obj, 1, FALSE, milliseconds);
}

DWORD WaitForMultipleObjects(DWORD count, const HANDLE* handles, BOOL waitAll, DWORD milliseconds) {
  if (!handles || count == 0 || count > 64) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return WAIT_FAILED;
  }
  std::vector<std::shared_ptr<ko::KernelObject>> objs;
  if (!ko::LookupHandles(handles, count, &objs)) return WAIT_FAILED;
  return ko::WaitForObjects(objs.data(), count, waitAll, milliseconds);
}

BOOL DuplicateHandle(HANDLE, HANDLE src, HANDLE, HANDLE* dst, DWORD, BOOL, DWORD) {
  auto obj = ko::LookupHandle(src);
  if (!obj || !dst) {
    SetLastError(ERROR_INVALID_HANDLE);
    return FALSE;
  }
  *dst = ko::RegisterHandle(obj);
  return TRUE;
}

BOOL ReadFile(HANDLE h, LPVOID buffer, DWORD size, LPDWORD read, LPVOID) {
  auto obj = ko::LookupHandle(h);
  if (!obj) {
    SetLastError(ERROR_INVALID_HANDLE);
    return FALSE;
  }
  return obj->Read(buffer, size, read);
}

BOOL WriteFile(HANDLE h, LPCVOID buffer, DWORD size, LPDWORD written, LPVOID) {
  auto obj = ko::LookupHandle(h);
  if (!obj) {
    SetLastError(ERROR_INVALID_HANDLE);
    return FALSE;
  }
  return obj->Write(buffer, size, written);
}

BOOL FlushFileBuffers(HANDLE h) {
  auto obj = ko::LookupHandle(h);
  if (!obj) {
    SetLastError(ERROR_INVALID_HANDLE);
    return FALSE;
  }
  return obj->Flush();
}

DWORD GetCurrentThreadId() { return ko::CurrentThreadId(); }
