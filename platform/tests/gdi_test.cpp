// GDI conformance: pixel rules of lines and shapes, raster operations,
// objects and selection, coordinates, clipping and regions, on memory DCs and
// on target surfaces.
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <utility>
#include <vector>

#include "base/process.h"
#include "ui/gdi.h"

namespace {

typedef std::set<std::pair<int, int>> PixelSet;

// A memory DC on a white bitmap of w x h.
class Surface {
 public:
  Surface(int w, int h, COLORREF bg = RGB(255, 255, 255)) : m_w(w), m_h(h) {
    HDC screen = CreateIC("DISPLAY", nullptr, nullptr, nullptr);
    m_dc.Attach(CreateCompatibleDC(screen));
    m_bmp.Attach(CreateCompatibleBitmap(screen, w, h));
    DeleteDC(screen);
    m_old = m_dc.SelectObject(&m_bmp);
    m_dc.FillSolidRect(0, 0, w, h, bg);
    m_bg = bg;
  }
  ~Surface() { m_dc.SelectObject(m_old); }
  CDC& dc() { return m_dc; }
  HDC hdc() { return m_dc.m_hDC; }
  // The raw pixel, whatever the DC's clip and mapping.
  COLORREF Pixel(int x, int y) {
    m_dc.SaveDC();
    m_dc.SelectClipRgn(nullptr);
    m_dc.SetMapMode(MM_TEXT);
    m_dc.SetViewportOrg(0, 0);
    m_dc.SetWindowOrg(0, 0);
    COLORREF c = m_dc.GetPixel(x, y);
    m_dc.RestoreDC(-1);
    return c;
  }
  // Pixels that differ from the background.
  PixelSet Drawn() {
    PixelSet s;
    for (int y = 0; y < m_h; y++)
      for (int x = 0; x < m_w; x++)
        if (Pixel(x, y) != m_bg) s.insert({x, y});
    return s;
  }
  PixelSet WithColor(COLORREF c) {
    PixelSet s;
    for (int y = 0; y < m_h; y++)
      for (int x = 0; x < m_w; x++)
        if (m_dc.GetPixel(x, y) == c) s.insert({x, y});
    return s;
  }
  std::vector<COLORREF> All() {
    std::vector<COLORREF> v;
    for (int y = 0; y < m_h; y++)
      for (int x = 0; x < m_w; x++) v.push_back(m_dc.GetPixel(x, y));
    return v;
  }

 private:
  int m_w, m_h;
  CDC m_dc;
  CBitmap m_bmp;
  CBitmap* m_old = nullptr;
  COLORREF m_bg;
};

PixelSet Pts(std::initializer_list<std::pair<int, int>> l) { return PixelSet(l); }

PixelSet RectPixels(int l, int t, int r, int b) {
  PixelSet s;
  for (int y = t; y < b; y++)
    for (int x = l; x < r; x++) s.insert({x, y});
  return s;
}

std::string Dump(const PixelSet& s) {
  std::string out;
  for (auto& p : s) out += "(" + std::to_string(p.first) + "," + std::to_string(p.second) + ")";
  return out;
}

// ---------------------------------------------------------------- lines

struct LineCase {
  POINT a, b;
  PixelSet expected;
};

TEST(GdiLine, CosmeticLinesLeaveOutTheLastPixel) {
  const LineCase cases[] = {
      {{1, 1}, {5, 1}, Pts({{1, 1}, {2, 1}, {3, 1}, {4, 1}})},
      {{5, 1}, {1, 1}, Pts({{5, 1}, {4, 1}, {3, 1}, {2, 1}})},
      {{2, 0}, {2, 4}, Pts({{2, 0}, {2, 1}, {2, 2}, {2, 3}})},
      {{0, 0}, {4, 4}, Pts({{0, 0}, {1, 1}, {2, 2}, {3, 3}})},
      {{4, 0}, {0, 4}, Pts({{4, 0}, {3, 1}, {2, 2}, {1, 3}})},
      // Shallow lines: the minor axis rounds to the nearest pixel, ties to the smaller y.
      {{0, 0}, {6, 2}, Pts({{0, 0}, {1, 0}, {2, 1}, {3, 1}, {4, 1}, {5, 2}})},
      {{0, 0}, {4, 2}, Pts({{0, 0}, {1, 0}, {2, 1}, {3, 1}})},
      {{4, 2}, {0, 0}, Pts({{4, 2}, {3, 1}, {2, 1}, {1, 0}})},
      // Steep lines: ties go to the larger x.
      {{0, 0}, {2, 4}, Pts({{0, 0}, {1, 1}, {1, 2}, {2, 3}})},
      {{3, 3}, {3, 3}, Pts({})},
  };
  for (const LineCase& c : cases) {
    Surface s(10, 10);
    s.dc().MoveTo(c.a);
    s.dc().LineTo(c.b);
    EXPECT_EQ(s.Drawn(), c.expected) << "line " << c.a.x << "," << c.a.y << " -> " << c.b.x << "," << c.b.y
                                     << " got " << Dump(s.Drawn());
    EXPECT_EQ(s.dc().GetCurrentPosition(), CPoint(c.b));
  }
}

TEST(GdiLine, XorAndNotDrawnTwiceRestoreThePixels) {
  for (int rop : {R2_XORPEN, R2_NOT, R2_NOTXORPEN}) {
    Surface s(40, 30);
    // A busy background.
    for (int y = 0; y < 30; y++)
      for (int x = 0; x < 40; x++) s.dc().SetPixelV(x, y, RGB(x * 6, y * 8, (x * y) & 255));
    std::vector<COLORREF> before = s.All();
    CPen pen(PS_SOLID, 1, RGB(0x12, 0x80, 0xF0));
    s.dc().SelectObject(&pen);
    s.dc().SetROP2(rop);
    for (int pass = 0; pass < 2; pass++) {
      s.dc().MoveTo(2, 3);
      s.dc().LineTo(37, 21);
      s.dc().Rectangle(5, 5, 20, 25);
    }
    EXPECT_EQ(s.All(), before) << "rop " << rop;
    // Once is visible.
    s.dc().MoveTo(2, 3);
    s.dc().LineTo(37, 21);
    EXPECT_NE(s.All(), before);
  }
}

TEST(GdiLine, RopTableOnPixels) {
  const COLORREF dst = RGB(0xF0, 0x0F, 0x55), pen = RGB(0xCC, 0x33, 0xA0);
  struct { int rop; COLORREF want; } cases[] = {
      {R2_BLACK, RGB(0, 0, 0)},
      {R2_WHITE, RGB(255, 255, 255)},
      {R2_COPYPEN, pen},
      {R2_NOTCOPYPEN, RGB(0x33, 0xCC, 0x5F)},
      {R2_NOP, dst},
      {R2_NOT, RGB(0x0F, 0xF0, 0xAA)},
      {R2_XORPEN, RGB(0xF0 ^ 0xCC, 0x0F ^ 0x33, 0x55 ^ 0xA0)},
      {R2_NOTXORPEN, RGB(0xFF & ~(0xF0 ^ 0xCC), 0xFF & ~(0x0F ^ 0x33), 0xFF & ~(0x55 ^ 0xA0))},
      {R2_MASKPEN, RGB(0xF0 & 0xCC, 0x0F & 0x33, 0x55 & 0xA0)},
      {R2_MERGEPEN, RGB(0xF0 | 0xCC, 0x0F | 0x33, 0x55 | 0xA0)},
      {R2_NOTMERGEPEN, RGB(0xFF & ~(0xF0 | 0xCC), 0xFF & ~(0x0F | 0x33), 0xFF & ~(0x55 | 0xA0))},
      {R2_NOTMASKPEN, RGB(0xFF & ~(0xF0 & 0xCC), 0xFF & ~(0x0F & 0x33), 0xFF & ~(0x55 & 0xA0))},
      {R2_MASKNOTPEN, RGB(0xF0 & ~0xCC & 0xFF, 0x0F & ~0x33 & 0xFF, 0x55 & ~0xA0 & 0xFF)},
      {R2_MASKPENNOT, RGB(0xCC & ~0xF0 & 0xFF, 0x33 & ~0x0F & 0xFF, 0xA0 & ~0x55 & 0xFF)},
      {R2_MERGENOTPEN, RGB((0xF0 | ~0xCC) & 0xFF, (0x0F | ~0x33) & 0xFF, (0x55 | ~0xA0) & 0xFF)},
      {R2_MERGEPENNOT, RGB((0xCC | ~0xF0) & 0xFF, (0x33 | ~0x0F) & 0xFF, (0xA0 | ~0x55) & 0xFF)},
  };
  for (auto& c : cases) {
    Surface s(4, 4, dst);
    CPen p(PS_SOLID, 1, pen);
    s.dc().SelectObject(&p);
    EXPECT_EQ(s.dc().SetROP2(c.rop), R2_COPYPEN);
    s.dc().MoveTo(0, 1);
    s.dc().LineTo(3, 1);
    EXPECT_EQ(s.dc().GetPixel(1, 1), c.want) << "rop " << c.rop;
    EXPECT_EQ(s.dc().GetPixel(1, 2), dst);
  }
}

TEST(GdiLine, DashStylesUseWindowsPatterns) {
  struct { int style; std::string pattern; } cases[] = {
      {PS_DASH, std::string(18, '#') + std::string(6, '.') + std::string(16, '#')},
      {PS_DOT, "###...###...###...###...###...###...###."},
      {PS_DASHDOT, std::string(9, '#') + "......###......" + std::string(9, '#') + "......#"},
      {PS_DASHDOTDOT, std::string(9, '#') + "...###...###..." + std::string(9, '#') + "...###."},
  };
  for (auto& c : cases) {
    Surface s(40, 3);
    CPen pen(c.style, 1, RGB(0, 0, 0));
    s.dc().SelectObject(&pen);
    s.dc().SetBkMode(TRANSPARENT);
    s.dc().MoveTo(0, 1);
    s.dc().LineTo(40, 1);
    std::string got;
    for (int x = 0; x < 40; x++) got += s.dc().GetPixel(x, 1) == RGB(0, 0, 0) ? '#' : '.';
    EXPECT_EQ(got, c.pattern) << "style " << c.style;
  }
  // In OPAQUE mode the gaps take the background colour.
  Surface s(12, 3);
  CPen dot(PS_DOT, 1, RGB(0, 0, 0));
  s.dc().SelectObject(&dot);
  s.dc().SetBkColor(RGB(255, 0, 0));
  s.dc().MoveTo(0, 1);
  s.dc().LineTo(12, 1);
  EXPECT_EQ(s.dc().GetPixel(3, 1), RGB(255, 0, 0));
  EXPECT_EQ(s.dc().GetPixel(0, 1), RGB(0, 0, 0));
}

TEST(GdiLine, GeometricDashesScaleWithTheWidth) {
  LOGBRUSH lb{BS_SOLID, RGB(0, 0, 0), 0};
  struct { int width; int style; std::string row; } cases[] = {
      {1, PS_DASH, "###.###.###.###.###."},
      {1, PS_DOT, "#.#.#.#.#.#.#.#.#.#."},
      {1, PS_DASHDOT, "###.#.###.#.###.#.##"},
      {3, PS_DASH, "#########...########"},
  };
  for (auto& c : cases) {
    Surface s(20, 7);
    CPen pen(PS_GEOMETRIC | c.style | PS_ENDCAP_FLAT, c.width, &lb);
    s.dc().SelectObject(&pen);
    s.dc().SetBkMode(TRANSPARENT);
    s.dc().MoveTo(0, 3);
    s.dc().LineTo(20, 3);
    std::string got;
    for (int x = 0; x < 20; x++) got += s.Pixel(x, 3) == RGB(0, 0, 0) ? '#' : '.';
    EXPECT_EQ(got, c.row) << c.width << " " << c.style;
    if (c.width == 3) {
      EXPECT_EQ(s.Pixel(1, 2), RGB(0, 0, 0));
      EXPECT_EQ(s.Pixel(1, 4), RGB(0, 0, 0));
      EXPECT_EQ(s.Pixel(10, 2), RGB(255, 255, 255));
    }
  }
  // Drawn twice with XOR, a wide dashed rubber band leaves no trace.
  Surface x(40, 40);
  auto before = x.All();
  CPen band(PS_GEOMETRIC | PS_DASH | PS_ENDCAP_SQUARE, 2, &lb);
  x.dc().SelectObject(&band);
  x.dc().SelectStockObject(NULL_BRUSH);
  x.dc().SetROP2(R2_NOTXORPEN);
  for (int i = 0; i < 2; i++) {
    x.dc().MoveTo(3, 5);
    x.dc().LineTo(35, 30);
    x.dc().Rectangle(4, 4, 30, 20);
  }
  EXPECT_EQ(x.All(), before);
}

TEST(GdiLine, WidePensAndCaps) {
  // Width 3, round caps: the pen is centred and reaches past the ends by one.
  Surface s(20, 10);
  CPen wide(PS_SOLID, 3, RGB(0, 0, 0));
  s.dc().SelectObject(&wide);
  s.dc().MoveTo(4, 5);
  s.dc().LineTo(14, 5);
  PixelSet got = s.Drawn();
  for (int x = 4; x <= 14; x++)
    for (int y = 4; y <= 6; y++) EXPECT_TRUE(got.count({x, y})) << x << "," << y;
  EXPECT_FALSE(got.count({9, 3}));
  EXPECT_FALSE(got.count({9, 7}));
  EXPECT_TRUE(got.count({3, 5}));
  EXPECT_FALSE(got.count({2, 5}));
  // Flat caps stop at the end points.
  Surface f(20, 10);
  LOGBRUSH lb{BS_SOLID, RGB(0, 0, 0), 0};
  CPen flat(PS_GEOMETRIC | PS_SOLID | PS_ENDCAP_FLAT, 3, &lb);
  f.dc().SelectObject(&flat);
  f.dc().MoveTo(4, 5);
  f.dc().LineTo(14, 5);
  EXPECT_EQ(f.Drawn(), RectPixels(4, 4, 14, 7));
  // Square caps reach past both ends by half the width.
  Surface q(20, 10);
  CPen square(PS_GEOMETRIC | PS_SOLID | PS_ENDCAP_SQUARE, 3, &lb);
  q.dc().SelectObject(&square);
  q.dc().MoveTo(4, 5);
  q.dc().LineTo(14, 5);
  EXPECT_EQ(q.Drawn(), RectPixels(3, 4, 16, 7)) << Dump(q.Drawn());
}

TEST(GdiLine, NullPenDrawsNothing) {
  Surface s(10, 10);
  s.dc().SelectStockObject(NULL_PEN);
  s.dc().MoveTo(0, 0);
  s.dc().LineTo(9, 9);
  EXPECT_TRUE(s.Drawn().empty());
}

TEST(GdiLine, PolylineAndPolygonOutlines) {
  Surface s(12, 12);
  POINT tri[] = {{1, 1}, {8, 1}, {1, 8}};
  s.dc().Polyline(tri, 3);
  PixelSet got = s.Drawn();
  EXPECT_TRUE(got.count({1, 1}));
  EXPECT_TRUE(got.count({7, 1}));
  EXPECT_TRUE(got.count({8, 1}));  // the middle vertex is the start of the second segment
  EXPECT_FALSE(got.count({1, 8}));  // Polyline leaves out the final point
  Surface p(12, 12);
  p.dc().SelectStockObject(NULL_BRUSH);
  p.dc().Polygon(tri, 3);
  EXPECT_TRUE(p.Drawn().count({1, 8}));  // closed: every vertex drawn
  EXPECT_TRUE(p.Drawn().count({1, 4}));
}

// ---------------------------------------------------------------- shapes

TEST(GdiShape, RectangleStopsAtRightMinusOne) {
  Surface s(12, 12);
  CBrush red(RGB(255, 0, 0));
  s.dc().SelectObject(&red);
  s.dc().Rectangle(2, 3, 8, 9);
  PixelSet black = s.WithColor(RGB(0, 0, 0)), fill = s.WithColor(RGB(255, 0, 0));
  PixelSet frame = RectPixels(2, 3, 8, 9);
  for (auto& p : RectPixels(3, 4, 7, 8)) frame.erase(p);
  EXPECT_EQ(black, frame);
  EXPECT_EQ(fill, RectPixels(3, 4, 7, 8));
  // With the null pen the filled area is one pixel smaller on the right and bottom.
  Surface n(12, 12);
  n.dc().SelectObject(&red);
  n.dc().SelectStockObject(NULL_PEN);
  n.dc().Rectangle(2, 3, 8, 9);
  EXPECT_EQ(n.Drawn(), RectPixels(2, 3, 7, 8));
}

TEST(GdiShape, InsideFrameAndWideRectangles) {
  Surface s(20, 20);
  CPen in(PS_INSIDEFRAME, 3, RGB(0, 0, 0));
  s.dc().SelectObject(&in);
  s.dc().SelectStockObject(NULL_BRUSH);
  s.dc().Rectangle(2, 2, 14, 14);
  PixelSet d = s.Drawn();
  PixelSet want = RectPixels(2, 2, 14, 14);
  for (auto& p : RectPixels(5, 5, 11, 11)) want.erase(p);
  EXPECT_EQ(d, want);
  Surface w(20, 20);
  CPen wide(PS_SOLID, 3, RGB(0, 0, 0));
  w.dc().SelectObject(&wide);
  w.dc().SelectStockObject(NULL_BRUSH);
  w.dc().Rectangle(4, 4, 14, 14);
  PixelSet ring = RectPixels(3, 3, 15, 15);
  for (auto& p : RectPixels(6, 6, 12, 12)) ring.erase(p);
  EXPECT_EQ(w.Drawn(), ring) << Dump(w.Drawn());
}

TEST(GdiShape, SmallEllipsePixels) {
  Surface s(12, 12);
  s.dc().SelectStockObject(NULL_BRUSH);
  s.dc().Ellipse(0, 0, 6, 6);
  // A 6x6 circle: the pixels whose centres lie inside the ellipse inscribed in
  // the box, outlined; here only the corners are cut.
  PixelSet want = RectPixels(0, 0, 6, 6);
  for (auto& p : RectPixels(1, 1, 5, 5)) want.erase(p);
  for (auto p : Pts({{0, 0}, {5, 0}, {0, 5}, {5, 5}})) want.erase(p);
  EXPECT_EQ(s.Drawn(), want) << Dump(s.Drawn());
  Surface f(12, 12);
  CBrush blue(RGB(0, 0, 255));
  f.dc().SelectObject(&blue);
  f.dc().Ellipse(0, 0, 6, 6);
  EXPECT_EQ(f.WithColor(RGB(0, 0, 255)), RectPixels(1, 1, 5, 5));
  // A 10x10 circle: four pixels along the top, the sides at rows 4 and 5.
  Surface r(12, 12);
  r.dc().SelectStockObject(NULL_BRUSH);
  r.dc().Ellipse(0, 0, 10, 10);
  PixelSet top;
  for (auto& p : r.Drawn())
    if (p.second == 0) top.insert(p);
  EXPECT_EQ(top, Pts({{3, 0}, {4, 0}, {5, 0}, {6, 0}}));
  EXPECT_TRUE(r.Drawn().count({0, 4}));
  EXPECT_TRUE(r.Drawn().count({9, 5}));
  EXPECT_FALSE(r.Drawn().count({0, 0}));
  // Everything stays inside [0, 6) x [0, 6).
  for (auto& p : f.Drawn()) {
    EXPECT_LT(p.first, 6);
    EXPECT_LT(p.second, 6);
  }
}

TEST(GdiShape, DottedEllipseIsBroken) {
  Surface solid(30, 30), dotted(30, 30);
  solid.dc().SelectStockObject(NULL_BRUSH);
  solid.dc().Ellipse(2, 2, 28, 28);
  CPen dot(PS_DOT, 1, RGB(0, 0, 0));
  dotted.dc().SelectObject(&dot);
  dotted.dc().SelectStockObject(NULL_BRUSH);
  dotted.dc().SetBkMode(TRANSPARENT);
  dotted.dc().Ellipse(2, 2, 28, 28);
  size_t all = solid.Drawn().size(), some = dotted.Drawn().size();
  EXPECT_GT(some, all / 3);
  EXPECT_LT(some, all * 2 / 3);
  for (auto& p : dotted.Drawn()) EXPECT_TRUE(solid.Drawn().count(p));
}

TEST(GdiShape, PolygonFillModes) {
  // A pentagram: ALTERNATE leaves the centre empty, WINDING fills it.
  POINT star[] = {{10, 0}, {16, 19}, {0, 7}, {20, 7}, {4, 19}};
  for (int mode : {ALTERNATE, WINDING}) {
    Surface s(21, 21);
    CBrush b(RGB(0, 128, 0));
    s.dc().SelectObject(&b);
    s.dc().SelectStockObject(NULL_PEN);
    s.dc().SetPolyFillMode(mode);
    s.dc().Polygon(star, 5);
    bool centre = s.dc().GetPixel(10, 11) == RGB(0, 128, 0);
    EXPECT_EQ(centre, mode == WINDING) << mode;
    EXPECT_EQ(s.dc().GetPixel(10, 3), RGB(0, 128, 0));
  }
  // A square polygon without a pen covers [l, r) x [t, b).
  Surface q(12, 12);
  q.dc().SelectStockObject(BLACK_BRUSH);
  q.dc().SelectStockObject(NULL_PEN);
  POINT sq[] = {{2, 2}, {7, 2}, {7, 6}, {2, 6}};
  q.dc().Polygon(sq, 4);
  EXPECT_EQ(q.Drawn(), RectPixels(2, 2, 7, 6));
}

TEST(GdiShape, PieAndArcStayInTheirQuarter) {
  Surface s(30, 30);
  CBrush b(RGB(255, 0, 0));
  s.dc().SelectObject(&b);
  // From the right (3 o'clock) counter-clockwise to the top (12 o'clock).
  s.dc().Pie(0, 0, 30, 30, 30, 15, 15, 0);
  EXPECT_EQ(s.dc().GetPixel(22, 8), RGB(255, 0, 0));
  EXPECT_EQ(s.dc().GetPixel(8, 8), RGB(255, 255, 255));
  EXPECT_EQ(s.dc().GetPixel(22, 22), RGB(255, 255, 255));
  Surface a(30, 30);
  a.dc().Arc(0, 0, 30, 30, 30, 15, 15, 0);
  for (auto& p : a.Drawn()) {
    EXPECT_GE(p.first, 13);
    EXPECT_LE(p.second, 16);
  }
  EXPECT_FALSE(a.Drawn().empty());
}

TEST(GdiShape, RoundRectCornersAreCut) {
  Surface s(20, 20);
  s.dc().SelectStockObject(BLACK_BRUSH);
  s.dc().RoundRect(0, 0, 20, 20, 8, 8);
  EXPECT_EQ(s.dc().GetPixel(0, 0), RGB(255, 255, 255));
  EXPECT_EQ(s.dc().GetPixel(10, 0), RGB(0, 0, 0));
  EXPECT_EQ(s.dc().GetPixel(10, 10), RGB(0, 0, 0));
  EXPECT_EQ(s.dc().GetPixel(19, 10), RGB(0, 0, 0));
  EXPECT_EQ(s.dc().GetPixel(19, 19), RGB(255, 255, 255));
}

TEST(GdiShape, FillsFramesAndEdges) {
  Surface s(20, 20);
  CBrush g(RGB(0, 200, 0));
  CRect r(2, 2, 10, 8);
  s.dc().FillRect(&r, &g);
  EXPECT_EQ(s.WithColor(RGB(0, 200, 0)), RectPixels(2, 2, 10, 8));
  s.dc().FillSolidRect(12, 12, 3, 2, RGB(1, 2, 3));
  EXPECT_EQ(s.WithColor(RGB(1, 2, 3)), RectPixels(12, 12, 15, 14));
  Surface f(20, 20);
  CBrush k(RGB(0, 0, 0));
  f.dc().FrameRect(&r, &k);
  PixelSet frame = RectPixels(2, 2, 10, 8);
  for (auto& p : RectPixels(3, 3, 9, 7)) frame.erase(p);
  EXPECT_EQ(f.Drawn(), frame);
  Surface d(20, 20);
  d.dc().Draw3dRect(&r, RGB(255, 0, 0), RGB(0, 0, 255));
  EXPECT_EQ(d.dc().GetPixel(2, 2), RGB(255, 0, 0));
  EXPECT_EQ(d.dc().GetPixel(9, 7), RGB(0, 0, 255));
  EXPECT_EQ(d.dc().GetPixel(9, 2), RGB(0, 0, 255));
  EXPECT_EQ(d.dc().GetPixel(2, 7), RGB(0, 0, 255));
  EXPECT_EQ(d.dc().GetPixel(5, 5), RGB(255, 255, 255));
  // A system colour index + 1 names its brush.
  Surface c(4, 4);
  CRect all(0, 0, 4, 4);
  FillRect(c.hdc(), &all, reinterpret_cast<HBRUSH>(COLOR_BTNFACE + 1));
  EXPECT_EQ(c.dc().GetPixel(1, 1), GetSysColor(COLOR_BTNFACE));
}

TEST(GdiShape, InvertAndFocusRectUndoThemselves) {
  Surface s(20, 20);
  for (int y = 0; y < 20; y++)
    for (int x = 0; x < 20; x++) s.dc().SetPixelV(x, y, RGB(x * 10, y * 10, 77));
  auto before = s.All();
  CRect r(3, 3, 15, 12);
  s.dc().InvertRect(&r);
  EXPECT_EQ(s.dc().GetPixel(5, 5), RGB(255 - 50, 255 - 50, 255 - 77));
  s.dc().InvertRect(&r);
  s.dc().DrawFocusRect(&r);
  EXPECT_NE(s.All(), before);
  s.dc().DrawFocusRect(&r);
  EXPECT_EQ(s.All(), before);
}

TEST(GdiShape, HatchAndHalftoneBrushes) {
  Surface s(16, 16);
  CBrush hatch(HS_HORIZONTAL, RGB(0, 0, 0));
  CRect r(0, 0, 16, 16);
  s.dc().SetBkMode(TRANSPARENT);
  s.dc().FillRect(&r, &hatch);
  PixelSet black = s.WithColor(RGB(0, 0, 0));
  EXPECT_EQ(black.size(), 32u);  // one row in eight
  for (auto& p : black) EXPECT_EQ(p.second % 8, 7);
  Surface h(8, 8);
  CRect q(0, 0, 8, 8);
  h.dc().SetTextColor(RGB(0, 0, 0));
  h.dc().SetBkColor(RGB(255, 255, 255));
  h.dc().FillRect(&q, CDC::GetHalftoneBrush());
  EXPECT_EQ(h.WithColor(RGB(0, 0, 0)).size(), 32u);
  EXPECT_NE(h.dc().GetPixel(0, 0), h.dc().GetPixel(1, 0));
  EXPECT_EQ(h.dc().GetPixel(0, 0), h.dc().GetPixel(1, 1));
}

TEST(GdiShape, FloodGradientBezierEdges) {
  // Flood fill stops at the border colour.
  Surface f(20, 20);
  f.dc().SelectStockObject(NULL_BRUSH);
  f.dc().Rectangle(2, 2, 12, 12);
  CBrush red(RGB(255, 0, 0));
  f.dc().SelectObject(&red);
  EXPECT_TRUE(f.dc().FloodFill(5, 5, RGB(0, 0, 0)));
  EXPECT_EQ(f.WithColor(RGB(255, 0, 0)), RectPixels(3, 3, 11, 11));
  // A gradient triangle takes each vertex's colour at its corner.
  Surface g(20, 20);
  TRIVERTEX v[3] = {{0, 0, 0xFF00, 0, 0, 0}, {19, 0, 0, 0xFF00, 0, 0}, {0, 19, 0, 0, 0xFF00, 0}};
  GRADIENT_TRIANGLE tri{0, 1, 2};
  g.dc().GradientFill(v, 3, &tri, 1, GRADIENT_FILL_TRIANGLE);
  EXPECT_EQ(g.Pixel(0, 0), RGB(255, 0, 0));
  EXPECT_GT(GetGValue(g.Pixel(17, 0)), 200);
  EXPECT_GT(GetBValue(g.Pixel(0, 17)), 200);
  EXPECT_EQ(g.Pixel(19, 19), RGB(255, 255, 255));
  // A Bezier through its end points.
  Surface b(30, 30);
  POINT bez[] = {{2, 25}, {8, 2}, {20, 2}, {27, 25}};
  b.dc().PolyBezier(bez, 4);
  EXPECT_TRUE(b.Drawn().count({2, 25}));
  EXPECT_TRUE(b.Drawn().count({14, 7}) || b.Drawn().count({14, 8}) || b.Drawn().count({15, 7}));
  // A raised edge: light top-left, dark bottom-right.
  Surface e(10, 10);
  CRect r(0, 0, 10, 10);
  e.dc().DrawEdge(&r, EDGE_RAISED, BF_RECT | BF_ADJUST);
  EXPECT_EQ(e.Pixel(0, 5), GetSysColor(COLOR_3DLIGHT));
  EXPECT_EQ(e.Pixel(9, 5), GetSysColor(COLOR_3DDKSHADOW));
  EXPECT_EQ(e.Pixel(1, 5), GetSysColor(COLOR_BTNHIGHLIGHT));
  EXPECT_EQ(e.Pixel(8, 5), GetSysColor(COLOR_BTNSHADOW));
  EXPECT_EQ(r, CRect(2, 2, 8, 8));
  // A pushed frame control fills its face.
  Surface c(16, 16);
  CRect cr(0, 0, 16, 16);
  c.dc().DrawFrameControl(&cr, DFC_BUTTON, DFCS_BUTTONPUSH);
  EXPECT_EQ(c.Pixel(8, 3), GetSysColor(COLOR_BTNFACE));
}

// ---------------------------------------------------------------- objects

TEST(GdiObject, SelectObjectReturnsThePreviousObject) {
  Surface s(4, 4);
  CPen a(PS_SOLID, 1, RGB(1, 0, 0)), b(PS_DASH, 1, RGB(2, 0, 0));
  CPen* first = s.dc().SelectObject(&a);
  ASSERT_NE(first, nullptr);
  EXPECT_EQ(first->m_hObject, GetStockObject(BLACK_PEN));
  EXPECT_EQ(s.dc().SelectObject(&b), &a);
  EXPECT_EQ(s.dc().GetCurrentPen(), &b);
  EXPECT_EQ(s.dc().SelectObject(first), &b);
  CBrush br(RGB(3, 4, 5));
  CBrush* oldBrush = s.dc().SelectObject(&br);
  EXPECT_EQ(oldBrush->m_hObject, GetStockObject(WHITE_BRUSH));
  EXPECT_EQ(s.dc().SelectObject(oldBrush), &br);
  CFont* sys = s.dc().GetCurrentFont();
  EXPECT_EQ(sys->m_hObject, GetStockObject(SYSTEM_FONT));
  // A region selects as the clip and returns its type.
  CRgn rg;
  rg.CreateRectRgn(0, 0, 2, 2);
  EXPECT_EQ(s.dc().SelectObject(&rg), SIMPLEREGION);
}

TEST(GdiObject, GetObjectAndTypes) {
  CPen pen(PS_DOT, 1, RGB(9, 8, 7));
  LOGPEN lp{};
  EXPECT_EQ(pen.GetLogPen(&lp), int(sizeof(LOGPEN)));
  EXPECT_EQ(lp.lopnStyle, UINT(PS_DOT));
  EXPECT_EQ(lp.lopnColor, RGB(9, 8, 7));
  EXPECT_EQ(GetObjectType(pen), DWORD(OBJ_PEN));
  LOGBRUSH lb{BS_SOLID, RGB(1, 1, 1), 0};
  CPen ext(PS_GEOMETRIC | PS_DASH | PS_ENDCAP_FLAT, 4, &lb);
  EXPECT_EQ(GetObjectType(ext), DWORD(OBJ_EXTPEN));
  EXTLOGPEN elp{};
  ext.GetExtLogPen(&elp);
  EXPECT_EQ(elp.elpWidth, 4u);
  CBrush hb(HS_CROSS, RGB(1, 2, 3));
  LOGBRUSH got{};
  hb.GetLogBrush(&got);
  EXPECT_EQ(got.lbStyle, UINT(BS_HATCHED));
  EXPECT_EQ(got.lbHatch, ULONG_PTR(HS_CROSS));
  CBitmap bmp;
  bmp.CreateBitmap(7, 5, 1, 1, nullptr);
  BITMAP bm{};
  bmp.GetBitmap(&bm);
  EXPECT_EQ(bm.bmWidth, 7);
  EXPECT_EQ(bm.bmHeight, 5);
  EXPECT_EQ(bm.bmBitsPixel, 1);
  EXPECT_EQ(GetObjectType(GetStockObject(DEFAULT_GUI_FONT)), DWORD(OBJ_FONT));
  HDC mem = CreateCompatibleDC(nullptr);
  EXPECT_EQ(GetObjectType(mem), DWORD(OBJ_MEMDC));
  DeleteDC(mem);
  EXPECT_EQ(GetObjectType(nullptr), 0u);
}

TEST(GdiObject, DeletingASelectedObjectWaitsForDeselection) {
  Surface s(4, 4);
  HPEN pen = CreatePen(PS_SOLID, 1, RGB(0, 0, 255));
  HGDIOBJ old = SelectObject(s.hdc(), pen);
  EXPECT_TRUE(DeleteObject(pen));
  // Still usable while selected.
  MoveToEx(s.hdc(), 0, 1, nullptr);
  LineTo(s.hdc(), 3, 1);
  EXPECT_EQ(s.dc().GetPixel(1, 1), RGB(0, 0, 255));
  SelectObject(s.hdc(), old);
  EXPECT_EQ(GetObjectType(pen), 0u);
  // Stock objects survive DeleteObject.
  EXPECT_TRUE(DeleteObject(GetStockObject(BLACK_BRUSH)));
  EXPECT_EQ(GetObjectType(GetStockObject(BLACK_BRUSH)), DWORD(OBJ_BRUSH));
}

TEST(GdiObject, FromHandleGivesTheAttachedObject) {
  CBrush b(RGB(1, 2, 3));
  EXPECT_EQ(CBrush::FromHandle(b), &b);
  CBrush* temp = CBrush::FromHandle(static_cast<HBRUSH>(GetStockObject(GRAY_BRUSH)));
  ASSERT_NE(temp, nullptr);
  EXPECT_EQ(temp, CBrush::FromHandle(static_cast<HBRUSH>(GetStockObject(GRAY_BRUSH))));
  EXPECT_TRUE(temp->IsKindOf(RUNTIME_CLASS(CBrush)));
  EXPECT_TRUE(temp->IsKindOf(RUNTIME_CLASS(CGdiObject)));
  EXPECT_TRUE(CGdiObject::FromHandle(GetStockObject(BLACK_PEN))->IsKindOf(RUNTIME_CLASS(CPen)));
}

TEST(GdiObject, SaveAndRestoreDC) {
  Surface s(4, 4);
  CPen red(PS_SOLID, 1, RGB(255, 0, 0));
  int level1 = s.dc().SaveDC();
  s.dc().SelectObject(&red);
  s.dc().SetTextColor(RGB(1, 1, 1));
  s.dc().SetViewportOrg(5, 5);
  int level2 = s.dc().SaveDC();
  EXPECT_EQ(level2, level1 + 1);
  s.dc().SetTextColor(RGB(2, 2, 2));
  s.dc().SetROP2(R2_XORPEN);
  EXPECT_TRUE(s.dc().RestoreDC(-1));
  EXPECT_EQ(s.dc().GetTextColor(), RGB(1, 1, 1));
  EXPECT_EQ(s.dc().GetROP2(), R2_COPYPEN);
  EXPECT_EQ(s.dc().GetCurrentPen(), &red);
  s.dc().SaveDC();
  s.dc().SaveDC();
  EXPECT_TRUE(s.dc().RestoreDC(level1));
  EXPECT_EQ(s.dc().GetCurrentPen()->m_hObject, GetStockObject(BLACK_PEN));
  EXPECT_EQ(s.dc().GetViewportOrg(), CPoint(0, 0));
  EXPECT_FALSE(s.dc().RestoreDC(level1));
}

TEST(GdiObject, DeviceCapsAndSysColors) {
  ko::DrawTarget t;
  cairo_surface_t* surf = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, 300, 200);
  t.surface = surf;
  t.dpiX = t.dpiY = 144;
  HDC dc = ko::CreateTargetDC(t);
  EXPECT_EQ(GetDeviceCaps(dc, LOGPIXELSY), 144);
  EXPECT_EQ(GetDeviceCaps(dc, HORZRES), 300);
  EXPECT_EQ(GetDeviceCaps(dc, VERTRES), 200);
  EXPECT_EQ(GetDeviceCaps(dc, BITSPIXEL), 32);
  EXPECT_EQ(GetDeviceCaps(dc, TECHNOLOGY), DT_RASDISPLAY);
  EXPECT_TRUE(GetDeviceCaps(dc, RASTERCAPS) & RC_STRETCHBLT);
  ko::DeleteTargetDC(dc);
  cairo_surface_destroy(surf);
  EXPECT_EQ(GetSysColor(COLOR_BTNFACE), RGB(212, 208, 200));
  EXPECT_EQ(GetSysColor(COLOR_WINDOW), RGB(255, 255, 255));
  EXPECT_EQ(GetSysColor(COLOR_3DDKSHADOW), RGB(64, 64, 64));
  LOGBRUSH lb{};
  GetObject(GetSysColorBrush(COLOR_HIGHLIGHT), sizeof(lb), &lb);
  EXPECT_EQ(lb.lbColor, GetSysColor(COLOR_HIGHLIGHT));
}

// ---------------------------------------------------------------- coordinates

TEST(GdiCoords, ViewportAndWindowOrigins) {
  Surface s(20, 20);
  s.dc().SetViewportOrg(10, 5);
  s.dc().SetWindowOrg(2, 1);
  s.dc().SetPixelV(3, 3, RGB(0, 0, 0));  // device (3 - 2 + 10, 3 - 1 + 5)
  s.dc().SetViewportOrg(0, 0);
  s.dc().SetWindowOrg(0, 0);
  EXPECT_EQ(s.Drawn(), Pts({{11, 7}}));
  s.dc().SetViewportOrg(4, 4);
  s.dc().OffsetViewportOrg(1, 2);
  EXPECT_EQ(s.dc().GetViewportOrg(), CPoint(5, 6));
  CPoint p(0, 0);
  s.dc().LPtoDP(&p);
  EXPECT_EQ(p, CPoint(5, 6));
  s.dc().DPtoLP(&p);
  EXPECT_EQ(p, CPoint(0, 0));
  CRect clip;
  s.dc().GetClipBox(&clip);
  EXPECT_EQ(clip, CRect(-5, -6, 15, 14));
}

TEST(GdiCoords, AnisotropicScalesByTheExtents) {
  Surface s(40, 40);
  EXPECT_EQ(s.dc().SetMapMode(MM_ANISOTROPIC), MM_TEXT);
  s.dc().SetWindowExt(10, 10);
  s.dc().SetViewportExt(20, 20);
  s.dc().SelectStockObject(BLACK_BRUSH);
  s.dc().SelectStockObject(NULL_PEN);
  s.dc().Rectangle(1, 1, 6, 6);  // device (2,2)-(12,12), null pen: one less
  EXPECT_EQ(s.Drawn(), RectPixels(2, 2, 11, 11));
  s.dc().SetMapMode(MM_LOMETRIC);
  EXPECT_EQ(s.dc().GetMapMode(), MM_LOMETRIC);
}

// ---------------------------------------------------------------- regions and clipping

TEST(GdiRegion, CombineReturnsTheRegionType) {
  CRgn a, b, c;
  a.CreateRectRgn(0, 0, 10, 10);
  b.CreateRectRgn(5, 5, 15, 15);
  c.CreateRectRgn(0, 0, 0, 0);
  struct { int mode; int type; RECT box; } cases[] = {
      {RGN_AND, SIMPLEREGION, {5, 5, 10, 10}},
      {RGN_OR, COMPLEXREGION, {0, 0, 15, 15}},
      {RGN_XOR, COMPLEXREGION, {0, 0, 15, 15}},
      {RGN_DIFF, COMPLEXREGION, {0, 0, 10, 10}},
      {RGN_COPY, SIMPLEREGION, {0, 0, 10, 10}},
  };
  for (auto& k : cases) {
    EXPECT_EQ(c.CombineRgn(&a, &b, k.mode), k.type) << k.mode;
    CRect box;
    c.GetRgnBox(&box);
    EXPECT_EQ(box, CRect(k.box)) << k.mode;
  }
  CRgn far;
  far.CreateRectRgn(50, 50, 60, 60);
  EXPECT_EQ(c.CombineRgn(&a, &far, RGN_AND), NULLREGION);
  c.CombineRgn(&a, &b, RGN_XOR);
  EXPECT_TRUE(c.PtInRegion(1, 1));
  EXPECT_FALSE(c.PtInRegion(6, 6));
  EXPECT_TRUE(c.PtInRegion(12, 12));
  EXPECT_FALSE(c.PtInRegion(15, 15));
  CRect probe(6, 6, 8, 8);
  EXPECT_FALSE(c.RectInRegion(&probe));
  EXPECT_EQ(c.OffsetRgn(100, 0), COMPLEXREGION);
  EXPECT_TRUE(c.PtInRegion(101, 1));
  CRgn d;
  d.CreateRectRgn(5, 5, 10, 10);
  CRgn e;
  e.CreateRectRgn(0, 0, 1, 1);
  e.CombineRgn(&a, &b, RGN_AND);
  EXPECT_TRUE(d.EqualRgn(&e));
}

TEST(GdiRegion, PolygonRegionsRasteriseLikeFills) {
  POINT tri[] = {{0, 0}, {8, 0}, {0, 8}};
  CRgn r;
  r.CreatePolygonRgn(tri, 3, ALTERNATE);
  EXPECT_TRUE(r.PtInRegion(0, 0));
  EXPECT_TRUE(r.PtInRegion(3, 3));
  EXPECT_FALSE(r.PtInRegion(4, 4));  // on the hypotenuse: a right edge
  EXPECT_FALSE(r.PtInRegion(8, 0));
  POINT star[] = {{10, 0}, {16, 19}, {0, 7}, {20, 7}, {4, 19}};
  CRgn alt, wind;
  alt.CreatePolygonRgn(star, 5, ALTERNATE);
  wind.CreatePolygonRgn(star, 5, WINDING);
  EXPECT_FALSE(alt.PtInRegion(10, 11));
  EXPECT_TRUE(wind.PtInRegion(10, 11));
  CRgn el;
  el.CreateEllipticRgn(0, 0, 20, 10);
  EXPECT_TRUE(el.PtInRegion(10, 5));
  EXPECT_FALSE(el.PtInRegion(0, 0));
  CRect box;
  EXPECT_EQ(el.GetRgnBox(&box), COMPLEXREGION);
  EXPECT_EQ(box, CRect(0, 0, 20, 10));
}

TEST(GdiRegion, ClippingLimitsEveryOperation) {
  Surface s(20, 20);
  CRgn clip;
  clip.CreateRectRgn(5, 5, 10, 10);
  EXPECT_EQ(s.dc().SelectClipRgn(&clip), SIMPLEREGION);
  s.dc().FillSolidRect(0, 0, 20, 20, RGB(0, 0, 0));
  EXPECT_EQ(s.Drawn(), RectPixels(5, 5, 10, 10));
  CRect box;
  EXPECT_EQ(s.dc().GetClipBox(&box), SIMPLEREGION);
  EXPECT_EQ(box, CRect(5, 5, 10, 10));
  EXPECT_EQ(s.dc().ExcludeClipRect(5, 5, 7, 10), SIMPLEREGION);
  EXPECT_EQ(s.dc().IntersectClipRect(0, 0, 20, 6), SIMPLEREGION);
  s.dc().GetClipBox(&box);
  EXPECT_EQ(box, CRect(7, 5, 10, 6));
  EXPECT_TRUE(s.dc().PtVisible(8, 5));
  EXPECT_FALSE(s.dc().PtVisible(8, 7));
  EXPECT_EQ(s.dc().IntersectClipRect(0, 0, 1, 1), NULLREGION);
  EXPECT_EQ(s.dc().GetClipBox(&box), NULLREGION);
  CRgn got;
  got.CreateRectRgn(0, 0, 0, 0);
  EXPECT_EQ(GetClipRgn(s.hdc(), got), 1);
  EXPECT_EQ(s.dc().SelectClipRgn(nullptr), SIMPLEREGION);
  EXPECT_EQ(GetClipRgn(s.hdc(), got), 0);
  s.dc().GetClipBox(&box);
  EXPECT_EQ(box, CRect(0, 0, 20, 20));
}

TEST(GdiRegion, TargetClipBoundsTheDC) {
  cairo_surface_t* surf = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, 50, 40);
  cairo_rectangle_int_t r{20, 10, 10, 10};
  cairo_region_t* rg = cairo_region_create_rectangle(&r);
  ko::DrawTarget t;
  t.surface = surf;
  t.origin = POINT{15, 5};
  t.clip = rg;
  HDC hdc = ko::CreateTargetDC(t);
  CDC* dc = CDC::FromHandle(hdc);
  CRect box;
  EXPECT_EQ(dc->GetClipBox(&box), SIMPLEREGION);
  EXPECT_EQ(box, CRect(5, 5, 15, 15));
  // A clip region selected by the code cannot widen the target's clip.
  CRgn wide;
  wide.CreateRectRgn(0, 0, 100, 100);
  dc->SelectClipRgn(&wide);
  dc->FillSolidRect(0, 0, 100, 100, RGB(255, 0, 0));
  int red = 0;
  cairo_surface_flush(surf);
  auto* px = reinterpret_cast<uint32_t*>(cairo_image_surface_get_data(surf));
  int stride = cairo_image_surface_get_stride(surf) / 4;
  for (int y = 0; y < 40; y++)
    for (int x = 0; x < 50; x++)
      if (px[y * stride + x] == 0xFFFF0000u) {
        red++;
        EXPECT_TRUE(x >= 20 && x < 30 && y >= 10 && y < 20) << x << "," << y;
      }
  EXPECT_EQ(red, 100);
  // Nothing visible: NULLREGION, as a paint DC with an empty update region.
  cairo_region_t* empty = cairo_region_create();
  t.clip = empty;
  HDC none = ko::CreateTargetDC(t);
  EXPECT_EQ(GetClipBox(none, &box), NULLREGION);
  ko::DeleteTargetDC(none);
  ko::DeleteTargetDC(hdc);
  cairo_region_destroy(empty);
  cairo_region_destroy(rg);
  cairo_surface_destroy(surf);
}

TEST(GdiRegion, FillFrameAndInvertRegions) {
  Surface s(20, 20);
  CRgn a, b, u;
  a.CreateRectRgn(2, 2, 6, 6);
  b.CreateRectRgn(10, 10, 14, 14);
  u.CreateRectRgn(0, 0, 0, 0);
  u.CombineRgn(&a, &b, RGN_OR);
  CBrush k(RGB(0, 0, 0));
  s.dc().FillRgn(&u, &k);
  PixelSet want = RectPixels(2, 2, 6, 6);
  for (auto& p : RectPixels(10, 10, 14, 14)) want.insert(p);
  EXPECT_EQ(s.Drawn(), want);
  s.dc().InvertRgn(&u);
  EXPECT_TRUE(s.Drawn().empty());
  s.dc().FrameRgn(&a, &k, 1, 1);
  PixelSet frame = RectPixels(2, 2, 6, 6);
  for (auto& p : RectPixels(3, 3, 5, 5)) frame.erase(p);
  EXPECT_EQ(s.Drawn(), frame);
}

TEST(GdiRegion, PathsBecomeRegionsAndFills) {
  Surface s(20, 20);
  s.dc().BeginPath();
  s.dc().MoveTo(2, 2);
  s.dc().LineTo(12, 2);
  s.dc().LineTo(12, 12);
  s.dc().LineTo(2, 12);
  s.dc().CloseFigure();
  s.dc().EndPath();
  EXPECT_TRUE(s.Drawn().empty());  // nothing drawn while recording
  CRgn r;
  ASSERT_TRUE(r.CreateFromPath(&s.dc()));
  CRect box;
  r.GetRgnBox(&box);
  EXPECT_EQ(box, CRect(2, 2, 12, 12));
  s.dc().BeginPath();
  s.dc().Rectangle(4, 4, 9, 9);
  s.dc().EndPath();
  s.dc().SelectStockObject(BLACK_BRUSH);
  s.dc().FillPath();
  EXPECT_EQ(s.Drawn(), RectPixels(4, 4, 8, 8));
}

// ---------------------------------------------------------------- blits

TEST(GdiBlt, CopyAndTernaryRops) {
  Surface src(8, 8, RGB(0xF0, 0x0F, 0x33));
  src.dc().SetPixelV(1, 1, RGB(1, 2, 3));
  struct { DWORD rop; COLORREF want; } cases[] = {
      {SRCCOPY, RGB(0xF0, 0x0F, 0x33)},
      {SRCPAINT, RGB(0xF0 | 0x55, 0x0F | 0x55, 0x33 | 0x55)},
      {SRCAND, RGB(0xF0 & 0x55, 0x0F & 0x55, 0x33 & 0x55)},
      {SRCINVERT, RGB(0xF0 ^ 0x55, 0x0F ^ 0x55, 0x33 ^ 0x55)},
      {SRCERASE, RGB(0xF0 & 0xAA, 0x0F & 0xAA, 0x33 & 0xAA)},
      {NOTSRCCOPY, RGB(0x0F, 0xF0, 0xCC)},
      {NOTSRCERASE, RGB(0xFF & ~(0xF0 | 0x55), 0xFF & ~(0x0F | 0x55), 0xFF & ~(0x33 | 0x55))},
      {MERGEPAINT, RGB((0x0F | 0x55), (0xF0 | 0x55), (0xCC | 0x55))},
      {DSTINVERT, RGB(0xAA, 0xAA, 0xAA)},
      {BLACKNESS, RGB(0, 0, 0)},
      {WHITENESS, RGB(255, 255, 255)},
      {PATCOPY, RGB(0, 0, 255)},
      {PATINVERT, RGB(0x55, 0x55, 0x55 ^ 0xFF)},
      {MERGECOPY, RGB(0, 0, 0x33)},
      {PATPAINT, RGB(0xFF & (0x0F | 0x55), 0xFF & (0xF0 | 0x55), 0xFF)},
  };
  for (auto& c : cases) {
    Surface dst(8, 8, RGB(0x55, 0x55, 0x55));
    CBrush blue(RGB(0, 0, 255));
    dst.dc().SelectObject(&blue);
    dst.dc().BitBlt(2, 2, 4, 4, &src.dc(), 2, 2, c.rop);
    EXPECT_EQ(dst.dc().GetPixel(3, 3), c.want) << std::hex << c.rop;
    EXPECT_EQ(dst.dc().GetPixel(1, 1), RGB(0x55, 0x55, 0x55));
  }
}

TEST(GdiBlt, MaskIdiomDrawsOnlyTheShape) {
  // Colour image: a red square on black; mask: white background, black square.
  Surface img(8, 8, RGB(0, 0, 0));
  img.dc().FillSolidRect(2, 2, 4, 4, RGB(255, 0, 0));
  CDC maskDc;
  maskDc.CreateCompatibleDC(&img.dc());
  CBitmap mask;
  mask.CreateBitmap(8, 8, 1, 1, nullptr);
  CBitmap* old = maskDc.SelectObject(&mask);
  img.dc().SetBkColor(RGB(0, 0, 0));
  maskDc.BitBlt(0, 0, 8, 8, &img.dc(), 0, 0, SRCCOPY);  // black -> 1 (white), rest -> 0
  EXPECT_EQ(maskDc.GetPixel(0, 0), RGB(255, 255, 255));
  EXPECT_EQ(maskDc.GetPixel(3, 3), RGB(0, 0, 0));
  Surface dst(8, 8, RGB(0, 200, 0));
  dst.dc().SetTextColor(RGB(0, 0, 0));
  dst.dc().SetBkColor(RGB(255, 255, 255));
  dst.dc().BitBlt(0, 0, 8, 8, &maskDc, 0, 0, SRCAND);
  dst.dc().BitBlt(0, 0, 8, 8, &img.dc(), 0, 0, SRCPAINT);
  EXPECT_EQ(dst.dc().GetPixel(0, 0), RGB(0, 200, 0));
  EXPECT_EQ(dst.dc().GetPixel(3, 3), RGB(255, 0, 0));
  maskDc.SelectObject(old);
}

TEST(GdiBlt, StretchTransparentAlphaGradient) {
  Surface src(2, 2);
  src.dc().SetPixelV(0, 0, RGB(255, 0, 0));
  src.dc().SetPixelV(1, 1, RGB(0, 0, 255));
  Surface dst(8, 8, RGB(0, 0, 0));
  dst.dc().StretchBlt(0, 0, 8, 8, &src.dc(), 0, 0, 2, 2, SRCCOPY);
  EXPECT_EQ(dst.WithColor(RGB(255, 0, 0)), RectPixels(0, 0, 4, 4));
  EXPECT_EQ(dst.WithColor(RGB(0, 0, 255)), RectPixels(4, 4, 8, 8));
  // Mirrored.
  Surface m(8, 8, RGB(0, 0, 0));
  m.dc().StretchBlt(7, 0, -8, 8, &src.dc(), 0, 0, 2, 2, SRCCOPY);
  EXPECT_EQ(m.WithColor(RGB(255, 0, 0)), RectPixels(4, 0, 8, 4));
  // HALFTONE shrinking averages.
  Surface checker(4, 4, RGB(0, 0, 0));
  checker.dc().SetPixelV(0, 0, RGB(255, 255, 255));
  checker.dc().SetPixelV(1, 1, RGB(255, 255, 255));
  Surface half(2, 2, RGB(9, 9, 9));
  half.dc().SetStretchBltMode(HALFTONE);
  half.dc().StretchBlt(0, 0, 2, 2, &checker.dc(), 0, 0, 4, 4, SRCCOPY);
  EXPECT_EQ(half.Pixel(0, 0), RGB(128, 128, 128));
  EXPECT_EQ(half.Pixel(1, 1), RGB(0, 0, 0));
  // Transparent colour.
  Surface t(2, 2, RGB(9, 9, 9));
  TransparentBlt(t.hdc(), 0, 0, 2, 2, src.hdc(), 0, 0, 2, 2, RGB(255, 255, 255));
  EXPECT_EQ(t.dc().GetPixel(0, 0), RGB(255, 0, 0));
  EXPECT_EQ(t.dc().GetPixel(1, 0), RGB(9, 9, 9));
  // Constant alpha 50%.
  Surface a(2, 2, RGB(0, 0, 0));
  BLENDFUNCTION bf{AC_SRC_OVER, 0, 128, 0};
  a.dc().AlphaBlend(0, 0, 2, 2, &src.dc(), 0, 0, 2, 2, bf);
  EXPECT_EQ(a.dc().GetPixel(1, 0), RGB(128, 128, 128));
  // Horizontal gradient from black to white over 4 pixels.
  Surface g(4, 1);
  TRIVERTEX v[2] = {{0, 0, 0, 0, 0, 0}, {4, 1, 0xFF00, 0xFF00, 0xFF00, 0}};
  GRADIENT_RECT gr{0, 1};
  g.dc().GradientFill(v, 2, &gr, 1, GRADIENT_FILL_RECT_H);
  EXPECT_EQ(g.dc().GetPixel(0, 0), RGB(0, 0, 0));
  EXPECT_EQ(g.dc().GetPixel(2, 0), RGB(127, 127, 127));
  EXPECT_EQ(g.dc().GetPixel(3, 0), RGB(191, 191, 191));
}

TEST(GdiBlt, DibSectionAlphaRoundTrip) {
  // Draw an ellipse into a 32-bpp DIB section, set alpha where drawn, blend.
  BITMAPINFO bmi{};
  bmi.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
  bmi.bmiHeader.biWidth = 10;
  bmi.bmiHeader.biHeight = 10;
  bmi.bmiHeader.biPlanes = 1;
  bmi.bmiHeader.biBitCount = 32;
  void* bits = nullptr;
  HBITMAP dib = CreateDIBSection(nullptr, &bmi, DIB_RGB_COLORS, &bits, nullptr, 0);
  ASSERT_NE(dib, nullptr);
  ASSERT_NE(bits, nullptr);
  HDC mem = CreateCompatibleDC(nullptr);
  HGDIOBJ old = SelectObject(mem, dib);
  HBRUSH red = CreateSolidBrush(RGB(255, 0, 0));
  SelectObject(mem, red);
  Ellipse(mem, 0, 0, 10, 10);
  auto* px = static_cast<uint32_t*>(bits);
  EXPECT_EQ(px[0], 0u);               // corner untouched
  EXPECT_EQ(px[5 * 10 + 5], 0xFF0000u);  // centre is red, alpha 0
  for (int i = 0; i < 100; i++)
    if (px[i]) px[i] |= 0xFF000000u;
  Surface dst(10, 10, RGB(0, 0, 255));
  BLENDFUNCTION bf{AC_SRC_OVER, 0, 255, AC_SRC_ALPHA};
  AlphaBlend(dst.hdc(), 0, 0, 10, 10, mem, 0, 0, 10, 10, bf);
  EXPECT_EQ(dst.dc().GetPixel(0, 0), RGB(0, 0, 255));
  EXPECT_EQ(dst.dc().GetPixel(5, 5), RGB(255, 0, 0));
  SelectObject(mem, old);
  DeleteDC(mem);
  DeleteObject(dib);
  DeleteObject(red);
}

TEST(GdiBlt, DibBitsRoundTrip) {
  Surface s(3, 2);
  s.dc().SetPixelV(0, 0, RGB(10, 20, 30));
  s.dc().SetPixelV(2, 1, RGB(40, 50, 60));
  CBitmap* bmp = s.dc().GetCurrentBitmap();
  BITMAPINFO bmi{};
  bmi.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
  ASSERT_TRUE(GetDIBits(s.hdc(), *bmp, 0, 0, nullptr, &bmi, DIB_RGB_COLORS));
  EXPECT_EQ(bmi.bmiHeader.biWidth, 3);
  bmi.bmiHeader.biBitCount = 24;
  bmi.bmiHeader.biHeight = 2;  // bottom-up
  std::vector<uint8_t> bits(12 * 2);  // 3 pixels of 24 bits: rows padded to 12 bytes
  EXPECT_EQ(GetDIBits(s.hdc(), *bmp, 0, 2, bits.data(), &bmi, DIB_RGB_COLORS), 2);
  // Row 0 of a bottom-up DIB is the bottom line; pixels are B, G, R.
  EXPECT_EQ(bits[6], 60);
  EXPECT_EQ(bits[7], 50);
  EXPECT_EQ(bits[8], 40);
  EXPECT_EQ(bits[12], 30);
  EXPECT_EQ(bits[13], 20);
  EXPECT_EQ(bits[14], 10);
  Surface d(3, 2);
  EXPECT_EQ(StretchDIBits(d.hdc(), 0, 0, 3, 2, 0, 0, 3, 2, bits.data(), &bmi, DIB_RGB_COLORS, SRCCOPY), 2);
  EXPECT_EQ(d.dc().GetPixel(0, 0), RGB(10, 20, 30));
  EXPECT_EQ(d.dc().GetPixel(2, 1), RGB(40, 50, 60));
}

}  // namespace

TEST(GdiObjects, GuiResourcesCountTheLiveObjects) {
  DWORD before = GetGuiResources(GetCurrentProcess(), GR_GDIOBJECTS);
  HPEN pen = CreatePen(PS_SOLID, 1, RGB(1, 2, 3));
  HBRUSH brush = CreateSolidBrush(RGB(4, 5, 6));
  EXPECT_EQ(GetGuiResources(GetCurrentProcess(), GR_GDIOBJECTS), before + 2);
  DeleteObject(pen);
  DeleteObject(brush);
  EXPECT_EQ(GetGuiResources(GetCurrentProcess(), GR_GDIOBJECTS), before);
  EXPECT_EQ(GetGuiResources(GetCurrentProcess(), GR_USEROBJECTS), 0u);
}
