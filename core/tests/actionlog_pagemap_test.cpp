#include <gtest/gtest.h>

#include "app/FrameMgr.h"
#include "app/MainFrame.h"
#include "core/actionlog/UserActionLog.h"
#include "core/actionlog/UserLogPageMgr.h"
#include "core_test_util.h"
#include "pages/menu/MainMenuMgr.h"

namespace {

class NullStore : public IUserActionLogSQLiteSvc {
 public:
  bool InsertLogToSQLite(const CString&, CMemFile&, CString&) override { return true; }
  bool UpdateLogToSQLite(const CString&, CMemFile&, CString&) override { return true; }
  bool LoadLogFromSQLite(const CString&, CMemFile&, CString&) override { return false; }
  bool DeleteLogSQLiteFile() override { return true; }
  bool IsLogSQLiteFileExist() override { return false; }
};

class PageMapTest : public ::testing::Test {
 protected:
  void SetUp() override {
    coretest::InitApp("TW", "KOP");
    coretest::UseTestResources();
    InitAPIUserActionLogSvc(LogUserInfo{"u", "KOP", "1", "TW"}, nullptr, std::make_shared<NullStore>(), true);
    fm.AddMainFrame(&frame);
    frame.SetActivePageIndex(3);
  }
  void TearDown() override { InitAPIUserActionLogSvc(LogUserInfo(), nullptr, nullptr, false); }
  CFrameMgr fm;
  CMainFrame frame;
  CMainMenuMgr menu;
};

TEST_F(PageMapTest, RegistrationKeepsTheFirstEntryAndSplitsAtHash) {
  auto map = menu.GetUserLogPageMgr();
  map->AddPage("page://a", "A/B;1#X/Y;2");
  map->AddMenuItemKey("attr", "page://a", "A/B;1#X/Y;2");
  map->AddPage("page://a", "Other;2");
  EXPECT_EQ(map->FindMenuPath("page://a"), "A/B;1");
  EXPECT_EQ(map->FindMenuItemPath("attr", "page://a"), "X/Y;2");
  map->AddMenuItemKey("attr2", "page://b", "NoHash;1");
  EXPECT_EQ(map->FindMenuItemPath("attr2", "page://b"), "");
  EXPECT_EQ(map->GetMenuItemMap().size(), 1u);

  // The fixed pages come first and win over menu entries with the same key.
  EXPECT_EQ(map->FindMenuPath("page://[KOP.RCFILE]\\AlertCenter"), "策略/警示中心;0");
  EXPECT_EQ(map->FindMenuPath("ScriptEditor"), "策略/腳本編輯器;0");
  map->AddPage("ScriptEditor", "Mine;1");
  EXPECT_EQ(map->FindMenuPath("ScriptEditor"), "策略/腳本編輯器;0");
}

TEST_F(PageMapTest, LookupsWithPageSuffixesAndNormalisedAddresses) {
  auto map = menu.GetUserLogPageMgr();
  map->AddPage("page://q", "Quotes,WS;2");
  EXPECT_EQ(map->FindMenuPath("page://q?;PG,12"), "Quotes,WS;2");
  EXPECT_EQ(map->FindMenuPath("page://q;PG,12"), "Quotes,WS;2");
  EXPECT_EQ(map->FindMenuPath("page://r;PG,12"), "");

  map->AddPage("http://x/?a=1&amp;b=2;ZRHELP=7", "Web;0");
  EXPECT_EQ(map->FindMenuPath("http://x/?a=1&b=2"), "Web;0");
  EXPECT_EQ(map->FindMenuPath("http://x/?a=1&amp;b=2;ZRHELP=7"), "");
  CString path, income = "op";
  int ws = 0, kind = 0;
  EXPECT_TRUE(FindPageMenuPath("http://x/?a=1&amp;b=2;ZRHELP=9", path, ws, kind, income));
  EXPECT_EQ(path, "Web");
  EXPECT_EQ(CUserLogPageMgr::SplitText("a,,b,", ","), (std::vector<CString>{"a", "", "b", ""}));
}

TEST_F(PageMapTest, ParseMenuLogText) {
  struct Case { const char* text; const char* path; int ws, kind; const char* income; } cases[] = {
      {"Strategy/Radar;0", "Strategy/Radar", 0, 0, "in"},
      {"Quotes,WS;2", "Quotes", 1, 2, "in"},
      {"Quotes,XX", "", 0, 0, ""},
      {"Quotes", "", 0, 0, ""},
      {"Q,WX;3", "Q", 0, 3, "in"},
      {"Q;x", "Q", 0, 0, "in"},
  };
  for (const auto& c : cases) {
    CString path = "old", income = "in";
    int ws = 0, kind = -1;
    EXPECT_TRUE(ParseMenuLogText(c.text, path, ws, kind, income)) << c.text;
    EXPECT_EQ(path, c.path) << c.text;
    EXPECT_EQ(ws, c.ws) << c.text;
    EXPECT_EQ(kind, c.kind) << c.text;
    EXPECT_EQ(income, c.income) << c.text;
  }
  CString p, i;
  int w = 0, k = 0;
  EXPECT_FALSE(ParseMenuLogText("", p, w, k, i));
}

TEST_F(PageMapTest, PageVisitsFillTheActivePageRecord) {
  auto map = menu.GetUserLogPageMgr();
  map->AddPage("page://q", "行情/報價,WS;2");
  EXPECT_TRUE(FillPageDataFromUrl("page://q", "op", nullptr));
  EXPECT_EQ(frame.GetPageLogAttr(3, 1), "行情/報價");
  EXPECT_EQ(frame.GetPageLogAttr(3, 5), "2");
  EXPECT_EQ(frame.GetPageLogAttr(3, 6), "1");
  EXPECT_EQ(frame.GetPageLogAttr(3, 2), "op");

  EXPECT_FALSE(FillPageDataFromUrl("page://unknown", "op", nullptr));  // reset values stay
  EXPECT_EQ(frame.GetPageLogAttr(3, 1), "");
  EXPECT_EQ(frame.GetPageLogAttr(3, 2), "nu");

  map->AddMenuItemKey("m1", "page://q", "x#Menu/Item;1");
  CString path;
  int ws = 0, kind = 0;
  EXPECT_FALSE(FillPageDataFromMenuItem(path, ws, kind, "op", nullptr));  // key 9 is not 1
  frame.SetPageLogAttr(3, 7, "m1");
  frame.SetPageLogAttr(3, 8, "page://q");
  frame.SetPageLogAttr(3, 9, "1");
  EXPECT_TRUE(FillPageDataFromMenuItem(path, ws, kind, "op", nullptr));
  EXPECT_EQ(path, "Menu/Item");
  EXPECT_EQ(frame.GetPageLogAttr(3, 5), "1");
}

TEST_F(PageMapTest, NothingIsWrittenWhileLoggingIsOff) {
  InitAPIUserActionLogSvc(LogUserInfo(), nullptr, nullptr, false);
  menu.GetUserLogPageMgr()->AddPage("page://q", "Q;1");
  frame.SetPageLogAttr(3, 9, "1");
  EXPECT_EQ(frame.GetPageLogAttr(3, 9), "");
  CString path;
  int ws = 0, kind = 0;
  EXPECT_FALSE(FillPageDataFromMenuItem(path, ws, kind, "op", nullptr));
}

}  // namespace
