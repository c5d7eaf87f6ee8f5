// The toolkit's tab control: items with windows, clicks through the item
// click operation with the owner's say, hidden items, the paint manager's
// position, font and colours.
#include "frame_support.h"
#include "testkit/drawlog.h"
#include "toolkit/toolkit.h"

using namespace frametest;
using namespace kotest;

namespace {

// Records the control's notices; may refuse a change.
class CTabOwner : public CWnd {
 public:
  bool refuse = false;
  BOOL OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* pResult) override {
    auto* hdr = reinterpret_cast<NMHDR*>(lParam);
    if (hdr->code == TCN_SELCHANGING) {
      Note("changing:" + std::to_string(wParam));
      *pResult = refuse ? 1 : 0;
      return TRUE;
    }
    if (hdr->code == TCN_SELCHANGE) Note("change:" + std::to_string(wParam));
    return CWnd::OnNotify(wParam, lParam, pResult);
  }
};

// As the program's work tabs: a tab of type 0 is not offered.
class CTypedTabs : public CXTPTabControl {
 public:
  std::vector<int> types;
  void OnItemClick(CXTPTabManagerItem* pItem) override {
    if (pItem && types[size_t(pItem->GetIndex())] == 0) {
      Note("refused:" + std::to_string(pItem->GetIndex()));
      return;
    }
    CXTPTabControl::OnItemClick(pItem);
  }
};

class ToolkitTabControlTest : public ResourceFixture {
 protected:
  void SetUp() override {
    ResourceFixture::SetUp();
    ASSERT_TRUE(owner.CreateEx(0, AfxRegisterWndClass(0, nullptr, ::GetSysColorBrush(COLOR_BTNFACE)), "owner",
                               WS_POPUP | WS_VISIBLE, CRect(20, 20, 520, 320), nullptr, 0));
  }
  void TearDown() override {
    if (owner.m_hWnd) owner.DestroyWindow();
    ResourceFixture::TearDown();
  }
  void ClickItem(CXTPTabControl& tab, int i) {
    CPoint p = tab.GetItem(i)->GetRect().CenterPoint();
    click(tab.m_hWnd, p.x, p.y);
  }
  CTabOwner owner;
};

}  // namespace

TEST_F(ToolkitTabControlTest, ClicksGoThroughItemClickAndTheOwnerAndShowTheItemsWindow) {
  CTypedTabs tabs;
  ASSERT_TRUE(tabs.Create(WS_CHILD | WS_VISIBLE | WS_CLIPCHILDREN, CRect(10, 10, 410, 210), &owner, 6945));
  CStatic one, two;
  ASSERT_TRUE(one.Create("one", WS_CHILD, CRect(0, 0, 1, 1), &tabs, 1));
  ASSERT_TRUE(two.Create("two", WS_CHILD, CRect(0, 0, 1, 1), &tabs, 2));
  tabs.types = {1, 1, 0};
  tabs.InsertItem(0, " 報價 1 ", one.m_hWnd);
  tabs.InsertItem(1, " 報價 2 ", two.m_hWnd);
  CXTPTabManagerItem* last = tabs.InsertItem(99, "完整下單");  // clamped to the end
  ASSERT_EQ(tabs.GetItemCount(), 3);
  EXPECT_EQ(last->GetIndex(), 2);
  tabs.SetCurSel(0);
  pump();
  EXPECT_TRUE(Log().empty());  // the program's selection tells nobody
  EXPECT_TRUE(::IsWindowVisible(one.m_hWnd));
  EXPECT_FALSE(::IsWindowVisible(two.m_hWnd));
  CRect rc;
  one.GetWindowRect(&rc);
  tabs.ScreenToClient(&rc);
  EXPECT_EQ(rc, tabs.GetClientRect());
  EXPECT_EQ(tabs.GetHeaderRect().bottom, tabs.GetClientRect().top);
  // Items side by side from the left, as wide as their captions.
  EXPECT_EQ(tabs.GetItem(1)->GetRect().left, tabs.GetItem(0)->GetRect().right);
  EXPECT_GT(tabs.GetItem(2)->GetRect().Width(), 20);

  ClickItem(tabs, 1);
  EXPECT_EQ(tabs.GetCurSel(), 1);
  EXPECT_TRUE(::IsWindowVisible(two.m_hWnd));
  EXPECT_FALSE(::IsWindowVisible(one.m_hWnd));
  ClickItem(tabs, 2);  // type 0: refused by the program
  EXPECT_EQ(tabs.GetCurSel(), 1);
  owner.refuse = true;
  ClickItem(tabs, 0);  // refused by the owner
  EXPECT_EQ(tabs.GetCurSel(), 1);
  ClickItem(tabs, 1);  // already selected: nothing
  EXPECT_EQ(Log(), (std::vector<std::string>{"changing:6945", "change:6945", "refused:2", "changing:6945"}));

  // A hidden selected item hands the selection on; it takes no place.
  tabs.GetItem(1)->SetVisible(FALSE);
  EXPECT_EQ(tabs.GetCurSel(), 2);
  EXPECT_TRUE(tabs.GetItem(1)->GetRect().IsRectEmpty());
  EXPECT_EQ(tabs.GetItem(2)->GetRect().left, tabs.GetItem(0)->GetRect().right);
  EXPECT_FALSE(::IsWindowVisible(two.m_hWnd));
  // Captions change the widths; removing items renumbers them.
  int before = tabs.GetItem(0)->GetRect().Width();
  tabs.GetItem(0)->SetCaption(" 報價 1 很長的名字 ");
  EXPECT_GT(tabs.GetItem(0)->GetRect().Width(), before);
  tabs.DeleteItem(0);
  EXPECT_EQ(tabs.GetItem(1), last);
  EXPECT_EQ(last->GetIndex(), 1);
  EXPECT_EQ(tabs.GetSelectedItem(), last);
  EXPECT_FALSE(::IsWindowVisible(one.m_hWnd));
  tabs.DeleteAllItems();
  EXPECT_EQ(tabs.GetSelectedItem(), nullptr);
}

TEST_F(ToolkitTabControlTest, ThePaintManagerPlacesTheStripAtTheBottomInItsFontAndColours) {
  CXTPTabControl tabs;
  CXTPTabPaintManager* pm = tabs.GetPaintManager();
  pm->SetAppearance(3);
  pm->SetLayout(xtpTabLayoutAutoSize);
  pm->SetColor(32);
  pm->SetPosition(xtpTabPositionBottom);
  pm->m_rcHeaderMargin = CRect(0, 1, 0, 0);
  pm->GetColorSet()->m_clrButtonSelected = RGB(255, 255, 192);
  pm->GetColorSet()->m_clrButtonNormal = RGB(192, 192, 255);
  tabs.FindNavigateButton(xtpTabNavigateButtonLeft)->SetFlags(xtpTabNavigateButtonNone);
  tabs.FindNavigateButton(xtpTabNavigateButtonRight)->SetFlags(xtpTabNavigateButtonNone);
  EXPECT_EQ(tabs.FindNavigateButton(xtpTabNavigateButtonRight)->GetFlags(), xtpTabNavigateButtonNone);
  LOGFONT lf{};
  XTPPaintManager()->m_fontRegular.GetLogFont(&lf);
  lf.lfHeight = -15;
  strcpy(lf.lfFaceName, "新細明體");
  pm->SetFontIndirect(&lf);
  ASSERT_TRUE(tabs.Create(WS_CHILD | WS_VISIBLE, CRect(10, 100, 410, 130), &owner, 5061));
  tabs.InsertItem(0, "工作一");
  tabs.InsertItem(1, "工作二");
  tabs.SetCurSel(0);
  pump();
  snapshot(owner.m_hWnd, std::string(KO_BUILD_DIR) + "/toolkit_tabcontrol.png");

  CRect client;
  tabs.CWnd::GetClientRect(&client);
  EXPECT_EQ(tabs.GetHeaderRect().bottom, client.bottom);
  EXPECT_EQ(tabs.GetItem(0)->GetRect().top, tabs.GetHeaderRect().top + 1);
  const DrawEntry* text = FindText(tabs.m_hWnd, "工作二");
  ASSERT_NE(text, nullptr) << DrawnTextDump(tabs.m_hWnd);
  EXPECT_EQ(text->face, "新細明體");
  EXPECT_EQ(text->fontHeight, -15);
  CRect r0 = tabs.GetItem(0)->GetRect(), r1 = tabs.GetItem(1)->GetRect();
  EXPECT_EQ(pixel(tabs.m_hWnd, r0.left + 3, r0.bottom - 3), RGB(255, 255, 192));
  EXPECT_EQ(pixel(tabs.m_hWnd, r1.left + 3, r1.bottom - 3), RGB(192, 192, 255));
  // The right edge of the last item, as the status bar sizes its pane.
  EXPECT_GT(r1.right, r1.left);
}
