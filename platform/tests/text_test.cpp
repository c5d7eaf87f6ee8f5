// Fonts and text: face mapping, Windows line heights, extents, TextOut and
// ExtTextOut, DrawText's formats (ellipsis, prefixes, word breaks, tabs), the
// draw log of text, and CJK glyphs on the surface.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "testkit/drawlog.h"
#include "ui/font.h"
#include "ui/gdi.h"

namespace {

const HWND kWnd = reinterpret_cast<HWND>(0x7E57);

// A window-like target: an ARGB surface with a white background and a DC on it.
class Target {
 public:
  Target(int w, int h, HWND hwnd = kWnd) : m_w(w), m_h(h) {
    m_surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, w, h);
    ko::DrawTarget t;
    t.surface = m_surface;
    t.hwnd = hwnd;
    m_hdc = ko::CreateTargetDC(t);
    dc().FillSolidRect(0, 0, w, h, RGB(255, 255, 255));
    ko::drawlog::BeginWindowPaint(hwnd);
  }
  ~Target() {
    ko::DeleteTargetDC(m_hdc);
    cairo_surface_destroy(m_surface);
  }
  CDC& dc() { return *CDC::FromHandle(m_hdc); }
  uint32_t At(int x, int y) {
    cairo_surface_flush(m_surface);
    auto* px = reinterpret_cast<uint32_t*>(cairo_image_surface_get_data(m_surface));
    return px[y * (cairo_image_surface_get_stride(m_surface) / 4) + x] & 0xFFFFFF;
  }
  // Bounding box of the non-white pixels; empty when none.
  CRect Ink() {
    CRect r(m_w, m_h, 0, 0);
    for (int y = 0; y < m_h; y++)
      for (int x = 0; x < m_w; x++)
        if (At(x, y) != 0xFFFFFF) {
          r.left = std::min<LONG>(r.left, x);
          r.top = std::min<LONG>(r.top, y);
          r.right = std::max<LONG>(r.right, x + 1);
          r.bottom = std::max<LONG>(r.bottom, y + 1);
        }
    if (r.IsRectEmpty()) r.SetRectEmpty();
    return r;
  }
  int InkCount(const CRect& in) {
    int n = 0;
    for (int y = in.top; y < in.bottom; y++)
      for (int x = in.left; x < in.right; x++)
        if (At(x, y) != 0xFFFFFF) n++;
    return n;
  }
  void Clear() { dc().FillSolidRect(0, 0, m_w, m_h, RGB(255, 255, 255)); }

 private:
  int m_w, m_h;
  cairo_surface_t* m_surface;
  HDC m_hdc;
};

LOGFONT Face(const char* face, int height, int weight = FW_NORMAL) {
  LOGFONT lf{};
  lf.lfHeight = height;
  lf.lfWeight = weight;
  lf.lfCharSet = DEFAULT_CHARSET;
  std::strncpy(lf.lfFaceName, face, LF_FACESIZE - 1);
  return lf;
}

TEST(TextFont, FacesMapToInstalledFonts) {
  struct { const char* face; const char* family; } cases[] = {
      {"新細明體", "AR PL UMing TW"},  {"細明體", "AR PL UMing TW"},        {"PMingLiU", "AR PL UMing TW"},
      {"標楷體", "AR PL UKai TW"},     {"微軟正黑體", "Noto Sans CJK TC"},   {"Verdana", "DejaVu Sans"},
      {"Tahoma", "DejaVu Sans"},       {"System", "DejaVu Sans"},            {"MS Shell Dlg 2", "DejaVu Sans"},
      {"Arial", "Liberation Sans"},    {"Times New Roman", "Liberation Serif"}, {"Courier New", "Liberation Mono"},
      {"Vantrel Digital", "DejaVu Sans Mono"},
  };
  EXPECT_NE(ko::gdi::FontConfigPath(), "");
  for (auto& c : cases) EXPECT_EQ(ko::gdi::ResolvedFamily(c.face), c.family) << c.face;
}

TEST(TextFont, WindowsLineHeights) {
  Target t(10, 10);
  struct { const char* face; int height; int tmHeight; int internal; } cases[] = {
      {"新細明體", -12, 12, 0}, {"新細明體", -16, 16, 0}, {"新細明體", 12, 12, 0}, {"標楷體", -20, 20, 0},
      {"Verdana", -12, 15, 3},  {"Arial", -12, 14, 2},    {"Tahoma", -11, 13, 2}, {"Arial", 16, 16, 2},
  };
  for (auto& c : cases) {
    CFont f;
    LOGFONT lf = Face(c.face, c.height);
    f.CreateFontIndirect(&lf);
    CFont* old = t.dc().SelectObject(&f);
    TEXTMETRIC tm{};
    ASSERT_TRUE(t.dc().GetTextMetrics(&tm));
    EXPECT_EQ(tm.tmHeight, c.tmHeight) << c.face << " " << c.height;
    EXPECT_EQ(tm.tmInternalLeading, c.internal) << c.face << " " << c.height;
    EXPECT_EQ(tm.tmAscent + tm.tmDescent, tm.tmHeight);
    EXPECT_EQ(t.dc().GetTextExtent("Ab").cy, tm.tmHeight);
    t.dc().SelectObject(old);
  }
}

TEST(TextFont, PointFontsAndTheRequestedFace) {
  Target t(10, 10);
  CFont f;
  ASSERT_TRUE(f.CreatePointFont(90, "新細明體", &t.dc()));
  LOGFONT lf{};
  f.GetLogFont(&lf);
  EXPECT_EQ(lf.lfHeight, -12);
  t.dc().SelectObject(&f);
  CString face;
  t.dc().GetTextFace(face);
  EXPECT_EQ(face, CString("新細明體"));
  TEXTMETRIC tm{};
  t.dc().GetTextMetrics(&tm);
  EXPECT_EQ(tm.tmHeight, 12);
  EXPECT_EQ(tm.tmCharSet, CHINESEBIG5_CHARSET);
  // One CJK glyph is one em square; Latin letters are narrower.
  EXPECT_EQ(t.dc().GetTextExtent("國"), CSize(12, 12));
  EXPECT_EQ(t.dc().GetTextExtent("國泰"), CSize(24, 12));
  EXPECT_LT(t.dc().GetTextExtent("a").cx, 12);
  // Points scale through LOGPIXELSY.
  cairo_surface_t* s = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, 4, 4);
  ko::DrawTarget big;
  big.surface = s;
  big.dpiX = big.dpiY = 144;
  CDC* dc144 = CDC::FromHandle(ko::CreateTargetDC(big));
  CFont g;
  g.CreatePointFont(90, "新細明體", dc144);
  g.GetLogFont(&lf);
  EXPECT_EQ(lf.lfHeight, -18);
  ko::DeleteTargetDC(dc144->m_hDC);
  cairo_surface_destroy(s);
  // A digit face keeps its requested name.
  CFont v;
  LOGFONT vl = Face("Vantrel Digital", -14);
  v.CreateFontIndirect(&vl);
  t.dc().SelectObject(&v);
  t.dc().GetTextFace(face);
  EXPECT_NE(face.Find("Vantrel"), -1);
}

TEST(TextFont, ExtentsAreSumsOfCharacterWidths) {
  Target t(10, 10);
  CFont f;
  LOGFONT lf = Face("Arial", -13);
  f.CreateFontIndirect(&lf);
  t.dc().SelectObject(&f);
  int w[3];
  ASSERT_TRUE(t.dc().GetCharWidth('A', 'C', w));
  EXPECT_EQ(t.dc().GetTextExtent("ABC").cx, w[0] + w[1] + w[2]);
  EXPECT_EQ(t.dc().GetTextExtent("AV").cx, t.dc().GetTextExtent("A").cx + t.dc().GetTextExtent("V").cx);
  int fit = 0;
  int dx[10];
  SIZE sz;
  GetTextExtentExPoint(t.dc(), "ABCABC", 6, w[0] + w[1] + w[2] + 1, &fit, dx, &sz);
  EXPECT_EQ(fit, 3);
  EXPECT_EQ(dx[2], w[0] + w[1] + w[2]);
  t.dc().SetTextCharacterExtra(2);
  EXPECT_EQ(t.dc().GetTextExtent("ABC").cx, w[0] + w[1] + w[2] + 6);
  t.dc().SetTextCharacterExtra(0);
  TEXTMETRIC tm;
  t.dc().GetTextMetrics(&tm);
  CSize tab = t.dc().GetTabbedTextExtent("A\tB", 0, nullptr);
  EXPECT_EQ(tab.cx, 8 * tm.tmAveCharWidth + w[1]);
  INT stops[] = {100};
  EXPECT_EQ(t.dc().GetTabbedTextExtent("A\tB", 1, stops).cx, 100 + w[1]);
}

TEST(TextDraw, MingLiUNinePointRendersCjkGlyphs) {
  Target t(120, 40);
  CFont f;
  f.CreatePointFont(90, "新細明體", &t.dc());
  t.dc().SelectObject(&f);
  t.dc().SetBkMode(TRANSPARENT);
  t.dc().SetTextColor(RGB(0, 0, 0));
  t.dc().TextOut(10, 10, "國泰金控");
  CSize ext = t.dc().GetTextExtent("國泰金控");
  EXPECT_EQ(ext, CSize(48, 12));
  CRect box(10, 10, 10 + ext.cx, 10 + ext.cy);
  CRect ink = t.Ink();
  EXPECT_TRUE(CRect().IntersectRect(&ink, &box));
  EXPECT_GE(ink.left, box.left - 1);
  EXPECT_LE(ink.right, box.right + 1);
  EXPECT_GE(ink.top, box.top - 1);
  EXPECT_LE(ink.bottom, box.bottom + 1);
  // Each character cell has ink, and different characters differ (not boxes).
  for (int i = 0; i < 4; i++) EXPECT_GT(t.InkCount(CRect(10 + 12 * i, 10, 22 + 12 * i, 22)), 10) << i;
  auto cell = [&](int i) {
    std::string bits;
    for (int y = 10; y < 22; y++)
      for (int x = 10 + 12 * i; x < 22 + 12 * i; x++) bits += t.At(x, y) == 0xFFFFFF ? '.' : '#';
    return bits;
  };
  EXPECT_NE(cell(0), cell(1));
  EXPECT_NE(cell(1), cell(2));
  // Rows sized from the text height come out at 12 pixels per line.
  CRect calc(0, 0, 200, 0);
  EXPECT_EQ(t.dc().DrawText("國泰\n金控\n台積電", &calc, DT_CALCRECT), 36);
  EXPECT_EQ(calc.Height(), 36);
}

TEST(TextDraw, TextOutAlignmentAndBackground) {
  Target t(200, 60);
  CFont f;
  LOGFONT lf = Face("Arial", -16);
  f.CreateFontIndirect(&lf);
  t.dc().SelectObject(&f);
  CSize ext = t.dc().GetTextExtent("Hello");
  t.dc().SetBkColor(RGB(255, 0, 0));
  t.dc().TextOut(20, 10, "Hello");  // OPAQUE: the cell is filled
  EXPECT_EQ(t.At(20, 10), 0xFF0000u);
  EXPECT_EQ(t.At(20 + ext.cx - 1, 10 + ext.cy - 1), 0xFF0000u);
  EXPECT_EQ(t.At(20 + ext.cx, 10), 0xFFFFFFu);
  EXPECT_EQ(t.At(19, 10), 0xFFFFFFu);
  t.Clear();
  t.dc().SetBkMode(TRANSPARENT);
  t.dc().SetTextAlign(TA_RIGHT | TA_BOTTOM);
  t.dc().TextOut(150, 50, "Hello");
  CRect ink = t.Ink();
  EXPECT_LE(ink.right, 151);
  EXPECT_GE(ink.left, 150 - ext.cx - 1);
  EXPECT_LE(ink.bottom, 51);
  t.Clear();
  t.dc().SetTextAlign(TA_CENTER | TA_TOP);
  t.dc().TextOut(100, 10, "Hello");
  ink = t.Ink();
  EXPECT_NEAR((ink.left + ink.right) / 2.0, 100, 3);
  // TA_UPDATECP moves the current position by the text width.
  t.dc().SetTextAlign(TA_UPDATECP);
  t.dc().MoveTo(5, 5);
  t.dc().TextOut(0, 0, "Hello");
  EXPECT_EQ(t.dc().GetCurrentPosition(), CPoint(5 + ext.cx, 5));
}

TEST(TextDraw, ExtTextOutOpaqueAndClipped) {
  Target t(100, 40);
  CFont f;
  LOGFONT lf = Face("Verdana", -20);
  f.CreateFontIndirect(&lf);
  t.dc().SelectObject(&f);
  t.dc().SetBkColor(RGB(0, 0, 255));
  t.dc().SetBkMode(TRANSPARENT);
  CRect rc(10, 5, 40, 30);
  t.dc().ExtTextOut(12, 6, ETO_OPAQUE | ETO_CLIPPED, &rc, "WWWWWW", nullptr);
  EXPECT_EQ(t.At(10, 5), 0x0000FFu);
  EXPECT_EQ(t.At(39, 29), 0x0000FFu);
  CRect ink = t.Ink();
  EXPECT_EQ(ink, rc);  // the text is cut at the rectangle
}

TEST(TextDraw, SpacingArraysAndTabs) {
  Target t(200, 30);
  CFont f;
  LOGFONT lf = Face("Arial", -14);
  f.CreateFontIndirect(&lf);
  t.dc().SelectObject(&f);
  t.dc().SetBkMode(TRANSPARENT);
  INT dx[] = {40, 40, 40};
  t.dc().ExtTextOut(5, 5, 0, nullptr, "iii", dx);
  // Three narrow glyphs 40 pixels apart: three separate ink columns.
  int runs = 0;
  bool in = false;
  for (int x = 0; x < 200; x++) {
    bool ink = false;
    for (int y = 0; y < 30; y++) ink = ink || t.At(x, y) != 0xFFFFFF;
    if (ink && !in) runs++;
    in = ink;
  }
  EXPECT_EQ(runs, 3);
  t.Clear();
  INT stops[] = {100};
  CSize got = t.dc().TabbedTextOut(5, 5, "a\tb", 1, stops, 5);
  EXPECT_EQ(got.cx, 100 + t.dc().GetTextExtent("b").cx);
  EXPECT_GE(t.Ink().left, 5);
  EXPECT_GE(t.Ink().right, 105);
  EXPECT_EQ(kotest::DrawnTexts(kWnd).back().op, "TabbedTextOut");
}

TEST(TextDraw, EndEllipsisInANarrowRectangle) {
  Target t(200, 40);
  CFont f;
  LOGFONT lf = Face("Arial", -12);
  f.CreateFontIndirect(&lf);
  t.dc().SelectObject(&f);
  t.dc().SetBkMode(TRANSPARENT);
  const char* text = "Taiwan Semiconductor";
  CSize dots = t.dc().GetTextExtent("...");
  CRect rc(20, 10, 20 + t.dc().GetTextExtent("Taiwan").cx + dots.cx, 30);
  t.dc().DrawText(text, -1, &rc, DT_SINGLELINE | DT_VCENTER | DT_END_ELLIPSIS);
  const kotest::DrawEntry* e = kotest::FindText(kWnd, "...");
  ASSERT_NE(e, nullptr) << kotest::DrawnTextDump(kWnd);
  EXPECT_EQ(e->text, "Taiwan...");
  EXPECT_EQ(e->op, "DrawText");
  EXPECT_EQ(CRect(e->rect), rc);
  EXPECT_EQ(e->face, "Arial");
  EXPECT_EQ(e->fontHeight, -12);
  CRect ink = t.Ink();
  ASSERT_FALSE(ink.IsRectEmpty());
  EXPECT_GE(ink.left, rc.left);
  EXPECT_LE(ink.right, rc.right);
  EXPECT_GE(ink.top, rc.top);
  EXPECT_LE(ink.bottom, rc.bottom);
  // CJK: whole characters are replaced.
  ko::drawlog::BeginWindowPaint(kWnd);
  CFont m;
  m.CreatePointFont(90, "新細明體", &t.dc());
  t.dc().SelectObject(&m);
  CRect narrow(0, 0, 12 * 2 + t.dc().GetTextExtent("...").cx + 5, 20);
  t.dc().DrawText("台灣積體電路", -1, &narrow, DT_SINGLELINE | DT_END_ELLIPSIS);
  ASSERT_EQ(kotest::DrawnTexts(kWnd).size(), 1u);
  EXPECT_EQ(kotest::DrawnTexts(kWnd)[0].text, "台灣...");
  // Text that fits is left alone.
  ko::drawlog::BeginWindowPaint(kWnd);
  CRect wide(0, 0, 200, 20);
  t.dc().DrawText("台灣", -1, &wide, DT_SINGLELINE | DT_END_ELLIPSIS);
  EXPECT_EQ(kotest::DrawnTexts(kWnd)[0].text, "台灣");
}

TEST(TextDraw, PathAndWordEllipsisAndModifyString) {
  Target t(300, 40);
  CFont f;
  LOGFONT lf = Face("Courier New", -12);
  f.CreateFontIndirect(&lf);
  t.dc().SelectObject(&f);
  int cw = t.dc().GetTextExtent("x").cx;
  CRect rc(0, 0, cw * 19, 20);
  char path[64] = "C:\\Program Files\\ko\\data\\quote.ini";
  t.dc().DrawTextEx(path, -1, &rc, DT_SINGLELINE | DT_PATH_ELLIPSIS | DT_MODIFYSTRING, nullptr);
  EXPECT_STREQ(path, "C:\\Pro...\\quote.ini");
  CRect words(0, 0, cw * 12, 20);
  t.dc().DrawText("alpha beta gamma delta", &words, DT_SINGLELINE | DT_WORD_ELLIPSIS);
  EXPECT_EQ(kotest::DrawnTexts(kWnd).back().text, "alpha...");
}

TEST(TextDraw, PrefixCharacters) {
  Target t(200, 40);
  CFont f;
  LOGFONT lf = Face("Arial", -16);
  f.CreateFontIndirect(&lf);
  t.dc().SelectObject(&f);
  t.dc().SetBkMode(TRANSPARENT);
  CRect rc(10, 5, 190, 35);
  t.dc().DrawText("&File && Edit", &rc, DT_SINGLELINE);
  EXPECT_EQ(kotest::DrawnTexts(kWnd).back().text, "File & Edit");
  // The underline sits below the F, under the baseline.
  TEXTMETRIC tm;
  t.dc().GetTextMetrics(&tm);
  int fw = t.dc().GetTextExtent("F").cx;
  int underlineRow = 5 + tm.tmAscent + 1;
  int dark = 0;
  for (int x = 10; x < 10 + fw; x++)
    if (t.At(x, underlineRow) != 0xFFFFFF) dark++;
  EXPECT_EQ(dark, fw);
  t.Clear();
  t.dc().DrawText("&File", &rc, DT_SINGLELINE | DT_NOPREFIX);
  EXPECT_EQ(kotest::DrawnTexts(kWnd).back().text, "&File");
  t.Clear();
  t.dc().DrawText("&File", &rc, DT_SINGLELINE | DT_HIDEPREFIX);
  EXPECT_EQ(kotest::DrawnTexts(kWnd).back().text, "File");
  dark = 0;
  for (int x = 10; x < 10 + fw; x++)
    if (t.At(x, underlineRow) != 0xFFFFFF) dark++;
  EXPECT_LT(dark, fw);
}

TEST(TextDraw, PlacementAndCalcRect) {
  Target t(200, 100);
  CFont f;
  LOGFONT lf = Face("Arial", -12);
  f.CreateFontIndirect(&lf);
  t.dc().SelectObject(&f);
  t.dc().SetBkMode(OPAQUE);
  t.dc().SetBkColor(RGB(0, 255, 0));  // the background shows where the text cell went
  CSize ext = t.dc().GetTextExtent("Quote");
  struct { UINT fmt; CRect cell; int ret; } cases[] = {
      {DT_SINGLELINE, CRect(CPoint(10, 10), ext), ext.cy},
      {DT_SINGLELINE | DT_RIGHT, CRect(CPoint(110 - ext.cx, 10), ext), ext.cy},
      {DT_SINGLELINE | DT_CENTER, CRect(CPoint(10 + (100 - ext.cx) / 2, 10), ext), ext.cy},
      {DT_SINGLELINE | DT_VCENTER, CRect(CPoint(10, 10 + (40 - ext.cy) / 2), ext), (40 - ext.cy) / 2 + ext.cy},
      {DT_SINGLELINE | DT_BOTTOM | DT_RIGHT, CRect(CPoint(110 - ext.cx, 50 - ext.cy), ext), 40},
  };
  for (auto& c : cases) {
    t.Clear();
    t.dc().SetBkColor(RGB(0, 255, 0));
    CRect rc(10, 10, 110, 50);
    EXPECT_EQ(t.dc().DrawText("Quote", &rc, c.fmt), c.ret) << c.fmt;
    EXPECT_EQ(t.At(c.cell.left, c.cell.top), 0x00FF00u) << c.fmt;
    EXPECT_EQ(t.At(c.cell.right - 1, c.cell.bottom - 1), 0x00FF00u) << c.fmt;
    EXPECT_NE(t.At(c.cell.left - 1, c.cell.top), 0x00FF00u) << c.fmt;
    EXPECT_NE(t.At(c.cell.right, c.cell.bottom - 1), 0x00FF00u) << c.fmt;
  }
  CRect calc(5, 5, 5, 5);
  EXPECT_EQ(t.dc().DrawText("Quote", &calc, DT_SINGLELINE | DT_CALCRECT), ext.cy);
  EXPECT_EQ(calc, CRect(5, 5, 5 + ext.cx, 5 + ext.cy));
  calc.SetRect(0, 0, 1000, 0);
  EXPECT_EQ(t.dc().DrawText("a\r\nbb\nccc", &calc, DT_CALCRECT), 3 * ext.cy);
  EXPECT_EQ(calc.Width(), t.dc().GetTextExtent("ccc").cx);
}

TEST(TextDraw, WordBreakAtSpacesAndBetweenCjkCharacters) {
  Target t(200, 200);
  CFont f;
  f.CreatePointFont(90, "新細明體", &t.dc());
  t.dc().SelectObject(&f);
  // Ten CJK characters in a box five wide: two lines.
  CRect rc(0, 0, 60, 0);
  EXPECT_EQ(t.dc().DrawText("一二三四五六七八九十", &rc, DT_WORDBREAK | DT_CALCRECT), 24);
  EXPECT_EQ(rc.Width(), 60);
  rc.SetRect(0, 0, 60, 100);
  t.dc().DrawText("一二三四五六七八九十", &rc, DT_WORDBREAK);
  EXPECT_EQ(kotest::DrawnTexts(kWnd).back().text, "一二三四五\n六七八九十");
  CFont a;
  LOGFONT lf = Face("Courier New", -12);
  a.CreateFontIndirect(&lf);
  t.dc().SelectObject(&a);
  int cw = t.dc().GetTextExtent("x").cx;
  CRect r2(0, 0, cw * 11, 100);
  t.dc().DrawText("alpha beta gamma delta", &r2, DT_WORDBREAK);
  EXPECT_EQ(kotest::DrawnTexts(kWnd).back().text, "alpha beta\ngamma delta");
  t.dc().DrawText("col1\tcol2", &r2, DT_EXPANDTABS | DT_SINGLELINE);
  TEXTMETRIC tm;
  t.dc().GetTextMetrics(&tm);
  CRect calc(0, 0, 0, 0);
  t.dc().DrawText("col1\tcol2", &calc, DT_EXPANDTABS | DT_SINGLELINE | DT_CALCRECT);
  EXPECT_EQ(calc.Width(), 8 * tm.tmAveCharWidth + 4 * cw);
}

TEST(TextDraw, RotatedAndSymbolText) {
  Target t(100, 100);
  CFont f;
  LOGFONT lf = Face("Arial", -14);
  lf.lfEscapement = 900;  // reads bottom to top
  f.CreateFontIndirect(&lf);
  t.dc().SelectObject(&f);
  t.dc().SetBkMode(TRANSPARENT);
  t.dc().TextOut(40, 90, "Volume");
  CRect ink = t.Ink();
  EXPECT_GT(ink.Height(), ink.Width() * 2);
  EXPECT_LE(ink.bottom, 91);
  EXPECT_GE(ink.left, 39);
  t.Clear();
  CFont w;
  LOGFONT wl = Face("Wingdings", -20);
  wl.lfCharSet = SYMBOL_CHARSET;
  w.CreateFontIndirect(&wl);
  t.dc().SelectObject(&w);
  char disc[2] = {char(0x6C), 0};
  t.dc().TextOut(10, 10, disc, 1);
  CRect d = t.Ink();
  EXPECT_GT(d.Width(), 6);
  EXPECT_GT(t.InkCount(d), d.Width() * d.Height() / 2);  // a filled disc
}

TEST(TextDraw, MonochromeBitmapsGetBlackAndWhiteText) {
  CDC mem;
  mem.CreateCompatibleDC(nullptr);
  CBitmap mono;
  mono.CreateBitmap(60, 20, 1, 1, nullptr);
  CBitmap* old = mem.SelectObject(&mono);
  mem.PatBlt(0, 0, 60, 20, WHITENESS);
  CFont f;
  LOGFONT lf = Face("Arial", -14);
  f.CreateFontIndirect(&lf);
  mem.SelectObject(&f);
  mem.SetBkMode(TRANSPARENT);
  mem.TextOut(2, 2, "Mask");
  int black = 0;
  for (int y = 0; y < 20; y++)
    for (int x = 0; x < 60; x++) {
      COLORREF c = mem.GetPixel(x, y);
      EXPECT_TRUE(c == RGB(0, 0, 0) || c == RGB(255, 255, 255)) << x << "," << y;
      if (c == RGB(0, 0, 0)) black++;
    }
  EXPECT_GT(black, 20);
  mem.SelectObject(old);
}

TEST(TextDraw, DrawLogRecordsTextColoursAndClip) {
  Target t(100, 40);
  t.dc().SetTextColor(RGB(1, 2, 3));
  t.dc().SetBkColor(RGB(4, 5, 6));
  t.dc().IntersectClipRect(0, 0, 50, 20);
  t.dc().TextOut(3, 4, "AB");
  auto texts = kotest::DrawnTexts(kWnd);
  ASSERT_EQ(texts.size(), 1u);
  EXPECT_EQ(texts[0].op, "TextOut");
  EXPECT_EQ(texts[0].textColor, RGB(1, 2, 3));
  EXPECT_EQ(texts[0].bkColor, RGB(4, 5, 6));
  EXPECT_EQ(texts[0].face, "System");
  EXPECT_EQ(texts[0].rect.left, 3);
  EXPECT_EQ(texts[0].rect.top, 4);
  EXPECT_EQ(CRect(texts[0].clipBox), CRect(0, 0, 50, 20));
  // A memory DC made from the window's DC writes into the window's log.
  CDC mem;
  mem.CreateCompatibleDC(&t.dc());
  CBitmap bmp;
  bmp.CreateCompatibleBitmap(&t.dc(), 10, 10);
  mem.SelectObject(&bmp);
  mem.TextOut(0, 0, "buffered");
  const kotest::DrawEntry* e = kotest::FindText(kWnd, "buffered");
  ASSERT_NE(e, nullptr);
  EXPECT_TRUE(e->memoryDC);
  // A new paint starts a fresh log.
  ko::drawlog::BeginWindowPaint(kWnd);
  EXPECT_TRUE(kotest::DrawLog(kWnd).empty());
}

}  // namespace
