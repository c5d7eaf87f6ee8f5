// The button control: message order of clicks, check states by type, radio
// groups, keyboard, owner-draw, images and colours.
#include <gtest/gtest.h>

#include "afx.h"
#include "dialog_support.h"
#include "testkit/testkit.h"

using namespace kotest;
using dlgtest::Host;

namespace {

class ButtonTest : public dlgtest::ResourceFixture {};

HWND MakeButton(CWnd& parent, DWORD style, int id, const char* text = "button", CRect r = CRect(10, 10, 110, 34)) {
  return ::CreateWindowEx(0, WC_BUTTON, text, WS_CHILD | WS_VISIBLE | style, r.left, r.top, r.Width(), r.Height(),
                          parent.m_hWnd, reinterpret_cast<HMENU>(UINT_PTR(id)), nullptr, nullptr);
}

TEST_F(ButtonTest, ClickOnAutoCheckBoxSendsStateCheckAndClickedInOrder) {
  Host host;
  HWND b = MakeButton(host, BS_AUTOCHECKBOX, 101);
  MessageRecorder rec({b, host.m_hWnd});
  dlgtest::IgnoreNoise(rec);
  rec.ignore({WM_SETFOCUS, WM_KILLFOCUS, WM_IME_SETCONTEXT, WM_IME_NOTIFY, WM_NCACTIVATE, WM_ACTIVATE});
  click(b, 20, 10);
  EXPECT_SEQUENCE(rec, b,
                  {{WM_LBUTTONDOWN},
                   {BM_SETSTATE, kWParam, TRUE},
                   {WM_LBUTTONUP},
                   {BM_SETSTATE, kWParam, FALSE},
                   {BM_SETCHECK, kWParam, BST_CHECKED},
                   {WM_CAPTURECHANGED},
                   {WM_COMMAND, kWParam | kLParam, MAKEWPARAM(101, BN_CLICKED), reinterpret_cast<LPARAM>(b), host.m_hWnd}});
  EXPECT_EQ(::SendMessage(b, BM_GETCHECK, 0, 0), BST_CHECKED);
  EXPECT_EQ(::GetFocus(), b);
}

TEST_F(ButtonTest, EachTypeChecksAsItsKindDoes) {
  struct Case {
    DWORD style;
    int clicks;
    LRESULT check;
  } cases[] = {
      {BS_PUSHBUTTON, 1, BST_UNCHECKED},   {BS_CHECKBOX, 1, BST_UNCHECKED},      {BS_AUTOCHECKBOX, 1, BST_CHECKED},
      {BS_AUTOCHECKBOX, 2, BST_UNCHECKED}, {BS_3STATE, 1, BST_UNCHECKED},        {BS_AUTO3STATE, 1, BST_CHECKED},
      {BS_AUTO3STATE, 2, BST_INDETERMINATE}, {BS_AUTO3STATE, 3, BST_UNCHECKED}, {BS_RADIOBUTTON, 1, BST_UNCHECKED},
      {BS_AUTORADIOBUTTON, 2, BST_CHECKED},
  };
  for (const Case& c : cases) {
    Host host;
    HWND b = MakeButton(host, c.style, 7);
    for (int i = 0; i < c.clicks; ++i) {
      click(b, 20, 10);
      advance(1000);  // keep clicks apart: no double click
    }
    EXPECT_EQ(::SendMessage(b, BM_GETCHECK, 0, 0), c.check) << c.style << " x" << c.clicks;
    EXPECT_EQ(host.Codes(7).size(), size_t(c.clicks)) << c.style;
  }
}

TEST_F(ButtonTest, ReleasingOutsideDoesNotClick) {
  Host host;
  HWND b = MakeButton(host, BS_PUSHBUTTON, 5);
  mouse_down(b, 20, 10);
  EXPECT_TRUE(::SendMessage(b, BM_GETSTATE, 0, 0) & BST_PUSHED);
  move(b, 300, 200);
  EXPECT_FALSE(::SendMessage(b, BM_GETSTATE, 0, 0) & BST_PUSHED);
  mouse_up(b, 300, 200);
  EXPECT_TRUE(host.Codes(5).empty());
  EXPECT_EQ(::GetCapture(), nullptr);
}

TEST_F(ButtonTest, AutoRadiosUncheckTheirGroupOnly) {
  Host host;
  HWND r1 = MakeButton(host, BS_AUTORADIOBUTTON | WS_GROUP | WS_TABSTOP, 1, "1", CRect(10, 10, 80, 30));
  HWND r2 = MakeButton(host, BS_AUTORADIOBUTTON, 2, "2", CRect(10, 40, 80, 60));
  HWND r3 = MakeButton(host, BS_AUTORADIOBUTTON, 3, "3", CRect(10, 70, 80, 90));
  HWND r4 = MakeButton(host, BS_AUTORADIOBUTTON | WS_GROUP, 4, "4", CRect(10, 100, 80, 120));
  ::SendMessage(r1, BM_SETCHECK, BST_CHECKED, 0);
  ::SendMessage(r4, BM_SETCHECK, BST_CHECKED, 0);
  click(r2, 20, 10);
  EXPECT_EQ(::SendMessage(r1, BM_GETCHECK, 0, 0), BST_UNCHECKED);
  EXPECT_EQ(::SendMessage(r2, BM_GETCHECK, 0, 0), BST_CHECKED);
  EXPECT_EQ(::SendMessage(r3, BM_GETCHECK, 0, 0), BST_UNCHECKED);
  EXPECT_EQ(::SendMessage(r4, BM_GETCHECK, 0, 0), BST_CHECKED);
  // Checked radio buttons become tab stops, unchecked ones stop being one.
  EXPECT_TRUE(::GetWindowLong(r2, GWL_STYLE) & WS_TABSTOP);
  EXPECT_FALSE(::GetWindowLong(r1, GWL_STYLE) & WS_TABSTOP);
  // CheckRadioButton and GetCheckedRadioButton of the parent.
  host.CheckRadioButton(1, 3, 3);
  EXPECT_EQ(host.GetCheckedRadioButton(1, 3), 3);
  EXPECT_EQ(host.IsDlgButtonChecked(2), BST_UNCHECKED);
}

TEST_F(ButtonTest, SpaceBarClicksAndDoubleClicksNotifyRadioAndNotifyStyles) {
  Host host;
  HWND push = MakeButton(host, BS_PUSHBUTTON, 1, "p", CRect(10, 10, 80, 30));
  HWND radio = MakeButton(host, BS_RADIOBUTTON, 2, "r", CRect(10, 40, 80, 60));
  HWND notify = MakeButton(host, BS_PUSHBUTTON | BS_NOTIFY, 3, "n", CRect(10, 70, 80, 90));
  ::SetFocus(push);
  key(VK_SPACE);
  EXPECT_EQ(host.Codes(1), std::vector<int>{BN_CLICKED});
  double_click(radio, 10, 5);
  EXPECT_EQ(host.Codes(2), (std::vector<int>{BN_CLICKED, BN_DOUBLECLICKED}));
  host.commands.items.clear();
  advance(1000);
  double_click(notify, 10, 5);
  // BS_NOTIFY adds the focus notifications too.
  EXPECT_EQ(host.Codes(3), (std::vector<int>{BN_SETFOCUS, BN_CLICKED, BN_DOUBLECLICKED}));
}

TEST_F(ButtonTest, ClickMessageWorksOnAZeroSizeButtonButNotADisabledOne) {
  Host host;
  HWND zero = MakeButton(host, BS_PUSHBUTTON, 1115, "(&D)", CRect(0, 0, 0, 0));
  HWND off = MakeButton(host, BS_PUSHBUTTON | WS_DISABLED, 9, "off");
  ::SendMessage(zero, BM_CLICK, 0, 0);
  ::SendMessage(off, BM_CLICK, 0, 0);
  EXPECT_EQ(host.Codes(1115), std::vector<int>{BN_CLICKED});
  EXPECT_TRUE(host.Codes(9).empty());
}

class OwnerButton : public CButton {
 public:
  std::vector<UINT> states;
  void DrawItem(LPDRAWITEMSTRUCT dis) override {
    EXPECT_EQ(dis->CtlType, UINT(ODT_BUTTON));
    EXPECT_EQ(dis->CtlID, 42u);
    EXPECT_EQ(dis->hwndItem, m_hWnd);
    states.push_back(dis->itemState);
    CDC* dc = CDC::FromHandle(dis->hDC);
    dc->FillSolidRect(&dis->rcItem, (dis->itemState & ODS_SELECTED) ? RGB(200, 0, 0) : RGB(0, 0, 200));
  }
};

TEST_F(ButtonTest, OwnerDrawButtonsDrawThroughReflectedDrawItem) {
  Host host;
  OwnerButton b;
  ASSERT_TRUE(b.Create("", WS_CHILD | WS_VISIBLE | BS_OWNERDRAW, CRect(10, 10, 90, 40), &host, 42));
  pump();
  ASSERT_FALSE(b.states.empty());
  EXPECT_EQ(pixel(b.m_hWnd, 5, 5), RGB(0, 0, 200));
  mouse_down(b.m_hWnd, 5, 5);
  pump();
  EXPECT_TRUE(b.states.back() & ODS_SELECTED);
  EXPECT_TRUE(b.states.back() & ODS_FOCUS);
  EXPECT_EQ(pixel(b.m_hWnd, 5, 5), RGB(200, 0, 0));
  mouse_up(b.m_hWnd, 5, 5);
  EXPECT_EQ(host.Codes(42), std::vector<int>{BN_CLICKED});
}

TEST_F(ButtonTest, ParentColourPaintsCheckBoxesAndReflectionWins) {
  Host host;
  CBrush green(RGB(0, 160, 0));
  host.onCtlColor = [&](CDC* dc, CWnd*, UINT type) -> HBRUSH {
    EXPECT_EQ(type, UINT(CTLCOLOR_STATIC));
    dc->SetTextColor(RGB(255, 255, 255));
    return green;
  };
  HWND check = MakeButton(host, BS_AUTOCHECKBOX, 3, "x", CRect(10, 10, 140, 40));
  pump();
  EXPECT_EQ(pixel(check, 120, 5), RGB(0, 160, 0));
}

TEST_F(ButtonTest, BitmapButtonsShowTheirImage) {
  Host host;
  CButton b;
  ASSERT_TRUE(b.Create("", WS_CHILD | WS_VISIBLE | BS_PUSHBUTTON | BS_BITMAP, CRect(10, 10, 60, 60), &host, 8));
  CBitmap bmp;
  CClientDC dc(&host);
  bmp.CreateCompatibleBitmap(&dc, 10, 10);
  CDC mem;
  mem.CreateCompatibleDC(&dc);
  CBitmap* old = mem.SelectObject(&bmp);
  mem.FillSolidRect(0, 0, 10, 10, RGB(250, 100, 0));
  mem.SelectObject(old);
  EXPECT_EQ(b.SetBitmap(bmp), nullptr);
  EXPECT_EQ(b.GetBitmap(), static_cast<HBITMAP>(bmp.GetSafeHandle()));
  pump();
  EXPECT_EQ(pixel(b.m_hWnd, 25, 25), RGB(250, 100, 0));
}

TEST_F(ButtonTest, DefaultButtonCodesAndStyleChanges) {
  Host host;
  HWND def = MakeButton(host, BS_DEFPUSHBUTTON, 1);
  HWND push = MakeButton(host, BS_PUSHBUTTON, 2, "b", CRect(10, 40, 110, 64));
  EXPECT_EQ(::SendMessage(def, WM_GETDLGCODE, 0, 0), DLGC_BUTTON | DLGC_DEFPUSHBUTTON);
  EXPECT_EQ(::SendMessage(push, WM_GETDLGCODE, 0, 0), DLGC_BUTTON | DLGC_UNDEFPUSHBUTTON);
  ::SendMessage(def, BM_SETSTYLE, BS_PUSHBUTTON, TRUE);
  EXPECT_EQ(::SendMessage(def, WM_GETDLGCODE, 0, 0), DLGC_BUTTON | DLGC_UNDEFPUSHBUTTON);
  EXPECT_EQ(CButton::FromHandle(def)->GetStyle() & BS_TYPEMASK, DWORD(BS_PUSHBUTTON));
}


// A button that draws its own border, as program buttons derived from
// CMFCButton do.
class BorderButton : public CMFCButton {
 public:
  int borders = 0;

 protected:
  void OnDrawBorder(CDC* pDC, CRect& rectClient, UINT) override {
    ++borders;
    pDC->Draw3dRect(&rectClient, RGB(255, 0, 0), RGB(255, 0, 0));
    rectClient.DeflateRect(1, 1);
  }
};

TEST_F(ButtonTest, MFCButtonColoursFlatBorderAndCheck) {
  Host host;
  CMFCButton flat;
  ASSERT_TRUE(flat.Create("商品", WS_CHILD | WS_VISIBLE | BS_PUSHBUTTON | BS_CENTER, CRect(10, 10, 90, 40), &host, 31));
  EXPECT_EQ(flat.GetStyle() & BS_TYPEMASK, DWORD(BS_OWNERDRAW));
  flat.m_nFlatStyle = CMFCButton::BUTTONSTYLE_FLAT;
  flat.m_bDrawFocus = FALSE;
  flat.SetFaceColor(RGB(0, 0, 160));
  flat.SetTextColor(RGB(255, 255, 255));
  pump();
  EXPECT_EQ(pixel(flat.m_hWnd, 3, 3), RGB(0, 0, 160));
  // The flat border shows while the mouse is over the button.
  COLORREF edgeAway = pixel(flat.m_hWnd, 0, 15);
  move(flat.m_hWnd, 40, 15);
  pump();
  EXPECT_TRUE(flat.IsHighlighted());
  EXPECT_NE(pixel(flat.m_hWnd, 0, 15), edgeAway);
  move(host.m_hWnd, 300, 200);
  pump();
  EXPECT_FALSE(flat.IsHighlighted());
  EXPECT_EQ(pixel(flat.m_hWnd, 0, 15), edgeAway);
  // White text on the face.
  int white = 0;
  for (int y = 5; y < 25; ++y)
    for (int x = 10; x < 70; ++x)
      if (GetRValue(pixel(flat.m_hWnd, x, y)) > 200) ++white;
  EXPECT_GT(white, 10);
  // A click still reports BN_CLICKED; a push button keeps no check.
  dlgtest::ClickCenter(flat.m_hWnd);
  EXPECT_EQ(host.Codes(31), std::vector<int>{BN_CLICKED});
  flat.SetCheck(BST_CHECKED);
  EXPECT_EQ(flat.GetCheck(), BST_UNCHECKED);
  // Check boxes keep their check in the object.
  CMFCButton check;
  check.Create("提示", WS_CHILD | WS_VISIBLE | BS_AUTOCHECKBOX, CRect(10, 50, 90, 80), &host, 32);
  EXPECT_TRUE(check.IsCheckBox());
  dlgtest::ClickCenter(check.m_hWnd);
  EXPECT_TRUE(check.IsChecked());
  EXPECT_EQ(check.GetCheck(), BST_CHECKED);
  check.SetCheck(BST_UNCHECKED);
  EXPECT_FALSE(check.IsChecked());
  // Derived drawing steps run.
  BorderButton border;
  border.Create("x", WS_CHILD | WS_VISIBLE | BS_PUSHBUTTON, CRect(100, 10, 160, 40), &host, 33);
  pump();
  EXPECT_GT(border.borders, 0);
  EXPECT_EQ(pixel(border.m_hWnd, 0, 10), RGB(255, 0, 0));
  // Sizing to the text, a tooltip and a hand cursor.
  CSize need = flat.SizeToContent(TRUE);
  CClientDC dc(&flat);
  dc.SelectObject(flat.GetFont());
  EXPECT_GT(need.cx, dc.GetTextExtent(CString("商品")).cx);
  flat.SetTooltip("選擇商品");
  flat.SetMouseCursorHand();
  EXPECT_EQ(hover(flat.m_hWnd, 20, 10), "選擇商品");
}

}  // namespace
