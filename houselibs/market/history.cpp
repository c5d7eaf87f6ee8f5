// History bars of every frequency and the technical-data series.
#include <algorithm>
#include <cmath>
#include <cstring>
#include <map>

#include "market/engine.h"

namespace market {

namespace {

HistBar BarOf(const DayBar& d) {
  HistBar b{};
  b.date = d.date;
  b.calDate = d.date;
  b.volume = double(d.volume);
  b.open = d.open;
  b.high = d.high;
  b.low = d.low;
  b.close = d.close;
  return b;
}

// The period a date falls in for the long frequencies.
int PeriodKey(int freq, int date) {
  int y = date / 10000, m = date / 100 % 100;
  switch (freq) {
    case 9:
    case 12: {
      int days = DateToDays(date);
      int wd = Weekday(date);
      return days - (wd + 6) % 7;  // the week's Monday
    }
    case 10:
    case 13: return y * 100 + m;
    case 14: return y * 10 + (m - 1) / 3;
    case 15: return y * 10 + (m - 1) / 6;
    case 16: return y;
    default: return date;
  }
}

std::vector<HistBar> Aggregate(const std::vector<HistBar>& days, int freq) {
  std::vector<HistBar> out;
  int key = 0;
  for (const HistBar& d : days) {
    int k = PeriodKey(freq, d.date);
    if (out.empty() || k != key) {
      out.push_back(d);
      key = k;
      continue;
    }
    HistBar& b = out.back();
    b.high = std::max(b.high, d.high);
    b.low = std::min(b.low, d.low);
    b.close = d.close;
    b.volume += d.volume;
    b.date = d.date;
    b.calDate = d.calDate;
  }
  return out;
}

// Label of a trade in an n-minute frequency: the end of its window, the
// windows counted from the start of the trade's session.
int32_t WindowLabel(int32_t t, const std::vector<Segment>& segs, int minutes) {
  size_t seg = 0;
  while (seg + 1 < segs.size() && t >= segs[seg + 1].start) ++seg;
  int32_t start = segs[seg].start;
  int32_t width = minutes * 60;
  int32_t off = t - start;
  int32_t k = off <= 0 ? 1 : (off + width - 1) / width;
  int32_t label = start + k * width;
  int32_t end = segs[seg].end;
  return std::min(label, std::max(end, start + 60));
}

std::vector<Segment> BarSegments(const SymbolDef& def, int date) {
  SessionDay sd = SessionOf(def, date);
  std::vector<Segment> segs = sd.segments;
  if (!segs.empty()) {
    // Bars run to the last whole minute of the session (the closing auction
    // included).
    int32_t last = sd.closeAuctionEnd ? sd.closeAuctionEnd : segs.back().end - 1;
    segs.back().end = std::max<int32_t>(segs.back().start + 60, (last + 59) / 60 * 60);
    for (size_t i = 0; i + 1 < segs.size(); ++i) segs[i].end = std::max(segs[i].end, (segs[i].end + 59) / 60 * 60);
  }
  return segs;
}

void AppendIntraday(const SymbolDef& def, int date, int upto, int minutes, std::vector<HistBar>& out) {
  std::shared_ptr<const DaySeries> s = Engine::Get().Day(def, date);
  if (s->trades.empty() || upto < 0) return;
  std::vector<Segment> segs = BarSegments(def, date);
  auto stamp = [&](HistBar& b, int32_t t) {
    int cd, sec;
    SplitTime(date, t, cd, sec);
    b.date = date;
    b.calDate = cd;
    b.time = SecToHhmmss(sec);
  };
  int last = std::min<int>(upto, int(s->trades.size()) - 1);
  if (minutes == 0) {
    for (int i = 0; i <= last; ++i) {
      const Trade& tr = s->trades[size_t(i)];
      HistBar b{};
      stamp(b, tr.t);
      b.open = b.high = b.low = b.close = tr.price;
      b.volume = tr.vol;
      b.seq = tr.count;
      out.push_back(b);
    }
    return;
  }
  int32_t cur = INT32_MIN;
  for (int i = 0; i <= last; ++i) {
    const Trade& tr = s->trades[size_t(i)];
    int32_t label = WindowLabel(tr.t, segs, minutes);
    if (label != cur) {
      HistBar b{};
      stamp(b, label);
      b.open = b.high = b.low = b.close = tr.price;
      out.push_back(b);
      cur = label;
    }
    HistBar& b = out.back();
    b.high = std::max(b.high, tr.price);
    b.low = std::min(b.low, tr.price);
    b.close = tr.price;
    b.volume += tr.vol;
  }
}

}  // namespace

bool IsHistoryFrequency(int freq) { return freq >= 1 && freq <= 25; }

int FrequencyMinutes(int freq) {
  switch (freq) {
    case 2: return 1;
    case 23: return 2;
    case 18: return 3;
    case 3: return 5;
    case 4: return 10;
    case 5: return 15;
    case 17: return 20;
    case 6: return 30;
    case 19: return 45;
    case 7: return 60;
    case 20: return 90;
    case 21: return 120;
    case 24: return 135;
    case 22: return 180;
    case 25: return 240;
    default: return 0;
  }
}

std::vector<HistBar> HistoryBars(const SymbolDef& def, int freq, int64_t abs) {
  std::vector<HistBar> out;
  if (!def.quoted || !IsHistoryFrequency(freq)) return out;
  Snapshot snap(&def, abs);
  if (!snap.IsValid()) return out;
  const int today = snap.Pos().date;
  if (freq >= 8 && freq <= 16) {
    std::vector<DayBar> days = DailyBars(def, today);
    std::vector<double> factors;
    bool adjusted = freq >= 11 && freq <= 13;
    // The newest ex-date counts even when it is today: the factors come
    // before today's bar leaves the list.
    if (adjusted) factors = AdjustFactors(days);
    if (!days.empty() && days.back().date == today) days.pop_back();
    std::vector<HistBar> bars;
    bars.reserve(days.size() + 1);
    for (size_t i = 0; i < days.size(); ++i) {
      HistBar b = BarOf(days[i]);
      if (adjusted) {
        double f = factors[i];
        b.open = int(std::lround(b.open * f));
        b.high = int(std::lround(b.high * f));
        b.low = int(std::lround(b.low * f));
        b.close = int(std::lround(b.close * f));
      }
      bars.push_back(b);
    }
    if (snap.TradeIndex() >= 0) {
      // Today's bar as it stands now.
      HistBar b{};
      b.date = today;
      b.calDate = today;
      b.open = snap.Field(7);
      b.high = snap.Field(8);
      b.low = snap.Field(9);
      b.close = snap.Field(48);
      b.volume = snap.Field(52);
      bars.push_back(b);
    }
    if (freq == 8 || freq == 11) return bars;
    return Aggregate(bars, freq);
  }
  int minutes = freq == 1 ? 0 : FrequencyMinutes(freq);
  if (freq != 1 && minutes == 0) return out;
  int keep = freq == 1 ? 5 : kIntradayHistoryDays;
  std::vector<int> days;
  int d = today;
  for (int k = 0; k < keep; ++k) {
    d = PrevTradingDay(def.region, d);
    if (!d || d < FirstTradingDay(def)) break;
    days.push_back(d);
  }
  std::reverse(days.begin(), days.end());
  for (int day : days) AppendIntraday(def, day, INT32_MAX, minutes, out);
  AppendIntraday(def, today, snap.TradeIndex(), minutes, out);
  return out;
}

// ---- Technical data ----

namespace {

struct TAType {
  int type;
  int values;
  bool flow;  // sums over a period (else the period's last value)
};

const TAType kTATypes[] = {
    {1, 1, true},   {2, 1, true},   {3, 1, true},   {4, 3, true},   {5, 2, false},  {6, 2, true},
    {9, 1, false},  {11, 1, true},  {12, 2, false}, {13, 2, false}, {14, 1, false}, {15, 2, false},
    {16, 1, false}, {19, 2, false}, {20, 2, false}, {23, 1, false}, {26, 2, true},  {27, 1, false},
    {39, 2, true},  {40, 2, true},  {56, 2, false}, {57, 2, false}, {58, 2, false}, {59, 2, false},
    {61, 1, false}, {62, 1, false}, {64, 3, false}, {65, 3, false}, {66, 3, false}, {75, 1, true},
    {76, 1, true},  {77, 1, true},  {78, 1, true},  {79, 2, false}, {80, 2, false}, {81, 2, false},
    {82, 2, false}, {99, 4, false}, {101, 4, false}, {131, 3, false}, {134, 1, false},
};

const TAType* FindTA(int type) {
  for (const TAType& t : kTATypes)
    if (t.type == type) return &t;
  return nullptr;
}

// The value v of a type on a day, a pure function of its inputs.
double TAValue(const SymbolDef& def, const DayBar& bar, int type, int v) {
  uint64_t h = Hash(def.key, uint64_t(bar.date), uint64_t(type) * 8 + uint64_t(v), Seed() ^ 0x7A7A);
  double z = Normal(h);
  double vol = double(bar.volume);
  double px = bar.close / double(Pow10(def.decimals));
  switch (type) {
    case 1: case 2: case 3: case 11: case 75: case 76: case 77: case 78:
      return std::round(vol * 0.08 * z);
    case 4: return std::round(vol * (v == 0 ? 0.08 : v == 1 ? 0.03 : 0.02) * z);
    case 5: return std::round(vol * (v == 0 ? 3.0 : 0.4) * (1.0 + 0.05 * z));
    case 6: return std::round(vol * 0.02 * z);
    case 9: return std::round((70.0 + 3.0 * z) * 100) / 100;
    case 12: return std::round((v == 0 ? 12.0 : 8.0) + 2.0 * z);
    case 13: return std::round((v == 0 ? 18.0 : 2.5) * (1.0 + 0.03 * z) * 100) / 100;
    case 14: return std::round((def.dividend > 0 ? def.dividend / px * 100 : 0.0) * 100) / 100;
    case 15: return v == 0 ? std::round(px * 1e5 * (1.0 + 0.1 * z)) : std::round(800 + 600 * z) / 100;
    case 16: return std::round(px / 18.0 * (1.0 + 0.05 * z) * 100) / 100;
    case 19: return v == 0 ? std::round(120000 * (1.0 + 0.02 * z)) : std::round((55 + 2 * z) * 100) / 100;
    case 20: return std::round(vol * (v == 0 ? 0.5 : 0.05) * (1.0 + 0.1 * z));
    case 23: return std::round((25 + 6 * z) * 100) / 100;
    case 26: return std::round(px * vol * (v == 0 ? 0.02 : 0.015) * z);
    case 27: return std::round((45 + 2 * z) * 100) / 100;
    case 39: case 40: return std::round(vol * 0.01 * z);
    case 56: case 57: case 58: case 59: return std::round((v == 0 ? 20000.0 : -8000.0) + 3000 * z);
    case 61: return std::round((95 + 15 * z) * 100) / 100;
    case 62: return std::round(90000 + 8000 * z);
    case 64: case 65: case 66: return std::round(300 + 80 * z);
    case 79: case 80: case 81: case 82: return std::round(px * (1.0 + 0.01 * z) * 100) / 100;
    case 99: case 101: return std::round(px * (1.0 + 0.02 * (v - 1.5) + 0.005 * z) * 100) / 100;
    case 134: return std::round((50 + 20 * z) * 100) / 100;
    default: return 0;
  }
}

}  // namespace

int TADataValueCount(int type) {
  const TAType* t = FindTA(type);
  return t ? t->values : 0;
}

std::vector<int> TADataTypes() {
  std::vector<int> v;
  for (const TAType& t : kTATypes) v.push_back(t.type);
  return v;
}

std::vector<uint8_t> TAData(const SymbolDef& def, int type, int freq, int64_t abs, int& n, int& count) {
  n = 0;
  count = 0;
  std::vector<uint8_t> out;
  const TAType* ta = FindTA(type);
  if (!ta || !def.quoted || freq < 8 || freq > 16) return out;
  n = ta->values;
  Snapshot snap(&def, abs);
  if (!snap.IsValid()) return out;
  // Daily values of the finished days.
  int through = PrevTradingDay(def.region, snap.Pos().date);
  if (snap.SessionState() == 4) through = snap.Pos().date;
  std::vector<DayBar> days = DailyBars(def, through);
  struct Rec {
    int date;
    std::vector<double> v;
  };
  std::vector<Rec> recs;
  recs.reserve(days.size());
  for (size_t i = 0; i < days.size(); ++i) {
    const DayBar& b = days[i];
    Rec r{b.date, std::vector<double>(size_t(n))};
    if (type == 131) {
      if (b.dividend <= 0) continue;
      double scale = Pow10(def.decimals);
      r.v = {b.dividend / scale, 0.0, b.ref / scale};
    } else {
      for (int k = 0; k < n; ++k) r.v[size_t(k)] = TAValue(def, b, type, k);
    }
    recs.push_back(std::move(r));
  }
  if (freq != 8 && freq != 11) {
    std::vector<Rec> agg;
    int key = 0;
    for (Rec& r : recs) {
      int k = PeriodKey(freq, r.date);
      if (agg.empty() || k != key) {
        agg.push_back(r);
        key = k;
        continue;
      }
      Rec& a = agg.back();
      a.date = r.date;
      for (int j = 0; j < n; ++j) a.v[size_t(j)] = ta->flow ? a.v[size_t(j)] + r.v[size_t(j)] : r.v[size_t(j)];
    }
    recs.swap(agg);
  }
  const size_t recSize = 8 + 8 * size_t(n);
  out.assign(recs.size() * recSize, 0);
  for (size_t i = 0; i < recs.size(); ++i) {
    uint8_t* p = out.data() + i * recSize;
    std::memcpy(p, &recs[i].date, 4);
    std::memcpy(p + 8, recs[i].v.data(), 8 * size_t(n));
  }
  count = int(recs.size());
  return out;
}

}  // namespace market
