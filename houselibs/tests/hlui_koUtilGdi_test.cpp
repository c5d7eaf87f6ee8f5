// The utility library's drawing helpers: DC scope objects, bitmap cells and
// icons, screen scaling, the single-dialog guard and the name check.
#include <gtest/gtest.h>

#include "afx.h"
#include "hl_ui_support.h"
#include "koCommon/koCommon.h"
#include "koGraphic/koGraphic.h"
#include "koUtil/BitmapUtil.h"
#include "koUtil/CheckFileName.h"
#include "koUtil/DcGuards.h"
#include "koUtil/ResolutionUtil.h"
#include "koUtil/SingleDBChecker.h"

using namespace kotest;
using hltest::CellColour;

namespace {

class koUtilGdiTest : public hltest::UiFixture {};

TEST_F(koUtilGdiTest, ScopeObjectsPutTheOldValuesBack) {
  CZRMemDC mem;
  CDC* dc = mem.GetDC(CSize(10, 10));
  dc->SetROP2(R2_COPYPEN);
  dc->SetBkMode(OPAQUE);
  dc->SetTextColor(RGB(1, 1, 1));
  dc->SetBkColor(RGB(2, 2, 2));
  CPen* pen = dc->GetCurrentPen();
  {
    CROP2 rop(dc, R2_XORPEN);
    CBkMode mode(dc, TRANSPARENT);
    CColorText text(dc, RGB(9, 9, 9));
    CColorBk bk(dc, RGB(8, 8, 8));
    CContextObjHandler<int> nullPen(dc, NULL_PEN);
    EXPECT_EQ(dc->GetROP2(), R2_XORPEN);
    EXPECT_EQ(dc->GetBkMode(), TRANSPARENT);
    EXPECT_EQ(dc->GetTextColor(), RGB(9, 9, 9));
    EXPECT_EQ(dc->GetBkColor(), RGB(8, 8, 8));
    EXPECT_EQ(dc->GetCurrentPen()->GetSafeHandle(), ::GetStockObject(NULL_PEN));
    EXPECT_EQ(text.GetOld(), RGB(1, 1, 1));
  }
  EXPECT_EQ(dc->GetROP2(), R2_COPYPEN);
  EXPECT_EQ(dc->GetBkMode(), OPAQUE);
  EXPECT_EQ(dc->GetTextColor(), RGB(1, 1, 1));
  EXPECT_EQ(dc->GetBkColor(), RGB(2, 2, 2));
  EXPECT_EQ(dc->GetCurrentPen()->GetSafeHandle(), pen->GetSafeHandle());
  CColorText none(nullptr, RGB(3, 3, 3));  // a null DC is allowed
}

COLORREF PixelOf(HBITMAP bmp, int x, int y) {
  CDC screen;
  screen.Attach(::GetDC(nullptr));
  CDC dc;
  dc.CreateCompatibleDC(&screen);
  HGDIOBJ old = ::SelectObject(dc, bmp);
  COLORREF c = dc.GetPixel(x, y);
  ::SelectObject(dc, old);
  ::ReleaseDC(nullptr, screen.Detach());
  return c;
}

TEST_F(koUtilGdiTest, CellsComeOutOfStripsAndScaleWithoutMixingColours) {
  CBitmap strip;
  ASSERT_TRUE(strip.LoadBitmap(55));
  EXPECT_EQ(CBitmapUtil::GetSize(strip), CSize(208, 16));
  for (int i : {0, 3, 4, 12}) {
    HBITMAP cell = CBitmapUtil::ExtractBitmap(&strip, 16, 16, i);
    ASSERT_NE(cell, nullptr);
    EXPECT_EQ(CBitmapUtil::GetSize(cell), CSize(16, 16));
    EXPECT_EQ(PixelOf(cell, 7, 7), CellColour(i));
    EXPECT_EQ(PixelOf(cell, 0, 0), RGB(192, 192, 192));
    HBITMAP big = CBitmapUtil::GetResizedBitmap(cell, 32, 32);
    EXPECT_EQ(CBitmapUtil::GetSize(big), CSize(32, 32));
    EXPECT_EQ(PixelOf(big, 15, 15), CellColour(i));
    EXPECT_EQ(PixelOf(big, 1, 1), RGB(192, 192, 192));
    ::DeleteObject(big);
    ::DeleteObject(cell);
  }
  EXPECT_EQ(CBitmapUtil::ExtractBitmap(&strip, 16, 16, 13), nullptr);
  HBITMAP byId = CBitmapUtil::GetResizedBitmap(57, 16, 16, 24, 24, 6);
  ASSERT_NE(byId, nullptr);
  EXPECT_EQ(PixelOf(byId, 12, 12), CellColour(6));
  ::DeleteObject(byId);
}

TEST_F(koUtilGdiTest, IconsLeaveTheTransparentColourClear) {
  for (bool alpha : {false, true}) {
    HICON icon = CBitmapUtil::LoadAndResizeIcon(55, 16, 16, 20, 20, 2);
    if (alpha) {
      ::DestroyIcon(icon);
      CBitmap b;
      b.Attach(CBitmapUtil::GetResizedBitmap(55, 16, 16, 20, 20, 2));
      icon = CBitmapUtil::HICONFromCBitmap(b, true, RGB(192, 192, 192));
    }
    ASSERT_NE(icon, nullptr);
    CZRMemDC mem;
    CDC* dc = mem.GetDC(CSize(30, 30));
    dc->FillSolidRect(0, 0, 30, 30, RGB(0, 128, 0));
    ::DrawIconEx(*dc, 0, 0, icon, 20, 20, 0, nullptr, DI_NORMAL);
    EXPECT_EQ(dc->GetPixel(10, 10), CellColour(2)) << alpha;
    EXPECT_EQ(dc->GetPixel(1, 1), RGB(0, 128, 0)) << alpha;
    HBITMAP flat = CBitmapUtil::IconToBitmap(icon, RGB(255, 255, 255));
    EXPECT_EQ(PixelOf(flat, 1, 1), RGB(255, 255, 255));
    EXPECT_EQ(PixelOf(flat, 10, 10), CellColour(2));
    ::DeleteObject(flat);
    ::DestroyIcon(icon);
  }
}

TEST_F(koUtilGdiTest, ScalingFollowsTheScreenDpi) {
  int dpi = CResolutionUtil::GetDpi();
  EXPECT_EQ(CResolutionUtil::GetScalingSize(96), dpi);
  EXPECT_EQ(CResolutionUtil::GetScalingSize(CSize(48, 96)), CSize(dpi / 2, dpi));
  EXPECT_EQ(CResolutionUtil::GetScalingRect(0, 0, 96, 192), CRect(0, 0, dpi, dpi * 2));
}

TEST_F(koUtilGdiTest, GuardRefusesWhileAGuardedDialogIsOpen) {
  HWND frame = hltest::MakeParent();
  EXPECT_TRUE(CSingleDBChecker::Check(CWnd::FromHandle(frame), true));
  CSingleDBChecker::AddRef();
  EXPECT_FALSE(CSingleDBChecker::Check(frame, false));
  CSingleDBChecker::Release();
  CSingleDBChecker::Release();  // never below zero
  EXPECT_EQ(CSingleDBChecker::GetRefCount(), 0);
  CDialog dlg(100);
  BOOL inside = TRUE;
  ScriptDialog(100, [&](HWND d) {
    inside = CSingleDBChecker::Check(CWnd::FromHandle(frame), true);
    EXPECT_EQ(::GetActiveWindow(), d);
    ::SendMessage(d, WM_COMMAND, IDOK, 0);
  });
  koDoModal(&dlg, 0, 1, CWnd::FromHandle(frame));
  EXPECT_FALSE(inside);
  EXPECT_TRUE(CSingleDBChecker::Check(frame, true));
  ::DestroyWindow(frame);
}

TEST_F(koUtilGdiTest, NameCheckRefusesWithItsMessage) {
  struct Case {
    const char* name;
    int flags;
    bool ok;
  };
  const Case cases[] = {
      {"自選一", 0, true},  {"my page", 0, true},  {"a.b", 0, false}, {"a.b", 1, true},
      {"", 0, false},      {"a/b", 1, false},     {"a:b", 1, false}, {"x?", 1, false},
      {" lead", 1, false}, {"trail.", 1, false},  {"CON", 1, false}, {"lpt3.txt", 1, false},
      {"COM10", 1, true},  {"con1", 1, true},
  };
  for (const Case& c : cases) {
    if (!c.ok) ScriptMessageBox(35071, IDOK);
    EXPECT_EQ(CCheckFileName::IsValidName(static_cast<HWND>(nullptr), c.name, c.flags), c.ok ? TRUE : FALSE)
        << c.name;
    EXPECT_EQ(PendingScripts(), 0u) << c.name;
  }
}

}  // namespace
