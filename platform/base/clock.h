// The one clock behind GetTickCount, timers, CTime::GetCurrentTime and
// GetLocalTime. Real by default; KO_SIM_TIME / KO_SIM_SPEED start it at a
// given local time and speed; tests install a VirtualClock.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>

#include "base/wintypes.h"

namespace ko {

class ClockSource {
 public:
  virtual ~ClockSource() = default;
  // Wall time: milliseconds since 1970-01-01 UTC.
  virtual int64_t WallMs() const = 0;
  // Monotonic milliseconds since an arbitrary start (GetTickCount's source).
  virtual uint64_t TickMs() const = 0;
  virtual bool IsVirtual() const { return false; }
};

class RealClock : public ClockSource {
 public:
  int64_t WallMs() const override;
  uint64_t TickMs() const override;
};

// Starts at a chosen wall time and runs at `speed` times real time.
class ScaledClock : public ClockSource {
 public:
  ScaledClock(int64_t startWallMs, double speed);
  int64_t WallMs() const override;
  uint64_t TickMs() const override;

 private:
  int64_t m_startWall;
  double m_speed;
  uint64_t m_startSteady;
};

// Moves only when told to. Advance() notifies the clock listeners, through
// which the window layer fires due timers in order.
class VirtualClock : public ClockSource {
 public:
  explicit VirtualClock(int64_t wallMs = 0, uint64_t tickMs = 1000);
  int64_t WallMs() const override;
  uint64_t TickMs() const override;
  bool IsVirtual() const override { return true; }
  void SetWallMs(int64_t wallMs);
  void SetTickMs(uint64_t tickMs);
  // Moves both wall and tick time forward.
  void Advance(uint64_t ms);

 private:
  mutable std::mutex m_mutex;
  int64_t m_wall;
  uint64_t m_tick;
};

ClockSource& Clock();
// Installs a clock (nullptr restores the default real clock).
void SetClock(std::shared_ptr<ClockSource> clock);
std::shared_ptr<ClockSource> GetClockPtr();
// Chooses the clock from KO_SIM_TIME ("2026-12-17T10:30:00", local time) and
// KO_SIM_SPEED (factor, default 1). Returns false when KO_SIM_TIME is bad.
bool InitClockFromEnvironment();
// Called after a virtual clock moves or any clock is installed.
int AddClockListener(std::function<void()> fn);
void RemoveClockListener(int id);
void NotifyClockListeners();

}  // namespace ko

DWORD GetTickCount();
ULONGLONG GetTickCount64();
void GetLocalTime(SYSTEMTIME* st);
void GetSystemTime(SYSTEMTIME* st);
