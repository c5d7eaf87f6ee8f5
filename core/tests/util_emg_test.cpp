#include <gtest/gtest.h>

#include "core/util/EmgPrice.h"
#include "koStock/koStock.h"

namespace {

TEST(EmgPrice, FieldFormats) {
  struct Case { int type, sub, field; double v; const char* fmt; } cases[] = {
      {12, 0, 52, 12.5, "%.3f"}, {12, 0, 52, 12.0, "%.0f"}, {12, 0, 13, 0.0004, "%.0f"},
      {12, 0, 682, 1.5, ""},    {12, 0, 180, 1.234, "%.2f"}, {12, 602, 180, 1.5, "%.0f"},
      {12, 602, 52, 12.5, "%.0f"}, {1, 0, 52, 12.5, ""},    {12, 0, 677, 0.001, "%.3f"},
  };
  for (const auto& c : cases) {
    CString out = "x";
    EXPECT_EQ(GetEmgFieldFormat(out, c.type, c.sub, c.field, c.v), c.fmt) << c.field << " " << c.v;
  }
}

TEST(EmgPrice, DenominatorsAndOtherTypes) {
  EXPECT_EQ(GetPriceDenominator(nullptr), long(int(0x80000000)));
  CStockKey key;
  ASSERT_TRUE(key.Setup("2330.TW"));
  key.UpdateQuote();
  CString unused;
  EXPECT_EQ(GetPriceDenominator(&key), long(key.GetFieldString(128, unused, 0)));
  CString out = "x";
  EXPECT_EQ(FormatEmgPrice(out, &key, 48, 100), "");  // not type 12
  EXPECT_EQ(FormatEmgPrice(out, nullptr, 48, 100), "");
  EXPECT_EQ(GetEmgTitleUnit(out, &key), "");
}

}  // namespace
