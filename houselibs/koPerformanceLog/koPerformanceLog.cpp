#include "koPerformanceLog/koPerformanceLog.h"

#include <atomic>

namespace performancelog {

namespace {
std::atomic<bool> g_enabled{false};
std::atomic<bool> g_bound{false};
std::atomic<LONGLONG> g_ticksPerMs{1};
}  // namespace

CKOLog& Channel() {
  static CKOLog* log = new CKOLog;  // used until the process ends
  return *log;
}

void SetLog(const char* folder) {
  bool bound = folder && *folder;
  Channel().storage(bound ? folder : "", bound ? "Performance" : "", "Perf", TRUE, FALSE);
  g_bound = bound;
}

void SetEnable(BOOL enable, LONGLONG ticksPerMs) {
  g_ticksPerMs = ticksPerMs >= 1 ? ticksPerMs : 1;
  g_enabled = enable != FALSE;
}

BOOL IsLogPerformance() { return g_enabled && g_bound ? TRUE : FALSE; }

LONGLONG GetFreqCounter() { return g_ticksPerMs; }

}  // namespace performancelog
