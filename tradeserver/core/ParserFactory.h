// The parser factory: a (Cmd, SubCmd) pair under the market bits gives the
// request objects of its row of the table. The list owns what is appended;
// the caller destroys the objects through their virtual destructor.
#pragma once

#include "afx.h"

namespace ts {

// Market bits of the session.
enum : DWORD {
  kMarketBitStock = 1,
  kMarketBitsFutures = 2 | 4 | 8,
  kMarketBitHK = 16,
};

BOOL CreateParsers(DWORD marketBits, int cmd, int subCmd, CPtrArray& list);
BOOL CreateAccountParsers(int subCmd, CPtrArray& list);
BOOL CreateStockParsers(int subCmd, CPtrArray& list);
BOOL CreateUnderwritingParsers(int subCmd, CPtrArray& list);
BOOL CreateFuturesParsers(int subCmd, CPtrArray& list);
BOOL CreateHKParsers(int subCmd, CPtrArray& list);
BOOL CreateMixParsers(int subCmd, CPtrArray& list);

}  // namespace ts
