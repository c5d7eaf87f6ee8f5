// Dialogs: templates, modal and modeless CDialog, data exchange and
// validation, dialog keys, navigation and colours.
#include <gtest/gtest-spi.h>
#include <gtest/gtest.h>

#include <filesystem>

#include "afx.h"
#include "dialog_support.h"
#include "testkit/testkit.h"

using namespace kotest;
using dlgtest::ClickCenter;
using dlgtest::FindVisible;
using dlgtest::Text;

namespace {

class FormDlg : public CDialog {
 public:
  explicit FormDlg(CWnd* parent = nullptr) : CDialog(IDD_FORM, parent) {}
  CString m_name;
  int m_qty = 1;
  int m_market = 0;
  double m_price = 0;
  int m_alert = 0;
  int m_side = 0;
  int initCalls = 0;

 protected:
  void DoDataExchange(CDataExchange* pDX) override {
    DDX_Text(pDX, IDC_FORM_NAME, m_name);
    DDV_MaxChars(pDX, m_name, 6);
    DDX_Text(pDX, IDC_FORM_QTY, m_qty);
    DDV_MinMaxInt(pDX, m_qty, 1, 999);
    DDX_CBIndex(pDX, IDC_FORM_MARKET, m_market);
    DDX_Text(pDX, IDC_FORM_PRICE, m_price);
    DDX_Check(pDX, IDC_FORM_ALERT, m_alert);
    DDX_Radio(pDX, IDC_FORM_BUY, m_side);
  }
  BOOL OnInitDialog() override {
    ++initCalls;
    return CDialog::OnInitDialog();
  }
};

class DialogTest : public dlgtest::ResourceFixture {};

// Picks an item of a drop-down list combo box with the mouse.
void PickComboItem(HWND combo, int index) {
  ClickCenter(combo);
  HWND list = FindVisible("ComboLBox");
  ASSERT_NE(list, nullptr) << "the list did not drop";
  RECT item;
  ::SendMessage(list, LB_GETITEMRECT, WPARAM(index), reinterpret_cast<LPARAM>(&item));
  click(list, (item.left + item.right) / 2, (item.top + item.bottom) / 2);
}

TEST_F(DialogTest, ModalFormTakesTypedTextComboChoiceAndButtonsThroughInput) {
  FormDlg dlg;
  dlg.m_qty = 5;
  dlg.m_price = 12.5;
  bool ran = false;
  ScriptDialog(IDD_FORM, [&](HWND h) {
    ran = true;
    EXPECT_TRUE(::IsWindowVisible(h));
    // Initial data went in through DDX and DLGINIT filled the combo.
    EXPECT_EQ(Text(::GetDlgItem(h, IDC_FORM_QTY)), "5");
    EXPECT_EQ(Text(::GetDlgItem(h, IDC_FORM_PRICE)), "12.5");
    EXPECT_EQ(::SendDlgItemMessage(h, IDC_FORM_MARKET, CB_GETCOUNT, 0, 0), 3);
    // The first tab stop has the focus.
    EXPECT_EQ(::GetFocus(), ::GetDlgItem(h, IDC_FORM_NAME));
    type_text("2330");
    key(VK_TAB);  // the dialog selects the quantity's text
    type_text("12");
    PickComboItem(::GetDlgItem(h, IDC_FORM_MARKET), 2);
    ClickCenter(::GetDlgItem(h, IDC_FORM_ALERT));
    key('S', kAlt);  // the mnemonic of the sell radio button
    key(VK_RETURN);  // the default button
  });
  EXPECT_EQ(dlg.DoModal(), IDOK);
  EXPECT_TRUE(ran);
  EXPECT_EQ(dlg.initCalls, 1);
  EXPECT_EQ(dlg.m_name, "2330");
  EXPECT_EQ(dlg.m_qty, 12);
  EXPECT_EQ(dlg.m_market, 2);
  EXPECT_DOUBLE_EQ(dlg.m_price, 12.5);
  EXPECT_EQ(dlg.m_alert, 1);
  EXPECT_EQ(dlg.m_side, 1);
  EXPECT_EQ(dlg.m_hWnd, nullptr);
}

TEST_F(DialogTest, FailedValidationKeepsTheDialogOpenOnTheFailingControl) {
  FormDlg dlg;
  int tries = 0;
  ScriptMessageBox(AFX_IDP_PARSE_INT_RANGE, IDOK);
  ScriptMessageBox(AFX_IDP_PARSE_INT, IDOK);
  ScriptDialog(IDD_FORM, [&](HWND h) {
    HWND qty = ::GetDlgItem(h, IDC_FORM_QTY);
    ::SetDlgItemText(h, IDC_FORM_NAME, "ok");
    ::SetWindowText(qty, "1000");
    key(VK_RETURN);
    ++tries;
    // Still open, the quantity focused with its text selected.
    EXPECT_TRUE(::IsWindowVisible(h));
    EXPECT_EQ(::GetFocus(), qty);
    DWORD a = 0, b = 0;
    ::SendMessage(qty, EM_GETSEL, reinterpret_cast<WPARAM>(&a), reinterpret_cast<LPARAM>(&b));
    EXPECT_EQ(a, 0u);
    EXPECT_EQ(b, 4u);
    type_text("x");  // replaces the selection: not a number
    key(VK_RETURN);
    ++tries;
    EXPECT_TRUE(::IsWindowVisible(h));
    EXPECT_EQ(Text(qty), "x");
    key(VK_BACK);
    type_text("7");
    ClickCenter(::GetDlgItem(h, IDOK));
  });
  EXPECT_EQ(dlg.DoModal(), IDOK);
  EXPECT_EQ(tries, 2);
  EXPECT_EQ(PendingScripts(), 0u);
  EXPECT_EQ(dlg.m_qty, 7);
}

TEST_F(DialogTest, MaxCharsCountsBig5BytesAndLimitsTheEdit) {
  FormDlg dlg;
  ScriptMessageBox(AFX_IDP_PARSE_STRING_SIZE, IDOK);
  ScriptDialog(IDD_FORM, [&](HWND h) {
    HWND name = ::GetDlgItem(h, IDC_FORM_NAME);
    // DDV_MaxChars set the edit's limit when the data went in.
    EXPECT_EQ(::SendMessage(name, EM_GETLIMITTEXT, 0, 0), 6);
    ::SetWindowText(name, "台積電積");  // 8 Big5 bytes
    key(VK_RETURN);
    EXPECT_TRUE(::IsWindowVisible(h));
    ::SetWindowText(name, "台積電");
    key(VK_RETURN);
  });
  EXPECT_EQ(dlg.DoModal(), IDOK);
  EXPECT_EQ(dlg.m_name, "台積電");
}

TEST_F(DialogTest, EscapeAndCloseBoxCancelWithoutExchange) {
  for (int how = 0; how < 2; ++how) {
    FormDlg dlg;
    dlg.m_name = "keep";
    ScriptDialog(IDD_FORM, [&](HWND h) {
      type_text("zz");
      if (how == 0) key(VK_ESCAPE);
      else ::SendMessage(h, WM_SYSCOMMAND, SC_CLOSE, 0);
    });
    EXPECT_EQ(dlg.DoModal(), IDCANCEL) << how;
    EXPECT_EQ(dlg.m_name, "keep") << how;
  }
}

int g_ticks = 0;
HWND g_tickDialog = nullptr;
void TickThreeTimesThenCancel(HWND, UINT, UINT_PTR id, DWORD) {
  if (++g_ticks == 3) {
    ::KillTimer(nullptr, id);
    ::PostMessage(g_tickDialog, WM_COMMAND, IDCANCEL, 0);
  }
}

TEST_F(DialogTest, OwnerIsDisabledWhileModalAndTimersAndPostsRun) {
  HWND owner = dlgtest::MakeParent();
  FormDlg dlg(CWnd::FromHandle(owner));
  g_ticks = 0;
  uint64_t start = virtual_clock()->TickMs();
  ScriptDialog(IDD_FORM, [&](HWND h) {
    EXPECT_FALSE(::IsWindowEnabled(owner));
    EXPECT_EQ(::GetWindow(h, GW_OWNER), owner);
    g_tickDialog = h;
    // The script returns; the modal loop runs the timer until it cancels.
    ::SetTimer(nullptr, 0, 100, &TickThreeTimesThenCancel);
  });
  EXPECT_EQ(dlg.DoModal(), IDCANCEL);
  EXPECT_EQ(g_ticks, 3);
  EXPECT_EQ(virtual_clock()->TickMs() - start, 300u);
  EXPECT_TRUE(::IsWindowEnabled(owner));
}

TEST_F(DialogTest, EndDialogInOnInitDialogSkipsTheLoop) {
  class Quick : public CDialog {
   public:
    Quick() : CDialog(IDD_FORM) {}
    BOOL OnInitDialog() override {
      CDialog::OnInitDialog();
      EndDialog(42);
      return TRUE;
    }
  } dlg;
  EXPECT_EQ(dlg.DoModal(), 42);
  EXPECT_EQ(PendingScripts(), 0u);
}

TEST_F(DialogTest, UnscriptedModalDialogFailsTheTestAndCancels) {
  FormDlg dlg;
  INT_PTR r = 0;
  EXPECT_NONFATAL_FAILURE(r = dlg.DoModal(), "modal user interface without a script: dialog 3000");
  EXPECT_EQ(r, IDCANCEL);
}

TEST_F(DialogTest, TemplateLayoutUsesTheTemplateFontsDialogUnits) {
  FormDlg dlg;
  ASSERT_TRUE(dlg.Create(IDD_FORM));
  HWND h = dlg.m_hWnd;
  // The font's base units come from its metrics, and MapDialogRect uses them.
  LONG units = ko::DialogBaseUnits(h);
  HFONT font = reinterpret_cast<HFONT>(::SendMessage(h, WM_GETFONT, 0, 0));
  ASSERT_NE(font, nullptr);
  char face[64] = {};
  HDC dc = ::GetDC(nullptr);
  HGDIOBJ old = ::SelectObject(dc, font);
  ::GetTextFace(dc, sizeof(face), face);
  TEXTMETRIC tm{};
  ::GetTextMetrics(dc, &tm);
  SIZE ext{};
  ::GetTextExtentPoint32(dc, "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz", 52, &ext);
  ::SelectObject(dc, old);
  ::ReleaseDC(nullptr, dc);
  EXPECT_STREQ(face, "新細明體");
  EXPECT_EQ(HIWORD(units), tm.tmHeight);
  EXPECT_EQ(LOWORD(units), (ext.cx / 26 + 1) / 2);
  // The quantity edit sits at (50, 25) 40 x 12 dialog units.
  RECT r;
  ::GetWindowRect(::GetDlgItem(h, IDC_FORM_QTY), &r);
  ::MapWindowPoints(nullptr, h, reinterpret_cast<POINT*>(&r), 2);
  RECT du{50, 25, 90, 37};
  dlg.MapDialogRect(&du);
  EXPECT_EQ(r.left, du.left);
  EXPECT_EQ(r.top, du.top);
  EXPECT_EQ(r.right - r.left, MulDiv(40, LOWORD(units), 4));
  EXPECT_EQ(r.bottom - r.top, MulDiv(12, HIWORD(units), 8));
  // The client area is the template's size.
  RECT client;
  ::GetClientRect(h, &client);
  EXPECT_EQ(client.right, MulDiv(220, LOWORD(units), 4));
  EXPECT_EQ(client.bottom, MulDiv(122, HIWORD(units), 8));
  // Every control got the dialog's font.
  for (int id : {IDC_FORM_NAME, IDC_FORM_MARKET, IDC_FORM_ALERT, IDOK})
    EXPECT_EQ(::SendDlgItemMessage(h, id, WM_GETFONT, 0, 0), reinterpret_cast<LRESULT>(font)) << id;
  dlg.DestroyWindow();
}

TEST_F(DialogTest, SnapshotShowsReadableControls) {
  FormDlg dlg;
  dlg.m_name = "台積電";
  dlg.m_qty = 3;
  dlg.m_market = 1;
  dlg.m_alert = 1;
  ASSERT_TRUE(dlg.Create(IDD_FORM));
  dlg.ShowWindow(SW_SHOW);
  pump();
  std::string path = (std::filesystem::temp_directory_path() / "ko-dialog-form.png").string();
  ASSERT_TRUE(snapshot(dlg.m_hWnd, path));
  // The check mark, the default button's outline and text were painted.
  HWND check = ::GetDlgItem(dlg.m_hWnd, IDC_FORM_ALERT);
  RECT cr;
  ::GetClientRect(check, &cr);
  int dark = 0;
  for (int y = 0; y < cr.bottom; ++y)
    for (int x = 0; x < 13; ++x)
      if (GetRValue(pixel(check, x, y)) < 80) ++dark;
  EXPECT_GT(dark, 6);
  HWND edit = ::GetDlgItem(dlg.m_hWnd, IDC_FORM_PRICE);
  EXPECT_EQ(pixel(edit, 1, 1) & 0xFFFFFF, ::GetSysColor(COLOR_WINDOW) & 0xFFFFFF);
  // The focused edit shows its selected text highlighted.
  HWND name = ::GetDlgItem(dlg.m_hWnd, IDC_FORM_NAME);
  EXPECT_EQ(::GetFocus(), name);
  EXPECT_EQ(pixel(name, 3, 3) & 0xFFFFFF, ::GetSysColor(COLOR_HIGHLIGHT) & 0xFFFFFF);
  dlg.DestroyWindow();
}


// Every kind of control in one dialog, filled and painted.
class ControlsDlg : public CDialog {
 public:
  ControlsDlg() : CDialog(IDD_CONTROLS) {}
  CListCtrl m_report;
  CTreeCtrl m_tree;
  CTabCtrl m_tab;
  CSpinButtonCtrl m_spin;
  CProgressCtrl m_progress;
  CSliderCtrl m_slider;
  CDateTimeCtrl m_date;
  CListBox m_list;
  CComboBox m_combo;
  CScrollBar m_scroll;

 protected:
  void DoDataExchange(CDataExchange* pDX) override {
    DDX_Control(pDX, IDC_CTL_REPORT, m_report);
    DDX_Control(pDX, IDC_CTL_TREE, m_tree);
    DDX_Control(pDX, IDC_CTL_TAB, m_tab);
    DDX_Control(pDX, IDC_CTL_SPIN, m_spin);
    DDX_Control(pDX, IDC_CTL_PROGRESS, m_progress);
    DDX_Control(pDX, IDC_CTL_SLIDER, m_slider);
    DDX_Control(pDX, IDC_CTL_DATE, m_date);
    DDX_Control(pDX, IDC_CTL_LIST, m_list);
    DDX_Control(pDX, IDC_CTL_COMBO, m_combo);
    DDX_Control(pDX, IDC_CTL_SCROLL, m_scroll);
  }
  BOOL OnInitDialog() override {
    CDialog::OnInitDialog();
    m_report.SetExtendedStyle(LVS_EX_FULLROWSELECT | LVS_EX_GRIDLINES);
    m_report.InsertColumn(0, "代號", LVCFMT_LEFT, 60);
    m_report.InsertColumn(1, "名稱", LVCFMT_LEFT, 80);
    m_report.InsertColumn(2, "成交", LVCFMT_RIGHT, 60);
    const char* rows[][3] = {{"2330", "台積電", "612.00"}, {"2454", "聯發科", "901.00"}, {"2317", "鴻海", "104.50"}};
    for (int i = 0; i < 3; ++i) {
      m_report.InsertItem(i, rows[i][0]);
      m_report.SetItemText(i, 1, rows[i][1]);
      m_report.SetItemText(i, 2, rows[i][2]);
    }
    m_report.SetItemState(1, LVIS_SELECTED, LVIS_SELECTED);
    HTREEITEM tw = m_tree.InsertItem("台股");
    m_tree.InsertItem("上市", tw);
    m_tree.InsertItem("上櫃", tw);
    m_tree.InsertItem("美股");
    m_tree.Expand(tw, TVE_EXPAND);
    m_tab.InsertItem(0, "報價");
    m_tab.InsertItem(1, "技術");
    m_tab.InsertItem(2, "新聞");
    m_spin.SetRange(0, 100);
    m_spin.SetPos(25);
    m_progress.SetPos(60);
    m_slider.SetRange(0, 10);
    m_slider.SetPos(3);
    m_list.AddString("委買");
    m_list.AddString("委賣");
    m_combo.AddString("上市");
    m_combo.SetCurSel(0);
    SYSTEMTIME st{2024, 3, 0, 15, 9, 30, 0, 0};
    m_date.SetTime(&st);
    m_scroll.SetScrollRange(0, 100);
    m_scroll.SetScrollPos(40);
    return TRUE;
  }
};

TEST_F(DialogTest, SnapshotOfEveryControlKind) {
  ControlsDlg dlg;
  ASSERT_TRUE(dlg.Create(IDD_CONTROLS));
  dlg.ShowWindow(SW_SHOW);
  pump();
  std::string path = (std::filesystem::temp_directory_path() / "ko-dialog-controls.png").string();
  ASSERT_TRUE(snapshot(dlg.m_hWnd, path));
  // The spin control sits at the right of its edit, which shows the position.
  CRect edit, spin;
  dlg.GetDlgItem(IDC_CTL_SPIN_EDIT)->GetWindowRect(&edit);
  dlg.m_spin.GetWindowRect(&spin);
  EXPECT_EQ(spin.left, edit.right);
  EXPECT_EQ(Text(dlg.GetDlgItem(IDC_CTL_SPIN_EDIT)->m_hWnd), "25");
  EXPECT_EQ(Text(dlg.m_date.m_hWnd), "2024/3/15");
  // The selected report row is highlighted across (the dialog shows selection always? no: not focused).
  EXPECT_EQ(dlg.m_report.GetItemCount(), 3);
  dlg.DestroyWindow();
}


// A modeless dialog that records its commands.
class KeysDlg : public CDialog {
 public:
  KeysDlg() : CDialog(IDD_KEYS) {}
  std::vector<int> commands;

 protected:
  BOOL OnCommand(WPARAM wParam, LPARAM lParam) override {
    if (HIWORD(wParam) == BN_CLICKED) commands.push_back(LOWORD(wParam));
    if (LOWORD(wParam) == IDOK || LOWORD(wParam) == IDCANCEL) return TRUE;  // stays open for the test
    return CDialog::OnCommand(wParam, lParam);
  }
};

int FocusId() { return ::GetDlgCtrlID(::GetFocus()); }

TEST_F(DialogTest, TabArrowsAndMnemonicsMoveThroughTheControls) {
  KeysDlg dlg;
  ASSERT_TRUE(dlg.Create(IDD_KEYS));
  dlg.ShowWindow(SW_SHOW);
  ::SetForegroundWindow(dlg.m_hWnd);
  pump();
  EXPECT_EQ(FocusId(), IDC_KEYS_FIRST);
  // Tab visits the tab stops in order (the radio buttons of the template
  // are tab stops, the zero-size button too), skipping the disabled button;
  // Shift+Tab goes back.
  std::vector<int> order;
  for (int i = 0; i < 9; ++i) {
    key(VK_TAB);
    order.push_back(FocusId());
  }
  EXPECT_EQ(order, (std::vector<int>{IDC_KEYS_SECOND, IDC_KEYS_R1, IDC_KEYS_R2, IDC_KEYS_R3, IDC_KEYS_PUSH,
                                     IDC_KEYS_HIDDEN, IDOK, IDCANCEL, IDC_KEYS_FIRST}));
  key(VK_TAB, kShift);
  EXPECT_EQ(FocusId(), IDCANCEL);
  key(VK_TAB);
  // Arrows move within the radio group and check the auto radio buttons.
  ::SetFocus(dlg.GetDlgItem(IDC_KEYS_R1)->m_hWnd);
  key(VK_DOWN);
  EXPECT_EQ(FocusId(), IDC_KEYS_R2);
  EXPECT_EQ(dlg.GetCheckedRadioButton(IDC_KEYS_R1, IDC_KEYS_R3), IDC_KEYS_R2);
  key(VK_DOWN);
  key(VK_DOWN);
  EXPECT_EQ(FocusId(), IDC_KEYS_R1);  // wraps within the group
  // A focused push button looks like the default one and Enter presses it;
  // the dialog's default id stays.
  dlg.commands.clear();
  dlg.GotoDlgCtrl(dlg.GetDlgItem(IDC_KEYS_FIRST));
  key(VK_RETURN);
  EXPECT_EQ(dlg.commands, std::vector<int>{IDOK});
  dlg.GotoDlgCtrl(dlg.GetDlgItem(IDC_KEYS_PUSH));
  EXPECT_EQ(LOWORD(dlg.GetDefID()), IDOK);
  EXPECT_EQ(dlg.GetDlgItem(IDC_KEYS_PUSH)->GetStyle() & 0xF, DWORD(BS_DEFPUSHBUTTON));
  EXPECT_EQ(dlg.GetDlgItem(IDOK)->GetStyle() & 0xF, DWORD(BS_PUSHBUTTON));
  dlg.commands.clear();
  key(VK_RETURN);
  EXPECT_EQ(dlg.commands, std::vector<int>{IDC_KEYS_PUSH});
  dlg.GotoDlgCtrl(dlg.GetDlgItem(IDC_KEYS_FIRST));
  EXPECT_EQ(dlg.GetDlgItem(IDOK)->GetStyle() & 0xF, DWORD(BS_DEFPUSHBUTTON));
  // Esc is IDCANCEL; Alt+mnemonic clicks, also the hidden zero-size button,
  // but not the disabled one.
  dlg.commands.clear();
  key(VK_ESCAPE);
  key('G', kAlt);
  key('H', kAlt);
  key('O', kAlt);
  EXPECT_EQ(dlg.commands, (std::vector<int>{IDCANCEL, IDC_KEYS_PUSH, IDC_KEYS_HIDDEN}));
  // Navigation helpers.
  EXPECT_EQ(::GetDlgCtrlID(::GetNextDlgTabItem(dlg.m_hWnd, dlg.GetDlgItem(IDC_KEYS_PUSH)->m_hWnd, FALSE)), IDC_KEYS_HIDDEN);
  EXPECT_EQ(::GetDlgCtrlID(::GetNextDlgTabItem(dlg.m_hWnd, dlg.GetDlgItem(IDOK)->m_hWnd, TRUE)), IDC_KEYS_HIDDEN);
  EXPECT_EQ(::GetDlgCtrlID(::GetNextDlgGroupItem(dlg.m_hWnd, dlg.GetDlgItem(IDC_KEYS_R3)->m_hWnd, FALSE)), IDC_KEYS_R1);
  dlg.GotoDlgCtrl(dlg.GetDlgItem(IDC_KEYS_SECOND));
  EXPECT_EQ(FocusId(), IDC_KEYS_SECOND);
  dlg.NextDlgCtrl();
  EXPECT_EQ(FocusId(), IDC_KEYS_R1);
  dlg.PrevDlgCtrl();
  EXPECT_EQ(FocusId(), IDC_KEYS_SECOND);
  dlg.DestroyWindow();
}

// Colours from the dialog: WM_CTLCOLOR through the message map, and a
// control that colours itself through reflection.
class ReflectingEdit : public CEdit {
 public:
  CBrush brush{RGB(255, 255, 0)};

 protected:
  HBRUSH CtlColor(CDC* pDC, UINT) {
    pDC->SetTextColor(RGB(0, 0, 255));
    return static_cast<HBRUSH>(brush.GetSafeHandle());
  }
  DECLARE_MESSAGE_MAP()
};
BEGIN_MESSAGE_MAP(ReflectingEdit, CEdit)
ON_WM_CTLCOLOR_REFLECT()
END_MESSAGE_MAP()

class ColourDlg : public CDialog {
 public:
  ColourDlg() : CDialog(IDD_FORM) {}
  CBrush dialogBrush{RGB(0, 128, 0)};
  ReflectingEdit price;
  std::vector<UINT> kinds;

 protected:
  void DoDataExchange(CDataExchange* pDX) override { DDX_Control(pDX, IDC_FORM_PRICE, price); }
  HBRUSH OnCtlColor(CDC* pDC, CWnd* pWnd, UINT nCtlColor) {
    kinds.push_back(nCtlColor);
    if (nCtlColor == CTLCOLOR_DLG) return static_cast<HBRUSH>(dialogBrush.GetSafeHandle());
    return CDialog::OnCtlColor(pDC, pWnd, nCtlColor);
  }
  DECLARE_MESSAGE_MAP()
};
BEGIN_MESSAGE_MAP(ColourDlg, CDialog)
ON_WM_CTLCOLOR()
END_MESSAGE_MAP()

TEST_F(DialogTest, CtlColorFromTheMessageMapAndByReflection) {
  ColourDlg dlg;
  ASSERT_TRUE(dlg.Create(IDD_FORM));
  dlg.ShowWindow(SW_SHOW);
  pump();
  EXPECT_EQ(pixel(dlg.m_hWnd, 2, 2) & 0xFFFFFF, RGB(0, 128, 0));
  EXPECT_NE(std::find(dlg.kinds.begin(), dlg.kinds.end(), UINT(CTLCOLOR_DLG)), dlg.kinds.end());
  EXPECT_NE(std::find(dlg.kinds.begin(), dlg.kinds.end(), UINT(CTLCOLOR_EDIT)), dlg.kinds.end());
  // The reflecting edit paints with its own brush.
  EXPECT_EQ(pixel(dlg.price.m_hWnd, 3, 3) & 0xFFFFFF, RGB(255, 255, 0));
  dlg.DestroyWindow();
}

TEST_F(DialogTest, RawDialogBoxAndChildDialogs) {
  // The Win32 dialog box with a plain dialog procedure.
  struct Seen {
    bool init = false;
    LPARAM param = 0;
  } seen;
  ScriptDialog(IDD_KEYS, [](HWND h) {
    ::SetDlgItemText(h, IDC_KEYS_FIRST, "abc");
    ::SendMessage(h, WM_COMMAND, IDOK, 0);
  });
  INT_PTR r = ::DialogBoxParam(AfxGetResourceHandle(), MAKEINTRESOURCE(IDD_KEYS), nullptr,
                               [](HWND h, UINT msg, WPARAM w, LPARAM l) -> INT_PTR {
                                 if (msg == WM_INITDIALOG) {
                                   ::SetWindowLongPtr(h, DWLP_USER, l);
                                   reinterpret_cast<Seen*>(l)->init = true;
                                   reinterpret_cast<Seen*>(l)->param = l;
                                   return TRUE;
                                 }
                                 if (msg == WM_COMMAND && LOWORD(w) == IDOK) {
                                   char t[16] = {};
                                   ::GetDlgItemText(h, IDC_KEYS_FIRST, t, sizeof(t));
                                   ::EndDialog(h, strcmp(t, "abc") == 0 ? 42 : 1);
                                   return TRUE;
                                 }
                                 return FALSE;
                               },
                               reinterpret_cast<LPARAM>(&seen));
  EXPECT_EQ(r, 42);
  EXPECT_TRUE(seen.init);
  // A DS_CONTROL child dialog inside another window: part of its tab order.
  KeysDlg outer;
  ASSERT_TRUE(outer.Create(IDD_KEYS));
  CDialog inner;
  ASSERT_TRUE(inner.Create(IDD_CHILD, &outer));
  inner.SetWindowPos(nullptr, 0, 120, 0, 0, SWP_NOSIZE | SWP_NOZORDER);
  EXPECT_TRUE(inner.GetStyle() & WS_CHILD);
  EXPECT_EQ(inner.GetParent(), &outer);
  outer.ShowWindow(SW_SHOW);
  ::SetForegroundWindow(outer.m_hWnd);
  pump();
  ::SetFocus(outer.GetDlgItem(IDCANCEL)->m_hWnd);
  key(VK_TAB);
  EXPECT_EQ(::GetFocus(), inner.GetDlgItem(IDC_PAGE_EDIT)->m_hWnd);
  outer.DestroyWindow();
}

}  // namespace
