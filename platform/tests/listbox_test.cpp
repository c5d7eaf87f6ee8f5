// The list box and the check-list box.
#include <gtest/gtest.h>

#include "afx.h"
#include "dialog_support.h"
#include "testkit/testkit.h"

using namespace kotest;
using dlgtest::Host;

namespace {

class ListBoxTest : public dlgtest::ResourceFixture {};

HWND MakeList(CWnd& parent, DWORD style, int count = 20, int id = 300) {
  HWND h = ::CreateWindowEx(WS_EX_CLIENTEDGE, WC_LISTBOX, "", WS_CHILD | WS_VISIBLE | WS_TABSTOP | style, 10, 10, 150,
                            100, parent.m_hWnd, reinterpret_cast<HMENU>(UINT_PTR(id)), nullptr, nullptr);
  ::SendMessage(h, WM_SETFONT, reinterpret_cast<WPARAM>(::GetStockObject(DEFAULT_GUI_FONT)), TRUE);
  for (int i = 0; i < count; ++i) {
    std::string s = "item " + std::to_string(i);
    ::SendMessage(h, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(s.c_str()));
  }
  pump();
  return h;
}

POINT ItemCenter(HWND h, int i) {
  RECT r;
  ::SendMessage(h, LB_GETITEMRECT, WPARAM(i), reinterpret_cast<LPARAM>(&r));
  return POINT{(r.left + r.right) / 2, (r.top + r.bottom) / 2};
}

TEST_F(ListBoxTest, ClickSelectsAndNotifiesOnRelease) {
  Host host;
  HWND l = MakeList(host, LBS_NOTIFY, 5);
  POINT p = ItemCenter(l, 2);
  MessageRecorder rec({l, host.m_hWnd});
  dlgtest::IgnoreNoise(rec);
  rec.ignore({WM_SETFOCUS, WM_KILLFOCUS, WM_IME_SETCONTEXT, WM_IME_NOTIFY, WM_CAPTURECHANGED});
  click(l, p.x, p.y);
  EXPECT_SEQUENCE(rec, l,
                  {{WM_LBUTTONDOWN},
                   {WM_COMMAND, kWParam | kOptional, MAKEWPARAM(300, LBN_SETFOCUS), 0, host.m_hWnd},
                   {WM_LBUTTONUP},
                   {WM_COMMAND, kWParam, MAKEWPARAM(300, LBN_SELCHANGE), 0, host.m_hWnd}});
  EXPECT_EQ(::SendMessage(l, LB_GETCURSEL, 0, 0), 2);
  host.commands.items.clear();
  advance(1000);
  double_click(l, p.x, p.y);
  std::vector<int> codes = host.Codes(300);
  EXPECT_NE(std::find(codes.begin(), codes.end(), LBN_DBLCLK), codes.end());
}

TEST_F(ListBoxTest, SelectionModes) {
  struct Case {
    DWORD style;
    std::vector<std::pair<int, unsigned>> clicks;  // item, modifier keys
    std::vector<int> selected;
  } cases[] = {
      {0, {{1, kNone}, {3, kNone}}, {3}},
      {LBS_MULTIPLESEL, {{1, kNone}, {3, kNone}, {1, kNone}}, {3}},
      {LBS_EXTENDEDSEL, {{1, kNone}, {3, kShift}}, {1, 2, 3}},
      {LBS_EXTENDEDSEL, {{1, kNone}, {3, kCtrl}}, {1, 3}},
      {LBS_EXTENDEDSEL, {{1, kNone}, {3, kCtrl}, {4, kNone}}, {4}},
  };
  for (const Case& c : cases) {
    Host host;
    HWND l = MakeList(host, c.style, 6);
    for (auto [item, mods] : c.clicks) {
      POINT p = ItemCenter(l, item);
      if (mods & kShift) key_down(VK_SHIFT);
      if (mods & kCtrl) key_down(VK_CONTROL);
      click(l, p.x, p.y);
      if (mods & kShift) key_up(VK_SHIFT);
      if (mods & kCtrl) key_up(VK_CONTROL);
      advance(1000);
    }
    std::vector<int> got;
    for (int i = 0; i < 6; ++i)
      if (::SendMessage(l, LB_GETSEL, WPARAM(i), 0) > 0) got.push_back(i);
    EXPECT_EQ(got, c.selected) << c.style;
    if (c.style & (LBS_MULTIPLESEL | LBS_EXTENDEDSEL)) {
      EXPECT_EQ(::SendMessage(l, LB_GETSELCOUNT, 0, 0), LRESULT(c.selected.size()));
      std::vector<int> items(8);
      LRESULT n = ::SendMessage(l, LB_GETSELITEMS, 8, reinterpret_cast<LPARAM>(items.data()));
      items.resize(size_t(n));
      EXPECT_EQ(items, c.selected);
    }
  }
}

TEST_F(ListBoxTest, KeyboardScrollsToKeepTheSelectionVisible) {
  Host host;
  HWND l = MakeList(host, LBS_NOTIFY | WS_VSCROLL, 20);
  ::SetFocus(l);
  ::SendMessage(l, LB_SETCURSEL, 0, 0);
  key(VK_END);
  EXPECT_EQ(::SendMessage(l, LB_GETCURSEL, 0, 0), 19);
  int top = int(::SendMessage(l, LB_GETTOPINDEX, 0, 0));
  EXPECT_GT(top, 0);
  RECT item, client;
  ::SendMessage(l, LB_GETITEMRECT, 19, reinterpret_cast<LPARAM>(&item));
  ::GetClientRect(l, &client);
  EXPECT_LE(item.bottom, client.bottom);
  // The window's scroll bar follows the top index.
  EXPECT_EQ(::GetScrollPos(l, SB_VERT), top);
  key(VK_HOME);
  EXPECT_EQ(::SendMessage(l, LB_GETTOPINDEX, 0, 0), 0);
  // The scroll bar's arrow scrolls a line.
  RECT wr, cr;
  ::GetWindowRect(l, &wr);
  ::GetClientRect(l, &cr);
  POINT origin{0, 0};
  ::ClientToScreen(l, &origin);
  int arrowX = cr.right + ::GetSystemMetrics(SM_CXVSCROLL) / 2;
  int arrowY = cr.bottom - 4;
  click(l, arrowX, arrowY);
  EXPECT_EQ(::SendMessage(l, LB_GETTOPINDEX, 0, 0), 1);
}

TEST_F(ListBoxTest, SortingDataAndSearch) {
  Host host;
  HWND l = MakeList(host, LBS_SORT | LBS_NOTIFY, 0);
  CListBox* list = static_cast<CListBox*>(CWnd::FromHandle(l));
  for (const char* s : {"delta", "Alpha", "charlie", "bravo"}) list->AddString(s);
  CString s;
  list->GetText(0, s);
  EXPECT_EQ(s, "Alpha");
  list->GetText(3, s);
  EXPECT_EQ(s, "delta");
  list->SetItemData(1, 77);
  EXPECT_EQ(list->GetItemData(1), 77u);
  EXPECT_EQ(list->FindString(-1, "CH"), 2);
  EXPECT_EQ(list->FindStringExact(-1, "BRAVO"), 1);
  EXPECT_EQ(list->SelectString(-1, "d"), 3);
  EXPECT_EQ(list->GetCurSel(), 3);
  EXPECT_EQ(list->DeleteString(0), 3);
  EXPECT_EQ(list->GetCurSel(), 2);
  CRect r;
  EXPECT_NE(list->GetItemRect(1, &r), LB_ERR);
  EXPECT_EQ(r.top, list->GetItemHeight(0));
  BOOL outside = TRUE;
  EXPECT_EQ(list->ItemFromPoint(CPoint(5, r.top + 1), outside), 1u);
  EXPECT_FALSE(outside);
}

class DrawnList : public CListBox {
 public:
  std::vector<int> measured;
  std::vector<std::pair<UINT, ULONG_PTR>> deleted;
  void MeasureItem(LPMEASUREITEMSTRUCT mis) override {
    measured.push_back(int(mis->itemID));
    mis->itemHeight = 10 + 5 * mis->itemID;
  }
  void DrawItem(LPDRAWITEMSTRUCT dis) override {
    CDC::FromHandle(dis->hDC)->FillSolidRect(&dis->rcItem, (dis->itemState & ODS_SELECTED) ? RGB(250, 0, 0) : RGB(0, 0, 250));
  }
  void DeleteItem(LPDELETEITEMSTRUCT dis) override { deleted.emplace_back(dis->itemID, dis->itemData); }
};

TEST_F(ListBoxTest, OwnerDrawVariableMeasuresEachItemAndDeletesThem) {
  Host host;
  DrawnList list;
  ASSERT_TRUE(list.Create(WS_CHILD | WS_VISIBLE | LBS_OWNERDRAWVARIABLE | LBS_NOTIFY, CRect(10, 10, 160, 200), &host, 4));
  list.AddString(reinterpret_cast<LPCTSTR>(101));
  list.AddString(reinterpret_cast<LPCTSTR>(102));
  list.AddString(reinterpret_cast<LPCTSTR>(103));
  EXPECT_EQ(list.measured, (std::vector<int>{0, 1, 2}));
  EXPECT_EQ(list.GetItemHeight(2), 20);
  CRect r;
  list.GetItemRect(2, &r);
  EXPECT_EQ(r.top, 10 + 15);
  EXPECT_EQ(list.GetItemData(1), 102u);
  list.SetCurSel(1);
  pump();
  EXPECT_EQ(pixel(list.m_hWnd, 5, 12), RGB(250, 0, 0));
  EXPECT_EQ(pixel(list.m_hWnd, 5, 2), RGB(0, 0, 250));
  list.ResetContent();
  EXPECT_EQ(list.deleted.size(), 3u);
  EXPECT_EQ(list.deleted.front().second, 103u);
}

TEST_F(ListBoxTest, CheckListBoxTogglesByBoxAndSpaceAndKeepsUserData) {
  Host host;
  CCheckListBox list;
  ASSERT_TRUE(list.Create(WS_CHILD | WS_VISIBLE | LBS_NOTIFY, CRect(10, 10, 160, 120), &host, 6));
  list.SetFont(CFont::FromHandle(static_cast<HFONT>(::GetStockObject(DEFAULT_GUI_FONT))));
  list.AddString("one");
  list.AddString("two");
  list.SetItemData(1, 555);
  EXPECT_EQ(list.GetItemData(1), 555u);
  EXPECT_EQ(list.GetCheck(0), 0);
  CRect r;
  list.GetItemRect(0, &r);
  click(list.m_hWnd, r.left + 7, (r.top + r.bottom) / 2);
  EXPECT_EQ(list.GetCheck(0), 1);
  EXPECT_EQ(host.Codes(6), (std::vector<int>{LBN_SETFOCUS, CLBN_CHKCHANGE, LBN_SELCHANGE}));
  // Clicking the text selects without checking.
  advance(1000);
  list.GetItemRect(1, &r);
  click(list.m_hWnd, r.left + 60, (r.top + r.bottom) / 2);
  EXPECT_EQ(list.GetCurSel(), 1);
  EXPECT_EQ(list.GetCheck(1), 0);
  key(VK_SPACE);
  EXPECT_EQ(list.GetCheck(1), 1);
  list.Enable(1, FALSE);
  key(VK_SPACE);
  EXPECT_EQ(list.GetCheck(1), 1);
  EXPECT_EQ(list.GetItemData(1), 555u);
  pump();
  // The check mark is drawn in the box.
  int dark = 0;
  list.GetItemRect(0, &r);
  for (int y = r.top; y < r.bottom; ++y)
    for (int x = r.left; x < r.left + 14; ++x)
      if (GetRValue(pixel(list.m_hWnd, x, y)) < 60) ++dark;
  EXPECT_GT(dark, 4);
}

TEST_F(ListBoxTest, DataExchangeOfIndexAndString) {
  class Dlg : public CDialog {
   public:
    Dlg() : CDialog(IDD_CONTROLS) {}
    int index = 2;
    CString text;
    BOOL OnInitDialog() override {
      for (const char* s : {"zero", "one", "two", "three"})
        SendDlgItemMessage(IDC_CTL_LIST, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(s));
      return CDialog::OnInitDialog();
    }
    void DoDataExchange(CDataExchange* pDX) override {
      DDX_LBIndex(pDX, IDC_CTL_LIST, index);
      if (pDX->m_bSaveAndValidate) DDX_LBString(pDX, IDC_CTL_LIST, text);
    }
  } dlg;
  ScriptDialog(IDD_CONTROLS, [&](HWND h) {
    HWND list = ::GetDlgItem(h, IDC_CTL_LIST);
    EXPECT_EQ(::SendMessage(list, LB_GETCURSEL, 0, 0), 2);
    ::SetFocus(list);
    key(VK_DOWN);
    ::SendMessage(h, WM_COMMAND, IDOK, 0);
  });
  EXPECT_EQ(dlg.DoModal(), IDOK);
  EXPECT_EQ(dlg.index, 3);
  EXPECT_EQ(dlg.text, "three");
}

}  // namespace
