// Docking panes and the status bar on an MDI frame with command bars:
// layout rectangles, the notices to the site, closing, auto-hiding,
// floating, saved layouts, the program's own pane classes; and the frame
// as a whole routing a toolbar command to the active view.
#include "frame_support.h"
#include "toolkit/toolkit.h"

using namespace frametest;
using namespace kotest;

namespace {

constexpr UINT kPaneA = 7201, kPaneB = 7202, kPaneC = 7203;

std::string ActionName(int a) { return "action:" + std::to_string(a); }

// The program's pane and strip classes, made through OnCreatePane.
class CMyPane : public CXTPDockingPane {
 public:
  explicit CMyPane(CXTPDockingPaneLayout* l) : CXTPDockingPane(l) {}
};

class CFlatStrip : public CXTPDockingPaneAutoHidePanel {
 public:
  explicit CFlatStrip(CXTPDockingPaneLayout* l) : CXTPDockingPaneAutoHidePanel(l) {}
  // The strip takes no room: a line of zero thickness on its side.
  void LayoutSidePanel(CWnd* pParent, CRect& rect, LPVOID lParam) override {
    CRect keep = rect;
    CXTPDockingPaneAutoHidePanel::LayoutSidePanel(pParent, rect, lParam);
    rect = keep;
  }
};

class CMyManager : public CXTPDockingPaneManager {
 public:
  static inline bool s_own = false;
  CXTPDockingPaneBase* OnCreatePane(XTPDockingPaneType type, CXTPDockingPaneLayout* pLayout) override {
    if (s_own && type == xtpPaneTypeDockingPane) return new CMyPane(pLayout);
    if (s_own && type == xtpPaneTypeAutoHidePanel) return new CFlatStrip(pLayout);
    return CXTPDockingPaneManager::OnCreatePane(type, pLayout);
  }
};

class CDockMain : public CXTPMDIFrameWnd {
  DECLARE_DYNCREATE(CDockMain)
 public:
  CMyManager m_panes;
  CXTPStatusBar m_status;
  CXTPToolBar* m_pToolBar = nullptr;
  std::vector<CEdit*> m_edits;
  static inline bool s_cancelClose = false;
  ~CDockMain() override {
    for (CEdit* e : m_edits) delete e;
  }
  int OnCreate(LPCREATESTRUCT lpcs) {
    if (CXTPMDIFrameWnd::OnCreate(lpcs) == -1) return -1;
    if (!InitCommandBars()) return -1;
    CXTPCommandBars* bars = GetCommandBars();
    if (!bars->SetMenu("Menu Bar", IDR_TESTMENUBAR)) return -1;
    m_pToolBar = bars->Add("Standard", xtpBarTop);
    if (!m_pToolBar || !m_pToolBar->LoadToolBar(IDR_TESTTOOLBAR)) return -1;
    static const UINT indicators[] = {ID_SEPARATOR, ID_INDICATOR_TEST};
    if (!m_status.Create(this) || !m_status.SetIndicators(indicators, 2)) return -1;
    if (!m_panes.InstallDockingPanes(this)) return -1;
    return 0;
  }
  LRESULT OnDockingPaneNotify(WPARAM wParam, LPARAM lParam) {
    if (wParam == XTP_DPN_SHOWWINDOW) {
      auto* pane = reinterpret_cast<CXTPDockingPane*>(lParam);
      Note("show:" + std::to_string(pane->GetID()));
      auto* edit = new CEdit;
      edit->Create(WS_CHILD | ES_MULTILINE, CRect(0, 0, 0, 0), this, pane->GetID());
      edit->SetWindowText(pane->GetTitle());
      m_edits.push_back(edit);
      pane->Attach(edit);
      return TRUE;
    }
    if (wParam == XTP_DPN_ACTION) {
      auto* action = reinterpret_cast<XTP_DOCKINGPANE_ACTION*>(lParam);
      Note(ActionName(action->action));
      if (s_cancelClose && action->action == xtpPaneActionClosing) action->bCancel = TRUE;
      return TRUE;
    }
    if (wParam == XTP_DPN_CLOSEPANE) Note("closepane:" + std::to_string(reinterpret_cast<CXTPDockingPane*>(lParam)->GetID()));
    return FALSE;
  }
  afx_msg void OnUpdateIndicator(CCmdUI* pCmdUI) { pCmdUI->SetText("IND"); }
  DECLARE_MESSAGE_MAP()
};

IMPLEMENT_DYNCREATE(CDockMain, CXTPMDIFrameWnd)
BEGIN_MESSAGE_MAP(CDockMain, CXTPMDIFrameWnd)
ON_WM_CREATE()
ON_MESSAGE(XTPWM_DOCKINGPANE_NOTIFY, &CDockMain::OnDockingPaneNotify)
ON_UPDATE_COMMAND_UI(ID_INDICATOR_TEST, &CDockMain::OnUpdateIndicator)
END_MESSAGE_MAP()

class ToolkitDockingTest : public ResourceFixture {
 protected:
  void SetUp() override {
    ResourceFixture::SetUp();
    CMyManager::s_own = false;
    CDockMain::s_cancelClose = false;
    CTestView::s_enable3 = TRUE;
  }
  CDockMain* MakeFrame(CWinApp& app) {
    auto* frame = new CDockMain;
    if (!frame->LoadFrame(IDR_TESTMAIN, WS_OVERLAPPEDWINDOW | FWS_ADDTOTITLE)) return nullptr;
    frame->MoveWindow(0, 0, 900, 700);
    app.m_pMainWnd = frame;
    frame->ShowWindow(SW_SHOW);
    frame->SetForegroundWindow();
    frame->RecalcLayout();
    kotest::pump();
    return frame;
  }
  // Rectangles in the frame's client area.
  static CRect InFrame(CWnd* frame, HWND hwnd) {
    CRect r;
    ::GetWindowRect(hwnd, &r);
    frame->ScreenToClient(&r);
    return r;
  }
  static CRect Container(CWnd* frame, CXTPDockingPane* pane) { return InFrame(frame, pane->GetParentContainer()->m_hWnd); }
  // The frame's client area between the bars.
  static CRect Free(CDockMain* frame) {
    CRect client, bar, status;
    frame->GetClientRect(&client);
    ::GetWindowRect(frame->GetCommandBars()->GetDockBar(xtpBarTop)->m_hWnd, &bar);
    frame->ScreenToClient(&bar);
    frame->m_status.GetWindowRect(&status);
    frame->ScreenToClient(&status);
    return CRect(client.left, bar.bottom, client.right, status.top);
  }
};

void Settle() {
  kotest::pump();
  kotest::pump();
}

}  // namespace

TEST_F(ToolkitDockingTest, AnMdiFrameWithBarsAndAPaneRoutesAToolbarCommandToTheActiveViewAndGreysAButton) {
  CTestApp app;
  CDockMain* main = MakeFrame(app);
  ASSERT_NE(main, nullptr);
  CXTPDockingPane* pane = main->m_panes.CreatePane(kPaneA, CRect(0, 0, 180, 200), xtpPaneDockLeft);
  ASSERT_NE(pane, nullptr);
  pane->SetTitle("Watch list");
  CMultiDocTemplate* tmpl = AddTemplate(app);
  ASSERT_NE(tmpl->OpenDocumentFile(nullptr), nullptr);
  Settle();
  // The pane is docked left of the MDI client, under the bars.
  CRect free = Free(main), rp = Container(main, pane), mdi = InFrame(main, main->m_hWndMDIClient);
  EXPECT_EQ(rp, CRect(free.left, free.top, free.left + 180, free.bottom));
  EXPECT_EQ(mdi.left, rp.right + 4);
  EXPECT_EQ(mdi.right, free.right);
  EXPECT_EQ(mdi.top, free.top);
  EXPECT_EQ(mdi.bottom, free.bottom);
  // Its window came from the site when it first showed.
  EXPECT_NE(pane->GetHwndChild(), nullptr);
  EXPECT_TRUE(::IsWindowVisible(pane->GetHwndChild()));

  Log().clear();
  CXTPControl* one = main->m_pToolBar->GetControl(0);
  CPoint p = one->GetRect().CenterPoint();
  click(main->m_pToolBar->m_hWnd, p.x, p.y);
  EXPECT_EQ(Log(), std::vector<std::string>{"view:7101"});
  CXTPControl* three = main->m_pToolBar->GetControl(2);
  CPoint p3 = three->GetRect().CenterPoint();
  EXPECT_EQ(pixel(main->m_pToolBar->m_hWnd, p3.x, p3.y), RGB(0, 0, 255));
  CTestView::s_enable3 = FALSE;
  Settle();
  EXPECT_FALSE(three->GetEnabled());
  COLORREF grey = pixel(main->m_pToolBar->m_hWnd, p3.x, p3.y);
  EXPECT_EQ(GetRValue(grey), GetGValue(grey));
  EXPECT_EQ(GetGValue(grey), GetBValue(grey));
  // The status bar shows the message line and its indicator's text.
  main->SetMessageText("Ready to trade");
  EXPECT_EQ(main->m_status.GetPaneText(0), "Ready to trade");
  EXPECT_EQ(main->m_status.GetPaneText(1), "IND");
  snapshot(main->m_hWnd, std::string(KO_BUILD_DIR) + "/toolkit_frame_panes.png");
  main->DestroyWindow();
}

TEST_F(ToolkitDockingTest, PanesDockAtTheEdgesOrBesideANeighbourAndTheClientTakesTheRest) {
  CTestApp app;
  CDockMain* main = MakeFrame(app);
  ASSERT_NE(main, nullptr);
  CXTPDockingPaneManager& m = main->m_panes;
  CXTPDockingPane* a = m.CreatePane(kPaneA, CRect(0, 0, 200, 300), xtpPaneDockLeft);
  CXTPDockingPane* b = m.CreatePane(kPaneB, CRect(0, 0, 200, 120), xtpPaneDockBottom, a);
  CXTPDockingPane* c = m.CreatePane(kPaneC, CRect(0, 0, 150, 100), xtpPaneDockRight);
  Settle();
  CRect free = Free(main);
  CRect ra = Container(main, a), rb = Container(main, b), rc = Container(main, c);
  CRect mdi = InFrame(main, main->m_hWndMDIClient);
  // A and B share the left column (B below A, 120 high); C on the right.
  EXPECT_EQ(ra.left, free.left);
  EXPECT_EQ(ra.right, free.left + 200);
  EXPECT_EQ(rb.left, ra.left);
  EXPECT_EQ(rb.right, ra.right);
  EXPECT_EQ(ra.top, free.top);
  EXPECT_EQ(rb.bottom, free.bottom);
  EXPECT_EQ(rb.top, ra.bottom + 4);
  EXPECT_EQ(rc, CRect(free.right - 150, free.top, free.right, free.bottom));
  EXPECT_EQ(mdi, CRect(ra.right + 4, free.top, rc.left - 4, free.bottom));
  EXPECT_EQ(m.FindPane(kPaneB), b);
  EXPECT_EQ(b->GetDockingDirection(), xtpPaneDockLeft);
  EXPECT_EQ(c->GetDockingDirection(), xtpPaneDockRight);
  // A pane attached to a neighbour becomes a tab of its container.
  m.AttachPane(c, a);
  Settle();
  EXPECT_EQ(c->GetParentContainer(), a->GetParentContainer());
  EXPECT_TRUE(c->IsSelected());
  EXPECT_FALSE(a->IsSelected());
  EXPECT_EQ(InFrame(main, main->m_hWndMDIClient).right, free.right);
  m.ShowPane(kPaneA);
  EXPECT_TRUE(a->IsSelected());
  EXPECT_TRUE(::IsWindowVisible(a->GetHwndChild()));
  EXPECT_FALSE(::IsWindowVisible(c->GetHwndChild()));
  main->DestroyWindow();
}

TEST_F(ToolkitDockingTest, TheCloseButtonAsksTheSiteClosesAndShowPaneBringsThePaneBack) {
  CTestApp app;
  CDockMain* main = MakeFrame(app);
  CXTPDockingPaneManager& m = main->m_panes;
  CXTPDockingPane* a = m.CreatePane(kPaneA, CRect(0, 0, 200, 300), xtpPaneDockRight);
  a->SetTitle("Orders");
  Settle();
  auto clickClose = [&] {
    CXTPDockingPaneTabbedContainer* c = a->GetParentContainer();
    CXTPDockingPaneCaptionButton* close = nullptr;
    CRect rc;
    c->GetClientRect(&rc);
    for (int x = rc.right - 1; x > rc.right - 40 && !close; --x) {
      CXTPDockingPaneCaptionButton* b = c->HitTestCaptionButton(CPoint(x, 6));
      if (b && b->GetID() == XTP_IDS_DOCKINGPANE_CLOSE) close = b;
    }
    ASSERT_NE(close, nullptr);
    CPoint at = close->GetRect().CenterPoint();
    click(c->m_hWnd, at.x, at.y);
  };
  // The site refuses: nothing happens.
  CDockMain::s_cancelClose = true;
  Log().clear();
  clickClose();
  EXPECT_EQ(Log(), std::vector<std::string>{ActionName(xtpPaneActionClosing)});
  EXPECT_FALSE(a->IsClosed());
  // Agreed: closing, closed, then the close notice. (Later, so that the
  // second click is not a double click.)
  CDockMain::s_cancelClose = false;
  advance(1000);
  Log().clear();
  clickClose();
  EXPECT_EQ(Log(), (std::vector<std::string>{ActionName(xtpPaneActionClosing), ActionName(xtpPaneActionClosed),
                                             "closepane:7201"}));
  EXPECT_TRUE(a->IsClosed());
  EXPECT_TRUE(m.IsPaneClosed(kPaneA));
  Settle();
  CRect free = Free(main);
  EXPECT_EQ(InFrame(main, main->m_hWndMDIClient), free);
  // Shown again: docked on its side with its size, without notices.
  Log().clear();
  m.ShowPane(kPaneA);
  Settle();
  EXPECT_FALSE(a->IsClosed());
  EXPECT_EQ(Container(main, a), CRect(free.right - 200, free.top, free.right, free.bottom));
  EXPECT_TRUE(Log().empty());
  main->DestroyWindow();
}

TEST_F(ToolkitDockingTest, AHiddenPaneLivesInItsSideStripSlidesOutAndGoesBackWhenLeft) {
  CTestApp app;
  CDockMain* main = MakeFrame(app);
  CXTPDockingPaneManager& m = main->m_panes;
  CXTPDockingPane* a = m.CreatePane(kPaneA, CRect(0, 0, 220, 300), xtpPaneDockLeft);
  a->SetTitle("Help");
  Settle();
  m.HidePane(a);
  Settle();
  EXPECT_TRUE(a->IsHidden());
  EXPECT_FALSE(a->IsClosed());
  EXPECT_TRUE(m.IsPaneHidden(kPaneA));
  CXTPDockingPaneAutoHidePanel* strip = m.GetLayout()->GetAutoHidePanel(xtpPaneDockLeft);
  ASSERT_NE(strip, nullptr);
  EXPECT_EQ(a->GetContainer(), strip);
  CRect free = Free(main), rs = InFrame(main, strip->m_hWnd), mdi = InFrame(main, main->m_hWndMDIClient);
  EXPECT_EQ(rs.left, free.left);
  EXPECT_EQ(mdi.left, rs.right);
  EXPECT_EQ(mdi.right, free.right);
  // ShowPane slides it out over the client, as wide as it was docked.
  m.ShowPane(a, FALSE);
  Settle();
  ASSERT_NE(strip->GetActivePane(), nullptr);
  CRect out = InFrame(main, strip->GetActiveWnd()->m_hWnd);
  EXPECT_EQ(out, CRect(mdi.left, mdi.top, mdi.left + 220, mdi.bottom));
  EXPECT_TRUE(a->IsHidden());
  EXPECT_TRUE(::IsWindowVisible(a->GetHwndChild()));
  // With neither the focus nor the mouse in it, it goes back.
  main->SetFocus();
  move(main->m_hWndMDIClient, 500, 300);
  advance(500);
  EXPECT_EQ(strip->GetActivePane(), nullptr);
  EXPECT_FALSE(::IsWindowVisible(a->GetHwndChild()));
  // Docked again, the strip goes.
  m.DockPane(a, xtpPaneDockLeft);
  Settle();
  EXPECT_FALSE(a->IsHidden());
  EXPECT_EQ(Container(main, a).Width(), 220);
  EXPECT_FALSE(::IsWindow(strip->GetSafeHwnd()));
  main->DestroyWindow();
}

TEST_F(ToolkitDockingTest, ADoubleClickOnTheCaptionFloatsThePaneAndOnTheFrameDocksItBack) {
  CTestApp app;
  CDockMain* main = MakeFrame(app);
  CXTPDockingPaneManager& m = main->m_panes;
  CXTPDockingPane* a = m.CreatePane(kPaneA, CRect(0, 0, 200, 300), xtpPaneDockBottom);
  a->SetTitle("Report");
  Settle();
  Log().clear();
  CXTPDockingPaneTabbedContainer* c = a->GetParentContainer();
  double_click(c->m_hWnd, 30, 6);
  Settle();
  EXPECT_TRUE(a->IsFloating());
  EXPECT_EQ(Log(), (std::vector<std::string>{ActionName(xtpPaneActionFloating), ActionName(xtpPaneActionFloated)}));
  auto* mini = dynamic_cast<CXTPDockingPaneMiniWnd*>(a->GetParentContainer()->GetContainer());
  ASSERT_NE(mini, nullptr);
  EXPECT_TRUE(mini->IsWindowVisible());
  CString caption;
  mini->GetWindowText(caption);
  EXPECT_EQ(caption, "Report");
  EXPECT_EQ(InFrame(main, main->m_hWndMDIClient), Free(main));
  // Collapsed to its caption and expanded again.
  CRect full;
  mini->GetWindowRect(&full);
  mini->Collapse();
  CRect small;
  mini->GetWindowRect(&small);
  EXPECT_LT(small.Height(), full.Height());
  mini->Expand();
  mini->GetWindowRect(&small);
  EXPECT_EQ(small.Height(), full.Height());
  // The frame's caption docks it back at the bottom.
  Log().clear();
  mini->SendMessage(WM_NCLBUTTONDBLCLK, HTCAPTION, 0);
  Settle();
  EXPECT_FALSE(a->IsFloating());
  EXPECT_EQ(a->GetDockingDirection(), xtpPaneDockBottom);
  EXPECT_EQ(Log(), (std::vector<std::string>{ActionName(xtpPaneActionDocking), ActionName(xtpPaneActionDocked)}));
  EXPECT_EQ(Container(main, a).Height(), 300);
  main->DestroyWindow();
}

TEST_F(ToolkitDockingTest, ALayoutSavedInTheProfileComesBack) {
  CTestApp app;
  app.SetRegistryKey("KoTestPanes");
  CDockMain* main = MakeFrame(app);
  CXTPDockingPaneManager& m = main->m_panes;
  CXTPDockingPane* a = m.CreatePane(kPaneA, CRect(0, 0, 210, 300), xtpPaneDockLeft);
  CXTPDockingPane* b = m.CreatePane(kPaneB, CRect(0, 0, 200, 130), xtpPaneDockTop, a);
  CXTPDockingPane* c = m.CreatePane(kPaneC, CRect(0, 0, 160, 100), xtpPaneDockRight);
  m.HidePane(c);
  Settle();
  CRect ra = Container(main, a), rb = Container(main, b);
  m.GetLayout()->Save("PaneTest");
  // Everything elsewhere...
  m.ClosePane(a);
  m.DockPane(b, xtpPaneDockRight);
  m.ShowPane(c);
  m.DockPane(c, xtpPaneDockBottom);
  Settle();
  // ... and back.
  ASSERT_TRUE(m.GetLayout()->Load("PaneTest"));
  Settle();
  EXPECT_FALSE(a->IsClosed());
  EXPECT_TRUE(c->IsHidden());
  EXPECT_EQ(Container(main, a), ra);
  EXPECT_EQ(Container(main, b), rb);
  // A copy of the layout applied later does the same.
  CXTPDockingPaneLayout* copy = m.CreateLayout();
  m.GetLayout(copy);
  m.ClosePane(b);
  m.SetLayout(copy);
  Settle();
  EXPECT_EQ(Container(main, b), rb);
  delete copy;
  main->DestroyWindow();
}

TEST_F(ToolkitDockingTest, TheProgramsPaneClassesComeFromOnCreatePaneAndItsStripTakesNoRoom) {
  CTestApp app;
  CMyManager::s_own = true;
  CDockMain* main = MakeFrame(app);
  CXTPDockingPaneManager& m = main->m_panes;
  CXTPDockingPane* a = m.CreatePane(kPaneA, CRect(0, 0, 200, 300), xtpPaneDockRight);
  EXPECT_NE(dynamic_cast<CMyPane*>(a), nullptr);
  a->Hide();
  Settle();
  auto* strip = dynamic_cast<CFlatStrip*>(m.GetLayout()->GetAutoHidePanel(xtpPaneDockRight));
  ASSERT_NE(strip, nullptr);
  EXPECT_TRUE(a->IsHidden());
  EXPECT_EQ(InFrame(main, main->m_hWndMDIClient), Free(main));
  m.DestroyAll();
  EXPECT_EQ(m.FindPane(kPaneA), nullptr);
  EXPECT_TRUE(m.GetPaneList().empty());
  main->DestroyWindow();
}
