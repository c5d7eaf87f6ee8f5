// Painting: windows with children painting through message maps, update
// regions and BeginPaint, erasing, clipping of children and siblings, the
// non-client frame, the screen DC overlay, scrolling, printing and snapshots.
#include <gtest/gtest.h>

#include <filesystem>

#include "afx.h"
#include "testkit/drawlog.h"
#include "testkit/test_env.h"
#include "testkit/testkit.h"

using namespace kotest;

namespace {

constexpr COLORREF kRed = RGB(255, 0, 0);
constexpr COLORREF kGreen = RGB(0, 255, 0);
constexpr COLORREF kBlue = RGB(0, 0, 255);

class CColorWnd : public CWnd {
 public:
  COLORREF color = kRed;
  int paints = 0;
  int erases = 0;
  BOOL eraseResult = TRUE;
  PAINTSTRUCT last{};
  BOOL Make(CWnd* parent, const RECT& r, DWORD style = WS_CHILD | WS_VISIBLE, UINT id = 1) {
    LPCTSTR cls = AfxRegisterWndClass(0, nullptr, reinterpret_cast<HBRUSH>(COLOR_WINDOW + 1));
    if (!parent) return CreateEx(0, cls, "paint", style, r.left, r.top, r.right - r.left, r.bottom - r.top, nullptr, nullptr);
    return Create(cls, "child", style, r, parent, id);
  }
  afx_msg void OnPaint() {
    ++paints;
    CPaintDC dc(this);
    last = dc.m_ps;
    CRect rc;
    GetClientRect(&rc);
    dc.FillSolidRect(&rc, color);
  }
  afx_msg LRESULT OnPrintClient(WPARAM hdc, LPARAM) {
    CRect rc;
    GetClientRect(&rc);
    CDC::FromHandle(reinterpret_cast<HDC>(hdc))->FillSolidRect(&rc, color);
    return 0;
  }
  afx_msg BOOL OnEraseBkgnd(CDC* dc) {
    ++erases;
    if (!eraseResult) return FALSE;
    return CWnd::OnEraseBkgnd(dc);
  }
  DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(CColorWnd, CWnd)
ON_WM_PAINT()
ON_WM_ERASEBKGND()
ON_MESSAGE(WM_PRINTCLIENT, &CColorWnd::OnPrintClient)
END_MESSAGE_MAP()

std::string R(const RECT& r) {
  return std::to_string(r.left) + "," + std::to_string(r.top) + "-" + std::to_string(r.right) + "," +
         std::to_string(r.bottom);
}

}  // namespace

TEST(PaintTest, AWindowWithChildrenPaintsThroughMessageMaps) {
  CColorWnd top, left, right;
  ASSERT_TRUE(top.Make(nullptr, CRect(100, 100, 400, 300), WS_POPUP | WS_VISIBLE | WS_CLIPCHILDREN));
  top.color = kBlue;
  ASSERT_TRUE(left.Make(&top, CRect(10, 10, 60, 60)));
  left.color = kRed;
  ASSERT_TRUE(right.Make(&top, CRect(100, 10, 150, 60)));
  right.color = kGreen;
  pump();
  EXPECT_EQ(top.paints, 1);
  EXPECT_EQ(left.paints, 1);
  EXPECT_EQ(right.paints, 1);
  EXPECT_EQ(pixel(top, 5, 5), kBlue);
  EXPECT_EQ(pixel(top, 20, 20), kRed);
  EXPECT_EQ(pixel(left, 0, 0), kRed);
  EXPECT_EQ(pixel(left, 49, 49), kRed);
  EXPECT_EQ(pixel(top, 60, 60), kBlue);
  EXPECT_EQ(pixel(right, 25, 25), kGreen);
  // Nothing more to paint.
  EXPECT_EQ(pump(), 0);
  top.DestroyWindow();
}

TEST(PaintTest, BeginPaintGivesTheUpdateRegionAndValidatesIt) {
  CColorWnd w;
  ASSERT_TRUE(w.Make(nullptr, CRect(0, 0, 200, 100), WS_POPUP | WS_VISIBLE));
  pump();
  w.paints = w.erases = 0;
  RECT r1{10, 10, 20, 20}, r2{50, 40, 60, 45};
  w.InvalidateRect(&r1, FALSE);
  w.InvalidateRect(&r2, TRUE);
  RECT upd;
  EXPECT_TRUE(w.GetUpdateRect(&upd));
  EXPECT_EQ(R(upd), "10,10-60,45");
  // Only the update region is painted.
  w.color = kGreen;
  pump();
  EXPECT_EQ(w.paints, 1);
  EXPECT_EQ(w.erases, 1);
  EXPECT_EQ(R(w.last.rcPaint), "10,10-60,45");
  EXPECT_FALSE(w.last.fErase);
  EXPECT_EQ(pixel(w, 15, 15), kGreen);
  EXPECT_EQ(pixel(w, 55, 42), kGreen);
  EXPECT_EQ(pixel(w, 30, 30), kRed);  // inside the bounding box, outside the region
  EXPECT_FALSE(w.GetUpdateRect(&upd));
  // A validated area is not painted; an erase that fails leaves fErase set.
  w.Invalidate(TRUE);
  w.ValidateRect(nullptr);
  EXPECT_EQ(pump(), 0);
  w.eraseResult = FALSE;
  w.Invalidate(TRUE);
  pump();
  EXPECT_TRUE(w.last.fErase);
  // UpdateWindow paints at once, without the queue.
  w.paints = 0;
  w.Invalidate(FALSE);
  w.UpdateWindow();
  EXPECT_EQ(w.paints, 1);
  MSG m;
  EXPECT_FALSE(PeekMessage(&m, nullptr, WM_PAINT, WM_PAINT, PM_NOREMOVE));
  // An internal paint gives WM_PAINT with nothing to draw.
  w.RedrawWindow(nullptr, nullptr, RDW_INTERNALPAINT);
  pump();
  EXPECT_EQ(w.paints, 2);
  EXPECT_TRUE(CRect(w.last.rcPaint).IsRectEmpty());
  w.DestroyWindow();
}

TEST(PaintTest, ClipChildrenAndClipSiblingsDecideWhatADcTouches) {
  for (bool clip : {false, true}) {
    CColorWnd top, child;
    ASSERT_TRUE(top.Make(nullptr, CRect(0, 0, 200, 100), WS_POPUP | WS_VISIBLE | (clip ? WS_CLIPCHILDREN : 0)));
    ASSERT_TRUE(child.Make(&top, CRect(10, 10, 60, 60)));
    child.color = kGreen;
    pump();
    {
      CClientDC dc(&top);
      dc.FillSolidRect(0, 0, 200, 100, kBlue);
    }
    EXPECT_EQ(pixel(child, 5, 5), clip ? kGreen : kBlue) << "WS_CLIPCHILDREN " << clip;
    top.DestroyWindow();
  }
  // Overlapping siblings: the lower one with WS_CLIPSIBLINGS leaves the upper one alone.
  CColorWnd top, upper, lower;
  ASSERT_TRUE(top.Make(nullptr, CRect(0, 0, 200, 100), WS_POPUP | WS_VISIBLE | WS_CLIPCHILDREN));
  ASSERT_TRUE(upper.Make(&top, CRect(10, 10, 60, 60), WS_CHILD | WS_VISIBLE | WS_CLIPSIBLINGS, 1));
  ASSERT_TRUE(lower.Make(&top, CRect(40, 40, 100, 90), WS_CHILD | WS_VISIBLE | WS_CLIPSIBLINGS, 2));
  upper.color = kGreen;
  lower.color = kBlue;
  pump();
  EXPECT_EQ(pixel(top, 50, 50), kGreen);  // the upper sibling wins where they overlap
  EXPECT_EQ(pixel(top, 80, 80), kBlue);
  top.DestroyWindow();
}

TEST(PaintTest, TopLevelFrameAndCaption) {
  HWND w = CreateWindowEx(0, AfxRegisterWndClass(0, nullptr, reinterpret_cast<HBRUSH>(COLOR_WINDOW + 1)), "Frame",
                          WS_OVERLAPPEDWINDOW | WS_VISIBLE, 50, 50, 300, 200, nullptr, nullptr, nullptr, nullptr);
  pump();
  RECT wr;
  GetWindowRect(w, &wr);
  POINT capture{wr.left + 150, wr.top + 15};
  ScreenToClient(w, &capture);
  EXPECT_EQ(pixel(w, capture.x, capture.y), GetSysColor(COLOR_ACTIVECAPTION));
  EXPECT_EQ(pixel(w, 10, 10), GetSysColor(COLOR_WINDOW));
  HWND other = CreateWindowEx(0, AfxRegisterWndClass(0), "Other", WS_POPUP | WS_VISIBLE, 600, 50, 50, 50, nullptr,
                              nullptr, nullptr, nullptr);
  pump();
  EXPECT_EQ(pixel(w, capture.x, capture.y), GetSysColor(COLOR_INACTIVECAPTION));
  DestroyWindow(other);
  DestroyWindow(w);
}

TEST(PaintTest, ScreenDcDrawsOnTheOverlayAndXorTwiceRestores) {
  CColorWnd w;
  ASSERT_TRUE(w.Make(nullptr, CRect(100, 100, 300, 200), WS_POPUP | WS_VISIBLE));
  pump();
  COLORREF before = screen_pixel(150, 150);
  EXPECT_EQ(before, kRed);
  HDC screen = GetDC(GetDesktopWindow());  // the desktop window's DC is the screen too
  HBRUSH gray = CreateSolidBrush(RGB(0x80, 0x80, 0x80));
  HGDIOBJ old = SelectObject(screen, gray);
  PatBlt(screen, 140, 100, 4, 100, PATINVERT);  // a split bar
  EXPECT_EQ(screen_pixel(141, 150), RGB(0x7F, 0x80, 0x80));
  EXPECT_EQ(pixel(w, 41, 50), kRed);  // the window's own pixels are untouched
  PatBlt(screen, 140, 100, 4, 100, PATINVERT);
  EXPECT_EQ(screen_pixel(141, 150), before);
  SelectObject(screen, old);
  DeleteObject(gray);
  ReleaseDC(GetDesktopWindow(), screen);
  w.DestroyWindow();
}

TEST(PaintTest, ScrollWindowMovesPixelsAndInvalidatesWhatIsUncovered) {
  CColorWnd w;
  ASSERT_TRUE(w.Make(nullptr, CRect(0, 0, 100, 100), WS_POPUP | WS_VISIBLE));
  pump();
  {
    CClientDC dc(&w);
    dc.FillSolidRect(0, 0, 100, 10, kGreen);
  }
  w.ScrollWindow(0, 20);
  EXPECT_EQ(pixel(w, 50, 25), kGreen);  // moved down by 20
  RECT upd;
  ASSERT_TRUE(w.GetUpdateRect(&upd));
  EXPECT_EQ(R(upd), "0,0-100,20");
  w.DestroyWindow();
}

TEST(PaintTest, PrintDrawsAWindowAndItsChildrenIntoAnyDc) {
  CColorWnd top, child;
  ASSERT_TRUE(top.Make(nullptr, CRect(0, 0, 100, 80), WS_POPUP | WS_VISIBLE));
  top.color = kBlue;
  ASSERT_TRUE(child.Make(&top, CRect(10, 10, 30, 30)));
  child.color = kGreen;
  pump();
  CDC mem;
  HDC screen = GetDC(nullptr);
  mem.Attach(CreateCompatibleDC(screen));
  HBITMAP bmp = CreateCompatibleBitmap(screen, 100, 80);
  ReleaseDC(nullptr, screen);
  HGDIOBJ oldBmp = mem.SelectObject(bmp);
  mem.FillSolidRect(0, 0, 100, 80, RGB(1, 2, 3));
  top.SendMessage(WM_PRINT, reinterpret_cast<WPARAM>(mem.m_hDC), PRF_CLIENT | PRF_CHILDREN);
  // Each window drew itself through WM_PRINTCLIENT, the child at its place.
  EXPECT_EQ(mem.GetPixel(50, 50), kBlue);
  EXPECT_EQ(mem.GetPixel(15, 15), kGreen);
  EXPECT_EQ(mem.GetPixel(30, 30), kBlue);
  // Only the erase: the class brush.
  top.SendMessage(WM_PRINT, reinterpret_cast<WPARAM>(mem.m_hDC), PRF_ERASEBKGND | PRF_CHILDREN);
  EXPECT_EQ(mem.GetPixel(50, 50), GetSysColor(COLOR_WINDOW));
  EXPECT_EQ(mem.GetPixel(15, 15), GetSysColor(COLOR_WINDOW));
  mem.SelectObject(oldBmp);
  DeleteObject(bmp);
  top.DestroyWindow();
}

TEST(PaintTest, SnapshotsAndTheWindowTree) {
  CColorWnd w, child;
  ASSERT_TRUE(w.Make(nullptr, CRect(10, 20, 110, 70), WS_POPUP | WS_VISIBLE));
  ASSERT_TRUE(child.Make(&w, CRect(5, 5, 25, 15), WS_CHILD | WS_VISIBLE, 42));
  pump();
  std::string dir = (KoHome() / "snaps").string();
  std::filesystem::create_directories(dir);
  std::string path = dir + "/w.png";
  ASSERT_TRUE(snapshot(w, path));
  cairo_surface_t* png = cairo_image_surface_create_from_png(path.c_str());
  EXPECT_EQ(cairo_image_surface_get_width(png), 100);
  EXPECT_EQ(cairo_image_surface_get_height(png), 50);
  cairo_surface_destroy(png);
  ASSERT_TRUE(snapshot(child, dir + "/c.png"));
  png = cairo_image_surface_create_from_png((dir + "/c.png").c_str());
  EXPECT_EQ(cairo_image_surface_get_width(png), 20);
  cairo_surface_destroy(png);
  // The program's end-of-run snapshots: one file per visible top-level window.
  w.SetWindowText("報價/Quote: 1");
  EXPECT_EQ(ko::SnapshotFileName(w).rfind("報價_Quote_ 1-", 0), 0u);
  std::string runDir = dir + "/run";
  EXPECT_GE(ko::SnapshotWindows(runDir), 1);
  EXPECT_TRUE(std::filesystem::exists(runDir + "/" + ko::SnapshotFileName(w)));
  std::string tree = window_tree(w);
  EXPECT_NE(tree.find("\"報價/Quote: 1\""), std::string::npos) << tree;
  EXPECT_NE(tree.find("id=42 \"child\" (5,5)-(25,15) visible"), std::string::npos) << tree;
  w.DestroyWindow();
}

TEST(PaintTest, TheDrawLogHoldsTheLastPaint) {
  CColorWnd w;
  ASSERT_TRUE(w.Make(nullptr, CRect(0, 0, 50, 50), WS_POPUP | WS_VISIBLE));
  pump();
  auto ops = DrawOps(w, "FillSolidRect");
  if (ops.empty()) ops = DrawLog(w);
  ASSERT_FALSE(ops.empty());
  w.Invalidate(FALSE);
  pump();
  EXPECT_EQ(DrawLog(w).size(), ops.size());  // a new paint replaces the log
  w.DestroyWindow();
}

TEST(PaintTest, UpdateRegionsAsHrgn) {
  CColorWnd w;
  ASSERT_TRUE(w.Make(nullptr, CRect(0, 0, 100, 100), WS_POPUP | WS_VISIBLE));
  pump();
  HRGN area = CreateRectRgn(10, 10, 30, 30);
  HRGN more = CreateRectRgn(50, 50, 60, 70);
  CombineRgn(area, area, more, RGN_OR);
  w.InvalidateRgn(CRgn::FromHandle(area), FALSE);
  HRGN got = CreateRectRgn(0, 0, 0, 0);
  EXPECT_EQ(GetUpdateRgn(w, got, FALSE), COMPLEXREGION);
  EXPECT_TRUE(EqualRgn(got, area));
  ValidateRgn(w, more);
  EXPECT_EQ(GetUpdateRgn(w, got, FALSE), SIMPLEREGION);
  RECT box;
  GetRgnBox(got, &box);
  EXPECT_EQ(R(box), "10,10-30,30");
  // With the window's updates locked, nothing is drawn until it is unlocked.
  w.ValidateRect(nullptr);
  w.color = kBlue;
  w.LockWindowUpdate();
  w.Invalidate(FALSE);
  pump();
  EXPECT_EQ(pixel(w, 5, 5), kRed);
  w.UnlockWindowUpdate();
  pump();
  EXPECT_EQ(pixel(w, 5, 5), kBlue);
  DeleteObject(area);
  DeleteObject(more);
  DeleteObject(got);
  w.DestroyWindow();
}
