// Quote fields and tick lists of a snapshot.
#include <algorithm>
#include <cmath>
#include <cstdio>

#include "market/engine.h"

namespace market {

namespace {

int32_t Clamp32(int64_t v) { return int32_t(std::clamp<int64_t>(v, INT32_MIN + 1, INT32_MAX)); }

struct Greeks {
  double value = 0, delta = 0, gamma = 0, vega = 0, theta = 0;
};

Greeks BlackScholes(double s, double k, double years, double sigma, bool call) {
  Greeks g;
  if (s <= 0 || k <= 0) return g;
  if (years <= 0) {
    g.value = call ? std::max(0.0, s - k) : std::max(0.0, k - s);
    g.delta = call ? (s > k ? 1 : 0) : (s < k ? -1 : 0);
    return g;
  }
  double sq = sigma * std::sqrt(years);
  double d1 = (std::log(s / k) + 0.5 * sigma * sigma * years) / sq, d2 = d1 - sq;
  double pdf = std::exp(-0.5 * d1 * d1) / 2.5066282746310002;
  double c = s * NormCdf(d1) - k * NormCdf(d2);
  g.value = call ? c : c - s + k;
  g.delta = call ? NormCdf(d1) : NormCdf(d1) - 1;
  g.gamma = pdf / (s * sq);
  g.vega = s * pdf * std::sqrt(years) / 100.0;
  g.theta = -s * pdf * sigma / (2 * std::sqrt(years)) / 365.0;
  return g;
}

enum Size { kSmall = 0, kMedium, kLarge, kSuper };

}  // namespace

Snapshot::Snapshot(const SymbolDef* def, int64_t abs) : m_def(def) {
  m_pos.abs = abs;
  Bind();
}

void Snapshot::Refresh(int64_t abs) {
  m_pos.abs = abs;
  Bind();
}

void Snapshot::Bind() {
  m_day.reset();
  m_trade = -1;
  m_minute = -1;
  m_pv.clear();
  m_pvBuilt = false;
  m_large.clear();
  m_largeBuilt = false;
  m_flow.reset();
  if (!m_def || !m_def->quoted) return;
  Position p = Engine::Get().PositionOf(*m_def, m_pos.abs);
  if (!p.date) return;
  m_pos = p;
  m_day = Engine::Get().Day(*m_def, p.date);
  const auto& tr = m_day->trades;
  auto it = std::upper_bound(tr.begin(), tr.end(), p.t, [](int32_t v, const Trade& x) { return v < x.t; });
  m_trade = int(it - tr.begin()) - 1;
  if (m_trade >= 0) {
    const auto& mb = m_day->minutes;
    int32_t want = m_trade + 1;
    auto mi = std::lower_bound(mb.begin(), mb.end(), want, [](const MinuteBar& b, int32_t v) { return b.lastTrade < v; });
    m_minute = int(mi - mb.begin());
    if (m_minute >= int(mb.size())) m_minute = int(mb.size()) - 1;
  }
}

int Snapshot::SessionState() const {
  if (!IsValid()) return 0;
  SessionDay sd = SessionOf(*m_def, m_pos.date);
  if (sd.segments.empty()) return 0;
  int32_t t = m_pos.t;
  if (t >= sd.dayEnd) return 4;
  if (sd.closeAuction && t >= sd.closeAuction && t < sd.closeAuctionEnd) return 3;
  if (t < sd.segments.front().start) return sd.preOpen && t >= sd.preOpen ? 1 : 0;
  if (m_trade >= 0 && t > m_day->trades.back().t && t >= sd.segments.back().end) return 4;
  return 2;
}

int Snapshot::Status() const {
  if (!IsValid()) return kMissing;
  int st = SessionState();
  if (m_def->type == 2 && m_trade < 0) return 49;  // index not opened yet
  switch (st) {
    case 1:
      if (m_def->session == SessionKind::HkStock) return 12;
      return (m_def->type == 1 && (m_def->exch == 1 || m_def->exch == 3)) ? 52 : 48;
    case 3:
      return 10;
    default:
      return 48;
  }
}

int Snapshot::SessionCode() const {
  if (!IsValid()) return kMissing;
  int st = SessionState();
  if (st == 2 && m_pos.t < 0) return 4;  // night session
  switch (st) {
    case 0:
    case 1:
      return 0;
    case 2:
      return 1;
    case 3:
      return 2;
    default:
      return 3;
  }
}

int Snapshot::BookDepth() const {
  if (!m_def || m_def->type == 2 || m_def->type == 98 || !m_def->quoted) return 0;
  if (m_def->type == 16) {
    int s = m_def->subType;
    if (s == 2 || (s >= 201 && s <= 205) || (s >= 301 && s <= 304)) return 10;
  }
  return 5;
}

bool Snapshot::BookLevel(bool bid, int level, int& price, int& volume) const {
  price = kMissing;
  volume = kMissing;
  if (!IsValid() || level < 1 || level > BookDepth()) return false;
  const DaySeries& s = *m_day;
  const SpreadTable& t = *s.table;
  int b1, a1;
  uint64_t stamp;
  if (m_trade >= 0) {
    const Trade& tr = s.trades[size_t(m_trade)];
    if (tr.side == 2) {
      a1 = tr.price;
      b1 = StepDown(t, tr.price);
    } else {
      b1 = tr.price;
      a1 = StepUp(t, tr.price);
    }
    stamp = uint64_t(tr.count);
  } else {
    int ti = TrialIndex();
    if (ti < 0) return false;
    b1 = s.trials[size_t(ti)].bid;
    a1 = s.trials[size_t(ti)].ask;
    stamp = uint64_t(1000000 + ti);
  }
  int p = bid ? b1 : a1;
  for (int k = 1; k < level; ++k) p = bid ? StepDown(t, p) : StepUp(t, p);
  if (p <= 0) return false;
  if (bid && s.limitDown != kMissing && p < s.limitDown) return false;
  if (!bid && s.limitUp != kMissing && p > s.limitUp) return false;
  double avgTrade = s.trades.empty() ? 1.0 : std::max(1.0, double(s.bar.volume) / double(s.trades.size()));
  uint64_t h = Hash(m_def->key, uint64_t(m_pos.date), stamp * 32 + uint64_t(level) * 2 + (bid ? 1 : 0), Seed());
  volume = std::max(1, int(avgTrade * (1.5 + 10.0 * Uniform(h)) * (0.6 + 0.15 * level)));
  price = p;
  return true;
}

int Snapshot::TrialIndex() const {
  if (!IsValid() || m_day->trials.empty()) return -1;
  int st = SessionState();
  if (st != 1 && st != 3) return -1;
  const auto& v = m_day->trials;
  auto it = std::upper_bound(v.begin(), v.end(), m_pos.t, [](int32_t x, const Match& m) { return x < m.t; });
  int i = int(it - v.begin()) - 1;
  if (i < 0) return -1;
  SessionDay sd = SessionOf(*m_def, m_pos.date);
  int from = st == 1 ? sd.preOpen : sd.closeAuction;
  return v[size_t(i)].t >= from ? i : -1;
}

int Snapshot::OddIndex() const {
  if (!IsValid() || m_day->odd.empty()) return -1;
  const auto& v = m_day->odd;
  auto it = std::upper_bound(v.begin(), v.end(), m_pos.t, [](int32_t x, const Match& m) { return x < m.t; });
  return int(it - v.begin()) - 1;
}

int Snapshot::OddTrialIndex() const {
  if (!IsValid() || m_day->oddTrials.empty()) return -1;
  const auto& v = m_day->oddTrials;
  auto it = std::upper_bound(v.begin(), v.end(), m_pos.t, [](int32_t x, const Match& m) { return x < m.t; });
  return int(it - v.begin()) - 1;
}

int Snapshot::TrialField(int f) const {
  int i = TrialIndex();
  if (i < 0) return kMissing;
  const Match& m = m_day->trials[size_t(i)];
  int ref = m_day->bar.ref;
  switch (f) {
    case 467:
    case 468:
      return m.price;
    case 469:
      return m.vol;
    case 470:
      return m.bid;
    case 471:
      return m.ask;
    case 472:
      return m.t;
    case 473:
      return m.side == 1 ? '1' : '2';
    case 474:
    case 475:
      return std::max(1, m.vol / (f == 474 ? 3 : 4));
    case 479:
      return m.price - ref;
    case 480:
      return ref > 0 ? int(std::lround((m.price - ref) * 10000.0 / ref)) : kMissing;
    default:
      return kMissing;
  }
}

int Snapshot::OddField(int f) const {
  if (!IsValid() || !m_def->oddLot) return kMissing;
  const DaySeries& s = *m_day;
  int i = OddIndex();
  const Match* m = i >= 0 ? &s.odd[size_t(i)] : nullptr;
  SessionDay sd = SessionOf(*m_def, m_pos.date);
  bool inSession = m_pos.t >= sd.oddStart && m_pos.t < sd.oddEnd + 1;
  switch (f) {
    case 228:
      return m ? m->price : kMissing;
    case 850:
      return s.oddRef;
    case 853:
      return s.limitUp;
    case 854:
      return s.limitDown;
    case 855:
    case 856: {
      if (!m) return kMissing;
      int64_t v = 0;
      for (int k = 0; k <= i; ++k)
        if (s.odd[size_t(k)].side == (f == 855 ? 1 : 2)) v += s.odd[size_t(k)].vol;
      return Clamp32(v);
    }
    case 860: {
      if (!m) return kMissing;
      int64_t v = 0;
      for (int k = 0; k <= i; ++k) v += s.odd[size_t(k)].vol;
      return Clamp32(v);
    }
    case 863:
      return m ? m->price - s.oddRef : kMissing;
    case 864:
      return m && s.oddRef > 0 ? int(std::lround((m->price - s.oddRef) * 10000.0 / s.oddRef)) : kMissing;
    case 865:
    case 871:
      return m ? (m->side == 1 ? '1' : '2') : kMissing;
    case 867:
      return m_trade >= 0 ? s.trades[size_t(m_trade)].price : s.bar.ref;
    case 872:
      if (m_pos.t < sd.oddStart) return kMissing;
      return inSession ? '7' : '3';
    case 877:
      return 1;
    default:
      break;
  }
  if (f >= 827 && f <= 846) {
    if (!inSession) return kMissing;
    int ti = OddTrialIndex();
    int base = m ? m->price : (ti >= 0 ? s.oddTrials[size_t(ti)].price : kMissing);
    if (base == kMissing) return kMissing;
    const SpreadTable& t = *s.table;
    int k = (f - 827) % 5 + 1;
    bool bid = f <= 836;
    bool isVol = (f >= 832 && f <= 836) || f >= 842;
    int p = bid ? base : StepUp(t, base);
    for (int j = 1; j < k; ++j) p = bid ? StepDown(t, p) : StepUp(t, p);
    if (!isVol) return p;
    return 20 + int(Uniform(Hash(m_def->key, uint64_t(m_pos.date), uint64_t(f), uint64_t(i + 7))) * 900);
  }
  return kMissing;
}

// Market statistics of an index at a time of its day.
int Snapshot::StatsField(int f, int32_t t) const {
  const DaySeries& s = *m_day;
  auto it = std::upper_bound(s.trades.begin(), s.trades.end(), t, [](int32_t v, const Trade& x) { return v < x.t; });
  if (it == s.trades.begin()) return kMissing;
  const Trade& tr = *(it - 1);
  double chg = s.bar.ref > 0 ? (tr.price - s.bar.ref) * 100.0 / s.bar.ref : 0;  // per cent
  uint64_t h = Hash(m_def->key, uint64_t(m_pos.date), uint64_t(tr.count), Seed());
  const int total = m_def->exch == 3 ? 820 : 960;
  double upFrac = std::clamp(0.45 + 0.3 * std::tanh(chg) + 0.04 * (Uniform(h) - 0.5), 0.05, 0.9);
  double flatFrac = 0.12 + 0.04 * Uniform(Mix(h + 1));
  double progress = std::clamp(double(tr.count) / double(std::max<size_t>(1, s.trades.size())), 0.02, 1.0);
  int traded = int(total * (0.55 + 0.43 * std::sqrt(progress)));
  int up = int(traded * upFrac * (1 - flatFrac));
  int flat = int(traded * flatFrac);
  int down = std::max(0, traded - up - flat);
  int upLimit = std::max(0, int(up * 0.012 * (1 + std::max(0.0, chg))));
  int downLimit = std::max(0, int(down * 0.01 * (1 + std::max(0.0, -chg))));
  int64_t turnover = tr.cumVol;  // in millions
  int64_t lots = turnover * 22;
  switch (f) {
    case 56: return up;
    case 57: return upLimit;
    case 58: return down;
    case 59: return downLimit;
    case 60: return flat;
    case 61: return Clamp32(int64_t(turnover * upFrac));
    case 62: return Clamp32(int64_t(turnover * (1 - upFrac - flatFrac)));
    case 63: return Clamp32(int64_t(turnover * flatFrac));
    case 64: return total - traded;
    case 65: return total;
    case 40: return Clamp32(lots * (90 + int(Uniform(Mix(h + 2)) * 40)) / 100 + 500000);
    case 41: return Clamp32(lots / 6 + 200000);
    case 42: return Clamp32(lots * (90 + int(Uniform(Mix(h + 3)) * 40)) / 100 + 480000);
    case 43: return Clamp32(lots / 6 + 190000);
    case 96: return Clamp32(s.trades.empty() ? 0 : int64_t(double(turnover) / progress));
    case 97: return Clamp32(lots);
    case 98: return Clamp32(lots / 5);
    case 106: return Clamp32(lots * 12 / 10 + 500000);
    case 107: return Clamp32(lots * 11 / 10 + 480000);
    case 14: return Clamp32(int64_t(turnover * (1 - upFrac)));
    case 15: return Clamp32(int64_t(turnover * upFrac));
    case 52: return Clamp32(turnover);
    case 48: return tr.price;
    default: break;
  }
  if (f >= 115 && f <= 120) {
    int a = StatsField(40, t), b = StatsField(41, t), c = StatsField(42, t), d = StatsField(43, t);
    switch (f) {
      case 115: return a - c;
      case 116: return b - d;
      case 117: return b ? int(int64_t(a) * 100 / b) : kMissing;
      case 118: return d ? int(int64_t(c) * 100 / d) : kMissing;
      case 119: {
        int tl = StatsField(97, t), tc = StatsField(98, t);
        return tc ? int(int64_t(tl) * 100 / tc) : kMissing;
      }
      case 120: return (b && d) ? int(int64_t(a) * 100 / b - int64_t(c) * 100 / d) : kMissing;
    }
  }
  return kMissing;
}

struct Snapshot::Flow {
  int64_t buyVol[4] = {}, sellVol[4] = {}, buyCnt[4] = {}, sellCnt[4] = {};
  int64_t buyAmt[4] = {}, sellAmt[4] = {};
  int bigCount = 0, lastBig = -1;
  int64_t recentBuy = 0, recentSell = 0;
};

namespace {
int SizeClass(const DaySeries& s, int vol) {
  double avg = s.trades.empty() ? 1.0 : std::max(1.0, double(s.bar.volume) / double(s.trades.size()));
  if (vol >= avg * 20) return kSuper;
  if (vol >= avg * 8) return kLarge;
  if (vol >= avg * 3) return kMedium;
  return kSmall;
}
}  // namespace

// Built on first use; a valid snapshot with a trade only.
const Snapshot::Flow& Snapshot::MoneyFlow() const {
  if (m_flow) return *m_flow;
  auto flow = std::make_shared<Flow>();
  Flow& f = *flow;
  const DaySeries& s = *m_day;
  const int32_t now = m_pos.t;
  for (int i = 0; i <= m_trade; ++i) {
    const Trade& tr = s.trades[size_t(i)];
    int c = SizeClass(s, tr.vol);
    int64_t amt = int64_t(tr.price) * tr.vol;
    if (tr.side == 2) {
      f.buyVol[c] += tr.vol;
      f.buyCnt[c] += 1;
      f.buyAmt[c] += amt;
    } else {
      f.sellVol[c] += tr.vol;
      f.sellCnt[c] += 1;
      f.sellAmt[c] += amt;
    }
    if (c >= kLarge) {
      ++f.bigCount;
      f.lastBig = i;
    }
    if (c == kSmall && tr.t > now - 900) (tr.side == 2 ? f.recentBuy : f.recentSell) += tr.vol;
  }
  m_flow = std::move(flow);
  return *m_flow;
}

int Snapshot::FlowField(int f) const {
  if (!IsValid() || m_trade < 0 || m_def->type == 2) return kMissing;
  const DaySeries& s = *m_day;
  const Flow& fl = MoneyFlow();
  // Amounts in units of ten thousand of the currency.
  const double amtScale = double(m_def->tradeUnit) / Pow10(m_def->decimals) / 10000.0;
  auto amt = [&](int64_t raw) { return Clamp32(int64_t(std::llround(raw * amtScale))); };
  if (f >= 747 && f <= 751) {
    if (fl.lastBig < 0) return kMissing;
    const Trade& tr = s.trades[size_t(fl.lastBig)];
    switch (f) {
      case 747: return tr.count;
      case 748: return tr.count;
      case 749: return SizeClass(s, tr.vol);
      case 750: return fl.bigCount;
      case 751: return tr.side == 2 ? '1' : '2';
    }
  }
  if (f >= 753 && f <= 760) {
    int c = (f - 753) / 2;
    return Clamp32((f - 753) % 2 == 0 ? fl.buyVol[c] : fl.sellVol[c]);
  }
  if (f >= 761 && f <= 765) {
    int64_t all = 0;
    for (int c = 0; c < 4; ++c) all += fl.buyCnt[c] + fl.sellCnt[c];
    switch (f) {
      case 761: return Clamp32(fl.buyCnt[kLarge] + fl.buyCnt[kSuper]);
      case 762: return Clamp32(fl.sellCnt[kLarge] + fl.sellCnt[kSuper]);
      case 763: return Clamp32(fl.buyCnt[kSmall] + fl.buyCnt[kMedium]);
      case 764: return Clamp32(fl.sellCnt[kSmall] + fl.sellCnt[kMedium]);
      case 765: return Clamp32(all);
    }
  }
  if (f >= 770 && f <= 793) {
    int c = (f - 770) / 6, k = (f - 770) % 6;
    switch (k) {
      case 0: return Clamp32(fl.buyVol[c]);
      case 1: return Clamp32(fl.sellVol[c]);
      case 2: return Clamp32(fl.buyCnt[c]);
      case 3: return Clamp32(fl.sellCnt[c]);
      case 4: return amt(fl.buyAmt[c]);
      case 5: return amt(fl.sellAmt[c]);
    }
  }
  if (f >= 794 && f <= 801) {
    int64_t bb = fl.buyVol[kLarge] + fl.buyVol[kSuper], bs = fl.sellVol[kLarge] + fl.sellVol[kSuper];
    int64_t tot = s.trades[size_t(m_trade)].cumVol;
    switch (f) {
      case 794: return Clamp32(bb);
      case 795: return Clamp32(bs);
      case 796: return Clamp32(bb - bs);
      case 797: return Clamp32(fl.buyCnt[kLarge] + fl.buyCnt[kSuper]);
      case 798: return Clamp32(fl.sellCnt[kLarge] + fl.sellCnt[kSuper]);
      case 799: return tot ? int(bb * 10000 / tot) : 0;
      case 800: return tot ? int(bs * 10000 / tot) : 0;
      case 801: return tot ? int((bb - bs) * 10000 / tot) : 0;
    }
  }
  if (f >= 968 && f <= 970) {
    switch (f) {
      case 968: return Clamp32(fl.recentBuy);
      case 969: return Clamp32(fl.recentSell);
      case 970: return Clamp32(fl.recentBuy - fl.recentSell);
    }
  }
  if (f >= 3021 && f <= 3027) {
    switch (f) {
      case 3021: return amt(fl.buyAmt[kLarge] + fl.buyAmt[kSuper]);
      case 3022: return amt(fl.sellAmt[kLarge] + fl.sellAmt[kSuper]);
      case 3023: return amt(fl.buyAmt[kLarge] + fl.buyAmt[kSuper] - fl.sellAmt[kLarge] - fl.sellAmt[kSuper]);
      case 3024: return amt(fl.buyAmt[kSuper]);
      case 3025: return amt(fl.sellAmt[kSuper]);
      case 3026: return amt(fl.buyAmt[kSuper] - fl.sellAmt[kSuper]);
      case 3027: return fl.bigCount;
    }
  }
  return kMissing;
}

// Option, warrant and underlying fields.
int Snapshot::DerivField(int f) const {
  const SymbolDef& d = *m_def;
  const Universe& u = Universe::Get();
  const SymbolDef* under = d.underlying.empty() ? nullptr : u.Find(d.underlying);
  switch (f) {
    case 268:
    case 269:
    case 270: {
      if (!under) return kMissing;
      Snapshot us(under, m_pos.abs);
      return us.Field(f == 268 ? 48 : f == 269 ? 78 : 79);
    }
    default:
      break;
  }
  if (!d.option && !d.warrant) return kMissing;
  int expiry = d.option ? d.option->year * 10000 + d.option->month * 100 + d.option->day : d.warrant->expiry;
  int daysLeft = std::max(0, DateToDays(expiry) - DateToDays(m_pos.date));
  if (f == 211) return expiry;
  if (f == 254) return daysLeft;
  if (d.warrant) {
    switch (f) {
      case 207: return d.warrant->call ? 'C' : 'P';
      case 209: return d.warrant->strike;
      case 210: return d.warrant->ratio;
      case 212: return TradingDayOnOrBefore(d.region, AddDays(expiry, -2));
      default: break;
    }
  }
  if (!under) return kMissing;
  Snapshot us(under, m_pos.abs);
  int uLast = us.Field(48);
  if (uLast == kMissing) uLast = us.Field(6);
  if (uLast == kMissing) return kMissing;
  const int uScale = Pow10(under->decimals), scale = Pow10(d.decimals);
  double s = uLast / double(uScale);
  double k = d.option ? d.option->strike : d.warrant->strike / double(uScale);
  double ratio = d.warrant ? d.warrant->ratio / 1000.0 : 1.0;
  bool call = d.option ? d.option->call : d.warrant->call;
  double sigma = d.option ? 0.17 : 0.33;
  Greeks g = BlackScholes(s, k, std::max(daysLeft, 0) / 365.0 + 0.3 / 365.0, sigma, call);
  double intrinsic = (call ? std::max(0.0, s - k) : std::max(0.0, k - s)) * ratio;
  int last = Field(48);
  if (last == kMissing) last = Field(6);
  switch (f) {
    case 114: return int(std::lround(intrinsic * scale));
    case 151: return last == kMissing ? kMissing : last - int(std::lround(intrinsic * scale));
    case 320: return int(std::lround(g.value * ratio * scale));
    case 141: return 1500 + int(Uniform(Hash(d.key, uint64_t(m_pos.date), 141)) * 1500);
    case 142: return int(sigma * 10000);
    case 213: return last > 0 ? int(std::lround(g.delta * s * ratio * scale / last * 100)) : kMissing;
    case 453: return int(std::lround(g.delta * 10000));
    case 454: return int(std::lround(g.gamma * 10000 * uScale));
    case 455: return int(std::lround(g.vega * 10000));
    case 456: return int(std::lround(g.theta * 10000));
    case 265: return last > 0 ? int(std::lround((k * ratio + last / double(scale) - s * ratio) / (s * ratio) * 10000)) : kMissing;
    case 422: return int(std::lround(g.delta * 10000));
    default: return kMissing;
  }
}

int Snapshot::Field(int f) const {
  if (!m_def) return kMissing;
  // Static fields first: they answer also outside a session.
  switch (f) {
    case 110: return m_def->type;
    case 111: return m_def->subType;
    case 112: return m_def->exch;
    case 128: return m_def->volumeUnit;
    case 172: return m_def->colorCategory;
    case 186: return m_def->tradeUnit;
    case 3006: return m_def->decimals;
    case 3007: return m_def->spreadType;
    default: break;
  }
  if (!IsValid()) return kMissing;
  return QuoteField(f);
}

int Snapshot::QuoteField(int f) const {
  const DaySeries& s = *m_day;
  const Trade* tr = m_trade >= 0 ? &s.trades[size_t(m_trade)] : nullptr;
  const int ref = s.bar.ref;
  if (f >= 467 && f <= 480) return TrialField(f);
  if (f == 228 || (f >= 827 && f <= 877)) return OddField(f);
  if ((f >= 747 && f <= 801) || (f >= 968 && f <= 970) || (f >= 3021 && f <= 3027)) return FlowField(f);
  if (m_def->type == 2 && ((f >= 40 && f <= 43) || (f >= 56 && f <= 65) || f == 96 || f == 97 || f == 98 ||
                           f == 106 || f == 107 || (f >= 115 && f <= 120)))
    return StatsField(f, m_pos.t);
  if ((f >= 17 && f <= 36) || (f >= 231 && f <= 250)) {
    bool bid;
    int level;
    bool vol;
    if (f <= 36) {
      int k = f - 17;
      bid = k < 10;
      vol = (k / 5) % 2 == 1;
      level = k % 5 + 1;
    } else {
      int k = f - 231;
      bid = k < 10;
      vol = (k / 5) % 2 == 1;
      level = k % 5 + 6;
    }
    int p, v;
    if (!BookLevel(bid, level, p, v)) return kMissing;
    return vol ? v : p;
  }
  switch (f) {
    case 3: {
      LocalTime now = FromAbs(m_pos.abs);
      return int((int64_t(DateToDays(m_pos.date)) * 86400 + now.sec - kTaipeiOffsetSec));
    }
    case 5: return Status();
    case 6: return ref;
    case 7: return tr ? s.trades[0].price : kMissing;
    case 8: return tr ? tr->high : kMissing;
    case 9: return tr ? tr->low : kMissing;
    case 10:
    case 170: return s.limitUp;
    case 11:
    case 171: return s.limitDown;
    case 12: return '0';
    case 13: {
      DayBar y;
      int pd = PrevTradingDay(m_def->region, m_pos.date);
      return pd && DailyBarOf(*m_def, pd, y) ? Clamp32(y.volume) : kMissing;
    }
    case 14:
    case 54: return tr ? tr->inVol : 0;
    case 15:
    case 55: return tr ? tr->outVol : 0;
    case 16: {
      if (m_def->type != 1 || m_pos.t < 14 * 3600 + 30 * 60) return 0;
      return 1 + int(Uniform(Hash(m_def->key, uint64_t(m_pos.date), 16)) * s.bar.volume * 0.01);
    }
    case 40:
    case 42: {
      int64_t v = 0;
      int p, q;
      for (int k = 1; k <= BookDepth(); ++k)
        if (BookLevel(f == 40, k, p, q)) v += q;
      return tr || TrialIndex() >= 0 ? Clamp32(v) : kMissing;
    }
    case 41:
    case 43: {
      int v = Field(f - 1);
      return v == kMissing ? kMissing : std::max(1, v / 3);
    }
    case 47: {
      if (!tr) return kMissing;
      int cd, sec;
      SplitTime(m_pos.date, tr->t, cd, sec);
      return sec;
    }
    case 48: return tr ? tr->price : kMissing;
    case 49: {
      if (m_def->type == 17) return tr ? tr->price : kMissing;
      if (m_def->type == 2) return kMissing;
      int p, v;
      return BookLevel(true, 1, p, v) ? p : kMissing;
    }
    case 50: {
      if (m_def->type == 2) return kMissing;
      int p, v;
      return BookLevel(false, 1, p, v) ? p : kMissing;
    }
    case 51: return tr ? tr->vol : kMissing;
    case 52: return tr ? tr->cumVol : 0;
    case 53: return tr ? (tr->side == 1 ? '1' : '2') : kMissing;
    case 77: return tr && tr->cumVol > 0 ? Clamp32(tr->amount / tr->cumVol) : kMissing;
    case 78: return tr ? tr->price - ref : kMissing;
    case 79: return tr && ref > 0 ? int(std::lround((tr->price - ref) * 10000.0 / ref)) : kMissing;
    case 80: return tr && tr->cumVol > 0 ? int(int64_t(tr->outVol) * 10000 / tr->cumVol) : kMissing;
    case 82: return m_trade >= 1 ? s.trades[size_t(m_trade - 1)].price : kMissing;
    case 96:
    case 158: {
      if (!tr) return 0;
      double amount = double(tr->amount) * m_def->tradeUnit / Pow10(m_def->decimals);
      return Clamp32(int64_t(amount / (f == 158 ? 10000.0 : 1000000.0)));
    }
    case 97: return tr ? tr->cumVol : 0;
    case 98:
    case 721: return tr ? tr->count : 0;
    case 106:
    case 107: {
      int64_t v = 0;
      int p, q;
      for (int k = 1; k <= BookDepth(); ++k)
        if (BookLevel(f == 106, k, p, q)) v += q;
      return Clamp32(v);
    }
    case 169:
    case 535: return m_pos.date;
    case 178: {
      int64_t sum = 0;
      int n = 0, d = m_pos.date;
      for (int k = 0; k < 5; ++k) {
        d = PrevTradingDay(m_def->region, d);
        DayBar b;
        if (d && DailyBarOf(*m_def, d, b)) sum += b.volume, ++n;
      }
      return n ? Clamp32(sum / n) : kMissing;
    }
    case 381: return m_def->subType == 3 ? ref + int(std::lround(ref * 0.001 * Normal(Hash(m_def->key, uint64_t(m_pos.date), 381)))) : kMissing;
    case 510: return tr ? tr->count : 0;
    case 511:
    case 512:
    case 513:
    case 514:
    case 515:
    case 517: return m_minute >= 0 ? TickField(50, m_minute, f) : kMissing;
    case 516: return tr ? tr->cumVol : 0;
    case 704: return tr ? tr->inVol : 0;
    case 705: return tr ? tr->outVol : 0;
    case 706: return tr ? tr->cumVol - tr->inVol - tr->outVol : 0;
    case 714: return SessionCode();
    case 644: return m_minute >= 0 ? TickField(55, m_minute, 644) : kMissing;
    default: break;
  }
  return DerivField(f);
}

double Snapshot::DoubleField(int f) const {
  int v = Field(f);
  if (v == kMissing) return kMissingDouble;
  return double(v);
}

bool Snapshot::TextField(int f, std::string& text) const {
  if (!m_def) return false;
  const SymbolDef& d = *m_def;
  switch (f) {
    case 1: text = d.id; return true;
    case 2:
    case 155: text = d.cname; return true;
    case 156: text = d.ename; return true;
    case 157: text = d.cfull; return true;
    case 164: text = d.efull; return true;
    case 136: text = d.code; return true;
    case 109: {
      const ExchangeDef* e = Universe::Get().FindExchange(d.exch);
      text = e ? e->name : std::string();
      return e != nullptr;
    }
    case 184:
      if (d.spotId.empty()) return false;
      text = d.spotId;
      return true;
    case 208:
    case 219:
      if (d.underlying.empty()) return false;
      text = d.underlying;
      return true;
    case 466:
      if (!d.warrant) return false;
      text = d.warrant->issuer;
      return true;
    default:
      return false;
  }
}

// ---- Tick lists ----

bool Snapshot::HasTickKind(int kind) const {
  if (!m_def || !m_def->quoted) return false;
  const bool index = m_def->type == 2;
  const bool twStock = m_def->type == 1 && (m_def->exch == 1 || m_def->exch == 3);
  switch (kind) {
    case 1: case 2: case 50: case 51: case 52: case 55: return true;
    case 5: case 33: case 34: case 35: case 36: case 37: case 40: case 44: case 45: case 63: return index;
    case 3: case 13: case 54: case 56: return !index;
    case 9: return m_def->type == 16 && BookDepth() == 10;
    case 48: case 49: return twStock;
    case 58: case 59: case 60: case 62: return m_def->oddLot;
    default: return false;
  }
}

void Snapshot::PriceVolume() const {
  if (!m_pvBuilt) {
    m_pvBuilt = true;
    m_pv.clear();
    if (IsValid()) {
      std::vector<PvEntry> all;
      for (int i = 0; i <= m_trade; ++i) {
        const Trade& tr = m_day->trades[size_t(i)];
        auto it = std::lower_bound(all.begin(), all.end(), tr.price, [](const PvEntry& e, int p) { return e.price < p; });
        if (it == all.end() || it->price != tr.price) it = all.insert(it, PvEntry{tr.price, 0, 0, 0});
        it->vol += tr.vol;
        (tr.side == 1 ? it->inVol : it->outVol) += tr.vol;
      }
      m_pv = std::move(all);
    }
  }
}

void Snapshot::LargeTrades() const {
  if (m_largeBuilt) return;
  m_largeBuilt = true;
  m_large.clear();
  if (!IsValid()) return;
  for (int i = 0; i <= m_trade; ++i)
    if (SizeClass(*m_day, m_day->trades[size_t(i)].vol) >= kLarge) m_large.push_back(i);
}

int Snapshot::TickCount(int kind) const {
  if (!IsValid() || !HasTickKind(kind)) return 0;
  const DaySeries& s = *m_day;
  const bool index = m_def->type == 2;
  switch (kind) {
    case 1:
    case 51:
    case 52:
      return m_trade + 1;
    case 2:
      return index ? m_minute + 1 : m_trade + 1;
    case 5: case 33: case 34: case 35: case 36: case 37: case 40: case 44: case 45: case 63:
    case 50:
    case 55:
      return m_minute + 1;
    case 3: {
      PriceVolume();
      int n = 0;
      for (const PvEntry& e : m_pv) n += (e.inVol > 0) + (e.outVol > 0);
      return n;
    }
    case 13:
      return m_trade >= 0 ? 1 : 0;
    case 54:
      PriceVolume();
      return int(m_pv.size());
    case 56:
      LargeTrades();
      return int(m_large.size());
    case 9:
      return m_trade >= 0 ? 40 : 0;
    case 48:
    case 49: {
      int n = 0;
      SessionDay sd = SessionOf(*m_def, m_pos.date);
      for (const Match& m : s.trials)
        if (m.t <= m_pos.t && (kind == 49 || m.t < sd.segments.front().start)) ++n;
      return n;
    }
    case 58:
    case 60:
    case 62:
      return OddIndex() + 1;
    case 59:
      return OddTrialIndex() + 1;
    default:
      return 0;
  }
}

int Snapshot::TickField(int kind, int index, int f) const {
  if (!IsValid() || index < 0 || index >= TickCount(kind)) return kMissing;
  const DaySeries& s = *m_day;
  const int ref = s.bar.ref;
  auto timeOf = [&](int32_t t) {
    int cd, sec;
    SplitTime(m_pos.date, t, cd, sec);
    return std::make_pair(cd, sec);
  };
  const bool index2 = m_def->type == 2;
  if (kind == 1 || kind == 51 || kind == 52 || (kind == 2 && !index2)) {
    const Trade& tr = s.trades[size_t(index)];
    const SpreadTable& t = *s.table;
    switch (f) {
      case 47: return timeOf(tr.t).second;
      case 48: return tr.price;
      case 49: return tr.side == 1 ? tr.price : StepDown(t, tr.price);
      case 50: return tr.side == 2 ? tr.price : StepUp(t, tr.price);
      case 51: return tr.vol;
      case 52: return tr.cumVol;
      case 53: return tr.side == 1 ? '1' : '2';
      case 14: case 54: return tr.inVol;
      case 15: case 55: return tr.outVol;
      case 77: return tr.cumVol > 0 ? Clamp32(tr.amount / tr.cumVol) : kMissing;
      case 78: return tr.price - ref;
      case 79: return ref > 0 ? int(std::lround((tr.price - ref) * 10000.0 / ref)) : kMissing;
      case 82: return index > 0 ? s.trades[size_t(index - 1)].price : kMissing;
      case 98: case 510: return tr.count;
      case 217: return 0;
      case 535: return timeOf(tr.t).first;
      case 874: return kind == 52 ? tr.count : kMissing;
      case 511: case 512: case 513: case 514: return kind == 51 ? tr.price : kMissing;
      case 515: case 517: return kind == 51 ? tr.vol : kMissing;
      default: return kMissing;
    }
  }
  if (kind == 50 || kind == 55 || (index2 && (kind == 2 || kind == 5 || (kind >= 33 && kind <= 37) || kind == 40 ||
                                               kind == 44 || kind == 45 || kind == 63))) {
    const MinuteBar& full = s.minutes[size_t(index)];
    MinuteBar b = full;
    int first = index > 0 ? s.minutes[size_t(index - 1)].lastTrade : 0;  // 0-based first trade
    if (index == m_minute && full.lastTrade - 1 > m_trade) {
      // The newest minute is still forming.
      b.high = b.low = b.open = s.trades[size_t(first)].price;
      b.vol = 0;
      b.amount = 0;
      for (int i = first; i <= m_trade; ++i) {
        const Trade& tr = s.trades[size_t(i)];
        b.high = std::max(b.high, tr.price);
        b.low = std::min(b.low, tr.price);
        b.vol += tr.vol;
        b.amount += int64_t(tr.price) * tr.vol;
      }
      b.close = s.trades[size_t(m_trade)].price;
      b.lastTrade = m_trade + 1;
    }
    const Trade& last = s.trades[size_t(b.lastTrade - 1)];
    if (f == 47) return timeOf(b.t).second;
    if (f == 535) return timeOf(b.t).first;
    if (kind == 50) {
      switch (f) {
        case 48: case 514: return b.close;
        case 510: return b.lastTrade;
        case 511: return b.open;
        case 512: return b.high;
        case 513: return b.low;
        case 51: case 515: case 517: return b.vol;
        case 52: case 516: return last.cumVol;
        case 77: return last.cumVol > 0 ? Clamp32(last.amount / last.cumVol) : kMissing;
        case 78: return b.close - ref;
        case 79: return ref > 0 ? int(std::lround((b.close - ref) * 10000.0 / ref)) : kMissing;
        default: return kMissing;
      }
    }
    if (kind == 55) {
      switch (f) {
        case 48: return b.close;
        case 77: return last.cumVol > 0 ? Clamp32(last.amount / last.cumVol) : kMissing;
        case 14: return last.inVol;
        case 15: return last.outVol;
        case 722:
        case 723: {
          int n = 0;
          for (int i = 0; i < b.lastTrade; ++i) n += s.trades[size_t(i)].side == (f == 722 ? 1 : 2);
          return n;
        }
        case 644: {
          const SymbolDef* spot = m_def->spotId.empty() ? nullptr : Universe::Get().Find(m_def->spotId);
          if (!spot) return kMissing;
          Snapshot sp(spot, int64_t(DateToDays(m_pos.date)) * 86400 + b.t);
          int sv = sp.Field(48);
          if (sv == kMissing) return kMissing;
          double spotPrice = sv / double(Pow10(spot->decimals)) * Pow10(m_def->decimals);
          return int(std::lround(b.close - spotPrice));
        }
        default: return kMissing;
      }
    }
    // Index statistics by minute.
    int32_t t = b.t;
    double part = kind == 36 ? 0.06 : kind == 37 ? 0.035 : 0.0;
    int v = StatsField(f, std::min(t, m_pos.t));
    if (v == kMissing) return kMissing;
    if (f == 48 || f == 47) return v;
    if (part > 0) return int(v * part);
    if (kind == 44 || kind == 45) return v - int(v * 0.06) - int(v * 0.035);
    return v;
  }
  if (kind == 3) {
    PriceVolume();
    // Highest price first; at each price the bid entry, then the ask entry.
    int k = 0;
    for (auto it = m_pv.rbegin(); it != m_pv.rend(); ++it) {
      for (int side = 0; side < 2; ++side) {
        int64_t v = side == 0 ? it->inVol : it->outVol;
        if (v <= 0) continue;
        if (k++ == index) {
          switch (f) {
            case 48: return it->price;
            case 51: return Clamp32(v);
            case 71: return side == 0 ? '0' : '1';
            default: return kMissing;
          }
        }
      }
    }
    return kMissing;
  }
  if (kind == 54) {
    PriceVolume();
    const PvEntry& e = m_pv[size_t(index)];
    switch (f) {
      case 48: return e.price;
      case 51: case 52: return Clamp32(e.vol);
      case 54: case 14: return Clamp32(e.inVol);
      case 55: case 15: return Clamp32(e.outVol);
      case 80: return e.vol ? int(e.outVol * 10000 / e.vol) : kMissing;
      default: return kMissing;
    }
  }
  if (kind == 13) {
    const Trade& o = s.trades[0];
    switch (f) {
      case 47: return timeOf(o.t).second;
      case 48: return o.price;
      case 49: return o.side == 1 ? o.price : StepDown(*s.table, o.price);
      case 50: return o.side == 2 ? o.price : StepUp(*s.table, o.price);
      case 51: return o.vol;
      default: return kMissing;
    }
  }
  if (kind == 56) {
    // TickCount built the list and bounded the index.
    const Trade& tr = s.trades[size_t(m_large[size_t(index)])];
    switch (f) {
      case 47: return timeOf(tr.t).second;
      case 48: return tr.price;
      case 51: return tr.vol;
      case 52: return tr.cumVol;
      case 53: return tr.side == 1 ? '1' : '2';
      case 747: case 748: return tr.count;
      case 749: return SizeClass(s, tr.vol);
      case 750: return index + 1;  // large trades so far, this one included
      case 751: return tr.side == 2 ? '1' : '2';
      default: return kMissing;
    }
  }
  if (kind == 9) {
    // Broker queue: 20 bid entries then 20 ask entries, 4 per book level.
    bool bid = index < 20;
    int level = (index % 20) / 4 + 1;
    int p, v;
    if (!BookLevel(bid, level, p, v)) return kMissing;
    switch (f) {
      case 69: return p;
      case 48: return std::max(1, v / 4);
      case 71: return bid ? '0' : '1';
      default: return kMissing;
    }
  }
  if (kind == 48 || kind == 49) {
    const Match& m = s.trials[size_t(index)];
    switch (f) {
      case 47: return timeOf(m.t).second;
      case 48: case 467: case 468: return m.price;
      case 49: case 470: return m.bid;
      case 50: case 471: return m.ask;
      case 51: case 52: case 469: return m.vol;
      case 53: case 473: return m.side == 1 ? '1' : '2';
      case 78: case 479: return m.price - ref;
      case 79: case 480: return ref > 0 ? int(std::lround((m.price - ref) * 10000.0 / ref)) : kMissing;
      default: return kMissing;
    }
  }
  if (kind == 58 || kind == 60 || kind == 62) {
    const Match& m = s.odd[size_t(index)];
    int64_t cum = 0;
    for (int k = 0; k <= index; ++k) cum += s.odd[size_t(k)].vol;
    switch (f) {
      case 47: return timeOf(m.t).second;
      case 48: case 514: case 511: case 512: case 513: return m.price;
      case 49: return m.bid;
      case 50: return m.ask;
      case 51: case 515: case 517: return m.vol;
      case 52: return Clamp32(cum);
      case 53: return m.side == 1 ? '1' : '2';
      case 510: return index + 1;
      case 78: return m.price - s.oddRef;
      case 79: return s.oddRef > 0 ? int(std::lround((m.price - s.oddRef) * 10000.0 / s.oddRef)) : kMissing;
      case 66: return kind == 62 ? m.price - (m_trade >= 0 ? s.trades[size_t(m_trade)].price : ref) : kMissing;
      default: return kMissing;
    }
  }
  if (kind == 59) {
    const Match& m = s.oddTrials[size_t(index)];
    switch (f) {
      case 47: return timeOf(m.t).second;
      case 48: return m.price;
      case 49: return m.bid;
      case 50: return m.ask;
      case 51: return m.vol;
      default: return kMissing;
    }
  }
  return kMissing;
}

double Snapshot::DoubleTickField(int kind, int index, int f) const {
  int v = TickField(kind, index, f);
  return v == kMissing ? kMissingDouble : double(v);
}

bool Snapshot::TickText(int kind, int index, int f, std::string& text) const {
  if (kind == 9 && f == 68) {
    if (index < 0 || index >= TickCount(9)) return false;
    static const char* const brokers[] = {"1799", "2128", "4828", "5338", "6998", "8579", "3436", "1456",
                                          "6388", "2338", "4978", "9069"};
    uint64_t h = Hash(m_def->key, uint64_t(m_pos.date), uint64_t(index), uint64_t(m_trade));
    text = brokers[h % (sizeof brokers / sizeof brokers[0])];
    return true;
  }
  int v = TickField(kind, index, f);
  if (v == kMissing) return false;
  text = std::to_string(v);
  return true;
}

}  // namespace market
