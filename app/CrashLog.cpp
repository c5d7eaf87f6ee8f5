#include "app/CrashLog.h"

#include <mutex>

#include "base/paths.h"

namespace {
std::mutex g_lock;
CString g_folder;
CString g_prefix;
}  // namespace

void SetCrashLogFolder(const CString& folder) {
  ko::CreateFolders(ko::HostPath(folder.GetString()));
  std::lock_guard<std::mutex> lock(g_lock);
  g_folder = folder;
}

void SetCrashLogPrefix(const CString& prefix) {
  std::lock_guard<std::mutex> lock(g_lock);
  g_prefix = prefix;
}

CString GetCrashLogFolder() {
  std::lock_guard<std::mutex> lock(g_lock);
  return g_folder;
}

CString GetCrashLogPrefix() {
  std::lock_guard<std::mutex> lock(g_lock);
  return g_prefix;
}
