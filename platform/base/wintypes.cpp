#include "base/wintypes.h"

#include <cstdint>

namespace {
thread_local DWORD t_lastError = 0;
}

DWORD GetLastError() { return t_lastError; }
void SetLastError(DWORD code) { t_lastError = code; }

int MulDiv(int number, int numerator, int denominator) {
  // Windows rounds half away from zero and returns -1 on a zero divisor or overflow.
  if (denominator == 0) return -1;
  int64_t prod = int64_t(number) * numerator;
  int64_t den = denominator;
  bool neg = (prod < 0) != (den < 0);
  int64_t ap = prod < 0 ? -prod : prod;
  int64_t ad = den < 0 ? -den : den;
  int64_t q = (ap + ad / 2) / ad;
  int64_t r = neg ? -q : q;
  if (r > INT32_MAX || r < INT32_MIN) return -1;
  return int(r);
}
