#include "koUtil/KocRegMgr.h"

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "testkit/test_env.h"

namespace fs = std::filesystem;

namespace {

std::string ReadFile(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

// A value as the platform registry holds it: "<type>:<bytes as text>" or "<none>".
std::string RawValue(HKEY hive, const char* path, const char* name) {
  HKEY key = nullptr;
  if (RegOpenKeyEx(hive, path, 0, KEY_READ, &key) != ERROR_SUCCESS) return "<none>";
  BYTE buf[512] = {};
  DWORD size = sizeof buf, type = 0;
  LSTATUS r = RegQueryValueEx(key, name, nullptr, &type, buf, &size);
  RegCloseKey(key);
  if (r != ERROR_SUCCESS) return "<none>";
  if (type == REG_DWORD) {
    DWORD v = 0;
    memcpy(&v, buf, sizeof v);
    return "dword:" + std::to_string(v);
  }
  if (type == REG_SZ) return "sz:" + std::string(reinterpret_cast<char*>(buf));
  std::string hex = "hex:";
  for (DWORD i = 0; i < size; ++i) hex += (i ? "," : "") + std::to_string(buf[i]);
  return hex;
}

bool KeyExists(HKEY hive, const char* path) {
  HKEY key = nullptr;
  if (RegOpenKeyEx(hive, path, 0, KEY_READ, &key) != ERROR_SUCCESS) return false;
  RegCloseKey(key);
  return true;
}

class KocRegMgrTest : public ::testing::Test {
 protected:
  void SetUp() override {
    SHDeleteKey(HKEY_CURRENT_USER, "Software\\KoTest");
    SHDeleteKey(HKEY_LOCAL_MACHINE, "Software\\KoTest");
    app.SetRegistryKey("KoTest\\Terminal");
    CKocRegMgr::SetAppProfile(&app);
  }
  void TearDown() override { CKocRegMgr::SetAppProfile(nullptr); }

  ko::AppProfile app{"KOPBRVN"};
};

}  // namespace

TEST_F(KocRegMgrTest, ProfileValuesLandInTheApplicationKeyOfTheHiveAndReadBack) {
  DWORD style = 1;
  ASSERT_TRUE(CKocRegMgr(HKEY_CURRENT_USER, KEY_WRITE).WriteProfileDword("Settings", "DisplayStyle", &style));
  ASSERT_TRUE(CKocRegMgr(HKEY_CURRENT_USER, KEY_WRITE).WriteProfileString("Settings", "DataSet", "台股PWC"));
  ASSERT_TRUE(CKocRegMgr(HKEY_LOCAL_MACHINE, KEY_WRITE).WriteProfileString("Kos", "Primary", "10.0.0.1/kos;A"));

  const char* user = "Software\\KoTest\\Terminal\\KOPBRVN\\Settings";
  EXPECT_EQ(RawValue(HKEY_CURRENT_USER, user, "DisplayStyle"), "dword:1");
  EXPECT_EQ(RawValue(HKEY_CURRENT_USER, user, "DataSet"), "sz:台股PWC");
  EXPECT_EQ(RawValue(HKEY_LOCAL_MACHINE, "Software\\KoTest\\Terminal\\KOPBRVN\\Kos", "Primary"), "sz:10.0.0.1/kos;A");
  EXPECT_FALSE(KeyExists(HKEY_CURRENT_USER, "Software\\KoTest\\Terminal\\KOPBRVN\\Kos"));

  // The hive file on disk holds them too.
  std::string hive = ReadFile(ko::RegistryHiveFile(HKEY_CURRENT_USER));
  EXPECT_NE(hive.find("[Software\\KoTest\\Terminal\\KOPBRVN\\Settings]\n\"DisplayStyle\"=dword:00000001"),
            std::string::npos)
      << hive;

  CKocRegMgr reader(HKEY_CURRENT_USER, KEY_READ);
  DWORD read = 0;
  EXPECT_TRUE(reader.GetProfileDword("Settings", "DisplayStyle", &read));
  EXPECT_EQ(read, 1u);
  EXPECT_EQ(reader.GetProfileString("Settings", "DataSet", ""), "台股PWC");
  EXPECT_EQ(CKocRegMgr(HKEY_LOCAL_MACHINE, KEY_READ).GetProfileString("Kos", "Primary", ""), "10.0.0.1/kos;A");
}

TEST_F(KocRegMgrTest, MissingOrMistypedValuesGiveTheDefaultAndLeaveTheOutputAlone) {
  CKocRegMgr writer(HKEY_CURRENT_USER, KEY_WRITE);
  DWORD five = 5;
  ASSERT_TRUE(writer.WriteProfileString("Settings", "Text", "12"));
  ASSERT_TRUE(writer.WriteProfileDword("Settings", "Number", &five));

  struct {
    const char* section;
    const char* entry;
  } misses[] = {{"Settings", "Absent"}, {"Nowhere", "Number"}, {"Settings", "Text"}, {"", "Number"},
                {"Settings", ""},       {nullptr, "Number"},    {"Settings", nullptr}};
  CKocRegMgr reader(HKEY_CURRENT_USER, KEY_READ);
  for (const auto& m : misses) {
    SCOPED_TRACE(std::string(m.section ? m.section : "<null>") + "/" + (m.entry ? m.entry : "<null>"));
    DWORD out = 77;
    EXPECT_FALSE(reader.GetProfileDword(m.section, m.entry, &out));
    EXPECT_EQ(out, 77u);
  }
  EXPECT_EQ(reader.GetProfileString("Settings", "Number", "def"), "def");
  EXPECT_EQ(reader.GetProfileString("Settings", "Absent", nullptr), "");
  EXPECT_FALSE(reader.GetProfileDword("Settings", "Number", nullptr));
  // Reading never makes keys.
  EXPECT_FALSE(KeyExists(HKEY_CURRENT_USER, "Software\\KoTest\\Terminal\\KOPBRVN\\Nowhere"));
}

TEST_F(KocRegMgrTest, AccessMaskDecidesWhatTheManagerMayDo) {
  DWORD one = 1;
  CKocRegMgr readOnly(HKEY_CURRENT_USER, KEY_READ);
  EXPECT_FALSE(readOnly.WriteProfileDword("Settings", "ShowPopup", &one));
  EXPECT_FALSE(readOnly.WriteProfileString("Settings", "SignUsPaper", "A1"));
  EXPECT_FALSE(KeyExists(HKEY_CURRENT_USER, "Software\\KoTest\\Terminal\\KOPBRVN\\Settings"));

  ASSERT_TRUE(CKocRegMgr(HKEY_CURRENT_USER, KEY_WRITE).WriteProfileDword("Settings", "ShowPopup", &one));
  DWORD out = 0;
  EXPECT_FALSE(CKocRegMgr(HKEY_CURRENT_USER, KEY_WRITE).GetProfileDword("Settings", "ShowPopup", &out));
  EXPECT_TRUE(CKocRegMgr(HKEY_CURRENT_USER, KEY_ALL_ACCESS).GetProfileDword("Settings", "ShowPopup", &out));
  EXPECT_EQ(out, 1u);
}

TEST_F(KocRegMgrTest, KeyFollowsTheApplicationProfileNames) {
  DWORD v = 3;
  app.SetRegistryKey("KoTest\\Terminal\\AppList");
  ASSERT_TRUE(CKocRegMgr(HKEY_CURRENT_USER, KEY_WRITE).WriteProfileDword("Settings", "VerType", &v));
  EXPECT_EQ(RawValue(HKEY_CURRENT_USER, "Software\\KoTest\\Terminal\\AppList\\KOPBRVN\\Settings", "VerType"),
            "dword:3");
  app.SetRegistryKey("KoTest\\Terminal");
  DWORD out = 0;
  EXPECT_FALSE(CKocRegMgr(HKEY_CURRENT_USER, KEY_READ).GetProfileDword("Settings", "VerType", &out));
  app.SetAppName("KOPUS");
  v = 4;
  ASSERT_TRUE(CKocRegMgr(HKEY_CURRENT_USER, KEY_WRITE).WriteProfileDword("Settings", "VerType", &v));
  EXPECT_EQ(RawValue(HKEY_CURRENT_USER, "Software\\KoTest\\Terminal\\KOPUS\\Settings", "VerType"), "dword:4");
}

TEST_F(KocRegMgrTest, WithoutARegistryKeyTheProfileIniFileHoldsTheValues) {
  ko::AppProfile iniApp("KoRegTest");
  CKocRegMgr::SetAppProfile(&iniApp);
  fs::path ini = kotest::KoHome() / "KoRegTest.INI";
  fs::remove(ini);

  DWORD zero = 0, big = 4000000000u;
  CKocRegMgr writer(HKEY_CURRENT_USER, KEY_WRITE);
  ASSERT_TRUE(writer.WriteProfileDword("Settings", "Zero", &zero));
  ASSERT_TRUE(writer.WriteProfileDword("Settings", "Big", &big));
  ASSERT_TRUE(writer.WriteProfileString("Settings", "DataSet", "報價"));
  EXPECT_FALSE(CKocRegMgr(HKEY_CURRENT_USER, KEY_READ).WriteProfileString("Settings", "DataSet", "x"));

  char buf[64] = {};
  GetPrivateProfileString("Settings", "Big", "", buf, sizeof buf, ini.string().c_str());
  EXPECT_STREQ(buf, "4000000000");
  EXPECT_NE(ReadFile(ini).find("DataSet="), std::string::npos);

  CKocRegMgr reader(HKEY_CURRENT_USER, KEY_READ);
  DWORD out = 9;
  EXPECT_TRUE(reader.GetProfileDword("Settings", "Zero", &out));
  EXPECT_EQ(out, 0u);
  EXPECT_TRUE(reader.GetProfileDword("Settings", "Big", &out));
  EXPECT_EQ(out, 4000000000u);
  out = 9;
  EXPECT_FALSE(reader.GetProfileDword("Settings", "Absent", &out));
  EXPECT_FALSE(reader.GetProfileDword("Settings", "DataSet", &out)) << "no number";
  EXPECT_EQ(out, 9u);
  EXPECT_EQ(reader.GetProfileString("Settings", "DataSet", ""), "報價");
  EXPECT_EQ(reader.GetProfileString("Settings", "Absent", "PWC"), "PWC");
  EXPECT_FALSE(KeyExists(HKEY_CURRENT_USER, "Software\\KoRegTest"));
}

// CRegConfig ------------------------------------------------------------------

namespace {

class RegConfigTest : public ::testing::Test {
 protected:
  void SetUp() override { SHDeleteKey(HKEY_CURRENT_USER, "Software\\KoTest"); }
  const char* frame = "Software\\KoTest\\Terminal\\KOPBRVN\\2-Simple";
};

}  // namespace

TEST_F(RegConfigTest, IntegersTextsAndBytesRoundTripThroughSectionSubKeys) {
  CRegConfig config;
  ASSERT_TRUE(config.Init(HKEY_CURRENT_USER, frame));
  EXPECT_TRUE(KeyExists(HKEY_CURRENT_USER, frame));

  const std::vector<BYTE> placement = {44, 0, 0, 0, 0, 0, 0, 0, 3, 0, 0, 0, 0xFF, 0};
  EXPECT_TRUE(config.Save("Setting", "LastWS", 2));
  EXPECT_TRUE(config.Save("Setting", "LastGroup", -1));
  EXPECT_TRUE(config.Save("Setting", "LastDirectory", "C:\\資料\\匯出"));
  EXPECT_TRUE(config.Save("BMBar", "Data", placement));
  EXPECT_TRUE(config.Save("", "AtTheKey", CString("top")));

  std::string setting = std::string(frame) + "\\Setting";
  EXPECT_EQ(RawValue(HKEY_CURRENT_USER, setting.c_str(), "LastWS"), "dword:2");
  EXPECT_EQ(RawValue(HKEY_CURRENT_USER, setting.c_str(), "LastGroup"), "dword:4294967295");
  EXPECT_EQ(RawValue(HKEY_CURRENT_USER, setting.c_str(), "LastDirectory"), "sz:C:\\資料\\匯出");
  EXPECT_EQ(RawValue(HKEY_CURRENT_USER, (std::string(frame) + "\\BMBar").c_str(), "Data"),
            "hex:44,0,0,0,0,0,0,0,3,0,0,0,255,0");
  EXPECT_EQ(RawValue(HKEY_CURRENT_USER, frame, "AtTheKey"), "sz:top");

  // A second object on the same key reads what the first wrote.
  CRegConfig again;
  ASSERT_TRUE(again.Init(HKEY_CURRENT_USER, frame));
  EXPECT_EQ(again.Load("Setting", "LastWS", 0), 2u);
  EXPECT_EQ(int(again.Load("Setting", "LastGroup", 0)), -1);
  EXPECT_EQ(again.Load("Setting", "LastDirectory", ""), "C:\\資料\\匯出");
  EXPECT_EQ(again.Load("BMBar", "Data", std::vector<BYTE>{}), placement);
  EXPECT_EQ(again.Load(nullptr, "AtTheKey", "x"), "top");
  EXPECT_TRUE(again.Save("Setting", "LastWS", 7));
  EXPECT_EQ(config.Load("Setting", "LastWS", 0), 7u);
}

TEST_F(RegConfigTest, AbsentAndMistypedValuesGiveDefaultsWithoutMakingKeys) {
  CRegConfig config;
  ASSERT_TRUE(config.Init(HKEY_CURRENT_USER, frame));
  ASSERT_TRUE(config.Save("Setting", "Count", 3));
  ASSERT_TRUE(config.Save("Setting", "Name", "3"));

  const std::vector<BYTE> def = {9};
  EXPECT_EQ(config.Load("Setting", "Name", 5), 5u) << "a text is no integer";
  EXPECT_EQ(config.Load("Setting", "Count", "d"), "d") << "an integer is no text";
  EXPECT_EQ(config.Load("Setting", "Count", def), def);
  EXPECT_EQ(config.Load("Setting", "Absent", -1), UINT(-1));
  EXPECT_EQ(config.Load("Missing", "Count", 0), 0u);
  EXPECT_EQ(config.Load("Missing", "Name", nullptr), "");
  EXPECT_FALSE(KeyExists(HKEY_CURRENT_USER, (std::string(frame) + "\\Missing").c_str()));

  EXPECT_TRUE(config.DeleteValue("Setting", "Count"));
  EXPECT_EQ(RawValue(HKEY_CURRENT_USER, (std::string(frame) + "\\Setting").c_str(), "Count"), "<none>");
  EXPECT_FALSE(config.DeleteValue("Setting", "Count"));
  EXPECT_FALSE(config.DeleteValue("Missing", "Count"));
  EXPECT_EQ(config.Load("Setting", "Name", ""), "3");
}

TEST_F(RegConfigTest, AnObjectThatDidNotOpenDoesNothing) {
  struct {
    HKEY root;
    const char* path;
  } bad[] = {{nullptr, "Software\\KoTest"},
             {HKEY_CURRENT_USER, nullptr},
             {HKEY_CURRENT_USER, "Software\\KoTest\\bad\x01name"},
             {reinterpret_cast<HKEY>(0x1234), "Software\\KoTest"}};
  for (const auto& b : bad) {
    CRegConfig config;
    EXPECT_FALSE(config.Init(b.root, b.path));
    EXPECT_FALSE(config.Save("Setting", "X", 1));
    EXPECT_FALSE(config.Save("Setting", "X", "x"));
    EXPECT_EQ(config.Load("Setting", "X", 4), 4u);
    EXPECT_FALSE(config.DeleteValue("Setting", "X"));
  }
  CRegConfig never;
  EXPECT_FALSE(never.Save("Setting", "X", 1));
  EXPECT_EQ(never.Load("Setting", "X", "d"), "d");
  // A trailing separator (an empty last component) opens the key before it.
  CRegConfig trailing;
  ASSERT_TRUE(trailing.Init(HKEY_CURRENT_USER, "Software\\KoTest\\Terminal\\"));
  EXPECT_TRUE(trailing.Save("Setting", "ProcessPriority", 32));
  EXPECT_EQ(RawValue(HKEY_CURRENT_USER, "Software\\KoTest\\Terminal\\Setting", "ProcessPriority"), "dword:32");
}
