// The icon buttons: strip cells with their transparent colour, active
// icons, no-focus clicks, checked states, two-state and mode icons,
// printing, and the tooltip control on them.
#include <gtest/gtest.h>

#include "afx.h"
#include "hl_ui_support.h"
#include "koGraphic/koGraphic.h"
#include "koUI/KOIconButton.h"
#include "koUI/KOToolTip.h"
#include "koUtil/BitmapUtil.h"

using namespace kotest;
using hltest::CellColour;
using hltest::RecorderWnd;

namespace {

class koUIIconButtonTest : public hltest::UiFixture {};

HICON CellIcon(int cell, int size) { return CBitmapUtil::LoadAndResizeIcon(57, 16, 16, size, size, cell); }

TEST_F(koUIIconButtonTest, StripCellIsDrawnScaledWithItsTransparentColourClear) {
  RecorderWnd parent;
  ASSERT_TRUE(parent.CreateTop());
  CKOIconButton up;
  ASSERT_TRUE(up.Create("", WS_CHILD | WS_VISIBLE, CRect(10, 10, 42, 42), &parent, 1103));
  ASSERT_TRUE(up.SetBitmap2(55, 16, 16, 24, 24, 3, RGB(192, 192, 192)));
  up.SetXButtonStyle(2, TRUE);
  pump();
  EXPECT_EQ(up.GetImageSize(), CSize(24, 24));
  // The square of cell 3 sits in the middle; the grey around it is clear,
  // so the button face shows there.
  EXPECT_EQ(pixel(up, 16, 16), CellColour(3));
  EXPECT_EQ(pixel(up, 6, 6), ::GetSysColor(COLOR_BTNFACE));

  // A click reaches the parent as BN_CLICKED and leaves the focus alone.
  CEdit edit;
  ASSERT_TRUE(edit.Create(WS_CHILD | WS_VISIBLE | WS_BORDER, CRect(100, 10, 200, 30), &parent, 50));
  edit.SetFocus();
  click(up, 16, 16);
  EXPECT_EQ(parent.Count(WM_COMMAND, BN_CLICKED), 1);
  for (const auto& n : parent.Of(WM_COMMAND)) {
    if (n.code == BN_CLICKED) {
      EXPECT_EQ(n.id, 1103u);
    }
  }
  EXPECT_EQ(::GetFocus(), edit.m_hWnd);
  up.SetNoFocus(FALSE);
  advance(1000);  // not a double click
  click(up, 16, 16);
  EXPECT_EQ(::GetFocus(), up.m_hWnd);
  EXPECT_EQ(parent.Count(WM_COMMAND, BN_CLICKED), 2);
}

TEST_F(koUIIconButtonTest, ActiveIconShowsUnderTheMouseAndWhenChecked) {
  RecorderWnd parent;
  ASSERT_TRUE(parent.CreateTop());
  CKOIconButton b;
  ASSERT_TRUE(b.Create("", WS_CHILD | WS_VISIBLE, CRect(10, 10, 34, 34), &parent, 9085));
  HICON normal = CellIcon(1, 16), active = CellIcon(2, 16);
  ASSERT_TRUE(b.SetActiveIcon(CSize(16, 16), active, CSize(16, 16), normal));
  ::DestroyIcon(normal);
  ::DestroyIcon(active);
  b.SetStyle(1);
  pump();
  EXPECT_EQ(pixel(b, 12, 12), CellColour(1));
  move(b, 12, 12);
  pump();
  EXPECT_EQ(pixel(b, 12, 12), CellColour(2));
  move(parent, 300, 200);
  pump();
  EXPECT_EQ(pixel(b, 12, 12), CellColour(1));
  b.SetCheck(1);
  pump();
  EXPECT_EQ(b.GetCheck(), 1);
  EXPECT_EQ(pixel(b, 12, 12), CellColour(2));
  b.SetUseActiveIcon(FALSE);
  pump();
  EXPECT_EQ(pixel(b, 12, 12), CellColour(1));
}

TEST_F(koUIIconButtonTest, TwoStateButtonShowsItsStateImageAndTogglesWhenAsked) {
  RecorderWnd parent;
  ASSERT_TRUE(parent.CreateTop());
  CKOTwoStateBtn zoom, order;
  ASSERT_TRUE(zoom.Create("", WS_CHILD | WS_VISIBLE, CRect(10, 10, 30, 30), &parent, 1102));
  ASSERT_TRUE(order.Create("", WS_CHILD | WS_VISIBLE, CRect(40, 10, 60, 30), &parent, 1103));
  ASSERT_TRUE(zoom.InitBitmapByIdx(57, CSize(16, 16), CSize(16, 16), 4, false));
  ASSERT_TRUE(order.InitBitmapByColorStyle(57, CSize(16, 16), 2));  // cells 4 and 5
  pump();
  EXPECT_EQ(pixel(zoom, 10, 10), CellColour(4));
  click(zoom, 10, 10);
  EXPECT_EQ(zoom.GetCheck(), 0) << "the owner sets the state";
  EXPECT_EQ(parent.Count(WM_COMMAND, BN_CLICKED), 1);
  zoom.SetCheck(1);
  pump();
  EXPECT_EQ(pixel(zoom, 10, 10), CellColour(5));
  ASSERT_TRUE(order.InitBitmapByIdx(57, CSize(16, 16), CSize(16, 16), 6, true));
  click(order, 10, 10);
  pump();
  EXPECT_EQ(order.GetCheck(), 1);
  EXPECT_EQ(pixel(order, 10, 10), CellColour(7));
  CZRMemDC mem;
  CDC* dc = mem.GetDC(CSize(20, 20));
  zoom.Printing(dc);
  EXPECT_EQ(dc->GetPixel(10, 10), CellColour(5));
}

TEST_F(koUIIconButtonTest, TextAndModeButtonsDrawTheirStates) {
  RecorderWnd parent;
  ASSERT_TRUE(parent.CreateTop());
  CKOTwoStateTextBtn day;
  ASSERT_TRUE(day.Create("日", WS_CHILD | WS_VISIBLE | BS_CENTER, CRect(10, 10, 50, 30), &parent, 13001));
  day.SetTowStateFaceColor(RGB(10, 10, 10), RGB(0, 90, 200));
  day.SetTwoStateTextColor(RGB(200, 200, 200), RGB(255, 255, 255));
  day.SetTowStateBorderColor(RGB(60, 60, 60), RGB(0, 60, 150));
  pump();
  EXPECT_EQ(pixel(day, 3, 3), RGB(10, 10, 10));
  EXPECT_EQ(pixel(day, 0, 0), RGB(60, 60, 60));
  day.SetCheck(true);
  pump();
  EXPECT_TRUE(day.GetCheck());
  EXPECT_EQ(pixel(day, 3, 3), RGB(0, 90, 200));

  CImageList images;
  ASSERT_TRUE(images.Create(57, 16, 1, RGB(192, 192, 192)));
  CKOModeIcon icons[2];
  for (int i = 0; i < 2; ++i) {
    ASSERT_TRUE(icons[i].Create(nullptr, "", WS_CHILD | WS_VISIBLE, CRect(60 + 40 * i, 10, 96 + 40 * i, 46), &parent,
                                1103 + i));
    ASSERT_TRUE(icons[i].SetImage(&images, 8 + i, CSize(16, 16)));
  }
  icons[1].SetCheck(1);
  pump();
  EXPECT_EQ(pixel(icons[0], 18, 18), CellColour(8));
  EXPECT_EQ(pixel(icons[1], 18, 18), CellColour(9));
  EXPECT_EQ(pixel(icons[1], 0, 0), ::GetSysColor(COLOR_HIGHLIGHT));
  EXPECT_NE(pixel(icons[0], 0, 0), ::GetSysColor(COLOR_HIGHLIGHT));
  parent.notes.clear();
  click(icons[0], 18, 18);
  EXPECT_EQ(parent.Count(WM_COMMAND, BN_CLICKED), 1);
  EXPECT_EQ(parent.Of(WM_COMMAND)[0].id, 1103u);
  EXPECT_TRUE(snapshot(parent, hltest::SnapshotPath("koUI_buttons")));
}

TEST_F(koUIIconButtonTest, PrintingDrawsTheCellAtTheOriginAndAdjustFitsTheButton) {
  RecorderWnd parent;
  ASSERT_TRUE(parent.CreateTop());
  CKOIconButton b;
  ASSERT_TRUE(b.Create("", WS_CHILD | WS_VISIBLE, CRect(10, 10, 30, 30), &parent, 9284));
  CZRMemDC mem;
  CDC* dc = mem.GetDC(CSize(40, 40));
  dc->FillSolidRect(0, 0, 40, 40, RGB(0, 0, 0));
  b.Printing(dc, 57, 16, 16, 9);
  EXPECT_EQ(dc->GetPixel(9, 9), CellColour(9));
  EXPECT_EQ(dc->GetPixel(1, 1), ::GetSysColor(COLOR_BTNFACE));
  EXPECT_EQ(dc->GetPixel(25, 25), RGB(0, 0, 0));
  b.Printing2(dc, 57, 16, 16, 8, 8, 10);
  EXPECT_EQ(dc->GetPixel(10, 10), CellColour(10));
  ASSERT_TRUE(b.AdjustBtnSize(57, CSize(16, 16), CSize(20, 20), 6, 2));
  EXPECT_EQ(b.GetImageSize(), CSize(14, 14));
  EXPECT_EQ(b.GetShowOption(), 2);
}

TEST_F(koUIIconButtonTest, ToolTipShowsTheTextOfTheWindowUnderTheMouse) {
  RecorderWnd parent;
  ASSERT_TRUE(parent.CreateTop());
  CKOIconButton search;
  ASSERT_TRUE(search.Create("", WS_CHILD | WS_VISIBLE, CRect(10, 10, 34, 34), &parent, 1101));
  CKOToolTip tip;
  ASSERT_TRUE(tip.Create(&parent, 0));
  ASSERT_TRUE(tip.AddWindowTool(&search, "商品查詢"));
  EXPECT_EQ(hover(search, 10, 10), "商品查詢");
  ASSERT_TRUE(tip.AddWindowTool(&search, "向上移動"));  // a new text for the same window
  EXPECT_EQ(tip.GetToolCount(), 1);
  move(parent, 300, 200);
  advance(1000);
  EXPECT_EQ(hover(search, 12, 12), "向上移動");
  CRect area(100, 100, 150, 130);
  ASSERT_TRUE(tip.AddRectTool(&parent, "區域", &area, 7));
  EXPECT_EQ(tip.GetToolCount(), 2);
  move(parent, 300, 200);
  advance(1000);
  EXPECT_EQ(hover(parent, 120, 110), "區域");
  tip.ClearAllToolTip();
  EXPECT_EQ(tip.GetToolCount(), 0);
}

}  // namespace
