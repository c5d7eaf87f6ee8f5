#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "util/FreqValid.h"

namespace {

TEST(FreqTypeIterator, WalksTheDisplayOrderOnce) {
  std::vector<int> seen;
  for (CFreqTypeIterator it = CFreqTypeIterator::Begin(); it != CFreqTypeIterator::End(); ++it) seen.push_back(*it);
  EXPECT_EQ(seen, (std::vector<int>{1, 2, 23, 18, 3, 4, 5, 17, 6, 19, 7, 20, 21, 24, 22, 25, 8, 9, 10, 11, 12, 13,
                                    14, 15, 16}));
  for (int start : {16, 0, 99, 26}) {
    CFreqTypeIterator it(start);
    EXPECT_EQ(*++it, 26) << start;
  }
  EXPECT_EQ(CFreqTypeIterator(23).GetIndex(), 2);
  EXPECT_EQ(CFreqTypeIterator(8).GetIndex(), 16);
  EXPECT_EQ(CFreqTypeIterator(26).GetIndex(), 25);
  CFreqTypeIterator a(3), b(7);
  a = b;
  EXPECT_EQ(*a, 7);
}

TEST(ValueValidity, SecondsDatesAndDoubles) {
  EXPECT_TRUE(IsValidSecondsOfDay(86400));
  EXPECT_TRUE(IsValidSecondsOfDay(1));
  EXPECT_FALSE(IsValidSecondsOfDay(86401));
  EXPECT_FALSE(IsValidSecondsOfDay(0));
  EXPECT_FALSE(IsValidSecondsOfDay(KO_MISSING_INT));
  EXPECT_TRUE(IsDateValid(20240229));
  EXPECT_FALSE(IsDateValid(20230229));
  EXPECT_FALSE(IsDateValid(KO_MISSING_INT));
  EXPECT_FALSE(IsValidDouble(-2147483648.0));
  EXPECT_TRUE(IsValidDouble(std::nan("")));
}

TEST(ValueValidity, PricesByKind) {
  struct Case { double v; int type, sub; bool valid; } cases[] = {
      {0.0, 6, 1, true},     {0.0, 6, 0, false},   {-5.0, 6, 1, true},
      {-2147483648.0, 6, 1, false}, {-2147483648.0, 1, 0, false}, {-0.01, 1, 0, false},
      {12.5, 1, 0, true},    {std::nan(""), 6, 1, true}, {std::nan(""), 1, 0, false},
  };
  for (const auto& c : cases) EXPECT_EQ(IsValidPrice(c.v, c.type, c.sub), c.valid) << c.v << " " << c.type;
}

TEST(ValueValidity, LimitMarks) {
  EXPECT_TRUE(IsLimitMarkSubType(16, 108));
  EXPECT_FALSE(IsLimitMarkSubType(16, 104));
  EXPECT_TRUE(IsLimitMarkSubType(4, 0));
  EXPECT_TRUE(IsLimitMarkSubType(28, 0));
  EXPECT_FALSE(IsLimitMarkSubType(28, 1));
  EXPECT_TRUE(HasLimitPriceMarks(12, 77));
  EXPECT_TRUE(HasLimitPriceMarks(15, 101));
  EXPECT_FALSE(HasLimitPriceMarks(2, 0));
}

TEST(ValueValidity, ByteClasses) {
  EXPECT_FALSE(HasNoPunctOrSpace("ab cd"));
  EXPECT_TRUE(HasNoPunctOrSpace(""));
  EXPECT_FALSE(HasNoPunctOrSpace("a.b"));
  EXPECT_TRUE(HasNoDbcsLeadByte("abc 1."));
  EXPECT_FALSE(HasNoDbcsLeadByte("台積電"));
  EXPECT_TRUE(IsPlainWord("abc123"));
  EXPECT_FALSE(IsPlainWord("abc_1"));
  EXPECT_FALSE(IsPlainWord("台"));
  EXPECT_TRUE(IsPlainWord(""));
}

}  // namespace
