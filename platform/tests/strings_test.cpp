#include <gtest/gtest.h>

#include <cstring>

#include "afx.h"

TEST(CStringTest, SlicingAndSearchFollowMfc) {
  CString s("Hello, World");
  EXPECT_EQ(s.Mid(7), "World");
  EXPECT_EQ(s.Mid(7, 100), "World");
  EXPECT_EQ(s.Mid(100), "");
  EXPECT_EQ(s.Mid(-3, 2), "He");
  EXPECT_EQ(s.Left(5), "Hello");
  EXPECT_EQ(s.Left(-1), "");
  EXPECT_EQ(s.Right(5), "World");
  EXPECT_EQ(s.Right(99), s);
  EXPECT_EQ(s.Find('o'), 4);
  EXPECT_EQ(s.Find('o', 5), 8);
  EXPECT_EQ(s.Find("World"), 7);
  EXPECT_EQ(s.Find("world"), -1);
  EXPECT_EQ(s.Find('H', 50), -1);
  EXPECT_EQ(s.ReverseFind('o'), 8);
  EXPECT_EQ(s.FindOneOf(",W"), 5);
  EXPECT_EQ(s.SpanIncluding("Hel"), "Hell");
  EXPECT_EQ(s.SpanExcluding(","), "Hello");
}

TEST(CStringTest, EditingReturnsMfcCounts) {
  CString s("a-b-c");
  EXPECT_EQ(s.Replace("-", "--"), 2);
  EXPECT_EQ(s, "a--b--c");
  EXPECT_EQ(s.Replace("", "x"), 0);
  EXPECT_EQ(s.Remove('-'), 4);
  EXPECT_EQ(s.Insert(1, "XY"), 5);
  EXPECT_EQ(s, "aXYbc");
  EXPECT_EQ(s.Delete(1, 2), 3);
  EXPECT_EQ(s.Delete(10, 2), 3);
  CString t("  \t pad \r\n");
  EXPECT_EQ(t.Trim(), "pad");
  CString u("xxabcxx");
  EXPECT_EQ(u.TrimLeft('x'), "abcxx");
  EXPECT_EQ(u.TrimRight("cx"), "ab");
  EXPECT_EQ(CString("AbC").MakeLower(), "abc");
  EXPECT_EQ(CString("AbC").CompareNoCase("aBc"), 0);
  EXPECT_LT(CString("abc").Compare("abd"), 0);
}

TEST(CStringTest, TokenizeSkipsRunsOfDelimiters) {
  CString s(",,a,bb;;c,");
  int pos = 0;
  std::vector<std::string> got;
  for (CString tok = s.Tokenize(",;", pos); pos != -1; tok = s.Tokenize(",;", pos)) got.push_back(tok.str());
  EXPECT_EQ(got, (std::vector<std::string>{"a", "bb", "c"}));
}

TEST(CStringTest, FormatAcceptsCStringArguments) {
  CString name("2330.TW");
  CString s;
  s.Format("%s=%d/%.2f", name, 42, 1.5);
  EXPECT_EQ(s, "2330.TW=42/1.50");
  s.AppendFormat("[%s]", std::string("x"));
  EXPECT_EQ(s, "2330.TW=42/1.50[x]");
  CString big;
  big.Format("%0600d", 7);
  EXPECT_EQ(big.GetLength(), 600);
}

TEST(CStringTest, BufferRoundTrip) {
  CString s("ab");
  char* p = s.GetBuffer(10);
  std::strcpy(p, "hello");
  s.ReleaseBuffer();
  EXPECT_EQ(s, "hello");
  s.GetBufferSetLength(3);
  s.ReleaseBuffer(2);
  EXPECT_EQ(s, "he");
}

TEST(CStringTest, WideConversionKeepsCjk) {
  CString s(L"台積電");
  EXPECT_EQ(s, "台積電");
  EXPECT_EQ(s.GetLength(), 9);
  EXPECT_EQ(s.ToWide(), std::wstring(L"台積電"));
}
