#include <gtest/gtest.h>

#include <cstring>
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
  auto i16 = [&](int at) {
    int16_t v;
    std::memcpy(&v, raw + at, 2);
    return v;
  };
  auto i32 = [&](int at) {
    int32_t v;
    std::memcpy(&v, raw + at, 4);
    return v;
  };
  EXPECT_EQ(i16(2), 2);  // decimals
  EXPECT_EQ(i16(4), 0);  // no fixed tick
  EXPECT_EQ(i32(8), 0);
  EXPECT_EQ(i32(12), 1000);
  EXPECT_EQ(i16(16), 1);
  CStaticKey key("2330.TW");
  int count = tw->nBandCount;
  for (int b = 0; b < count; ++b) {
    SpreadBand band;
    std::memcpy(&band, &tw->bands[b], sizeof band);
    int low = band.nLow, high = band.nHigh, tick = band.nTick;
    for (int p : {low, low + tick * 3}) {
      if (high != 2147483647 && p >= high) continue;
      EXPECT_EQ(key.FindSpread(p, nullptr), tick) << p;
    }
    if (b == count - 1) {
      EXPECT_EQ(high, 2147483647);
    }
  }
  const SpreadInfo* fut = tables->GetInfo(&found, 4);
  ASSERT_TRUE(found);
  short fixedTick = fut->nFixedTick;
  EXPECT_EQ(fixedTick, 1);
  EXPECT_EQ(tables->GetInfo(&found, 999), nullptr);
  EXPECT_FALSE(found);
}
