#include "base/clock.h"

#include <chrono>
#include <cstdlib>
#include <ctime>
#include <map>

namespace ko {
namespace {

uint64_t steady_ms() {
  using namespace std::chrono;
  return uint64_t(duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count());
}

std::mutex g_clockMutex;
std::shared_ptr<ClockSource> g_clock;
std::mutex g_listenerMutex;
std::map<int, std::function<void()>> g_listeners;
int g_nextListener = 1;

}  // namespace

int64_t RealClock::WallMs() const {
  using namespace std::chrono;
  return duration_cast<milliseconds>(system_clock::now().time_since_epoch()).count();
}

uint64_t RealClock::TickMs() const { return steady_ms(); }

ScaledClock::ScaledClock(int64_t startWallMs, double speed)
    : m_startWall(startWallMs), m_speed(speed > 0 ? speed : 1.0), m_startSteady(steady_ms()) {}

int64_t ScaledClock::WallMs() const {
  return m_startWall + int64_t(double(steady_ms() - m_startSteady) * m_speed);
}

uint64_t ScaledClock::TickMs() const {
  return m_startSteady + uint64_t(double(steady_ms() - m_startSteady) * m_speed);
}

VirtualClock::VirtualClock(int64_t wallMs, uint64_t tickMs) : m_wall(wallMs), m_tick(tickMs) {}

int64_t VirtualClock::WallMs() const {
  std::lock_guard<std::mutex> lock(m_mutex);
  return m_wall;
}

uint64_t VirtualClock::TickMs() const {
  std::lock_guard<std::mutex> lock(m_mutex);
  return m_tick;
}

void VirtualClock::SetWallMs(int64_t wallMs) {
  {
    std::lock_guard<std::mutex> lock(m_mutex);
    m_wall = wallMs;
  }
  NotifyClockListeners();
}

void VirtualClock::SetTickMs(uint64_t tickMs) {
  std::lock_guard<std::mutex> lock(m_mutex);
  m_tick = tickMs;
}

void VirtualClock::Advance(uint64_t ms) {
  {
    std::lock_guard<std::mutex> lock(m_mutex);
    m_wall += int64_t(ms);
    m_tick += ms;
  }
  NotifyClockListeners();
}

std::shared_ptr<ClockSource> GetClockPtr() {
  std::lock_guard<std::mutex> lock(g_clockMutex);
  if (!g_clock) g_clock = std::make_shared<RealClock>();
  return g_clock;
}

ClockSource& Clock() {
  // The installed clock lives until replaced; callers do not keep the reference.
  return *GetClockPtr();
}

void SetClock(std::shared_ptr<ClockSource> clock) {
  {
    std::lock_guard<std::mutex> lock(g_clockMutex);
    g_clock = clock ? std::move(clock) : std::make_shared<RealClock>();
  }
  NotifyClockListeners();
}

bool InitClockFromEnvironment() {
  const char* when = std::getenv("KO_SIM_TIME");
  const char* speedText = std::getenv("KO_SIM_SPEED");
  double speed = 1.0;
  if (speedText && *speedText) {
    char* end = nullptr;
    double v = std::strtod(speedText, &end);
    if (end && *end == '\0' && v > 0) speed = v;
  }
  if (!when || !*when) {
    if (speed != 1.0) SetClock(std::make_shared<ScaledClock>(RealClock().WallMs(), speed));
    return true;
  }
  struct tm tmv = {};
  int y, mo, d, h = 0, mi = 0, s = 0;
  int n = std::sscanf(when, "%d-%d-%dT%d:%d:%d", &y, &mo, &d, &h, &mi, &s);
  if (n < 3) n = std::sscanf(when, "%d-%d-%d %d:%d:%d", &y, &mo, &d, &h, &mi, &s);
  if (n < 3 || mo < 1 || mo > 12 || d < 1 || d > 31 || h < 0 || h > 23 || mi < 0 || mi > 59 || s < 0 || s > 60)
    return false;
  tmv.tm_year = y - 1900;
  tmv.tm_mon = mo - 1;
  tmv.tm_mday = d;
  tmv.tm_hour = h;
  tmv.tm_min = mi;
  tmv.tm_sec = s;
  tmv.tm_isdst = -1;
  time_t t = std::mktime(&tmv);
  if (t == time_t(-1)) return false;
  SetClock(std::make_shared<ScaledClock>(int64_t(t) * 1000, speed));
  return true;
}

int AddClockListener(std::function<void()> fn) {
  std::lock_guard<std::mutex> lock(g_listenerMutex);
  int id = g_nextListener++;
  g_listeners[id] = std::move(fn);
  return id;
}

void RemoveClockListener(int id) {
  std::lock_guard<std::mutex> lock(g_listenerMutex);
  g_listeners.erase(id);
}

void NotifyClockListeners() {
  std::map<int, std::function<void()>> copy;
  {
    std::lock_guard<std::mutex> lock(g_listenerMutex);
    copy = g_listeners;
  }
  for (auto& [id, fn] : copy) fn();
}

}  // namespace ko

DWORD GetTickCount() { return DWORD(ko::Clock().TickMs() & 0xFFFFFFFFu); }
ULONGLONG GetTickCount64() { return ko::Clock().TickMs(); }

namespace {
void fill_systemtime(SYSTEMTIME* st, bool local) {
  if (!st) return;
  int64_t ms = ko::Clock().WallMs();
  time_t t = time_t(ms / 1000);
  if (ms < 0 && ms % 1000) --t;
  struct tm tmv = {};
  if (local) localtime_r(&t, &tmv);
  else gmtime_r(&t, &tmv);
  st->wYear = WORD(tmv.tm_year + 1900);
  st->wMonth = WORD(tmv.tm_mon + 1);
  st->wDayOfWeek = WORD(tmv.tm_wday);
  st->wDay = WORD(tmv.tm_mday);
  st->wHour = WORD(tmv.tm_hour);
  st->wMinute = WORD(tmv.tm_min);
  st->wSecond = WORD(tmv.tm_sec);
  st->wMilliseconds = WORD(((ms % 1000) + 1000) % 1000);
}
}  // namespace

void GetLocalTime(SYSTEMTIME* st) { fill_systemtime(st, true); }
void GetSystemTime(SYSTEMTIME* st) { fill_systemtime(st, false); }
