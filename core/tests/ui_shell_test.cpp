#include <gtest/gtest.h>

#include "app/FrameMgr.h"
#include "app/MainFrame.h"
#include "app/koApp.h"
#include "core/ui/shell/AppMessage.h"
#include "core/util/TrialMatch.h"
#include "core/util/Watcher.h"
#include "core_test_util.h"
#include "pages/status/KOStatusBar.h"
#include "ui/modal.h"

namespace {

// The program's own resource library.
HINSTANCE UseKoVersion() {
  static HINSTANCE lib = LoadLibrary(KO_BUILD_DIR "/libkoVersion.so");
  AfxSetResourceHandle(lib);
  return lib;
}

int IconsWithId(UINT id) {
  int n = 0;
  for (const auto& e : ko::NotificationArea::Icons()) n += e.id == id;
  return n;
}

class TrayTest : public ::testing::Test {
 protected:
  void SetUp() override {
    coretest::InitApp("TW", "KOP");
    ASSERT_TRUE(UseKoVersion());
    theApp.m_strExcelMarker.Empty();
  }
  void TearDown() override {
    theApp.m_strExcelMarker.Empty();
    coretest::UseTestResources();
  }
};

TEST_F(TrayTest, SessionIconWithTheStateTips) {
  CFrameMgr frames;
  ASSERT_TRUE(frames.CreateTrayIcons());
  const CString name = LoadAppString(57344, FALSE);
  ASSERT_FALSE(name.IsEmpty());
  struct Case { int state; const char* text; } cases[] = {
      {0, " - 已登出"}, {1, " - 登入中..."}, {2, " - 已登入"}, {3, " - 已連線"},
      {4, " - 報 價 資 訊 連 線 中 . . .   "}, {5, " - 未連線"}, {6, nullptr},
  };
  for (const auto& c : cases) EXPECT_EQ(frames.GetTrayStateText(c.state), c.text ? name + c.text : CString()) << c.state;
  ko::TrayIconEntry entry;
  ASSERT_TRUE(ko::NotificationArea::Find(frames.m_mainTrayIcon.GetSafeHwnd(), 6688, &entry));
  EXPECT_EQ(entry.tip, name);
  EXPECT_NE(entry.icon, nullptr);
  EXPECT_FALSE(frames.m_reportTrayIcon.HasWindow());  // not in active-report mode
  UINT item = 0;
  bool byPos = true;
  frames.m_mainTrayIcon.GetDefaultMenuItem(item, byPos);
  EXPECT_EQ(item, 1940u);
  EXPECT_FALSE(byPos);
}

TEST_F(TrayTest, ReportIconOnceInActiveReportMode) {
  theApp.m_strExcelMarker = "ActiveReport";
  CFrameMgr frames;
  ASSERT_TRUE(frames.CreateTrayIcons());
  ASSERT_TRUE(frames.m_reportTrayIcon.HasWindow());
  EXPECT_EQ(frames.m_reportTrayIcon.GetTooltipText(), LoadAppString(57344, FALSE) + " 主動回報");
  int before = IconsWithId(7020);
  EXPECT_TRUE(frames.CreateReportTrayIcon());
  EXPECT_EQ(IconsWithId(7020), before);

  CMainFrame frame;
  CKOStatusBar bar;
  frame.SetStatusBar(&bar);
  frames.AddMainFrame(&frame);
  EXPECT_TRUE(frames.EnsureReportTrayIcon());
  EXPECT_EQ(bar.GetAddedIndicators(), std::vector<UINT>{5076});
  EXPECT_TRUE(frames.EnsureReportTrayIcon());
  EXPECT_EQ(bar.GetAddedIndicators(), std::vector<UINT>{5076});
  frames.RemoveMainFrame(&frame);
}

TEST_F(TrayTest, NoSessionIconWithoutItsPicture) {
  coretest::UseTestResources();  // a resource library without the tray icons
  theApp.m_strExcelMarker = "ActiveReport";
  CFrameMgr frames;
  EXPECT_FALSE(frames.CreateTrayIcons());
  EXPECT_FALSE(frames.m_reportTrayIcon.HasWindow());
  EXPECT_EQ(frames.m_arrTrayTips.GetSize(), 6);
}

// Records the flags of the message boxes shown.
class FlagScript : public ko::ModalScript {
 public:
  bool OnDialog(UINT, HWND) override { return false; }
  bool OnMessageBox(const std::string& text, UINT, UINT type, int* answer) override {
    texts.push_back(text);
    types.push_back(type);
    *answer = IDYES;
    return true;
  }
  bool OnPopupMenu(HMENU, UINT, UINT*) override { return false; }
  bool OnFileDialog(bool, const std::string&, std::string*) override { return false; }
  void Unhandled(const std::string&) override {}
  std::vector<std::string> texts;
  std::vector<UINT> types;
};

TEST(AppMessage, TopMostBoxOwnedByTheFrameManager) {
  FlagScript script;
  ko::ModalScript* previous = ko::GetModalScript();
  ko::SetModalScript(&script);
  CFrameMgr frames;
  EXPECT_EQ(ShowAppMessageTopMost("上方訊息", nullptr, MB_YESNO), IDYES);
  ko::SetModalScript(previous);
  ASSERT_EQ(script.types.size(), 1u);
  EXPECT_EQ(script.texts[0], "上方訊息");
  EXPECT_TRUE(script.types[0] & MB_TOPMOST);
  EXPECT_EQ(script.types[0] & 0x0F, UINT(MB_YESNO));
}

TEST(AppTexts, EditionSubstitutesTheStringId) {
  coretest::UseTestResources();
  coretest::FakeVersionMgr versions;
  CFrameMgr frames;
  frames.SetVersionMgr(&versions);
  EXPECT_EQ(LoadAppString(38882, FALSE), "投資人依延遲報價進行委託者,");
  versions.idMap[38882] = 37098;
  EXPECT_EQ(LoadAppString(38882, FALSE), "交易所");
  EXPECT_EQ(GetPromptText(38882, FALSE), "交易所");
  frames.SetVersionMgr(nullptr);
}

}  // namespace
