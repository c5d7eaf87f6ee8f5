#include "koUtil/VODOzez.h"

#include <climits>
#include <cmath>
#include <string>

namespace {
long long Power(int base, int exp) {
  long long r = 1;
  for (int i = 0; i < exp && r < LLONG_MAX / (base > 1 ? base : 2); ++i) r *= base;
  return r;
}
}  // namespace

long VODOzez::puGetDecimalBase(int decimals) { return long(Power(10, decimals)); }

double VODOzez::puNormalizePrice(long price, int base, int decimals) {
  return double(price) / double(Power(base > 1 ? base : 10, decimals));
}

long VODOzez::puDeNormalizePrice(double value, int base, int decimals) {
  return long(std::llround(value * double(Power(base > 1 ? base : 10, decimals))));
}

void VODOzez::puFormatPrice(long price, int base, int decimals, int shownDecimals, CString& text) {
  if (base < 2) base = 10;
  if (decimals < 0) decimals = 0;
  if (shownDecimals < 0) shownDecimals = 0;
  bool negative = price < 0;
  unsigned long long v = negative ? 0ULL - (unsigned long long)(long long)price : (unsigned long long)price;
  // Bring v to `shownDecimals` decimal places.
  if (shownDecimals < decimals) {
    unsigned long long div = (unsigned long long)Power(base, decimals - shownDecimals);
    v = (v + div / 2) / div;
  } else {
    v *= (unsigned long long)Power(base, shownDecimals - decimals);
  }
  unsigned long long scale = (unsigned long long)Power(base, shownDecimals);
  std::string s = std::to_string(v / scale);
  if (shownDecimals > 0) {
    std::string frac = std::to_string(v % scale);
    s += "." + std::string(size_t(shownDecimals) - frac.size(), '0') + frac;
  }
  if (negative && v != 0) s.insert(s.begin(), '-');
  text = s.c_str();
}

bool CDataTypeConvert::DoubleToLong(const double& value, bool round, long& out) {
  if (std::isnan(value) || std::isinf(value) || value == -2147483648.0) return false;
  double r = round ? std::round(value) : std::trunc(value);
  if (r < double(LONG_MIN) || r >= double(LONG_MAX)) return false;
  out = long(r);
  return true;
}
