#include "koKUtil/koKUtil.h"

#include <gtest/gtest.h>

TEST(koKUtil, DatesAndLotSizes) {
  struct {
    int date;
    bool valid;
  } dates[] = {{20261217, true}, {19700101, true}, {20240229, true}, {20230229, false}, {21000229, false},
               {20000229, true}, {20261231, true}, {20261232, false}, {20261301, false}, {20260001, false},
               {20260100, false}, {18991231, false}, {0, false},       {-20261217, false}, {int(0x80000000), false},
               {99991231, true}};
  for (auto& d : dates) EXPECT_EQ(KUtil::IsDateValid(d.date), d.valid) << d.date;

  for (int lot : {1, 1000, 1000000}) EXPECT_TRUE(KUtil::IsLotSizeValid(lot)) << lot;
  for (int lot : {0, -1, 1000001, int(0x80000000)}) EXPECT_FALSE(KUtil::IsLotSizeValid(lot)) << lot;
}

TEST(koKUtil, MergeActionByPeriod) {
  using namespace KUtil;
  struct {
    int freq, newest, header, count, instant, today;
    MergeActionType expect;
  } cases[] = {
      {8, 20261216, 20261216, 100, 20261217, 20261217, MergeWhole},    // new day
      {8, 20261217, 20261217, 100, 20261217, 20261217, MergeReplace},  // today's bar stored
      {8, 20261218, 20261218, 100, 20261217, 20261217, MergeNone},     // older than the newest bar
      {9, 20261214, 20261216, 100, 20261217, 20261217, MergeAdd},      // same week (Sun 13th..Sat 19th)
      {9, 20261214, 20261217, 100, 20261217, 20261217, MergeReplace},  // history already has today
      {9, 20261211, 20261211, 100, 20261214, 20261214, MergeWhole},    // Friday, then the next Monday
      {10, 20261201, 20261216, 100, 20261217, 20261217, MergeAdd},
      {10, 20261130, 20261130, 100, 20261201, 20261201, MergeWhole},
      {14, 20261001, 20261216, 100, 20261217, 20261217, MergeAdd},
      {16, 20260102, 20261216, 100, 20261217, 20261217, MergeAdd},
      {3, 20261217, 20261217, 100, 20261217, 20261217, MergeReplace},
      {8, int(0x80000000), 0, 0, 20261217, 20261217, MergeWhole},     // nothing stored yet
      {8, 20261216, 20261216, 100, 0, 20261217, MergeWhole},          // today stands in for the instant
      {8, 20261216, 20261216, 100, 0, 0, MergeNone},
  };
  for (auto& c : cases) {
    EXPECT_EQ(MergeAction(c.freq, c.newest, c.header, c.count, c.instant, c.today), c.expect)
        << c.freq << " " << c.newest << " " << c.instant;
  }
}
