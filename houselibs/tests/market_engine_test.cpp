// The simulated market engine: calendar, ladder, sessions, series
// consistency and determinism, through the engine's own calls.
#include <gtest/gtest.h>

#include <map>

#include "market/engine.h"

using namespace market;

namespace {

int64_t At(int date, int hh, int mm, int ss = 0) { return int64_t(DateToDays(date)) * 86400 + hh * 3600 + mm * 60 + ss; }

const SymbolDef& Def(const char* id) {
  const SymbolDef* d = Universe::Get().Find(id);
  EXPECT_NE(d, nullptr) << id;
  return *d;
}

}  // namespace

TEST(MarketCalendar, WeekendsAndHolidays) {
  EXPECT_TRUE(IsTradingDay(Region::TW, 20261217));    // Thursday
  EXPECT_FALSE(IsTradingDay(Region::TW, 20261219));   // Saturday
  EXPECT_FALSE(IsTradingDay(Region::TW, 20260101));   // New Year
  EXPECT_FALSE(IsTradingDay(Region::TW, 20260217));   // lunar new year
  EXPECT_FALSE(IsTradingDay(Region::TW, 20261010));   // National Day (a Saturday anyway)
  EXPECT_TRUE(IsTradingDay(Region::US, 20261217));
  EXPECT_FALSE(IsTradingDay(Region::US, 20261126));   // Thanksgiving
  EXPECT_EQ(NextTradingDay(Region::TW, 20261218), 20261221);
  EXPECT_EQ(PrevTradingDay(Region::TW, 20261221), 20261218);
  EXPECT_EQ(TradingDayOnOrBefore(Region::TW, 20261220), 20261218);
  std::vector<int> hol = Holidays(Region::TW, 20260101, 20261231);
  EXPECT_FALSE(hol.empty());
  for (int d : hol) EXPECT_FALSE(IsTradingDay(Region::TW, d));
}

TEST(MarketLadder, TaiwanStockBands) {
  const SpreadTable& t = *FindSpreadTable(1);
  struct Case {
    int price, tick, up, down;
  } cases[] = {
      {999, 1, 1000, 998},         // 9.99
      {1000, 5, 1005, 999},        // 10.00: 0.05 above, 0.01 below
      {4995, 5, 5000, 4990},
      {5000, 10, 5010, 4995},      // 50.00
      {10000, 50, 10050, 9990},    // 100.00
      {50000, 100, 50100, 49950},  // 500.00
      {100000, 500, 100500, 99900},  // 1000.00
  };
  for (const Case& c : cases) {
    EXPECT_EQ(TickAt(t, c.price), c.tick) << c.price;
    EXPECT_EQ(StepUp(t, c.price), c.up) << c.price;
    EXPECT_EQ(StepDown(t, c.price), c.down) << c.price;
    EXPECT_TRUE(IsOnLadder(t, c.price));
  }
  EXPECT_EQ(SnapUp(t, 1003), 1005);
  EXPECT_EQ(SnapDown(t, 1003), 1000);
  EXPECT_FALSE(IsOnLadder(t, 1003));
  // Limits: +-10% of the reference, snapped inward.
  EXPECT_EQ(LimitUp(t, 116000), 127500);
  EXPECT_EQ(LimitDown(t, 116000), 104500);
  EXPECT_EQ(LimitUp(t, 4815), 5290);
  EXPECT_EQ(LimitDown(t, 4815), 4335);
}

// Every band starts and ends on a multiple of its tick, and ticks grow from
// band to band: one tick at two prices means one band between them.
TEST(MarketLadder, BandsAreWholeTicks) {
  for (int type : SpreadTableTypes()) {
    const SpreadTable& t = *FindSpreadTable(type);
    SCOPED_TRACE(type);
    for (size_t i = 0; i < t.bands.size(); ++i) {
      const Band& b = t.bands[i];
      EXPECT_EQ(b.lower % b.tick, 0);
      if (b.upper != kOpenUpper) {
        EXPECT_EQ(b.upper % b.tick, 0);
      }
      if (i > 0) {
        EXPECT_GT(b.tick, t.bands[i - 1].tick);
      }
    }
  }
}

TEST(MarketSessions, TaiwanStockDay) {
  const SymbolDef& d = Def("2330.TW");
  struct Case {
    int hh, mm, date, status, code;
  } cases[] = {
      {8, 0, 20261216, 48, 3},   // before the switch: yesterday, closed
      {8, 45, 20261217, 52, 0},  // trial matching
      {10, 0, 20261217, 48, 1},
      {13, 27, 20261217, 10, 2}, // closing auction
      {14, 0, 20261217, 48, 3},
  };
  for (const Case& c : cases) {
    Snapshot s(&d, At(20261217, c.hh, c.mm));
    EXPECT_EQ(s.Pos().date, c.date) << c.hh << ":" << c.mm;
    EXPECT_EQ(s.Field(5), c.status) << c.hh << ":" << c.mm;
    EXPECT_EQ(s.Field(714), c.code) << c.hh << ":" << c.mm;
  }
  Snapshot trial(&d, At(20261217, 8, 45));
  EXPECT_GT(trial.Field(467), 0);
  EXPECT_EQ(trial.Field(48), kMissing);
  EXPECT_GT(trial.TickCount(49), 0);
  Snapshot close(&d, At(20261217, 13, 27));
  EXPECT_GT(close.Field(467), 0);
  Snapshot after(&d, At(20261217, 14, 0));
  EXPECT_EQ(after.Field(467), kMissing);
  EXPECT_EQ(after.Field(48), after.Day()->bar.close);
  // The closing auction trade comes at 13:30:00.
  EXPECT_EQ(after.Field(47), 13 * 3600 + 30 * 60);
  EXPECT_EQ(d.session, SessionKind::TwStock);
  EXPECT_EQ(TradeTime(d, 0), 9001330);
  EXPECT_EQ(TradeTime(d, 1), 0);
}

TEST(MarketSessions, FuturesNightSessionBelongsToTheNextTradingDay) {
  const SymbolDef& d = Def("FITX*1.TF");
  // Friday evening trades for Monday.
  Snapshot fri(&d, At(20261218, 23, 0));
  EXPECT_EQ(fri.Pos().date, 20261221);
  ASSERT_GE(fri.TradeIndex(), 0);
  EXPECT_EQ(fri.TickField(1, fri.TradeIndex(), 535), 20261218);
  EXPECT_EQ(fri.Field(714), 4);
  // Between the day close and the night open: still the day's date, closed.
  Snapshot gap(&d, At(20261217, 14, 30));
  EXPECT_EQ(gap.Pos().date, 20261217);
  EXPECT_EQ(gap.SessionState(), 4);
  EXPECT_EQ(TradeTime(d, 0), 8451345);
  EXPECT_EQ(TradeTime(d, 1), 15000500);
}

TEST(MarketSeries, QuotesAreConsistentOverManySymbolsAndTimes) {
  const Universe& u = Universe::Get();
  std::vector<const SymbolDef*> picks;
  for (const SymbolDef* d : u.All())
    if (d->quoted && (d->ordinal % 37 == 0 || d->type != 1 || d->subType != 4)) picks.push_back(d);
  const int64_t times[] = {At(20261217, 9, 0, 30), At(20261217, 10, 0), At(20261217, 11, 17, 3), At(20261217, 13, 31),
                           At(20261216, 23, 10), At(20261215, 12, 5)};
  for (const SymbolDef* d : picks) {
    for (int64_t when : times) {
      Snapshot s(d, when);
      if (!s.IsValid() || s.TradeIndex() < 0) continue;
      SCOPED_TRACE(d->id + " @" + std::to_string(when));
      int o = s.Field(7), h = s.Field(8), l = s.Field(9), c = s.Field(48);
      EXPECT_LE(l, o);
      EXPECT_LE(o, h);
      EXPECT_LE(l, c);
      EXPECT_LE(c, h);
      const SpreadTable& t = *s.Day()->table;
      if (d->type != 2) {
        EXPECT_TRUE(IsOnLadder(t, c));
        EXPECT_TRUE(IsOnLadder(t, h));
        EXPECT_TRUE(IsOnLadder(t, l));
        int bid = s.Field(49), ask = s.Field(50);
        if (bid != kMissing && ask != kMissing && d->type != 17) {
          EXPECT_LE(bid, c);
          EXPECT_GE(ask, c);
          EXPECT_LT(bid, ask);
        }
      }
      int up = s.Field(10), down = s.Field(11);
      if (up != kMissing) {
        EXPECT_LE(h, up);
        EXPECT_GE(l, down);
      }
      // Volume only grows.
      Snapshot later(d, when + 600);
      if (later.Pos().date == s.Pos().date) {
        EXPECT_GE(later.Field(52), s.Field(52));
      }
    }
  }
}

TEST(MarketSeries, DeterministicAcrossCachesAndSeeds) {
  const SymbolDef& d = Def("2454.TW");
  int64_t when = At(20261217, 11, 0);
  Snapshot a(&d, when);
  std::vector<int> fields = {6, 7, 8, 9, 48, 49, 50, 51, 52, 17, 22, 27, 32, 14, 15};
  std::vector<int> before;
  for (int f : fields) before.push_back(a.Field(f));
  Engine::Get().ClearCache();
  Snapshot b(&d, when);
  for (size_t i = 0; i < fields.size(); ++i) EXPECT_EQ(b.Field(fields[i]), before[i]) << fields[i];
  uint64_t seed = Seed();
  SetSeed(seed + 1);
  Engine::Get().ClearCache();
  std::shared_ptr<DaySeries> other = BuildDaySeries(d, 20261217);
  SetSeed(seed);
  std::shared_ptr<DaySeries> same = BuildDaySeries(d, 20261217);
  ASSERT_FALSE(same->trades.empty());
  EXPECT_EQ(same->trades.size(), a.Day()->trades.size());
  bool differs = other->trades.size() != same->trades.size();
  for (size_t i = 0; !differs && i < same->trades.size(); ++i) differs = other->trades[i].price != same->trades[i].price;
  EXPECT_TRUE(differs);
}

TEST(MarketSeries, DayOfTicksMatchesItsDailyBar) {
  for (const char* id : {"2330.TW", "2809.TW", "TSE.TW", "FITX*1.TF", "00700.HK", "030001.TW"}) {
    const SymbolDef& d = Def(id);
    std::shared_ptr<DaySeries> s = BuildDaySeries(d, 20261216);
    SCOPED_TRACE(id);
    ASSERT_FALSE(s->trades.empty());
    const Trade& last = s->trades.back();
    EXPECT_EQ(s->trades.front().price, s->bar.open);
    EXPECT_EQ(last.price, s->bar.close);
    EXPECT_EQ(last.high, s->bar.high);
    EXPECT_EQ(last.low, s->bar.low);
    EXPECT_EQ(last.cumVol, s->bar.volume);
    EXPECT_EQ(last.inVol + last.outVol, last.cumVol);
    // Yesterday's close is today's reference (no ex-date here).
    DayBar today;
    ASSERT_TRUE(DailyBarOf(d, 20261217, today));
    if (today.dividend == 0) {
      EXPECT_EQ(today.ref, s->bar.close);
    }
  }
}

TEST(MarketHistory, WeeksAggregateDaysAndFiveMinutesAggregateMinutes) {
  const SymbolDef& d = Def("2330.TW");
  int64_t now = At(20261217, 10, 0);
  std::vector<HistBar> days = HistoryBars(d, 8, now);
  std::vector<HistBar> weeks = HistoryBars(d, 9, now);
  ASSERT_GT(days.size(), 2400u);  // ten years and more
  EXPECT_EQ(days.back().date, 20261217);
  std::map<int, HistBar> byWeek;
  for (const HistBar& b : days) {
    int monday = DateToDays(b.date) - (Weekday(b.date) + 6) % 7;
    auto it = byWeek.find(monday);
    if (it == byWeek.end()) {
      byWeek[monday] = b;
      continue;
    }
    HistBar& w = it->second;
    w.high = std::max(w.high, b.high);
    w.low = std::min(w.low, b.low);
    w.close = b.close;
    w.volume += b.volume;
    w.date = b.date;
  }
  ASSERT_EQ(weeks.size(), byWeek.size());
  size_t i = 0;
  for (auto& [k, w] : byWeek) {
    const HistBar& g = weeks[i++];
    EXPECT_EQ(g.date, w.date);
    EXPECT_EQ(g.open, w.open);
    EXPECT_EQ(g.high, w.high);
    EXPECT_EQ(g.low, w.low);
    EXPECT_EQ(g.close, w.close);
    EXPECT_DOUBLE_EQ(g.volume, w.volume);
  }
  std::vector<HistBar> m1 = HistoryBars(d, 2, now), m5 = HistoryBars(d, 3, now);
  ASSERT_FALSE(m5.empty());
  std::map<std::pair<int, int>, HistBar> agg;
  for (const HistBar& b : m1) {
    int sec = b.time / 10000 * 3600 + b.time / 100 % 100 * 60;
    int end5 = 9 * 3600 + (sec - 9 * 3600 + 299) / 300 * 300;
    auto key = std::make_pair(b.date, end5);
    auto it = agg.find(key);
    if (it == agg.end()) {
      agg[key] = b;
      continue;
    }
    it->second.high = std::max(it->second.high, b.high);
    it->second.low = std::min(it->second.low, b.low);
    it->second.close = b.close;
    it->second.volume += b.volume;
  }
  ASSERT_EQ(agg.size(), m5.size());
  i = 0;
  for (auto& [k, w] : agg) {
    const HistBar& g = m5[i++];
    EXPECT_EQ(g.date, k.first);
    EXPECT_EQ(g.time / 10000 * 3600 + g.time / 100 % 100 * 60, k.second);
    EXPECT_EQ(g.open, w.open);
    EXPECT_EQ(g.high, w.high);
    EXPECT_EQ(g.low, w.low);
    EXPECT_EQ(g.close, w.close);
    EXPECT_DOUBLE_EQ(g.volume, w.volume);
  }
  // Twenty past days and today.
  EXPECT_EQ(m5.back().date, 20261217);
  EXPECT_LE(m5.back().time, 100000);
}

TEST(MarketHistory, NightBarsCarryTheirCalendarDate) {
  const SymbolDef& d = Def("FITX*1.TF");
  std::vector<HistBar> m1 = HistoryBars(d, 2, At(20261217, 10, 0));
  int night = 0;
  for (const HistBar& b : m1) {
    if (b.calDate != b.date) {
      ++night;
      EXPECT_LT(b.calDate, b.date);
      EXPECT_TRUE(b.time >= 150000 || b.time <= 50000) << b.time;
    }
  }
  EXPECT_GT(night, 100);
}

TEST(MarketHistory, AdjustedDaysFollowExRights) {
  const SymbolDef& d = Def("2412.TW");
  std::vector<DayBar> raw = DailyBars(d, 20261217);
  int exDays = 0;
  for (const DayBar& b : raw) exDays += b.dividend > 0;
  EXPECT_GE(exDays, 10);
  std::vector<HistBar> plain = HistoryBars(d, 8, At(20261217, 10, 0));
  std::vector<HistBar> adj = HistoryBars(d, 11, At(20261217, 10, 0));
  ASSERT_EQ(plain.size(), adj.size());
  EXPECT_EQ(plain.back().close, adj.back().close);
  EXPECT_LT(adj.front().close, plain.front().close);
  int n = 0, count = 0;
  std::vector<uint8_t> recs = TAData(d, 131, 8, At(20261217, 10, 0), n, count);
  EXPECT_EQ(n, 3);
  EXPECT_EQ(count, exDays);
}
