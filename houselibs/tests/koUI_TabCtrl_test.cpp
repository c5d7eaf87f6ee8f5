// The tab strips: CMultiDocTabCtrl with its owner notices (selection and
// the two right-click menus), scrolling and printing; CKOTabCtrl with its
// tag bitmaps, layout, selection notice, scroll, menu and rotation.
#include <gtest/gtest.h>

#include "afx.h"
#include "hl_ui_support.h"
#include "koGraphic/koGraphic.h"
#include "koUI/KOTabCtrl.h"
#include "koUI/MultiDocTabCtrl.h"

using namespace kotest;
using hltest::RecorderWnd;

namespace {

class koUITabTest : public hltest::UiFixture {};

// Records the owner's notices with the point the right-click messages carry.
class TabOwner : public RecorderWnd {
 public:
  std::vector<CPoint> points;

 protected:
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override {
    if (message == MDTN_TABMENU || message == MDTN_BARMENU) points.push_back(*reinterpret_cast<POINT*>(wParam));
    return RecorderWnd::WindowProc(message, wParam, lParam);
  }
};

TEST_F(koUITabTest, MultiDocTabsTellTheOwnerOfChoicesAndRightClicks) {
  TabOwner owner;
  ASSERT_TRUE(owner.CreateTop(500, 200));
  CMultiDocTabCtrl tabs(0);
  ASSERT_TRUE(tabs.Create(WS_CHILD | WS_VISIBLE | WS_CLIPCHILDREN, CRect(10, 100, 410, 124), &owner, 9401));
  tabs.SetOwner(&owner);
  for (const char* name : {"大盤", "自選股", "技術分析"}) tabs.InsertTab(tabs.GetTabItemCount(), name);
  tabs.RecalcLayout();
  tabs.SetCurSel(0, FALSE);
  COLORREF colours[5] = {RGB(255, 255, 255), RGB(0, 0, 0), RGB(200, 200, 200), RGB(60, 60, 60), RGB(220, 220, 220)};
  tabs.SetColorStyle(colours, 5);
  tabs.SetSysColorStyle(2);
  EXPECT_TRUE(tabs.IsHorizontalTab());
  pump();
  CRect second = tabs.GetTabRect(1);
  ASSERT_FALSE(second.IsRectEmpty());
  click(tabs, second.CenterPoint().x, second.CenterPoint().y);
  EXPECT_EQ(tabs.GetCurSel(), 1);
  ASSERT_EQ(owner.Of(MDTN_SELCHANGE).size(), 1u);
  EXPECT_EQ(owner.Of(MDTN_SELCHANGE)[0].wParam, 1u);
  click(tabs, second.CenterPoint().x, second.CenterPoint().y);  // already current: no notice
  EXPECT_EQ(owner.Of(MDTN_SELCHANGE).size(), 1u);

  mouse_down(tabs, second.CenterPoint().x, 5, kRight);
  mouse_up(tabs, second.CenterPoint().x, 5, kRight);
  mouse_down(tabs, 390, 5, kRight);
  mouse_up(tabs, 390, 5, kRight);
  ASSERT_EQ(owner.Of(MDTN_TABMENU).size(), 1u);
  ASSERT_EQ(owner.Of(MDTN_BARMENU).size(), 1u);
  ASSERT_EQ(owner.points.size(), 2u);
  EXPECT_EQ(owner.points[0], CPoint(10 + second.CenterPoint().x, 105)) << "owner client coordinates";
  EXPECT_EQ(owner.points[1], CPoint(400, 105));

  EXPECT_EQ(hover(tabs, second.CenterPoint().x, 10), "自選股");
  EXPECT_TRUE(tabs.ChangeName("個股", 1));
  EXPECT_STREQ(tabs.GetTabItem(1), "個股");
  EXPECT_TRUE(snapshot(owner, hltest::SnapshotPath("koUI_multidoctabs")));
  EXPECT_TRUE(tabs.DeleteTab(0));
  EXPECT_EQ(tabs.GetCurSel(), 0);
  EXPECT_EQ(tabs.GetTabItemCount(), 2);
}

TEST_F(koUITabTest, MultiDocTabsScrollWhenTheyDoNotFitAndPrintScaled) {
  TabOwner owner;
  ASSERT_TRUE(owner.CreateTop(500, 200));
  CMultiDocTabCtrl tabs(1);
  ASSERT_TRUE(tabs.Create(WS_CHILD | WS_VISIBLE, CRect(0, 0, 200, 20), &owner, 1));
  for (int i = 0; i < 10; ++i) {
    CString name;
    name.Format("頁面 %d", i + 1);
    tabs.InsertTab(i, name);
  }
  tabs.RecalcLayout();
  EXPECT_TRUE(tabs.GetTabRect(9).IsRectEmpty());
  tabs.SetActiveTab(9);
  EXPECT_EQ(tabs.GetCurSel(), 9);
  EXPECT_FALSE(tabs.GetTabRect(9).IsRectEmpty());
  EXPECT_TRUE(tabs.GetTabRect(0).IsRectEmpty());
  // The back arrow brings earlier tabs into view.
  click(tabs, 200 - 30, 10);
  pump();
  EXPECT_TRUE(tabs.GetTabRect(9).IsRectEmpty() || !tabs.GetTabRect(8).IsRectEmpty());

  CZRMemDC mem;
  CDC* dc = mem.GetDC(CSize(600, 100));
  dc->FillSolidRect(0, 0, 600, 100, RGB(1, 2, 3));
  tabs.MoveWindow(50, 10, 200, 20);
  tabs.Printing(dc, 2.0);
  EXPECT_EQ(dc->GetPixel(99, 19), RGB(1, 2, 3));
  EXPECT_NE(dc->GetPixel(105, 25), RGB(1, 2, 3));
  EXPECT_NE(dc->GetPixel(495, 55), RGB(1, 2, 3));
  EXPECT_EQ(dc->GetPixel(505, 65), RGB(1, 2, 3));
}

TEST_F(koUITabTest, KOTabStripSelectsScrollsAndRotates) {
  RecorderWnd parent;
  ASSERT_TRUE(parent.CreateTop(400, 200));
  CKOTabCtrl strip;
  ASSERT_TRUE(strip.Create(WS_CHILD | WS_VISIBLE, CRect(0, 0, 300, 20), &parent, 9220));
  strip.SetBKColor(1, RGB(236, 236, 236));
  strip.SetTabBitmap(2);
  for (const char* name : {"委買", "委賣", "成交"}) strip.InsertTab(strip.GetTabCount(), name, 1);
  strip.SetCurSel(0);
  pump();
  EXPECT_EQ(strip.GetTabCount(), 3);
  EXPECT_EQ(strip.GetCurSel(), 0);
  EXPECT_EQ(CKOTabCtrl::TagBitmapCount(), 42);
  CRect body;
  // The second tab's body begins after two separators and the first body.
  int hit = -1;
  for (int x = 0; x < 300 && hit != 1; ++x) hit = strip.HitTestTab(CPoint(x, 10), &body);
  ASSERT_EQ(hit, 1);
  click(strip, body.CenterPoint().x, 10);
  EXPECT_EQ(strip.GetCurSel(), 1);
  ASSERT_EQ(parent.Count(WM_COMMAND, TCN_KOSELCHANGE), 1);
  EXPECT_EQ(parent.Of(WM_COMMAND)[0].id, 9220u);
  // The current body is drawn from the accent of tag 2 (green).
  EXPECT_EQ(pixel(strip, body.left + 2, 2), RGB(40, 150, 70));
  strip.SetCurSel(2, FALSE);  // no notice when not asked
  EXPECT_EQ(parent.Count(WM_COMMAND, TCN_KOSELCHANGE), 1);

  // Rotation moves on every five seconds and tells the parent.
  strip.SetTabRotate(1);
  advance(ROTATE_INTERVAL_MS);
  EXPECT_EQ(strip.GetCurSel(), 0);
  advance(ROTATE_INTERVAL_MS);
  EXPECT_EQ(strip.GetCurSel(), 1);
  EXPECT_EQ(parent.Count(WM_COMMAND, TCN_KOSELCHANGE), 3);
  strip.SetTabRotate(0);
  advance(ROTATE_INTERVAL_MS * 2);
  EXPECT_EQ(strip.GetCurSel(), 1);
  EXPECT_TRUE(snapshot(parent, hltest::SnapshotPath("koUI_kotabs")));
}

TEST_F(koUITabTest, KOTabStripOverflowShowsButtonsAndTheMenuPicksATab) {
  RecorderWnd parent;
  ASSERT_TRUE(parent.CreateTop(400, 200));
  CKOTabCtrl strip;
  ASSERT_TRUE(strip.Create(WS_CHILD | WS_VISIBLE, CRect(0, 0, 160, 20), &parent, 8891));
  for (int i = 0; i < 8; ++i) {
    CString name;
    name.Format("類股%d", i);
    strip.InsertTab(i, name, 1);
  }
  strip.SetShowRotationBtn(TRUE);
  pump();
  CKOIconButton* menu = strip.GetScrollButton(CKOTabCtrl::kBtnMenu);
  ASSERT_TRUE(menu->IsWindowVisible());
  EXPECT_TRUE(strip.GetRotationButton()->IsWindowVisible());
  ScriptPopupMenu(6);  // the sixth entry: tab 5
  click(*menu, 5, 5);
  pump();
  EXPECT_EQ(strip.GetCurSel(), 5);
  EXPECT_EQ(parent.Count(WM_COMMAND, TCN_KOSELCHANGE), 1);
  CRect r;
  EXPECT_EQ(strip.HitTestTab(CPoint(1, 10), &r), 5) << "the chosen tab comes first in view";
  CKOIconButton* prev = strip.GetScrollButton(CKOTabCtrl::kBtnPrev);
  for (int i = 0; i < 5; ++i) {
    click(*prev, 5, 5);
    advance(600);
  }
  EXPECT_EQ(strip.HitTestTab(CPoint(12, 10), &r), 0) << "back at the first tab";
  EXPECT_LT(strip.GetCurSel(), 5) << "the current tab stays in view";
  // Printing draws the strip with its buttons.
  CZRMemDC mem;
  CDC* dc = mem.GetDC(CSize(160, 20));
  dc->FillSolidRect(0, 0, 160, 20, RGB(1, 2, 3));
  strip.Printing(dc);
  EXPECT_NE(dc->GetPixel(150, 10), RGB(1, 2, 3));
}

}  // namespace
