// Price series of the simulated market: the daily model (ten years and more
// of daily bars with ex-rights dates) and the intraday day series (trades,
// trial matches, odd lots) built so that it agrees exactly with the day's
// bar: same open, high, low, close and volume.
#pragma once

#include <cstdint>
#include <memory>
#include <mutex>
#include <vector>

#include "market/core.h"
#include "market/ladder.h"
#include "market/universe.h"

namespace market {

constexpr int kHistoryStart = 20140102;

struct DayBar {
  int date = 0;      // trading date
  int ref = 0;       // reference price (previous close, less the dividend on an ex-date)
  int open = 0, high = 0, low = 0, close = 0;
  int64_t volume = 0;  // in the symbol's volume units
  int dividend = 0;    // cash dividend going ex on this date (price units), 0 none
};

// One trade. t is seconds from 00:00 of the trading date (negative for the
// evening before).
struct Trade {
  int32_t t;
  int32_t price;
  int32_t vol;
  int32_t cumVol;
  int32_t high;
  int32_t low;
  int32_t inVol;   // cumulative volume traded at the bid
  int32_t outVol;  // cumulative volume traded at the ask
  int32_t count;   // 1-based trade number
  uint8_t side;    // 1 at the bid, 2 at the ask
  int64_t amount;  // cumulative price x volume (raw scaled units)
};

// A trial match (pre-open or closing auction) or an odd-lot match.
struct Match {
  int32_t t;
  int32_t price;
  int32_t vol;     // trial: matched volume so far; odd lots: shares
  int32_t bid;
  int32_t ask;
  uint8_t side;
};

struct MinuteBar {
  int32_t t;  // end of the minute
  int32_t open, high, low, close;
  int32_t vol;
  int32_t lastTrade;  // 1-based number of the minute's last trade
  int64_t amount;
};

struct DaySeries {
  int date = 0;
  DayBar bar;
  const SpreadTable* table = nullptr;
  int limitUp = kMissing, limitDown = kMissing;
  std::vector<Trade> trades;
  std::vector<MinuteBar> minutes;
  std::vector<Match> trials;     // pre-open and closing-auction trial matches
  std::vector<Match> oddTrials;  // odd-lot trial matches
  std::vector<Match> odd;        // odd-lot matches
  int oddRef = 0;                // odd-lot reference
  size_t Bytes() const;
};

// Daily bars of a symbol, oldest first, from kHistoryStart (or the listing)
// up to and including `through`. Thread-safe; results are cached.
std::vector<DayBar> DailyBars(const SymbolDef& def, int through);
// One day's bar; false when the date is not a trading day of the symbol.
bool DailyBarOf(const SymbolDef& def, int date, DayBar& out);
// The day series of a trading date (built, not cached).
std::shared_ptr<DaySeries> BuildDaySeries(const SymbolDef& def, int date);

// Adjustment factors: for each bar, the factor that turns its raw prices
// into prices comparable with the newest bar (1 after the last ex-date).
std::vector<double> AdjustFactors(const std::vector<DayBar>& bars);

// Minute label of a trade: the end of its minute (an exact boundary belongs
// to the minute it ends; the session's first second to the first minute).
int32_t MinuteLabel(int32_t t, int32_t segStart);

// The first trading day of a symbol (its listing for derivatives).
int FirstTradingDay(const SymbolDef& def);
// The last trading day (expiry), 0 when open-ended.
int LastTradingDay(const SymbolDef& def);

}  // namespace market
