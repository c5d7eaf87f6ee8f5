#include "market/ladder.h"

#include <map>
#include <mutex>

namespace market {

namespace {

SpreadTable Make(int type, int decimals, std::vector<Band> bands) {
  SpreadTable t;
  t.type = type;
  t.decimals = decimals;
  t.bands = std::move(bands);
  if (t.bands.size() == 1) t.fixedTick = t.bands[0].tick;
  return t;
}

const std::map<int, SpreadTable>& Tables() {
  static const std::map<int, SpreadTable> tables = [] {
    std::map<int, SpreadTable> m;
    const int O = kOpenUpper;
    m[1] = Make(1, 2, {{0, 1000, 1}, {1000, 5000, 5}, {5000, 10000, 10}, {10000, 50000, 50}, {50000, 100000, 100}, {100000, O, 500}});
    m[2] = Make(2, 2, {{0, 5000, 1}, {5000, O, 5}});
    m[3] = Make(3, 2, {{0, 500, 1}, {500, 1000, 5}, {1000, 5000, 10}, {5000, 10000, 50}, {10000, 50000, 100}, {50000, O, 500}});
    m[4] = Make(4, 0, {{0, O, 1}});
    m[5] = Make(5, 1, {{0, 100, 1}, {100, 500, 5}, {500, 5000, 10}, {5000, 10000, 50}, {10000, O, 100}});
    m[6] = Make(6, 3, {{0, 250, 1}, {250, 500, 5}, {500, 10000, 10}, {10000, 20000, 20}, {20000, 100000, 50},
                       {100000, 200000, 100}, {200000, 500000, 200}, {500000, 1000000, 500},
                       {1000000, 2000000, 1000}, {2000000, 5000000, 2000}, {5000000, O, 5000}});
    m[7] = Make(7, 2, {{0, O, 1}});
    m[8] = Make(8, 2, {{0, O, 1}});
    m[9] = Make(9, 2, {{0, O, 1}});
    m[10] = Make(10, 4, {{0, O, 1}});
    m[11] = Make(11, 2, {{0, O, 5}});
    return m;
  }();
  return tables;
}

const Band& BandOf(const SpreadTable& t, int price) {
  for (const Band& b : t.bands)
    if (price < b.upper) return b;
  return t.bands.back();
}

}  // namespace

const SpreadTable* FindSpreadTable(int type) {
  auto it = Tables().find(type);
  return it == Tables().end() ? nullptr : &it->second;
}

const std::vector<int>& SpreadTableTypes() {
  static const std::vector<int> types = [] {
    std::vector<int> v;
    for (auto& [k, t] : Tables()) v.push_back(k);
    return v;
  }();
  return types;
}

int TickAt(const SpreadTable& t, int price) { return BandOf(t, price < 0 ? 0 : price).tick; }

int SnapDown(const SpreadTable& t, int price) {
  if (price <= 0) return 0;
  const Band& b = BandOf(t, price);
  return b.lower + (price - b.lower) / b.tick * b.tick;
}

// A band's width is a whole number of its ticks, so the price one tick
// above a ladder price of the band is on the ladder (the next band's lower
// end at the top).
int SnapUp(const SpreadTable& t, int price) {
  if (price <= 0) return price == 0 ? 0 : t.bands.front().tick;
  const Band& b = BandOf(t, price);
  int down = b.lower + (price - b.lower) / b.tick * b.tick;
  if (down == price || (long long)down + b.tick > kOpenUpper - 1) return down;
  return down + b.tick;
}

int SnapNearest(const SpreadTable& t, int price) {
  if (price <= 0) return 0;
  const Band& b = BandOf(t, price);
  int lo = b.lower + (price - b.lower) / b.tick * b.tick;
  if (lo == price || (long long)lo + b.tick > kOpenUpper - 1) return lo;
  int hi = lo + b.tick;
  return (price - lo) * 2 < (hi - price) * 2 + 1 ? lo : hi;
}

int StepUp(const SpreadTable& t, int price) {
  int p = SnapDown(t, price);
  if (price < 0) p = 0;
  const Band& b = BandOf(t, p);
  long long next = (long long)p + b.tick;
  return next > kOpenUpper - 1 ? p : int(next);
}

int StepDown(const SpreadTable& t, int price) {
  int p = SnapUp(t, price);
  if (p <= t.bands.front().tick) return p;
  const Band& b = BandOf(t, p - 1);
  return p - b.tick;
}

bool IsOnLadder(const SpreadTable& t, int price) { return price >= 0 && SnapDown(t, price) == price; }

int LimitUp(const SpreadTable& t, int reference, int percent) {
  long long raw = (long long)reference * (100 + percent) / 100;
  if (raw > kOpenUpper - 1) raw = kOpenUpper - 1;
  return SnapDown(t, int(raw));
}

int LimitDown(const SpreadTable& t, int reference, int percent) {
  long long raw = ((long long)reference * (100 - percent) + 99) / 100;
  int v = SnapUp(t, int(raw));
  return v < TickAt(t, 0) ? TickAt(t, 0) : v;
}

}  // namespace market
