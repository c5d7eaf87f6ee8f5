#include <gtest/gtest.h>

#include "app/FrameMgr.h"
#include "app/MainFrame.h"
#include "core/services/ZRHelper.h"
#include "core/ui/colour/ColorSet.h"
#include "core_test_util.h"

namespace {

TEST(ColorSet, SelectSymbolPaletteOfAList) {
  coretest::UseTestResources();
  CColorSet set;
  COLORREF colors[5];
  std::fill(std::begin(colors), std::end(colors), COLORREF(0xABCDEF));
  // The colour at position 1 names list 5: skipped. Components keep their low byte.
  set.LoadSelectSymbolColors(5, colors, 1);
  EXPECT_EQ(colors[0], RGB(1, 2, 3));
  EXPECT_EQ(colors[1], RGB(4, 5, 6));
  EXPECT_EQ(colors[2], RGB(7, 8, 9));
  EXPECT_EQ(colors[3], RGB(10, 0, 10));
  EXPECT_EQ(colors[4], COLORREF(0xABCDEF));  // the list has only four

  COLORREF untouched = 0x123456;
  set.LoadSelectSymbolColors(1, &untouched, 9);  // no such list
  EXPECT_EQ(untouched, COLORREF(0x123456));
}

TEST(ColorSet, PluginHelperUsesTheFirstMainFramesSet) {
  coretest::UseTestResources();
  CZRHelperImp helper;
  helper.Init();
  COLORREF colors[2] = {0, 0};
  helper.LoadSelectSymbolColors(2, colors, 0);  // no frame manager: nothing
  EXPECT_EQ(colors[0], COLORREF(0));
  CFrameMgr fm;
  CMainFrame frame;
  fm.AddMainFrame(&frame);
  EXPECT_EQ(GetOwnerColorSet(nullptr), frame.GetColorSet());
  helper.LoadSelectSymbolColors(2, colors, 0);
  EXPECT_EQ(colors[0], RGB(255, 255, 255));
  EXPECT_EQ(colors[1], RGB(95, 95, 95));
  helper.Term();
}

}  // namespace

TEST(ColorSet, OwnerIsTheMainFrameAboveTheWindow) {
  EXPECT_EQ(GetOwnerColorSet(nullptr), nullptr);  // no frame manager
  CFrameMgr fm;
  CMainFrame first, second;
  fm.AddMainFrame(&first);
  fm.AddMainFrame(&second);
  ASSERT_TRUE(first.CreateEx(0, nullptr, "first", WS_OVERLAPPEDWINDOW, 0, 0, 100, 100, nullptr, nullptr));
  ASSERT_TRUE(second.CreateEx(0, nullptr, "second", WS_OVERLAPPEDWINDOW, 0, 0, 100, 100, nullptr, nullptr));
  CWnd child, stray;
  ASSERT_TRUE(child.CreateEx(0, nullptr, "child", WS_CHILD, 0, 0, 10, 10, second.GetSafeHwnd(), nullptr));
  ASSERT_TRUE(stray.CreateEx(0, nullptr, "stray", WS_OVERLAPPEDWINDOW, 0, 0, 10, 10, nullptr, nullptr));
  EXPECT_EQ(GetOwnerColorSet(&child), second.GetColorSet());
  EXPECT_EQ(GetOwnerColorSet(&second), second.GetColorSet());
  EXPECT_EQ(GetOwnerColorSet(&stray), first.GetColorSet());
  CZRHelperImp helper;
  EXPECT_EQ(helper.GetMainWnd(), &first);
  child.DestroyWindow();
  stray.DestroyWindow();
  second.DestroyWindow();
  first.DestroyWindow();
}
