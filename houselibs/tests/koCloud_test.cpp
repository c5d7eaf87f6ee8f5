#include "koCloud/koCloud.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <vector>

#include "base/paths.h"

namespace fs = std::filesystem;

namespace {

class UserInfo : public ICloudUserInfo {
 public:
  void SetAppID(const CString& t) override { app = t; }
  void SetUserID(const CString& t) override { user = t; }
  void SetLanguage(const CString& t) override { lang = t; }
  void SetUserPath(const CString& t) override { path = t; }
  void SetHistoryName(const CString& t) override { history = t; }
  void SetStoreStatus(int s) override { status = s; }
  CString GetAppID() override { return app; }
  CString GetUserID() override { return user; }
  CString GetLanguage() override { return lang; }
  CString GetUserPath() override { return path; }
  CString GetHistoryName() override { return history; }
  int GetStoreStatus() override { return status; }
  CString app, user, lang, path, history;
  int status = 200;
};

class Device : public ICloudDeviceInfo {
 public:
  explicit Device(const char* n) : name(n) {}
  CString GetDeviceName() override { return name; }
  CString name;
};

struct Event {
  int kind, state, code;
};

class Sink : public IKOCloudSyncEvent {
 public:
  void OnCloudSyncEvent(int kind, int state, int code, int, const CString&) override {
    events.push_back({kind, state, code});
  }
  std::vector<Event> events;
};

std::string Read(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  std::stringstream ss;
  ss << in.rdbuf();
  return ss.str();
}

void Write(const fs::path& p, const std::string& text, int minutesAgo) {
  fs::create_directories(p.parent_path());
  std::ofstream(p, std::ios::binary) << text;
  fs::last_write_time(p, fs::file_time_type::clock::now() - std::chrono::minutes(minutesAgo));
}

// One device's session of the same user.
struct Session {
  Session(const fs::path& userFolder, const char* device) : device(device) {
    info.app = "KOP";
    info.user = "anna";
    info.path = userFolder.c_str();
    info.history = "CloudHistory";
    EXPECT_TRUE(cloud.InitKOCloud(&info, &this->device, nullptr));
    cloud.AddCloudSyncEvent(&sink);
  }
  UserInfo info;
  Device device;
  Sink sink;
  CKOCloud cloud;
};

fs::path Base(const char* name) {
  fs::path p = fs::path(ko::HomeFolder()) / "cloudtest" / name;
  fs::remove_all(p);
  return p;
}

}  // namespace

TEST(koCloud, NothingIsSynchronisedUntilConfigured) {
  fs::path base = Base("unconfigured");
  Session s(base / "user", "pc1");
  Write(base / "user" / "Data" / "SymbolList.xml", "<L/>", 1);
  EXPECT_EQ(s.cloud.DoSync(koCloudFile_SymbolList, 0, 1, 200, FALSE), 0);
  s.cloud.GetISyncSetting()->SetSyncSymbolList(true);  // a kind without a store folder
  EXPECT_FALSE(s.cloud.GetISyncSetting()->IsConfigured());
  EXPECT_EQ(s.cloud.DoSync(koCloudFile_SymbolList, 0, 1, 200, FALSE), 0);
  EXPECT_TRUE(s.sink.events.empty());
  EXPECT_EQ(s.cloud.GetCloudActType(), 0);
  EXPECT_EQ(s.cloud.GetCloudOption(), 1);
}

TEST(koCloud, TwoDevicesMeetThroughTheStoreFolder) {
  fs::path base = Base("twodevices");
  const CString store = (base / "store").c_str();
  Session a(base / "pc1", "pc1");
  ISyncSetting* setting = a.cloud.GetISyncSetting();
  setting->SetStoreFolder(store);
  setting->SetSyncSymbolList(true);
  ASSERT_TRUE(setting->IsConfigured());
  ASSERT_TRUE(a.cloud.Save());

  Write(base / "pc1" / "Data" / "SymbolList.xml", "<List id='1'/>", 10);
  EXPECT_EQ(a.cloud.DoSync(koCloudFile_SymbolList, 0, 1, 200, FALSE), 1);
  ASSERT_EQ(a.sink.events.size(), 2u);
  EXPECT_EQ(a.sink.events[0].state, 3);
  EXPECT_EQ(a.sink.events[1].state, 0);
  EXPECT_EQ(a.sink.events[1].code, 200);
  EXPECT_EQ(Read(base / "store" / "KOP" / "anna" / "SymbolList.xml"), "<List id='1'/>");
  EXPECT_EQ(a.cloud.DoSync(koCloudFile_AlertList, 0, 1, 200, FALSE), 0);  // not a synchronised kind

  // The second device reads the same settings file layout from its own folder.
  fs::create_directories(base / "pc2" / "Data");
  fs::copy_file(base / "pc1" / "Data" / "CloudSync.xml", base / "pc2" / "Data" / "CloudSync.xml");
  Session b(base / "pc2", "pc2");
  ASSERT_TRUE(b.cloud.GetISyncSetting()->IsSyncSymbolList());
  Write(base / "pc2" / "Data" / "SymbolList.xml", "<List id='old'/>", 60);
  EXPECT_EQ(b.cloud.DoSync(koCloudFile_SymbolList, 1, 1, 200, FALSE), 1);
  EXPECT_EQ(Read(base / "pc2" / "Data" / "SymbolList.xml"), "<List id='1'/>");
  EXPECT_TRUE(b.cloud.GetSyncFromOtherDevice());
  EXPECT_EQ(b.cloud.GetSymbolListLastUpdate().GetLength(), 14);
  int backups = 0;
  for (const auto& e : fs::directory_iterator(base / "pc2" / "CloudHistory")) {
    ++backups;
    EXPECT_EQ(Read(e.path()), "<List id='old'/>");
  }
  EXPECT_EQ(backups, 1);

  // A later change on the second device goes back to the first.
  Write(base / "pc2" / "Data" / "SymbolList.xml", "<List id='2'/>", 0);
  EXPECT_EQ(b.cloud.DoSync(koCloudFile_SymbolList, 0, 1, 200, FALSE), 1);
  EXPECT_EQ(a.cloud.DoSync(koCloudFile_SymbolList, 1, 1, 200, FALSE), 1);
  EXPECT_EQ(Read(base / "pc1" / "Data" / "SymbolList.xml"), "<List id='2'/>");
  EXPECT_EQ(a.cloud.GetISyncSetting()->GetLastSyncResult(koCloudFile_SymbolList), 0);
}

TEST(koCloud, AStoreThatCannotBeWrittenReportsFailure) {
  fs::path base = Base("badstore");
  Write(base / "store", "not a folder", 0);
  Session s(base / "user", "pc1");
  s.cloud.GetISyncSetting()->SetStoreFolder((base / "store").c_str());
  s.cloud.GetISyncSetting()->SetSyncFavIndicator(true);
  Write(base / "user" / "Data" / "FavIndicator.xml", "<Fav/>", 1);
  EXPECT_EQ(s.cloud.DoSync(koCloudFile_FavIndicator, 0, 1, 200, FALSE), 0);
  ASSERT_EQ(s.sink.events.size(), 2u);
  EXPECT_EQ(s.sink.events[1].kind, koCloudFile_FavIndicator);
  EXPECT_EQ(s.sink.events[1].state, 2);
  EXPECT_EQ(s.sink.events[1].code, 500);
}
