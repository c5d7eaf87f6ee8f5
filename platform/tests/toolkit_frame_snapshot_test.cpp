// A snapshot of an MDI frame with the toolkit's command bars, a docking
// pane and a status bar: every part shows its text, in a readable colour.
#include "frame_support.h"
#include "testkit/drawlog.h"
#include "toolkit/toolkit.h"

using namespace frametest;
using namespace kotest;

namespace {

constexpr UINT kWatchPane = 7251;

class CSnapMain : public CXTPMDIFrameWnd {
  DECLARE_DYNCREATE(CSnapMain)
 public:
  CXTPDockingPaneManager m_panes;
  CXTPStatusBar m_status;
  CEdit m_watch;
  int OnCreate(LPCREATESTRUCT lpcs) {
    if (CXTPMDIFrameWnd::OnCreate(lpcs) == -1) return -1;
    if (!InitCommandBars()) return -1;
    CXTPCommandBars* bars = GetCommandBars();
    if (!bars->SetMenu("Menu Bar", IDR_TESTMENUBAR)) return -1;
    CXTPToolBar* tb = bars->Add("Standard", xtpBarTop);
    if (!tb || !tb->LoadToolBar(IDR_TESTTOOLBAR)) return -1;
    static const UINT indicators[] = {ID_SEPARATOR, ID_INDICATOR_TEST};
    if (!m_status.Create(this) || !m_status.SetIndicators(indicators, 2)) return -1;
    return m_panes.InstallDockingPanes(this) ? 0 : -1;
  }
  LRESULT OnDockingPaneNotify(WPARAM wParam, LPARAM lParam) {
    if (wParam != XTP_DPN_SHOWWINDOW) return FALSE;
    auto* pane = reinterpret_cast<CXTPDockingPane*>(lParam);
    if (!m_watch.m_hWnd) m_watch.Create(WS_CHILD | ES_MULTILINE, CRect(0, 0, 0, 0), this, pane->GetID());
    m_watch.SetWindowText("2330 台積電");
    pane->Attach(&m_watch);
    return TRUE;
  }
  afx_msg void OnUpdateIndicator(CCmdUI* pCmdUI) { pCmdUI->SetText("IND"); }
  DECLARE_MESSAGE_MAP()
};

IMPLEMENT_DYNCREATE(CSnapMain, CXTPMDIFrameWnd)
BEGIN_MESSAGE_MAP(CSnapMain, CXTPMDIFrameWnd)
ON_WM_CREATE()
ON_MESSAGE(XTPWM_DOCKINGPANE_NOTIFY, &CSnapMain::OnDockingPaneNotify)
ON_UPDATE_COMMAND_UI(ID_INDICATOR_TEST, &CSnapMain::OnUpdateIndicator)
END_MESSAGE_MAP()

class ToolkitFrameSnapshotTest : public ResourceFixture {};

// A theme that notes how the close button is drawn.
class CNotingTheme : public CXTPDockingPaneOffice2003Theme {
 public:
  CRect closeRect;
  BOOL closeHot = FALSE;
  void DrawCaptionButton(CDC* pDC, CXTPDockingPaneCaptionButton* pButton, COLORREF clrButton) override {
    CXTPDockingPaneOffice2003Theme::DrawCaptionButton(pDC, pButton, clrButton);
    if (pButton->GetID() != XTP_IDS_DOCKINGPANE_CLOSE) return;
    closeRect = pButton->GetRect();
    closeHot = pButton->IsSelected();
  }
};

// The text was drawn in the window and stands out from its background.
void ExpectReadable(HWND hwnd, const std::string& text) {
  const DrawEntry* e = FindText(hwnd, text);
  ASSERT_NE(e, nullptr) << text << " not among:\n" << DrawnTextDump(hwnd);
  COLORREF under = pixel(hwnd, e->rect.left + 1, e->rect.top + 1);
  int contrast = std::abs(GetRValue(e->textColor) - GetRValue(under)) +
                 std::abs(GetGValue(e->textColor) - GetGValue(under)) +
                 std::abs(GetBValue(e->textColor) - GetBValue(under));
  EXPECT_GT(contrast, 150) << text;
}

}  // namespace

TEST_F(ToolkitFrameSnapshotTest, MenuBarPaneTitleEditAndStatusBarAreReadable) {
  CTestApp app;
  auto* main = new CSnapMain;
  ASSERT_TRUE(main->LoadFrame(IDR_TESTMAIN, WS_OVERLAPPEDWINDOW | FWS_ADDTOTITLE));
  main->MoveWindow(0, 0, 800, 500);
  app.m_pMainWnd = main;
  main->ShowWindow(SW_SHOW);
  CXTPDockingPane* pane = main->m_panes.CreatePane(kWatchPane, CRect(0, 0, 180, 200), xtpPaneDockLeft);
  ASSERT_NE(pane, nullptr);
  pane->SetTitle("Watch list");
  ASSERT_NE(AddTemplate(app)->OpenDocumentFile(nullptr), nullptr);
  main->RecalcLayout();
  pump();
  pump();
  ASSERT_TRUE(snapshot(main->m_hWnd, std::string(KO_BUILD_DIR) + "/toolkit_frame_snapshot.png"));

  CXTPCommandBar* menuBar = main->GetCommandBars()->GetMenuBar();
  ASSERT_NE(menuBar, nullptr);
  ExpectReadable(menuBar->m_hWnd, "File");
  ExpectReadable(pane->GetParentContainer()->m_hWnd, "Watch list");
  ExpectReadable(main->m_watch.m_hWnd, "2330 台積電");
  ExpectReadable(main->m_status.m_hWnd, "IND");
  main->DestroyWindow();
}

TEST_F(ToolkitFrameSnapshotTest, TabbedPanesDrawTheirTabsInTheTabPaintManagersFontAndColours) {
  CTestApp app;
  auto* main = new CSnapMain;
  ASSERT_TRUE(main->LoadFrame(IDR_TESTMAIN, WS_OVERLAPPEDWINDOW | FWS_ADDTOTITLE));
  main->MoveWindow(0, 0, 800, 500);
  app.m_pMainWnd = main;
  main->ShowWindow(SW_SHOW);
  CXTPTabPaintManager* tabs = main->m_panes.GetPaintManager()->GetTabPaintManager();
  ASSERT_NE(tabs, nullptr);
  LOGFONT lf{};
  tabs->GetFont()->GetLogFont(&lf);
  lf.lfHeight = -14;
  strcpy(lf.lfFaceName, "新細明體");
  tabs->SetFontIndirect(&lf);
  tabs->GetColorSet()->m_clrText = RGB(128, 0, 0);
  tabs->GetColorSet()->m_clrButtonSelected = RGB(255, 255, 220);
  CXTPDockingPane* a = main->m_panes.CreatePane(kWatchPane, CRect(0, 0, 200, 200), xtpPaneDockLeft);
  CXTPDockingPane* b = main->m_panes.CreatePane(kWatchPane + 1, CRect(0, 0, 200, 200), xtpPaneDockLeft);
  ASSERT_NE(a, nullptr);
  ASSERT_NE(b, nullptr);
  a->SetTitle("Quotes");
  b->SetTitle("Orders");
  main->m_panes.AttachPane(b, a);
  main->RecalcLayout();
  pump();
  pump();
  HWND container = a->GetParentContainer()->m_hWnd;
  ASSERT_EQ(container, b->GetParentContainer()->m_hWnd);
  ::InvalidateRect(container, nullptr, TRUE);
  pump();
  // The tab of the pane not shown (its title is on no caption).
  CXTPDockingPane* hidden = a->IsSelected() ? b : a;
  const DrawEntry* tab = FindText(container, std::string(hidden->GetTitle()));
  ASSERT_NE(tab, nullptr) << DrawnTextDump(container);
  EXPECT_EQ(tab->face, "新細明體");
  EXPECT_EQ(tab->fontHeight, -14);
  EXPECT_EQ(tab->textColor, RGB(128, 0, 0));
  snapshot(main->m_hWnd, std::string(KO_BUILD_DIR) + "/toolkit_frame_tabbed_panes.png");
  main->DestroyWindow();
}

TEST_F(ToolkitFrameSnapshotTest, ACaptionButtonUnderTheMouseIsDrawnHot) {
  CTestApp app;
  auto* main = new CSnapMain;
  ASSERT_TRUE(main->LoadFrame(IDR_TESTMAIN, WS_OVERLAPPEDWINDOW | FWS_ADDTOTITLE));
  main->MoveWindow(0, 0, 800, 500);
  app.m_pMainWnd = main;
  main->ShowWindow(SW_SHOW);
  auto* theme = new CNotingTheme;
  theme->m_clrCaptionButtonHot = RGB(255, 200, 0);
  main->m_panes.SetCustomTheme(theme);
  CXTPDockingPane* pane = main->m_panes.CreatePane(kWatchPane, CRect(0, 0, 200, 200), xtpPaneDockLeft);
  ASSERT_NE(pane, nullptr);
  main->RecalcLayout();
  pump();
  pump();
  HWND container = pane->GetParentContainer()->m_hWnd;
  ASSERT_FALSE(theme->closeRect.IsRectEmpty());
  EXPECT_FALSE(theme->closeHot);
  CPoint c = theme->closeRect.CenterPoint();
  move(container, c.x, c.y);
  EXPECT_TRUE(theme->closeHot);
  EXPECT_EQ(pixel(container, theme->closeRect.left + 1, theme->closeRect.top + 1), RGB(255, 200, 0));
  move(container, 10, theme->closeRect.bottom + 40);
  EXPECT_FALSE(theme->closeHot);
  main->DestroyWindow();
}
