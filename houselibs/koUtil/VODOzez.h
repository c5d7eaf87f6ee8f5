// Prices kept as integers in units of base^-decimals (base 10 for the
// decimal prices every caller passes).
//   puGetDecimalBase(d)                  10^d (1 for d <= 0)
//   puNormalizePrice(p, base, d)         p / base^d as a double
//   puDeNormalizePrice(v, base, d)       v * base^d rounded half away from 0
//   puFormatPrice(p, base, d, shown, s)  the price with `shown` decimals
//                                        (rounded half away from zero; at
//                                        least 0), e.g. 58550, 10, 2, 1 ->
//                                        "585.5"; 58550, 10, 2, 3 -> "585.500"
#pragma once

#include "base/cstring.h"

class VODOzez {
 public:
  static long puGetDecimalBase(int decimals);
  static double puNormalizePrice(long price, int base = 10, int decimals = 0);
  static long puDeNormalizePrice(double value, int base = 10, int decimals = 0);
  static void puFormatPrice(long price, int base, int decimals, int shownDecimals, CString& text);
};

// double -> long: false (value unchanged) for NaN, infinities, the missing
// mark -2147483648.0 and values outside the long range; otherwise the value
// rounded half away from zero (`round`) or cut towards zero.
class CDataTypeConvert {
 public:
  static bool DoubleToLong(const double& value, bool round, long& out);
};
