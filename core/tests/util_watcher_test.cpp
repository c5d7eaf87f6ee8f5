#include <gtest/gtest.h>

#include <fstream>
#include <set>

#include "core/util/Watcher.h"
#include "core_test_util.h"

namespace {

std::set<WPARAM>* g_kinds = nullptr;

LRESULT CALLBACK WatchProc(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp) {
  if (msg == WM_FOLDER_CHANGE && g_kinds) {
    g_kinds->insert(wp);
    return 0;
  }
  return DefWindowProc(hwnd, msg, wp, lp);
}

class WatcherTest : public ::testing::Test {
 protected:
  void SetUp() override {
    static ATOM atom = [] {
      WNDCLASS wc = {};
      wc.lpfnWndProc = WatchProc;
      wc.lpszClassName = "CoreWatcherTarget";
      return RegisterClass(&wc);
    }();
    (void)atom;
    target = CreateWindowEx(0, "CoreWatcherTarget", "", 0, 0, 0, 1, 1, nullptr, nullptr, nullptr, nullptr);
    g_kinds = &kinds;
    dir = coretest::FreshDir();
  }
  void TearDown() override {
    w.Stop();
    kotest::pump();
    DestroyWindow(target);
    g_kinds = nullptr;
  }
  bool Saw(WPARAM kind) {
    return kotest::pump_until([&] { return kinds.count(kind) != 0; }, 10000);
  }
  HWND target = nullptr;
  std::set<WPARAM> kinds;
  std::filesystem::path dir;
  CWatcher w;
};

TEST_F(WatcherTest, ReportsEachKindOfChange) {
  w.SetTarget(target);
  w.SetFolder(dir.string().c_str());
  w.Start();
  ASSERT_TRUE(w.IsRunning());
  ASSERT_TRUE(kotest::pump_until([&] { return w.IsWatching(); }));
  std::filesystem::create_directories(dir / "sub");
  EXPECT_TRUE(Saw(2));
  { std::ofstream(dir / "a.log") << "x"; }
  EXPECT_TRUE(Saw(1));
  EXPECT_TRUE(Saw(24));
  w.Stop();
  EXPECT_FALSE(w.IsRunning());
}

TEST_F(WatcherTest, RefreshMovesTheWatchAndAMissingFolderWaits) {
  w.SetTarget(target);
  w.SetFolder((dir / "later").string().c_str());  // not there yet: nothing to watch
  w.Start();
  EXPECT_FALSE(w.IsWatching());
  std::filesystem::create_directories(dir / "later");
  w.Refresh();
  ASSERT_TRUE(kotest::pump_until([&] { return w.IsWatching(); }));
  { std::ofstream(dir / "later" / "b.log") << "y"; }
  EXPECT_TRUE(Saw(1));
  kinds.clear();
  // Changes below a subfolder are not reported.
  std::filesystem::create_directories(dir / "later" / "deep");
  EXPECT_TRUE(Saw(2));
  kinds.clear();
  { std::ofstream(dir / "later" / "deep" / "c.log") << "z"; }
  w.Stop();  // joins the worker
  kotest::pump();
  EXPECT_EQ(kinds.count(1), 0u);
}

TEST(AppString, SubstitutionAndFolders) {
  coretest::UseTestResources();
  EXPECT_EQ(LoadAppString(38882, FALSE), "投資人依延遲報價進行委託者,");
  EXPECT_EQ(LoadAppString(37093, TRUE), "KO測試 - 產品網頁");
  EXPECT_TRUE(IsExistingFolder(kotest::KoHome().string().c_str()));
  auto file = coretest::FreshDir() / "f.txt";
  coretest::WriteFileBytes(file, "x");
  EXPECT_FALSE(IsExistingFolder(file.string().c_str()));
  EXPECT_FALSE(IsExistingFolder("/no/such/folder"));
}

TEST(WarningRows, NoticeAndOneRowPerExchangeWithARemark) {
  coretest::UseTestResources();
  EXPECT_EQ(GetDelayedQuoteNoticeText(), "投資人依延遲報價進行委託者,\r\n請先確認價差風險。");
  EXPECT_TRUE(CollectExchangeRemarks().empty());  // not logged in: no authorisation table
  coretest::LoggedInSession session;
  ASSERT_TRUE(session.ok);
  std::vector<ExchangeRemarkRow> rows = CollectExchangeRemarks();
  CString seen;
  for (const ExchangeRemarkRow& r : rows) seen += r.exchange + "=" + r.remark + ";";
  EXPECT_EQ(seen, "台灣=即時;台灣期權=即時;櫃買=即時;興櫃=即時;香港=即時;上海=即時;深圳=即時;美國=即時;外匯=即時;");
}

}  // namespace
