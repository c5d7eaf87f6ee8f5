// The simulated market engine: where a symbol stands at a moment, its cached
// day series, its quote fields and tick lists, its history and its
// technical-data series. Every value is a pure function of (symbol, trading
// date, second, seed); caches only remember what was computed.
//
// Conventions: prices are integers scaled by 10^decimals; a missing int is
// kMissing (-2147483648), a missing double kMissingDouble; a tick time is the
// second of the day, 1..86400 (midnight is 86400 of the day before); dates
// are yyyymmdd.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "market/series.h"
#include "market/universe.h"

namespace market {

// Where a symbol stands at a moment.
struct Position {
  int date = 0;      // the trading date current at the moment
  int32_t t = 0;     // seconds from 00:00 of that date
  int64_t abs = 0;   // the moment, Taipei seconds since 1970
};

// Calendar date and second of the day (1..86400) of a time of a trading date.
void SplitTime(int tradingDate, int32_t t, int& calendarDate, int& secOfDay);
// The time t of a calendar moment relative to a trading date.
int32_t JoinTime(int tradingDate, int calendarDate, int secOfDay);

class Engine {
 public:
  static Engine& Get();

  Position PositionOf(const SymbolDef& def, int64_t abs) const;
  // The day series of a trading date, cached (least recently used ones are
  // dropped beyond the budget).
  std::shared_ptr<const DaySeries> Day(const SymbolDef& def, int date);
  void SetCacheBudget(size_t bytes);
  size_t CachedBytes() const;
  void ClearCache();

 private:
  Engine();
  struct Impl;
  std::unique_ptr<Impl> m_impl;
};

// ---- Quote snapshot ----
// A symbol as it stands at one moment. Reading fields does not move it;
// Refresh() moves it to a new moment.
class Snapshot {
 public:
  Snapshot() = default;
  explicit Snapshot(const SymbolDef* def, int64_t abs = NowAbs());
  void Refresh(int64_t abs = NowAbs());
  bool IsValid() const { return m_def && m_def->quoted && m_day; }
  const SymbolDef* Def() const { return m_def; }
  const Position& Pos() const { return m_pos; }
  const DaySeries* Day() const { return m_day.get(); }
  // Index of the newest trade at the moment, -1 before the first.
  int TradeIndex() const { return m_trade; }

  // Integer field; kMissing when the symbol has none.
  int Field(int field) const;
  double DoubleField(int field) const;
  // Text fields (id, names, related ids...); empty when none.
  bool TextField(int field, std::string& text) const;

  // Tick lists: entries of a kind at the moment, 0-based from the oldest.
  int TickCount(int kind) const;
  int TickField(int kind, int index, int field) const;
  double DoubleTickField(int kind, int index, int field) const;
  bool TickText(int kind, int index, int field, std::string& text) const;
  // Tick kinds this symbol has at all.
  bool HasTickKind(int kind) const;

  // Book level (1-based) of a side; false beyond the book or a limit.
  bool BookLevel(bool bid, int level, int& price, int& volume) const;
  int BookDepth() const;
  int Status() const;       // field 5
  int SessionCode() const;  // field 714: 0 before, 1 trading, 2 auction, 3 closed, 4 night
  int SessionState() const; // 0 before, 1 pre-open, 2 trading, 3 closing auction, 4 closed

 private:
  void Bind();
  int QuoteField(int f) const;
  int TrialField(int f) const;
  int OddField(int f) const;
  int StatsField(int f, int32_t t) const;
  int FlowField(int f) const;
  int DerivField(int f) const;
  int OddIndex() const;
  int TrialIndex() const;
  int OddTrialIndex() const;
  void PriceVolume() const;  // builds m_pv, ascending prices
  void LargeTrades() const;  // builds m_large
  struct Flow;                   // trade flow by size class, up to the moment
  const Flow& MoneyFlow() const;  // builds m_flow

  const SymbolDef* m_def = nullptr;
  std::shared_ptr<const DaySeries> m_day;
  std::shared_ptr<const DaySeries> m_prev;  // the trading date before (yesterday's volume)
  Position m_pos;
  int m_trade = -1;
  int m_minute = -1;  // index of the newest minute bar
  struct PvEntry {
    int price;
    int64_t vol, inVol, outVol;
  };
  mutable std::vector<PvEntry> m_pv;
  mutable bool m_pvBuilt = false;
  mutable std::vector<int> m_large;  // indices of the large and super trades so far
  mutable bool m_largeBuilt = false;
  mutable std::shared_ptr<const Flow> m_flow;
};

// ---- History ----
// One bar of any frequency, the 48-byte record of the quote library.
struct HistBar {
  int32_t date;      // trading date
  int32_t calDate;   // calendar date (0: same as the trading date)
  int32_t time;      // hhmmss (0 for a day or longer)
  int32_t reserved0;
  double volume;
  int32_t seq;       // trade number for tick bars, else 0
  int32_t close;
  int32_t open;
  int32_t high;
  int32_t low;
  int32_t reserved1;
};
static_assert(sizeof(HistBar) == 48, "history bar record is 48 bytes");

// Frequencies: 1 tick, the minute codes, 8 day, 9 week, 10 month, 11-13
// adjusted day/week/month, 14 quarter, 15 half year, 16 year.
bool IsHistoryFrequency(int freq);
int FrequencyMinutes(int freq);  // 0 for tick and the long ones
// All bars of a frequency up to the moment (oldest first). Long frequencies
// cover the whole history; intraday ones the last 20 trading days and today.
std::vector<HistBar> HistoryBars(const SymbolDef& def, int freq, int64_t abs);
// Days of intraday history kept.
constexpr int kIntradayHistoryDays = 20;

// Technical-data series: records {int date; 4 unused bytes; double v[n]}.
// The value count of a type (0: unsupported).
int TADataValueCount(int type);
std::vector<int> TADataTypes();
// Records of a type and frequency up to the moment, as raw bytes; n is the
// value count.
std::vector<uint8_t> TAData(const SymbolDef& def, int type, int freq, int64_t abs, int& n, int& count);

// ---- Current trading date of a symbol ----
int CurrentTradingDate(const SymbolDef& def, int64_t abs = NowAbs());

}  // namespace market
