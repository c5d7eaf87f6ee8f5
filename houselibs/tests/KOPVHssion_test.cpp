#include <gtest/gtest.h>

#include "KOPVHssion/KOPVHssion.h"

TEST(KOPVHssion, ReplacedTicksStayOnceAndShrinkMergesNeighbours) {
  CSessionArray a;
  ASSERT_EQ(a.fnReplaceTickVerT(1000, 5, 2, 3), 1);
  ASSERT_EQ(a.fnReplaceTickVerT(990, 10, 4, 6), 1);
  ASSERT_EQ(a.fnReplaceTickVerT(1000, 7, 3, 4), 1);  // the same entry again, grown
  EXPECT_EQ(a.fnReplaceTickVerT(0, 1, 0, 1), 0);
  ASSERT_EQ(a.fnGetSize(), 2);
  EXPECT_EQ(a.fnGetSession(0, 1).GetPrice(), 990);
  EXPECT_EQ(a.fnGetSession(1, 1).GetVolume(), 7);
  CSession hist(1010, 1010, 1010, 20, 8, 12);
  hist.SetInDB(true);
  ASSERT_EQ(a.fnAddRangeVerT(hist), 1);
  a.fnSortByVolumeEx();
  EXPECT_EQ(a.fnGetSession(0, 0).GetPrice(), 1010);
  EXPECT_EQ(a.fnGetSession(0, 1).GetPrice(), 990);
  EXPECT_TRUE(a.fnGetSession(0, 0).IsInDB());
  EXPECT_EQ(a.fnGetMaxVolume(), 20);
  a.fnShrink(2);
  ASSERT_EQ(a.fnGetSize(), 2);
  EXPECT_EQ(a.fnGetTotalVolume(), 37);
  EXPECT_EQ(a.fnGetSession(0, 1).GetLow(), 990);
  EXPECT_EQ(a.fnGetSession(0, 1).GetHigh(), 1000);
  EXPECT_TRUE(a.fnGetSession(0, 1).IsRange());
  a.fnRemoveAll();
  EXPECT_EQ(a.fnGetSize(), 0);
}
