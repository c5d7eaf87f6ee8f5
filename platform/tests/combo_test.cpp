// The combo box: the dropped list and its notifications, sorting, searching,
// item data, the edit of drop-down combos, keyboard and owner-draw.
#include <gtest/gtest.h>

#include "afx.h"
#include "dialog_support.h"
#include "testkit/testkit.h"

using namespace kotest;
using dlgtest::FindVisible;
using dlgtest::Host;
using dlgtest::Text;

namespace {

class ComboTest : public dlgtest::ResourceFixture {};

HWND MakeCombo(CWnd& parent, DWORD style, int id = 200, const std::vector<const char*>& items = {"台股", "港股", "美股"}) {
  HWND h = ::CreateWindowEx(0, WC_COMBOBOX, "", WS_CHILD | WS_VISIBLE | WS_TABSTOP | WS_VSCROLL | style, 10, 10, 150, 120,
                            parent.m_hWnd, reinterpret_cast<HMENU>(UINT_PTR(id)), nullptr, nullptr);
  ::SendMessage(h, WM_SETFONT, reinterpret_cast<WPARAM>(::GetStockObject(DEFAULT_GUI_FONT)), TRUE);
  for (const char* s : items) ::SendMessage(h, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(s));
  pump();
  return h;
}

void ClickItem(HWND list, int index) {
  RECT r;
  ::SendMessage(list, LB_GETITEMRECT, WPARAM(index), reinterpret_cast<LPARAM>(&r));
  click(list, (r.left + r.right) / 2, (r.top + r.bottom) / 2);
}

TEST_F(ComboTest, ChoosingFromTheDroppedListNotifiesSelChangeBeforeCloseUp) {
  Host host;
  HWND c = MakeCombo(host, CBS_DROPDOWNLIST);
  MessageRecorder rec({host.m_hWnd});
  dlgtest::IgnoreNoise(rec);
  rec.ignore({WM_MEASUREITEM, WM_DRAWITEM, WM_PARENTNOTIFY, WM_ACTIVATE, WM_NCACTIVATE, WM_SETFOCUS, WM_KILLFOCUS,
              WM_IME_SETCONTEXT, WM_IME_NOTIFY, WM_ACTIVATEAPP});
  dlgtest::ClickCenter(c);
  HWND list = FindVisible("ComboLBox");
  ASSERT_NE(list, nullptr);
  EXPECT_TRUE(::SendMessage(c, CB_GETDROPPEDSTATE, 0, 0));
  ClickItem(list, 1);
  EXPECT_FALSE(::SendMessage(c, CB_GETDROPPEDSTATE, 0, 0));
  EXPECT_FALSE(::IsWindowVisible(list));
  EXPECT_SEQUENCE(rec, host.m_hWnd,
                  {{WM_COMMAND, kWParam, MAKEWPARAM(200, CBN_SETFOCUS)},
                   {WM_COMMAND, kWParam, MAKEWPARAM(200, CBN_DROPDOWN)},
                   {WM_COMMAND, kWParam, MAKEWPARAM(200, CBN_SELCHANGE)},
                   {WM_COMMAND, kWParam, MAKEWPARAM(200, CBN_SELENDOK)},
                   {WM_COMMAND, kWParam, MAKEWPARAM(200, CBN_CLOSEUP)}});
  EXPECT_EQ(::SendMessage(c, CB_GETCURSEL, 0, 0), 1);
  EXPECT_EQ(Text(c), "港股");
}

TEST_F(ComboTest, ClosingWithoutAChoiceCancels) {
  Host host;
  HWND c = MakeCombo(host, CBS_DROPDOWNLIST);
  ::SendMessage(c, CB_SETCURSEL, 0, 0);
  dlgtest::ClickCenter(c);
  host.commands.items.clear();
  click(host.m_hWnd, 400, 300);  // outside the list
  EXPECT_EQ(host.Codes(200), (std::vector<int>{CBN_SELENDCANCEL, CBN_CLOSEUP}));
  EXPECT_EQ(::SendMessage(c, CB_GETCURSEL, 0, 0), 0);
  ::SendMessage(c, CB_SHOWDROPDOWN, TRUE, 0);
  host.commands.items.clear();
  key(VK_ESCAPE);
  EXPECT_EQ(host.Codes(200), (std::vector<int>{CBN_SELENDCANCEL, CBN_CLOSEUP}));
}

TEST_F(ComboTest, KeyboardMovesTheSelectionOpenAndClosed) {
  Host host;
  HWND c = MakeCombo(host, CBS_DROPDOWNLIST);
  ::SetFocus(c);
  ::SendMessage(c, CB_SETCURSEL, 0, 0);
  host.commands.items.clear();
  key(VK_DOWN);
  EXPECT_EQ(::SendMessage(c, CB_GETCURSEL, 0, 0), 1);
  EXPECT_EQ(host.Codes(200), std::vector<int>{CBN_SELCHANGE});
  key(VK_DOWN, kAlt);  // drops the list
  EXPECT_TRUE(::SendMessage(c, CB_GETDROPPEDSTATE, 0, 0));
  key(VK_DOWN);
  key(VK_RETURN);
  EXPECT_FALSE(::SendMessage(c, CB_GETDROPPEDSTATE, 0, 0));
  EXPECT_EQ(::SendMessage(c, CB_GETCURSEL, 0, 0), 2);
  // A letter picks the next item that starts with it.
  ::SendMessage(c, CB_RESETCONTENT, 0, 0);
  for (const char* s : {"apple", "banana", "blueberry"}) ::SendMessage(c, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(s));
  type_text("b");
  EXPECT_EQ(::SendMessage(c, CB_GETCURSEL, 0, 0), 1);
  type_text("b");
  EXPECT_EQ(::SendMessage(c, CB_GETCURSEL, 0, 0), 2);
}

TEST_F(ComboTest, SortedSearchAndItemData) {
  Host host;
  HWND c = MakeCombo(host, CBS_DROPDOWNLIST | CBS_SORT, 200, {"pear", "Apple", "fig", "apricot"});
  CComboBox* combo = static_cast<CComboBox*>(CWnd::FromHandle(c));
  CString s;
  combo->GetLBText(0, s);
  EXPECT_EQ(s, "Apple");
  combo->GetLBText(1, s);
  EXPECT_EQ(s, "apricot");
  EXPECT_EQ(combo->FindString(-1, "AP"), 0);
  EXPECT_EQ(combo->FindString(0, "ap"), 1);
  EXPECT_EQ(combo->FindStringExact(-1, "APPLE"), 0);
  EXPECT_EQ(combo->FindStringExact(-1, "app"), CB_ERR);
  EXPECT_EQ(combo->SelectString(-1, "fi"), 2);
  EXPECT_EQ(combo->GetCurSel(), 2);
  combo->SetItemData(3, 0xBEEF);
  EXPECT_EQ(combo->GetItemData(3), 0xBEEFu);
  EXPECT_EQ(combo->InsertString(1, "zzz"), 1);  // inserting does not sort
  EXPECT_EQ(combo->GetItemData(4), 0xBEEFu);
  EXPECT_EQ(combo->DeleteString(1), 4);
  EXPECT_EQ(combo->GetCount(), 4);
}

TEST_F(ComboTest, DropDownEditTypesAndFollowsTheList) {
  Host host;
  HWND c = MakeCombo(host, CBS_DROPDOWN | CBS_AUTOHSCROLL);
  HWND edit = ::GetDlgItem(c, IDC_COMBO_EDIT);
  ASSERT_NE(edit, nullptr);
  ::SetFocus(c);
  EXPECT_EQ(::GetFocus(), edit);
  host.commands.items.clear();
  type_text("x");
  EXPECT_EQ(host.Codes(200), (std::vector<int>{CBN_EDITUPDATE, CBN_EDITCHANGE}));
  EXPECT_EQ(Text(c), "x");
  host.commands.items.clear();
  key(VK_DOWN);  // the edit hands the key to the combo
  EXPECT_EQ(Text(c), "台股");
  EXPECT_EQ(host.Codes(200), std::vector<int>{CBN_SELCHANGE});
  ::SendMessage(c, CB_LIMITTEXT, 3, 0);
  EXPECT_EQ(::SendMessage(edit, EM_GETLIMITTEXT, 0, 0), 3);
  // The combo's window is the closed height; a taller size sets the list's.
  RECT wr;
  ::GetWindowRect(c, &wr);
  EXPECT_LT(wr.bottom - wr.top, 40);
  ::MoveWindow(c, 10, 10, 150, 300, TRUE);
  ::GetWindowRect(c, &wr);
  EXPECT_LT(wr.bottom - wr.top, 40);
  RECT dropped;
  ::SendMessage(c, CB_GETDROPPEDCONTROLRECT, 0, reinterpret_cast<LPARAM>(&dropped));
  EXPECT_EQ(dropped.bottom - dropped.top, 300);
}

class OwnerCombo : public CComboBox {
 public:
  int measured = 0;
  std::vector<UINT> drawn;
  void MeasureItem(LPMEASUREITEMSTRUCT mis) override {
    ++measured;
    mis->itemHeight = 24;
  }
  void DrawItem(LPDRAWITEMSTRUCT dis) override {
    drawn.push_back(dis->itemID);
    EXPECT_EQ(dis->CtlType, UINT(ODT_COMBOBOX));
    CDC::FromHandle(dis->hDC)->FillSolidRect(&dis->rcItem, RGB(0, 120, 0));
  }
};

TEST_F(ComboTest, OwnerDrawComboMeasuresAndDrawsThroughReflection) {
  Host host;
  OwnerCombo combo;
  ASSERT_TRUE(combo.Create(WS_CHILD | WS_VISIBLE | CBS_DROPDOWNLIST | CBS_OWNERDRAWFIXED | CBS_HASSTRINGS,
                           CRect(10, 10, 160, 200), &host, 9));
  EXPECT_GE(combo.measured, 1);
  combo.AddString("a");
  combo.AddString("b");
  combo.SetCurSel(1);
  pump();
  ASSERT_FALSE(combo.drawn.empty());
  EXPECT_EQ(combo.drawn.back(), 1u);
  EXPECT_EQ(combo.GetItemHeight(-1), 24);
  combo.ShowDropDown(TRUE);
  pump();
  EXPECT_EQ(combo.GetItemHeight(0), 24);
  HWND list = FindVisible("ComboLBox");
  ASSERT_NE(list, nullptr);
  EXPECT_EQ(pixel(list, 5, 5), RGB(0, 120, 0));
  combo.ShowDropDown(FALSE);
}

TEST_F(ComboTest, DlgInitAndDdxOfComboStrings) {
  class Dlg : public CDialog {
   public:
    Dlg() : CDialog(IDD_FORM) {}
    CString market = "美股";
    void DoDataExchange(CDataExchange* pDX) override { DDX_CBStringExact(pDX, IDC_FORM_MARKET, market); }
  } dlg;
  ScriptDialog(IDD_FORM, [&](HWND h) {
    EXPECT_EQ(::SendDlgItemMessage(h, IDC_FORM_MARKET, CB_GETCURSEL, 0, 0), 2);
    HWND combo = ::GetDlgItem(h, IDC_FORM_MARKET);
    ::SetFocus(combo);
    key(VK_UP);
    ::SendMessage(h, WM_COMMAND, IDOK, 0);
  });
  EXPECT_EQ(dlg.DoModal(), IDOK);
  EXPECT_EQ(dlg.market, "港股");
}

}  // namespace
