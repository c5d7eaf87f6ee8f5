#include <gtest/gtest.h>

#include "core/config/RegCopy.h"
#include "core_test_util.h"

namespace {

void SetString(HKEY root, const char* path, const char* name, const char* text) {
  HKEY k;
  ASSERT_EQ(::RegCreateKeyEx(root, path, 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, &k, nullptr), ERROR_SUCCESS);
  ::RegSetValueEx(k, name, 0, REG_SZ, reinterpret_cast<const BYTE*>(text), DWORD(strlen(text) + 1));
  ::RegCloseKey(k);
}

void SetBinary(HKEY root, const char* path, const char* name) {
  HKEY k;
  ::RegCreateKeyEx(root, path, 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, &k, nullptr);
  const BYTE b[] = {1, 2};
  ::RegSetValueEx(k, name, 0, REG_BINARY, b, 2);
  ::RegCloseKey(k);
}

std::string Values(HKEY root, const char* path) {
  HKEY k;
  if (::RegOpenKeyEx(root, path, 0, KEY_READ, &k) != ERROR_SUCCESS) return "<none>";
  std::vector<std::string> names;
  for (DWORD i = 0;; ++i) {
    char name[256];
    DWORD len = sizeof name;
    if (::RegEnumValue(k, i, name, &len, nullptr, nullptr, nullptr, nullptr) != ERROR_SUCCESS) break;
    names.push_back(name);
  }
  ::RegCloseKey(k);
  std::sort(names.begin(), names.end());
  std::string out;
  for (auto& n : names) out += n + ";";
  return out;
}

bool KeyExists(HKEY root, const char* path) {
  HKEY k;
  if (::RegOpenKeyEx(root, path, 0, KEY_READ, &k) != ERROR_SUCCESS) return false;
  ::RegCloseKey(k);
  return true;
}

class RegCopyTest : public ::testing::Test {
 protected:
  void SetUp() override {
    DeleteRegTree(HKEY_LOCAL_MACHINE, "Software\\RegCopyTest");
    DeleteRegTree(HKEY_CURRENT_USER, "Software\\RegCopyTest");
  }
};

TEST_F(RegCopyTest, LeafKeysHandTheirValuesToOneDestination) {
  SetString(HKEY_LOCAL_MACHINE, "Software\\RegCopyTest\\Src", "Top", "t");
  SetString(HKEY_LOCAL_MACHINE, "Software\\RegCopyTest\\Src\\A", "a1", "1");
  SetBinary(HKEY_LOCAL_MACHINE, "Software\\RegCopyTest\\Src\\A", "bin");
  SetString(HKEY_LOCAL_MACHINE, "Software\\RegCopyTest\\Src\\B", "b1", "2");
  CRegCopyBase c;
  c.Setup(HKEY_LOCAL_MACHINE, "Software\\RegCopyTest\\Src", HKEY_CURRENT_USER, "Software\\RegCopyTest\\Dst", "");
  EXPECT_EQ(c.Copy(TRUE), 1);
  EXPECT_EQ(Values(HKEY_CURRENT_USER, "Software\\RegCopyTest\\Dst"), "a1;b1;");
  EXPECT_FALSE(KeyExists(HKEY_LOCAL_MACHINE, "Software\\RegCopyTest\\Src"));
}

TEST_F(RegCopyTest, SkipKeyAndAnOccupiedDestination) {
  SetString(HKEY_LOCAL_MACHINE, "Software\\RegCopyTest\\Src\\A", "a1", "1");
  SetString(HKEY_LOCAL_MACHINE, "Software\\RegCopyTest\\Src\\B", "b1", "2");
  CRegCopyBase c;
  c.Setup(HKEY_LOCAL_MACHINE, "Software\\RegCopyTest\\Src", HKEY_CURRENT_USER, "Software\\RegCopyTest\\Dst", "A");
  EXPECT_EQ(c.Copy(FALSE), 1);
  EXPECT_EQ(Values(HKEY_CURRENT_USER, "Software\\RegCopyTest\\Dst"), "b1;");
  EXPECT_TRUE(KeyExists(HKEY_LOCAL_MACHINE, "Software\\RegCopyTest\\Src\\A"));

  // The destination has a value now: nothing more is copied or deleted.
  SetString(HKEY_LOCAL_MACHINE, "Software\\RegCopyTest\\Src\\B", "b2", "3");
  EXPECT_EQ(c.Copy(TRUE), 1);
  EXPECT_EQ(Values(HKEY_CURRENT_USER, "Software\\RegCopyTest\\Dst"), "b1;");
  EXPECT_TRUE(KeyExists(HKEY_LOCAL_MACHINE, "Software\\RegCopyTest\\Src\\B"));

  CRegCopyBase empty;
  EXPECT_EQ(empty.Copy(FALSE), 0);
}

TEST_F(RegCopyTest, LongStringsAreLeftOut) {
  std::string big(70000, 'x');
  SetString(HKEY_LOCAL_MACHINE, "Software\\RegCopyTest\\Src", "big", big.c_str());
  SetString(HKEY_LOCAL_MACHINE, "Software\\RegCopyTest\\Src", "small", "s");
  CRegCopyBase c;
  c.Setup(HKEY_LOCAL_MACHINE, "Software\\RegCopyTest\\Src", HKEY_CURRENT_USER, "Software\\RegCopyTest\\Dst", "");
  c.Copy(FALSE);
  EXPECT_EQ(Values(HKEY_CURRENT_USER, "Software\\RegCopyTest\\Dst"), "small;");
}

TEST(UserProfileDword, WriteThenRead) {
  EXPECT_TRUE(WriteUserProfileDword("DisplayStyle", 1, "Settings"));
  DWORD v = 0;
  EXPECT_TRUE(ReadUserProfileDword("DisplayStyle", v, "Settings"));
  EXPECT_EQ(v, 1u);
  EXPECT_FALSE(ReadUserProfileDword("Missing", v, "Settings"));
}

}  // namespace
