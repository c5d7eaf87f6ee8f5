// The simulated market's price paths measured over the Taiwan common stocks:
// fat tails, volatility clustering and no predictable direction in the daily
// returns, stocks moving with the index, intraday paths that follow their
// day, and the trade-by-trade facts every day keeps.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

#include "market/engine.h"

using namespace market;

namespace {

constexpr int kThrough = 20261216;
constexpr int kTenYearsBefore = 20161216;

// The listed and OTC common stocks (ETFs and warrants left out).
std::vector<const SymbolDef*> CommonStocks() {
  std::vector<const SymbolDef*> out;
  for (const SymbolDef* d : Universe::Get().All())
    if (d->type == 1 && (d->subType == 1 || d->subType == 2) && (d->exch == 1 || d->exch == 3)) out.push_back(d);
  return out;
}

// Daily log returns against the reference price, ten years through kThrough.
struct Daily {
  std::vector<int> dates;
  std::vector<double> r;
  int limitDays = 0;
};

Daily DailyReturns(const SymbolDef& d) {
  Daily out;
  const SpreadTable& t = *FindSpreadTable(d.spreadType);
  for (const DayBar& b : DailyBars(d, kThrough)) {
    if (b.date <= kTenYearsBefore || b.ref <= 0) continue;
    out.dates.push_back(b.date);
    out.r.push_back(std::log(double(b.close) / b.ref));
    if (d.limitPercent > 0 &&
        (b.close >= LimitUp(t, b.ref, d.limitPercent) || b.close <= LimitDown(t, b.ref, d.limitPercent)))
      ++out.limitDays;
  }
  return out;
}

std::vector<double> Standardised(const std::vector<double>& v) {
  double m = 0, s = 0;
  for (double x : v) m += x;
  m /= double(v.size());
  for (double x : v) s += (x - m) * (x - m);
  s = std::sqrt(s / double(v.size()));
  std::vector<double> z(v.size());
  for (size_t i = 0; i < v.size(); ++i) z[i] = s > 0 ? (v[i] - m) / s : 0;
  return z;
}

// Autocorrelation pooled over series: each series about its own mean.
struct Acf {
  double num = 0, den = 0;
  void Add(const std::vector<double>& x, size_t lag) {
    double m = 0;
    for (double v : x) m += v;
    m /= double(x.size());
    for (size_t i = 0; i < x.size(); ++i) {
      den += (x[i] - m) * (x[i] - m);
      if (i + lag < x.size()) num += (x[i] - m) * (x[i + lag] - m);
    }
  }
  double Value() const { return den > 0 ? num / den : 0; }
};

double ExcessKurtosis(const std::vector<double>& z) {
  double m2 = 0, m4 = 0;
  for (double v : z) m2 += v * v, m4 += v * v * v * v;
  m2 /= double(z.size());
  m4 /= double(z.size());
  return m4 / (m2 * m2) - 3.0;
}

double Correlation(const std::vector<double>& a, const std::vector<double>& b) {
  double ma = 0, mb = 0, sab = 0, saa = 0, sbb = 0;
  const size_t n = a.size();
  for (size_t i = 0; i < n; ++i) ma += a[i], mb += b[i];
  ma /= double(n);
  mb /= double(n);
  for (size_t i = 0; i < n; ++i) {
    sab += (a[i] - ma) * (b[i] - mb);
    saa += (a[i] - ma) * (a[i] - ma);
    sbb += (b[i] - mb) * (b[i] - mb);
  }
  return sab / std::sqrt(saa * sbb);
}

}  // namespace

TEST(MarketPaths, DailyReturnsHaveFatTailsAndVolatilityClusters) {
  std::vector<const SymbolDef*> stocks = CommonStocks();
  ASSERT_EQ(stocks.size(), 50u);
  std::vector<double> pooled;
  Acf abs1, abs10, raw1;
  int limitDays = 0, days = 0;
  for (const SymbolDef* d : stocks) {
    Daily x = DailyReturns(*d);
    ASSERT_GT(x.r.size(), 2400u) << d->id;
    std::vector<double> z = Standardised(x.r);
    pooled.insert(pooled.end(), z.begin(), z.end());
    std::vector<double> a(z.size());
    for (size_t i = 0; i < z.size(); ++i) a[i] = std::fabs(z[i]);
    abs1.Add(a, 1);
    abs10.Add(a, 10);
    raw1.Add(z, 1);
    limitDays += x.limitDays;
    days += int(x.r.size());
  }
  const double kurt = ExcessKurtosis(pooled), limitShare = double(limitDays) / days;
  std::printf("daily: excess kurtosis %.2f, |r| acf lag 1 %.3f lag 10 %.3f, r acf lag 1 %.3f, limit days %.3f%%\n",
              kurt, abs1.Value(), abs10.Value(), raw1.Value(), 100.0 * limitShare);
  EXPECT_GE(kurt, 2.0);
  EXPECT_LE(kurt, 8.0);
  EXPECT_GE(abs1.Value(), 0.10);
  EXPECT_LE(abs1.Value(), 0.35);
  EXPECT_GT(abs10.Value(), 0.03);
  EXPECT_LT(std::fabs(raw1.Value()), 0.10);
  // Limit closes happen, on a small share of days (large caps: well under
  // one day in a hundred).
  EXPECT_GE(limitShare, 0.0005);
  EXPECT_LE(limitShare, 0.01);
}

TEST(MarketPaths, StocksMoveWithTheIndex) {
  Daily index = DailyReturns(*Universe::Get().Find("TSE.TW"));
  std::vector<double> corr;
  // The index's twenty largest moves: most stocks move the same way.
  std::vector<size_t> big(index.r.size());
  for (size_t i = 0; i < big.size(); ++i) big[i] = i;
  std::partial_sort(big.begin(), big.begin() + 20, big.end(),
                    [&](size_t a, size_t b) { return std::fabs(index.r[a]) > std::fabs(index.r[b]); });
  big.resize(20);
  int same = 0, moves = 0;
  for (const SymbolDef* d : CommonStocks()) {
    Daily x = DailyReturns(*d);
    ASSERT_EQ(x.dates, index.dates) << d->id;
    corr.push_back(Correlation(x.r, index.r));
    for (size_t i : big) {
      if (x.r[i] == 0) continue;
      ++moves;
      same += (x.r[i] > 0) == (index.r[i] > 0);
    }
  }
  double mean = 0;
  for (double c : corr) mean += c;
  mean /= double(corr.size());
  std::printf("index: mean correlation %.3f (min %.3f), same direction on its big days %.1f%%\n", mean,
              *std::min_element(corr.begin(), corr.end()), 100.0 * same / moves);
  EXPECT_GE(mean, 0.3);
  EXPECT_LE(mean, 0.85);
  EXPECT_GT(*std::min_element(corr.begin(), corr.end()), 0.15);
  EXPECT_GT(double(same) / moves, 0.8);
  // An ETF on the index follows it closely.
  Daily etf = DailyReturns(*Universe::Get().Find("0050.TW"));
  ASSERT_EQ(etf.dates, index.dates);
  EXPECT_GT(Correlation(etf.r, index.r), 0.85);
}

namespace {

// Intraday returns of a symbol over days: the last price at each minute's
// end of the Taiwan stock session, differenced over one and five minutes,
// and each day's range, move and number of trades.
struct Intraday {
  std::vector<double> r1, r5, range, move, trades;
};

Intraday IntradayReturns(const SymbolDef& d, const std::vector<int>& dates) {
  Intraday x;
  for (int date : dates) {
    std::shared_ptr<DaySeries> s = BuildDaySeries(d, date);
    EXPECT_GE(s->trades.size(), 4u) << d.id << " " << date;
    if (s->trades.size() < 4) continue;
    const DayBar& b = s->bar;
    x.range.push_back(std::log(double(b.high) / b.low));
    x.move.push_back(std::fabs(std::log(double(b.close) / b.ref)));
    x.trades.push_back(std::log(double(s->trades.size())));
    std::vector<double> px;
    size_t k = 0;
    double last = std::log(double(s->trades[0].price));
    for (int t = 9 * 3600 + 60; t <= 13 * 3600 + 25 * 60; t += 60) {
      while (k < s->trades.size() && s->trades[k].t <= t) last = std::log(double(s->trades[k++].price));
      px.push_back(last);
    }
    for (size_t i = 1; i < px.size(); ++i) x.r1.push_back(px[i] - px[i - 1]);
    for (size_t i = 5; i < px.size(); i += 5) x.r5.push_back(px[i] - px[i - 5]);
  }
  return x;
}

std::vector<int> LastTradingDays(int n) {
  std::vector<int> dates = TradingDaysBetween(Region::TW, AddDays(kThrough, -2 * n - 20), kThrough);
  dates.erase(dates.begin(), dates.end() - n);
  return dates;
}

}  // namespace

// Forty days of the common stocks: a wide day is a busy day and a day that
// moves; minute returns have fat tails.
TEST(MarketPaths, IntradayPathsFollowTheirDay) {
  const std::vector<int> dates = LastTradingDays(40);
  std::vector<double> m1, m5;
  double rangeVsTrades = 0, rangeVsMove = 0;
  int stocks = 0;
  for (const SymbolDef* d : CommonStocks()) {
    Intraday x = IntradayReturns(*d, dates);
    rangeVsTrades += Correlation(x.range, x.trades);
    rangeVsMove += Correlation(x.range, x.move);
    ++stocks;
    std::vector<double> z1 = Standardised(x.r1), z5 = Standardised(x.r5);
    m1.insert(m1.end(), z1.begin(), z1.end());
    m5.insert(m5.end(), z5.begin(), z5.end());
  }
  rangeVsTrades /= stocks;
  rangeVsMove /= stocks;
  const double k1 = ExcessKurtosis(m1), k5 = ExcessKurtosis(m5);
  std::printf("stocks intraday: corr(range, log trades) %.3f, corr(range, |r|) %.3f, excess kurtosis 1-min %.2f 5-min %.2f\n",
              rangeVsTrades, rangeVsMove, k1, k5);
  EXPECT_GT(rangeVsTrades, 0.3);
  EXPECT_GT(rangeVsMove, 0.3);
  EXPECT_GT(k1, 3.0);
  EXPECT_GT(k5, 2.0);
}

// The index and its futures, whose ticks are fine enough for the minute
// returns to show their tails and their bursts.
TEST(MarketPaths, IndexMinutesHaveFatTailsAndBursts) {
  const std::vector<int> dates = LastTradingDays(40);
  for (const char* id : {"TSE.TW", "FITX*1.TF"}) {
    Intraday x = IntradayReturns(*Universe::Get().Find(id), dates);
    std::vector<double> z1 = Standardised(x.r1), z5 = Standardised(x.r5), a(z1.size());
    for (size_t i = 0; i < z1.size(); ++i) a[i] = std::fabs(z1[i]);
    Acf abs1;
    abs1.Add(a, 1);
    const double k1 = ExcessKurtosis(z1), k5 = ExcessKurtosis(z5);
    std::printf("%s: excess kurtosis 1-min %.2f 5-min %.2f, |r| 1-min acf lag 1 %.3f\n", id, k1, k5, abs1.Value());
    SCOPED_TRACE(id);
    EXPECT_GT(k1, 5.0);
    EXPECT_GT(k5, 3.0);
    EXPECT_GT(abs1.Value(), 0.1);
    // The futures trade more on the index's wide days.
    if (std::string(id) == "FITX*1.TF") {
      std::printf("%s: corr(range, log trades) %.3f\n", id, Correlation(x.range, x.trades));
      EXPECT_GT(Correlation(x.range, x.trades), 0.3);
    }
  }
}

// Every trade of twenty days of the Taiwan stocks and ETFs: on the ladder,
// inside the limits, with cumulative volume, high and low kept trade by
// trade; volume heavy at the open and the close; a book straddling the last
// trade.
TEST(MarketPaths, EveryTradeKeepsTheRules) {
  std::vector<int> dates = TradingDaysBetween(Region::TW, AddDays(kThrough, -40), kThrough);
  dates.erase(dates.begin(), dates.end() - 20);
  double halfHours[9] = {};
  size_t count = 0;
  for (const SymbolDef* d : Universe::Get().All()) {
    if (d->type != 1 || d->subType == 4 || !(d->exch == 1 || d->exch == 3)) continue;
    for (int date : dates) {
      std::shared_ptr<DaySeries> s = BuildDaySeries(*d, date);
      const SpreadTable& t = *s->table;
      SCOPED_TRACE(d->id + " " + std::to_string(date));
      ASSERT_FALSE(s->trades.empty());
      int64_t cum = 0;
      int hi = s->trades[0].price, lo = s->trades[0].price;
      for (const Trade& tr : s->trades) {
        ++count;
        ASSERT_TRUE(IsOnLadder(t, tr.price)) << tr.price;
        ASSERT_LE(tr.price, s->limitUp);
        ASSERT_GE(tr.price, s->limitDown);
        ASSERT_GT(tr.vol, 0);
        cum += tr.vol;
        hi = std::max(hi, tr.price);
        lo = std::min(lo, tr.price);
        ASSERT_EQ(tr.cumVol, cum);
        ASSERT_EQ(tr.high, hi);
        ASSERT_EQ(tr.low, lo);
        ASSERT_EQ(tr.inVol + tr.outVol, tr.cumVol);
        halfHours[std::min(8, (tr.t - 9 * 3600) / 1800)] += tr.vol;
      }
      ASSERT_EQ(cum, s->bar.volume);
      // The book at a few moments of the day.
      for (int hhmm : {901, 1015, 1133, 1250, 1324}) {
        Snapshot snap(d, int64_t(DateToDays(date)) * 86400 + HhmmToSec(hhmm) + 17);
        if (snap.TradeIndex() < 0) continue;
        int last = snap.Field(48), bid, ask, v;
        ASSERT_TRUE(snap.BookLevel(true, 1, bid, v) || last == s->limitDown);
        ASSERT_TRUE(snap.BookLevel(false, 1, ask, v) || last == s->limitUp);
        if (last != s->limitDown) {
          EXPECT_LE(bid, last);
        }
        if (last != s->limitUp) {
          EXPECT_GE(ask, last);
        }
      }
    }
  }
  const double mid = (halfHours[3] + halfHours[4] + halfHours[5]) / 3.0;
  std::printf("trades %zu; half-hour volume / mid-day: first %.2f last %.2f\n", count, halfHours[0] / mid,
              halfHours[8] / mid);
  EXPECT_GT(count, 1000000u);
  EXPECT_GT(halfHours[0] / mid, 2.5);
  EXPECT_GT(halfHours[8] / mid, 1.5);
}

// Options and warrants worth next to nothing trade at the lowest price: at
// the bid, with an ask above it.
TEST(MarketPaths, TradesAtTheLowestPriceAreAtTheBid) {
  int atFloor = 0;
  const std::vector<int> dates = LastTradingDays(5);
  for (const SymbolDef* d : Universe::Get().All()) {
    if (!d->option && !d->warrant) continue;
    const int lowest = TickAt(*FindSpreadTable(d->spreadType), 0);
    for (int date : dates) {
      DayBar bar;
      if (!DailyBarOf(*d, date, bar) || bar.low != lowest) continue;
      std::shared_ptr<DaySeries> s = BuildDaySeries(*d, date);
      for (const Trade& tr : s->trades) {
        if (tr.price != lowest) continue;
        ++atFloor;
        ASSERT_EQ(tr.side, 1) << d->id;
        Snapshot snap(d, int64_t(DateToDays(date)) * 86400 + tr.t);
        if (snap.TradeIndex() != tr.count - 1) continue;  // a later trade in the same second
        int bid, ask, v;
        ASSERT_TRUE(snap.BookLevel(true, 1, bid, v));
        ASSERT_TRUE(snap.BookLevel(false, 1, ask, v));
        EXPECT_EQ(bid, lowest);
        EXPECT_GT(ask, bid);
      }
    }
  }
  std::printf("trades at the lowest price: %d\n", atFloor);
  EXPECT_GT(atFloor, 0);
}
