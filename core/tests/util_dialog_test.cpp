#include <gtest/gtest.h>

#include "core/util/DialogUtil.h"
#include "core_test_util.h"

namespace {

TEST(DialogUtil, AmpersandsAndShowStates) {
  EXPECT_EQ(EscapeAmpersands("A&B"), "A&&B");
  EXPECT_EQ(EscapeAmpersands(""), "");
  EXPECT_EQ(EscapeAmpersands("買&賣&&"), "買&&賣&&&&");

  EXPECT_EQ(IsWindowInShowState(nullptr, SW_SHOWMINIMIZED, TRUE), 0);
  CWnd w;
  ASSERT_TRUE(w.CreateEx(0, nullptr, "w", WS_OVERLAPPEDWINDOW, 0, 0, 100, 100, nullptr, nullptr));
  w.ShowWindow(SW_SHOWNORMAL);
  EXPECT_EQ(IsWindowInShowState(&w, SW_SHOWMINIMIZED, TRUE), 0);
  w.ShowWindow(SW_SHOWMINIMIZED);
  EXPECT_EQ(IsWindowInShowState(&w, SW_SHOWMINIMIZED, FALSE), 1);
  EXPECT_TRUE(w.IsIconic());
  EXPECT_EQ(IsWindowInShowState(&w, SW_SHOWMINIMIZED, TRUE), 1);
  EXPECT_FALSE(w.IsIconic());
  w.DestroyWindow();

  EXPECT_EQ(ShowTradeHtmlNotice(nullptr, "t", 10004, "DodazIvoduMsg"), 0);  // no frame manager
}

}  // namespace
