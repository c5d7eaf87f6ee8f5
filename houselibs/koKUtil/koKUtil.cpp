#include "koKUtil/koKUtil.h"

#include <ctime>

#include "koFreq/koFreq.h"

namespace KUtil {

namespace {

int DaysInMonth(int y, int m) {
  static const int days[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  if (m == 2 && ((y % 4 == 0 && y % 100 != 0) || y % 400 == 0)) return 29;
  return days[m - 1];
}

// Days since 1970-01-01 of a valid date.
long DayNumber(int d) {
  int y = d / 10000, m = d / 100 % 100, day = d % 100;
  y -= m <= 2;
  long era = (y >= 0 ? y : y - 399) / 400;
  long yoe = y - era * 400;
  long doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + day - 1;
  long doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
  return era * 146097 + doe - 719468;
}

// A key that is equal for two dates of the same period of the frequency.
long PeriodKey(int frequency, int d) {
  int y = d / 10000, m = d / 100 % 100;
  if (Freq::IsWeek(frequency)) {
    long n = DayNumber(d);
    return (n + 4) / 7;  // weeks start on Sunday; 1970-01-01 was a Thursday
  }
  if (Freq::IsMonth(frequency)) return y * 12L + m;
  if (Freq::IsQuarter(frequency)) return y * 4L + (m - 1) / 3;
  if (Freq::IsHalfYear(frequency)) return y * 2L + (m - 1) / 6;
  if (Freq::IsYear(frequency)) return y;
  return d;
}

}  // namespace

bool IsDateValid(int d) {
  if (d <= 0) return false;
  int y = d / 10000, m = d / 100 % 100, day = d % 100;
  if (y < 1900 || y > 9999 || m < 1 || m > 12 || day < 1) return false;
  return day <= DaysInMonth(y, m);
}

bool IsLotSizeValid(int lotSize) { return lotSize >= 1 && lotSize <= 1000000; }

MergeActionType MergeAction(int frequency, int newestDate, int headerDate, int headerCount, int instantDate,
                            int today) {
  if (!IsDateValid(instantDate)) {
    if (!IsDateValid(today)) return MergeNone;
    instantDate = today;
  }
  if (!IsDateValid(newestDate) || headerCount == 0) return MergeWhole;
  if (instantDate < newestDate) return MergeNone;
  if (Freq::IsWeekAbove(frequency)) {
    if (PeriodKey(frequency, instantDate) != PeriodKey(frequency, newestDate)) return MergeWhole;
    return IsDateValid(headerDate) && headerDate >= instantDate ? MergeReplace : MergeAdd;
  }
  return instantDate == newestDate ? MergeReplace : MergeWhole;
}

}  // namespace KUtil
