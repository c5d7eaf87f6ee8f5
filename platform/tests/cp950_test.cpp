#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "afx.h"

namespace {

std::string Bytes(std::initializer_list<int> b) {
  std::string s;
  for (int c : b) s += char(c);
  return s;
}

}  // namespace

TEST(Cp950Test, Big5LengthsOfAsciiCjkAndMixedText) {
  struct Case {
    const char* text;
    int big5Len;
    int chars;
  } cases[] = {
      {"", 0, 0},
      {"2330", 4, 4},
      {"台積電", 6, 3},
      {"A股台積電ETF", 12, 8},
      {"　", 2, 1},                // ideographic space, A1 40
      {"€", 2, 1},                 // A3 E1
      {"功", 2, 1},                // A5 5C: trail byte is a backslash
      {"😀", 1, 1},                // no Big5 form: one '?'
      {"é", 1, 1},                 // no Big5 form: one '?'
      {"碁銹", 4, 2},              // extension row F9D6, F9D7
  };
  for (const auto& c : cases) {
    EXPECT_EQ(cp950_len(c.text), c.big5Len) << c.text;
    EXPECT_EQ(char_count(c.text), c.chars) << c.text;
  }
  EXPECT_EQ(cp950_len(nullptr), 0);
}

TEST(Cp950Test, LeftNeverSplitsACharacter) {
  struct Case {
    const char* text;
    int bytes;
    const char* expect;
  } cases[] = {
      {"台積電", 0, ""},      {"台積電", 1, ""},       {"台積電", 2, "台"},   {"台積電", 3, "台"},
      {"台積電", 5, "台積"},  {"台積電", 6, "台積電"}, {"台積電", 99, "台積電"},
      {"ab台積", 3, "ab"},    {"ab台積", 4, "ab台"},   {"a功b", 3, "a功"},
      {"😀x", 1, "😀"},       {"x", -5, ""},
  };
  for (const auto& c : cases) EXPECT_EQ(cp950_left(c.text, c.bytes), c.expect) << c.text << " " << c.bytes;

  // A 70-byte name cut to 60 bytes: 35 double-byte characters become 30.
  CString name;
  for (int i = 0; i < 35; ++i) name += "國";
  CString cut = cp950_left(name, 60);
  EXPECT_EQ(cp950_len(cut), 60);
  EXPECT_EQ(char_count(cut), 30);
  // Odd limits on mixed text: never more than the limit, never a split character.
  CString mixed("A台B積C電D");
  for (int n = 0; n <= cp950_len(mixed); ++n) {
    CString l = cp950_left(mixed, n);
    EXPECT_LE(cp950_len(l), n);
    EXPECT_GE(cp950_len(l), n - 1);
    EXPECT_EQ(ko::Cp950ToUtf8(ko::Utf8ToCp950(l.str())), l.str());
  }
}

TEST(Cp950Test, StepsOverWholeUtf8Characters) {
  CString s("a台😀b");  // 1 + 3 + 4 + 1 bytes
  struct Case {
    int pos, prev, next;
  } cases[] = {{0, 0, 1}, {1, 0, 4}, {4, 1, 8}, {8, 4, 9}, {9, 8, 9}, {50, 8, 9}, {-3, 0, 1}};
  for (const auto& c : cases) {
    EXPECT_EQ(prev_char(s, c.pos), c.prev) << c.pos;
    EXPECT_EQ(next_char(s, c.pos), c.next) << c.pos;
  }
  // Dropping the last character, as the editing helpers do.
  EXPECT_EQ(s.Left(prev_char(s, s.GetLength())), "a台😀");
  const char* p = s.GetString();
  EXPECT_EQ(CharPrev(p, p + 8), p + 4);
  EXPECT_EQ(CharPrev(p, p), p);
  EXPECT_EQ(CharNext(p + 1), p + 4);
  EXPECT_EQ(CharNext(p + 9), p + 9);
  // A stray continuation byte counts as one character on its own.
  std::string bad = "a\x80" "b";
  EXPECT_EQ(prev_char(bad.c_str(), 2), 1);
  EXPECT_EQ(next_char(bad.c_str(), 1), 2);
}

TEST(Cp950Test, RoundTripsEveryBig5CharacterClass) {
  struct Case {
    std::string big5;
    const char* utf8;
  } cases[] = {
      {"ABC 123", "ABC 123"},
      {Bytes({0xA4, 0x40}), "一"},               // first common ideograph
      {Bytes({0xA1, 0x40}), "　"},               // symbols row
      {Bytes({0xA3, 0xE1}), "€"},
      {Bytes({0xA5, 0x5C}), "功"},               // trail 0x5C
      {Bytes({0xB3, 0x5C}), "許"},
      {Bytes({0xA1, 0x7E}), "﹚"},              // last trail of the low half
      {Bytes({0xF9, 0xD6}), "碁"},               // extension row
      {Bytes({0xF9, 0xFE}), "▓"},
      {Bytes({0xC6, 0xA1}), "\xEF\x9A\xB1"},     // user-defined row C6A1 -> U+F6B1
      {Bytes({0xFA, 0x40}), "\xEE\x80\x80"},     // user-defined FA40 -> U+E000
      {Bytes({0x8E, 0x40}), "\xEE\x8C\x91"},     // 8E40 -> U+E311
      {Bytes({0x81, 0x40}), "\xEE\xBA\xB8"},     // 8140 -> U+EEB8
      {Bytes({0xFE, 0xFE}), "\xEE\x8C\x90"},     // FEFE -> U+E310
      {Bytes({0x80}), "\xC2\x80"},
      {Bytes({0xFF}), "\xEF\xA3\xB8"},           // U+F8F8
  };
  for (const auto& c : cases) {
    std::string u = ko::Cp950ToUtf8(c.big5);
    EXPECT_EQ(u, c.utf8) << testing::PrintToString(c.big5);
    EXPECT_EQ(ko::Utf8ToCp950(u), c.big5) << c.utf8;
  }
  // Every double-byte code the code page defines survives the round trip.
  int defined = 0;
  for (int lead = 0x81; lead <= 0xFE; ++lead) {
    for (int trail = 0x40; trail <= 0xFE; ++trail) {
      if (!ko::IsBig5TrailByte((unsigned char)trail)) continue;
      std::string b = Bytes({lead, trail});
      std::string u = ko::Cp950ToUtf8(b);
      if (u == "\xEF\xBF\xBD") continue;
      ++defined;
      std::string back = ko::Utf8ToCp950(u);
      // A few symbols have two codes; the second code comes back as the first.
      if (back != b) {
        EXPECT_EQ(ko::Cp950ToUtf8(back), u) << std::hex << lead << trail;
      }
    }
  }
  EXPECT_GT(defined, 13000 + 6000);  // standard characters plus the user-defined rows
}

TEST(Cp950Test, UnconvertibleInputFollowsTheDocumentedRule) {
  struct Case {
    std::string big5;
    const char* utf8;
  } cases[] = {
      {Bytes({0xA4}), "\xEF\xBF\xBD"},                     // lead byte at the end
      {Bytes({0xA4, 0x22, 0x41}), "\xEF\xBF\xBD\"A"},      // lead + non-trail: the quote survives
      {Bytes({0xA4, 0x0A}), "\xEF\xBF\xBD\n"},
      {Bytes({0xA3, 0xFE}), "\xEF\xBF\xBD"},               // trail range but no character: one U+FFFD
  };
  for (const auto& c : cases) EXPECT_EQ(ko::Cp950ToUtf8(c.big5), c.utf8) << testing::PrintToString(c.big5);
  EXPECT_EQ(ko::Utf8ToCp950("a😀b"), "a?b");
  EXPECT_EQ(ko::Utf8ToCp950("a\xFF" "b"), "a?b");
  EXPECT_EQ(ko::Utf8ToCp950(std::string("a\0b", 3)), std::string("a\0b", 3));
}

TEST(Cp950Test, FixBig50x5CRepairsDoubledTrailBackslash) {
  struct Case {
    std::string in, out;
  } cases[] = {
      {Bytes({0xA5, 0x5C, 0x5C, 0x41}), Bytes({0xA5, 0x5C, 0x41})},
      {Bytes({0xA5, 0x5C, 0x5C}), Bytes({0xA5, 0x5C})},
      {Bytes({0x41, 0x5C, 0x5C, 0x41}), Bytes({0x41, 0x5C, 0x5C, 0x41})},
      {Bytes({0xA5, 0x5C}), Bytes({0xA5, 0x5C})},                           // needs three bytes
      {Bytes({0xA5, 0xA5, 0x5C, 0x5C}), Bytes({0xA5, 0xA5, 0x5C, 0x5C})},   // A5 A5 is one character
      {Bytes({0xA5, 0x5C, 0x5C, 0xB3, 0x5C, 0x5C, 0x22}), Bytes({0xA5, 0x5C, 0xB3, 0x5C, 0x22})},
      {"", ""},
  };
  for (const auto& c : cases) {
    std::string s = c.in;
    ko::FixBig50x5C(s);
    EXPECT_EQ(s, c.out) << testing::PrintToString(c.in);
  }
  CString u(ko::Cp950ToUtf8(Bytes({'{', '"', 0xA5, 0x5C, 0x5C, '"', '}'})));
  EXPECT_EQ(u, "{\"功\\\"}");
  ko::FixBig50x5CUtf8(u);
  EXPECT_EQ(u, "{\"功\"}");
}

TEST(Cp950Test, LeadByteTests) {
  struct Case {
    UINT cp;
    BYTE b;
    BOOL lead;
  } cases[] = {{CP_ACP, 0x81, TRUE},  {CP_ACP, 0xFE, TRUE}, {CP_ACP, 0x80, FALSE}, {CP_ACP, 0xFF, FALSE},
               {CP_ACP, 0x5C, FALSE}, {950, 0xA4, TRUE},    {936, 0xB0, TRUE},     {CP_UTF8, 0xE4, FALSE},
               {1252, 0xA4, FALSE}};
  for (const auto& c : cases) EXPECT_EQ(IsDBCSLeadByteEx(c.cp, c.b), c.lead) << c.cp << " " << int(c.b);
  EXPECT_TRUE(IsDBCSLeadByte(0xA5));
  EXPECT_FALSE(IsDBCSLeadByte('A'));
  EXPECT_EQ(GetACP(), 950u);
}

TEST(Cp950Test, MultiByteToWideCharReturnRules) {
  std::string big5 = Bytes({0xA5, 0x78, 0xBF, 0x6E, 0xB9, 0x71});  // 台積電
  // Size query, then conversion; -1 counts the NUL.
  EXPECT_EQ(MultiByteToWideChar(950, 0, big5.c_str(), -1, nullptr, 0), 4);
  wchar_t buf[8] = {};
  EXPECT_EQ(MultiByteToWideChar(CP_ACP, 0, big5.c_str(), -1, buf, 8), 4);
  EXPECT_EQ(std::wstring(buf), L"台積電");
  EXPECT_EQ(MultiByteToWideChar(950, 0, big5.c_str(), int(big5.size()), buf, 8), 3);
  // Too small.
  SetLastError(0);
  EXPECT_EQ(MultiByteToWideChar(950, 0, big5.c_str(), -1, buf, 2), 0);
  EXPECT_EQ(GetLastError(), DWORD(ERROR_INSUFFICIENT_BUFFER));
  // Bad arguments and unknown code pages.
  EXPECT_EQ(MultiByteToWideChar(950, 0, nullptr, -1, buf, 8), 0);
  EXPECT_EQ(GetLastError(), DWORD(ERROR_INVALID_PARAMETER));
  EXPECT_EQ(MultiByteToWideChar(12345, 0, "a", -1, buf, 8), 0);
  EXPECT_EQ(GetLastError(), DWORD(ERROR_INVALID_PARAMETER));
  // Malformed input: U+FFFD, or an error with MB_ERR_INVALID_CHARS.
  EXPECT_EQ(MultiByteToWideChar(CP_UTF8, 0, "a\xFF", 2, buf, 8), 2);
  EXPECT_EQ(buf[1], wchar_t(0xFFFD));
  EXPECT_EQ(MultiByteToWideChar(CP_UTF8, MB_ERR_INVALID_CHARS, "a\xFF", 2, buf, 8), 0);
  EXPECT_EQ(GetLastError(), DWORD(ERROR_NO_UNICODE_TRANSLATION));
  EXPECT_EQ(MultiByteToWideChar(950, MB_ERR_INVALID_CHARS, "\xA4", 1, buf, 8), 0);
  // GBK.
  EXPECT_EQ(MultiByteToWideChar(936, 0, "\xD6\xD0\xCE\xC4", 4, buf, 8), 2);
  EXPECT_EQ(std::wstring(buf, 2), L"中文");
}

TEST(Cp950Test, WideCharToMultiByteReturnRules) {
  const wchar_t* w = L"台積電";
  EXPECT_EQ(WideCharToMultiByte(950, 0, w, -1, nullptr, 0, nullptr, nullptr), 7);
  char buf[16] = {};
  BOOL usedDefault = TRUE;
  EXPECT_EQ(WideCharToMultiByte(CP_ACP, 0, w, -1, buf, 16, nullptr, &usedDefault), 7);
  EXPECT_EQ(std::string(buf), Bytes({0xA5, 0x78, 0xBF, 0x6E, 0xB9, 0x71}));
  EXPECT_FALSE(usedDefault);
  EXPECT_EQ(WideCharToMultiByte(CP_UTF8, 0, w, 3, buf, 16, nullptr, nullptr), 9);
  EXPECT_EQ(std::string(buf, 9), "台積電");
  // Unmappable: default character, and the flag says so.
  EXPECT_EQ(WideCharToMultiByte(950, 0, L"a\U0001F600", 2, buf, 16, nullptr, &usedDefault), 2);
  EXPECT_EQ(std::string(buf, 2), "a?");
  EXPECT_TRUE(usedDefault);
  EXPECT_EQ(WideCharToMultiByte(950, 0, L"a\U0001F600", 2, buf, 16, "#", nullptr), 2);
  EXPECT_EQ(std::string(buf, 2), "a#");
  // Too small; default-character arguments with UTF-8.
  EXPECT_EQ(WideCharToMultiByte(950, 0, w, -1, buf, 3, nullptr, nullptr), 0);
  EXPECT_EQ(GetLastError(), DWORD(ERROR_INSUFFICIENT_BUFFER));
  EXPECT_EQ(WideCharToMultiByte(CP_UTF8, 0, w, -1, buf, 16, nullptr, &usedDefault), 0);
  EXPECT_EQ(GetLastError(), DWORD(ERROR_INVALID_PARAMETER));
  // A lone surrogate is invalid input.
  wchar_t lone[] = {wchar_t(0xD800), 0};
  EXPECT_EQ(WideCharToMultiByte(CP_UTF8, WC_ERR_INVALID_CHARS, lone, -1, buf, 16, nullptr, nullptr), 0);
  EXPECT_EQ(GetLastError(), DWORD(ERROR_NO_UNICODE_TRANSLATION));
}
