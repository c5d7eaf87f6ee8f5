#include "market/core.h"

#include <atomic>
#include <cstdlib>

#include "base/clock.h"

namespace market {

namespace {
uint64_t SeedFromEnvironment() {
  if (const char* s = std::getenv("KO_SIM_SEED")) {
    char* end = nullptr;
    unsigned long long v = std::strtoull(s, &end, 10);
    if (end && end != s && *end == 0) return v;
  }
  return 1;
}
std::atomic<uint64_t>& SeedCell() {
  static std::atomic<uint64_t> seed{SeedFromEnvironment()};
  return seed;
}
}  // namespace

uint64_t Seed() { return SeedCell().load(std::memory_order_relaxed); }
void SetSeed(uint64_t seed) { SeedCell().store(seed, std::memory_order_relaxed); }

uint64_t HashText(std::string_view text) {
  uint64_t h = 1469598103934665603ull;
  for (unsigned char c : text) {
    h ^= c;
    h *= 1099511628211ull;
  }
  return Mix(h);
}


int DaysFromCivil(int y, int m, int d) {
  y -= m <= 2;
  const int era = (y >= 0 ? y : y - 399) / 400;
  const unsigned yoe = unsigned(y - era * 400);
  const unsigned doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
  const unsigned doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
  return era * 146097 + int(doe) - 719468;
}

void CivilFromDays(int z, int& y, int& m, int& d) {
  z += 719468;
  const int era = (z >= 0 ? z : z - 146096) / 146097;
  const unsigned doe = unsigned(z - era * 146097);
  const unsigned yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
  y = int(yoe) + era * 400;
  const unsigned doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
  const unsigned mp = (5 * doy + 2) / 153;
  d = int(doy - (153 * mp + 2) / 5 + 1);
  m = int(mp < 10 ? mp + 3 : mp - 9);
  y += m <= 2;
}

int DateToDays(int yyyymmdd) { return DaysFromCivil(yyyymmdd / 10000, yyyymmdd / 100 % 100, yyyymmdd % 100); }

int DaysToDate(int days) {
  int y, m, d;
  CivilFromDays(days, y, m, d);
  return y * 10000 + m * 100 + d;
}

int AddDays(int yyyymmdd, int n) { return DaysToDate(DateToDays(yyyymmdd) + n); }

int Weekday(int yyyymmdd) {
  int days = DateToDays(yyyymmdd);
  return ((days % 7) + 7 + 4) % 7;  // 1970-01-01 was a Thursday
}

int NthWeekday(int year, int month, int weekday, int n) {
  int first = year * 10000 + month * 100 + 1;
  int wd = Weekday(first);
  int day = 1 + (weekday - wd + 7) % 7 + (n - 1) * 7;
  return year * 10000 + month * 100 + day;
}

bool IsValidDate(int v) {
  if (v < 19000101 || v > 99991231) return false;
  int y = v / 10000, m = v / 100 % 100, d = v % 100;
  if (m < 1 || m > 12 || d < 1) return false;
  return DaysToDate(DaysFromCivil(y, m, d)) == v;
}

LocalTime FromAbs(int64_t abs) {
  int64_t days = abs >= 0 ? abs / 86400 : -((-abs + 86399) / 86400);
  LocalTime t;
  t.date = DaysToDate(int(days));
  t.sec = int(abs - days * 86400);
  return t;
}

LocalTime ToTaipei(int64_t wallMs) {
  int64_t s = wallMs >= 0 ? wallMs / 1000 : -((-wallMs + 999) / 1000);
  return FromAbs(s + kTaipeiOffsetSec);
}

int64_t TaipeiToWallMs(int date, int sec) {
  return (int64_t(DateToDays(date)) * 86400 + sec - kTaipeiOffsetSec) * 1000;
}

LocalTime NowTaipei() { return ToTaipei(ko::Clock().WallMs()); }
int64_t NowAbs() { return NowTaipei().Abs(); }

}  // namespace market
