// CKOSpinBox and CDeltaSpinBox: values in units of 10^-dp, stepping by
// arrows, keys and wheel, and the data exchange with its range check.
#include <gtest/gtest.h>

#include "afx.h"
#include "hl_ui_support.h"
#include "koUI/KOSpinBox.h"

using namespace kotest;
using hltest::Text;

namespace {

class SpinDlg : public CDialog {
 public:
  SpinDlg() : CDialog(101) {}
  CKOSpinBox m_box;
  CDeltaSpinBox m_delta;
  int m_value = 125;   // 1.25 with two decimals
  int m_count = 100;
  int m_dp = 2;
  int m_min = 0, m_max = 500;

 protected:
  void DoDataExchange(CDataExchange* pDX) override {
    DDX_SpinBox(pDX, 1141, m_box, m_min, m_max, m_dp, m_value);
    DDV_MinMaxSpinBox(pDX, 1141, m_box, m_min, m_max, m_dp, m_value);
    DDX_DeltaSpinBox(pDX, 1142, m_delta, 0, 1000, 0, m_count);
    DDV_MinMaxDeltaSpinBox(pDX, 1142, m_delta, 0, 1000, 0, m_count);
  }
  BOOL OnInitDialog() override {
    m_delta.SetDelta(50);
    return CDialog::OnInitDialog();
  }
};

class koUISpinBoxTest : public hltest::UiFixture {};

TEST_F(koUISpinBoxTest, ValuesAreIntsInUnitsOfTheDecimalPlaces) {
  struct Case {
    int value, dp;
    bool precision;
    const char* text;
  };
  const Case cases[] = {
      {125, 2, true, "1.25"}, {150, 2, true, "1.50"}, {150, 2, false, "1.5"}, {200, 2, false, "2"},
      {-5, 2, true, "-0.05"}, {7, 0, false, "7"},     {-1234, 3, true, "-1.234"},
  };
  for (const Case& c : cases) EXPECT_STREQ(CKOSpinBox::FormatValue(c.value, c.dp, c.precision), c.text);
  struct Parse {
    const char* text;
    int dp;
    bool ok;
    int value;
  };
  const Parse parses[] = {
      {"1.25", 2, true, 125}, {"1.5", 2, true, 150}, {" 3 ", 2, true, 300}, {"-0.05", 2, true, -5},
      {"1.256", 2, true, 126}, {".5", 1, true, 5},   {"abc", 2, false, 0},  {"", 2, false, 0},
      {"1.2.3", 2, false, 0}, {"-", 0, false, 0},    {"99999999999", 0, false, 0},
  };
  for (const Parse& p : parses) {
    int v = 0;
    EXPECT_EQ(CKOSpinBox::ParseValue(p.text, p.dp, v), p.ok ? TRUE : FALSE) << p.text;
    if (p.ok) {
      EXPECT_EQ(v, p.value) << p.text;
    }
  }
  EXPECT_EQ(CKOSpinBox::GetDpBase(0), 1);
  EXPECT_EQ(CKOSpinBox::GetDpBase(2), 100);
  EXPECT_EQ(CKOSpinBox::GetDpBase(-1), 0);
}

TEST_F(koUISpinBoxTest, ArrowsKeysAndWheelStepWithinTheRangeAndTheParentHearsTheChange) {
  SpinDlg dlg;
  bool ran = false;
  ScriptDialog(101, [&](HWND d) {
    ran = true;
    HWND edit = ::GetDlgItem(d, 1141), arrows = ::GetDlgItem(d, 1280);
    EXPECT_EQ(Text(edit), "1.25");
    EXPECT_EQ(dlg.m_box.GetArrows()->GetSafeHwnd(), arrows);
    RECT r;
    ::GetClientRect(arrows, &r);
    MessageRecorder rec{d};
    click(arrows, r.right / 2, r.bottom / 4);  // upper arrow
    pump();
    EXPECT_EQ(Text(edit), "1.26");
    int changes = 0;
    for (const Msg& m : rec.messages())
      if (m.message == WM_COMMAND && LOWORD(m.wParam) == 1141 && HIWORD(m.wParam) == EN_CHANGE) ++changes;
    EXPECT_EQ(changes, 1);
    EXPECT_TRUE(snapshot(d, hltest::SnapshotPath("koUI_spinbox")));
    click(arrows, r.right / 2, r.bottom * 3 / 4);
    click(arrows, r.right / 2, r.bottom * 3 / 4);
    pump();
    EXPECT_EQ(Text(edit), "1.24");
    // Keys and wheel in the edit.
    ::SetFocus(edit);
    key(VK_UP);
    key(VK_PRIOR);
    EXPECT_EQ(Text(edit), "1.35");
    RECT er;
    ::GetClientRect(edit, &er);
    wheel(edit, 5, 5, -120);
    pump();
    EXPECT_EQ(Text(edit), "1.34");
    // The range stops the steps.
    dlg.m_box.SetValue(499);
    key(VK_PRIOR);
    EXPECT_EQ(Text(edit), "5");
    // The delta box steps by 50.
    HWND dedit = ::GetDlgItem(d, 1142), darrows = ::GetDlgItem(d, 1281);
    ::GetClientRect(darrows, &r);
    click(darrows, r.right / 2, r.bottom / 4);
    pump();
    EXPECT_EQ(Text(dedit), "150");
    ::SendMessage(d, WM_COMMAND, IDOK, 0);
  });
  EXPECT_EQ(dlg.DoModal(), IDOK);
  EXPECT_TRUE(ran);
  EXPECT_EQ(dlg.m_value, 500);
  EXPECT_EQ(dlg.m_count, 150);
}

TEST_F(koUISpinBoxTest, TypingKeepsToNumbersAndLeavingClampsToTheOwnRange) {
  SpinDlg dlg;
  ScriptDialog(101, [&](HWND d) {
    HWND edit = ::GetDlgItem(d, 1141);
    ::SetFocus(edit);
    ::SendMessage(edit, EM_SETSEL, 0, -1);
    type_text("x-7.5a.1");  // letters and a second point are refused
    EXPECT_EQ(Text(edit), "-7.51");
    ::SetFocus(::GetDlgItem(d, 1142));
    pump();
    EXPECT_EQ(Text(edit), "0");  // back to the range's start
    // With the own range off, the value stands.
    dlg.m_box.SetUseInnerMinMax(FALSE);
    dlg.m_box.SetWindowText("-7.5");
    ::SetFocus(edit);
    ::SetFocus(::GetDlgItem(d, 1142));
    pump();
    EXPECT_EQ(Text(edit), "-7.5");
    ::SendMessage(d, WM_COMMAND, IDCANCEL, 0);
  });
  EXPECT_EQ(dlg.DoModal(), IDCANCEL);
}

TEST_F(koUISpinBoxTest, OutOfRangeShowsTheMessageAndKeepsTheDialogOpen) {
  SpinDlg dlg;
  int okPresses = 0;
  ScriptDialog(101, [&](HWND d) {
    HWND edit = ::GetDlgItem(d, 1141);
    dlg.m_box.SetUseInnerMinMax(FALSE);
    ::SetWindowText(edit, "6.5");
    ScriptMessageBox("請輸入介於 0 與 5 之間的數值。", IDOK);
    ::SendMessage(d, WM_COMMAND, IDOK, 0);
    ++okPresses;
    pump();
    EXPECT_TRUE(::IsWindowVisible(d)) << "a failed exchange keeps the dialog";
    EXPECT_EQ(::GetFocus(), edit);
    EXPECT_EQ(PendingScripts(), 0u);
    ScriptMessageBox("請輸入數值。", IDOK);
    ::SetWindowText(edit, "");
    ::SendMessage(d, WM_COMMAND, IDOK, 0);
    EXPECT_EQ(PendingScripts(), 0u);
    ::SetWindowText(edit, "4.5");
    ::SendMessage(d, WM_COMMAND, IDOK, 0);
    ++okPresses;
  });
  EXPECT_EQ(dlg.DoModal(), IDOK);
  EXPECT_EQ(okPresses, 2);
  EXPECT_EQ(dlg.m_value, 450);
}

TEST_F(koUISpinBoxTest, RangeDecimalsAndPrecisionReadBack) {
  HWND parent = hltest::MakeParent();
  CKOSpinBox box;
  ASSERT_TRUE(box.Create(WS_CHILD | WS_VISIBLE | WS_BORDER, CRect(10, 10, 90, 30), CWnd::FromHandle(parent), 77));
  box.SetRange(-100, 100);
  box.SetDP(1);
  box.SetValue(25);
  EXPECT_EQ(hltest::Text(box), "2.5");
  box.SetDP(2);  // the value keeps its meaning
  int v = 0;
  ASSERT_TRUE(box.GetValue(v));
  EXPECT_EQ(v, 250);
  box.SetUsePrecision(true);
  EXPECT_EQ(hltest::Text(box), "2.50");
  int lo, hi, dp;
  box.GetRange(lo, hi, dp);
  EXPECT_EQ(lo, -100);
  EXPECT_EQ(hi, 100);
  EXPECT_EQ(dp, 2);
  EXPECT_EQ(box.GetArrows(), nullptr);
  ::DestroyWindow(parent);
}

}  // namespace
