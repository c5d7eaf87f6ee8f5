// Command bars on an MDI frame: toolbar clicks routed to the active view,
// command UI greying buttons at idle, the menu bar and its keyboard loop,
// controls the site supplies, combo boxes and edits, overflow, bar state and
// pop-up menus.
#include "frame_support.h"
#include "toolkit/toolkit.h"

using namespace frametest;
using namespace kotest;

namespace {

// An MDI frame with a menu bar and one toolbar; it answers the bars'
// create-control request for ID_TEST_MENU_C with a combo box and logs the
// controls' execute notifications.
class CBarsMain : public CXTPMDIFrameWnd {
  DECLARE_DYNCREATE(CBarsMain)
 public:
  CXTPToolBar* m_pToolBar = nullptr;
  static inline bool s_comboForC = false;

  int OnCreate(LPCREATESTRUCT lpcs) {
    if (CXTPMDIFrameWnd::OnCreate(lpcs) == -1) return -1;
    if (!InitCommandBars()) return -1;
    CXTPCommandBars* bars = GetCommandBars();
    if (!bars->SetMenu("Menu Bar", IDR_TESTMENUBAR)) return -1;
    m_pToolBar = bars->Add("Standard", xtpBarTop);
    if (!m_pToolBar || !m_pToolBar->LoadToolBar(IDR_TESTTOOLBAR)) return -1;
    return 0;
  }
  int OnCreateControl(LPCREATECONTROLSTRUCT lpCreateControl) {
    if (s_comboForC && lpCreateControl->nID == ID_TEST_MENU_C && lpCreateControl->bToolBar) {
      auto* combo = new CXTPControlComboBox;
      combo->SetWidth(120);
      lpCreateControl->pControl = combo;
      Note("create:combo");
      return TRUE;
    }
    return FALSE;
  }
  void OnExecute(NMHDR* pNMHDR, LRESULT* pResult) {
    auto* nm = reinterpret_cast<NMXTPCONTROL*>(pNMHDR);
    Note("execute:" + std::to_string(nm->hdr.idFrom) + ":" + std::string(LPCTSTR(nm->pControl->GetCaption())));
    *pResult = 1;
  }
  afx_msg void OnCmd1() { Note("main:7101"); }
  afx_msg void OnMenuA() { Note("main:7106"); }
  afx_msg void OnUpdateMenuC(CCmdUI* pCmdUI) { pCmdUI->Enable(TRUE); }
  DECLARE_MESSAGE_MAP()
};

IMPLEMENT_DYNCREATE(CBarsMain, CXTPMDIFrameWnd)
BEGIN_MESSAGE_MAP(CBarsMain, CXTPMDIFrameWnd)
ON_WM_CREATE()
ON_XTP_CREATECONTROL()
ON_XTP_EXECUTE(ID_TEST_MENU_C, &CBarsMain::OnExecute)
ON_COMMAND(ID_TEST_CMD1, &CBarsMain::OnCmd1)
ON_COMMAND(ID_TEST_MENU_A, &CBarsMain::OnMenuA)
ON_UPDATE_COMMAND_UI(ID_TEST_MENU_C, &CBarsMain::OnUpdateMenuC)
END_MESSAGE_MAP()

class ToolkitBarsTest : public ResourceFixture {
 protected:
  void SetUp() override {
    ResourceFixture::SetUp();
    CTestView::s_enable3 = TRUE;
    CBarsMain::s_comboForC = false;
  }
  CBarsMain* MakeFrame(CWinApp& app, CRect rc = CRect(0, 0, 800, 600)) {
    auto* frame = new CBarsMain;
    if (!frame->LoadFrame(IDR_TESTMAIN, WS_OVERLAPPEDWINDOW | FWS_ADDTOTITLE)) return nullptr;
    frame->MoveWindow(&rc);
    app.m_pMainWnd = frame;
    frame->ShowWindow(SW_SHOW);
    frame->SetForegroundWindow();
    frame->RecalcLayout();
    kotest::pump();
    return frame;
  }
  static CPoint Center(CXTPControl* c) { return c->GetRect().CenterPoint(); }
  static void ClickControl(CXTPControl* c) {
    CPoint p = Center(c);
    click(c->GetParent()->m_hWnd, p.x, p.y);
  }
};

// The idle update at the end of a pump invalidates; the next one paints.
void Settle() {
  kotest::pump();
  kotest::pump();
}

bool IsGrey(COLORREF c) {
  return GetRValue(c) == GetGValue(c) && GetGValue(c) == GetBValue(c);
}

}  // namespace

TEST_F(ToolkitBarsTest, ToolbarButtonRunsTheActiveViewsHandlerAndAnUpdateHandlerGreysIt) {
  CTestApp app;
  CBarsMain* main = MakeFrame(app);
  ASSERT_NE(main, nullptr);
  CMultiDocTemplate* tmpl = AddTemplate(app);
  ASSERT_NE(tmpl->OpenDocumentFile(nullptr), nullptr);
  kotest::pump();
  // The menu bar replaced the frame's window menu.
  EXPECT_EQ(::GetMenu(main->m_hWnd), nullptr);
  CXTPToolBar* bar = main->m_pToolBar;
  ASSERT_EQ(bar->GetControlCount(), 3);
  CXTPControl* one = bar->GetControl(0);
  CXTPControl* three = bar->FindControl(xtpControlButton, ID_TEST_CMD3, TRUE, FALSE);
  ASSERT_NE(three, nullptr);
  EXPECT_TRUE(three->GetBeginGroup());

  // The view handles ID_TEST_CMD1 before the document and the frame.
  Log().clear();
  ClickControl(one);
  EXPECT_EQ(Log(), std::vector<std::string>{"view:7101"});

  // Enabled, the third button shows its blue icon; the view's update
  // handler disables it at idle and it turns grey.
  CPoint p = Center(three);
  COLORREF before = pixel(bar->m_hWnd, p.x, p.y);
  EXPECT_EQ(before, RGB(0, 0, 255));
  CTestView::s_enable3 = FALSE;
  Settle();
  EXPECT_FALSE(three->GetEnabled());
  COLORREF after = pixel(bar->m_hWnd, p.x, p.y);
  EXPECT_NE(after, before);
  EXPECT_TRUE(IsGrey(after));
  snapshot(main->m_hWnd, std::string(KO_BUILD_DIR) + "/toolkit_bars_frame.png");
  // A disabled button does nothing when clicked.
  Log().clear();
  ClickControl(three);
  EXPECT_TRUE(Log().empty());
  // Enabled again at the next idle.
  CTestView::s_enable3 = TRUE;
  Settle();
  EXPECT_TRUE(three->GetEnabled());
  EXPECT_EQ(pixel(bar->m_hWnd, p.x, p.y), RGB(0, 0, 255));
  main->DestroyWindow();
}

TEST_F(ToolkitBarsTest, MenuBarOpensItsPopupAndTheKeyboardChoosesAnItem) {
  CTestApp app;
  CBarsMain* main = MakeFrame(app);
  ASSERT_NE(main, nullptr);
  CXTPMenuBar* menu = main->GetCommandBars()->GetMenuBar();
  ASSERT_NE(menu, nullptr);
  ASSERT_EQ(menu->GetControlCount(), 3);
  auto* file = dynamic_cast<CXTPControlPopup*>(menu->GetControl(0));
  ASSERT_NE(file, nullptr);
  EXPECT_EQ(file->GetCaption(), "&File");
  // Click on File, then Down Return: the first item (One) runs. The input
  // waits in the queue while the menu loop runs.
  CPoint at = to_screen(menu->m_hWnd, Center(file).x, Center(file).y);
  ko::InjectMouseMove(at);
  ko::InjectMouseButton(ko::MouseButton(kLeft), true, at);
  ko::InjectMouseButton(ko::MouseButton(kLeft), false, at);
  for (UINT vk : {UINT(VK_DOWN), UINT(VK_RETURN)}) {
    ko::InjectKey(WORD(vk), true);
    ko::InjectKey(WORD(vk), false);
  }
  kotest::pump();
  EXPECT_FALSE(file->GetPopuped());
  EXPECT_EQ(Log(), std::vector<std::string>{"main:7101"});
  // A sub-menu through the script: "More" > "A".
  Log().clear();
  ScriptPopupMenu(ID_TEST_MENU_A);
  ClickControl(file);
  EXPECT_EQ(PendingScripts(), 0u);
  EXPECT_EQ(Log(), std::vector<std::string>{"main:7106"});
  main->DestroyWindow();
}

TEST_F(ToolkitBarsTest, TheSiteSuppliesAComboWhoseListChoosesAnEntry) {
  CTestApp app;
  CBarsMain::s_comboForC = true;
  CBarsMain* main = MakeFrame(app);
  ASSERT_NE(main, nullptr);
  static const UINT ids[] = {ID_TEST_CMD1, 0, ID_TEST_MENU_C};
  CXTPToolBar* bar = main->m_pToolBar;
  ASSERT_TRUE(bar->SetButtons(ids, 3));
  kotest::pump();
  EXPECT_EQ(Log(), std::vector<std::string>{"create:combo"});
  auto* combo = dynamic_cast<CXTPControlComboBox*>(bar->FindControl(ID_TEST_MENU_C));
  ASSERT_NE(combo, nullptr);
  EXPECT_EQ(combo->GetType(), xtpControlComboBox);
  EXPECT_TRUE(combo->GetBeginGroup());
  EXPECT_EQ(combo->GetRect().Width(), 120);
  for (const char* s : {"Taipei", "Hong Kong", "Shanghai"}) combo->AddString(s);
  combo->SetItemData(2, 86);
  EXPECT_EQ(combo->GetCount(), 3);
  EXPECT_EQ(combo->FindStringExact(-1, "Hong Kong"), 1);
  EXPECT_EQ(combo->GetCurSel(), -1);

  // A drop-down list combo: a click drops the list and tracks it; Down
  // Down Return picks the second entry and the control runs.
  Log().clear();
  CPoint at = to_screen(bar->m_hWnd, Center(combo).x, Center(combo).y);
  ko::InjectMouseMove(at);
  ko::InjectMouseButton(ko::MouseButton(kLeft), true, at);
  ko::InjectMouseButton(ko::MouseButton(kLeft), false, at);
  for (UINT vk : {UINT(VK_DOWN), UINT(VK_DOWN), UINT(VK_RETURN)}) {
    ko::InjectKey(WORD(vk), true);
    ko::InjectKey(WORD(vk), false);
  }
  kotest::pump();
  EXPECT_EQ(combo->GetCurSel(), 1);
  EXPECT_EQ(combo->GetEditText(), "Hong Kong");
  EXPECT_FALSE(combo->GetDroppedState());
  EXPECT_EQ(Log(), std::vector<std::string>{"execute:7108:"});

  // Shown under the combo while dropped: a click on an entry chooses it.
  Log().clear();
  combo->OnSetPopup(TRUE);
  CXTPControlComboBoxList* list = combo->GetListBox();
  ASSERT_TRUE(list->IsWindowVisible());
  CRect lr, cr = combo->GetRect();
  list->GetWindowRect(&lr);
  bar->ClientToScreen(&cr);
  EXPECT_EQ(lr.top, cr.bottom);
  EXPECT_EQ(lr.left, cr.left);
  EXPECT_EQ(lr.Width(), 120);
  CRect item;
  ::SendMessage(list->m_hWnd, LB_GETITEMRECT, 2, reinterpret_cast<LPARAM>(&item));
  click(list->m_hWnd, item.CenterPoint().x, item.CenterPoint().y);
  EXPECT_EQ(combo->GetCurSel(), 2);
  EXPECT_EQ(combo->GetItemData(combo->GetCurSel()), 86u);
  EXPECT_FALSE(list->IsWindowVisible());
  EXPECT_EQ(Log(), std::vector<std::string>{"execute:7108:"});
  main->DestroyWindow();
}

TEST_F(ToolkitBarsTest, AnEditableComboTakesTypedTextEnterRunsItEscapePutsTheTextBack) {
  CTestApp app;
  CBarsMain::s_comboForC = true;
  CBarsMain* main = MakeFrame(app);
  static const UINT ids[] = {ID_TEST_MENU_C};
  CXTPToolBar* bar = main->m_pToolBar;
  ASSERT_TRUE(bar->SetButtons(ids, 1));
  auto* combo = dynamic_cast<CXTPControlComboBox*>(bar->FindControl(ID_TEST_MENU_C));
  ASSERT_NE(combo, nullptr);
  combo->SetDropDownListStyle(TRUE);
  combo->AddString("2330");
  combo->AddString("2317");
  kotest::pump();
  CXTPControlComboBoxEditCtrl* edit = combo->GetEditCtrl();
  ASSERT_NE(edit, nullptr);
  ASSERT_TRUE(edit->IsWindowVisible());
  EXPECT_EQ(edit->GetParent(), bar);
  // The field lies inside the box, left of the drop-down button.
  CRect er;
  edit->GetWindowRect(&er);
  bar->ScreenToClient(&er);
  EXPECT_TRUE(combo->GetRect().PtInRect(er.TopLeft()));
  EXPECT_LT(er.right, combo->GetRect().right - combo->GetThumbWidth());

  // A click in the field focuses it; typing changes the text and leaves no entry chosen.
  combo->SetCurSel(0);
  Log().clear();
  click(edit->m_hWnd, 4, er.Height() / 2);
  EXPECT_EQ(CWnd::GetFocus(), edit);
  EXPECT_TRUE(combo->IsFocused());
  ::SendMessage(edit->m_hWnd, EM_SETSEL, 0, -1);
  type_text("1101");
  EXPECT_EQ(combo->GetEditText(), "1101");
  EXPECT_EQ(combo->GetCurSel(), -1);
  // Escape puts back the text it had when it got the focus, and gives the focus back.
  key(VK_ESCAPE);
  EXPECT_EQ(combo->GetEditText(), "2330");
  EXPECT_EQ(combo->GetCurSel(), 0);
  EXPECT_FALSE(combo->IsFocused());
  EXPECT_NE(CWnd::GetFocus(), edit);
  // Typed again, Return runs the control.
  combo->SetFocused(TRUE);
  ::SendMessage(edit->m_hWnd, EM_SETSEL, 0, -1);
  type_text("2454");
  key(VK_RETURN);
  EXPECT_EQ(Log(), std::vector<std::string>{"execute:7108:"});
  EXPECT_EQ(combo->GetEditText(), "2454");
  // Alt+Down drops the list without taking the focus; Down moves through
  // it and shows the entry's text; Escape closes it.
  key(VK_DOWN, kAlt);
  EXPECT_TRUE(combo->GetDroppedState());
  EXPECT_EQ(CWnd::GetFocus(), edit);
  key(VK_DOWN);
  EXPECT_EQ(combo->GetEditText(), "2330");
  key(VK_DOWN);
  EXPECT_EQ(combo->GetEditText(), "2317");
  EXPECT_EQ(combo->GetCurSel(), 1);
  key(VK_ESCAPE);
  EXPECT_FALSE(combo->GetDroppedState());
  EXPECT_TRUE(combo->IsFocused());
  main->DestroyWindow();
}

TEST_F(ToolkitBarsTest, ControlsThatDoNotFitAreHiddenWithTheWrapFlagAndTheChevronOffersThem) {
  CTestApp app;
  CBarsMain* main = MakeFrame(app, CRect(0, 0, 300, 300));
  ASSERT_NE(main, nullptr);
  CXTPToolBar* bar = main->m_pToolBar;
  std::vector<UINT> ids(16, ID_TEST_CMD2);
  ids.back() = ID_TEST_CMD1;
  ASSERT_TRUE(bar->SetButtons(ids.data(), int(ids.size())));
  main->RecalcLayout();
  kotest::pump();
  CXTPControl* last = bar->GetControl(15);
  EXPECT_TRUE(last->GetHideFlags() & xtpHideWrap);
  EXPECT_FALSE(last->IsVisible());
  EXPECT_FALSE(bar->GetControl(0)->GetHideFlags() & xtpHideWrap);
  CRect client, rc;
  main->GetClientRect(&client);
  bar->GetWindowRect(&rc);
  EXPECT_LE(rc.Width(), client.Width());
  // The overflow menu at the bar's end lists the hidden ones; choosing one runs it.
  ScriptPopupMenu(ID_TEST_CMD1);
  bar->GetClientRect(&rc);
  Log().clear();
  click(bar->m_hWnd, rc.right - 4, rc.Height() / 2);
  EXPECT_EQ(PendingScripts(), 0u);
  EXPECT_EQ(Log(), std::vector<std::string>{"main:7101"});
  // Wider again: everything shows.
  main->MoveWindow(0, 0, 800, 300);
  main->RecalcLayout();
  kotest::pump();
  EXPECT_EQ(last->GetHideFlags() & xtpHideWrap, 0u);
  EXPECT_TRUE(last->IsVisible());
  main->DestroyWindow();
}

TEST_F(ToolkitBarsTest, BarStateSavedToTheProfileComesBack) {
  CTestApp app;
  app.SetRegistryKey("KoTestBars");
  CBarsMain* main = MakeFrame(app);
  ASSERT_NE(main, nullptr);
  CXTPCommandBars* bars = main->GetCommandBars();
  CXTPToolBar* bar = main->m_pToolBar;
  bar->SetBarID(IDR_TESTTOOLBAR);
  bar->SetVisible(FALSE);
  bars->SaveBarState("BarsTest");
  bar->SetVisible(TRUE);
  kotest::pump();
  EXPECT_TRUE(bar->IsVisible());
  bars->LoadBarState("BarsTest");
  kotest::pump();
  EXPECT_FALSE(bar->IsVisible());
  main->DestroyWindow();
}

TEST_F(ToolkitBarsTest, TrackPopupMenuReturnsTheCommandOrPostsIt) {
  CTestApp app;
  CBarsMain* main = MakeFrame(app);
  ASSERT_NE(main, nullptr);
  CMenu menu;
  ASSERT_TRUE(menu.CreatePopupMenu());
  menu.AppendMenu(MF_STRING, ID_TEST_MENU_A, "A");
  menu.AppendMenu(MF_SEPARATOR);
  menu.AppendMenu(MF_STRING, ID_TEST_CMD1, "One");
  struct Case {
    UINT flags;
    UINT scripted;
    UINT result;
    std::vector<std::string> log;
  } cases[] = {
      {TPM_RETURNCMD | TPM_NONOTIFY, ID_TEST_MENU_A, ID_TEST_MENU_A, {}},
      {TPM_RETURNCMD, 0, 0, {}},
      {TPM_RIGHTBUTTON, ID_TEST_CMD1, 1, {"main:7101"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.flags);
    Log().clear();
    ScriptPopupMenu(c.scripted);
    UINT r = CXTPCommandBars::TrackPopupMenu(&menu, c.flags, 100, 100, main, nullptr, nullptr, main->GetCommandBars());
    kotest::pump();
    EXPECT_EQ(r, c.result);
    EXPECT_EQ(Log(), c.log);
  }
  // Without a script the real loop runs: Down Down Return picks "One"
  // (the separator is skipped).
  Log().clear();
  for (UINT vk : {UINT(VK_DOWN), UINT(VK_DOWN), UINT(VK_RETURN)}) {
    ko::InjectKey(WORD(vk), true);
    ko::InjectKey(WORD(vk), false);
  }
  UINT r = CXTPCommandBars::TrackPopupMenu(&menu, TPM_RETURNCMD, 100, 100, main, nullptr, nullptr,
                                            main->GetCommandBars());
  EXPECT_EQ(r, UINT(ID_TEST_CMD1));
  main->DestroyWindow();
}
