// The tab control.
#include <gtest/gtest.h>

#include "afx.h"
#include "dialog_support.h"
#include "testkit/testkit.h"

using namespace kotest;
using dlgtest::Host;

namespace {

class TabTest : public dlgtest::ResourceFixture {};

constexpr int kId = 700;

CTabCtrl* MakeTabs(CWnd& parent, DWORD style = 0) {
  auto* tab = new CTabCtrl;
  tab->Create(WS_CHILD | WS_VISIBLE | WS_TABSTOP | style, CRect(10, 10, 310, 210), &parent, kId);
  tab->SetFont(CFont::FromHandle(reinterpret_cast<HFONT>(::GetStockObject(DEFAULT_GUI_FONT))));
  tab->InsertItem(0, "報價");
  tab->InsertItem(1, "技術分析");
  tab->InsertItem(2, "新聞");
  pump();
  return tab;
}

TEST_F(TabTest, ClickChangesTheSelectionWithNotifications) {
  Host host;
  CTabCtrl* tab = MakeTabs(host);
  EXPECT_EQ(tab->GetItemCount(), 3);
  EXPECT_EQ(tab->GetCurSel(), 0);
  CRect r1;
  ASSERT_TRUE(tab->GetItemRect(1, &r1));
  host.notifies.clear();
  click(tab->m_hWnd, r1.CenterPoint().x, r1.CenterPoint().y);
  EXPECT_EQ(host.NotifyCodes(kId), (std::vector<UINT>{TCN_SELCHANGING, TCN_SELCHANGE, NM_CLICK}));
  EXPECT_EQ(tab->GetCurSel(), 1);
  // TCN_SELCHANGING may keep the current tab.
  host.onNotify = [](NMHDR* h) -> LRESULT { return h->code == TCN_SELCHANGING; };
  CRect r2;
  tab->GetItemRect(2, &r2);
  click(tab->m_hWnd, r2.CenterPoint().x, r2.CenterPoint().y);
  EXPECT_EQ(tab->GetCurSel(), 1);
  host.onNotify = nullptr;
  // TCM_SETCURSEL changes without telling the parent and returns the old one.
  host.notifies.clear();
  EXPECT_EQ(tab->SetCurSel(2), 1);
  EXPECT_TRUE(host.notifies.empty());
  // Keys move between tabs.
  ::SetFocus(tab->m_hWnd);
  key(VK_LEFT);
  EXPECT_EQ(tab->GetCurSel(), 1);
  key(VK_HOME);
  EXPECT_EQ(tab->GetCurSel(), 0);
  key(VK_END);
  EXPECT_EQ(tab->GetCurSel(), 2);
  tab->DestroyWindow();
  delete tab;
}

TEST_F(TabTest, ItemsRectanglesAndDisplayArea) {
  Host host;
  CTabCtrl* tab = MakeTabs(host);
  CRect r0, r1, r2;
  tab->GetItemRect(0, &r0);
  tab->GetItemRect(1, &r1);
  tab->GetItemRect(2, &r2);
  EXPECT_EQ(r1.left, r0.right);
  EXPECT_EQ(r0.top, r1.top);
  EXPECT_GT(r1.Width(), r2.Width());  // wider text, wider tab
  TCHITTESTINFO hti{};
  hti.pt = r2.CenterPoint();
  EXPECT_EQ(tab->HitTest(&hti), 2);
  EXPECT_TRUE(hti.flags & TCHT_ONITEM);
  // AdjustRect: the display area below the tabs, and back again.
  CRect client;
  tab->GetClientRect(&client);
  CRect display = client;
  tab->AdjustRect(FALSE, &display);
  EXPECT_GE(display.top, r0.bottom);
  EXPECT_LT(display.Width(), client.Width());
  CRect whole = display;
  tab->AdjustRect(TRUE, &whole);
  EXPECT_EQ(whole, client);
  // Item text and data.
  TCITEM item{};
  char text[32] = {};
  item.mask = TCIF_TEXT | TCIF_PARAM;
  item.pszText = text;
  item.cchTextMax = sizeof(text);
  ASSERT_TRUE(tab->GetItem(1, &item));
  EXPECT_STREQ(text, "技術分析");
  item.mask = TCIF_PARAM;
  item.lParam = 77;
  tab->SetItem(1, &item);
  item.lParam = 0;
  tab->GetItem(1, &item);
  EXPECT_EQ(item.lParam, 77);
  // Deleting the selected tab leaves no selection.
  tab->SetCurSel(1);
  tab->DeleteItem(1);
  EXPECT_EQ(tab->GetItemCount(), 2);
  EXPECT_EQ(tab->GetCurSel(), -1);
  tab->DeleteAllItems();
  EXPECT_EQ(tab->GetItemCount(), 0);
  tab->DestroyWindow();
  delete tab;
}

}  // namespace
