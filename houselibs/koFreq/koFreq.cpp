#include "koFreq/koFreq.h"

#include <cstddef>

namespace Freq {

namespace {

// Minutes of the intraday frequency types, indexed by type.
constexpr int kMinutes[kEndMarker] = {
    0,  // 0
    0,  // 1 tick
    1, 5, 10, 15, 30, 60,  // 2..7
    0, 0, 0, 0, 0, 0, 0, 0, 0,  // 8..16
    20, 3, 45, 90, 120, 180, 2, 135, 240,  // 17..25
};

}  // namespace

bool IsValid(int f) { return f >= 1 && f < kEndMarker; }
bool IsTick(int f) { return f == FT_Tick; }
bool IsSec(int f) { return IsValid(f) && kMinutes[f] > 0; }
bool IsDay(int f) { return f == FT_Day || f == FT_AdjDay; }
bool IsWeek(int f) { return f == FT_Week || f == FT_AdjWeek; }
bool IsMonth(int f) { return f == FT_Month || f == FT_AdjMonth; }
bool IsQuarter(int f) { return f == FT_Quarter; }
bool IsHalfYear(int f) { return f == FT_HalfYear; }
bool IsYear(int f) { return f == FT_Year; }
bool IsWeekAbove(int f) { return IsWeek(f) || IsMonth(f) || IsQuarter(f) || IsHalfYear(f) || IsYear(f); }
int MinutesOf(int f) { return IsValid(f) ? kMinutes[f] : 0; }

FreqType beta_From(int f) { return IsValid(f) ? FreqType(f) : FT_None; }

int CSupportFreq::GetAt(int index) const {
  return index >= 0 && index < GetCount() ? m_list[size_t(index)] : FT_None;
}

bool CSupportFreq::IsSupport(int f) const {
  for (int v : m_list)
    if (v == f) return true;
  return false;
}

const CSupportFreq* GetSupportFreq() {
  static const CSupportFreq* list = [] {
    auto* s = new CSupportFreq;
    s->m_list = {1, 2, 23, 18, 3, 4, 5, 17, 6, 19, 7, 20, 21, 24, 22, 25, 8, 9, 10, 11, 12, 13, 14, 15, 16};
    return s;
  }();
  return list;
}

}  // namespace Freq
