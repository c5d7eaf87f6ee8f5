// Kernel-object handles: one table for events, mutexes, threads, processes,
// files and pipes, with CloseHandle, the wait functions and ReadFile/WriteFile.
// An area adds a kind of object by deriving from KernelObject.
#pragma once

#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "base/wintypes.h"

namespace ko {

class KernelObject {
 public:
  virtual ~KernelObject() = default;
  virtual const char* Kind() const = 0;

  // Waitable objects. Both are called with WaitLock() held. Signalled() tells
  // whether a wait by thread `tid` is satisfied now; Acquire() takes what the
  // wait consumes (resets an auto-reset event, owns a mutex, takes a count).
  virtual bool IsWaitable() const { return false; }
  virtual bool Signalled(DWORD tid) const { return false; }
  virtual void Acquire(DWORD tid) {}
  // True when the object was abandoned (a mutex whose owner ended).
  virtual bool TakeAbandoned() { return false; }
  // Called with WaitLock() held when thread `tid` begins and ends a wait on
  // the object (PulseEvent releases only the threads waiting at that moment).
  virtual void WaitBegin(DWORD tid) {}
  virtual void WaitEnd(DWORD tid) {}

  // I/O objects. The defaults fail with ERROR_INVALID_FUNCTION.
  virtual BOOL Read(void* buffer, DWORD size, DWORD* read);
  virtual BOOL Write(const void* buffer, DWORD size, DWORD* written);
  virtual BOOL Flush();
  // The descriptor a started process gets when the handle is one of its
  // standard handles (STARTF_USESTDHANDLES); -1 when it cannot be one.
  virtual int ChildDescriptor() const { return -1; }
  // Called when the last handle to the object is closed.
  virtual void OnClose() {}
};

// Adds an object to the table and returns its new handle.
HANDLE RegisterHandle(std::shared_ptr<KernelObject> object);
// The object behind a handle, or nullptr (also for INVALID_HANDLE_VALUE).
std::shared_ptr<KernelObject> LookupHandle(HANDLE h);
template <typename T>
std::shared_ptr<T> LookupHandleAs(HANDLE h) {
  return std::dynamic_pointer_cast<T>(LookupHandle(h));
}
// The objects behind `count` handles, appended to `out` in order; false (with
// ERROR_INVALID_HANDLE) when one of them is not a handle.
bool LookupHandles(const HANDLE* handles, DWORD count, std::vector<std::shared_ptr<KernelObject>>* out);

// Every change that can satisfy a wait must happen under WaitLock() and be
// followed by NotifyWaiters().
std::mutex& WaitLock();
void NotifyWaiters();

// Consulted with WaitLock() held each time a wait looks at its objects: while
// it returns true for the waiting thread (a suspended thread), the wait takes
// nothing and does not end. Whoever changes the answer calls NotifyWaiters().
using WaitHoldCheck = bool (*)(DWORD tid);
void SetWaitHoldCheck(WaitHoldCheck check);

// Waits on objects directly (without handles), as the wait functions do.
DWORD WaitForObjects(const std::shared_ptr<KernelObject>* objects, DWORD count, BOOL waitAll, DWORD milliseconds);

DWORD CurrentThreadId();

}  // namespace ko

BOOL CloseHandle(HANDLE h);
DWORD WaitForSingleObject(HANDLE h, DWORD milliseconds);
DWORD WaitForMultipleObjects(DWORD count, const HANDLE* handles, BOOL waitAll, DWORD milliseconds);
BOOL DuplicateHandle(HANDLE srcProcess, HANDLE src, HANDLE dstProcess, HANDLE* dst, DWORD access, BOOL inherit,
                     DWORD options);
BOOL ReadFile(HANDLE h, LPVOID buffer, DWORD size, LPDWORD read, LPVOID overlapped);
BOOL WriteFile(HANDLE h, LPCVOID buffer, DWORD size, LPDWORD written, LPVOID overlapped);
BOOL FlushFileBuffers(HANDLE h);
DWORD GetCurrentThreadId();
