#include <gtest/gtest.h>

#include <cstring>
#include <sstream>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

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

namespace {

std::vector<std::string> TokensOf(const CString& s, const char* delims, std::vector<int>* positions = nullptr) {
  std::vector<std::string> got;
  int pos = 0;
  for (int guard = 0; guard < 100; ++guard) {
    CString tok = s.Tokenize(delims, pos);
    if (positions) positions->push_back(pos);
    if (pos == -1) break;
    got.push_back(tok.str());
  }
  return got;
}

}  // namespace

TEST(CStringTest, SlicingEdgeCases) {
  struct Case {
    const char* text;
    const char* op;
    int a, b;
    const char* expect;
  } cases[] = {
      {"", "Mid", 0, 5, ""},        {"", "Left", 3, 0, ""},          {"", "Right", 3, 0, ""},
      {"abc", "Mid", 3, 1, ""},     {"abc", "Mid", 2, 0, ""},        {"abc", "Mid", 2, -1, ""},
      {"abc", "Mid", 1, 99, "bc"},  {"abc", "Mid", -5, 99, "abc"},   {"abc", "Left", 0, 0, ""},
      {"abc", "Left", 3, 0, "abc"}, {"abc", "Right", 0, 0, ""},      {"abc", "Right", -2, 0, ""},
      {"台積電", "Left", 3, 0, "台"}, {"台積電", "Right", 6, 0, "積電"},
  };
  for (const auto& c : cases) {
    CString s(c.text);
    CString got = std::string(c.op) == "Mid" ? s.Mid(c.a, c.b) : std::string(c.op) == "Left" ? s.Left(c.a) : s.Right(c.a);
    EXPECT_EQ(got, c.expect) << c.text << " " << c.op << "(" << c.a << "," << c.b << ")";
  }
}

TEST(CStringTest, FindEdgeCases) {
  struct Case {
    const char* text;
    const char* sub;
    int start;
    int expect;
  } cases[] = {
      {"abc", "c", 2, 2},  {"abc", "c", 3, -1}, {"abc", "", 0, 0},   {"abc", "", 3, 3},
      {"abc", "", 4, -1},  {"", "", 0, 0},      {"", "a", 0, -1},    {"abc", "bc", -7, 1},
      {"abcabc", "abc", 1, 3}, {"aaa", "aa", 1, 1}, {"台積電", "電", 0, 6},
  };
  for (const auto& c : cases) EXPECT_EQ(CString(c.text).Find(c.sub, c.start), c.expect) << c.text << "/" << c.sub << "@" << c.start;
  struct CharCase {
    const char* text;
    char ch;
    int start;
    int expect;
  } chars[] = {{"abc", 'c', 2, 2}, {"abc", 'c', 3, -1}, {"", 'a', 0, -1}, {"abca", 'a', 1, 3}};
  for (const auto& c : chars) EXPECT_EQ(CString(c.text).Find(c.ch, c.start), c.expect) << c.text << "/" << c.ch;
  EXPECT_EQ(CString("").ReverseFind('a'), -1);
  EXPECT_EQ(CString("a/b/c").ReverseFind('/'), 3);
  EXPECT_EQ(CString("abc").FindOneOf(""), -1);
  EXPECT_EQ(CString("abc").Find(static_cast<const char*>(nullptr)), -1);
}

TEST(CStringTest, ReplaceAndTrimEdgeCases) {
  struct Case {
    const char* text;
    const char* from;
    const char* to;
    int count;
    const char* expect;
  } cases[] = {
      {"aaa", "aa", "b", 1, "ba"},          // left to right, no overlap
      {"aaaa", "aa", "a", 2, "aa"},         // replaced text is not searched again
      {"abc", "abc", "", 1, ""},
      {"", "a", "b", 0, ""},
      {"abc", "x", "y", 0, "abc"},
      {"a.b.c", ".", "..", 2, "a..b..c"},
      {"台積電台", "台", "T", 2, "T積電T"},
      {"abc", "b", nullptr, 1, "ac"},
  };
  for (const auto& c : cases) {
    CString s(c.text);
    EXPECT_EQ(s.Replace(c.from, c.to), c.count) << c.text;
    EXPECT_EQ(s, c.expect) << c.text;
  }
  struct TrimCase {
    const char* text;
    const char* trimmed;
    const char* left;
    const char* right;
  } trims[] = {
      {"", "", "", ""},
      {"   ", "", "", ""},
      {" \t\r\n ", "", "", ""},
      {" a b ", "a b", "a b ", " a b"},
      {"　國　", "　國　", "　國　", "　國　"},  // the ideographic space is not ASCII white space
  };
  for (const auto& c : trims) {
    EXPECT_EQ(CString(c.text).Trim(), c.trimmed) << "[" << c.text << "]";
    EXPECT_EQ(CString(c.text).TrimLeft(), c.left) << "[" << c.text << "]";
    EXPECT_EQ(CString(c.text).TrimRight(), c.right) << "[" << c.text << "]";
  }
  EXPECT_EQ(CString("xxxx").Trim('x'), "");
  EXPECT_EQ(CString("abc").Trim(""), "abc");
}

TEST(CStringTest, CaseMappingLeavesCjkBytesAlone) {
  struct Case {
    const char* text;
    const char* upper;
    const char* lower;
  } cases[] = {
      {"", "", ""},
      {"abcXYZ09", "ABCXYZ09", "abcxyz09"},
      {"台積電abc", "台積電ABC", "台積電abc"},
      {"ÄÖé", "ÄÖé", "ÄÖé"},  // bytes outside ASCII stay as they are
      {"Ａｂ", "Ａｂ", "Ａｂ"},  // full-width letters too
  };
  for (const auto& c : cases) {
    EXPECT_EQ(CString(c.text).MakeUpper(), c.upper) << c.text;
    EXPECT_EQ(CString(c.text).MakeLower(), c.lower) << c.text;
    EXPECT_EQ(CString(c.upper).CompareNoCase(c.lower), 0) << c.text;
  }
  EXPECT_NE(CString("É").CompareNoCase("é"), 0);
  EXPECT_LT(CString("a").CompareNoCase("B"), 0);
  EXPECT_GT(CString("ab").CompareNoCase("A"), 0);
}

TEST(CStringTest, TokenizeEdgeCases) {
  struct Case {
    const char* text;
    const char* delims;
    std::vector<std::string> tokens;
  } cases[] = {
      {"", ",", {}},
      {",,,", ",", {}},
      {"a", ",", {"a"}},
      {"a,", ",", {"a"}},
      {",a", ",", {"a"}},
      {"a,,b", ",", {"a", "b"}},
      {"a b\tc", " \t", {"a", "b", "c"}},
      {"abc", "", {"abc"}},
      {"台|積|電", "|", {"台", "積", "電"}},
  };
  for (const auto& c : cases) EXPECT_EQ(TokensOf(c.text, c.delims), c.tokens) << "[" << c.text << "]";
  // The position after a token is one past its delimiter; after the last
  // token at the end of the text it is the length + 1, then -1.
  std::vector<int> positions;
  TokensOf("ab,c", ",", &positions);
  EXPECT_EQ(positions, (std::vector<int>{3, 5, -1}));
  int pos = 99;
  EXPECT_EQ(CString("abc").Tokenize(",", pos), "");
  EXPECT_EQ(pos, -1);
}

TEST(CStringTest, EditingOutOfRange) {
  struct Case {
    const char* text;
    const char* op;
    int index, count;
    const char* expect;
  } cases[] = {
      {"abc", "Insert", -3, 0, "Xabc"}, {"abc", "Insert", 99, 0, "abcX"}, {"", "Insert", 0, 0, "X"},
      {"abc", "Delete", 1, 99, "a"},    {"abc", "Delete", 3, 1, "abc"},   {"abc", "Delete", -1, 1, "bc"},
      {"abc", "Delete", 1, -1, "abc"},  {"abc", "Truncate", 5, 0, "abc"}, {"abc", "Truncate", 0, 0, ""},
  };
  for (const auto& c : cases) {
    CString s(c.text);
    std::string op = c.op;
    if (op == "Insert") s.Insert(c.index, "X");
    if (op == "Delete") s.Delete(c.index, c.count);
    if (op == "Truncate") s.Truncate(c.index);
    EXPECT_EQ(s, c.expect) << c.text << " " << op << "(" << c.index << "," << c.count << ")";
  }
  CString s("ab");
  EXPECT_EQ(s.GetAt(5), '\0');
  EXPECT_EQ(s.GetAt(-1), '\0');
  s.SetAt(9, 'x');
  EXPECT_EQ(s, "ab");
}

TEST(CStringTest, FormatMessageInserts) {
  struct Case {
    const char* fmt;
    const char* expect;
  } cases[] = {
      {"%1 + %2 = %3!d!", "one + 2.5 = 3"},
      {"%2!6.2f!|%1", "  2.50|one"},
      {"%3!04d!", "0003"},
      {"100%% %1", "100% one"},
      {"a%nb", "a\r\nb"},
      {"tab%tend", "tab\tend"},
      {"cut%0here", "cut"},
      {"%. %! %1", ". ! one"},
      {"%9 missing", " missing"},
      {"%4!x!", "ff"},
      {"%5", "寬字"},
      {"trailing %", "trailing %"},
  };
  for (const auto& c : cases) {
    CString s;
    s.FormatMessage(c.fmt, "one", 2.5, 3, 255u, CStringW(L"寬字"));
    EXPECT_EQ(s, c.expect) << c.fmt;
  }
}

TEST(CStringTest, ExtractAndFormatStrings) {
  struct Case {
    const char* text;
    int index;
    char sep;
    BOOL ok;
    const char* expect;
  } cases[] = {
      {"a|b|c", 0, '|', TRUE, "a"}, {"a|b|c", 2, '|', TRUE, "c"}, {"a|b|c", 3, '|', FALSE, ""},
      {"a||c", 1, '|', TRUE, ""},   {"", 0, '|', TRUE, ""},       {"", 1, '|', FALSE, ""},
      {"12.345", 1, '.', TRUE, "345"}, {"12", 1, '.', FALSE, ""}, {"x\ny", 1, '\n', TRUE, "y"},
      {"a|b", -1, '|', FALSE, ""},
  };
  for (const auto& c : cases) {
    CString out("junk");
    EXPECT_EQ(AfxExtractSubString(out, c.text, c.index, c.sep), c.ok) << c.text << "#" << c.index;
    EXPECT_EQ(out, c.expect) << c.text << "#" << c.index;
  }
  CString out("junk");
  EXPECT_FALSE(AfxExtractSubString(out, nullptr, 0));
  EXPECT_EQ(out, "");

  LPCSTR args[] = {"A", "B"};
  struct FmtCase {
    const char* fmt;
    const char* expect;
  } fmts[] = {
      {"%1-%2", "A-B"}, {"%2%1%2", "BAB"}, {"%3", "?"}, {"100%", "100%"}, {"%x %1", "%x A"}, {"%0", "?"},
  };
  for (const auto& c : fmts) {
    CString r;
    AfxFormatStrings(r, c.fmt, args, 2);
    EXPECT_EQ(r, c.expect) << c.fmt;
  }
}

TEST(CStringTest, WideStrings) {
  CStringW w(L"  台積電 TSMC  ");
  w.Trim();
  EXPECT_EQ(w.GetLength(), 8);
  EXPECT_EQ(w.Find(L"TSMC"), 4);
  EXPECT_EQ(w.Left(3), L"台積電");
  EXPECT_EQ(w.Mid(4, 2), L"TS");
  EXPECT_EQ(w.Right(2), L"MC");
  EXPECT_EQ(CStringW(L"Äb").MakeUpper(), L"ÄB");
  EXPECT_EQ(CStringW(L"ÄB").CompareNoCase(L"äb"), 0);
  CStringW r(L"a-b-c");
  EXPECT_EQ(r.Replace(L"-", L"+"), 2);
  EXPECT_EQ(r, L"a+b+c");
  int pos = 0;
  EXPECT_EQ(r.Tokenize(L"+", pos), L"a");
  EXPECT_EQ(r.Tokenize(L"+", pos), L"b");
  EXPECT_EQ(r.Tokenize(L"+", pos), L"c");
  r.Tokenize(L"+", pos);
  EXPECT_EQ(pos, -1);

  // Conversions both ways keep the characters.
  CString narrow("價格");
  CStringW wide(narrow);
  EXPECT_EQ(wide.GetLength(), 2);
  EXPECT_EQ(CString(wide), narrow);

  // Windows wide printf: %s is wide, %S narrow.
  CStringW f;
  f.Format(L"%s=%d %S %c", CStringW(L"量"), 5, "窄", L'字');
  EXPECT_EQ(f, L"量=5 窄 字");
  f.AppendFormat(L"[%5.1f]", 2.25);
  EXPECT_EQ(f, L"量=5 窄 字[  2.2]");

  std::ostringstream os;
  os << CString("a") << CStringW(L"寬");
  EXPECT_EQ(os.str(), "a寬");
  EXPECT_EQ(testing::PrintToString(CString("台")), "台");
}

TEST(CStringTest, LoadStringFromAModuleThatLacksIt) {
  CString s("keep?");
  EXPECT_FALSE(s.LoadString(AfxGetInstanceHandle(), 65000));
  EXPECT_EQ(s, "");
  char buf[8] = "x";
  EXPECT_EQ(AfxLoadString(65000, buf, sizeof buf), 0);
  EXPECT_STREQ(buf, "");
}

TEST(CStringTest, ComparisonsInPairsAndContainersUseTheText) {
  // Built from separate buffers so pointer order cannot match text order by chance.
  std::vector<CString> owned = {CString("b"), CString("a")};
  std::pair<CString, CString> pb(owned[0], "x"), pa(owned[1], "x");
  EXPECT_TRUE(pa < pb);
  EXPECT_FALSE(pb < pa);
  EXPECT_TRUE((std::vector<CString>{"a", "z"} < std::vector<CString>{"b"}));
  EXPECT_EQ(CString("same") <=> CString("same"), std::strong_ordering::equal);
  EXPECT_TRUE((std::tuple<CString, int>("k", 2) > std::tuple<CString, int>("k", 1)));
}
