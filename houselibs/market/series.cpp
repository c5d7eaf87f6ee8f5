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
  kTradeVolume, kTradeSide, kTrial, kOdd, kOddVolume, kTrend, kStart,
};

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
  auto clamp = [&](int v) {
    if (limitUp != kMissing) v = std::min(v, limitUp);
    if (limitDown != kMissing) v = std::max(v, limitDown);
    return std::max(v, TickAt(t, 0));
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
  double logP = 0;   // walk state
  bool started = false;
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

// Years from 2026-12-01 (the walk's anchor: prices are near the base then).
double YearsFromAnchor(int date) { return (DateToDays(date) - DateToDays(20261201)) / 365.25; }

bool IsExDate(const SymbolDef& d, int date, int prevDate) {
  if (d.dividend <= 0 || prevDate == 0) return false;
  int mark = date / 10000 * 10000 + 715;
  return date >= mark && prevDate < mark;
}

void ExtendOwnWalk(const SymbolDef& d, DailyCache& c, int through) {
  const SpreadTable& t = TableOf(d);
  const int scale = Pow10(d.decimals);
  const uint64_t seed = Seed();
  const double g = (Uniform(Hash(d.key, kTrend, seed)) - 0.3) * 0.2;
  const double sigma = d.volatility > 0 ? d.volatility : 0.01;
  int first = std::max(FirstTradingDay(d), kHistoryStart);
  int idx = c.bars.empty() ? TradingDayIndex(d.region, first) : TradingDayIndex(d.region, c.bars.back().date) + 1;
  if (c.bars.empty() && TradingDayAt(d.region, idx) < first) ++idx;
  for (;; ++idx) {
    int date = TradingDayAt(d.region, idx);
    if (date == 0 || date > through) break;
    double target = std::log(d.basePrice) + g * YearsFromAnchor(date);
    DayBar b;
    b.date = date;
    if (!c.started) {
      c.logP = target + 0.08 * Normal(Hash(d.key, kStart, seed));
      c.started = true;
      b.ref = SnapNearest(t, int(std::lround(std::exp(c.logP) * scale)));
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
    // The walk's state is the log of the last close; an ex-date moves it.
    double logRef = b.dividend > 0 || c.bars.empty() ? std::log(b.ref / double(scale)) : c.logP;
    double z = Normal(Hash(d.key, kDayClose, uint64_t(date), seed));
    double step = sigma * z - 0.03 * (logRef - target);
    double cap = d.limitPercent > 0 ? d.limitPercent / 100.0 * 0.92 : 0.3;
    step = std::clamp(step, -cap, cap);
    int up = Limit(d, t, b.ref, true), down = Limit(d, t, b.ref, false);
    b.close = SnapNearest(t, int(std::lround(b.ref * std::exp(step))));
    double zo = Normal(Hash(d.key, kDayOpen, uint64_t(date), seed));
    // Small moves: 1 + x stands in for exp(x).
    b.open = SnapNearest(t, int(std::lround(b.ref * (1.0 + std::clamp(sigma * 0.35 * zo, -cap, cap)))));
    double zh = std::fabs(Normal(Hash(d.key, kDayHigh, uint64_t(date), seed)));
    double zl = std::fabs(Normal(Hash(d.key, kDayLow, uint64_t(date), seed)));
    b.high = SnapUp(t, int(std::lround(std::max(b.open, b.close) * (1.0 + sigma * 0.45 * zh))));
    b.low = SnapDown(t, int(std::lround(std::min(b.open, b.close) * (1.0 - sigma * 0.45 * zl))));
    FixBar(b, t, up, down);
    double zv = Normal(Hash(d.key, kDayVolume, uint64_t(date), seed));
    double vf = std::exp(0.3 * zv) * (0.75 + 0.5 * std::fabs(z));
    b.volume = std::max<int64_t>(1, int64_t(std::llround(d.avgVolume * vf)));
    c.logP = b.close == b.ref ? logRef : std::log(b.close / double(scale));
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
    double zv = Normal(Hash(d.key, kDayVolume, uint64_t(x.date), seed));
    b.volume = std::max<int64_t>(1, int64_t(std::llround(d.avgVolume * std::exp(0.35 * zv))));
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

void BuildTrades(const SymbolDef& d, const SessionDay& sd, DaySeries& s) {
  const DayBar& bar = s.bar;
  const SpreadTable& t = *s.table;
  const uint64_t seed = Seed();
  const uint64_t key = d.key;
  const int date = s.date;
  if (sd.segments.empty()) return;
  const int dayOpen = sd.segments.front().start;
  const int dayClose = sd.closeAuctionEnd ? sd.closeAuctionEnd : sd.segments.back().end - 1;
  const double span = std::max(1, dayClose - dayOpen);
  std::vector<int32_t> secs;
  if (d.type == 2) {
    for (const Segment& g : sd.segments)
      for (int x = g.start; x < g.end; x += 5) secs.push_back(x);
  } else {
    int sessionSeconds = 0;
    for (const Segment& g : sd.segments) sessionSeconds += g.end - g.start;
    double avg = std::max(1.0, d.avgVolume);
    double p0 = std::min(d.liquidity, avg / (3.0 * sessionSeconds * 0.9));
    p0 *= std::clamp(bar.volume / avg, 0.3, 2.5);
    secs.reserve(size_t(sessionSeconds * std::min(1.0, p0 * 1.2)) + 8);
    for (const Segment& g : sd.segments) {
      for (int x = g.start; x < g.end; ++x) {
        if (x == dayOpen) {
          secs.push_back(x);
          continue;
        }
        double p = p0 * UShape((x - dayOpen) / span);
        if (Uniform(Hash(key, uint64_t(date), uint64_t(int64_t(x)) ^ (kTradeSecond << 40), seed)) < p) secs.push_back(x);
      }
    }
    if (sd.closeAuctionEnd) secs.push_back(sd.closeAuctionEnd);
    // At least four trades: open, high, low, close.
    for (int k = 1; secs.size() < 4 && k < 64; ++k) {
      int x = dayOpen + int(span * k / 5.0);
      if (!std::binary_search(secs.begin(), secs.end(), x)) secs.insert(std::upper_bound(secs.begin(), secs.end(), x), x);
    }
    // Never more trades than lots traded.
    if (int64_t(secs.size()) > bar.volume && bar.volume >= 4) {
      std::vector<int32_t> kept;
      double keep = double(bar.volume) / secs.size();
      for (size_t i = 0; i < secs.size(); ++i)
        if (i == 0 || i + 1 == secs.size() || Uniform(Hash(key, uint64_t(date), i, kTradeSide)) < keep) kept.push_back(secs[i]);
      while (int64_t(kept.size()) > bar.volume) kept.erase(kept.begin() + 1);
      secs.swap(kept);
    }
  }
  const size_t n = secs.size();
  if (n == 0) return;
  std::vector<int32_t> px(n);
  px[0] = bar.open;
  px[n - 1] = bar.close;
  std::vector<size_t> anchors{0};
  if (n >= 4) {
    size_t h = 1 + size_t(Uniform(Hash(key, uint64_t(date), kAnchor, seed)) * double(n - 2));
    size_t l = 1 + size_t(Uniform(Hash(key, uint64_t(date), kAnchor + 100, seed)) * double(n - 2));
    if (l == h) l = h + 1 < n - 1 ? h + 1 : h - 1;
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
  for (size_t a = 0; a + 1 < anchors.size(); ++a) {
    size_t i0 = anchors[a], i1 = anchors[a + 1];
    size_t m = i1 - i0;
    if (m <= 1) continue;
    std::vector<double> w(m + 1, 0.0);
    for (size_t j = 1; j <= m; ++j) w[j] = w[j - 1] + Normal(Hash(key, uint64_t(date), i0 + j, kBridge ^ seed));
    double scale = amp / std::sqrt(double(m));
    for (size_t j = 1; j < m; ++j) {
      double frac = double(j) / double(m);
      double x = px[i0] + (px[i1] - px[i0]) * frac + (w[j] - frac * w[m]) * scale;
      int v = SnapNearest(t, int(std::lround(std::max(0.0, x))));
      px[i0 + j] = std::clamp(v, bar.low, bar.high);
    }
  }
  // Volumes: heavy at the open and the closing auction; scaled to the day.
  std::vector<double> raw(n);
  double sum = 0;
  for (size_t i = 0; i < n; ++i) {
    double u = Uniform(Hash(key, uint64_t(date), i, kTradeVolume ^ seed));
    double r = std::pow(0.2 - std::log(std::max(u, 1e-9)), 1.3) * (0.5 + UShape((secs[i] - dayOpen) / span));
    if (i == 0 && d.type != 2) r *= 25;
    if (i + 1 == n && sd.closeAuctionEnd) r *= 35;
    raw[i] = r;
    sum += r;
  }
  std::vector<int32_t> vol(n, 1);
  int64_t total = std::max<int64_t>(int64_t(n), bar.volume);
  int64_t assigned = int64_t(n);
  int64_t rest = total - int64_t(n);
  if (rest > 0) {
    std::vector<std::pair<double, size_t>> rem;
    rem.reserve(n);
    for (size_t i = 0; i < n; ++i) {
      double share = raw[i] / sum * double(rest);
      int64_t whole = int64_t(share);
      vol[i] += int32_t(whole);
      assigned += whole;
      rem.push_back({share - double(whole), i});
    }
    int64_t left = total - assigned;
    if (left > 0) {
      std::partial_sort(rem.begin(), rem.begin() + std::min<int64_t>(left, int64_t(n)), rem.end(),
                        [](auto& a, auto& b) { return a.first > b.first || (a.first == b.first && a.second < b.second); });
      for (int64_t k = 0; k < left; ++k) vol[rem[size_t(k % int64_t(n))].second] += 1;
    }
  }
  s.trades.resize(n);
  int64_t cum = 0, inV = 0, outV = 0, amount = 0;
  int32_t hi = px[0], lo = px[0];
  for (size_t i = 0; i < n; ++i) {
    Trade& tr = s.trades[i];
    tr.t = secs[i];
    tr.price = px[i];
    tr.vol = vol[i];
    cum += vol[i];
    hi = std::max(hi, px[i]);
    lo = std::min(lo, px[i]);
    uint8_t side;
    if (i > 0 && px[i] > px[i - 1])
      side = 2;
    else if (i > 0 && px[i] < px[i - 1])
      side = 1;
    else
      side = Uniform(Hash(key, uint64_t(date), i, kTradeSide ^ seed)) < 0.5 ? 1 : 2;
    tr.side = side;
    (side == 1 ? inV : outV) += vol[i];
    amount += int64_t(px[i]) * vol[i];
    tr.cumVol = int32_t(std::min<int64_t>(cum, INT32_MAX));
    tr.high = hi;
    tr.low = lo;
    tr.inVol = int32_t(std::min<int64_t>(inV, INT32_MAX));
    tr.outVol = int32_t(std::min<int64_t>(outV, INT32_MAX));
    tr.count = int32_t(i + 1);
    tr.amount = amount;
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
