// koFreq: classes of the frequency types shared by the quote, chart and
// utility libraries.
//
// Frequency types (the numbers every library uses): 1 tick; 2, 23, 18, 3,
// 4, 5, 17, 6, 19, 7, 20, 21, 24, 22, 25 = 1, 2, 3, 5, 10, 15, 20, 30, 45,
// 60, 90, 120, 135, 180, 240 minutes; 8 day, 9 week, 10 month; 11, 12, 13
// the adjusted day, week and month; 14 quarter, 15 half year, 16 year.
// 26 ends a walk and is no frequency.
//
// FreqType is the 16-bit form of a frequency type carried in notice records
// and history callbacks; its values are the frequency type numbers
// themselves, FT_None (0) standing for anything that is not a frequency.
//
// IsSec holds for the intraday frequencies, whose bars are placed by the
// second of the day (1 to 240 minutes); their real-time data is the
// minute-tick series, tick kind 51.
#pragma once

#include <vector>

namespace Freq {

enum FreqType : short {
  FT_None = 0,
  FT_Tick = 1,
  FT_Min1 = 2,
  FT_Min5 = 3,
  FT_Min10 = 4,
  FT_Min15 = 5,
  FT_Min30 = 6,
  FT_Min60 = 7,
  FT_Day = 8,
  FT_Week = 9,
  FT_Month = 10,
  FT_AdjDay = 11,
  FT_AdjWeek = 12,
  FT_AdjMonth = 13,
  FT_Quarter = 14,
  FT_HalfYear = 15,
  FT_Year = 16,
  FT_Min20 = 17,
  FT_Min3 = 18,
  FT_Min45 = 19,
  FT_Min90 = 20,
  FT_Min120 = 21,
  FT_Min180 = 22,
  FT_Min2 = 23,
  FT_Min135 = 24,
  FT_Min240 = 25,
};

constexpr int kEndMarker = 26;

// The FreqType of a frequency type; FT_None when it is none.
FreqType beta_From(int frequency);

bool IsValid(int frequency);
bool IsTick(int frequency);
bool IsSec(int frequency);
bool IsDay(int frequency);       // 8, 11
bool IsWeek(int frequency);      // 9, 12
bool IsMonth(int frequency);     // 10, 13
bool IsQuarter(int frequency);   // 14
bool IsHalfYear(int frequency);  // 15
bool IsYear(int frequency);      // 16
bool IsWeekAbove(int frequency); // week and every longer period
// Minutes per bar of an intraday frequency; 0 for the others.
int MinutesOf(int frequency);

// The frequencies the libraries serve, in display order.
class CSupportFreq {
 public:
  int GetCount() const { return int(m_list.size()); }
  int GetAt(int index) const;  // FT_None out of range
  bool IsSupport(int frequency) const;
  const std::vector<int>& List() const { return m_list; }

 private:
  friend const CSupportFreq* GetSupportFreq();
  std::vector<int> m_list;
};

// The process-wide list; never null.
const CSupportFreq* GetSupportFreq();

}  // namespace Freq
