#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "afx.h"
#include "testkit/test_env.h"

namespace fs = std::filesystem;

namespace {

void WriteBytes(const fs::path& p, const std::string& bytes) {
  fs::create_directories(p.parent_path());
  std::ofstream(p, std::ios::binary | std::ios::trunc) << bytes;
}

std::string ReadBytes(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

// Splits a double-NUL list.
std::vector<std::string> List(const char* buf) {
  std::vector<std::string> out;
  for (const char* p = buf; *p; p += std::strlen(p) + 1) out.emplace_back(p);
  return out;
}

class ProfileTest : public ::testing::Test {
 protected:
  void SetUp() override {
    dir = kotest::KoHome() / "ini" / ::testing::UnitTest::GetInstance()->current_test_info()->name();
    fs::remove_all(dir);
    fs::create_directories(dir);
    ini = (dir / "ko.ini").string();
  }
  std::string Get(const char* section, const char* key, const char* def = "") {
    char buf[256];
    GetPrivateProfileString(section, key, def, buf, sizeof buf, ini.c_str());
    return buf;
  }
  fs::path dir;
  std::string ini;
};

}  // namespace

TEST_F(ProfileTest, Big5OnDiskUtf8InMemory) {
  WriteBytes(ini, "[App]\r\nName=\xA5\x78\xC6\x57\r\n");
  EXPECT_EQ(Get("App", "Name"), "台灣");
  ASSERT_TRUE(WritePrivateProfileString("App", "Lang", "中文", ini.c_str()));
  ASSERT_TRUE(WritePrivateProfileString("使用者", "名稱", "值", ini.c_str()));
  EXPECT_EQ(ReadBytes(ini),
            "[App]\r\nName=\xA5\x78\xC6\x57\r\nLang=\xA4\xA4\xA4\xE5\r\n"
            "[\xA8\xCF\xA5\xCE\xAA\xCC]\r\n\xA6\x57\xBA\xD9=\xAD\xC8\r\n");
  EXPECT_EQ(Get("使用者", "名稱"), "值");
  EXPECT_EQ(Get("App", "Lang"), "中文");
}

TEST_F(ProfileTest, WritesKeepLinesCommentsAndOrder) {
  WriteBytes(ini,
             "; settings\n"
             "[App]\n"
             "  Lang = 0   \n"
             "; keep me\n"
             "Log=1\n"
             "\n"
             "[RT]\n"
             "Host=a\n");
  ASSERT_TRUE(WritePrivateProfileString("app", "LANG", "1", ini.c_str()));
  ASSERT_TRUE(WritePrivateProfileString("APP", "New", "x y", ini.c_str()));
  ASSERT_TRUE(WritePrivateProfileString("User", "Styles", "1,2", ini.c_str()));
  ASSERT_TRUE(WritePrivateProfileString("RT", "Host", nullptr, ini.c_str()));
  EXPECT_EQ(ReadBytes(ini),
            "; settings\n"
            "[App]\n"
            "Lang=1\n"
            "; keep me\n"
            "Log=1\n"
            "New=x y\n"
            "\n"
            "[RT]\n"
            "[User]\n"
            "Styles=1,2\n");
  ASSERT_TRUE(WritePrivateProfileString("App", nullptr, nullptr, ini.c_str()));
  EXPECT_EQ(ReadBytes(ini), "; settings\n[RT]\n[User]\nStyles=1,2\n");
  // Deleting what is not there changes nothing and succeeds.
  EXPECT_TRUE(WritePrivateProfileString("Nothing", nullptr, nullptr, ini.c_str()));
  EXPECT_TRUE(WritePrivateProfileString("User", "None", nullptr, ini.c_str()));
  EXPECT_FALSE(WritePrivateProfileString(nullptr, "k", "v", ini.c_str()));
  // A new file gets Windows line ends; a missing folder fails.
  std::string fresh = (dir / "fresh.ini").string();
  ASSERT_TRUE(WritePrivateProfileString("S", "k", "v", fresh.c_str()));
  EXPECT_EQ(ReadBytes(fresh), "[S]\r\nk=v\r\n");
  EXPECT_FALSE(WritePrivateProfileString("S", "k", "v", (dir / "no" / "x.ini").c_str()));
}

TEST_F(ProfileTest, LookupsIgnoreCaseAndUnquote) {
  WriteBytes(ini,
             "[App]\r\nLang=1\r\nQuoted=\"  spaced  \"\r\nSingle='x'\r\nHalf=\"x\r\nEmpty=\r\n"
             "[app]\r\nLang=2\r\n");
  struct Case {
    const char* section;
    const char* key;
    const char* def;
    const char* want;
  } cases[] = {
      {"APP", "lang", "d", "1"},          // first section and key win
      {"App", "Quoted", "", "  spaced  "},
      {"App", "Single", "", "x"},
      {"App", "Half", "", "\"x"},
      {"App", "Empty", "d", ""},
      {"App", "Missing", "def  ", "def"},  // trailing blanks of the default go
      {"Nope", "Lang", nullptr, ""},
  };
  for (const Case& c : cases) EXPECT_EQ(Get(c.section, c.key, c.def), c.want) << c.section << "/" << c.key;
  EXPECT_EQ(Get("App", "Lang", "x"), "1");
  std::string missing = (dir / "missing.ini").string();
  char buf[16];
  EXPECT_EQ(GetPrivateProfileString("App", "Lang", "dflt", buf, sizeof buf, missing.c_str()), 4u);
  EXPECT_STREQ(buf, "dflt");
}

TEST_F(ProfileTest, BufferSizeReturnRules) {
  WriteBytes(ini, "[Alpha]\r\nabcdef=123456\r\nk2=v\r\n[Beta]\r\n[Gamma]\r\n");
  char buf[64];
  struct Case {
    const char* section;
    const char* key;
    DWORD size;
    DWORD ret;
    std::string contents;  // bytes up to ret+1 (lists: ret+2)
  } cases[] = {
      {"Alpha", "abcdef", 64, 6, std::string("123456\0", 7)},
      {"Alpha", "abcdef", 7, 6, std::string("123456\0", 7)},
      {"Alpha", "abcdef", 6, 5, std::string("12345\0", 6)},
      {"Alpha", "abcdef", 1, 0, std::string("\0", 1)},
      {"Alpha", nullptr, 64, 10, std::string("abcdef\0k2\0\0", 11)},
      {"Alpha", nullptr, 9, 7, std::string("abcdef\0\0", 8)},
      {"Beta", nullptr, 64, 0, std::string("\0\0", 2)},
      {nullptr, nullptr, 64, 17, std::string("Alpha\0Beta\0Gamma\0\0", 18)},
      {nullptr, nullptr, 10, 8, std::string("Alpha\0Be\0\0", 10)},
  };
  for (const Case& c : cases) {
    std::memset(buf, 'X', sizeof buf);
    DWORD r = GetPrivateProfileString(c.section, c.key, "", buf, c.size, ini.c_str());
    EXPECT_EQ(r, c.ret) << (c.section ? c.section : "-") << "/" << (c.key ? c.key : "-") << " " << c.size;
    EXPECT_EQ(std::string(buf, c.contents.size()), c.contents) << c.size;
  }
  EXPECT_EQ(GetPrivateProfileString("Alpha", "abcdef", "", buf, 0, ini.c_str()), 0u);
  EXPECT_EQ(GetPrivateProfileSectionNames(buf, sizeof buf, ini.c_str()), 17u);
  EXPECT_EQ(List(buf), (std::vector<std::string>{"Alpha", "Beta", "Gamma"}));
  EXPECT_EQ(GetPrivateProfileSection("alpha", buf, sizeof buf, ini.c_str()), 19u);
  EXPECT_EQ(List(buf), (std::vector<std::string>{"abcdef=123456", "k2=v"}));
}

TEST_F(ProfileTest, IntegersSectionsAndStructs) {
  WriteBytes(ini, "[N]\r\na=42\r\nb=-5\r\nc=12abc\r\nd=abc\r\ne=\r\nf= +7\r\n");
  struct Case {
    const char* key;
    int want;
  } cases[] = {{"a", 42}, {"b", -5}, {"c", 12}, {"d", 0}, {"e", 99}, {"f", 7}, {"missing", 99}};
  for (const Case& c : cases) EXPECT_EQ(int(GetPrivateProfileInt("N", c.key, 99, ini.c_str())), c.want) << c.key;

  ASSERT_TRUE(WritePrivateProfileSection("N", "x=1\0y=2\0", ini.c_str()));
  char buf[64];
  GetPrivateProfileSection("N", buf, sizeof buf, ini.c_str());
  EXPECT_EQ(List(buf), (std::vector<std::string>{"x=1", "y=2"}));
  ASSERT_TRUE(WritePrivateProfileSection("M", "z=3\0", ini.c_str()));
  EXPECT_EQ(GetPrivateProfileInt("M", "z", 0, ini.c_str()), 3u);

  struct Rect {
    int a, b;
  } r = {0x01020304, -1}, back = {};
  ASSERT_TRUE(WritePrivateProfileStruct("S", "rect", &r, sizeof r, ini.c_str()));
  EXPECT_EQ(Get("S", "rect"), "04030201FFFFFFFF06");
  EXPECT_TRUE(GetPrivateProfileStruct("s", "RECT", &back, sizeof back, ini.c_str()));
  EXPECT_EQ(back.a, r.a);
  EXPECT_EQ(back.b, r.b);
  EXPECT_FALSE(GetPrivateProfileStruct("S", "rect", &back, 4, ini.c_str()));
  WritePrivateProfileString("S", "rect", "04030201FFFFFFFF00", ini.c_str());
  EXPECT_FALSE(GetPrivateProfileStruct("S", "rect", &back, sizeof back, ini.c_str()));
  ASSERT_TRUE(WritePrivateProfileStruct("S", "rect", nullptr, 0, ini.c_str()));
  EXPECT_EQ(Get("S", "rect", "gone"), "gone");
}

TEST_F(ProfileTest, BareNamesLiveInTheProgramFolderAndChangesOnDiskAreSeen) {
  ASSERT_TRUE(WriteProfileString("windows", "device", "none"));
  EXPECT_EQ(ReadBytes(kotest::KoHome() / "win.ini"), "[windows]\r\ndevice=none\r\n");
  char buf[32];
  GetProfileString("WINDOWS", "Device", "", buf, sizeof buf);
  EXPECT_STREQ(buf, "none");
  EXPECT_EQ(GetProfileInt("windows", "x", 5), 5u);
  ASSERT_TRUE(WritePrivateProfileString("T", "k", "1", "AutoTest.ini"));
  EXPECT_TRUE(fs::exists(kotest::KoHome() / "AutoTest.ini"));

  // Another writer changes the file; the next read sees it.
  WritePrivateProfileString("App", "Lang", "0", ini.c_str());
  EXPECT_EQ(Get("App", "Lang"), "0");
  WriteBytes(ini, "[App]\r\nLang=7\r\n");
  EXPECT_EQ(Get("App", "Lang"), "7");
  std::string renamed = (dir / "other.ini").string();
  WriteBytes(renamed, "[App]\r\nLang=8\r\n");
  fs::rename(renamed, ini);
  EXPECT_EQ(Get("App", "Lang"), "8");
  fs::remove(ini);
  EXPECT_EQ(Get("App", "Lang", "none"), "none");
}

TEST(AppProfileTest, IniFileBeforeRegistryKey) {
  ko::AppProfile app("kotest");
  EXPECT_STREQ(app.GetProfileName(), "kotest.INI");
  EXPECT_EQ(app.GetAppRegistryKey(), nullptr);
  EXPECT_TRUE(app.WriteProfileInt("Settings", "Count", -3));
  EXPECT_TRUE(app.WriteProfileString("Settings", "Name", "名"));
  BYTE data[] = {0x12, 0xAB, 0x00};
  EXPECT_TRUE(app.WriteProfileBinary("Settings", "Blob", data, sizeof data));
  EXPECT_EQ(ReadBytes(kotest::KoHome() / "kotest.INI"),
            "[Settings]\r\nCount=-3\r\nName=\xA6\x57\r\nBlob=CBLKAA\r\n");
  EXPECT_EQ(int(app.GetProfileInt("settings", "count", 0)), -3);
  EXPECT_EQ(app.GetProfileString("Settings", "Name"), "名");
  EXPECT_EQ(app.GetProfileString("Settings", "None", "d"), "d");
  BYTE* back = nullptr;
  UINT n = 0;
  ASSERT_TRUE(app.GetProfileBinary("Settings", "Blob", &back, &n));
  ASSERT_EQ(n, 3u);
  EXPECT_EQ(std::memcmp(back, data, 3), 0);
  delete[] back;
  EXPECT_TRUE(app.WriteProfileString("Settings", nullptr, nullptr));
  EXPECT_EQ(app.GetProfileInt("Settings", "Count", 9), 9u);
}

TEST(AppProfileTest, RegistryAfterSetRegistryKey) {
  ko::AppProfile app("kotest");
  app.SetRegistryKey("KoTestCo");
  EXPECT_STREQ(app.GetRegistryKey(), "KoTestCo");
  EXPECT_TRUE(app.WriteProfileInt("Settings", "EnableGPU", 0));
  EXPECT_TRUE(app.WriteProfileString("Settings", "DataSet", "PWC"));
  BYTE data[] = {1, 2, 3};
  EXPECT_TRUE(app.WriteProfileBinary("Bars", "State", data, sizeof data));

  HKEY key;
  ASSERT_EQ(RegOpenKeyEx(HKEY_CURRENT_USER, "Software\\KoTestCo\\kotest\\Settings", 0, KEY_READ, &key), ERROR_SUCCESS);
  DWORD type = 0, value = 7, size = sizeof value;
  EXPECT_EQ(RegQueryValueEx(key, "EnableGPU", nullptr, &type, reinterpret_cast<BYTE*>(&value), &size), ERROR_SUCCESS);
  EXPECT_EQ(type, DWORD(REG_DWORD));
  EXPECT_EQ(value, 0u);
  RegCloseKey(key);

  EXPECT_EQ(app.GetProfileInt("Settings", "EnableGPU", 1), 0u);
  EXPECT_EQ(app.GetProfileInt("Settings", "Missing", 1), 1u);
  // A string is not a number: the default.
  EXPECT_EQ(app.GetProfileInt("Settings", "DataSet", 5), 5u);
  EXPECT_EQ(app.GetProfileString("settings", "dataset", ""), "PWC");
  BYTE* back = nullptr;
  UINT n = 0;
  ASSERT_TRUE(app.GetProfileBinary("Bars", "State", &back, &n));
  EXPECT_EQ(n, 3u);
  EXPECT_EQ(back[2], 3);
  delete[] back;

  HKEY section = app.GetSectionKey("Settings");
  ASSERT_NE(section, nullptr);
  RegCloseKey(section);
  EXPECT_TRUE(app.WriteProfileString("Settings", "DataSet", nullptr));
  EXPECT_EQ(app.GetProfileString("Settings", "DataSet", "gone"), "gone");
  EXPECT_TRUE(app.WriteProfileString("Settings", nullptr, nullptr));
  EXPECT_EQ(RegOpenKeyEx(HKEY_CURRENT_USER, "Software\\KoTestCo\\kotest\\Settings", 0, KEY_READ, &key),
            ERROR_FILE_NOT_FOUND);
}
