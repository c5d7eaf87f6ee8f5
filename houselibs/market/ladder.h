// Price ladders (tick-size tables). Prices are integers scaled by
// 10^decimals. A band covers [lower, upper) with one tick size; the
// highest band is open (upper = kOpenUpper).
//
// Spread types:
//   1 Taiwan stocks: 0.01 below 10, 0.05 below 50, 0.1 below 100, 0.5 below
//     500, 1 below 1000, 5 above (2 decimals)
//   2 Taiwan ETFs: 0.01 below 50, 0.05 above
//   3 Taiwan warrants: 0.01 below 5, 0.05 below 10, 0.1 below 50, 0.5 below
//     100, 1 below 500, 5 above
//   4 index futures: 1 point (0 decimals)
//   5 index options by premium: 0.1 below 10, 0.5 below 50, 1 below 500,
//     5 below 1000, 10 above (1 decimal)
//   6 Hong Kong stocks (3 decimals)
//   7 mainland stocks, 8 US stocks: 0.01
//   9 indices: 0.01
//  10 currencies: 0.0001 (4 decimals)
//  11 bond futures: 0.05
#pragma once

#include <vector>

namespace market {

constexpr int kOpenUpper = 2147483647;

struct Band {
  int lower;
  int upper;
  int tick;
};

struct SpreadTable {
  int type = 0;
  int decimals = 0;
  int fixedTick = 0;  // the tick when the table has one band, else 0
  std::vector<Band> bands;
};

// nullptr for an unknown type.
const SpreadTable* FindSpreadTable(int type);
const std::vector<int>& SpreadTableTypes();

// Tick of the band holding the price (prices below 0 use the first band).
int TickAt(const SpreadTable& t, int price);
// The nearest ladder price at or above / at or below.
int SnapUp(const SpreadTable& t, int price);
int SnapDown(const SpreadTable& t, int price);
int SnapNearest(const SpreadTable& t, int price);
// The next ladder price strictly above / below (below never goes under the
// first tick).
int StepUp(const SpreadTable& t, int price);
int StepDown(const SpreadTable& t, int price);
bool IsOnLadder(const SpreadTable& t, int price);
// Price limits: +-percent of the reference, snapped inward.
int LimitUp(const SpreadTable& t, int reference, int percent = 10);
int LimitDown(const SpreadTable& t, int reference, int percent = 10);

}  // namespace market
