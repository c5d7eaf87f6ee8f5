// The toolkit's tab control hosting a window per tab, its painting through
// the tab paint manager in the global font, and the month calendar.
#include "frame_support.h"
#include "testkit/drawlog.h"
#include "toolkit/toolkit.h"

using namespace frametest;
using namespace kotest;

namespace {

// Records the tab notices that reach it.
class CTabHost : public CWnd {
 public:
  BOOL OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* pResult) override {
    auto* hdr = reinterpret_cast<NMHDR*>(lParam);
    if (hdr->code == TCN_SELCHANGE) Note("selchange:" + std::to_string(wParam));
    return CWnd::OnNotify(wParam, lParam, pResult);
  }
};

class ToolkitTabCtrlTest : public ResourceFixture {
 protected:
  void SetUp() override {
    ResourceFixture::SetUp();
    ASSERT_TRUE(host.CreateEx(0, AfxRegisterWndClass(0, nullptr, ::GetSysColorBrush(COLOR_BTNFACE)), "host",
                              WS_POPUP | WS_VISIBLE, CRect(40, 40, 440, 340), nullptr, 0));
    ASSERT_TRUE(tab.Create(WS_CHILD | WS_VISIBLE | WS_CLIPSIBLINGS | WS_CLIPCHILDREN, CRect(10, 10, 310, 210), &host, 6946));
    // Two pages beside the tab control (children of its parent, as the
    // program's dialogs make them) and one inside it.
    ASSERT_TRUE(a.Create("page A", WS_CHILD, CRect(0, 0, 10, 10), &host, 1));
    ASSERT_TRUE(b.Create("page B", WS_CHILD, CRect(0, 0, 10, 10), &host, 2));
    ASSERT_TRUE(c.Create("page C", WS_CHILD, CRect(0, 0, 10, 10), &tab, 3));
  }
  void TearDown() override {
    XTAuxData().LoadSysFonts();
    if (host.m_hWnd) host.DestroyWindow();
    ResourceFixture::TearDown();
  }
  static bool Visible(CWnd& w) { return ::IsWindowVisible(w.m_hWnd) != FALSE; }
  // The display area of the tab control in the host's client coordinates.
  CRect Display() {
    CRect rc;
    tab.GetClientRect(&rc);
    tab.AdjustRect(FALSE, &rc);
    tab.MapWindowPoints(&host, &rc);
    return rc;
  }
  static CRect InParent(CWnd& w) {
    CRect rc;
    w.GetWindowRect(&rc);
    w.GetParent()->ScreenToClient(&rc);
    return rc;
  }
  CTabHost host;
  CXTTabCtrl tab;
  CStatic a, b, c;
};

}  // namespace

TEST_F(ToolkitTabCtrlTest, EachTabShowsItsWindowInTheDisplayAreaAndClicksSwitchThem) {
  tab.ShowNavButtons(0);
  EXPECT_EQ(tab.GetNavButtons(), 0u);
  tab.SetPadding(CSize(7, 4));
  ASSERT_TRUE(tab.AddControl("參數設定", &a, 0, 0));
  ASSERT_TRUE(tab.AddControl("繪圖樣式", &b, 1, 1));
  ASSERT_TRUE(tab.AddControl("座標範圍", &c));
  EXPECT_FALSE(tab.AddControl("none", nullptr));
  pump();
  ASSERT_EQ(tab.GetItemCount(), 3);
  EXPECT_EQ(tab.GetCurSel(), 0);
  EXPECT_EQ(tab.GetActiveView(), &a);
  EXPECT_TRUE(Visible(a));
  EXPECT_FALSE(Visible(b));
  EXPECT_FALSE(Visible(c));
  EXPECT_EQ(InParent(a), Display());

  // A click on the second tab: its page shows, the parent hears of it.
  CRect r;
  tab.GetItemRect(1, &r);
  click(tab.m_hWnd, r.CenterPoint().x, r.CenterPoint().y);
  EXPECT_EQ(tab.GetCurSel(), 1);
  EXPECT_TRUE(Visible(b));
  EXPECT_FALSE(Visible(a));
  EXPECT_EQ(InParent(b), Display());
  EXPECT_EQ(Log(), std::vector<std::string>{"selchange:6946"});

  // The page inside the tab control sits in its client coordinates.
  tab.SetActiveView(&c);
  EXPECT_EQ(tab.GetCurSel(), 2);
  EXPECT_TRUE(Visible(c));
  CRect inside;
  tab.GetClientRect(&inside);
  tab.AdjustRect(FALSE, &inside);
  EXPECT_EQ(InParent(c), inside);
  // Selecting a tab from the program shows its page as well.
  tab.SetCurSel(0);
  EXPECT_TRUE(Visible(a));
  EXPECT_FALSE(Visible(c));

  // The pages follow the control's size.
  tab.MoveWindow(10, 10, 360, 260);
  EXPECT_EQ(InParent(a), Display());

  // Removing tabs keeps windows and tabs in step.
  HWND bWnd = b.m_hWnd;
  EXPECT_TRUE(tab.DeleteView(&b, FALSE));
  EXPECT_TRUE(::IsWindow(bWnd));
  EXPECT_FALSE(Visible(b));
  EXPECT_EQ(tab.GetView(1), &c);
  EXPECT_TRUE(tab.DeleteView(1));
  EXPECT_EQ(c.m_hWnd, nullptr);
  tab.InsertItem(1, "plain");  // a tab of its own, without a window
  EXPECT_EQ(tab.GetView(1), nullptr);
  EXPECT_EQ(tab.GetView(0), &a);
  tab.DeleteAllItems();
  EXPECT_EQ(tab.GetView(0), nullptr);
  EXPECT_EQ(tab.GetActiveView(), nullptr);
  EXPECT_FALSE(Visible(a));
}

TEST_F(ToolkitTabCtrlTest, ThePaintManagerDrawsTheTabsInTheToolkitsGlobalFont) {
  ASSERT_TRUE(tab.AddControl("副圖(&I)", &a));
  ASSERT_TRUE(tab.AddControl("疊圖(&A)", &b));
  tab.Invalidate();
  pump();
  snapshot(host.m_hWnd, std::string(KO_BUILD_DIR) + "/toolkit_tabctrl.png");
  const DrawEntry* first = FindText(tab.m_hWnd, "副圖");
  ASSERT_NE(first, nullptr) << DrawnTextDump(tab.m_hWnd);
  LOGFONT gui{};
  ::GetObject(::GetStockObject(DEFAULT_GUI_FONT), sizeof gui, &gui);
  EXPECT_EQ(first->face, std::string(gui.lfFaceName));
  EXPECT_EQ(first->textColor, ::GetSysColor(COLOR_BTNTEXT));
  CRect r;
  tab.GetItemRect(1, &r);
  EXPECT_NE(FindText(tab.m_hWnd, "疊圖"), nullptr);
  // Ink of the caption inside its tab.
  int ink = 0;
  for (int y = r.top; y < r.bottom; ++y)
    for (int x = r.left; x < r.right; ++x) ink += pixel(tab.m_hWnd, x, y) != ::GetSysColor(COLOR_BTNFACE);
  EXPECT_GT(ink, 20);

  // The program's own font as the global font while painting.
  CFont own;
  LOGFONT lf = gui;
  lf.lfHeight = -16;
  strcpy(lf.lfFaceName, "新細明體");
  ASSERT_TRUE(own.CreateFontIndirect(&lf));
  ASSERT_TRUE(XTAuxData().SetGlobalFont(&own, &own));
  tab.Invalidate();
  pump();
  const DrawEntry* mine = FindText(tab.m_hWnd, "副圖");
  ASSERT_NE(mine, nullptr);
  EXPECT_EQ(mine->face, "新細明體");
  EXPECT_EQ(mine->fontHeight, -16);
  XTAuxData().FreeSysFonts();
  ASSERT_TRUE(XTAuxData().LoadSysFonts());
  tab.Invalidate();
  pump();
  EXPECT_EQ(FindText(tab.m_hWnd, "副圖")->face, std::string(gui.lfFaceName));
}

TEST_F(ToolkitTabCtrlTest, MonthCalendarIsAChildThatShowsWhenAsked) {
  CXTMonthCalCtrl cal;
  ASSERT_TRUE(cal.Create(0, CRect(0, 0, 0, 0), &host, 29369));
  EXPECT_TRUE(cal.GetStyle() & WS_CHILD);
  EXPECT_FALSE(Visible(cal));
  EXPECT_EQ(cal.GetParent(), &host);
  cal.ShowWindow(SW_SHOW);
  ASSERT_TRUE(cal.SizeMinReq(TRUE));
  CRect rc;
  cal.GetWindowRect(&rc);
  EXPECT_GT(rc.Width(), 100);
  cal.SetMaxSelCount(1);  // FALSE without MCS_MULTISELECT, as in Windows
  SYSTEMTIME day{2026, 12, 4, 17, 0, 0, 0, 0};
  ASSERT_TRUE(cal.SetCurSel(&day));
  SYSTEMTIME got{};
  ASSERT_TRUE(cal.GetCurSel(&got));
  EXPECT_EQ(got.wYear, 2026);
  EXPECT_EQ(got.wMonth, 12);
  EXPECT_EQ(got.wDay, 17);
}
