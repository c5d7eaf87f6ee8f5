// Process memory counters and the working-set calls (see process.h).
#include <malloc.h>
#include <unistd.h>

#include <fstream>
#include <mutex>
#include <sstream>
#include <string>

#include "base/process.h"

namespace {

std::mutex g_limitsMutex;
SIZE_T g_minimum = 200 * 1024;
SIZE_T g_maximum = 1380 * 1024;

bool IsThisProcess(HANDLE process) { return process && GetProcessId(process) == DWORD(::getpid()); }

// A "Name:   123 kB" line of /proc/<pid>/status, in bytes.
SIZE_T StatusBytes(const std::string& status, const char* name) {
  std::istringstream in(status);
  std::string line;
  std::string key = std::string(name) + ":";
  while (std::getline(in, line)) {
    if (line.compare(0, key.size(), key) != 0) continue;
    std::istringstream v(line.substr(key.size()));
    unsigned long long kb = 0;
    v >> kb;
    return SIZE_T(kb) * 1024;
  }
  return 0;
}

}  // namespace

BOOL GetProcessMemoryInfo(HANDLE process, PPROCESS_MEMORY_COUNTERS counters, DWORD cb) {
  if (!counters || cb < sizeof(PROCESS_MEMORY_COUNTERS)) {
    SetLastError(ERROR_INSUFFICIENT_BUFFER);
    return FALSE;
  }
  DWORD pid = GetProcessId(process);
  if (pid == 0) {
    SetLastError(ERROR_INVALID_HANDLE);
    return FALSE;
  }
  std::string dir = "/proc/" + std::to_string(pid);
  std::ifstream in(dir + "/status");
  if (!in) {
    SetLastError(ERROR_ACCESS_DENIED);
    return FALSE;
  }
  std::stringstream s;
  s << in.rdbuf();
  std::string status = s.str();
  PROCESS_MEMORY_COUNTERS c = {};
  c.cb = sizeof c;
  c.WorkingSetSize = StatusBytes(status, "VmRSS");
  c.PeakWorkingSetSize = StatusBytes(status, "VmHWM");
  if (c.PeakWorkingSetSize < c.WorkingSetSize) c.PeakWorkingSetSize = c.WorkingSetSize;
  c.PagefileUsage = StatusBytes(status, "RssAnon") + StatusBytes(status, "VmSwap");
  c.PeakPagefileUsage = StatusBytes(status, "VmPeak");
  if (c.PeakPagefileUsage < c.PagefileUsage) c.PeakPagefileUsage = c.PagefileUsage;
  // Fields 10 and 12 of /proc/<pid>/stat: minor and major faults.
  std::ifstream st(dir + "/stat");
  std::string all((std::istreambuf_iterator<char>(st)), {});
  size_t close = all.rfind(')');
  if (close != std::string::npos) {
    std::istringstream f(all.substr(close + 2));
    std::string field;
    unsigned long long minor = 0, major = 0;
    for (int i = 3; f >> field; ++i) {
      if (i == 10) minor = std::stoull(field);
      if (i == 12) {
        major = std::stoull(field);
        break;
      }
    }
    c.PageFaultCount = DWORD(minor + major);
  }
  *counters = c;
  return TRUE;
}

BOOL GetProcessWorkingSetSize(HANDLE process, SIZE_T* minimum, SIZE_T* maximum) {
  if (!IsThisProcess(process) || !minimum || !maximum) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  std::lock_guard<std::mutex> lock(g_limitsMutex);
  *minimum = g_minimum;
  *maximum = g_maximum;
  return TRUE;
}

BOOL SetProcessWorkingSetSize(HANDLE process, SIZE_T minimum, SIZE_T maximum) {
  if (!IsThisProcess(process)) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  if (minimum == SIZE_T(-1) && maximum == SIZE_T(-1)) return EmptyWorkingSet(process);
  if (minimum > maximum) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  std::lock_guard<std::mutex> lock(g_limitsMutex);
  g_minimum = minimum;
  g_maximum = maximum;
  return TRUE;
}

BOOL EmptyWorkingSet(HANDLE process) {
  if (!IsThisProcess(process)) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  ::malloc_trim(0);
  return TRUE;
}
