// The toolkit's icon handles, transparent bitmaps and the paint manager's
// choice of a control image's state.
#include <gtest/gtest.h>

#include "afx.h"
#include "toolkit/toolkit.h"

namespace {

// A width x height bitmap filled with `back` and a centred square of `front`.
HBITMAP MakeBitmap(int size, COLORREF back, COLORREF front) {
  CClientDC screen(nullptr);
  CDC dc;
  dc.CreateCompatibleDC(&screen);
  HBITMAP bmp = ::CreateCompatibleBitmap(screen.m_hDC, size, size);
  HGDIOBJ old = ::SelectObject(dc.m_hDC, bmp);
  dc.FillSolidRect(0, 0, size, size, back);
  dc.FillSolidRect(size / 4, size / 4, size / 2, size / 2, front);
  ::SelectObject(dc.m_hDC, old);
  return bmp;
}

// An icon drawn on white; the colour at a point.
struct Canvas {
  CClientDC screen{nullptr};
  CDC dc;
  CBitmap bmp;
  HGDIOBJ old = nullptr;
  Canvas() {
    dc.CreateCompatibleDC(&screen);
    bmp.Attach(::CreateCompatibleBitmap(screen.m_hDC, 32, 32));
    old = ::SelectObject(dc.m_hDC, bmp.GetSafeHandle());
    dc.FillSolidRect(0, 0, 32, 32, RGB(255, 255, 255));
  }
  ~Canvas() { ::SelectObject(dc.m_hDC, old); }
};

HICON SolidIcon(COLORREF c) {
  HBITMAP bmp = MakeBitmap(16, c, c);
  CImageList il;
  il.Create(16, 16, ILC_COLOR24, 1, 0);
  il.Add(CBitmap::FromHandle(bmp), static_cast<CBitmap*>(nullptr));
  ::DeleteObject(bmp);
  return il.ExtractIcon(0);
}

}  // namespace

TEST(ToolkitImagesTest, ATransparentBitmapBecomesAnIconWithoutItsCornerColour) {
  HBITMAP bmp = MakeBitmap(16, RGB(255, 0, 255), RGB(0, 0, 255));
  CXTPTransparentBitmap tb(bmp);
  COLORREF key = 0;
  ASSERT_TRUE(tb.GetTransparentColor(key));
  EXPECT_EQ(key, RGB(255, 0, 255));
  HICON icon = tb.ConvertToIcon();
  ASSERT_NE(icon, nullptr);
  Canvas canvas;
  ::DrawIconEx(canvas.dc.m_hDC, 0, 0, icon, 16, 16, 0, nullptr, DI_NORMAL);
  EXPECT_EQ(canvas.dc.GetPixel(1, 1), RGB(255, 255, 255));
  EXPECT_EQ(canvas.dc.GetPixel(8, 8), RGB(0, 0, 255));
  ::DestroyIcon(icon);
  ::DeleteObject(bmp);
  EXPECT_EQ(CXTPTransparentBitmap(nullptr).ConvertToIcon(), nullptr);
}

TEST(ToolkitImagesTest, AnIconHandleGivesTheIconItsPictureAndFreesWhatItHeld) {
  CXTPImageManagerIcon image(0, 16, 16);
  {
    CXTPImageManagerIconHandle handle(MakeBitmap(16, RGB(0, 128, 0), RGB(0, 128, 0)));
    EXPECT_TRUE(handle.IsAlpha());
    EXPECT_EQ(handle.GetExtent(), CSize(16, 16));
    image.SetIcon(handle);
  }
  ASSERT_NE(image.GetIcon(), nullptr);
  Canvas canvas;
  image.Draw(&canvas.dc, CPoint(0, 0));
  EXPECT_EQ(canvas.dc.GetPixel(8, 8), RGB(0, 128, 0));
  CXTPImageManagerIconHandle empty;
  EXPECT_TRUE(empty.IsEmpty());
  EXPECT_EQ(empty.CreateIcon(), nullptr);
}

TEST(ToolkitImagesTest, DrawImagePicksTheStateOfTheControl) {
  CXTPImageManagerIcon image(0, 16, 16);
  image.SetIcon(SolidIcon(RGB(0, 0, 255)));
  image.SetIcon(SolidIcon(RGB(0, 255, 0)), xtpImageHot);
  CXTPPaintManager* pm = XTPPaintManager();
  struct Case {
    BOOL selected, pressed, enabled;
    COLORREF want;  // CLR_INVALID: a grey
  };
  const Case cases[] = {
      {FALSE, FALSE, TRUE, RGB(0, 0, 255)},
      {TRUE, FALSE, TRUE, RGB(0, 255, 0)},
      {TRUE, TRUE, TRUE, RGB(0, 255, 0)},  // no pressed icon: the hot one
      {FALSE, TRUE, TRUE, RGB(0, 0, 255)},  // nor a hot state: the normal one
      {FALSE, FALSE, FALSE, CLR_INVALID},
  };
  for (const Case& c : cases) {
    Canvas canvas;
    pm->DrawImage(&canvas.dc, CPoint(0, 0), CSize(16, 16), &image, c.selected, c.pressed, c.enabled);
    COLORREF got = canvas.dc.GetPixel(8, 8);
    if (c.want == CLR_INVALID) {
      EXPECT_EQ(GetRValue(got), GetGValue(got));
      EXPECT_EQ(GetGValue(got), GetBValue(got));
    } else {
      EXPECT_EQ(got, c.want) << c.selected << c.pressed << c.enabled;
    }
  }
}
