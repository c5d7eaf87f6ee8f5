#include <gtest/gtest.h>

#include <cctype>
#include <cstring>
#include <set>
#include <string>

#include "afx.h"

namespace {

// "{XXXXXXXX-XXXX-4XXX-[89AB]XXX-XXXXXXXXXXXX}" in upper-case hex.
bool IsVersion4Text(const std::string& t) {
  if (t.size() != 38 || t.front() != '{' || t.back() != '}') return false;
  for (size_t i = 1; i < 37; ++i) {
    bool dash = i == 9 || i == 14 || i == 19 || i == 24;
    if (dash != (t[i] == '-')) return false;
    if (!dash && !std::isxdigit((unsigned char)t[i])) return false;
    if (!dash && t[i] >= 'a' && t[i] <= 'f') return false;
  }
  return t[15] == '4' && std::strchr("89AB", t[20]) != nullptr;
}

}  // namespace

TEST(GuidTest, CreatedGuidsAreRandomVersion4) {
  std::set<std::string> seen;
  for (int i = 0; i < 200; ++i) {
    GUID g;
    ASSERT_EQ(CoCreateGuid(&g), S_OK);
    std::string text = ko::GuidToString(g).str();
    EXPECT_TRUE(IsVersion4Text(text)) << text;
    seen.insert(text);
  }
  EXPECT_EQ(seen.size(), 200u);
  EXPECT_EQ(CoCreateGuid(nullptr), E_INVALIDARG);
}

TEST(GuidTest, TextFormsAndParsing) {
  const GUID g = {0x0123ABCD, 0x4567, 0x89EF, {0xFE, 0xDC, 0xBA, 0x98, 0x76, 0x54, 0x32, 0x10}};
  wchar_t buf[39];
  EXPECT_EQ(StringFromGUID2(g, buf, 39), 39);
  EXPECT_EQ(std::wstring(buf), L"{0123ABCD-4567-89EF-FEDC-BA9876543210}");
  EXPECT_EQ(StringFromGUID2(g, buf, 38), 0);

  struct Case {
    const char* text;
    bool ok;
  } cases[] = {
      {"{0123ABCD-4567-89EF-FEDC-BA9876543210}", true},
      {"0123abcd-4567-89ef-fedc-ba9876543210", true},
      {"{0123ABCD-4567-89EF-FEDC-BA9876543210", false},
      {"0123ABCD-4567-89EF-FEDCBA9876543210", false},
      {"0123ABCD-4567-89EF-FEDC-BA987654321G", false},
      {"", false},
  };
  for (const auto& c : cases) {
    GUID out = GUID_NULL;
    EXPECT_EQ(ko::GuidFromString(c.text, &out), c.ok) << c.text;
    if (c.ok) {
      EXPECT_TRUE(IsEqualGUID(out, g)) << c.text;
    }
  }
  CLSID clsid;
  EXPECT_EQ(CLSIDFromString(L"{0123ABCD-4567-89EF-FEDC-BA9876543210}", &clsid), NOERROR);
  EXPECT_TRUE(clsid == g);
  EXPECT_EQ(CLSIDFromString(L"0123ABCD-4567-89EF-FEDC-BA9876543210", &clsid), CO_E_CLASSSTRING);
  EXPECT_TRUE(GUID_NULL != g);
}
