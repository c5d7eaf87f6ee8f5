// Frame windows: MDI creation and activation orders, command routing view
// -> document -> frame -> application, bar layout, the message line, idle
// command UI of bars, closing with save prompts, floating bars.
#include "frame_support.h"

using namespace frametest;
using namespace kotest;

namespace {

class FrameTest : public ResourceFixture {};

CTestDoc* NewDoc(CMultiDocTemplate* tmpl) { return static_cast<CTestDoc*>(tmpl->OpenDocumentFile(nullptr)); }

CTestChild* ChildOf(CDocument* doc) { return static_cast<CTestChild*>(FirstView(doc)->GetParentFrame()); }

}  // namespace

TEST_F(FrameTest, LoadFrameTakesTitleAndAcceleratorsOfItsResourceAndMakesTheMdiClient) {
  CTestApp app;
  CTestMain* main = MakeMainFrame(app);
  ASSERT_NE(main, nullptr);
  CString title;
  main->GetWindowText(title);
  EXPECT_EQ(title, "Ko Frame");
  ASSERT_NE(main->m_hWndMDIClient, nullptr);
  EXPECT_EQ(::GetDlgCtrlID(main->m_hWndMDIClient), AFX_IDW_PANE_FIRST);
  // The client fills the frame's client area when there are no bars.
  CRect client, mdi;
  main->GetClientRect(&client);
  ::GetWindowRect(main->m_hWndMDIClient, &mdi);
  main->ScreenToClient(&mdi);
  EXPECT_EQ(mdi, client);
  // Ctrl+K of the frame's table is ID_TEST_CMD1, which the frame handles.
  main->SetFocus();
  kotest::key('K', kotest::kCtrl);
  kotest::pump();
  EXPECT_EQ(Log(), std::vector<std::string>{"main:7101"});
  main->DestroyWindow();
}

TEST_F(FrameTest, NewDocumentsOpenInMdiChildrenThatActivateInOrder) {
  CTestApp app;
  CTestMain* main = MakeMainFrame(app);
  CMultiDocTemplate* tmpl = AddTemplate(app);
  CTestDoc* doc1 = NewDoc(tmpl);
  CTestDoc* doc2 = NewDoc(tmpl);
  ASSERT_TRUE(doc1 && doc2);
  kotest::pump();
  CTestChild* child1 = ChildOf(doc1);
  CTestChild* child2 = ChildOf(doc2);
  EXPECT_EQ(main->MDIGetActive(), child2);
  EXPECT_EQ(doc1->GetTitle(), "TestDoc1");
  EXPECT_EQ(doc2->GetTitle(), "TestDoc2");
  CString text;
  child2->GetWindowText(text);
  EXPECT_EQ(text, "TestDoc2");
  main->GetWindowText(text);
  EXPECT_EQ(text, "TestDoc2 - Ko Frame");

  MessageRecorder rec{child1->m_hWnd, child2->m_hWnd};
  rec.ignore({WM_GETTEXT, WM_GETTEXTLENGTH, WM_PAINT, WM_NCPAINT, WM_ERASEBKGND, WM_IDLEUPDATECMDUI, WM_GETICON,
              WM_SETTEXT, WM_GETMINMAXINFO, WM_NCCALCSIZE, WM_MOVE, WM_CHILDACTIVATE});
  main->MDIActivate(child1);
  HWND h1 = child1->m_hWnd, h2 = child2->m_hWnd;
  EXPECT_SEQUENCE(rec, h1,
                  std::vector<Expect>{{WM_NCACTIVATE, kWParam, 0, 0, h2},
                   {WM_MDIACTIVATE, kWParam | kLParam, WPARAM(h2), LPARAM(h1), h2},
                   {WM_WINDOWPOSCHANGING, kSent, 0, 0, h1},
                   {WM_WINDOWPOSCHANGED, kSent, 0, 0, h1},
                   {WM_NCACTIVATE, kWParam, 1, 0, h1},
                   {WM_KILLFOCUS, kOptional, 0, 0, h2},
                   {WM_SETFOCUS, kSent, 0, 0, h1},
                   {WM_KILLFOCUS, kOptional, 0, 0, h1},  // on to its view
                   {WM_MDIACTIVATE, kWParam | kLParam, WPARAM(h2), LPARAM(h1), h1}});
  EXPECT_EQ(main->MDIGetActive(), child1);
  // The active view of the active child has the focus.
  EXPECT_EQ(CWnd::GetFocus(), FirstView(doc1));
  main->GetWindowText(text);
  EXPECT_EQ(text, "TestDoc1 - Ko Frame");
  main->DestroyWindow();
}

TEST_F(FrameTest, MdiNextCyclesAndClosingTheActiveChildActivatesTheOneBefore) {
  CTestApp app;
  CTestMain* main = MakeMainFrame(app);
  CMultiDocTemplate* tmpl = AddTemplate(app);
  CTestDoc* d[3] = {NewDoc(tmpl), NewDoc(tmpl), NewDoc(tmpl)};
  CTestChild* c[3] = {ChildOf(d[0]), ChildOf(d[1]), ChildOf(d[2])};
  EXPECT_EQ(main->MDIGetActive(), c[2]);
  main->MDINext();
  EXPECT_EQ(main->MDIGetActive(), c[0]);
  main->MDIPrev();
  EXPECT_EQ(main->MDIGetActive(), c[2]);
  // Closing the active child: its document goes, the one activated before it comes back.
  c[2]->SendMessage(WM_CLOSE);
  kotest::pump();
  EXPECT_EQ(main->MDIGetActive(), c[0]);
  EXPECT_EQ(tmpl->m_docList.GetCount(), 2);
  EXPECT_NE(std::find(Log().begin(), Log().end(), "doc:deleted"), Log().end());
  main->DestroyWindow();
}

TEST_F(FrameTest, MaximisedChildFillsTheClientAndCascadeAndTileArrangeTheChildren) {
  CTestApp app;
  CTestMain* main = MakeMainFrame(app);
  CMultiDocTemplate* tmpl = AddTemplate(app);
  CTestChild* a = ChildOf(NewDoc(tmpl));
  CTestChild* b = ChildOf(NewDoc(tmpl));
  CRect client;
  ::GetClientRect(main->m_hWndMDIClient, &client);
  main->MDITile(MDITILE_VERTICAL);
  CRect ra, rb;
  a->GetWindowRect(&ra);
  b->GetWindowRect(&rb);
  EXPECT_EQ(ra.Width() + rb.Width(), client.Width());
  EXPECT_EQ(ra.Height(), client.Height());
  EXPECT_EQ(rb.top, ra.top);
  main->MDICascade();
  a->GetWindowRect(&ra);
  b->GetWindowRect(&rb);
  EXPECT_EQ(rb.left - ra.left, 24);
  BOOL maximized = FALSE;
  main->MDIMaximize(b);
  EXPECT_EQ(main->MDIGetActive(&maximized), b);
  EXPECT_TRUE(maximized);
  CRect inner;
  b->GetClientRect(&inner);
  EXPECT_EQ(inner.Size(), client.Size());
  main->MDIRestore(b);
  EXPECT_FALSE(b->IsZoomed());
  main->DestroyWindow();
}

TEST_F(FrameTest, CommandsRouteThroughViewDocumentFramesAndApplication) {
  CTestApp app;
  CTestMain* main = MakeMainFrame(app);
  CMultiDocTemplate* tmpl = AddTemplate(app);
  NewDoc(tmpl);
  struct Case {
    UINT id;
    std::string handler;
  } cases[] = {
      {ID_TEST_CMD1, "view:7101"},   // the view before its document and the frames
      {ID_TEST_CMD2, "doc:7102"},    // the document before the child and main frames
      {ID_TEST_CMD3, "app:7103"},    // only the application handles it
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.id);
    Log().clear();
    main->SendMessage(WM_COMMAND, c.id);
    EXPECT_EQ(Log(), std::vector<std::string>{c.handler});
  }
  // Without a child the main frame's own handlers answer.
  main->MDIGetActive()->SendMessage(WM_CLOSE);
  kotest::pump();
  Log().clear();
  main->SendMessage(WM_COMMAND, ID_TEST_CMD2);
  EXPECT_EQ(Log(), std::vector<std::string>{"main:7102"});
  main->DestroyWindow();
}

TEST_F(FrameTest, ADisabledCommandIsNotRouted) {
  CTestApp app;
  CTestMain* main = MakeMainFrame(app);
  NewDoc(AddTemplate(app));
  CTestView::s_enable3 = FALSE;
  main->SendMessage(WM_COMMAND, ID_TEST_CMD3);
  CTestView::s_enable3 = TRUE;
  EXPECT_TRUE(Log().empty() || Log().back() != "app:7103");
  main->SendMessage(WM_COMMAND, ID_TEST_CMD3);
  EXPECT_EQ(Log().back(), "app:7103");
  main->DestroyWindow();
}

TEST_F(FrameTest, StatusBarShowsTheMessageLineAndIndicatorsUpdatedAtIdle) {
  CTestApp app;
  CTestMain* main = MakeMainFrame(app);
  CStatusBar bar;
  static const UINT indicators[] = {ID_SEPARATOR, ID_INDICATOR_TEST};
  ASSERT_TRUE(bar.Create(main));
  ASSERT_TRUE(bar.SetIndicators(indicators, 2));
  main->RecalcLayout();
  kotest::pump();
  // The idle message string and a command's status text.
  main->SetMessageText(AFX_IDS_IDLEMESSAGE);
  EXPECT_EQ(bar.GetPaneText(0), "就緒");
  main->SetMessageText(ID_TEST_CMD2);
  EXPECT_EQ(bar.GetPaneText(0), "Run command two");
  main->SetMessageText("free text");
  CString text;
  bar.GetWindowText(text);
  EXPECT_EQ(text, "free text");
  EXPECT_EQ(bar.GetPaneText(1), "INDIC");
  // No handler for the indicator: it stays enabled (panes are not disabled for that).
  EXPECT_FALSE(bar.GetPaneStyle(1) & SBPS_DISABLED);
  // The bar sits at the bottom; the MDI client ends above it.
  CRect client, sb, mdi;
  main->GetClientRect(&client);
  bar.GetWindowRect(&sb);
  main->ScreenToClient(&sb);
  ::GetWindowRect(main->m_hWndMDIClient, &mdi);
  main->ScreenToClient(&mdi);
  EXPECT_EQ(sb.bottom, client.bottom);
  EXPECT_EQ(sb.Width(), client.Width());
  EXPECT_EQ(mdi.bottom, sb.top);
  // Hiding the bar gives its room back.
  main->ShowControlBar(&bar, FALSE, FALSE);
  ::GetWindowRect(main->m_hWndMDIClient, &mdi);
  main->ScreenToClient(&mdi);
  EXPECT_EQ(mdi.bottom, client.bottom);
  main->DestroyWindow();
}

TEST_F(FrameTest, DialogBarTakesItsTemplateHeightAndSendsItsButtonsToTheFrame) {
  CTestApp app;
  CTestMain* main = MakeMainFrame(app);
  NewDoc(AddTemplate(app));
  auto* bar = new CDialogBar;
  bar->m_bAutoDelete = TRUE;
  ASSERT_TRUE(bar->Create(main, IDD_TESTBAR, WS_VISIBLE | CBRS_TOP, AFX_IDW_DIALOGBAR));
  main->RecalcLayout();
  kotest::pump();
  EXPECT_EQ(main->GetControlBar(AFX_IDW_DIALOGBAR), bar);
  CRect rb, mdi;
  bar->GetWindowRect(&rb);
  main->ScreenToClient(&rb);
  ::GetWindowRect(main->m_hWndMDIClient, &mdi);
  main->ScreenToClient(&mdi);
  EXPECT_EQ(rb.top, 0);
  EXPECT_EQ(rb.Height(), bar->m_sizeDefault.cy);
  EXPECT_EQ(mdi.top, rb.bottom);
  // A button without a handler anywhere is disabled at idle.
  CWnd* button = bar->GetDlgItem(ID_TEST_BARBTN);
  ASSERT_NE(button, nullptr);
  EXPECT_FALSE(button->IsWindowEnabled());
  main->DestroyWindow();
}

TEST_F(FrameTest, FloatingBarSitsInAMiniFrameThatHidesWithIt) {
  CTestApp app;
  CTestMain* main = MakeMainFrame(app);
  main->EnableDocking(CBRS_ALIGN_ANY);
  auto* bar = new CDialogBar;
  bar->m_bAutoDelete = TRUE;
  ASSERT_TRUE(bar->Create(main, IDD_TESTBAR, WS_VISIBLE | CBRS_TOP | CBRS_SIZE_DYNAMIC, AFX_IDW_DIALOGBAR + 1));
  bar->SetWindowText("浮動");
  bar->EnableDocking(0);
  main->FloatControlBar(bar, CPoint(300, 200), CBRS_ALIGN_TOP);
  kotest::pump();
  ASSERT_TRUE(bar->IsFloating());
  CFrameWnd* mini = bar->GetDockingFrame();
  ASSERT_NE(mini, main);
  EXPECT_TRUE(mini->IsKindOf(RUNTIME_CLASS(CMiniDockFrameWnd)));
  EXPECT_EQ(mini->GetDlgItem(AFX_IDW_DOCKBAR_FLOAT), bar->GetParent());
  EXPECT_TRUE(mini->IsWindowVisible());
  CString caption;
  mini->GetWindowText(caption);
  EXPECT_EQ(caption, "浮動");
  CRect wr;
  mini->GetWindowRect(&wr);
  EXPECT_EQ(wr.TopLeft(), CPoint(300, 200));
  main->ShowControlBar(bar, FALSE, FALSE);
  EXPECT_FALSE(mini->IsWindowVisible());
  main->ShowControlBar(bar, TRUE, FALSE);
  EXPECT_TRUE(mini->IsWindowVisible());
  // Docking it at the bottom takes it out of the mini frame, which goes.
  bar->EnableDocking(CBRS_ALIGN_ANY);
  bar->SetBarStyle((bar->GetBarStyle() & ~CBRS_ALIGN_ANY) | CBRS_ALIGN_BOTTOM);
  main->DockControlBar(bar, AFX_IDW_DOCKBAR_BOTTOM);
  kotest::pump();
  EXPECT_FALSE(bar->IsFloating());
  EXPECT_EQ(bar->GetDockingFrame(), main);
  main->DestroyWindow();
}

TEST_F(FrameTest, ClosingTheMainFrameAsksToSaveModifiedDocuments) {
  struct Case {
    int answer;
    bool closed;
  } cases[] = {{IDCANCEL, false}, {IDNO, true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.answer);
    CTestApp app;
    CTestMain* main = MakeMainFrame(app);
    CTestDoc* doc = NewDoc(AddTemplate(app));
    doc->SetModifiedFlag();
    HWND h = main->m_hWnd;
    kotest::ScriptMessageBox("TestDoc1", c.answer);
    main->SendMessage(WM_CLOSE);
    kotest::pump();
    EXPECT_EQ(kotest::PendingScripts(), 0u);
    EXPECT_EQ(!::IsWindow(h), c.closed);
    if (::IsWindow(h)) {
      doc->SetModifiedFlag(FALSE);
      main->DestroyWindow();
    }
  }
}

TEST_F(FrameTest, IdleUpdateOfTheTitleAndDelayedLayout) {
  CTestApp app;
  CTestMain* main = MakeMainFrame(app);
  CTestDoc* doc = NewDoc(AddTemplate(app));
  doc->SetTitle("Renamed");
  CString text;
  main->GetWindowText(text);
  EXPECT_EQ(text, "Renamed - Ko Frame");
  // A second frame on the same document numbers both.
  main->SendMessage(WM_COMMAND, ID_WINDOW_NEW);
  kotest::pump();
  EXPECT_EQ(doc->m_viewList.GetCount(), 2);
  main->MDIGetActive()->GetWindowText(text);
  EXPECT_EQ(text, "Renamed:2");
  main->DestroyWindow();
}
