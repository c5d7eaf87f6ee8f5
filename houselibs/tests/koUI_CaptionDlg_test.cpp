// The caption dialog, the caption rectangle, the DPI helpers and the dialog
// rescale.
#include <gtest/gtest.h>

#include "afx.h"
#include "hl_ui_support.h"
#include "koUI/DialogUtil.h"
#include "koUI/OwnerDrawCaptionDlg.h"
#include "ui/monitors.h"

using namespace kotest;

namespace {

class koUICaptionTest : public hltest::UiFixture {
 protected:
  void SetUp() override {
    hltest::UiFixture::SetUp();
    ko::MonitorDesc primary;
    primary.rect = RECT{0, 0, 1920, 1080};
    ko::MonitorDesc second;
    second.rect = RECT{1920, 0, 1920 + 2560, 1440};
    second.dpi = 144;
    ko::SetMonitors({primary, second});
  }
  void TearDown() override {
    ko::ResetMonitors();
    hltest::UiFixture::TearDown();
  }
};

// Draws a red pin 16 pixels square, 3 pixels inside the caption's right end.
class PinDlg : public COwnerDrawCaptionDlg {
 public:
  PinDlg() : COwnerDrawCaptionDlg(100) {}
  CRect pin;
  int tips = 0;

 protected:
  void DrawTitleBarDetail(int bActive, CDC* pDC) override {
    COwnerDrawCaptionDlg::DrawTitleBarDetail(bActive, pDC);
    CCaptionRect caption(*this);
    int top = std::max(0, (caption.Height() - 16) / 2);
    pin = CRect(caption.right - 3 - 16, caption.top + top, caption.right - 3, caption.top + top + 16);
    pDC->FillSolidRect(&pin, RGB(255, 0, 0));
  }
  void SetToolTips() override {
    COwnerDrawCaptionDlg::SetToolTips();
    ++tips;
  }
};

COLORREF WindowPixel(HWND h, int x, int y) {
  CRect w;
  ::GetWindowRect(h, &w);
  return screen_pixel(w.left + x, w.top + y);
}

TEST_F(koUICaptionTest, MonitorDpiAndTheDialogDpiBits) {
  HWND left = hltest::MakeParent();
  HWND right = hltest::MakeParent();
  ::SetWindowPos(right, nullptr, 2100, 100, 0, 0, SWP_NOSIZE | SWP_NOZORDER);
  UINT x = 0, y = 0;
  ASSERT_TRUE(CheckDpiForMonitor(left, x, y));
  EXPECT_EQ(x, 96u);
  EXPECT_EQ(y, 96u);
  ASSERT_TRUE(CheckDpiForMonitor(right, x, y));
  EXPECT_EQ(y, 144u);
  EXPECT_FALSE(CheckDpiForMonitor(nullptr, x, y));

  EXPECT_EQ(GetDialogDpiOff(left), 0);
  EXPECT_TRUE(SetDialogDpiOff(left, DDC_DISABLE_ALL, DDC_DISABLE_ALL));
  EXPECT_EQ(GetDialogDpiOff(left), DDC_DISABLE_ALL);
  EXPECT_TRUE(SetDialogDpiOff(left, DDC_DISABLE_ALL | DDC_DISABLE_RESIZE, DDC_DISABLE_RESIZE));
  EXPECT_EQ(GetDialogDpiOff(left), DDC_DISABLE_RESIZE);
  EXPECT_FALSE(SetDialogDpiOff(nullptr, 1, 1));
  ::DestroyWindow(left);
  ::DestroyWindow(right);
}

TEST_F(koUICaptionTest, CaptionRectIsTheBarInsideTheFrame) {
  HWND top = hltest::MakeParent(300, 200);
  CCaptionRect cap(CWnd::FromHandle(top)->GetSafeHwnd());
  CRect w;
  ::GetWindowRect(top, &w);
  POINT origin = to_screen(top, 0, 0);
  int border = origin.x - w.left;
  EXPECT_EQ(cap, CRect(border, border, w.Width() - border, border + ::GetSystemMetrics(SM_CYCAPTION)));
  EXPECT_EQ(cap.bottom, origin.y - w.top);  // the client area starts under it
  HWND child = ::CreateWindowEx(0, "Static", "", WS_CHILD | WS_VISIBLE, 0, 0, 50, 20, top, nullptr, nullptr, nullptr);
  EXPECT_TRUE(CCaptionRect(child).IsRectEmpty());
  ::DestroyWindow(top);
}

TEST_F(koUICaptionTest, CaptionIsPaintedWithItsDetailAndFollowsActivation) {
  PinDlg dlg;
  ASSERT_TRUE(dlg.Create(100, nullptr));
  dlg.SetWindowPos(nullptr, 100, 100, 0, 0, SWP_NOSIZE | SWP_NOZORDER);
  dlg.ShowWindow(SW_SHOW);
  dlg.SetForegroundWindow();
  pump();
  EXPECT_TRUE(dlg.IsCaptionActive());
  EXPECT_GE(dlg.tips, 1);
  CCaptionRect cap(dlg);
  ASSERT_FALSE(cap.IsRectEmpty());
  EXPECT_EQ(WindowPixel(dlg.m_hWnd, dlg.pin.CenterPoint().x, dlg.pin.CenterPoint().y), RGB(255, 0, 0));
  // Between the title and the pin: the bar's own colour.
  EXPECT_EQ(WindowPixel(dlg.m_hWnd, dlg.pin.left - 4, cap.top + 2), COwnerDrawCaptionDlg::clrCaptionActive);
  EXPECT_TRUE(snapshot(dlg.m_hWnd, hltest::SnapshotPath("koUI_caption")));

  HWND other = hltest::MakeParent();
  ::SetWindowPos(other, nullptr, 900, 600, 0, 0, SWP_NOSIZE | SWP_NOZORDER);  // clear of the dialog
  ::SetForegroundWindow(other);
  pump();
  EXPECT_FALSE(dlg.IsCaptionActive());
  EXPECT_EQ(WindowPixel(dlg.m_hWnd, dlg.pin.left - 4, cap.top + 2), COwnerDrawCaptionDlg::clrCaptionInactive);
  EXPECT_EQ(WindowPixel(dlg.m_hWnd, dlg.pin.CenterPoint().x, dlg.pin.CenterPoint().y), RGB(255, 0, 0));
  ::DestroyWindow(other);
  dlg.DestroyWindow();
}

TEST_F(koUICaptionTest, DpiChangeResizesAndRelaysUnlessTurnedOff) {
  struct Case {
    int off;
    bool resized;
    bool relaid;
  };
  for (Case c : {Case{0, true, true}, Case{DDC_DISABLE_ALL, false, false}, Case{DDC_DISABLE_CONTROL_RELAYOUT, true, false}}) {
    PinDlg dlg;
    ASSERT_TRUE(dlg.Create(100, nullptr));
    dlg.ShowWindow(SW_SHOW);
    if (c.off) SetDialogDpiOff(dlg.m_hWnd, c.off, c.off);
    pump();
    EXPECT_EQ(dlg.GetDpi(), 96u);
    CRect before, editBefore;
    dlg.GetWindowRect(&before);
    dlg.GetDlgItem(1001)->GetWindowRect(&editBefore);
    int tips = dlg.tips;
    ko::SetWindowDpi(dlg.m_hWnd, 144);
    pump();
    EXPECT_EQ(dlg.GetDpi(), 144u) << c.off;
    EXPECT_EQ(dlg.tips, tips + 1);
    CRect after, editAfter;
    dlg.GetWindowRect(&after);
    dlg.GetDlgItem(1001)->GetWindowRect(&editAfter);
    if (c.resized) {
      EXPECT_EQ(after.Width(), before.Width() * 3 / 2) << c.off;
    } else {
      EXPECT_EQ(after.Size(), before.Size()) << c.off;
    }
    if (c.relaid) {
      EXPECT_GT(editAfter.Width(), editBefore.Width() * 4 / 3) << c.off;
    } else {
      EXPECT_EQ(editAfter.Width(), editBefore.Width()) << c.off;
    }
    dlg.DestroyWindow();
  }
}

TEST_F(koUICaptionTest, DialogSizeChangeScalesControlsAndFontFromTheFirstLayout) {
  CDialog dlg(100);
  ASSERT_TRUE(dlg.Create(100, nullptr));
  dlg.ShowWindow(SW_SHOW);
  pump();
  CWnd* edit = dlg.GetDlgItem(1001);
  CWnd* ok = dlg.GetDlgItem(IDOK);
  auto rectOf = [&](CWnd* w) {
    CRect r;
    w->GetWindowRect(&r);
    dlg.ScreenToClient(&r);
    return r;
  };
  auto fontHeight = [](CWnd* w) {
    LOGFONT lf{};
    ::GetObject(reinterpret_cast<HFONT>(w->SendMessage(WM_GETFONT)), sizeof(lf), &lf);
    return lf.lfHeight;
  };
  CRect client;
  dlg.GetClientRect(&client);
  CRect edit0 = rectOf(edit), ok0 = rectOf(ok);
  LONG font0 = fontHeight(edit);
  DialogSizeChange(&dlg);  // the base
  EXPECT_EQ(rectOf(edit), edit0);

  CRect w;
  dlg.GetWindowRect(&w);
  dlg.SetWindowPos(nullptr, 0, 0, w.Width() + client.Width(), w.Height() + client.Height(), SWP_NOMOVE | SWP_NOZORDER);
  DialogSizeChange(&dlg);
  EXPECT_EQ(rectOf(edit), CRect(edit0.left * 2, edit0.top * 2, edit0.right * 2, edit0.bottom * 2));
  EXPECT_EQ(rectOf(ok), CRect(ok0.left * 2, ok0.top * 2, ok0.right * 2, ok0.bottom * 2));
  EXPECT_EQ(fontHeight(edit), font0 * 2);
  pump();
  EXPECT_TRUE(snapshot(dlg.m_hWnd, hltest::SnapshotPath("koUI_dialogsize")));

  dlg.SetWindowPos(nullptr, 0, 0, w.Width(), w.Height(), SWP_NOMOVE | SWP_NOZORDER);
  DialogSizeChange(&dlg);
  EXPECT_EQ(rectOf(edit), edit0);
  EXPECT_EQ(fontHeight(edit), font0);
  dlg.DestroyWindow();
}

}  // namespace
