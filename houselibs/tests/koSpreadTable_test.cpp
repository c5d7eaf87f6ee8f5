#include <gtest/gtest.h>

#include <memory>

#include "koSpreadTable/koSpreadTable.h"
#include "koStock/koStock.h"

// The band records agree with the quote library's ladder.
TEST(KoSpreadTable, BandsAgreeWithTheLadder) {
  std::unique_ptr<CSpreadTable> tables(Spread::CreateSpreadTable());
  ASSERT_TRUE(Spread::Init());
  BOOL found = FALSE;
  const SpreadInfo* tw = tables->GetInfo(&found, 1);
  ASSERT_TRUE(found);
  ASSERT_NE(tw, nullptr);
  const char* raw = reinterpret_cast<const char*>(tw);
  EXPECT_EQ(*reinterpret_cast<const short*>(raw + 2), 2);  // decimals
  EXPECT_EQ(*reinterpret_cast<const short*>(raw + 4), 0);  // no fixed tick
  EXPECT_EQ(*reinterpret_cast<const int*>(raw + 8), 0);
  EXPECT_EQ(*reinterpret_cast<const int*>(raw + 12), 1000);
  EXPECT_EQ(*reinterpret_cast<const short*>(raw + 16), 1);
  CStaticKey key("2330.TW");
  for (int b = 0; b < tw->nBandCount; ++b) {
    const SpreadBand& band = tw->bands[b];
    for (int p : {band.nLow, band.nLow + band.nTick * 3}) {
      if (band.nHigh != 2147483647 && p >= band.nHigh) continue;
      EXPECT_EQ(key.FindSpread(p, nullptr), band.nTick) << p;
    }
  }
  EXPECT_EQ(tw->bands[tw->nBandCount - 1].nHigh, 2147483647);
  const SpreadInfo* fut = tables->GetInfo(&found, 4);
  ASSERT_TRUE(found);
  EXPECT_EQ(fut->nFixedTick, 1);
  EXPECT_EQ(tables->GetInfo(&found, 999), nullptr);
  EXPECT_FALSE(found);
}
