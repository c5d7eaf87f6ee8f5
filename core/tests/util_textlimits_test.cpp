// Texts cut to a limit: every helper that holds text in a bounded field,
// fed Chinese texts at and around its limit. A limit stated for the
// program's texts counts Big5 bytes; a fixed buffer counts its own bytes.
// Either way the cut keeps whole characters and keeps all that fits.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "core/config/LoginInfo.h"
#include "core/config/RecentSymbol.h"
#include "core_test_util.h"
#include "testkit/testkit.h"

namespace {

enum class Measure { Big5, Bytes };

struct Limited {
  const char* name;
  Measure measure;
  int limit;  // Big5 bytes, or bytes of the buffer's text (its size less the NUL)
  std::function<std::string(const std::string&)> cut;
  bool big5Only = false;  // kept in a Big5 file: texts with a Big5 form only
};

// The longest prefix of whole characters within the limit.
std::string Expected(const std::string& text, Measure m, int limit) {
  std::string out;
  for (size_t pos = 0; pos < text.size();) {
    int n = next_char(text.c_str(), int(pos)) - int(pos);
    std::string next = out + text.substr(pos, size_t(n));
    int size = m == Measure::Big5 ? cp950_len(next.c_str()) : int(next.size());
    if (size > limit) break;
    out = next;
    pos += size_t(n);
  }
  return out;
}

bool WholeUtf8(const std::string& s) {
  for (size_t pos = 0; pos < s.size();) {
    char32_t cp;
    int n = ko::DecodeUtf8(s, pos, &cp);
    if (cp == 0xFFFD && n == 1) return false;
    pos += size_t(n);
  }
  return true;
}

// Texts whose measure lands on, before and after the limit, with the
// limit falling on a character's first and on its second Big5 byte.
std::vector<std::string> TextsAround(int limit) {
  std::vector<std::string> texts;
  auto repeat = [](const char* piece, int times) {
    std::string s;
    for (int i = 0; i < times; ++i) s += piece;
    return s;
  };
  for (int k = std::max(0, limit / 2 - 2); k <= limit / 2 + 2; ++k) {
    texts.push_back(repeat("台", k));          // 2 Big5 bytes, 3 UTF-8 bytes each
    texts.push_back("a" + repeat("證", k));    // shifted by one byte
    texts.push_back(repeat("券", k) + "xyz");  // ASCII after the cut
  }
  // UTF-8 lengths on and around the limit too.
  for (int k = std::max(0, limit / 3 - 1); k <= limit / 3 + 1; ++k) {
    texts.push_back(repeat("商", k));
    texts.push_back("b" + repeat("品", k));
    texts.push_back("cd" + repeat("名", k));
  }
  texts.push_back("\xF0\xA0\x80\x8B" + repeat("稱", limit));  // a character without a Big5 form first
  return texts;
}

// One server added from a value; the field read back.
template <size_t N>
std::string AddedField(const std::string& value, const std::string& key, char (KosServerEntry::*field)[N]) {
  CLoginInfo info;
  info.AddServerFromValue(value.c_str(), TRUE, key.c_str());
  CPtrArray list;
  info.GetServerList(&list);
  if (list.GetSize() != 1) return "<no entry>";
  return std::string(static_cast<KosServerEntry*>(list[0])->*field);
}

template <size_t N>
std::string Copied(const std::string& text, const std::function<void(char*, const std::string&)>& copy) {
  char buf[N + 8];
  std::memset(buf, 'Z', sizeof buf);
  copy(buf, text);
  EXPECT_EQ(buf[N + 1], 'Z') << "written past the buffer";
  return std::string(buf);
}

TEST(TextLimits, CutsKeepWholeCharactersAndAllThatFits) {
  coretest::InitApp();
  const std::string ini = (kotest::KoHome() / "limits.ini").string();
  CWnd window;
  ASSERT_TRUE(window.CreateEx(0, nullptr, "", WS_POPUP, 0, 0, 10, 10, nullptr, nullptr));
  HMENU menu = CreatePopupMenu();

  const std::vector<Limited> table = {
      {"cp950_left 9", Measure::Big5, 9, [](const std::string& t) { return cp950_left(t.c_str(), 9).str(); }},
      {"cp950_copy 10", Measure::Big5, 10,
       [](const std::string& t) {
         return Copied<41>(t, [](char* b, const std::string& s) { cp950_copy(b, 41, s.c_str(), 10); });
       }},
      // The server list's fields: 64, 128, 260 and 64 Big5 bytes.
      {"server name", Measure::Big5, 64,
       [](const std::string& t) { return AddedField("Q9/p;" + t, "k", &KosServerEntry::Name); }},
      {"server host", Measure::Big5, 128,
       [](const std::string& t) { return AddedField(t + "/p", "k", &KosServerEntry::IP); }},
      {"server path", Measure::Big5, 260,
       [](const std::string& t) { return AddedField("Q9/" + t, "k", &KosServerEntry::Path); }},
      {"server key", Measure::Big5, 64,
       [](const std::string& t) { return AddedField("Q9/p", t, &KosServerEntry::Key); }},
      {"recent symbol", Measure::Big5, 259,
       [](const std::string& t) {
         CRecentSymbolList list(1, "LimitsTest", "S%d", 2);
         list.Add(t.c_str());
         return list[0].str();
       }},
      // Fixed buffers of the platform.
      {"utf8_copy 16", Measure::Bytes, 15,
       [](const std::string& t) {
         return Copied<16>(t, [](char* b, const std::string& s) { utf8_copy(b, 16, s); });
       }},
      {"lstrcpyn 17", Measure::Bytes, 16,
       [](const std::string& t) {
         return Copied<17>(t, [](char* b, const std::string& s) { lstrcpyn(b, s.c_str(), 17); });
       }},
      {"strncpy_s _TRUNCATE 18", Measure::Bytes, 17,
       [](const std::string& t) {
         return Copied<18>(t, [](char* b, const std::string& s) { strncpy_s(b, 18, s.c_str(), _TRUNCATE); });
       }},
      {"strncpy_s count 11", Measure::Bytes, 11,
       [](const std::string& t) {
         return Copied<40>(t, [](char* b, const std::string& s) { strncpy_s(b, 40, s.c_str(), 11); });
       }},
      {"_snprintf_s 19", Measure::Bytes, 18,
       [](const std::string& t) {
         return Copied<19>(t, [](char* b, const std::string& s) { _snprintf_s(b, 19, _TRUNCATE, "%s", s.c_str()); });
       }},
      {"GetPrivateProfileString 20", Measure::Bytes, 19,
       [&ini](const std::string& t) {
         WritePrivateProfileString("s", "k", t.c_str(), ini.c_str());
         return Copied<20>(t, [&ini](char* b, const std::string&) {
           GetPrivateProfileString("s", "k", "", b, 20, ini.c_str());
         });
       },
       true},
      {"GetWindowText 21", Measure::Bytes, 20,
       [&window](const std::string& t) {
         window.SetWindowText(t.c_str());
         return Copied<21>(t, [&window](char* b, const std::string&) { ::GetWindowText(window.m_hWnd, b, 21); });
       }},
      {"GetMenuString 22", Measure::Bytes, 21,
       [menu](const std::string& t) {
         ::DeleteMenu(menu, 1, MF_BYCOMMAND);
         ::AppendMenu(menu, MF_STRING, 1, t.c_str());
         return Copied<22>(t, [menu](char* b, const std::string&) { ::GetMenuString(menu, 1, b, 22, MF_BYCOMMAND); });
       }},
  };

  for (const Limited& row : table) {
    for (const std::string& text : TextsAround(row.limit)) {
      if (row.big5Only && ko::Cp950ToUtf8(ko::Utf8ToCp950(text)) != text) continue;
      std::string got = row.cut(text);
      std::string want = Expected(text, row.measure, row.limit);
      EXPECT_EQ(got, want) << row.name << " of " << text.size() << " bytes";
      EXPECT_TRUE(WholeUtf8(got)) << row.name;
    }
  }
  // The case that was seen: a 30-character name, 60 Big5 bytes, is kept whole.
  const std::string thirty = [] {
    std::string s;
    for (int i = 0; i < 30; ++i) s += "證";
    return s;
  }();
  EXPECT_EQ(AddedField("Q9/p;" + thirty, "k", &KosServerEntry::Name), thirty);
  ::DestroyMenu(menu);
  window.DestroyWindow();
}

}  // namespace
