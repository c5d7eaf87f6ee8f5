#include <gtest/gtest.h>

#include "util/StrConv.h"

namespace {

using V = std::vector<std::string>;

TEST(StrConv, SplitModes) {
  EXPECT_EQ(SplitText("a,,b,", ',', 0), (V{"a", "", "b"}));
  EXPECT_EQ(SplitText("a,,b,", ',', 1), (V{"a", "", "b", ""}));
  EXPECT_EQ(SplitText("a,,b,", ',', 2), (V{"a", "b"}));
  for (int mode : {0, 1, 2}) EXPECT_TRUE(SplitText("", ',', mode).empty()) << mode;
}

TEST(StrConv, HexJoinMaskTrim) {
  const unsigned char bytes[] = {0x00, 0xAB};
  EXPECT_EQ(BytesToHex(bytes, 2), "00ab");
  EXPECT_EQ(BytesToHex(bytes, 0), "");
  EXPECT_EQ(HexToBytes("00ab"), (std::vector<unsigned char>{0x00, 0xAB}));
  EXPECT_EQ(HexToBytes("abc"), (std::vector<unsigned char>{0xAB, 0x0C}));
  EXPECT_EQ(HexToBytes("zz"), (std::vector<unsigned char>{0x00}));

  EXPECT_EQ(JoinTexts({"a", "b", "c"}, ",", 2, "..."), "a,b...");
  EXPECT_EQ(JoinTexts({"a", "b", "c"}, ","), "a,b,c");
  EXPECT_EQ(JoinTexts({"a", "b"}, ",", 2, "..."), "a,b");

  EXPECT_EQ(MaskText("A123456789", '*', 4, 4), "A123****89");
  EXPECT_EQ(MaskText("abcd", '*', 4, 4), "****");
  EXPECT_EQ(MaskText("abcdef", '*', 4, 4), "ab****");  // start moved back to fit

  EXPECT_EQ(TrimText("   "), "");
  EXPECT_EQ(TrimText("\t a b \n"), "a b");
  EXPECT_EQ(TrimLeftText("  a "), "a ");
  EXPECT_EQ(TrimRightText("  a "), "  a");
}

TEST(StrConv, ReplaceAndCut) {
  std::string out;
  ReplaceAll(out, "aXbXc", "X", "--");
  EXPECT_EQ(out, "a--b--c");
  ReplaceAll(out, "XX", "X", "Y");  // the search resumes one past the insert
  EXPECT_EQ(out, "YX");
  std::string t = "abcabc";
  ReplaceFirst(t, "bc", "Z");
  EXPECT_EQ(t, "aZabc");
  ReplaceAllInPlace(t, "", "q");
  EXPECT_EQ(t, "aZabc");
  EXPECT_TRUE(TextBeforeFirst("a.b.c", out, '.'));
  EXPECT_EQ(out, "a");
  EXPECT_TRUE(TextBeforeLast("a.b.c", out, '.'));
  EXPECT_EQ(out, "a.b");
  EXPECT_FALSE(TextBeforeLast("abc", out, '.'));
  EXPECT_EQ(out, "");
}

TEST(StrConv, CodePages) {
  EXPECT_EQ(WideToUtf8(L"台積電"), "台積電");
  EXPECT_EQ(Utf8ToWide("台積電"), L"台積電");
  std::string ansi = WideToAnsi(L"\x53f0");  // 台 is A578 in Big5
  EXPECT_EQ(ansi, std::string("\xA5\x78\0", 3));
  EXPECT_EQ(WideToAnsi(L""), std::string(1, '\0'));
  EXPECT_EQ(AnsiToWide("\xA5\x78"), L"\x53f0");
  EXPECT_EQ(WideToUtf8(L""), "");
}

}  // namespace
