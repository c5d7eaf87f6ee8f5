#include <gtest/gtest.h>
#include <unistd.h>

#include "app/MainFrame.h"
#include "core/util/ProcessUtil.h"
#include "core_test_util.h"
#include "pages/status/KOStatusBar.h"

namespace {

TEST(ProcessUtil, EndsTheUsersProcessesOfAProgram) {
  std::string name = "kokilltest" + std::to_string(getpid());
  auto dir = coretest::FreshDir();
  std::filesystem::copy_file("/bin/sleep", dir / name);
  HANDLE a = ko::StartProcess({(dir / name).string(), "60"});
  HANDLE b = ko::StartProcess({(dir / name).string(), "60"});
  ASSERT_TRUE(a && b);
  HANDLE found = FindProcessByName(CString(name.c_str()) + ".EXE");
  ASSERT_NE(found, nullptr);
  CloseHandle(found);
  EXPECT_TRUE(KillProcessesByName(name.c_str(), 5000));
  EXPECT_EQ(FindProcessByName(name.c_str()), nullptr);
  EXPECT_EQ(WaitForSingleObject(a, 5000), WAIT_OBJECT_0);
  EXPECT_EQ(WaitForSingleObject(b, 5000), WAIT_OBJECT_0);
  CloseHandle(a);
  CloseHandle(b);
  EXPECT_TRUE(KillProcessesByName("no-such-program-here.exe", 10));
  // This process is never among the ones to end.
  EXPECT_EQ(OpenProcessById(DWORD(getpid())), nullptr);
}

TEST(ProcessUtil, PaneKindsAndEdition) {
  theApp.m_strAppID = "KOP";
  theApp.SetTradeMode(0);
  theApp.m_setHiddenPaneKinds.clear();
  EXPECT_TRUE(IsPaneKindHidden(14));
  EXPECT_TRUE(IsPaneKindHidden(15));
  EXPECT_TRUE(IsPaneKindHidden(17));
  EXPECT_FALSE(IsPaneKindHidden(11));
  theApp.SetTradeMode(2);
  EXPECT_FALSE(IsPaneKindHidden(17));
  // The US edition's hidden kinds.
  theApp.m_setHiddenPaneKinds = {1, 4, 10, 12, 13, 16};
  EXPECT_TRUE(IsPaneKindHidden(10));
  EXPECT_FALSE(IsPaneKindHidden(11));
  EXPECT_FALSE(IsPaneKindHidden(17));
  theApp.m_setHiddenPaneKinds.clear();
  theApp.SetTradeMode(0);
  EXPECT_TRUE(IsNotUsEdition());
  theApp.m_strAppID = "KOPUS";
  EXPECT_FALSE(IsNotUsEdition());
  theApp.m_strAppID = "KOP";
}

TEST(ProcessUtil, PageCommandsOnSpecialPages) {
  CMainFrame frame;
  EXPECT_EQ(CanRunPageCommand(6001, nullptr, nullptr), 1);
  EXPECT_EQ(CanRunPageCommand(6001, &frame, nullptr), 1);  // no status bar
  CKOStatusBar bar;
  frame.SetStatusBar(&bar);
  frame.SetActivePageIndex(2);
  bar.SetPageTabKind(2, 3);
  EXPECT_EQ(CanRunPageCommand(6001, &frame, nullptr), 0);
  EXPECT_EQ(CanRunPageCommand(6002, &frame, nullptr), 0);
  EXPECT_EQ(CanRunPageCommand(6003, &frame, nullptr), 1);
  bar.SetPageTabKind(2, 1);
  EXPECT_EQ(CanRunPageCommand(6001, &frame, nullptr), 1);
}

TEST(ProcessUtil, SegmentDescriptors) {
  std::vector<DescriptorSegment> s;
  ParseSegmentDescriptor("A[1;T;x,y]B[2;1,2]", s);
  ASSERT_EQ(s.size(), 4u);
  EXPECT_EQ(s[0].kind, 0);
  EXPECT_EQ(s[0].text, "A");
  EXPECT_EQ(s[1].kind, 1);
  EXPECT_EQ(s[1].text, "T");
  EXPECT_EQ(s[1].values, (std::vector<CString>{"x", "y"}));
  EXPECT_EQ(s[2].text, "B");
  EXPECT_EQ(s[3].kind, 2);
  EXPECT_EQ(s[3].values, (std::vector<CString>{"1", "2"}));
  ParseSegmentDescriptor("plain text", s);
  ASSERT_EQ(s.size(), 1u);
  EXPECT_EQ(s[0].text, "plain text");
  ParseSegmentDescriptor("[3;a;b]", s);
  EXPECT_TRUE(s.empty());
  s.push_back(DescriptorSegment());
  EXPECT_EQ(ParseSegmentDescriptor("", s), 0);
  EXPECT_EQ(s.size(), 1u);  // untouched
}

}  // namespace
