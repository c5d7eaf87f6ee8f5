// Edition tests on the APPID text (exact, case-sensitive comparison).
//
// The base editions (the main product family) are "KOP", "KOPZRLITE" and
// "KOPUS". Every other non-empty APPID names a trade-base edition, one
// built for a brokerage's trading line ("KOPBRVN", "KOPGRW", "ZIREVO",
// ...). An empty APPID is neither.
#pragma once

#include "base/cstring.h"

class CAPInfoUtil {
 public:
  static BOOL IsZRBase(const char* appId);
  static BOOL IsTradeBase(const char* appId);
};
