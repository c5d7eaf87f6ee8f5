#include "market/calendar.h"

#include <algorithm>
#include <array>

#include "market/core.h"

namespace market {

namespace {

// Lunar new year's day, 2010..2035.
constexpr int kLunarNewYear[] = {
    20100214, 20110203, 20120123, 20130210, 20140131, 20150219, 20160208, 20170128, 20180216,
    20190205, 20200125, 20210212, 20220201, 20230122, 20240210, 20250129, 20260217, 20270206,
    20280126, 20290213, 20300203, 20310123, 20320211, 20330131, 20340219, 20350208};

int LastWeekday(int year, int month, int weekday) {
  int last = AddDays(year * 10000 + month * 100 + 1, 31);
  last = AddDays(last / 100 * 100 + 1, -1);  // last day of the month
  return AddDays(last, -((Weekday(last) - weekday + 7) % 7));
}

void AddHolidays(Region region, int year, std::vector<int>& out) {
  auto md = [&](int mmdd) { out.push_back(year * 10000 + mmdd); };
  int lny = kLunarNewYear[year - 2010];
  switch (region) {
    case Region::TW:
      md(101);
      for (int k = -2; k <= 3; ++k) out.push_back(AddDays(lny, k));
      md(228);
      md(404);
      md(405);
      md(501);
      md(1010);
      break;
    case Region::HK:
      md(101);
      for (int k = 0; k <= 2; ++k) out.push_back(AddDays(lny, k));
      md(501);
      md(701);
      md(1001);
      md(1225);
      md(1226);
      break;
    case Region::CN:
      md(101);
      for (int k = -1; k <= 5; ++k) out.push_back(AddDays(lny, k));
      md(501);
      md(502);
      md(503);
      for (int d = 1; d <= 7; ++d) md(1000 + d);
      break;
    case Region::US:
      md(101);
      out.push_back(NthWeekday(year, 1, 1, 3));   // third Monday of January
      out.push_back(LastWeekday(year, 5, 1));     // Memorial Day
      md(704);
      out.push_back(NthWeekday(year, 9, 1, 1));   // Labor Day
      out.push_back(NthWeekday(year, 11, 4, 4));  // Thanksgiving
      md(1225);
      break;
    case Region::FX:
      md(101);
      md(1225);
      break;
  }
}

struct RegionCalendar {
  std::vector<int> days;        // trading days, ascending
  std::vector<int> indexByDay;  // day number offset -> index of the last trading day on or before
  std::vector<int> holidays;    // weekday holidays, ascending
  int firstDay = 0;
};

const RegionCalendar& Calendar(Region region) {
  static const std::array<RegionCalendar, kRegionCount> calendars = [] {
    std::array<RegionCalendar, kRegionCount> calendars;
    for (int r = 0; r < kRegionCount; ++r) {
      RegionCalendar& c = calendars[size_t(r)];
      std::vector<int> hol;
      for (int y = kCalendarFirst / 10000; y <= kCalendarLast / 10000; ++y) AddHolidays(Region(r), y, hol);
      std::sort(hol.begin(), hol.end());
      hol.erase(std::unique(hol.begin(), hol.end()), hol.end());
      c.firstDay = DateToDays(kCalendarFirst);
      int lastDay = DateToDays(kCalendarLast);
      c.indexByDay.assign(size_t(lastDay - c.firstDay + 1), -1);
      int idx = -1;
      for (int d = c.firstDay; d <= lastDay; ++d) {
        int date = DaysToDate(d);
        int wd = Weekday(date);
        bool holiday = std::binary_search(hol.begin(), hol.end(), date);
        if (wd != 0 && wd != 6) {
          if (holiday) {
            c.holidays.push_back(date);
          } else {
            c.days.push_back(date);
            ++idx;
          }
        }
        c.indexByDay[size_t(d - c.firstDay)] = idx;
      }
    }
    return calendars;
  }();
  return calendars[size_t(region)];
}

}  // namespace

int TradingDayIndex(Region region, int date) {
  const RegionCalendar& c = Calendar(region);
  if (!IsValidDate(date)) return -1;
  int d = DateToDays(date) - c.firstDay;
  if (d < 0) return -1;
  if (d >= int(c.indexByDay.size())) return int(c.days.size()) - 1;
  return c.indexByDay[size_t(d)];
}

int TradingDayAt(Region region, int index) {
  const RegionCalendar& c = Calendar(region);
  if (index < 0 || index >= int(c.days.size())) return 0;
  return c.days[size_t(index)];
}

int TradingDayCount(Region region) { return int(Calendar(region).days.size()); }

bool IsTradingDay(Region region, int date) {
  int i = TradingDayIndex(region, date);
  return i >= 0 && TradingDayAt(region, i) == date;
}

int TradingDayOnOrBefore(Region region, int date) { return TradingDayAt(region, TradingDayIndex(region, date)); }

int TradingDayOnOrAfter(Region region, int date) {
  return IsTradingDay(region, date) ? date : NextTradingDay(region, date);
}

int NextTradingDay(Region region, int date) {
  if (!IsValidDate(date)) return 0;
  if (date < kCalendarFirst) return TradingDayAt(region, 0);
  return TradingDayAt(region, TradingDayIndex(region, date) + 1);
}

int PrevTradingDay(Region region, int date) {
  int i = TradingDayIndex(region, date);
  if (i < 0) return 0;
  if (TradingDayAt(region, i) == date) --i;
  return TradingDayAt(region, i);
}

std::vector<int> TradingDaysBetween(Region region, int from, int to) {
  std::vector<int> out;
  const RegionCalendar& c = Calendar(region);
  auto lo = std::lower_bound(c.days.begin(), c.days.end(), from);
  auto hi = std::upper_bound(c.days.begin(), c.days.end(), to);
  if (lo < hi) out.assign(lo, hi);
  return out;
}

std::vector<int> Holidays(Region region, int from, int to) {
  std::vector<int> out;
  for (int d : Calendar(region).holidays)
    if (d >= from && d <= to) out.push_back(d);
  return out;
}

}  // namespace market
