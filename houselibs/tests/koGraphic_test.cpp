// koGraphic: patterned lines, bars, marks and the shared off-screen DC,
// checked on pixels.
#include <gtest/gtest.h>

#include "afx.h"
#include "hl_ui_support.h"
#include "koGraphic/koGraphic.h"

namespace {

constexpr COLORREF kBg = RGB(1, 2, 3);
constexpr COLORREF kFg = RGB(200, 10, 10);
constexpr COLORREF kGap = RGB(10, 200, 10);

// A memory DC of w x h filled with kBg.
class Canvas {
 public:
  Canvas(int w, int h) : dc(mem.GetDC(CSize(w, h))) {
    EXPECT_NE(dc, nullptr);
    dc->FillSolidRect(0, 0, w, h, kBg);
  }
  COLORREF At(int x, int y) const { return dc->GetPixel(x, y); }
  CZRMemDC mem;
  CDC* dc;
};

std::string Row(const Canvas& c, int y, int x0, int n) {
  std::string s;
  for (int x = x0; x < x0 + n; ++x) {
    COLORREF p = c.At(x, y);
    s += p == kFg ? '#' : p == kGap ? '.' : p == kBg ? ' ' : '?';
  }
  return s;
}

std::string Column(const Canvas& c, int x, int y0, int n) {
  std::string s;
  for (int y = y0; y < y0 + n; ++y) {
    COLORREF p = c.At(x, y);
    s += p == kFg ? '#' : p == kGap ? '.' : p == kBg ? ' ' : '?';
  }
  return s;
}

TEST(koGraphicArtLine, PatternBitsPickTheColourPixelByPixel) {
  struct Case {
    BYTE pattern;
    const char* row;  // 18 pixels from x = 2 (the line runs 2..17, 18 excluded)
  };
  const Case cases[] = {
      {170, "#.#.#.#.#.#.#.#. "},  // 0xAA: dotted
      {204, "##..##..##..##.. "},  // 0xCC: dashes of two
      {0xFF, "################ "},
      {0xF0, "####....####.... "},
  };
  for (const Case& c : cases) {
    Canvas cv(40, 10);
    CDrawFunc::DrawArtLine(cv.dc, 2, 5, 18, 5, c.pattern, kFg, kGap);
    EXPECT_EQ(Row(cv, 5, 2, 17), c.row) << "pattern " << int(c.pattern);
    EXPECT_EQ(Row(cv, 4, 2, 17), std::string(17, ' '));
  }
}

TEST(koGraphicArtLine, VerticalAndBackwardLinesAndTransparentGaps) {
  Canvas cv(20, 20);
  CDrawFunc::DrawArtLine(cv.dc, 3, 1, 3, 11, 170, kFg, kGap);
  EXPECT_EQ(Column(cv, 3, 1, 11), "#.#.#.#.#. ");
  // Right to left: the pattern starts at the first point.
  Canvas back(20, 20);
  CDrawFunc::DrawArtLine(back.dc, 12, 4, 2, 4, 204, kFg, kGap);
  EXPECT_EQ(Row(back, 4, 2, 11), " ##..##..##");
  EXPECT_EQ(back.At(12, 4), kFg);
  // CLR_NONE leaves the clear pixels as they were.
  Canvas clear(20, 5);
  CDrawFunc::DrawArtLine(clear.dc, 0, 2, 8, 2, 170, kFg, CLR_NONE);
  EXPECT_EQ(Row(clear, 2, 0, 9), "# # # #  ");
}

TEST(koGraphicBar, StylesGrowFromTheirEdges) {
  struct Case {
    int style;
    long max, value;
    CRect expect;  // the filled part; empty for none
  };
  const CRect cell(10, 10, 50, 20);  // 40 x 10
  const Case cases[] = {
      {2, 100, 50, CRect(10, 10, 30, 20)},   // ask side: from the left
      {3, 100, 25, CRect(40, 10, 50, 20)},   // bid side: from the right
      {3, 100, 250, CRect(10, 10, 50, 20)},  // at or above max: the whole cell
      {2, 1000, 1, CRect(10, 10, 11, 20)},   // a positive value shows one pixel
      {0, 10, 5, CRect(10, 15, 50, 20)},     // up from the bottom
      {1, 10, 3, CRect(10, 10, 50, 13)},     // down from the top
      {2, 100, 0, CRect()},
      {2, 0, 10, CRect()},
  };
  for (const Case& c : cases) {
    Canvas cv(60, 30);
    CBar::DrawBar(cv.dc, cell, c.max, c.value, kFg, c.style);
    for (int y = 0; y < 30; ++y)
      for (int x = 0; x < 60; ++x) {
        bool in = c.expect.PtInRect(CPoint(x, y));
        ASSERT_EQ(cv.At(x, y), in ? kFg : kBg)
            << "style " << c.style << " value " << c.value << " at " << x << "," << y;
      }
  }
}

TEST(koGraphicMarks, TriangleArrowEvenBorderAndBadgeStayInTheirBoxes) {
  Canvas cv(80, 40);
  CDrawFunc::DrawTriangle(cv.dc, CRect(0, 0, 11, 6), kFg, 1);
  EXPECT_EQ(cv.At(5, 0), kFg);   // point at the top middle
  EXPECT_EQ(cv.At(0, 5), kFg);   // base corners
  EXPECT_EQ(cv.At(10, 5), kFg);
  EXPECT_EQ(cv.At(0, 0), kBg);
  EXPECT_EQ(cv.At(11, 5), kBg);

  CDrawFunc::DrawTriangle(cv.dc, CRect(20, 0, 31, 6), kFg, 0);
  EXPECT_EQ(cv.At(20, 0), kFg);  // base at the top
  EXPECT_EQ(cv.At(25, 5), kFg);  // point at the bottom middle
  EXPECT_EQ(cv.At(20, 5), kBg);

  // An up arrow in a 7 x 8 box centred in a cell of 12.
  CDrawFunc::DrawArrow(cv.dc, 1, kFg, 40, 0, 7, 8, 12);
  EXPECT_EQ(cv.At(43, 2), kFg);  // point
  EXPECT_EQ(cv.At(43, 9), kFg);  // stem reaches the bottom
  EXPECT_EQ(cv.At(40, 9), kBg);  // beside the stem
  EXPECT_EQ(cv.At(43, 1), kBg);  // above the box
  EXPECT_EQ(cv.At(43, 10), kBg);

  CDrawFunc::DrawEven(cv.dc, kFg, 50, 0, 12, 16);
  EXPECT_EQ(Column(cv, 56, 0, 16), "    ##    ##    ");

  CDrawFunc::DrawChartBorder(cv.dc, CRect(0, 20, 10, 30), kFg, 2);
  EXPECT_EQ(Row(cv, 20, 0, 11), "########## ");
  EXPECT_EQ(Row(cv, 22, 0, 11), "##      ## ");
  EXPECT_EQ(cv.At(5, 29), kFg);

  CDrawFunc::DrawTextICON(cv.dc, CRect(20, 20, 36, 36), "X", kGap, kFg);
  EXPECT_EQ(cv.At(21, 21), kFg);
  EXPECT_NE(cv.At(20, 20), kBg);  // the frame
  EXPECT_EQ(cv.At(36, 36), kBg);
}

TEST(koGraphicMarks, GradientRunsBetweenItsColoursAndMinuteMapsTheSession) {
  Canvas cv(11, 4);
  CDrawFunc::DrawGradientFill(cv.dc, CRect(0, 0, 11, 4), RGB(0, 0, 0), RGB(100, 200, 250), 0);
  EXPECT_EQ(cv.At(0, 0), RGB(0, 0, 0));
  EXPECT_EQ(cv.At(10, 3), RGB(100, 200, 250));
  EXPECT_EQ(cv.At(5, 1), RGB(50, 100, 125));

  CRect plot(100, 0, 370, 10);  // 270 pixels for 09:00-13:30
  EXPECT_EQ(CDrawFunc::MapMinuteX(9 * 3600, 9 * 3600, 13 * 3600 + 1800, plot), 100);
  EXPECT_EQ(CDrawFunc::MapMinuteX(10 * 3600, 9 * 3600, 13 * 3600 + 1800, plot), 160);
  EXPECT_EQ(CDrawFunc::MapMinuteX(13 * 3600 + 1800, 9 * 3600, 13 * 3600 + 1800, plot), 370);
  EXPECT_EQ(CDrawFunc::MapMinuteX(8 * 3600, 9 * 3600, 13 * 3600 + 1800, plot), 100);
}

TEST(koGraphicMarks, HaloSurroundsTheTextAndPutsTheDcBack) {
  CZRMemDC mem;
  CDC* dc = mem.GetDC(CSize(60, 30));
  dc->FillSolidRect(0, 0, 60, 30, kBg);
  dc->SetTextColor(RGB(0, 0, 255));
  dc->SetBkMode(OPAQUE);
  CDrawFunc::DrawAdumbrate(dc, "I", CRect(0, 0, 60, 30), kFg, DT_SINGLELINE | DT_CENTER | DT_VCENTER);
  EXPECT_EQ(dc->GetTextColor(), RGB(0, 0, 255));
  EXPECT_EQ(dc->GetBkMode(), OPAQUE);
  int halo = 0;
  for (int y = 0; y < 30; ++y)
    for (int x = 0; x < 60; ++x) halo += dc->GetPixel(x, y) == kFg;
  EXPECT_GT(halo, 10);
  // The text drawn over it keeps its own pixels inside the halo.
  dc->SetBkMode(TRANSPARENT);
  CRect r(0, 0, 60, 30);
  dc->DrawText("I", &r, DT_SINGLELINE | DT_CENTER | DT_VCENTER);
  int text = 0;
  for (int y = 0; y < 30; ++y)
    for (int x = 0; x < 60; ++x) text += dc->GetPixel(x, y) == RGB(0, 0, 255);
  EXPECT_GT(text, 3);
}

TEST(koGraphicMemDC, GrowsOnlyAndResetsItsState) {
  CZRMemDC mem;
  CDC* dc = mem.GetDC(CSize(30, 20));
  ASSERT_NE(dc, nullptr);
  EXPECT_EQ(mem.GetSize(), CSize(30, 20));
  dc->SetViewportOrg(5, 5);
  dc->SetTextColor(RGB(9, 9, 9));
  dc = mem.GetDC(CSize(10, 10));  // smaller: the same buffer, state reset
  EXPECT_EQ(mem.GetSize(), CSize(30, 20));
  EXPECT_EQ(dc->GetViewportOrg(), CPoint(0, 0));
  EXPECT_NE(dc->GetTextColor(), RGB(9, 9, 9));
  dc->SetTextColor(RGB(9, 9, 9));
  dc = mem.GetDC(CSize(10, 10), false);  // no reset: the state stays
  EXPECT_EQ(dc->GetTextColor(), RGB(9, 9, 9));
  dc = mem.GetDC(CSize(40, 15));
  EXPECT_EQ(mem.GetSize(), CSize(40, 20));
  dc->FillSolidRect(0, 0, 40, 20, kFg);
  EXPECT_EQ(dc->GetPixel(39, 19), kFg);
}

}  // namespace
