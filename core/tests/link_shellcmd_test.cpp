#include <gtest/gtest.h>

#include "alerts/ShellCmdData.h"
#include "core/link/ShellCmdAction.h"
#include "core_test_util.h"
#include "pages/menu/MainMenuMgr.h"

namespace {

class ShellCmdTest : public ::testing::Test {
 protected:
  void SetUp() override { coretest::InitApp("TW", "KOPUS"); }
  bool Run(const char* text) {
    CShellCmdData d;
    if (!d.Parse(text)) return false;
    return CShellCmdAction::GetInstance().Execute(&d, &frame, &app);
  }
  coretest::RecordingFrame frame;
  coretest::FakeApp app;
};

TEST_F(ShellCmdTest, ParsesVerbsAndExtensions) {
  struct Case { const char* text; int cond, group; UINT cmd; const char* arg; const char* ver; } cases[] = {
      {"kov2,tick,2330.TW", 1, 2, 9, "2330.TW", "2"}, {"x,K,2330.TW", 1, 2, 10, "2330.TW", ""},
      {"c:\\a\\b.KPG", 1, 1, 2, "c:\\a\\b.KPG", ""},   {"f.btreport", 2, 1, 7, "f.btreport", ""},
      {"f.ksrx", 2, 1, 5, "f.ksrx", ""},             {"v1,pw,action,execk?2330.TW", 1, 3, 13, "execk?2330.TW", "1"},
  };
  for (const auto& c : cases) {
    CShellCmdData d;
    ASSERT_TRUE(d.Parse(c.text)) << c.text;
    EXPECT_EQ(d.nCondition, c.cond) << c.text;
    EXPECT_EQ(d.nGroup, c.group) << c.text;
    EXPECT_EQ(d.nCommand, c.cmd) << c.text;
    EXPECT_EQ(d.strArgument, c.arg) << c.text;
    EXPECT_EQ(d.strVersion, c.ver) << c.text;
  }
  CShellCmdData d;
  EXPECT_FALSE(d.Parse("x,pw,other,y"));
  EXPECT_FALSE(d.Parse("file.txt"));
}

TEST_F(ShellCmdTest, FilesPagesAndPlugins) {
  coretest::RecordingModule editor;
  app.modules[2] = &editor;
  EXPECT_TRUE(Run("a.koo"));
  EXPECT_TRUE(Run("b.ksl"));
  EXPECT_TRUE(Run("c.kpg"));
  frame.ready = FALSE;
  EXPECT_FALSE(Run("d.kpg"));  // no ready view: nothing opened
  EXPECT_TRUE(Run("s.lmb"));
  EXPECT_TRUE(Run("r.btreport"));
  EXPECT_FALSE(Run("x.kst"));  // no strategy module
  EXPECT_TRUE(Run("v,tick,2330.TW"));
  EXPECT_TRUE(Run("v,k,2330.TW"));
  EXPECT_FALSE(Run("v,k,"));
  EXPECT_EQ(frame.calls, (std::vector<CString>{"import:a.koo", "list:b.ksl", "open:c.kpg", "key1:2330.TW",
                                                "key0:2330.TW"}));
  EXPECT_EQ(editor.actions, (std::vector<std::string>{"12:0|s.lmb", "12:1|r.btreport"}));
  CShellCmdData unknown;
  unknown.nGroup = 2;
  unknown.nCommand = 99;
  EXPECT_FALSE(CShellCmdAction::GetInstance().Execute(&unknown, &frame, &app));
  EXPECT_FALSE(CShellCmdAction::GetInstance().Execute(nullptr, &frame, &app));
}

TEST_F(ShellCmdTest, CompanionActionsOnlyInTheUsEdition) {
  EXPECT_TRUE(Run("v,pw,Action,openpage?12"));
  EXPECT_TRUE(Run("v,pw,ACTION,ExecTick?2330.TW"));
  EXPECT_FALSE(Run("v,pw,Action,execk"));
  EXPECT_TRUE(Run("v,pw,Action,other?x"));
  EXPECT_EQ(frame.calls, (std::vector<CString>{"page:12", "key1:2330.TW"}));
  theApp.m_strAppID = "KOP";
  CShellCmdData d;
  d.nGroup = 3;
  d.nCommand = 13;
  d.strArgument = "openpage?1";
  EXPECT_FALSE(CShellCmdAction::GetInstance().Execute(&d, &frame, &app));
}

TEST_F(ShellCmdTest, WebPagesAndNotesLink) {
  CMainMenuMgr menu;
  menu.SetUrlItem(110, "http://info/?id=%s&amp;c=%s&s=%s");
  menu.SetUrlItem(10, "http://industry/%s");
  EXPECT_TRUE(Run("v,baseinfo,2330.TW"));
  EXPECT_TRUE(Run("v,industry,G24"));
  ASSERT_EQ(frame.calls.size(), 2u);
  EXPECT_EQ(frame.calls[0].Left(17), "url:http://info/?");
  EXPECT_EQ(frame.calls[0].Right(10), "&s=2330.TW");
  EXPECT_EQ(frame.calls[0].Find("c="), -1);
  EXPECT_EQ(frame.calls[1], "url:http://industry/G24");

  EXPECT_TRUE(Run("1.0,km,http://note/1"));  // the version comes from a first field without "v"
  EXPECT_EQ(frame.calls.back(), "notes");
  EXPECT_EQ(TakeNotesLinkText(), "");  // version "" is not 1.0
  SetNotesLinkText("1.0,http://note/2");
  EXPECT_EQ(TakeNotesLinkText(), "http://note/2");
  EXPECT_EQ(TakeNotesLinkText(), "");
}

}  // namespace
