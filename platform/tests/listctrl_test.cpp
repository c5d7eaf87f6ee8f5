// The list view and the header control.
#include <gtest/gtest.h>

#include <algorithm>

#include "afx.h"
#include "dialog_support.h"
#include "testkit/testkit.h"

using namespace kotest;
using dlgtest::Host;

namespace {

class ListCtrlTest : public dlgtest::ResourceFixture {};

constexpr int kId = 500;

// A notification as the host saw it: code, item, sub-item and states.
struct Seen {
  UINT code;
  int item;
  int sub;
  UINT oldState;
  UINT newState;
};

struct ListHost : Host {
  std::vector<Seen> seen;
  std::function<LRESULT(NMHDR*)> answer;
  ListHost() {
    onNotify = [this](NMHDR* h) -> LRESULT {
      Seen s{h->code, -1, -1, 0, 0};
      switch (h->code) {
        case LVN_ITEMCHANGING:
        case LVN_ITEMCHANGED:
        case LVN_INSERTITEM:
        case LVN_DELETEITEM:
        case LVN_DELETEALLITEMS:
        case LVN_COLUMNCLICK:
        case LVN_BEGINDRAG: {
          auto* nm = reinterpret_cast<NMLISTVIEW*>(h);
          s = Seen{h->code, nm->iItem, nm->iSubItem, nm->uOldState, nm->uNewState};
          break;
        }
        case NM_CLICK:
        case NM_DBLCLK:
        case NM_RCLICK:
        case LVN_ITEMACTIVATE: {
          auto* nm = reinterpret_cast<NMITEMACTIVATE*>(h);
          s = Seen{h->code, nm->iItem, nm->iSubItem, 0, 0};
          break;
        }
      }
      if (h->code != NM_CUSTOMDRAW && h->code != LVN_GETDISPINFO && h->code != LVN_ODCACHEHINT) seen.push_back(s);
      return answer ? answer(h) : 0;
    };
  }
  std::vector<UINT> Codes() const {
    std::vector<UINT> out;
    for (auto& s : seen) out.push_back(s.code);
    return out;
  }
};

CListCtrl* MakeReport(CWnd& parent, DWORD style = 0, DWORD exStyle = 0, int rows = 5) {
  auto* list = new CListCtrl;
  list->CreateEx(WS_EX_CLIENTEDGE, WS_CHILD | WS_VISIBLE | WS_TABSTOP | LVS_REPORT | LVS_SHOWSELALWAYS | style,
                 CRect(10, 10, 330, 210), &parent, kId);
  list->SetFont(CFont::FromHandle(reinterpret_cast<HFONT>(::GetStockObject(DEFAULT_GUI_FONT))));
  list->SetExtendedStyle(exStyle);
  if (!(style & LVS_OWNERDATA)) {
    list->InsertColumn(0, "代號", LVCFMT_LEFT, 80);
    list->InsertColumn(1, "名稱", LVCFMT_LEFT, 100);
    list->InsertColumn(2, "價格", LVCFMT_RIGHT, 70);
    static const char* names[] = {"台積電", "聯發科", "鴻海", "台達電", "中華電", "富邦金", "國泰金", "統一"};
    for (int i = 0; i < rows; ++i) {
      std::string code = std::to_string(2330 + i);
      int at = list->InsertItem(i, code.c_str());
      list->SetItemText(at, 1, names[i % 8]);
      list->SetItemText(at, 2, std::to_string(100 + i * 10).c_str());
      list->SetItemData(at, DWORD_PTR(1000 + i));
    }
  }
  pump();
  return list;
}

POINT RowPoint(CListCtrl* list, int item, int sub = 0) {
  CRect r;
  if (sub == 0) {
    list->GetItemRect(item, &r, LVIR_LABEL);
    return POINT{r.left + 6, r.CenterPoint().y};
  }
  list->GetSubItemRect(item, sub, LVIR_BOUNDS, r);
  return r.CenterPoint();
}

TEST_F(ListCtrlTest, ColumnsItemsAndSubItemsLineUpWithTheHeader) {
  ListHost host;
  CListCtrl* list = MakeReport(host);
  EXPECT_EQ(list->GetItemCount(), 5);
  EXPECT_EQ(list->GetItemText(2, 0), CString("2332"));
  EXPECT_EQ(list->GetItemText(2, 1), CString("鴻海"));
  EXPECT_EQ(list->GetItemText(2, 2), CString("120"));
  EXPECT_EQ(list->GetItemData(3), DWORD_PTR(1003));
  EXPECT_EQ(list->GetColumnWidth(1), 100);
  CHeaderCtrl* header = list->GetHeaderCtrl();
  ASSERT_NE(header, nullptr);
  EXPECT_EQ(header->GetItemCount(), 3);
  EXPECT_EQ(::GetDlgCtrlID(header->m_hWnd), 0);
  // Sub-item rectangles sit under their header items, rows under the header.
  CRect headerRect, h1, cell;
  header->GetWindowRect(&headerRect);
  header->GetItemRect(1, &h1);
  list->GetSubItemRect(0, 1, LVIR_BOUNDS, cell);
  EXPECT_EQ(cell.left, h1.left);
  EXPECT_EQ(cell.right, h1.right);
  EXPECT_EQ(cell.top, headerRect.Height());
  // As Windows has it, sub-item 0's bounds are the whole row.
  CRect row0, bounds;
  list->GetSubItemRect(0, 0, LVIR_BOUNDS, row0);
  list->GetItemRect(0, &bounds, LVIR_BOUNDS);
  EXPECT_EQ(row0, bounds);
  EXPECT_EQ(bounds.Width(), 250);
  // Hit tests.
  LVHITTESTINFO hti{};
  hti.pt = RowPoint(list, 3, 2);
  EXPECT_EQ(list->SubItemHitTest(&hti), 3);
  EXPECT_EQ(hti.iSubItem, 2);
  UINT flags = 0;
  EXPECT_EQ(list->HitTest(RowPoint(list, 1), &flags), 1);
  EXPECT_TRUE(flags & LVHT_ONITEMLABEL);
  EXPECT_EQ(list->HitTest(CPoint(5, 190), &flags), -1);
  EXPECT_EQ(flags, UINT(LVHT_NOWHERE));
  // A column inserted in the middle moves the later sub-items along.
  list->InsertColumn(1, "市場", LVCFMT_CENTER, 40);
  EXPECT_EQ(list->GetItemText(2, 2), CString("鴻海"));
  EXPECT_EQ(list->GetItemText(2, 1), CString(""));
  list->DeleteColumn(1);
  EXPECT_EQ(list->GetItemText(2, 1), CString("鴻海"));
  // Text sorting on insertion.
  list->DestroyWindow();
  delete list;
}

TEST_F(ListCtrlTest, ClickChangesSelectionThenReportsTheClick) {
  ListHost host;
  CListCtrl* list = MakeReport(host, LVS_SINGLESEL);
  list->SetItemState(0, LVIS_SELECTED | LVIS_FOCUSED, LVIS_SELECTED | LVIS_FOCUSED);
  ::SetFocus(list->m_hWnd);
  host.seen.clear();
  POINT p = RowPoint(list, 2);
  click(list->m_hWnd, p.x, p.y);
  std::vector<UINT> want = {LVN_ITEMCHANGING, LVN_ITEMCHANGED,  // item 0 loses the selection
                            LVN_ITEMCHANGING,                   // item 2 is about to gain both
                            LVN_ITEMCHANGING, LVN_ITEMCHANGED,  // item 0 loses the focus
                            LVN_ITEMCHANGED,                    // item 2 has them
                            NM_CLICK};
  EXPECT_EQ(host.Codes(), want);
  ASSERT_EQ(host.seen.size(), want.size());
  EXPECT_EQ(host.seen[0].item, 0);
  EXPECT_EQ(host.seen[0].oldState, UINT(LVIS_SELECTED | LVIS_FOCUSED));
  EXPECT_EQ(host.seen[0].newState, UINT(LVIS_FOCUSED));
  EXPECT_EQ(host.seen[5].item, 2);
  EXPECT_EQ(host.seen[5].newState, UINT(LVIS_SELECTED | LVIS_FOCUSED));
  EXPECT_EQ(host.seen[6].item, 2);
  EXPECT_EQ(list->GetNextItem(-1, LVNI_SELECTED), 2);
  EXPECT_EQ(list->GetNextItem(-1, LVNI_FOCUSED), 2);
  EXPECT_EQ(list->GetSelectionMark(), 2);
  // The parent may refuse a change.
  host.answer = [](NMHDR* h) -> LRESULT { return h->code == LVN_ITEMCHANGING ? TRUE : 0; };
  p = RowPoint(list, 4);
  click(list->m_hWnd, p.x, p.y);
  EXPECT_EQ(list->GetNextItem(-1, LVNI_SELECTED), 2);
  host.answer = nullptr;
  // A click below the items clears the selection.
  click(list->m_hWnd, 20, 180);
  EXPECT_EQ(list->GetSelectedCount(), 0u);
  // A double click reports NM_DBLCLK and activates the item.
  advance(1000);
  host.seen.clear();
  p = RowPoint(list, 1);
  double_click(list->m_hWnd, p.x, p.y);
  std::vector<UINT> codes = host.Codes();
  auto dbl = std::find(codes.begin(), codes.end(), NM_DBLCLK);
  ASSERT_NE(dbl, codes.end());
  ASSERT_NE(dbl + 1, codes.end());
  EXPECT_EQ(*(dbl + 1), LVN_ITEMACTIVATE);
  list->DestroyWindow();
  delete list;
}

TEST_F(ListCtrlTest, MultipleSelectionWithControlAndShift) {
  ListHost host;
  CListCtrl* list = MakeReport(host, 0, LVS_EX_FULLROWSELECT, 8);
  auto clickRow = [&](int row, UINT mod) {
    POINT p = RowPoint(list, row, 1);
    if (mod) key_down(mod);
    click(list->m_hWnd, p.x, p.y);
    if (mod) key_up(mod);
    advance(1000);
  };
  clickRow(1, 0);
  clickRow(4, VK_SHIFT);
  clickRow(6, VK_CONTROL);
  std::vector<int> got;
  POSITION pos = list->GetFirstSelectedItemPosition();
  while (pos) got.push_back(list->GetNextSelectedItem(pos));
  EXPECT_EQ(got, (std::vector<int>{1, 2, 3, 4, 6}));
  EXPECT_EQ(list->GetSelectedCount(), 5u);
  EXPECT_EQ(list->GetNextItem(-1, LVNI_FOCUSED), 6);
  // Control+click again takes one away; a plain click keeps just one.
  clickRow(3, VK_CONTROL);
  EXPECT_EQ(list->GetSelectedCount(), 4u);
  clickRow(5, 0);
  EXPECT_EQ(list->GetSelectedCount(), 1u);
  EXPECT_EQ(list->GetNextItem(-1, LVNI_SELECTED), 5);
  // SetItemState(-1) reaches every item.
  list->SetItemState(-1, LVIS_SELECTED, LVIS_SELECTED);
  EXPECT_EQ(list->GetSelectedCount(), 8u);
  list->DestroyWindow();
  delete list;
}

TEST_F(ListCtrlTest, CheckBoxesToggleByMouseAndSpace) {
  ListHost host;
  CListCtrl* list = MakeReport(host, 0, LVS_EX_CHECKBOXES, 4);
  for (int i = 0; i < 4; ++i) EXPECT_FALSE(list->GetCheck(i));
  EXPECT_EQ(list->GetItemState(0, LVIS_STATEIMAGEMASK), UINT(INDEXTOSTATEIMAGEMASK(1)));
  host.seen.clear();
  CRect icon;
  list->GetItemRect(1, &icon, LVIR_BOUNDS);
  UINT flags = 0;
  POINT box{icon.left + 8, icon.CenterPoint().y};
  EXPECT_EQ(list->HitTest(box, &flags), 1);
  EXPECT_EQ(flags, UINT(LVHT_ONITEMSTATEICON));
  click(list->m_hWnd, box.x, box.y);
  EXPECT_TRUE(list->GetCheck(1));
  // The check is a state change of the state image, reported as such; the
  // selection stays where it was.
  std::vector<Seen> changed;
  for (auto& s : host.seen)
    if (s.code == LVN_ITEMCHANGED) changed.push_back(s);
  ASSERT_EQ(changed.size(), 1u);
  EXPECT_EQ(changed[0].item, 1);
  EXPECT_EQ(changed[0].oldState & LVIS_STATEIMAGEMASK, UINT(INDEXTOSTATEIMAGEMASK(1)));
  EXPECT_EQ(changed[0].newState & LVIS_STATEIMAGEMASK, UINT(INDEXTOSTATEIMAGEMASK(2)));
  EXPECT_EQ(list->GetSelectedCount(), 0u);
  // Space toggles the focused item.
  list->SetItemState(3, LVIS_FOCUSED, LVIS_FOCUSED);
  ::SetFocus(list->m_hWnd);
  key(VK_SPACE);
  EXPECT_TRUE(list->GetCheck(3));
  key(VK_SPACE);
  EXPECT_FALSE(list->GetCheck(3));
  list->SetCheck(2, TRUE);
  EXPECT_TRUE(list->GetCheck(2));
  list->DestroyWindow();
  delete list;
}

int CALLBACK ByDataDescending(LPARAM a, LPARAM b, LPARAM) { return a > b ? -1 : a < b ? 1 : 0; }
int CALLBACK ByIndexDescending(LPARAM a, LPARAM b, LPARAM) { return int(b - a); }

TEST_F(ListCtrlTest, SortingCarriesStatesAndSubItems) {
  ListHost host;
  CListCtrl* list = MakeReport(host, 0, 0, 5);
  list->SetItemState(1, LVIS_SELECTED | LVIS_FOCUSED, LVIS_SELECTED | LVIS_FOCUSED);
  ASSERT_TRUE(list->SortItems(ByDataDescending, 0));
  EXPECT_EQ(list->GetItemText(0, 0), CString("2334"));
  EXPECT_EQ(list->GetItemText(0, 2), CString("140"));
  EXPECT_EQ(list->GetItemData(4), DWORD_PTR(1000));
  // Item "2331" moved from 1 to 3 with its states.
  EXPECT_EQ(list->GetNextItem(-1, LVNI_SELECTED), 3);
  EXPECT_EQ(list->GetItemText(3, 0), CString("2331"));
  ASSERT_TRUE(list->SortItemsEx(ByIndexDescending, 0));
  EXPECT_EQ(list->GetItemText(0, 0), CString("2330"));
  // Sorted styles place new items by their text.
  CListCtrl sorted;
  sorted.Create(WS_CHILD | WS_VISIBLE | LVS_REPORT | LVS_SORTASCENDING, CRect(0, 0, 200, 100), &host, 501);
  sorted.InsertColumn(0, "x", LVCFMT_LEFT, 100);
  for (const char* t : {"pear", "Apple", "fig"}) sorted.InsertItem(0, t);
  EXPECT_EQ(sorted.GetItemText(0, 0), CString("Apple"));
  EXPECT_EQ(sorted.GetItemText(2, 0), CString("pear"));
  LVFINDINFO fi{};
  fi.flags = LVFI_STRING | LVFI_PARTIAL;
  fi.psz = "FI";
  EXPECT_EQ(sorted.FindItem(&fi), 1);
  fi.flags = LVFI_PARAM;
  fi.lParam = 1002;
  EXPECT_EQ(list->FindItem(&fi), 2);
  list->DestroyWindow();
  delete list;
}

TEST_F(ListCtrlTest, OwnerDataAsksTheParent) {
  ListHost host;
  std::vector<std::pair<int, int>> asked;
  host.answer = [&](NMHDR* h) -> LRESULT {
    if (h->code == LVN_GETDISPINFO) {
      auto* di = reinterpret_cast<NMLVDISPINFO*>(h);
      asked.emplace_back(di->item.iItem, di->item.iSubItem);
      if (di->item.mask & LVIF_TEXT) {
        std::string t = "row " + std::to_string(di->item.iItem) + "." + std::to_string(di->item.iSubItem);
        snprintf(di->item.pszText, size_t(di->item.cchTextMax), "%s", t.c_str());
      }
    }
    return 0;
  };
  CListCtrl* list = MakeReport(host, LVS_OWNERDATA);
  list->InsertColumn(0, "a", LVCFMT_LEFT, 100);
  list->InsertColumn(1, "b", LVCFMT_LEFT, 100);
  list->SetItemCountEx(100000);
  EXPECT_EQ(list->GetItemCount(), 100000);
  EXPECT_EQ(list->GetItemText(4321, 1), CString("row 4321.1"));
  asked.clear();
  host.seen.clear();
  list->Invalidate();
  list->UpdateWindow();
  // Painting asks for the visible rows only, after a cache hint.
  ASSERT_FALSE(asked.empty());
  int most = 0;
  for (auto& a : asked) most = std::max(most, a.first);
  EXPECT_LT(most, 30);
  // Selection lives in the control.
  list->SetItemState(99999, LVIS_SELECTED, LVIS_SELECTED);
  EXPECT_EQ(list->GetSelectedCount(), 1u);
  EXPECT_EQ(list->GetNextItem(-1, LVNI_SELECTED), 99999);
  list->EnsureVisible(99999, FALSE);
  EXPECT_GT(list->GetTopIndex(), 99900);
  list->DestroyWindow();
  delete list;
}

TEST_F(ListCtrlTest, ColumnClickAndHeaderTracking) {
  ListHost host;
  CListCtrl* list = MakeReport(host);
  CHeaderCtrl* header = list->GetHeaderCtrl();
  CRect h2;
  header->GetItemRect(2, &h2);
  host.seen.clear();
  click(header->m_hWnd, h2.CenterPoint().x, h2.CenterPoint().y);
  auto it = std::find_if(host.seen.begin(), host.seen.end(), [](const Seen& s) { return s.code == LVN_COLUMNCLICK; });
  ASSERT_NE(it, host.seen.end());
  EXPECT_EQ(it->sub, 2);
  EXPECT_EQ(it->item, -1);
  // Dragging the divider after column 0 widens it; the rows follow.
  CRect h0;
  header->GetItemRect(0, &h0);
  drag(header->m_hWnd, POINT{h0.right, 5}, POINT{h0.right + 30, 5});
  EXPECT_EQ(list->GetColumnWidth(0), 110);
  CRect cell;
  list->GetSubItemRect(0, 1, LVIR_BOUNDS, cell);
  EXPECT_EQ(cell.left, 110);
  // Column order comes from the header.
  int order[3] = {2, 0, 1};
  list->SetColumnOrderArray(3, order);
  int back[3] = {};
  list->GetColumnOrderArray(back, 3);
  EXPECT_EQ(back[0], 2);
  list->GetSubItemRect(0, 2, LVIR_BOUNDS, cell);
  EXPECT_EQ(cell.left, 0);
  // Autosize fits the widest text.
  list->SetColumnWidth(1, LVSCW_AUTOSIZE);
  int w = list->GetColumnWidth(1);
  EXPECT_GT(w, list->GetStringWidth("台積電"));
  EXPECT_LT(w, 100);
  list->DestroyWindow();
  delete list;
}

TEST_F(ListCtrlTest, KeyboardMovesFocusAndSelection) {
  ListHost host;
  CListCtrl* list = MakeReport(host, LVS_SINGLESEL, 0, 8);
  list->SetItemState(0, LVIS_SELECTED | LVIS_FOCUSED, LVIS_SELECTED | LVIS_FOCUSED);
  ::SetFocus(list->m_hWnd);
  host.seen.clear();
  key(VK_DOWN);
  ASSERT_FALSE(host.seen.empty());
  EXPECT_EQ(host.seen.front().code, UINT(LVN_KEYDOWN));
  EXPECT_EQ(list->GetNextItem(-1, LVNI_SELECTED), 1);
  key(VK_END);
  EXPECT_EQ(list->GetNextItem(-1, LVNI_SELECTED), 7);
  key(VK_HOME);
  EXPECT_EQ(list->GetNextItem(-1, LVNI_SELECTED), 0);
  // Typing finds an item by its first letters.
  list->SetItemText(5, 0, "9999");
  type_text("9");
  EXPECT_EQ(list->GetNextItem(-1, LVNI_SELECTED), 5);
  // Navigation queries by direction.
  EXPECT_EQ(list->GetNextItem(5, LVNI_BELOW), 6);
  EXPECT_EQ(list->GetNextItem(5, LVNI_ABOVE), 4);
  list->DestroyWindow();
  delete list;
}

TEST_F(ListCtrlTest, LabelEditRoundTrip) {
  ListHost host;
  host.answer = [](NMHDR* h) -> LRESULT { return h->code == LVN_ENDLABELEDIT ? TRUE : 0; };
  CListCtrl* list = MakeReport(host, LVS_EDITLABELS, 0, 3);
  ::SetFocus(list->m_hWnd);
  CEdit* edit = list->EditLabel(1);
  ASSERT_NE(edit, nullptr);
  EXPECT_EQ(list->GetEditControl(), edit);
  EXPECT_EQ(dlgtest::Text(edit->m_hWnd), "2331");
  ::SendMessage(edit->m_hWnd, EM_SETSEL, 0, -1);
  type_text("6505");
  key(VK_RETURN);
  EXPECT_EQ(list->GetEditControl(), nullptr);
  EXPECT_EQ(list->GetItemText(1, 0), CString("6505"));
  std::vector<UINT> codes = host.Codes();
  auto b = std::find(codes.begin(), codes.end(), LVN_BEGINLABELEDIT);
  auto e = std::find(codes.begin(), codes.end(), LVN_ENDLABELEDIT);
  EXPECT_LT(b, e);
  EXPECT_NE(e, codes.end());
  // Refused at the start: no editor.
  host.answer = [](NMHDR* h) -> LRESULT { return h->code == LVN_BEGINLABELEDIT ? TRUE : 0; };
  EXPECT_EQ(list->EditLabel(0), nullptr);
  // Escape keeps the old text.
  host.answer = nullptr;
  edit = list->EditLabel(2);
  ASSERT_NE(edit, nullptr);
  type_text("x");
  key(VK_ESCAPE);
  EXPECT_EQ(list->GetItemText(2, 0), CString("2332"));
  list->DestroyWindow();
  delete list;
}

TEST_F(ListCtrlTest, DeletionNotifications) {
  ListHost host;
  CListCtrl* list = MakeReport(host, 0, 0, 4);
  list->SetItemState(3, LVIS_SELECTED | LVIS_FOCUSED, LVIS_SELECTED | LVIS_FOCUSED);
  host.seen.clear();
  list->DeleteItem(1);
  ASSERT_EQ(host.seen.size(), 1u);
  EXPECT_EQ(host.seen[0].code, UINT(LVN_DELETEITEM));
  EXPECT_EQ(host.seen[0].item, 1);
  EXPECT_EQ(list->GetNextItem(-1, LVNI_SELECTED), 2);
  host.seen.clear();
  list->DeleteAllItems();
  EXPECT_EQ(host.Codes(), (std::vector<UINT>{LVN_DELETEALLITEMS, LVN_DELETEITEM, LVN_DELETEITEM, LVN_DELETEITEM}));
  EXPECT_EQ(list->GetItemCount(), 0);
  // Inserting reports the new item.
  host.seen.clear();
  list->InsertItem(0, "x");
  EXPECT_EQ(host.Codes(), std::vector<UINT>{LVN_INSERTITEM});
  list->DestroyWindow();
  delete list;
}

TEST_F(ListCtrlTest, CustomDrawStagesAndColours) {
  ListHost host;
  std::vector<std::pair<DWORD, int>> stages;
  host.answer = [&](NMHDR* h) -> LRESULT {
    if (h->code != NM_CUSTOMDRAW) return 0;
    auto* cd = reinterpret_cast<NMLVCUSTOMDRAW*>(h);
    stages.emplace_back(cd->nmcd.dwDrawStage, cd->nmcd.dwDrawStage & CDDS_SUBITEM ? cd->iSubItem : int(cd->nmcd.dwItemSpec));
    switch (cd->nmcd.dwDrawStage) {
      case CDDS_PREPAINT: return CDRF_NOTIFYITEMDRAW;
      case CDDS_ITEMPREPAINT: return cd->nmcd.dwItemSpec == 1 ? CDRF_NOTIFYSUBITEMDRAW : CDRF_DODEFAULT;
      case CDDS_ITEMPREPAINT | CDDS_SUBITEM:
        cd->clrText = RGB(255, 0, 0);
        cd->clrTextBk = RGB(255, 255, 0);
        return CDRF_DODEFAULT;
    }
    return 0;
  };
  CListCtrl* list = MakeReport(host, 0, LVS_EX_GRIDLINES, 3);
  stages.clear();
  list->Invalidate();
  list->UpdateWindow();
  std::vector<std::pair<DWORD, int>> want = {{CDDS_PREPAINT, 0},
                                             {CDDS_ITEMPREPAINT, 0},
                                             {CDDS_ITEMPREPAINT, 1},
                                             {CDDS_ITEMPREPAINT | CDDS_SUBITEM, 0},
                                             {CDDS_ITEMPREPAINT | CDDS_SUBITEM, 1},
                                             {CDDS_ITEMPREPAINT | CDDS_SUBITEM, 2},
                                             {CDDS_ITEMPREPAINT, 2}};
  EXPECT_EQ(stages, want);
  // Row 1's cells have the parent's background colour; row 0's do not.
  POINT c = RowPoint(list, 1, 1);
  EXPECT_EQ(pixel(list->m_hWnd, c.x + 40, c.y) & 0xFFFFFF, RGB(255, 255, 0));
  c = RowPoint(list, 0, 1);
  EXPECT_EQ(pixel(list->m_hWnd, c.x + 40, c.y) & 0xFFFFFF, ::GetSysColor(COLOR_WINDOW) & 0xFFFFFF);
  list->DestroyWindow();
  delete list;
}

TEST_F(ListCtrlTest, OtherViewsLayOutTheItems) {
  ListHost host;
  CListCtrl* list = MakeReport(host, 0, 0, 30);
  list->ModifyStyle(LVS_TYPEMASK, LVS_LIST);
  EXPECT_EQ(list->GetView(), DWORD(LV_VIEW_LIST));
  EXPECT_FALSE(list->GetHeaderCtrl()->IsWindowVisible());
  // The list view fills columns top to bottom.
  CRect r0, r1;
  list->GetItemRect(0, &r0, LVIR_BOUNDS);
  list->GetItemRect(1, &r1, LVIR_BOUNDS);
  EXPECT_EQ(r1.left, r0.left);
  EXPECT_EQ(r1.top, r0.bottom);
  int perColumn = list->GetCountPerPage();
  EXPECT_GT(perColumn, 0);
  list->SetView(LV_VIEW_ICON);
  list->GetItemRect(0, &r0, LVIR_BOUNDS);
  list->GetItemRect(1, &r1, LVIR_BOUNDS);
  EXPECT_EQ(r1.top, r0.top);
  EXPECT_EQ(r1.left, r0.right);
  UINT flags = 0;
  EXPECT_EQ(list->HitTest(r1.CenterPoint(), &flags), 1);
  list->SetView(LV_VIEW_DETAILS);
  EXPECT_TRUE(list->GetHeaderCtrl()->IsWindowVisible());
  list->DestroyWindow();
  delete list;
}

}  // namespace
