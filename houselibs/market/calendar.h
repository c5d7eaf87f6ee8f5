// Trading-day calendars: weekends and a fixed holiday list per market region,
// from 2010 to 2035.
#pragma once

#include <vector>

namespace market {

enum class Region { TW = 0, HK = 1, CN = 2, US = 3, FX = 4 };
constexpr int kRegionCount = 5;

constexpr int kCalendarFirst = 20100101;
constexpr int kCalendarLast = 20351231;

bool IsTradingDay(Region region, int yyyymmdd);
// The trading day strictly after / before the date (0 outside the calendar).
int NextTradingDay(Region region, int yyyymmdd);
int PrevTradingDay(Region region, int yyyymmdd);
// The date itself when it is a trading day, else the one before / after.
int TradingDayOnOrBefore(Region region, int yyyymmdd);
int TradingDayOnOrAfter(Region region, int yyyymmdd);
// Trading days in [from, to], ascending.
std::vector<int> TradingDaysBetween(Region region, int from, int to);
// Position of a trading day in the region's list (or of the last one before
// it); -1 before the calendar.
int TradingDayIndex(Region region, int yyyymmdd);
int TradingDayAt(Region region, int index);  // 0 outside
int TradingDayCount(Region region);
// The fixed holidays of the region falling on weekdays, ascending.
std::vector<int> Holidays(Region region, int from, int to);

}  // namespace market
