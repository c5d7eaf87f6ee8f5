// The trade windows' tab strips: items with their windows, the click path
// (toolkit notices, then WM_COMMAND code 1 to the notification window),
// program selection, the strip's height and the theme colours on pixels.
#include <gtest/gtest.h>

#include "afx.h"
#include "hl_ui_support.h"
#include "koUI/KOIconButton.h"
#include "koUI/KotTab.h"

using namespace kotest;
using hltest::RecorderWnd;

namespace {

class koUIKotTabTest : public hltest::UiFixture {};

// A plain child window to hang on a tab item.
HWND MakePanel(HWND parent, int id) {
  static const char* cls = AfxRegisterWndClass(0, ::LoadCursor(nullptr, IDC_ARROW),
                                               reinterpret_cast<HBRUSH>(COLOR_WINDOW + 1));
  return ::CreateWindowEx(0, cls, "panel", WS_CHILD, 0, 0, 10, 10, parent, reinterpret_cast<HMENU>(INT_PTR(id)),
                          nullptr, nullptr);
}

void ThemeColours(CXTPTabControl& tabs) {
  CXTPTabPaintManager* pm = tabs.GetPaintManager();
  pm->SetAppearance(3);
  pm->SetLayout(xtpTabLayoutAutoSize);
  pm->SetPosition(xtpTabPositionTop);
  pm->SetColor(32);
  CXTPTabColorSet* cs = pm->GetColorSet();
  cs->m_clrButtonNormal = CKotButtonTheme::clrBack;
  cs->m_clrButtonPressed = CKotButtonTheme::clrBackPushed;
  cs->m_clrButtonHighlighted = CKotButtonTheme::clrBackHilite;
  cs->m_clrButtonSelected = CKotButtonTheme::clrChecked;
  pm->m_bDisableLunaColors = FALSE;
}

TEST_F(koUIKotTabTest, MainTabShowsTheSelectedItemsWindowAndTellsOfClicks) {
  RecorderWnd owner;
  ASSERT_TRUE(owner.CreateTop(420, 260));
  CKotMainTab tabs;
  ASSERT_TRUE(tabs.Create(WS_CHILD | WS_VISIBLE | WS_CLIPSIBLINGS | WS_CLIPCHILDREN, CRect(10, 10, 410, 210), &owner,
                          6945));
  ThemeColours(tabs);
  HWND p0 = MakePanel(tabs, 1), p1 = MakePanel(tabs, 2);
  ASSERT_NE(tabs.InsertView(0, "證券", p0, -1, 0), nullptr);
  CXTPTabManagerItem* second = tabs.InsertView(tabs.GetItemCount(), "興櫃", p1, -1, 77);
  ASSERT_NE(second, nullptr);
  EXPECT_EQ(second->GetData(), 77u);
  EXPECT_EQ(tabs.InsertView(99, "零股", nullptr)->GetIndex(), 2) << "clamped to the end";
  EXPECT_TRUE(tabs.SelectView(0));
  pump();
  EXPECT_TRUE(::IsWindowVisible(p0));
  EXPECT_FALSE(::IsWindowVisible(p1));
  EXPECT_TRUE(owner.notes.empty()) << "selecting from the program tells nobody";
  CRect header = tabs.GetHeaderRect(), panel;
  ::GetWindowRect(p0, &panel);
  tabs.ScreenToClient(&panel);
  EXPECT_EQ(panel.top, header.bottom);
  EXPECT_EQ(panel.bottom, 200);

  CRect r1 = second->GetRect();
  click(tabs, r1.CenterPoint().x, r1.CenterPoint().y);
  EXPECT_EQ(tabs.GetCurSel(), 1);
  EXPECT_TRUE(::IsWindowVisible(p1));
  EXPECT_FALSE(::IsWindowVisible(p0));
  ASSERT_EQ(owner.notes.size(), 3u);
  EXPECT_EQ(owner.notes[0].code, UINT(TCN_SELCHANGING));
  EXPECT_EQ(owner.notes[1].code, UINT(TCN_SELCHANGE));
  EXPECT_EQ(owner.notes[2].msg, UINT(WM_COMMAND));
  EXPECT_EQ(owner.notes[2].code, UINT(TCN_KOSELCHANGE));
  EXPECT_EQ(owner.notes[2].id, 6945u);
  EXPECT_EQ(HWND(owner.notes[2].lParam), tabs.GetSafeHwnd());
  click(tabs, r1.CenterPoint().x, r1.CenterPoint().y);  // already selected
  EXPECT_EQ(owner.notes.size(), 3u);

  // Faces in the theme's colours: the selected item checked, the others plain.
  pump();
  CRect r0 = tabs.GetItem(0)->GetRect();
  EXPECT_EQ(pixel(tabs, r0.left + 3, r0.top + 3), CKotButtonTheme::clrBack);
  EXPECT_EQ(pixel(tabs, r1.left + 3, r1.top + 3), CKotButtonTheme::clrChecked);
  EXPECT_TRUE(snapshot(owner, hltest::SnapshotPath("koUI_kotmaintab")));

  // Another notification window; program selection that asks to notify.
  RecorderWnd other;
  ASSERT_TRUE(other.CreateTop(100, 100));
  tabs.SetNotifyWnd(&other);
  EXPECT_EQ(tabs.GetNotifyWnd(), &other);
  EXPECT_TRUE(tabs.SelectView(0, TRUE));
  EXPECT_EQ(other.Count(WM_COMMAND, TCN_KOSELCHANGE), 1);
  EXPECT_TRUE(tabs.SelectView(0, TRUE));  // no change, no notice
  EXPECT_EQ(other.Count(WM_COMMAND, TCN_KOSELCHANGE), 1);
  EXPECT_FALSE(tabs.SelectView(5));
  tabs.GetItem(2)->SetVisible(FALSE);
  EXPECT_FALSE(tabs.SelectView(2)) << "a hidden item";
  EXPECT_EQ(tabs.GetCurSel(), 0);
}

// The item click is a virtual: a subclass reads the selection before and after.
class ClickWatchTab : public CKotMainTab {
 public:
  std::vector<std::pair<int, int>> clicks;
  void OnItemClick(CXTPTabManagerItem* pItem) override {
    int old = GetCurSel();
    CKotMainTab::OnItemClick(pItem);
    clicks.emplace_back(old, GetCurSel());
  }
};

TEST_F(koUIKotTabTest, ASubclassSeesTheClickAroundTheSelection) {
  RecorderWnd owner;
  ASSERT_TRUE(owner.CreateTop(300, 120));
  ClickWatchTab tabs;
  ASSERT_TRUE(tabs.Create(WS_CHILD | WS_VISIBLE, CRect(0, 0, 300, 100), &owner, 6946));
  tabs.InsertView(0, "個股", nullptr);
  tabs.InsertView(1, "自選股報價", nullptr);
  tabs.SelectView(0);
  pump();
  CRect r1 = tabs.GetItem(1)->GetRect();
  click(tabs, r1.CenterPoint().x, r1.CenterPoint().y);
  ASSERT_EQ(tabs.clicks.size(), 1u);
  EXPECT_EQ(tabs.clicks[0], std::make_pair(0, 1));
  EXPECT_EQ(owner.Count(WM_COMMAND, TCN_KOSELCHANGE), 1);
}

TEST_F(koUIKotTabTest, ViewTabIsAStripOfTheHostsHeightAndLeavesViewsAlone) {
  RecorderWnd owner, host;
  ASSERT_TRUE(owner.CreateTop(420, 200));
  ASSERT_TRUE(host.CreateTop(100, 100));
  host.MoveWindow(600, 400, 100, 100);  // out of the way of the clicks
  CKotViewTab tabs;
  ASSERT_TRUE(tabs.Create(WS_CHILD | WS_VISIBLE | WS_CLIPSIBLINGS | WS_CLIPCHILDREN, CRect(0, 0, 0, 0), &owner,
                          8891));
  tabs.SetNotifyWnd(&host);
  ThemeColours(tabs);
  CXTPTabColorSet* cs = tabs.GetPaintManager()->GetColorSet();
  cs->m_clrButtonNormal = CKotButtonTheme::clrBack2;
  cs->m_clrButtonSelected = CKotButtonTheme::clrChecked2;
  // A font taller than the strip the host gives.
  LOGFONT lf{};
  lf.lfHeight = -24;
  strcpy(lf.lfFaceName, "新細明體");
  tabs.GetPaintManager()->SetFontIndirect(&lf);
  HWND view = MakePanel(owner, 5);
  ::MoveWindow(view, 0, 40, 420, 100, FALSE);
  ::ShowWindow(view, SW_SHOW);
  tabs.InsertView(0, "證券 庫存", view, -1, 0);
  tabs.InsertView(1, "證券 委託", nullptr, -1, 0);
  tabs.SelectView(1);
  tabs.MoveWindow(0, 0, 420, 22);
  pump();
  EXPECT_EQ(tabs.GetItem(0)->GetHandle(), nullptr);
  EXPECT_TRUE(::IsWindowVisible(view)) << "the host's view is not hidden";
  CRect vr;
  ::GetWindowRect(view, &vr);
  owner.ScreenToClient(&vr);
  EXPECT_EQ(vr, CRect(0, 40, 420, 140));
  for (int i = 0; i < 2; ++i) {
    CRect r = tabs.GetItem(i)->GetRect();
    EXPECT_EQ(r.top, 0);
    EXPECT_EQ(r.bottom, 22) << "items fill the strip";
  }
  EXPECT_EQ(tabs.GetHeaderRect(), CRect(0, 0, 420, 22));
  CRect r0 = tabs.GetItem(0)->GetRect();
  EXPECT_EQ(pixel(tabs, r0.left + 3, 3), CKotButtonTheme::clrBack2);
  click(tabs, r0.CenterPoint().x, 11);
  EXPECT_EQ(tabs.GetCurSel(), 0);
  EXPECT_EQ(host.Count(WM_COMMAND, TCN_KOSELCHANGE), 1);
  EXPECT_EQ(owner.Count(WM_COMMAND, TCN_KOSELCHANGE), 0);
  EXPECT_EQ(pixel(tabs, r0.left + 3, 3), CKotButtonTheme::clrChecked2);
  EXPECT_TRUE(snapshot(owner, hltest::SnapshotPath("koUI_kotviewtab")));
}

TEST_F(koUIKotTabTest, MainTabKeepsItsItemsInsideAShortStrip) {
  RecorderWnd owner;
  ASSERT_TRUE(owner.CreateTop(300, 100));
  CKotMainTab tabs;
  ASSERT_TRUE(tabs.Create(WS_CHILD | WS_VISIBLE, CRect(0, 0, 300, 14), &owner, 6945));
  tabs.InsertView(0, "期貨", nullptr);
  pump();
  EXPECT_LE(tabs.GetItem(0)->GetRect().bottom, 14);
  tabs.MoveWindow(0, 0, 300, 90);
  pump();
  int h = tabs.GetItem(0)->GetRect().Height();
  EXPECT_EQ(h, tabs.GetPaintManager()->CXTPTabPaintManager::GetItemHeight()) << "the font's height when there is room";
}

}  // namespace
