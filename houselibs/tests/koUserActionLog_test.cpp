#include "koUserActionLog/koUserActionLog.h"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

namespace {

// A store kept in memory that answers as the program's SQLite store does:
// an insert adds a row (a second one for the same id too), an update of an
// id without a row stores nothing and succeeds, a load fails for a missing
// or empty entry, and the file exists from the first operation until it is
// deleted.
class MemoryStore : public IUserActionLogSQLiteSvc {
 public:
  bool InsertLogToSQLite(const CString& id, CMemFile& content, CString&) override {
    file = true;
    if (rows.count(id.GetString())) {
      ++duplicateInserts;  // the first row is the one a load finds
      return true;
    }
    rows[id.GetString()] = Read(content);
    return true;
  }
  bool UpdateLogToSQLite(const CString& id, CMemFile& content, CString&) override {
    file = true;
    if (rows.count(id.GetString())) rows[id.GetString()] = Read(content);
    return true;
  }
  bool LoadLogFromSQLite(const CString& id, CMemFile& content, CString&) override {
    file = true;
    auto it = rows.find(id.GetString());
    if (it == rows.end() || it->second.empty()) return false;
    content.Write(it->second.data(), UINT(it->second.size()));
    return true;
  }
  bool DeleteLogSQLiteFile() override {
    bool was = file;
    rows.clear();
    file = false;
    return was;
  }
  bool IsLogSQLiteFileExist() override { return file; }

  std::map<std::string, std::string> rows;
  int duplicateInserts = 0;
  bool file = false;

 private:
  static std::string Read(CMemFile& f) {
    std::string s(size_t(f.GetLength()), '\0');
    f.SeekToBegin();
    f.Read(s.data(), UINT(s.size()));
    return s;
  }
};

struct Post {
  std::string body, info;
  int infoMode, bodyMode;
  bool compress;
};

class RecordingPoster : public IUserActionLogPostDataSvc {
 public:
  bool Init(const CString&, const CString&, const CString&) override { return true; }
  int GetMaxSizeKB() override { return maxKB; }
  CString GetModulus() override { return CString(); }
  CString GetExponent() override { return CString(); }
  CString GetExtraKey() override { return CString(); }
  bool PostData(const CString& body, int infoMode, const CString& info, int bodyMode, bool compress,
                const CString&) override {
    posts.push_back({body.GetString(), info.GetString(), infoMode, bodyMode, compress});
    return sent;
  }
  int maxKB = 0;
  bool sent = true;
  std::vector<Post> posts;
};

LogUserInfo Anna() {
  LogUserInfo u;
  u.UserID = "anna";
  u.AppID = "KOP";
  u.Version = "1.0";
  u.Lang = "TW";
  return u;
}

}  // namespace

TEST(koUserActionLog, EntriesWaitInTheStoreUntilTheyArePostedAtTheEnd) {
  auto store = std::make_shared<MemoryStore>();
  auto poster = std::make_shared<RecordingPoster>();
  IUserActionLogSvc& svc = GetAPIUserActionLogSvc();
  svc.AddLog("20261217-100000", "/Page/syspage", {});  // not started: dropped
  EXPECT_FALSE(svc.IsEnabled());

  InitAPIUserActionLogSvc(Anna(), poster, store, true);
  ASSERT_TRUE(svc.IsEnabled());
  svc.AddLog("20261217-100001", "/Page/syspage/Quote", {{"income", "op"}, {"sunm", "2330.TW"}});
  svc.AddLog("20261217-100002", "/News/open\tx", {});
  const std::string expected =
      "20261217-100001\t/Page/syspage/Quote\tincome=op&sunm=2330.TW\n"
      "20261217-100002\t/News/open x\t\n";
  EXPECT_EQ(store->rows["UserLog"], expected);
  EXPECT_EQ(store->rows["UserInfo"], "uid=anna;app=KOP;ver=1.0;lang=TW");
  EXPECT_TRUE(poster->posts.empty());

  FiniAPIUserActionLogSvc();
  ASSERT_EQ(poster->posts.size(), 1u);
  EXPECT_EQ(poster->posts[0].body, expected);
  EXPECT_EQ(poster->posts[0].info, "uid=anna;app=KOP;ver=1.0;lang=TW");
  EXPECT_EQ(poster->posts[0].infoMode, 0);
  EXPECT_EQ(poster->posts[0].bodyMode, 1);
  EXPECT_TRUE(poster->posts[0].compress);
  EXPECT_EQ(store->rows["UserLog"], "");
  EXPECT_FALSE(svc.IsEnabled());
}

TEST(koUserActionLog, SavedLogGoesFirstAndAFailedPostKeepsEverything) {
  auto store = std::make_shared<MemoryStore>();
  auto poster = std::make_shared<RecordingPoster>();
  poster->sent = false;
  InitAPIUserActionLogSvc(Anna(), poster, store, true);
  IUserActionLogSvc& svc = GetAPIUserActionLogSvc();
  svc.AddLog("20261217-100003", "/Alert/run", {{"rules", "3"}});
  svc.AddSavedLog("uid=anna", "20261216-090000\t/Page/custpage\t");
  EXPECT_EQ(store->rows["UserLog"], "20261216-090000\t/Page/custpage\t\n20261217-100003\t/Alert/run\trules=3\n");
  FiniAPIUserActionLogSvc();
  ASSERT_EQ(poster->posts.size(), 1u);
  EXPECT_EQ(store->rows["UserLog"], "20261216-090000\t/Page/custpage\t\n20261217-100003\t/Alert/run\trules=3\n");
}

TEST(koUserActionLog, PostsWhenThePendingTextReachesTheSizeLimit) {
  auto store = std::make_shared<MemoryStore>();
  auto poster = std::make_shared<RecordingPoster>();
  poster->maxKB = 1;
  InitAPIUserActionLogSvc(Anna(), poster, store, true);
  IUserActionLogSvc& svc = GetAPIUserActionLogSvc();
  const CString path(std::string(600, 'p').c_str());
  svc.AddLog("t1", path, {});
  EXPECT_TRUE(poster->posts.empty());
  svc.AddLog("t2", path, {});
  ASSERT_EQ(poster->posts.size(), 1u);
  EXPECT_EQ(store->rows["UserLog"], "");
  FiniAPIUserActionLogSvc();
  EXPECT_EQ(poster->posts.size(), 1u);  // nothing left to post
}

TEST(koUserActionLog, OtherEditionsDoNotLog) {
  auto store = std::make_shared<MemoryStore>();
  InitAPIUserActionLogSvc(Anna(), std::make_shared<RecordingPoster>(), store, false);
  EXPECT_FALSE(GetAPIUserActionLogSvc().IsEnabled());
  GetAPIUserActionLogSvc().AddLog("t", "/Page", {});
  EXPECT_TRUE(store->rows.empty());
  FiniAPIUserActionLogSvc();
}

TEST(koUserActionLog, EachIdIsInsertedOnceIntoAFileAndUpdatedAfterwards) {
  auto store = std::make_shared<MemoryStore>();
  // Rows an earlier run left in the file.
  store->file = true;
  store->rows["UserLog"] = "20261216-090000\t/Page/custpage\t\n";
  auto poster = std::make_shared<RecordingPoster>();
  poster->sent = false;
  InitAPIUserActionLogSvc(Anna(), poster, store, true);
  IUserActionLogSvc& svc = GetAPIUserActionLogSvc();
  svc.AddLog("20261217-100001", "/Alert/run", {});
  EXPECT_EQ(store->rows["UserLog"], "20261217-100001\t/Alert/run\t\n");
  EXPECT_EQ(store->rows["UserInfo"], "uid=anna;app=KOP;ver=1.0;lang=TW");
  svc.AddLog("20261217-100002", "/Alert/stop", {});
  EXPECT_EQ(store->rows["UserLog"], "20261217-100001\t/Alert/run\t\n20261217-100002\t/Alert/stop\t\n");

  // The program removes the file (as it does at login): the next entry
  // makes the rows anew.
  ASSERT_TRUE(store->DeleteLogSQLiteFile());
  svc.AddLog("20261217-100003", "/trade/buy", {});
  EXPECT_EQ(store->rows["UserLog"],
            "20261217-100001\t/Alert/run\t\n20261217-100002\t/Alert/stop\t\n20261217-100003\t/trade/buy\t\n");
  EXPECT_EQ(store->rows["UserInfo"], "uid=anna;app=KOP;ver=1.0;lang=TW");
  EXPECT_EQ(store->duplicateInserts, 0);
  FiniAPIUserActionLogSvc();
}
