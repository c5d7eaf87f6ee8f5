#include <gtest/gtest.h>

#include "util/BitmapTransfer.h"
#include "util/GdiScope.h"

namespace {

// A memory DC with its own 32-bit bitmap.
struct MemSurface {
  MemSurface(int w, int h) {
    dc.CreateCompatibleDC(nullptr);
    bmp.Attach(::CreateBitmap(w, h, 1, 32, nullptr));
    old = dc.SelectObject(&bmp);
  }
  ~MemSurface() {
    dc.SelectObject(old);
    dc.DeleteDC();
  }
  CDC dc;
  CBitmap bmp;
  CBitmap* old = nullptr;
};

TEST(GdiScope, RestoresTheFirstObjectAfterAnyNumberOfSelects) {
  MemSurface s(10, 10);
  CFont a, b;
  a.CreatePointFont(90, "Arial");
  b.CreatePointFont(120, "Arial");
  HGDIOBJ before = s.dc.GetCurrentFont()->GetSafeHandle();
  {
    CContextObjHandler<CFont> scope(&s.dc, &a);
    EXPECT_EQ(s.dc.GetCurrentFont()->GetSafeHandle(), a.GetSafeHandle());
    scope.Select(&b);
    EXPECT_EQ(s.dc.GetCurrentFont()->GetSafeHandle(), b.GetSafeHandle());
    scope.Select(&a);
  }
  EXPECT_EQ(s.dc.GetCurrentFont()->GetSafeHandle(), before);

  CPen pen(PS_SOLID, 1, RGB(1, 2, 3));
  HGDIOBJ penBefore = s.dc.GetCurrentPen()->GetSafeHandle();
  {
    CContextObjHandler<CPen> scope(&s.dc, &pen);
    scope.Select(nullptr);  // puts the old pen back at once
    EXPECT_EQ(s.dc.GetCurrentPen()->GetSafeHandle(), penBefore);
  }
  EXPECT_EQ(s.dc.GetCurrentPen()->GetSafeHandle(), penBefore);

  {
    CContextObjHandler<CFont> none(&s.dc, nullptr);  // selects and restores nothing
    CContextObjHandler<CBrush> noDc(nullptr, nullptr);
  }
  EXPECT_EQ(s.dc.GetCurrentFont()->GetSafeHandle(), before);

  MemSurface other(4, 4);
  CBitmap bmp;
  bmp.Attach(::CreateBitmap(4, 4, 1, 32, nullptr));
  HGDIOBJ bmpBefore = other.dc.GetCurrentBitmap()->GetSafeHandle();
  {
    CContextObjHandler<CBitmap> scope(&other.dc, &bmp);
    EXPECT_EQ(other.dc.GetCurrentBitmap()->GetSafeHandle(), bmp.GetSafeHandle());
  }
  EXPECT_EQ(other.dc.GetCurrentBitmap()->GetSafeHandle(), bmpBefore);
}

TEST(GdiScope, ClampRect) {
  struct Case { CRect in; int top; CRect out; } cases[] = {
      {CRect(30, 10, 10, 40), 0, CRect(10, 10, 30, 40)},
      {CRect(-5, 5, 50, 120), 8, CRect(0, 8, 50, 100)},
      {CRect(10, 10, 20, 20), 0, CRect(10, 10, 20, 20)},
      {CRect(5, 5, 5, 5), 50, CRect(5, 5, 5, 5)},  // an empty rectangle is left alone
  };
  for (auto& c : cases) {
    CRect r = c.in;
    ClampRect(r, CRect(0, 0, 100, 100), c.top);
    EXPECT_EQ(r, c.out);
  }
  CRect r(1, 1, 5, 5);
  ClampRect(r, CRect(3, 3, 3, 3), 0);
  EXPECT_EQ(r, CRect(1, 1, 5, 5));
}

TEST(BitmapTransfer, TiledAndDirectCopiesGiveTheSamePixels) {
  const int w = 130, h = 75;
  MemSurface src(w, h);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) src.dc.SetPixel(x, y, RGB(x * 2 % 256, y * 3 % 256, (x + y) % 256));
  CRect rect(5, 3, 125, 78 - 3);  // 120 x 72: tiles 50, 50, 20 by 50, 22
  for (BOOL direct : {TRUE, FALSE}) {
    MemSurface dst(w, h);
    dst.dc.FillSolidRect(0, 0, w, h, RGB(255, 255, 255));
    EXPECT_EQ(BlitBitmapRect(&dst.dc, &src.dc, rect, direct) != 0, bool(direct));
    for (int y = 0; y < h; ++y) {
      for (int x = 0; x < w; ++x) {
        COLORREF expect = rect.PtInRect(CPoint(x, y)) ? src.dc.GetPixel(x, y) : RGB(255, 255, 255);
        ASSERT_EQ(dst.dc.GetPixel(x, y), expect) << "direct " << direct << " at " << x << "," << y;
      }
    }
  }
  MemSurface dst(4, 4);
  EXPECT_EQ(BlitBitmapRect(&dst.dc, &src.dc, CRect(0, 0, 0, 0), FALSE), 0);
}

}  // namespace

#include "koStock/koStock.h"

namespace {

TEST(GdiScope, ExchangeTipTextNamesTheSymbolsExchange) {
  struct Case {
    const char* id;
    const char* name;
  } cases[] = {{"2330.TW", "台灣"}, {"00700.HK", "香港"}, {"600519.SH", "上海"}, {"NVDA.US", "美國"}};
  for (const Case& c : cases) {
    CStockKey key;
    ASSERT_TRUE(key.Setup(c.id)) << c.id;
    CString text = "old";
    GetExchangeTipText(&key, text);
    EXPECT_EQ(text, c.name) << c.id;
  }
  CString text = "old";
  GetExchangeTipText(nullptr, text);
  EXPECT_EQ(text, "old");
  CStockKey unbound;  // exchange 0: not in the table
  GetExchangeTipText(&unbound, text);
  EXPECT_EQ(text, "old");
}

}  // namespace
