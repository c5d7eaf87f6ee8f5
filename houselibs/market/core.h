// Simulated market: shared primitives. Every market value is a pure function
// of (symbol, trading date, second, seed); these helpers give the hashing,
// the calendar arithmetic and the Taipei wall time that all of it rests on.
//
// Market times are Asia/Taipei (UTC+8, no daylight saving) whatever the
// process time zone; "now" is the platform clock ko::Clock().
#pragma once

#include <climits>
#include <cmath>
#include <cstdint>
#include <string>
#include <string_view>

namespace market {

// A missing integer value; a missing double is kMissingDouble.
constexpr int kMissing = INT_MIN;
constexpr double kMissingDouble = -2147483648.0;
// A price, bid or ask of 999999999 is a market price.
constexpr int kMarketPrice = 999999999;

// ---- Seed ----
// The seed of every random walk. KO_SIM_SEED sets it (default 1).
uint64_t Seed();
void SetSeed(uint64_t seed);

// ---- Hashing ----
inline uint64_t Mix(uint64_t x) {
  x += 0x9E3779B97F4A7C15ull;
  x = (x ^ (x >> 30)) * 0xBF58476D1CE4E5B9ull;
  x = (x ^ (x >> 27)) * 0x94D049BB133111EBull;
  return x ^ (x >> 31);
}
inline uint64_t Hash(uint64_t a, uint64_t b = 0, uint64_t c = 0, uint64_t d = 0) {
  return Mix(Mix(Mix(Mix(a) ^ b) ^ c) ^ d);
}
uint64_t HashText(std::string_view text);
// Many draws from one hash: draw i of a stream (i below 2^48) costs one mix.
inline uint64_t Draw(uint64_t base, uint64_t stream, uint64_t i = 0) {
  return Mix(base ^ (stream << 48) ^ (i & 0xFFFFFFFFFFFFull));
}
// Uniform in [0, 1).
inline double Uniform(uint64_t h) { return double(h >> 11) * (1.0 / 9007199254740992.0); }
// Close to a standard normal (mean 0, variance 1), bounded by +-3: the sum
// of three uniforms, cheap and without tails that would breach limits.
inline double Normal(uint64_t h) {
  double a = double(h & 0x1FFFFF), b = double((h >> 21) & 0x1FFFFF), c = double((h >> 42) & 0x1FFFFF);
  return ((a + b + c) * (1.0 / 2097152.0) - 1.5) * 2.0;
}
// Heavy-tailed, mean 0, variance 1: Normal(a) over the root of a chi-square
// with six degrees of freedom drawn from b, a Student t of six degrees
// (excess kurtosis about 2 with this Normal), cut at +-limit.
inline double StudentT6(uint64_t a, uint64_t b, double limit = 8.0) {
  double u = (double(b & 0x1FFFFF) + 0.5) * (double((b >> 21) & 0x1FFFFF) + 0.5) *
             (double((b >> 42) & 0x1FFFFF) + 0.5) * (1.0 / 9223372036854775808.0);
  double chi2 = -2.0 * std::log(u);
  double t = Normal(a) * std::sqrt(4.0 / chi2);
  return t > limit ? limit : t < -limit ? -limit : t;
}

// ---- Numbers ----
// 10 to the power n (n >= 0): the scale of a price with n decimals.
inline int Pow10(int n) {
  int v = 1;
  while (n-- > 0) v *= 10;
  return v;
}
// The standard normal distribution function.
inline double NormCdf(double x) { return 0.5 * std::erfc(-x * 0.7071067811865476); }

// ---- Calendar arithmetic (proleptic Gregorian) ----
int DaysFromCivil(int y, int m, int d);  // days since 1970-01-01
void CivilFromDays(int days, int& y, int& m, int& d);
int DateToDays(int yyyymmdd);
int DaysToDate(int days);
int AddDays(int yyyymmdd, int n);
int Weekday(int yyyymmdd);  // 0 Sunday .. 6 Saturday
// The n-th (1-based) `weekday` of a month, as yyyymmdd.
int NthWeekday(int year, int month, int weekday, int n);
bool IsValidDate(int yyyymmdd);

// ---- Taipei time ----
constexpr int kTaipeiOffsetSec = 8 * 3600;
struct LocalTime {
  int date = 0;  // yyyymmdd
  int sec = 0;   // second of the day, 0..86399
  // Seconds since 1970-01-01 00:00 Taipei wall time.
  int64_t Abs() const { return int64_t(DateToDays(date)) * 86400 + sec; }
};
LocalTime ToTaipei(int64_t wallMs);
LocalTime FromAbs(int64_t absSec);
int64_t TaipeiToWallMs(int date, int sec);
// The platform clock in Taipei time.
LocalTime NowTaipei();
int64_t NowAbs();

// hhmmss of a second of the day.
inline int SecToHhmmss(int sec) { return sec / 3600 * 10000 + sec / 60 % 60 * 100 + sec % 60; }
inline int HhmmToSec(int hhmm) { return hhmm / 100 * 3600 + hhmm % 100 * 60; }

}  // namespace market
