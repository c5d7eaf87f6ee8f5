// The tree view.
#include <gtest/gtest.h>

#include <algorithm>

#include "afx.h"
#include "dialog_support.h"
#include "testkit/testkit.h"

using namespace kotest;
using dlgtest::Host;

namespace {

class TreeTest : public dlgtest::ResourceFixture {};

constexpr int kId = 600;

struct Seen {
  UINT code;
  HTREEITEM oldItem;
  HTREEITEM newItem;
  UINT action;
};

struct TreeHost : Host {
  std::vector<Seen> seen;
  std::function<LRESULT(NMHDR*)> answer;
  TreeHost() {
    onNotify = [this](NMHDR* h) -> LRESULT {
      Seen s{h->code, nullptr, nullptr, 0};
      switch (h->code) {
        case TVN_SELCHANGING:
        case TVN_SELCHANGED:
        case TVN_ITEMEXPANDING:
        case TVN_ITEMEXPANDED:
        case TVN_DELETEITEM: {
          auto* nm = reinterpret_cast<NMTREEVIEW*>(h);
          s = Seen{h->code, nm->itemOld.hItem, nm->itemNew.hItem, nm->action};
          break;
        }
      }
      if (h->code != NM_CUSTOMDRAW && h->code != TVN_GETDISPINFO) seen.push_back(s);
      return answer ? answer(h) : 0;
    };
  }
  std::vector<UINT> Codes() const {
    std::vector<UINT> out;
    for (auto& s : seen) out.push_back(s.code);
    return out;
  }
};

CTreeCtrl* MakeTree(CWnd& parent, DWORD style = TVS_HASBUTTONS | TVS_HASLINES | TVS_LINESATROOT) {
  auto* tree = new CTreeCtrl;
  tree->CreateEx(WS_EX_CLIENTEDGE, WS_CHILD | WS_VISIBLE | WS_TABSTOP | TVS_SHOWSELALWAYS | style,
                 CRect(10, 10, 250, 250), &parent, kId);
  tree->SetFont(CFont::FromHandle(reinterpret_cast<HFONT>(::GetStockObject(DEFAULT_GUI_FONT))));
  return tree;
}

// Markets and their boards: 台股 (上市, 上櫃), 港股, 美股 (那斯達克).
struct Sample {
  HTREEITEM tw, listed, otc, hk, us, nasdaq;
};

Sample Fill(CTreeCtrl* t) {
  Sample s{};
  s.tw = t->InsertItem("台股");
  s.hk = t->InsertItem("港股");
  s.us = t->InsertItem("美股");
  s.otc = t->InsertItem("上櫃", s.tw);
  s.listed = t->InsertItem("上市", s.tw, TVI_FIRST);
  s.nasdaq = t->InsertItem("那斯達克", s.us);
  t->SetItemData(s.listed, 11);
  pump();
  return s;
}

POINT LabelPoint(CTreeCtrl* t, HTREEITEM h) {
  CRect r;
  t->GetItemRect(h, &r, TRUE);
  return POINT{r.left + 4, r.CenterPoint().y};
}

TEST_F(TreeTest, InsertionOrderAndNavigation) {
  TreeHost host;
  CTreeCtrl* t = MakeTree(host);
  Sample s = Fill(t);
  EXPECT_EQ(t->GetCount(), 6u);
  EXPECT_EQ(t->GetRootItem(), s.tw);
  EXPECT_EQ(t->GetNextSiblingItem(s.tw), s.hk);
  EXPECT_EQ(t->GetPrevSiblingItem(s.hk), s.tw);
  EXPECT_EQ(t->GetChildItem(s.tw), s.listed);
  EXPECT_EQ(t->GetNextSiblingItem(s.listed), s.otc);
  EXPECT_EQ(t->GetParentItem(s.otc), s.tw);
  EXPECT_EQ(t->GetParentItem(s.tw), nullptr);
  EXPECT_TRUE(t->ItemHasChildren(s.us));
  EXPECT_FALSE(t->ItemHasChildren(s.hk));
  EXPECT_EQ(t->GetItemData(s.listed), DWORD_PTR(11));
  EXPECT_EQ(t->GetItemText(s.nasdaq), CString("那斯達克"));
  // Collapsed children are not visible.
  EXPECT_EQ(t->GetNextVisibleItem(s.tw), s.hk);
  t->Expand(s.tw, TVE_EXPAND);
  EXPECT_EQ(t->GetNextVisibleItem(s.tw), s.listed);
  EXPECT_EQ(t->GetNextVisibleItem(s.otc), s.hk);
  EXPECT_EQ(t->GetLastVisibleItem(), s.us);
  // Sorted insertion and sorting.
  HTREEITEM b = t->InsertItem("Beta", s.hk, TVI_SORT);
  HTREEITEM a = t->InsertItem("alpha", s.hk, TVI_SORT);
  HTREEITEM c = t->InsertItem("Gamma", s.hk, TVI_SORT);
  EXPECT_EQ(t->GetChildItem(s.hk), a);
  EXPECT_EQ(t->GetNextSiblingItem(a), b);
  EXPECT_EQ(t->GetNextSiblingItem(b), c);
  HTREEITEM after = t->InsertItem("after alpha", s.hk, a);
  EXPECT_EQ(t->GetNextSiblingItem(a), after);
  t->SortChildren(s.hk);  // "after alpha" < "alpha" < "Beta", letter case aside
  EXPECT_EQ(t->GetChildItem(s.hk), after);
  EXPECT_EQ(t->GetNextSiblingItem(after), a);
  EXPECT_EQ(t->GetNextSiblingItem(a), b);
  t->DestroyWindow();
  delete t;
}

TEST_F(TreeTest, ClickReportsThenSelects) {
  TreeHost host;
  CTreeCtrl* t = MakeTree(host);
  Sample s = Fill(t);
  t->SelectItem(s.tw);
  ::SetFocus(t->m_hWnd);
  host.seen.clear();
  POINT p = LabelPoint(t, s.hk);
  click(t->m_hWnd, p.x, p.y);
  // As Windows does: NM_CLICK comes before the selection changes.
  EXPECT_EQ(host.Codes(), (std::vector<UINT>{NM_CLICK, TVN_SELCHANGING, TVN_SELCHANGED}));
  ASSERT_EQ(host.seen.size(), 3u);
  EXPECT_EQ(host.seen[1].oldItem, s.tw);
  EXPECT_EQ(host.seen[1].newItem, s.hk);
  EXPECT_EQ(host.seen[2].action, UINT(TVC_BYMOUSE));
  EXPECT_EQ(t->GetSelectedItem(), s.hk);
  // The parent may keep the selection where it is.
  host.answer = [](NMHDR* h) -> LRESULT { return h->code == TVN_SELCHANGING; };
  p = LabelPoint(t, s.us);
  click(t->m_hWnd, p.x, p.y);
  EXPECT_EQ(t->GetSelectedItem(), s.hk);
  host.answer = nullptr;
  // A right click reports NM_RCLICK.
  host.seen.clear();
  click(t->m_hWnd, p.x, p.y, kRight);
  EXPECT_NE(std::find(host.Codes().begin(), host.Codes().end(), UINT(NM_RCLICK)), host.Codes().end());
  t->DestroyWindow();
  delete t;
}

TEST_F(TreeTest, ExpandingByButtonKeysAndMessages) {
  TreeHost host;
  CTreeCtrl* t = MakeTree(host);
  Sample s = Fill(t);
  host.seen.clear();
  // The plus/minus button.
  TVHITTESTINFO hti{};
  CRect r;
  t->GetItemRect(s.tw, &r, TRUE);
  hti.pt = CPoint(r.left - 10, r.CenterPoint().y);
  ASSERT_EQ(t->HitTest(&hti), s.tw);
  EXPECT_EQ(hti.flags, UINT(TVHT_ONITEMBUTTON));
  click(t->m_hWnd, hti.pt.x, hti.pt.y);
  EXPECT_TRUE(t->GetItemState(s.tw, TVIS_EXPANDED) & TVIS_EXPANDED);
  ASSERT_GE(host.seen.size(), 2u);
  std::vector<UINT> codes = host.Codes();
  auto exp = std::find(codes.begin(), codes.end(), UINT(TVN_ITEMEXPANDING));
  ASSERT_NE(exp, codes.end());
  EXPECT_EQ(*(exp + 1), UINT(TVN_ITEMEXPANDED));
  EXPECT_EQ(host.seen[size_t(exp - codes.begin())].action, UINT(TVE_EXPAND));
  // A refusal keeps it closed.
  host.answer = [](NMHDR* h) -> LRESULT { return h->code == TVN_ITEMEXPANDING; };
  t->GetItemRect(s.us, &r, TRUE);
  click(t->m_hWnd, r.left - 10, r.CenterPoint().y);
  EXPECT_FALSE(t->GetItemState(s.us, TVIS_EXPANDED) & TVIS_EXPANDED);
  host.answer = nullptr;
  // TVM_EXPAND tells the parent only before an item's first expansion.
  host.seen.clear();
  t->Expand(s.us, TVE_EXPAND);
  t->Expand(s.us, TVE_COLLAPSE);
  t->Expand(s.us, TVE_EXPAND);
  EXPECT_EQ(host.Codes(), (std::vector<UINT>{TVN_ITEMEXPANDING, TVN_ITEMEXPANDED}));
  // Keys: Left collapses, then goes to the parent; Right expands, then to the first child.
  t->SelectItem(s.otc);
  ::SetFocus(t->m_hWnd);
  key(VK_LEFT);
  EXPECT_EQ(t->GetSelectedItem(), s.tw);
  key(VK_LEFT);
  EXPECT_FALSE(t->GetItemState(s.tw, TVIS_EXPANDED) & TVIS_EXPANDED);
  key(VK_RIGHT);
  EXPECT_TRUE(t->GetItemState(s.tw, TVIS_EXPANDED) & TVIS_EXPANDED);
  key(VK_RIGHT);
  EXPECT_EQ(t->GetSelectedItem(), s.listed);
  key(VK_DOWN);
  EXPECT_EQ(t->GetSelectedItem(), s.otc);
  key(VK_HOME);
  EXPECT_EQ(t->GetSelectedItem(), s.tw);
  // Collapsing the selected item's parent moves the selection to it.
  t->SelectItem(s.nasdaq);
  t->Expand(s.us, TVE_COLLAPSE);
  EXPECT_EQ(t->GetSelectedItem(), s.us);
  t->DestroyWindow();
  delete t;
}

TEST_F(TreeTest, CheckBoxesAndDeletion) {
  TreeHost host;
  CTreeCtrl* t = MakeTree(host, TVS_HASBUTTONS | TVS_LINESATROOT | TVS_CHECKBOXES);
  Sample s = Fill(t);
  EXPECT_FALSE(t->GetCheck(s.tw));
  TVHITTESTINFO hti{};
  CRect r;
  t->GetItemRect(s.hk, &r, TRUE);
  hti.pt = CPoint(r.left - 8, r.CenterPoint().y);
  ASSERT_EQ(t->HitTest(&hti), s.hk);
  EXPECT_EQ(hti.flags, UINT(TVHT_ONITEMSTATEICON));
  click(t->m_hWnd, hti.pt.x, hti.pt.y);
  EXPECT_TRUE(t->GetCheck(s.hk));
  EXPECT_EQ(t->GetSelectedItem(), nullptr);  // the check did not select
  t->SetCheck(s.us, TRUE);
  EXPECT_TRUE(t->GetCheck(s.us));
  t->SetCheck(s.us, FALSE);
  EXPECT_FALSE(t->GetCheck(s.us));
  // Deleting a parent reports every item under it, and the selection moves on.
  t->SelectItem(s.otc);
  host.seen.clear();
  t->DeleteItem(s.tw);
  int deleted = 0;
  for (auto& n : host.seen) deleted += n.code == TVN_DELETEITEM;
  EXPECT_EQ(deleted, 3);
  EXPECT_EQ(t->GetCount(), 3u);
  EXPECT_EQ(t->GetSelectedItem(), s.hk);
  t->DeleteAllItems();
  EXPECT_EQ(t->GetCount(), 0u);
  EXPECT_EQ(t->GetRootItem(), nullptr);
  t->DestroyWindow();
  delete t;
}

TEST_F(TreeTest, LabelEditing) {
  TreeHost host;
  host.answer = [](NMHDR* h) -> LRESULT { return h->code == TVN_ENDLABELEDIT; };
  CTreeCtrl* t = MakeTree(host, TVS_HASBUTTONS | TVS_LINESATROOT | TVS_EDITLABELS);
  Sample s = Fill(t);
  ::SetFocus(t->m_hWnd);
  CEdit* edit = t->EditLabel(s.hk);
  ASSERT_NE(edit, nullptr);
  EXPECT_EQ(dlgtest::Text(edit->m_hWnd), "港股");
  ::SendMessage(edit->m_hWnd, EM_SETSEL, 0, -1);
  type_text("香港");
  key(VK_RETURN);
  EXPECT_EQ(t->GetItemText(s.hk), CString("香港"));
  EXPECT_EQ(t->GetEditControl(), nullptr);
  // A second click on the selected item's label starts editing after the double-click time.
  t->SelectItem(s.us);
  POINT p = LabelPoint(t, s.us);
  click(t->m_hWnd, p.x, p.y);
  advance(::GetDoubleClickTime() + 10);
  edit = t->GetEditControl();
  ASSERT_NE(edit, nullptr);
  key(VK_ESCAPE);
  EXPECT_EQ(t->GetItemText(s.us), CString("美股"));
  t->DestroyWindow();
  delete t;
}

}  // namespace
