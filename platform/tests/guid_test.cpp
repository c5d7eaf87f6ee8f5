#include <gtest/gtest.h>

#include <regex>
#include <set>
#include <string>

#include "afx.h"

TEST(GuidTest, CreatedGuidsAreRandomVersion4) {
  std::set<std::string> seen;
  std::regex form("\\{[0-9A-F]{8}-[0-9A-F]{4}-4[0-9A-F]{3}-[89AB][0-9A-F]{3}-[0-9A-F]{12}\\}");
  for (int i = 0; i < 200; ++i) {
    GUID g;
    ASSERT_EQ(CoCreateGuid(&g), S_OK);
    std::string text = ko::GuidToString(g).str();
    EXPECT_TRUE(std::regex_match(text, form)) << text;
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
