#include "koFreq/koFreq.h"

#include <gtest/gtest.h>

TEST(koFreq, ClassesOfEveryFrequencyType) {
  struct Case {
    int f;
    bool tick, sec, day, week, month, weekAbove;
    int minutes;
  } cases[] = {
      {1, true, false, false, false, false, false, 0},   {2, false, true, false, false, false, false, 1},
      {23, false, true, false, false, false, false, 2},  {18, false, true, false, false, false, false, 3},
      {3, false, true, false, false, false, false, 5},   {7, false, true, false, false, false, false, 60},
      {24, false, true, false, false, false, false, 135}, {25, false, true, false, false, false, false, 240},
      {8, false, false, true, false, false, false, 0},   {11, false, false, true, false, false, false, 0},
      {9, false, false, false, true, false, true, 0},    {12, false, false, false, true, false, true, 0},
      {10, false, false, false, false, true, true, 0},   {13, false, false, false, false, true, true, 0},
      {14, false, false, false, false, false, true, 0},  {16, false, false, false, false, false, true, 0},
      {0, false, false, false, false, false, false, 0},  {26, false, false, false, false, false, false, 0},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(Freq::IsTick(c.f), c.tick) << c.f;
    EXPECT_EQ(Freq::IsSec(c.f), c.sec) << c.f;
    EXPECT_EQ(Freq::IsDay(c.f), c.day) << c.f;
    EXPECT_EQ(Freq::IsWeek(c.f), c.week) << c.f;
    EXPECT_EQ(Freq::IsMonth(c.f), c.month) << c.f;
    EXPECT_EQ(Freq::IsWeekAbove(c.f), c.weekAbove) << c.f;
    EXPECT_EQ(Freq::MinutesOf(c.f), c.minutes) << c.f;
  }
  EXPECT_TRUE(Freq::IsQuarter(14) && Freq::IsHalfYear(15) && Freq::IsYear(16));
  EXPECT_EQ(Freq::beta_From(8), Freq::FT_Day);
  EXPECT_EQ(Freq::beta_From(23), Freq::FT_Min2);
  EXPECT_EQ(Freq::beta_From(26), Freq::FT_None);
  EXPECT_EQ(sizeof(Freq::FreqType), 2u);

  const Freq::CSupportFreq* support = Freq::GetSupportFreq();
  ASSERT_NE(support, nullptr);
  ASSERT_EQ(support->GetCount(), 25);
  EXPECT_EQ(support->GetAt(2), 23);
  EXPECT_EQ(support->GetAt(16), 8);
  EXPECT_EQ(support->GetAt(25), Freq::FT_None);
  EXPECT_FALSE(support->IsSupport(26));
}
