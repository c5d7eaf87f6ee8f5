// Classes, twins, texts and menu commands of the frequency types (the
// numbers of koFreq: 1 tick, the minute types, 8-10 day/week/month, 11-13
// their adjusted twins, 14-16 quarter/half year/year).
//
// Menu commands: the "資料頻率" items 8582 (Tick) to 8606 (年線圖) stand for
// the 25 types in display order; SwitchFrequencyType gives a command's type
// and SwitchKChartPopupID a type's command, 0 for anything else.
// Texts: GetDlgString gives the list text ("Tick", "1分鐘", ..., "日線圖",
// "還原日線圖", ..., "年線圖"), GetKChartString the short title ("Tick",
// "1分", ..., "日", "還原日", ..., "年"); both are empty for a type that is
// none.
#pragma once

#include "base/cstring.h"

class CFrequencyUtility {
 public:
  static constexpr UINT kFirstCommand = 8582;

  static bool IsValid(int f);
  static bool IsTick(int f);
  static bool IsMin(int f);
  static bool IsDWM(int f);         // 8, 9, 10
  static bool IsAdjustDWM(int f);   // 11, 12, 13
  static bool IsDAdjustD(int f);    // 8, 11
  static bool IsWAdjustW(int f);    // 9, 12
  static bool IsMAdjustM(int f);    // 10, 13
  static bool IsQHY(int f);         // 14, 15, 16
  static bool IsQuarter(int f);
  static bool IsHalfYear(int f);
  static bool IsYear(int f);
  // The plain twin of an adjusted type (11 -> 8, 12 -> 9, 13 -> 10); any
  // other value unchanged.
  static int TransferAdjustFrequencyFrom(int f);
  static CString GetKChartString(int f);
  static CString GetDlgString(int f);
  static int SwitchFrequencyType(UINT commandId);
  static UINT SwitchKChartPopupID(int f);
  // Number of frequency types (25).
  static int size();
};
