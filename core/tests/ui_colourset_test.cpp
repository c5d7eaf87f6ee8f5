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
