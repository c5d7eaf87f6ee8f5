#include "market/series.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <string>

namespace market {

namespace {

const SpreadTable& TableOf(const SymbolDef& d) {
  const SpreadTable* t = FindSpreadTable(d.spreadType);
  return t ? *t : *FindSpreadTable(9);
}

const SymbolDef& SeriesDef(const SymbolDef& d) {
  if (d.seriesId.empty()) return d;
  const SymbolDef* s = Universe::Get().Find(d.seriesId);
  return s ? *s : d;
}

// Streams of the random numbers, one per use.
enum Stream : uint64_t {
  kDayClose = 1, kDayOpen, kDayHigh, kDayLow, kDayVolume, kBasis, kTradeSecond, kAnchor, kBridge,
  kTradeVolume, kTradeSide, kTrial, kOdd, kOddVolume, kTrend, kStart, kDayTail, kJump, kJumpSize,
  kMarket, kMarketTail, kCrash, kCrashSize, kBurst, kThin,
};

// Volatility clustering: the variance of a day's shock (1 on average)
// follows the squares of the shocks before it.
constexpr double kGarchAlpha = 0.12, kGarchBeta = 0.865;
double NextVariance(double h, double shock) {
  double v = (1.0 - kGarchAlpha - kGarchBeta) + kGarchAlpha * shock * shock + kGarchBeta * h;
  return std::clamp(v, 0.2, 9.0);
}

// The market of a region: one shock a trading day, shared by every symbol
// of the region, from the first trading day of the history on.
struct FactorDay {
  double shock;  // the day's market shock (standard deviation about 1)
  double var;    // its variance as the day began
};

struct FactorCache {
  std::mutex mutex;
  int first = -1;  // trading-day index of days[0]
  std::vector<FactorDay> days;
  double h = 1.0;
};

FactorCache& FactorCacheOf(Region r, uint64_t seed) {
  static std::mutex mapMutex;
  static std::map<std::pair<int, uint64_t>, std::unique_ptr<FactorCache>> caches;
  std::lock_guard<std::mutex> lock(mapMutex);
  auto& slot = caches[{int(r), seed}];
  if (!slot) slot = std::make_unique<FactorCache>();
  return *slot;
}

// Market shocks of the trading-day indices [from, to] of a region (from not
// before the history's first day).
std::vector<FactorDay> MarketFactor(Region r, uint64_t seed, int from, int to) {
  FactorCache& c = FactorCacheOf(r, seed);
  std::lock_guard<std::mutex> lock(c.mutex);
  if (c.first < 0) c.first = TradingDayIndex(r, TradingDayOnOrAfter(r, kHistoryStart));
  if (to >= c.first) c.days.reserve(size_t(to - c.first + 1));
  const uint64_t base = Hash(kMarket, uint64_t(r) + 1, seed);
  for (int i = c.first + int(c.days.size()); i <= to; ++i) {
    const uint64_t date = uint64_t(TradingDayAt(r, i));
    double shock = std::sqrt(c.h) * StudentT6(Draw(base, kMarket, date), Draw(base, kMarketTail, date));
    // Rare days when the whole market drops or jumps.
    if (Uniform(Draw(base, kCrash, date)) < 0.003) {
      uint64_t j = Draw(base, kCrashSize, date);
      shock += (Uniform(j) < 0.65 ? -1.0 : 1.0) * (3.0 + 2.0 * Uniform(Mix(j)));
    }
    c.days.push_back(FactorDay{shock, c.h});
    c.h = NextVariance(c.h, shock);
  }
  from = std::max(from, c.first);
  if (to < from) return {};
  return std::vector<FactorDay>(c.days.begin() + (from - c.first), c.days.begin() + (to - c.first + 1));
}

// Black-Scholes value of an option (no rates).
double OptionValue(double s, double k, double years, double sigma, bool call) {
  double intrinsic = call ? std::max(0.0, s - k) : std::max(0.0, k - s);
  if (years <= 0 || sigma <= 0 || s <= 0 || k <= 0) return intrinsic;
  double sq = sigma * std::sqrt(years);
  double d1 = (std::log(s / k) + 0.5 * sigma * sigma * years) / sq;
  double d2 = d1 - sq;
  double callValue = s * NormCdf(d1) - k * NormCdf(d2);
  double v = call ? callValue : callValue - s + k;
  return std::max(v, intrinsic);
}

int ExpiryOf(const SymbolDef& d) {
  if (d.option) return d.option->year * 10000 + d.option->month * 100 + d.option->day;
  if (d.warrant) return d.warrant->expiry;
  if (d.type == 6 && d.ext.count(17)) {
    const std::string& x = d.ext.at(17);
    auto p = x.find("V2=\"");
    if (p != std::string::npos) return std::atoi(x.c_str() + p + 4);
  }
  return 0;
}

void FixBar(DayBar& b, const SpreadTable& t, int limitUp, int limitDown) {
  const int lowest = TickAt(t, 0);
  auto clamp = [&](int v) {
    if (limitUp != kMissing) v = std::min(v, limitUp);
    if (limitDown != kMissing) v = std::max(v, limitDown);
    return std::max(v, lowest);
  };
  b.open = clamp(b.open);
  b.close = clamp(b.close);
  b.high = clamp(std::max({b.high, b.open, b.close}));
  b.low = clamp(std::min({b.low, b.open, b.close}));
}

struct DailyCache {
  std::mutex mutex;
  std::vector<DayBar> bars;
  int through = 0;   // built through this date
  double trend = 0;  // the price the walk is pulled to, as of trendDay
  int trendDay = 0;  // days since 1970 (0: not started)
  double h = 1.0;    // variance of the symbol's own shock
};

// One cache per symbol and seed.
DailyCache& CacheOf(const std::string& id) {
  static std::mutex mapMutex;
  static std::map<std::pair<std::string, uint64_t>, std::unique_ptr<DailyCache>> caches;
  std::lock_guard<std::mutex> lock(mapMutex);
  auto& slot = caches[{id, Seed()}];
  if (!slot) slot = std::make_unique<DailyCache>();
  return *slot;
}

int Limit(const SymbolDef& d, const SpreadTable& t, int ref, bool up) {
  if (d.limitPercent <= 0 || ref <= 0) return kMissing;
  return up ? LimitUp(t, ref, d.limitPercent) : LimitDown(t, ref, d.limitPercent);
}

// Rounding of a non-negative value, without the library call.
inline int RoundPositive(double x) { return int(x + 0.5); }
// Snapping within one band of a ladder: every band starts on a multiple of
// its tick, so these give the ladder's own answers, without its division.
struct BandSnap {
  int lower, upper, tick;
  double per;
  BandSnap(const SpreadTable& t, int price) {
    const Band* b = &t.bands.back();
    for (const Band& x : t.bands)
      if (price < x.upper) {
        b = &x;
        break;
      }
    lower = b->lower;
    upper = b->upper;
    tick = b->tick;
    per = 1.0 / tick;
  }
  bool Holds(int64_t v) const { return v > 0 && v >= lower && v < upper; }
  int Down(int v) const {
    int q = int(v * per);
    if (int64_t(q) * tick > v) --q;
    else if (int64_t(q + 1) * tick <= v) ++q;
    return q * tick;
  }
  int Up(int v) const {
    int d = Down(v);
    return d == v ? v : d + tick;
  }
  int Nearest(int v) const {
    int d = Down(v);
    return (v - d) * 2 <= tick ? d : d + tick;
  }
};

// exp(x) for a day's move (|x| well under 1): five terms of the series.
inline double ExpSmall(double x) { return 1.0 + x * (1.0 + x * 0.5 * (1.0 + x * (1.0 / 3.0) * (1.0 + x * 0.25 * (1.0 + x * 0.2)))); }

// Years from 2026-12-01 (the walk's anchor: prices are near the base then).
double YearsFromAnchor(int date) {
  static const int anchor = DateToDays(20261201);
  return (DateToDays(date) - anchor) / 365.25;
}

bool IsExDate(const SymbolDef& d, int date, int prevDate) {
  if (d.dividend <= 0 || prevDate == 0) return false;
  int mark = date / 10000 * 10000 + 715;
  return date >= mark && prevDate < mark;
}

// A day's return is the region's market shock and the symbol's own, each
// with clustered variance and fat tails, plus rare jump days of its own
// (results, news), pulled gently back to the symbol's trend.
void ExtendOwnWalk(const SymbolDef& d, DailyCache& c, int through) {
  const SpreadTable& t = TableOf(d);
  const int scale = Pow10(d.decimals);
  const uint64_t seed = Seed();
  const double g = (Uniform(Hash(d.key, kTrend, seed)) - 0.3) * 0.2;
  const double sigma = d.volatility > 0 ? d.volatility : 0.01;
  const double load = std::clamp(d.marketLoad, 0.0, 0.995);
  const double own = std::sqrt(1.0 - load * load);
  // Stocks have news days of their own; funds, indices and rates do not.
  const bool stock = (d.type == 1 && d.subType != 3) || d.type == 16;
  const double jumpChance = stock ? 0.006 : 0.0;
  const double cap = d.limitPercent > 0 ? 0.2 : 0.3;
  const uint64_t base = Hash(d.key, kDayClose, seed);
  int first = std::max(FirstTradingDay(d), kHistoryStart);
  int idx = c.bars.empty() ? TradingDayIndex(d.region, first) : TradingDayIndex(d.region, c.bars.back().date) + 1;
  if (c.bars.empty() && TradingDayAt(d.region, idx) < first) ++idx;
  int last = TradingDayIndex(d.region, through);
  if (last < idx) return;
  std::vector<FactorDay> market = MarketFactor(d.region, seed, idx, last);
  const int marketFirst = last - int(market.size()) + 1;
  // The trend grows by a factor a day; a table for the usual gaps between
  // trading days.
  double growth[16];
  for (int k = 0; k < 16; ++k) growth[k] = std::exp(g * k / 365.25);
  c.bars.reserve(c.bars.size() + size_t(last - idx + 1));
  for (; idx <= last; ++idx) {
    int date = TradingDayAt(d.region, idx);
    if (date == 0 || date > through) break;
    const FactorDay& m = market[size_t(idx - marketFirst)];
    const int days = DateToDays(date);
    if (c.trendDay == 0 || days - c.trendDay >= 16)
      c.trend = d.basePrice * std::exp(g * YearsFromAnchor(date));
    else
      c.trend *= growth[days - c.trendDay];
    c.trendDay = days;
    DayBar b;
    b.date = date;
    if (c.bars.empty()) {
      b.ref = SnapNearest(t, int(std::lround(c.trend * std::exp(0.08 * Normal(Hash(d.key, kStart, seed))) * scale)));
    } else {
      int prevClose = c.bars.back().close;
      b.ref = prevClose;
      if (IsExDate(d, date, c.bars.back().date)) {
        double div = d.dividend * (prevClose / double(scale)) / d.basePrice;
        b.dividend = std::max(1, int(std::lround(div * scale)));
        if (b.dividend >= prevClose / 2) b.dividend = prevClose / 10;
        b.ref = SnapNearest(t, prevClose - b.dividend);
        b.dividend = prevClose - b.ref;
      }
    }
    b.ref = std::max(b.ref, TickAt(t, 0));
    // Off the trend by a factor x, the walk is pulled back by about 3% of
    // log x a day (2(x-1)/(x+1) stands in for log x).
    const double x = b.ref / (scale * c.trend);
    const double pull = 0.06 * (x - 1.0) / (x + 1.0);
    const uint64_t day = uint64_t(date);
    double u = std::sqrt(c.h) * StudentT6(Draw(base, kDayClose, day), Draw(base, kDayTail, day));
    if (jumpChance > 0 && Uniform(Draw(base, kJump, day)) < jumpChance) {
      uint64_t j = Draw(base, kJumpSize, day);
      u += (Uniform(j) < 0.5 ? -1.0 : 1.0) * (2.5 + 3.0 * Uniform(Mix(j)));
    }
    const double shock = load * m.shock + own * u;
    // The day's standard deviation as it began: the scale of its range.
    const double daySigma = sigma * std::sqrt(load * load * m.var + own * own * c.h);
    c.h = NextVariance(c.h, u);
    const double move = sigma * shock;
    double step = std::clamp(move - pull, -cap, cap);
    // Prices near the reference mostly stay in its band of the ladder.
    const BandSnap band(t, b.ref);
    auto nearest = [&](int v) { return band.Holds(v) ? band.Nearest(v) : SnapNearest(t, v); };
    int up = kMissing, down = kMissing;
    if (d.limitPercent > 0) {
      int rawUp = int(int64_t(b.ref) * (100 + d.limitPercent) / 100);
      int rawDown = int((int64_t(b.ref) * (100 - d.limitPercent) + 99) / 100);
      up = band.Holds(rawUp) ? band.Down(rawUp) : LimitUp(t, b.ref, d.limitPercent);
      down = band.Holds(rawDown) ? std::max(band.Up(rawDown), TickAt(t, 0)) : LimitDown(t, b.ref, d.limitPercent);
    }
    b.close = nearest(RoundPositive(b.ref * ExpSmall(step)));
    // Part of the day's move comes at the open.
    double zo = Normal(Draw(base, kDayOpen, day));
    b.open = nearest(RoundPositive(b.ref * ExpSmall(std::clamp(0.3 * step + daySigma * 0.3 * zo, -cap, cap))));
    double zh = std::fabs(Normal(Draw(base, kDayHigh, day)));
    double zl = std::fabs(Normal(Draw(base, kDayLow, day)));
    int high = RoundPositive(std::max(b.open, b.close) * (1.0 + daySigma * 0.45 * zh));
    int low = RoundPositive(std::min(b.open, b.close) * std::max(0.0, 1.0 - daySigma * 0.45 * zl));
    b.high = band.Holds(high) ? band.Up(high) : SnapUp(t, high);
    b.low = band.Holds(low) ? band.Down(low) : SnapDown(t, low);
    FixBar(b, t, up, down);
    // Busy when volatile, busier still when it moves.
    double zv = Normal(Draw(base, kDayVolume, day));
    double regime = daySigma / sigma;
    double vf = ExpSmall(0.25 * zv) * regime * (0.6 + 0.5 * std::min(std::fabs(move) / daySigma, 5.0));
    b.volume = std::max<int64_t>(1, int64_t(d.avgVolume * vf + 0.5));
    c.bars.push_back(b);
  }
}

void ExtendDerived(const SymbolDef& d, DailyCache& c, int through) {
  const SymbolDef* under = Universe::Get().Find(d.underlying);
  if (!under) return;
  const SymbolDef& u = SeriesDef(*under);
  int first = FirstTradingDay(d);
  int last = LastTradingDay(d);
  int upto = last ? std::min(through, last) : through;
  int from = c.bars.empty() ? first : NextTradingDay(d.region, c.bars.back().date);
  if (from == 0 || from > upto) return;
  std::vector<DayBar> ub = DailyBars(u, upto);
  const SpreadTable& t = TableOf(d);
  const int scale = Pow10(d.decimals);
  const int uscale = Pow10(u.decimals);
  const uint64_t seed = Seed();
  for (const DayBar& x : ub) {
    if (x.date < from) continue;
    DayBar b;
    b.date = x.date;
    // Busy when the underlying is.
    double zv = Normal(Hash(d.key, kDayVolume, uint64_t(x.date), seed));
    double busy = u.avgVolume > 0 ? std::clamp(x.volume / u.avgVolume, 0.2, 5.0) : 1.0;
    b.volume = std::max<int64_t>(1, int64_t(std::llround(d.avgVolume * busy * std::exp(0.25 * zv))));
    if (d.type == 6) {
      double f = 1.0 + 0.0015 * Normal(Hash(d.key, kBasis, uint64_t(x.date), seed));
      auto conv = [&](int v) { return SnapNearest(t, int(std::lround(v / double(uscale) * f * scale))); };
      b.open = conv(x.open);
      b.high = SnapUp(t, int(std::lround(x.high / double(uscale) * f * scale)));
      b.low = SnapDown(t, int(std::lround(x.low / double(uscale) * f * scale)));
      b.close = conv(x.close);
      b.ref = c.bars.empty() ? conv(x.ref) : c.bars.back().close;
      FixBar(b, t, Limit(d, t, b.ref, true), Limit(d, t, b.ref, false));
    } else {
      // Options and warrants: valued on the underlying's prices.
      int expiry = ExpiryOf(d);
      double years = std::max(1.0, double(DateToDays(expiry) - DateToDays(x.date)) + 0.3) / 365.0;
      bool call = d.option ? d.option->call : d.warrant->call;
      double k = d.option ? d.option->strike : d.warrant->strike / double(uscale);
      double sigma = d.option ? 0.17 : 0.33;
      double ratio = d.warrant ? d.warrant->ratio / 1000.0 : 1.0;
      auto value = [&](int s) {
        double v = OptionValue(s / double(uscale), k, years, sigma, call) * ratio;
        return std::max(TickAt(t, 0), SnapNearest(t, int(std::lround(v * scale))));
      };
      b.open = value(x.open);
      b.close = value(x.close);
      int vh = value(call ? x.high : x.low), vl = value(call ? x.low : x.high);
      b.high = vh;
      b.low = vl;
      b.ref = c.bars.empty() ? value(x.ref) : c.bars.back().close;
      FixBar(b, t, kMissing, kMissing);
    }
    c.bars.push_back(b);
  }
}

}  // namespace

int FirstTradingDay(const SymbolDef& d) {
  if (d.option) return TradingDayOnOrAfter(d.region, AddDays(ExpiryOf(d), -120));
  if (d.warrant) return TradingDayOnOrAfter(d.region, std::max(d.warrant->listDate, kHistoryStart));
  if (d.type == 6 && d.id.find('*') == std::string::npos && ExpiryOf(d))
    return TradingDayOnOrAfter(d.region, AddDays(ExpiryOf(d), -95));
  return TradingDayOnOrAfter(d.region, kHistoryStart);
}

int LastTradingDay(const SymbolDef& d) {
  if (d.id.find('*') != std::string::npos) return 0;
  int e = ExpiryOf(d);
  return e ? TradingDayOnOrBefore(d.region, e) : 0;
}

std::vector<DayBar> DailyBars(const SymbolDef& def, int through) {
  const SymbolDef& d = SeriesDef(def);
  if (!d.quoted) return {};
  DailyCache& c = CacheOf(d.id);
  std::lock_guard<std::mutex> lock(c.mutex);
  if (through > c.through) {
    if (d.option || d.warrant || (d.type == 6 && !d.underlying.empty()))
      ExtendDerived(d, c, through);
    else
      ExtendOwnWalk(d, c, through);
    c.through = through;
  }
  auto end = std::upper_bound(c.bars.begin(), c.bars.end(), through,
                              [](int v, const DayBar& b) { return v < b.date; });
  return std::vector<DayBar>(c.bars.begin(), end);
}

bool DailyBarOf(const SymbolDef& def, int date, DayBar& out) {
  const SymbolDef& d = SeriesDef(def);
  if (!d.quoted) return false;
  DailyCache& c = CacheOf(d.id);
  {
    std::lock_guard<std::mutex> lock(c.mutex);
    if (date <= c.through) {
      auto it = std::lower_bound(c.bars.begin(), c.bars.end(), date,
                                 [](const DayBar& b, int v) { return b.date < v; });
      if (it == c.bars.end() || it->date != date) return false;
      out = *it;
      return true;
    }
  }
  std::vector<DayBar> bars = DailyBars(d, date);
  if (bars.empty() || bars.back().date != date) return false;
  out = bars.back();
  return true;
}

std::vector<double> AdjustFactors(const std::vector<DayBar>& bars) {
  std::vector<double> f(bars.size(), 1.0);
  double acc = 1.0;
  for (size_t i = bars.size(); i-- > 0;) {
    f[i] = acc;
    if (bars[i].dividend > 0 && i > 0 && bars[i - 1].close > 0) acc *= double(bars[i].ref) / bars[i - 1].close;
  }
  return f;
}

int32_t MinuteLabel(int32_t t, int32_t segStart) {
  int32_t label = t % 60 == 0 ? t : (t >= 0 ? (t / 60 + 1) * 60 : -((-t) / 60) * 60);
  return std::max(label, segStart + 60);
}

size_t DaySeries::Bytes() const {
  return sizeof(DaySeries) + trades.capacity() * sizeof(Trade) + minutes.capacity() * sizeof(MinuteBar) +
         (trials.capacity() + oddTrials.capacity() + odd.capacity()) * sizeof(Match);
}

namespace {

// Trade intensity over the day: heavy at the open and the close.
double UShape(double x) { return 0.45 + 1.3 * std::exp(-x * 12.0) + 0.9 * std::exp(-(1.0 - x) * 14.0); }

// Bursts within the day: the volatility of each five-minute block wanders
// about the day's own level (a mean square of 1, lasting a few blocks), and
// trades come faster while it is high.
constexpr int kBurstBlock = 300;
constexpr double kBurstSd = 0.5, kBurstKeep = 0.8;

struct Bursts {
  std::vector<double> vol;        // volatility multiplier of each block
  std::vector<double> intensity;  // trade rate multiplier (mean 1)
  int start = 0;
  double At(int32_t t) const { return vol[size_t(std::clamp((t - start) / kBurstBlock, 0, int(vol.size()) - 1))]; }
  double RateAt(int32_t t) const {
    return intensity[size_t(std::clamp((t - start) / kBurstBlock, 0, int(intensity.size()) - 1))];
  }
};

Bursts BurstsOf(uint64_t key, int date, uint64_t seed, int start, int end) {
  Bursts b;
  b.start = start;
  const int n = std::max(1, (end - start) / kBurstBlock + 1);
  b.vol.resize(size_t(n));
  b.intensity.resize(size_t(n));
  const double fresh = kBurstSd * std::sqrt(1.0 - kBurstKeep * kBurstKeep);
  const uint64_t base = Hash(key, uint64_t(date), kBurst, seed);
  double lv = kBurstSd * Normal(Draw(base, kBurst));
  for (int k = 0; k < n; ++k) {
    if (k) lv = kBurstKeep * lv + fresh * Normal(Draw(base, kBurst, uint64_t(k)));
    b.vol[size_t(k)] = std::exp(lv - kBurstSd * kBurstSd);
    b.intensity[size_t(k)] = std::exp(0.5 * lv - kBurstSd * kBurstSd / 8.0);
  }
  return b;
}

void BuildTrades(const SymbolDef& d, const SessionDay& sd, DaySeries& s) {
  const DayBar& bar = s.bar;
  const SpreadTable& t = *s.table;
  const uint64_t base = Hash(d.key, uint64_t(s.date), Seed());
  if (sd.segments.empty()) return;
  const int dayOpen = sd.segments.front().start;
  const int dayClose = sd.closeAuctionEnd ? sd.closeAuctionEnd : sd.segments.back().end - 1;
  const double span = std::max(1, dayClose - dayOpen);
  const Bursts bursts = BurstsOf(d.key, s.date, Seed(), dayOpen, dayClose);
  // Trade seconds and the U shape of the day at each: its two exponentials
  // step by a constant factor from second to second.
  std::vector<int32_t> secs;
  std::vector<double> shape;
  const double fall = std::exp(-12.0 / span), rise = std::exp(14.0 / span);
  if (d.type == 2) {
    const double fall5 = fall * fall * fall * fall * fall, rise5 = rise * rise * rise * rise * rise;
    for (const Segment& g : sd.segments) {
      double early = std::exp(-12.0 * (g.start - dayOpen) / span);
      double late = std::exp(-14.0 * (1.0 - (g.start - dayOpen) / span));
      for (int x = g.start; x < g.end; x += 5, early *= fall5, late *= rise5) {
        secs.push_back(x);
        shape.push_back(0.45 + 1.3 * early + 0.9 * late);
      }
    }
  } else {
    int sessionSeconds = 0;
    for (const Segment& g : sd.segments) sessionSeconds += g.end - g.start;
    double avg = std::max(1.0, d.avgVolume);
    double p0 = std::min(d.liquidity, avg / (3.0 * sessionSeconds * 0.9));
    p0 *= std::clamp(bar.volume / avg, 0.3, 2.5);
    const size_t expected = size_t(sessionSeconds * std::min(1.0, p0 * 1.2)) + 8;
    secs.reserve(expected);
    shape.reserve(expected);
    for (const Segment& g : sd.segments) {
      double early = std::exp(-12.0 * (g.start - dayOpen) / span);
      double late = std::exp(-14.0 * (1.0 - (g.start - dayOpen) / span));
      for (int x = g.start; x < g.end; ++x, early *= fall, late *= rise) {
        double u = 0.45 + 1.3 * early + 0.9 * late;
        if (x == dayOpen || Uniform(Draw(base, kTradeSecond, uint64_t(int64_t(x)))) < p0 * u * bursts.RateAt(x)) {
          secs.push_back(x);
          shape.push_back(u);
        }
      }
    }
    if (sd.closeAuctionEnd) {
      secs.push_back(sd.closeAuctionEnd);
      shape.push_back(UShape(1.0));
    }
    // At least four trades: open, high, low, close.
    for (int k = 1; secs.size() < 4 && k < 64; ++k) {
      int x = dayOpen + int(span * k / 5.0);
      if (std::binary_search(secs.begin(), secs.end(), x)) continue;
      auto at = std::upper_bound(secs.begin(), secs.end(), x);
      shape.insert(shape.begin() + (at - secs.begin()), UShape((x - dayOpen) / span));
      secs.insert(at, x);
    }
    // Never more trades than lots traded.
    if (int64_t(secs.size()) > bar.volume && bar.volume >= 4) {
      size_t kept = 0;
      double keep = double(bar.volume) / secs.size();
      for (size_t i = 0; i < secs.size(); ++i)
        if (i == 0 || i + 1 == secs.size() || Uniform(Draw(base, kThin, i)) < keep) {
          secs[kept] = secs[i];
          shape[kept++] = shape[i];
        }
      secs.resize(kept);
      shape.resize(kept);
      while (int64_t(secs.size()) > bar.volume) {
        secs.erase(secs.begin() + 1);
        shape.erase(shape.begin() + 1);
      }
    }
  }
  const size_t n = secs.size();
  if (n == 0) return;
  std::vector<int32_t> px(n);
  px[0] = bar.open;
  px[n - 1] = bar.close;
  std::vector<size_t> anchors{0};
  if (n >= 4) {
    // The high and the low some way apart: a day's whole range is not
    // crossed between two trades.
    size_t h = 1 + size_t(Uniform(Draw(base, kAnchor)) * double(n - 2));
    const size_t gap = std::max<size_t>(1, n / 8);
    const size_t below = h > gap ? h - gap : 0, above = n - 1 > h + gap ? n - 1 - h - gap : 0;
    size_t l;
    if (below + above == 0) {
      l = h + 1 < n - 1 ? h + 1 : h - 1;
    } else {
      size_t k = std::min(below + above - 1, size_t(Uniform(Draw(base, kAnchor, 1)) * double(below + above)));
      l = k < below ? 1 + k : h + gap + (k - below);
    }
    px[h] = bar.high;
    px[l] = bar.low;
    anchors.push_back(std::min(h, l));
    anchors.push_back(std::max(h, l));
  } else if (n == 3) {
    // With so few trades, open = low / high = close is arranged by the bar.
    px[1] = bar.open >= bar.close ? bar.low : bar.high;
    anchors.push_back(1);
  }
  anchors.push_back(n - 1);
  const double amp = std::max(1, bar.high - bar.low) * 0.45;
  // Most days the whole range lies in one band of the ladder.
  const BandSnap band(t, bar.low);
  const bool oneBand = band.Holds(bar.low) && band.Holds(bar.high);
  std::vector<double> w, v;
  w.reserve(n + 1);
  v.reserve(n + 1);
  for (size_t a = 0; a + 1 < anchors.size(); ++a) {
    size_t i0 = anchors[a], i1 = anchors[a + 1];
    size_t m = i1 - i0;
    if (m <= 1) continue;
    // A bridge whose steps follow the bursts: the way from one anchor to the
    // next is travelled, and wanders, mostly while the market is busy.
    w.assign(m + 1, 0.0);
    v.assign(m + 1, 0.0);
    for (size_t j = 1; j <= m; ++j) {
      double b = bursts.At(secs[i0 + j]);
      w[j] = w[j - 1] + b * Normal(Draw(base, kBridge, i0 + j));
      v[j] = v[j - 1] + b * b;
    }
    double scale = amp / std::sqrt(v[m]);
    for (size_t j = 1; j < m; ++j) {
      double frac = v[j] / v[m];
      double x = px[i0] + (px[i1] - px[i0]) * frac + (w[j] - frac * w[m]) * scale;
      x = std::max(0.0, x);
      int price = oneBand ? RoundPositive(x * band.per) * band.tick : SnapNearest(t, RoundPositive(x));
      px[i0 + j] = std::clamp(price, bar.low, bar.high);
    }
  }
  // Volumes: heavy at the open and the closing auction; scaled to the day.
  // Each trade has one lot and its share of the rest, rounded along the
  // running total so that the day adds up exactly.
  std::vector<double>& raw = shape;  // each trade's weight replaces its shape
  double sum = 0;
  for (size_t i = 0; i < n; ++i) {
    double x = 0.2 - std::log(std::max(Uniform(Draw(base, kTradeVolume, i)), 1e-9));
    double r = x * std::sqrt(std::sqrt(x)) * (0.5 + shape[i]);
    if (i == 0 && d.type != 2) r *= 25;
    if (i + 1 == n && sd.closeAuctionEnd) r *= 35;
    raw[i] = r;
    sum += r;
  }
  const int64_t rest = std::max<int64_t>(0, bar.volume - int64_t(n));
  const double perRaw = double(rest) / sum;
  double running = 0;
  int64_t given = 0;
  s.trades.reserve(n);
  int64_t cum = 0, inV = 0, outV = 0, amount = 0;
  int32_t hi = px[0], lo = px[0];
  const int lowest = TickAt(t, 0);
  for (size_t i = 0; i < n; ++i) {
    running += raw[i] * perRaw;
    int64_t upto = i + 1 == n ? rest : std::min<int64_t>(rest, int64_t(running + 0.5));
    int32_t vol = int32_t(1 + std::max<int64_t>(0, upto - given));
    given = std::max(given, upto);
    Trade tr;
    tr.t = secs[i];
    tr.price = px[i];
    tr.vol = vol;
    cum += vol;
    hi = std::max(hi, px[i]);
    lo = std::min(lo, px[i]);
    uint8_t side;
    if (px[i] <= lowest)
      side = 1;  // nothing is bid below the lowest price: it trades at the bid
    else if (i > 0 && px[i] > px[i - 1])
      side = 2;
    else if (i > 0 && px[i] < px[i - 1])
      side = 1;
    else
      side = Uniform(Draw(base, kTradeSide, i)) < 0.5 ? 1 : 2;
    tr.side = side;
    (side == 1 ? inV : outV) += vol;
    amount += int64_t(px[i]) * vol;
    tr.cumVol = int32_t(std::min<int64_t>(cum, INT32_MAX));
    tr.high = hi;
    tr.low = lo;
    tr.inVol = int32_t(std::min<int64_t>(inV, INT32_MAX));
    tr.outVol = int32_t(std::min<int64_t>(outV, INT32_MAX));
    tr.count = int32_t(i + 1);
    tr.amount = amount;
    s.trades.push_back(tr);
  }
}

void BuildMinutes(const SessionDay& sd, DaySeries& s) {
  if (s.trades.empty()) return;
  size_t seg = 0;
  MinuteBar* cur = nullptr;
  for (const Trade& tr : s.trades) {
    while (seg + 1 < sd.segments.size() && tr.t >= sd.segments[seg + 1].start) ++seg;
    int32_t label = MinuteLabel(tr.t, sd.segments[seg].start);
    if (!cur || cur->t != label) {
      s.minutes.push_back(MinuteBar{label, tr.price, tr.price, tr.price, tr.price, 0, 0, 0});
      cur = &s.minutes.back();
    }
    cur->high = std::max(cur->high, tr.price);
    cur->low = std::min(cur->low, tr.price);
    cur->close = tr.price;
    cur->vol += tr.vol;
    cur->lastTrade = tr.count;
    cur->amount += int64_t(tr.price) * tr.vol;
  }
}

void BuildTrials(const SymbolDef& d, const SessionDay& sd, DaySeries& s) {
  if (s.trades.empty() || !(d.type == 1 && (d.exch == 1 || d.exch == 3))) return;
  const SpreadTable& t = *s.table;
  const uint64_t seed = Seed();
  auto clampLimits = [&](int v) {
    if (s.limitUp != kMissing) v = std::min(v, s.limitUp);
    if (s.limitDown != kMissing) v = std::max(v, s.limitDown);
    return std::max(v, TickAt(t, 0));
  };
  auto run = [&](int from, int to, int startPrice, int endPrice, int endVol) {
    int K = (to - from) / 5;
    for (int k = 0; k < K; ++k) {
      double frac = double(k + 1) / K;
      double noise = Normal(Hash(d.key, uint64_t(s.date), uint64_t(from + k), kTrial ^ seed)) * (1.0 - frac) *
                     std::max(1, TickAt(t, startPrice)) * 3;
      int price = clampLimits(SnapNearest(t, int(std::lround(startPrice + (endPrice - startPrice) * std::sqrt(frac) + noise))));
      int tick = TickAt(t, price);
      Match m;
      m.t = from + k * 5;
      m.price = price;
      m.vol = std::max(1, int(endVol * std::pow(frac, 1.5)));
      m.bid = price;
      m.ask = clampLimits(price + tick);
      m.side = k % 2 ? 2 : 1;
      s.trials.push_back(m);
    }
  };
  if (sd.preOpen) run(sd.preOpen, sd.segments.front().start, s.bar.ref, s.bar.open, s.trades.front().vol);
  if (sd.closeAuction) {
    int before = s.trades.size() >= 2 ? s.trades[s.trades.size() - 2].price : s.bar.close;
    run(sd.closeAuction, sd.closeAuctionEnd, before, s.bar.close, s.trades.back().vol);
  }
}

void BuildOddLots(const SymbolDef& d, const SessionDay& sd, DaySeries& s) {
  if (!d.oddLot || !sd.oddStart || s.trades.empty()) return;
  const SpreadTable& t = *s.table;
  const uint64_t seed = Seed();
  s.oddRef = s.bar.ref;
  for (int m = sd.oddStart + 60; m <= sd.oddEnd; m += 60) {
    double z = Normal(Hash(d.key, uint64_t(s.date), uint64_t(m), kOdd ^ seed));
    int price = SnapNearest(t, int(std::lround(s.bar.close * (1.0 + 0.003 * z))));
    if (s.limitUp != kMissing) price = std::min(price, s.limitUp);
    if (s.limitDown != kMissing) price = std::max(price, s.limitDown);
    int shares = 50 + int(Uniform(Hash(d.key, uint64_t(s.date), uint64_t(m), kOddVolume ^ seed)) * 3000);
    Match trial{m - 30, price, shares / 2, SnapDown(t, price), StepUp(t, price), uint8_t(z >= 0 ? 2 : 1)};
    s.oddTrials.push_back(trial);
    s.odd.push_back(Match{m, price, shares, StepDown(t, price), StepUp(t, price), uint8_t(z >= 0 ? 2 : 1)});
  }
}

}  // namespace

std::shared_ptr<DaySeries> BuildDaySeries(const SymbolDef& def, int date) {
  auto s = std::make_shared<DaySeries>();
  s->date = date;
  const SymbolDef& d = SeriesDef(def);
  s->table = &TableOf(d);
  if (!DailyBarOf(d, date, s->bar)) return s;
  s->limitUp = Limit(d, *s->table, s->bar.ref, true);
  s->limitDown = Limit(d, *s->table, s->bar.ref, false);
  SessionDay sd = SessionOf(d, date);
  BuildTrades(d, sd, *s);
  BuildMinutes(sd, *s);
  BuildTrials(d, sd, *s);
  BuildOddLots(d, sd, *s);
  return s;
}

}  // namespace market
