// koPerformanceLog: the performance log, a KOLog channel of its own.
//
// SetLog names the folder; SetEnable switches it on with the number of
// performance-counter ticks per millisecond, which GetFreqCounter gives back
// to callers that turn counter differences into milliseconds. While it is
// on, WriteLog writes one information line to "Performance<yyyymmdd>.log"
// in that folder (prefix "Perf"); while it is off, or before SetLog,
// WriteLog writes nothing. Every operation may be called from any thread.
#pragma once

#include <utility>

#include "KOLog/KOLog.h"
#include "base/cstring.h"
#include "base/wintypes.h"

namespace performancelog {

void SetLog(const char* folder);
void SetEnable(BOOL enable, LONGLONG ticksPerMs);
BOOL IsLogPerformance();
// Ticks per millisecond given to SetEnable (1 before, or for a value below 1).
LONGLONG GetFreqCounter();

CKOLog& Channel();
inline void WriteLog(const char* text) {
  if (IsLogPerformance()) Channel()(64).Write(text);
}
template <typename... Args>
void WriteLog(const char* format, Args&&... args) {
  if (IsLogPerformance()) Channel()(64).Write(format, std::forward<Args>(args)...);
}

}  // namespace performancelog
