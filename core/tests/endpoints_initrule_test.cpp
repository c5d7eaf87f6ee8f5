#include <gtest/gtest.h>

#include <set>

#include "app/FrameMgr.h"
#include "core/endpoints/InitRule.h"
#include "core_test_util.h"
#include "koRcFile/koRcFile.h"
#include "pages/menu/MainMenuMgr.h"
#include "base/paths.h"

namespace {

namespace fs = std::filesystem;

// An application service that answers the user's script folder.
class ScriptFolderApp : public coretest::FakeApp {
 public:
  CString GetString(const CString& key) override { return key == "User.LMFOLDER" ? folder : CString(); }
  CString folder;
};

class InitRuleTest : public ::testing::Test {
 protected:
  void SetUp() override {
    coretest::InitApp("TW", "KOP");
    dir = coretest::FreshDir();
    // Built-in files "F<id>.kpg" for every id of the rule tables.
    std::set<int> ids(GetFirstInstallFiles().begin(), GetFirstInstallFiles().end());
    for (int v = 0; v <= kCurrentInitRule; ++v) ids.insert(GetInitRuleFiles(v).begin(), GetInitRuleFiles(v).end());
    ids.insert({5001, 5002});
    std::string map = "<RcFileMap>";
    for (int id : ids) map += "<File ID='" + std::to_string(id) + "' Name='F" + std::to_string(id) + ".kpg' RW='1'/>";
    map += "</RcFileMap>";
    fs::path builtin = kotest::KoHome() / "System" / "RcFile";
    coretest::WriteFileBytes(builtin / "RcFileMap.xml", map);
    ASSERT_TRUE(koRCFileInit(""));
    user = dir / "user";
    fs::create_directories(user);
    koRCSetPath(user.string().c_str());
    allIds = ids;
    for (int id : ids) coretest::WriteFileBytes(UserFile(id), "edited");
    fs::create_directories(RulePath().parent_path());
    fs::remove(RulePath());
  }
  void TearDown() override { koRCSetPath(""); }

  fs::path UserFile(int id) const { return user / ("F" + std::to_string(id) + ".kpg"); }
  // The ids whose user versions were reset.
  std::set<int> Reset() const {
    std::set<int> gone;
    for (int id : allIds)
      if (!fs::exists(UserFile(id))) gone.insert(id);
    return gone;
  }
  static fs::path RulePath() { return fs::path(ko::HostPath(g_pConfig->GetUserDataPath().GetString())) / "InitRule.xml"; }
  static void WriteRule(const std::string& attrs) {
    coretest::WriteFileBytes(RulePath(), "<?xml version=\"1.0\"?><Setting><InitRule " + attrs + "/></Setting>");
  }
  static std::set<int> Versions(int above) {
    std::set<int> ids;
    for (int v = kCurrentInitRule; v > above && v >= 0; --v) ids.insert(GetInitRuleFiles(v).begin(), GetInitRuleFiles(v).end());
    return ids;
  }

  fs::path dir, user;
  std::set<int> allIds;
};

TEST_F(InitRuleTest, FirstInstallResetsItsListAndRecordsTheVersion) {
  EXPECT_FALSE(HasInitRuleFile());
  ApplyInitRules(true);
  EXPECT_EQ(GetFirstInstallFiles().size(), 29u);
  EXPECT_EQ(Reset(), std::set<int>(GetFirstInstallFiles().begin(), GetFirstInstallFiles().end()));
  ASSERT_TRUE(HasInitRuleFile());
  EXPECT_EQ(coretest::PyXml(RulePath(), "r = root.find('InitRule'); print(root.tag, r.get('ver'), r.get('value'))"),
            "Setting 1.0 26\n");
  EXPECT_EQ(coretest::ReadFileBytes(RulePath()).substr(0, 5), "<?xml");  // no byte-order mark
  EXPECT_NE(coretest::ReadFileBytes(RulePath()).find("\n  <InitRule"), std::string::npos);

  // The next login finds nothing to do.
  for (int id : allIds) coretest::WriteFileBytes(UserFile(id), "edited");
  ApplyInitRules(true);
  EXPECT_TRUE(Reset().empty());
}

TEST_F(InitRuleTest, NewerVersionsAreResetOnce) {
  struct Case { const char* attrs; std::set<int> reset; } cases[] = {
      {"value='25'", {2151}},
      {"value='2'", Versions(2)},
      {"value='0'", Versions(0)},
      {"ver='1.0'", Versions(0)},
      {"value='30'", {}},
  };
  for (const auto& c : cases) {
    for (int id : allIds) coretest::WriteFileBytes(UserFile(id), "edited");
    WriteRule(c.attrs);
    ApplyInitRules(true);
    EXPECT_EQ(Reset(), c.reset) << c.attrs;
  }
  // Stored 30: the file is not rewritten.
  EXPECT_NE(coretest::ReadFileBytes(RulePath()).find("value='30'"), std::string::npos);

  // Another edition resets nothing but records the version.
  for (int id : allIds) coretest::WriteFileBytes(UserFile(id), "edited");
  WriteRule("value='3'");
  ApplyInitRules(false);
  EXPECT_TRUE(Reset().empty());
  EXPECT_NE(coretest::ReadFileBytes(RulePath()).find("value=\"26\""), std::string::npos);
  fs::remove(RulePath());
  ApplyInitRules(false);
  EXPECT_TRUE(Reset().empty());
  EXPECT_TRUE(HasInitRuleFile());

  // A file that is not XML stays as it is.
  coretest::WriteFileBytes(RulePath(), "not xml");
  ApplyInitRules(true);
  EXPECT_TRUE(Reset().empty());
  EXPECT_EQ(coretest::ReadFileBytes(RulePath()), "not xml");
}

TEST_F(InitRuleTest, SensorListRepairRunsOncePerOldVersion) {
  CFrameMgr frames;
  ScriptFolderApp app;
  frames.SetAppService(&app);
  app.folder = (dir / "scripts").string().c_str();
  fs::path db = dir / "scripts" / "ZRSensor" / "SensorList.sqlite";
  fs::create_directories(db.parent_path());
  coretest::SqliteCli(db,
                      "CREATE TABLE SensorList(Name TEXT, TotalBar INT);"
                      "INSERT INTO SensorList VALUES('a',300),('b',200),('c',300);");
  FixSensorListBarCount();
  EXPECT_EQ(coretest::SqliteCli(db, "SELECT Name, TotalBar FROM SensorList ORDER BY Name;"), "a|-1\nb|200\nc|-1\n");

  // Each run is counted by a trigger that puts the row back.
  coretest::SqliteCli(db,
                      "DELETE FROM SensorList; INSERT INTO SensorList VALUES('a',300);"
                      "CREATE TABLE Runs(n INT);"
                      "CREATE TRIGGER count AFTER UPDATE ON SensorList BEGIN INSERT INTO Runs VALUES(1);"
                      " UPDATE SensorList SET TotalBar=300 WHERE rowid=NEW.rowid; END;");
  struct Case { const char* attrs; int runs; } cases[] = {{"value='0'", 3}, {"value='1'", 2}, {"value='2'", 1},
                                                         {"value='3'", 0}, {"value='-1'", 4}};
  for (const auto& c : cases) {
    coretest::SqliteCli(db, "DELETE FROM Runs;");
    WriteRule(c.attrs);
    ApplyInitRules(true);
    EXPECT_EQ(coretest::SqliteCli(db, "SELECT COUNT(*) FROM Runs;"), std::to_string(c.runs) + "\n") << c.attrs;
  }

  // Without the database's table or folder nothing fails.
  app.folder = (dir / "elsewhere").string().c_str();
  FixSensorListBarCount();
  frames.SetAppService(nullptr);
  FixSensorListBarCount();
}

TEST_F(InitRuleTest, ServerEndpointModuleFilesAreReset) {
  struct Case { const char* url; const char* name; } cases[] = {
      {"http://h.example/a/F5001.kpg?x=1", "http://h.example/a/F5001.kpg"},
      {"C:\\ko\\Page\\F5002.kpg?x", "F5002.kpg"},
      {"C:\\a/b\\", "b\\"},
      {"a/b\\?q", "b\\"},
      {"?only", "only"},
      {"", ""},
  };
  for (const auto& c : cases) EXPECT_EQ(ModuleUrlFileName(c.url), c.name) << c.url;

  CMainMenuMgr menus;
  CMapMgr* group = menus.GetMenuInfoByCmd(1952);
  ASSERT_NE(group, nullptr);
  EXPECT_EQ(menus.GetMenuInfoByCmd(7000), group);
  EXPECT_NE(menus.GetMenuInfoByCmd(2000), group);
  EXPECT_EQ(menus.GetMenuInfoByCmd(6000), nullptr);
  CKOMap map;
  map.SetID(1952);
  map.Add(CNode("a", "C:\\ko\\Page\\F5002.kpg?x"));
  map.Add(CNode("b", "F5002.kpg"));
  map.Add(CNode("c", ""));
  group->Add(map);

  coretest::FakeVersionMgr versions;
  CFrameMgr frames;
  frames.SetVersionMgr(&versions);
  ResetMenuModuleFiles();
  EXPECT_EQ(Reset(), std::set<int>{5002});
  EXPECT_EQ(LoadEditionString(65100, false), "");

  // The edition may send 65100 to a list of system-file ids.
  coretest::UseTestResources();
  versions.idMap[65100] = 3999;
  EXPECT_EQ(LoadEditionString(65100, false), "5001,,x");
  ResetMenuModuleFiles();
  EXPECT_EQ(Reset(), (std::set<int>{5001, 5002}));
  versions.idMap[65100] = 37093;
  EXPECT_EQ(LoadEditionString(65100, true), "KO測試 - 產品網頁");
  frames.SetVersionMgr(nullptr);
}

}  // namespace
