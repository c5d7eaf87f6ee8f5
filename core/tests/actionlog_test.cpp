#include <gtest/gtest.h>

#include "app/FrameMgr.h"
#include "base/paths.h"
#include "core/actionlog/UserActionLog.h"
#include "core_test_util.h"
#include "koUtil/FileUtil.h"
#include "koZipper2/koZipper2.h"

namespace {

// A store that keeps what the log service writes, for reading it back.
class MemoryStore : public IUserActionLogSQLiteSvc {
 public:
  bool InsertLogToSQLite(const CString& id, CMemFile& f, CString&) override { return Keep(id, f); }
  bool UpdateLogToSQLite(const CString& id, CMemFile& f, CString&) override { return Keep(id, f); }
  bool LoadLogFromSQLite(const CString& id, CMemFile& f, CString&) override {
    auto it = data.find(id.GetString());
    if (it == data.end()) return false;
    f.Write(it->second.data(), UINT(it->second.size()));
    return true;
  }
  bool DeleteLogSQLiteFile() override { return true; }
  bool IsLogSQLiteFileExist() override { return true; }
  bool Keep(const CString& id, CMemFile& f) {
    std::string s(size_t(f.GetLength()), '\0');
    f.SeekToBegin();
    f.Read(s.data(), UINT(s.size()));
    data[id.GetString()] = s;
    return true;
  }
  std::map<std::string, std::string> data;
};

class NoPoster : public IUserActionLogPostDataSvc {
 public:
  bool Init(const CString&, const CString&, const CString&) override { return true; }
  int GetMaxSizeKB() override { return 0; }
  CString GetModulus() override { return ""; }
  CString GetExponent() override { return ""; }
  CString GetExtraKey() override { return ""; }
  bool PostData(const CString&, int, const CString&, int, bool, const CString&) override { return false; }
};

class UserActionLogTest : public ::testing::Test {
 protected:
  void SetUp() override {
    coretest::InitApp("TW");
    coretest::TakeLogLines();
    store = std::make_shared<MemoryStore>();
  }
  void TearDown() override { InitAPIUserActionLogSvc(LogUserInfo(), nullptr, nullptr, false); }
  void Enable() { InitAPIUserActionLogSvc(LogUserInfo{"u1", "KOP", "1.0", "TW"}, std::make_shared<NoPoster>(), store, true); }
  // The pending entries the service keeps, one per line.
  std::string Pending() { return store->data["UserLog"]; }
  std::shared_ptr<MemoryStore> store;
};

TEST_F(UserActionLogTest, NothingHappensWhileLoggingIsOff) {
  IUserActionLogUtil* util = GetUserActionLogUtil();
  UserActionRecord r{"Alert", "run", "", "", ""};
  EXPECT_FALSE(util->IsLogEnabled());
  EXPECT_EQ(util->BuildActionJson(r), "");
  EXPECT_FALSE(util->LogActionJson("{\"Mode\":\"Alert\"}", {}));
  EXPECT_FALSE(util->LogActionPath("/x", {}));
  EXPECT_TRUE(store->data.empty());
}

TEST_F(UserActionLogTest, RecordsBecomeCompactJsonInMemberOrder) {
  Enable();
  IUserActionLogUtil* util = GetUserActionLogUtil();
  EXPECT_EQ(util->BuildActionJson({"Alert", "run", "", "", ""}), "{\"Mode\":\"Alert\",\"Action\":\"run\"}");
  EXPECT_EQ(util->BuildActionJson({"", "", "", "", ""}), "{\"Mode\":\"\"}");
  EXPECT_EQ(util->BuildActionJson({"Page", "", "g\"1", "syspage", "a\\b\n"}),
            "{\"Mode\":\"Page\",\"GUID\":\"g\\\"1\",\"PageType\":\"syspage\",\"PageURL\":\"a\\\\b\\n\"}");
  EXPECT_EQ(util->BuildActionJson({"Page", "", "", "syspage", "台股"}),
            "{\"Mode\":\"Page\",\"PageType\":\"syspage\",\"PageURL\":\"台股\"}");
}

TEST_F(UserActionLogTest, ModesChooseThePath) {
  Enable();
  IUserActionLogUtil* util = GetUserActionLogUtil();
  struct Case { UserActionRecord r; const char* path; } cases[] = {
      {{"Alert", "run", "", "", ""}, "/alert/run"},
      {{"News", "open", "", "", ""}, ""},
      {{"News", "open", "N1", "", ""}, "/news/open/N1"},
      {{"indicator", "run_user", "", "", ""}, "/lm/indicator/run/user"},
      {{"ide", "run_system", "", "", ""}, "/lm/ide/run/system"},
      {{"backtest", "anything", "", "", ""}, "/lm/backtest/run"},
      {{"trade", "buy", "", "", ""}, "/trade/buy"},
      {{"Page", "", "", "syspage", "行情/台股"}, "/pageview/syspage/行情/台股"},
      {{"page", "", "", "syspage", "x"}, ""},
      {{"symbolist", "x", "", "", ""}, "/setchange/update"},
      {{"zrlite_login", "x", "", "", ""}, "/zrllogin/"},
      {{"PartnerTV", "play", "", "", ""}, "/partnertv/play"},
  };
  for (const auto& c : cases) {
    store->data.clear();
    ASSERT_TRUE(util->LogActionJson(util->BuildActionJson(c.r), {{"sunm", "2330.TW"}}));
    std::string all = Pending();
    ASSERT_FALSE(all.empty());
    // The service keeps every pending entry, one per line; this one is last.
    size_t start = all.rfind('\n', all.size() - 2);
    std::string line = all.substr(start == std::string::npos ? 0 : start + 1);
    // "<time stamp>\t<path>\t<params>"
    size_t a = line.find('\t'), b = line.find('\t', a + 1);
    EXPECT_EQ(line.substr(a + 1, b - a - 1), c.path) << c.r.Mode;
    EXPECT_NE(line.find("sunm=2330.TW"), std::string::npos);
  }
}

TEST_F(UserActionLogTest, BadJsonIsLoggedAndNotQueued) {
  Enable();
  EXPECT_FALSE(GetUserActionLogUtil()->LogActionJson("{oops", {}));
  EXPECT_TRUE(coretest::HasLine(coretest::TakeLogLines(), "UserActionLog: Parser Json Error!"));
  EXPECT_EQ(Pending(), "");
  EXPECT_TRUE(GetUserActionLogUtil()->LogActionJson("{\"Other\":1}", {}));  // no mode: still queued, empty path
}

TEST_F(UserActionLogTest, TimeStampComesFromTheFrameManagerClock) {
  EXPECT_EQ(CUserActionLogUtilImp::MakeTimeStamp(), "");
  CFrameMgr fm;
  EXPECT_EQ(CUserActionLogUtilImp::MakeTimeStamp(), "20261217-100000");
}

TEST(UserLogPageData, DefaultsAndFields) {
  CUserLogPageData d;
  EXPECT_EQ(d.GetField(2), "nu");
  EXPECT_EQ(d.GetField(5), "0");
  EXPECT_EQ(d.GetField(6), "0");
  EXPECT_EQ(d.GetField(9), "0");
  EXPECT_EQ(d.GetField(1), "");
  d.SetField(3, "2330.TW");
  CUserLogPageData copy(d);
  EXPECT_EQ(copy.GetField(3), "2330.TW");
  EXPECT_TRUE(CUserActionLogUtilImp::IsSymbolText("2330.TW"));
  EXPECT_FALSE(CUserActionLogUtilImp::IsSymbolText("2330"));
}

// --- the local store -----------------------------------------------------

class UserLogStoreTest : public ::testing::Test {
 protected:
  void SetUp() override {
    coretest::InitApp("TW");
    std::filesystem::remove_all(kotest::KoHome() / "LOG");
    std::filesystem::create_directories(kotest::KoHome() / "LOG");
    coretest::TakeLogLines();
  }
  std::filesystem::path DbPath() { return kotest::KoHome() / "LOG" / "KoUserLogSQLiteTW.db"; }
};

TEST_F(UserLogStoreTest, OpensLazilyAndReopensAfterTheFileIsDeleted) {
  CUserActionLogSQLiteSvcImp s;
  EXPECT_FALSE(s.IsLogSQLiteFileExist());
  CMemFile out;
  CString err;
  EXPECT_FALSE(s.LoadLogFromSQLite("UserLog", out, err));
  EXPECT_EQ(err, "sqlcloth err : sqlcmd: select FileContent from tn_string_data where trim(id) = 'UserLog' fail");
  EXPECT_TRUE(s.IsLogSQLiteFileExist());
  auto lines = coretest::TakeLogLines();
  EXPECT_TRUE(coretest::HasLine(lines, "CUserActionLogSQLiteSvcImp::LoadLogFromSQLite() - [Begin]"));
  EXPECT_TRUE(coretest::HasLine(lines, "CUserActionLogSQLiteSvcImp::LoadLogFromSQLite() - [End]"));

  CMemFile in;
  in.Write("a\tb", 3);
  EXPECT_TRUE(s.UpdateLogToSQLite("UserLog", in, err));  // no row yet: nothing stored
  EXPECT_EQ(coretest::SqliteCli(DbPath(), "select count(*) from tn_string_data;"), "0\n");
  EXPECT_TRUE(s.InsertLogToSQLite("UserLog", in, err));
  EXPECT_EQ(coretest::SqliteCli(DbPath(), "select id from tn_string_data;"), "UserLog\n");

  EXPECT_TRUE(s.DeleteLogSQLiteFile());
  EXPECT_FALSE(s.IsLogSQLiteFileExist());
  EXPECT_FALSE(s.DeleteLogSQLiteFile());  // no file any more
  EXPECT_FALSE(s.LoadLogFromSQLite("UserLog", out, err));  // recreated, empty
  EXPECT_TRUE(s.IsLogSQLiteFileExist());
}

TEST_F(UserLogStoreTest, MissingLogFolderFailsAndRetries) {
  std::filesystem::remove_all(kotest::KoHome() / "LOG");
  // Folder names match without case: the libraries' "Log" folder is the same
  // log folder, so it is set aside for this test and put back after it.
  std::vector<std::filesystem::path> aside;
  for (const auto& e : std::filesystem::directory_iterator(kotest::KoHome())) {
    if (!ko::EqualsNoCase(e.path().filename().string(), "LOG")) continue;
    auto to = e.path();
    to += ".aside";
    std::filesystem::rename(e.path(), to);
    aside.push_back(e.path());
  }
  struct PutBack {
    std::vector<std::filesystem::path>& names;
    ~PutBack() {
      std::error_code ec;
      for (const auto& p : names) {
        auto from = p;
        from += ".aside";
        std::filesystem::rename(from, p, ec);
      }
    }
  } putBack{aside};
  CUserActionLogSQLiteSvcImp s;
  CMemFile in;
  in.Write("x", 1);
  CString err = "kept";
  EXPECT_FALSE(s.InsertLogToSQLite("k", in, err));
  EXPECT_EQ(err, "kept");
  std::filesystem::create_directories(kotest::KoHome() / "LOG");
  EXPECT_TRUE(s.InsertLogToSQLite("k", in, err));
}

TEST_F(UserLogStoreTest, SavedEntriesGoBackToTheServiceAtLogin) {
  auto store = std::make_shared<CUserActionLogSQLiteSvcImp>();
  CString err;
  CMemFile info;
  info.Write("uid=u0", 6);
  ASSERT_TRUE(store->InsertLogToSQLite("UserInfo", info, err));
  // Only user information: nothing to hand back, the file goes.
  auto capture = std::make_shared<MemoryStore>();
  InitAPIUserActionLogSvc(LogUserInfo{"u1", "KOP", "1", "TW"}, std::make_shared<NoPoster>(), capture, true);
  WriteUserLogFromSqlite(store.get());
  auto lines = coretest::TakeLogLines();
  EXPECT_TRUE(coretest::HasLine(lines, "WriteUserLogFromSqlite: LogInfo Is Empty!!"));
  EXPECT_FALSE(coretest::HasLine(lines, "UserInfo Is Empty"));
  EXPECT_FALSE(store->IsLogSQLiteFileExist());

  CMemFile log;
  log.Write("20261216-090000\t/alert/run\t", 27);
  ASSERT_TRUE(store->InsertLogToSQLite("UserLog", log, err));
  WriteUserLogFromSqlite(store.get());
  EXPECT_FALSE(store->IsLogSQLiteFileExist());
  GetUserActionLogUtil()->LogActionPath("/x", {});
  EXPECT_EQ(capture->data["UserLog"].rfind("20261216-090000\t/alert/run\t", 0), 0u) << capture->data["UserLog"];
  InitAPIUserActionLogSvc(LogUserInfo(), nullptr, nullptr, false);
}

TEST_F(UserLogStoreTest, TheLogServiceKeepsItsEntriesInTheStoreFile) {
  // Posts fail, so the entries stay in the file.
  auto store = std::make_shared<CUserActionLogSQLiteSvcImp>();
  InitAPIUserActionLogSvc(LogUserInfo{"u1", "KOP", "1.0", "TW"}, std::make_shared<NoPoster>(), store, true);
  IUserActionLogSvc& svc = GetAPIUserActionLogSvc();
  svc.AddLog("20261217-100001", "/alert/run", {{"sunm", "2330.TW"}});
  svc.AddLog("20261217-100002", "/trade/buy", {});

  // Read back from the file by another store object.
  auto readBack = [](const char* id) {
    CUserActionLogSQLiteSvcImp other;
    CMemFile f;
    CString err;
    if (!other.LoadLogFromSQLite(id, f, err)) return std::string("<none>");
    return std::string(CFileUtil::GetMemFileString(f).GetString());
  };
  EXPECT_EQ(readBack("UserLog"), "20261217-100001\t/alert/run\tsunm=2330.TW\n20261217-100002\t/trade/buy\t\n");
  EXPECT_EQ(readBack("UserInfo"), "uid=u1;app=KOP;ver=1.0;lang=TW");
  EXPECT_EQ(coretest::SqliteCli(DbPath(), "select id, count(*) from tn_string_data group by id order by id;"),
            "UserInfo|1\nUserLog|1\n");

  // At the next login the entries go back to the service and the file goes;
  // the service's next entry makes it anew with everything still pending.
  InitAPIUserActionLogSvc(LogUserInfo{"u1", "KOP", "1.0", "TW"}, std::make_shared<NoPoster>(), store, true);
  WriteUserLogFromSqlite(store.get());
  EXPECT_FALSE(store->IsLogSQLiteFileExist());
  svc.AddLog("20261217-100003", "/news/open/N1", {});
  EXPECT_EQ(readBack("UserLog"),
            "20261217-100001\t/alert/run\tsunm=2330.TW\n20261217-100002\t/trade/buy\t\n"
            "20261217-100003\t/news/open/N1\t\n");
  EXPECT_EQ(coretest::SqliteCli(DbPath(), "select id, count(*) from tn_string_data group by id order by id;"),
            "UserInfo|1\nUserLog|1\n");
  InitAPIUserActionLogSvc(LogUserInfo(), nullptr, nullptr, false);
}

// --- the poster ------------------------------------------------------------

class UserLogPostTest : public ::testing::Test {
 protected:
  void SetUp() override {
    coretest::InitApp("TW");
    coretest::TakeLogLines();
    InitAPIUserActionLogSvc(LogUserInfo{"u1", "KOP", "1", "TW"}, std::make_shared<NoPoster>(),
                            std::make_shared<MemoryStore>(), true);
    server.server().Post("/log", [this](const httplib::Request& req, httplib::Response& res) {
      posted.push_back(req);
      res.status = status;
      res.set_content("ok", "text/plain");
    });
  }
  void TearDown() override { InitAPIUserActionLogSvc(LogUserInfo(), nullptr, nullptr, false); }
  void ServeKey(const std::string& xml) {
    server.server().Get("/key", [xml](const httplib::Request&, httplib::Response& res) {
      res.set_content(xml, "text/xml");
    });
  }
  coretest::LocalServer server;
  std::vector<httplib::Request> posted;
  int status = 200;
};

TEST_F(UserLogPostTest, KeyReplyGivesModulusExponentAndSize) {
  ServeKey("<Result><PublicKey><Modulus Value='m1'/><Exponent Value='AQAB'/></PublicKey>"
           "<MaximumSizeKB Value='512'/></Result>");
  CUserActionLogPostDataSvcImp p;
  EXPECT_TRUE(p.Init(server.Url("/key").c_str(), server.Url("/log").c_str(), ""));
  EXPECT_EQ(p.GetModulus(), "m1");
  EXPECT_EQ(p.GetExponent(), "AQAB");
  EXPECT_EQ(p.GetMaxSizeKB(), 512);
  EXPECT_EQ(p.GetExtraKey(), "");
}

TEST_F(UserLogPostTest, MissingOrBadSizeGivesZero) {
  ServeKey("<Result><PublicKey><Modulus Value='m1'/><Exponent Value='e'/></PublicKey></Result>");
  CUserActionLogPostDataSvcImp p;
  p.Init(server.Url("/key").c_str(), server.Url("/log").c_str(), "");
  EXPECT_EQ(p.GetMaxSizeKB(), 0);
  EXPECT_EQ(p.GetModulus(), "m1");
  auto lines = coretest::TakeLogLines();
  EXPECT_TRUE(coretest::HasLine(lines, "UserActionLog Init MaxSizeKB failed"));
  EXPECT_FALSE(coretest::HasLine(lines, "PublicKey_Modules failed"));

  CUserActionLogPostDataSvcImp q;
  q.Init(server.Url("/nothing").c_str(), "", "");  // 404: every element missing
  EXPECT_EQ(q.GetModulus(), "");
  lines = coretest::TakeLogLines();
  EXPECT_TRUE(coretest::HasLine(lines, "UserActionLog Init RSA PublicKey_Modules failed"));
  EXPECT_TRUE(coretest::HasLine(lines, "UserActionLog Init RSA PublicKey_ExponentVal failed"));
}

TEST_F(UserLogPostTest, PostsTheBodyWithTheQueryAndCookie) {
  CUserActionLogPostDataSvcImp p;
  p.Init("", server.Url("/log").c_str(), "");
  EXPECT_TRUE(p.PostData("x", 1, "u1", 2, false, "e"));
  ASSERT_EQ(posted.size(), 1u);
  EXPECT_EQ(posted[0].body, "x");
  EXPECT_EQ(posted[0].get_param_value("a"), "1");
  EXPECT_EQ(posted[0].get_param_value("b"), "u1");
  EXPECT_EQ(posted[0].get_param_value("c"), "2");
  EXPECT_EQ(posted[0].get_param_value("d"), "0");
  EXPECT_EQ(posted[0].get_param_value("enc"), "e");

  // Base64 info and a free enc text arrive whole: the values are percent-encoded.
  EXPECT_TRUE(p.PostData("body", 0, "uid=u1;app=KOP?", 1, false, "a&b=c"));
  ASSERT_EQ(posted.size(), 2u);
  EXPECT_EQ(posted[1].get_param_value("b"), "dWlkPXUxO2FwcD1LT1A/");
  EXPECT_EQ(posted[1].get_param_value("enc"), "a&b=c");
  EXPECT_EQ(posted[1].body, "Ym9keQ==");
  EXPECT_EQ(posted[1].get_param_value("b", 0), "dWlkPXUxO2FwcD1LT1A/");

  EXPECT_TRUE(p.PostData("x", 2, "ignored", 2, true, ""));  // info mode 2: empty b
  ASSERT_EQ(posted.size(), 3u);
  EXPECT_TRUE(posted[2].has_param("b"));
  EXPECT_EQ(posted[2].get_param_value("b"), "");
  char* plain = nullptr;
  int plainLen = 0;
  ASSERT_TRUE(koZipper2A(int(posted[2].body.size()), posted[2].body.data(), &plain, &plainLen));
  EXPECT_EQ(std::string(plain, size_t(plainLen)), std::string("x\0", 2));  // the body and one zero byte
  delete[] plain;
}

TEST_F(UserLogPostTest, NothingSentOrAFailedPostIsReportedAsFailure) {
  CUserActionLogPostDataSvcImp p;
  p.Init("", server.Url("/log").c_str(), "");
  EXPECT_FALSE(p.PostData("x", 1, "u", 0, false, ""));  // body mode 0: no body
  EXPECT_TRUE(posted.empty());

  status = 500;
  EXPECT_FALSE(p.PostData("x", 1, "u", 2, false, ""));
  EXPECT_EQ(posted.size(), 1u);

  InitAPIUserActionLogSvc(LogUserInfo(), nullptr, nullptr, false);
  coretest::TakeLogLines();
  EXPECT_FALSE(p.PostData("x", 1, "u", 2, false, ""));
  auto lines = coretest::TakeLogLines();
  EXPECT_TRUE(coretest::HasLine(lines, "UserActionLog PostData - [Begin]"));
  EXPECT_FALSE(coretest::HasLine(lines, "[End]"));
  EXPECT_EQ(posted.size(), 1u);
}

}  // namespace
