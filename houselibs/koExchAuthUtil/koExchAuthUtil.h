// koExchAuthUtil: what the user's data entitlement allows per exchange,
// read with the exchange and the symbol's session code (quote field 714:
// 0 before the session, 1 trading, 2 closing auction, 3 closed, 4 night).
//
// Entitlements of the simulated market: Taiwan (1-4), Hong Kong (7) and
// currencies (20) real time; mainland (8, 9) and US (12) delayed; the
// emerging market (4) end-of-day after its close.
#pragma once

#include "afx.h"

class CExchAuthUtil {
 public:
  // End-of-day data only.
  static BOOL IsEOD(int exch, int sessionCode);
  // Delayed quotes.
  static BOOL IsDelay(int exch, int sessionCode);
  // A Taiwan market after its close.
  static BOOL IsTWClose(int exch, int sessionCode);
  // Quotes refreshed every five seconds (the Taiwan auctions' trial
  // matches).
  static BOOL IsFiveSecReflash(int exch, int sessionCode);
  static BOOL IsInTradingTime(int exch, int sessionCode);
};
