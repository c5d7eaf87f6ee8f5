// CFlatScrollbar: notices for arrows, pages and the thumb through the mouse,
// the 32-bit track position, the zoomable thumb, colours and printing.
#include <gtest/gtest.h>

#include "afx.h"
#include "hl_ui_support.h"
#include "koGraphic/koGraphic.h"
#include "koUI/FlatScrollbar.h"

using namespace kotest;
using hltest::RecorderWnd;

namespace {

class koUIFlatScrollbarTest : public hltest::UiFixture {};

std::vector<UINT> Codes(const RecorderWnd& w, UINT msg) {
  std::vector<UINT> out;
  for (const auto& n : w.Of(msg)) out.push_back(LOWORD(n.wParam));
  return out;
}

TEST_F(koUIFlatScrollbarTest, ArrowsPagesAndThumbNotifyTheParent) {
  RecorderWnd parent;
  ASSERT_TRUE(parent.CreateTop());
  CFlatScrollbar bar;
  ASSERT_TRUE(bar.Create(nullptr, nullptr, WS_CHILD | WS_VISIBLE | SBS_VERT, CRect(10, 10, 26, 210), &parent, 7600,
                         0, 1));
  EXPECT_TRUE(bar.IsVertical());
  SCROLLINFO si{sizeof si, SIF_ALL, 0, 1000000, 100000, 0, 0};
  bar.SetScrollInfo(&si, TRUE, 1000001);
  EXPECT_EQ(bar.GetTotal(), 1000001);
  pump();
  CRect up = bar.GetArrowRect(TRUE), down = bar.GetArrowRect(FALSE), thumb = bar.GetThumbRect();
  EXPECT_EQ(up, CRect(0, 0, 16, 16));
  EXPECT_EQ(down, CRect(0, 184, 16, 200));
  EXPECT_EQ(thumb.top, 16);

  click(bar, 8, 8);
  click(bar, 8, 192);
  click(bar, 8, 150);  // below the thumb
  EXPECT_EQ(Codes(parent, WM_VSCROLL), (std::vector<UINT>{SB_LINEUP, SB_ENDSCROLL, SB_LINEDOWN, SB_ENDSCROLL,
                                                           SB_PAGEDOWN, SB_ENDSCROLL}));
  EXPECT_EQ(HWND(parent.Of(WM_VSCROLL)[0].lParam), bar.m_hWnd);
  EXPECT_EQ(bar.GetScrollPos(), 0) << "the parent moves the position";

  // Dragging the thumb: tracking with a 32-bit track position, then the
  // final position.
  parent.notes.clear();
  int y0 = thumb.top + 2;
  std::vector<int> tracks;
  mouse_down(bar, 8, y0);
  for (int y : {y0 + 40, y0 + 80}) {
    move(bar, 8, y);
    pump();
    SCROLLINFO t{sizeof t, SIF_TRACKPOS};
    bar.GetScrollInfo(&t);
    tracks.push_back(t.nTrackPos);
  }
  mouse_up(bar, 8, y0 + 80);
  pump();
  auto codes = Codes(parent, WM_VSCROLL);
  ASSERT_EQ(codes.size(), 4u);
  EXPECT_EQ(codes[0], UINT(SB_THUMBTRACK));
  EXPECT_EQ(codes[2], UINT(SB_THUMBPOSITION));
  EXPECT_EQ(codes[3], UINT(SB_ENDSCROLL));
  EXPECT_GT(tracks[0], 65535) << "beyond 16 bits";
  EXPECT_GT(tracks[1], tracks[0]);
  EXPECT_EQ(HIWORD(parent.Of(WM_VSCROLL)[2].wParam), WORD(tracks[1]));

  // Disabled arrows do nothing.
  parent.notes.clear();
  bar.EnableScrollBar(ESB_DISABLE_UP);
  click(bar, 8, 8);
  EXPECT_EQ(Codes(parent, WM_VSCROLL), (std::vector<UINT>{SB_ENDSCROLL}));
}

TEST_F(koUIFlatScrollbarTest, HeldArrowsRepeatOnTheClock) {
  RecorderWnd parent;
  ASSERT_TRUE(parent.CreateTop());
  CFlatScrollbar bar;
  ASSERT_TRUE(bar.Create(nullptr, nullptr, WS_CHILD | WS_VISIBLE, CRect(0, 0, 200, 16), &parent, 1, 1, 0));
  EXPECT_FALSE(bar.IsVertical());
  bar.SetScrollRange(0, 100);
  mouse_down(bar, 195, 8);  // right arrow
  advance(400 + 50 * 3);
  mouse_up(bar, 195, 8);
  pump();
  auto codes = Codes(parent, WM_HSCROLL);
  EXPECT_EQ(std::count(codes.begin(), codes.end(), UINT(SB_LINEDOWN)), 5);
  EXPECT_EQ(codes.back(), UINT(SB_ENDSCROLL));
}

TEST_F(koUIFlatScrollbarTest, ZoomableThumbSendsItsGripDrags) {
  RecorderWnd parent;
  ASSERT_TRUE(parent.CreateTop(400, 200));
  CFlatScrollbar bar;
  ASSERT_TRUE(bar.Create(nullptr, nullptr, WS_CHILD | WS_VISIBLE, CRect(0, 0, 216, 16), &parent, 9783, 1, 0));
  SCROLLINFO si{sizeof si, SIF_ALL, 0, 199, 50, 100, 0};  // track 184 px for 200 units
  bar.SetScrollInfo(&si);
  bar.SetHThumbZoomable(TRUE);
  pump();
  CRect thumb = bar.GetThumbRect();
  ASSERT_GE(thumb.Width(), 12);
  drag(bar, CPoint(thumb.left + 1, 8), CPoint(thumb.left - 45, 8), kLeft, 3);
  auto drags = parent.Of(FSB_RANGEDRAG_MSG);
  ASSERT_FALSE(drags.empty());
  long total = 0;
  for (const auto& n : drags) {
    EXPECT_EQ(n.wParam, 0u);
    total += long(n.lParam);
  }
  EXPECT_NEAR(total, 46 * 200 / 184, 2);
  parent.notes.clear();
  double_click(bar, thumb.right - 2, 8);
  ASSERT_EQ(parent.Of(FSB_RANGEDRAG_MSG).size(), 1u);
  EXPECT_EQ(parent.Of(FSB_RANGEDRAG_MSG)[0].wParam, 3u);
}

TEST_F(koUIFlatScrollbarTest, ColourStylesPaintAndPrint) {
  RecorderWnd parent;
  ASSERT_TRUE(parent.CreateTop(200, 240));
  CFlatScrollbar dark, light;
  ASSERT_TRUE(dark.Create(nullptr, nullptr, WS_CHILD | WS_VISIBLE | SBS_VERT, CRect(10, 10, 26, 210), &parent, 1, 0, 0));
  ASSERT_TRUE(light.Create(nullptr, nullptr, WS_CHILD | WS_VISIBLE | SBS_VERT, CRect(40, 10, 56, 210), &parent, 2, 0, 1));
  SCROLLINFO si{sizeof si, SIF_ALL, 0, 99, 20, 40, 0};
  dark.SetScrollInfo(&si);
  light.SetScrollInfo(&si);
  pump();
  COLORREF darkBg = pixel(dark, 8, 190), lightBg = pixel(light, 8, 190);
  EXPECT_NE(darkBg, lightBg);
  CRect thumb = dark.GetThumbRect();
  EXPECT_NE(pixel(dark, 8, thumb.CenterPoint().y), darkBg);
  dark.ColorSetChange(-1);  // no change
  EXPECT_EQ(dark.GetColorStyle(), 0);
  dark.ColorSetChange(1);
  pump();
  EXPECT_EQ(pixel(dark, 8, 190), lightBg);
  // Printing draws the same picture into another DC.
  CZRMemDC mem;
  CDC* dc = mem.GetDC(CSize(16, 200));
  light.Printing(dc);
  EXPECT_EQ(dc->GetPixel(8, 190), lightBg);
  EXPECT_EQ(dc->GetPixel(8, thumb.CenterPoint().y), pixel(light, 8, thumb.CenterPoint().y));
  EXPECT_TRUE(snapshot(parent, hltest::SnapshotPath("koUI_flatscrollbar")));
}

}  // namespace
