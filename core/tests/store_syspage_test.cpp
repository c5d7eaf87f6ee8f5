#include <gtest/gtest.h>

#include "core_test_util.h"
#include "store/SystemPageDB.h"

namespace {

class SystemPageTest : public ::testing::Test {
 protected:
  void SetUp() override { coretest::InitApp("TW"); }
  void TearDown() override { theApp.m_strLangCode = "TW"; }
  static CString Text(CMemFile& f) {
    std::string s(size_t(f.GetLength()), '\0');
    f.SeekToBegin();
    f.Read(s.data(), UINT(s.size()));
    return CString(s);
  }
};

TEST_F(SystemPageTest, DatabaseAndUpdateFileNamesFollowTheLanguage) {
  struct Case { const char* lang; const char* db; const char* json; } cases[] = {
      {"TW", "KoSysFileSQLiteTW.db", "UpdatePage_TW.json"},
      {"CN", "KoSysFileSQLiteCN.db", "UpdatePage_TWCN.json"},
      {"tw", "", ""},
  };
  for (const auto& c : cases) {
    theApp.m_strLangCode = c.lang;
    EXPECT_EQ(GetSysFileDBName(), c.db);
    CUpdatePageTable t;
    t.Load("set");
    std::string path = t.GetPath().GetString();
    EXPECT_EQ(path.substr(path.size() - std::string(c.json).size()), c.json) << c.lang;
  }
}

TEST_F(SystemPageTest, OpensOnFirstUseAndAgainAfterClose) {
  auto dir = coretest::FreshDir();
  CString folder = (dir / "later").string().c_str();
  CSystemPageSQLiteSvc svc;
  svc.SetLocation(folder, GetSysFileDBName());
  CMemFile out;
  CString err;
  EXPECT_FALSE(svc.Load("p.kpg", out, err));  // folder missing: not even opened
  EXPECT_FALSE(svc.Update("p.kpg", out, err));
  EXPECT_FALSE(svc.Close());  // never opened

  std::filesystem::create_directories(dir / "later");
  CMemFile page;
  page.Write("<Page/>", 7);
  ASSERT_TRUE(svc.Insert("p.kpg", page, err));  // same location, opened now
  ASSERT_TRUE(svc.Load("p.kpg", out, err));
  EXPECT_EQ(Text(out), "<Page/>");
  EXPECT_EQ(coretest::SqliteCli(dir / "later" / "KoSysFileSQLiteTW.db", "select id from tn_string_data;"),
            "p.kpg\n");

  EXPECT_TRUE(svc.Close());
  CMemFile again;
  ASSERT_TRUE(svc.Load("p.kpg", again, err));  // reopened
  EXPECT_EQ(Text(again), "<Page/>");
  EXPECT_TRUE(svc.Delete("p.kpg", err));
  EXPECT_FALSE(svc.Load("p.kpg", again, err));
}

TEST_F(SystemPageTest, UpdatePageRenames) {
  auto path = kotest::KoHome() / "System" / "SystemPageTransfer" / "s1" / "UpdatePage_TW.json";
  coretest::WriteFileBytes(path, R"({"Version":1,"UpdatePages":[
      {"OldName":"A","NewName":"B"}, {"OldName":"OnlyOld"}, {"OldName":"","NewName":""},
      {"OldName":"A","NewName":"C"}, {"NewName":"OnlyNew"}, {"OldName":5,"NewName":"X"}, 7]})");
  CUpdatePageTable t;
  t.Load("s1");
  auto m = t.GetRenames();
  EXPECT_EQ(m.size(), 3u);
  EXPECT_EQ(m["A"], "C");
  EXPECT_EQ(m["OnlyOld"], "");
  EXPECT_EQ(m[""], "OnlyNew");

  t.Load("missing-set");  // unreadable: the map stays
  EXPECT_EQ(t.GetRenames().size(), 3u);

  coretest::WriteFileBytes(kotest::KoHome() / "System" / "SystemPageTransfer" / "bad" / "UpdatePage_TW.json", "{oops");
  t.Load("bad");  // malformed: the map is emptied
  EXPECT_TRUE(t.GetRenames().empty());
}

TEST_F(SystemPageTest, SaveSettingByAccountFlags) {
  auto write = [](const std::filesystem::path& p, const char* attr) {
    std::string xml = "<?xml version='1.0' encoding='big5' ?>\n<SysParam ";
    xml += attr;
    xml += "/>\n";
    coretest::WriteFileBytes(p, xml);
  };
  auto cur = kotest::KoHome() / "User" / "Data" / "SysParam.xml";
  struct Case { const char* acc; const char* cur; int accFlag; int curFlag; } cases[] = {
      {"SaveSettingByAcc='0'", "SaveSettingByAcc='2'", 0, 1},
      {"SaveSettingByAcc='1'", "Other='1'", 1, 0},
  };
  for (const auto& c : cases) {
    write(kotest::KoHome() / "OldData" / "acc1" / "User" / "Data" / "SysParam.xml", c.acc);
    write(cur, c.cur);
    CSysParamAccInfo info;
    info.Setup("acc1");
    EXPECT_EQ(info.GetAccountFlag(), c.accFlag) << c.acc;
    EXPECT_EQ(info.GetCurrentFlag(), c.curFlag) << c.cur;
  }
  CSysParamAccInfo none;
  none.Setup("nobody");
  EXPECT_EQ(none.GetAccountFlag(), 0);
  std::filesystem::remove(cur);
}

}  // namespace
