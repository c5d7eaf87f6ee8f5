#include "koUtil/FrequencyUtility.h"

#include "koFreq/koFreq.h"

namespace {

struct FreqText {
  int type;
  const char* dlg;
  const char* chart;
};

// Display order.
const FreqText kTexts[] = {
    {1, "Tick", "Tick"},         {2, "1分鐘", "1分"},         {23, "2分鐘", "2分"},       {18, "3分鐘", "3分"},
    {3, "5分鐘", "5分"},         {4, "10分鐘", "10分"},       {5, "15分鐘", "15分"},      {17, "20分鐘", "20分"},
    {6, "30分鐘", "30分"},       {19, "45分鐘", "45分"},      {7, "60分鐘", "60分"},      {20, "90分鐘", "90分"},
    {21, "120分鐘", "120分"},    {24, "135分鐘", "135分"},    {22, "180分鐘", "180分"},   {25, "240分鐘", "240分"},
    {8, "日線圖", "日"},         {9, "週線圖", "週"},         {10, "月線圖", "月"},       {11, "還原日線圖", "還原日"},
    {12, "還原週線圖", "還原週"}, {13, "還原月線圖", "還原月"}, {14, "季線圖", "季"},      {15, "半年線圖", "半年"},
    {16, "年線圖", "年"},
};
constexpr int kCount = int(sizeof kTexts / sizeof kTexts[0]);

const FreqText* Find(int f) {
  for (const FreqText& t : kTexts)
    if (t.type == f) return &t;
  return nullptr;
}

}  // namespace

bool CFrequencyUtility::IsValid(int f) { return Find(f) != nullptr; }
bool CFrequencyUtility::IsTick(int f) { return f == 1; }
bool CFrequencyUtility::IsMin(int f) { return Freq::IsSec(f); }
bool CFrequencyUtility::IsDWM(int f) { return f >= 8 && f <= 10; }
bool CFrequencyUtility::IsAdjustDWM(int f) { return f >= 11 && f <= 13; }
bool CFrequencyUtility::IsDAdjustD(int f) { return f == 8 || f == 11; }
bool CFrequencyUtility::IsWAdjustW(int f) { return f == 9 || f == 12; }
bool CFrequencyUtility::IsMAdjustM(int f) { return f == 10 || f == 13; }
bool CFrequencyUtility::IsQHY(int f) { return f >= 14 && f <= 16; }
bool CFrequencyUtility::IsQuarter(int f) { return f == 14; }
bool CFrequencyUtility::IsHalfYear(int f) { return f == 15; }
bool CFrequencyUtility::IsYear(int f) { return f == 16; }

int CFrequencyUtility::TransferAdjustFrequencyFrom(int f) { return IsAdjustDWM(f) ? f - 3 : f; }

CString CFrequencyUtility::GetKChartString(int f) {
  const FreqText* t = Find(f);
  return t ? CString(t->chart) : CString();
}

CString CFrequencyUtility::GetDlgString(int f) {
  const FreqText* t = Find(f);
  return t ? CString(t->dlg) : CString();
}

int CFrequencyUtility::SwitchFrequencyType(UINT commandId) {
  if (commandId < kFirstCommand || commandId >= kFirstCommand + UINT(kCount)) return 0;
  return kTexts[commandId - kFirstCommand].type;
}

UINT CFrequencyUtility::SwitchKChartPopupID(int f) {
  for (int i = 0; i < kCount; ++i)
    if (kTexts[i].type == f) return kFirstCommand + UINT(i);
  return 0;
}

int CFrequencyUtility::size() { return kCount; }
