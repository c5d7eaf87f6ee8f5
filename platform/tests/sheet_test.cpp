// Property sheets and wizards.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "afx.h"
#include "dialog_support.h"
#include "testkit/testkit.h"

using namespace kotest;
using dlgtest::ClickCenter;
using dlgtest::Text;

namespace {

std::vector<std::string> g_log;

class Page : public CPropertyPage {
 public:
  Page(UINT id, const char* name) : CPropertyPage(id), m_name(name) {}
  std::string m_name;
  CString m_text;
  int m_check = 0;
  bool refuseLeave = false;
  bool refuseCancel = false;
  int initCount = 0;
  DWORD wizButtons = 0;  // posted on activation when non-zero
  LRESULT nextResult = 0;
  BOOL finishResult = TRUE;

 protected:
  void DoDataExchange(CDataExchange* pDX) override {
    if (GetDlgItem(IDC_PAGE_EDIT)) DDX_Text(pDX, IDC_PAGE_EDIT, m_text);
    if (GetDlgItem(IDC_PAGE_CHECK)) DDX_Check(pDX, IDC_PAGE_CHECK, m_check);
  }
  BOOL OnInitDialog() override {
    ++initCount;
    g_log.push_back(m_name + ".init");
    return CPropertyPage::OnInitDialog();
  }
  BOOL OnSetActive() override {
    g_log.push_back(m_name + ".setactive");
    if (wizButtons) GetParent()->PostMessage(PSM_SETWIZBUTTONS, 0, wizButtons);
    return CPropertyPage::OnSetActive();
  }
  BOOL OnKillActive() override {
    g_log.push_back(m_name + ".killactive");
    if (refuseLeave) return FALSE;
    return CPropertyPage::OnKillActive();
  }
  void OnOK() override { g_log.push_back(m_name + ".ok"); }
  void OnCancel() override { g_log.push_back(m_name + ".cancel"); }
  BOOL OnQueryCancel() override {
    g_log.push_back(m_name + ".querycancel");
    return !refuseCancel;
  }
  LRESULT OnWizardNext() override {
    g_log.push_back(m_name + ".next");
    return nextResult;
  }
  LRESULT OnWizardBack() override {
    g_log.push_back(m_name + ".back");
    return 0;
  }
  BOOL OnWizardFinish() override {
    g_log.push_back(m_name + ".finish");
    return finishResult;
  }
};

class SheetTest : public dlgtest::ResourceFixture {
 protected:
  void SetUp() override {
    ResourceFixture::SetUp();
    g_log.clear();
  }
};

HWND TabOf(HWND sheet) { return ::GetDlgItem(sheet, AFX_IDC_TAB_CONTROL); }

void ClickTab(HWND sheet, int index) {
  HWND tab = TabOf(sheet);
  RECT r;
  ASSERT_TRUE(::SendMessage(tab, TCM_GETITEMRECT, WPARAM(index), reinterpret_cast<LPARAM>(&r)));
  click(tab, (r.left + r.right) / 2, (r.top + r.bottom) / 2);
}

TEST_F(SheetTest, OnlyVisitedPagesAreMadeAndOkReachesThemInOrder) {
  Page p1(IDD_PAGE1, "p1"), p2(IDD_PAGE2, "p2"), p3(IDD_PAGE3, "p3");
  CPropertySheet sheet("設定");
  sheet.AddPage(&p1);
  sheet.AddPage(&p2);
  sheet.AddPage(&p3);
  p2.m_text = "before";
  ScriptDialog(IDD_PAGE1, [&](HWND h) {
    EXPECT_NE(p1.m_hWnd, nullptr);
    EXPECT_EQ(p2.m_hWnd, nullptr);
    EXPECT_EQ(::GetFocus(), ::GetDlgItem(p1.m_hWnd, IDC_PAGE_EDIT));
    type_text("one");
    ClickTab(h, 1);
    EXPECT_NE(p2.m_hWnd, nullptr);
    EXPECT_TRUE(::IsWindowVisible(p2.m_hWnd));
    EXPECT_FALSE(::IsWindowVisible(p1.m_hWnd));
    EXPECT_EQ(sheet.GetActiveIndex(), 1);
    EXPECT_EQ(Text(::GetDlgItem(p2.m_hWnd, IDC_PAGE_EDIT)), "before");
    ::SetDlgItemText(p2.m_hWnd, IDC_PAGE_EDIT, "two");
    ClickCenter(::GetDlgItem(h, IDOK));
  });
  EXPECT_EQ(sheet.DoModal(), IDOK);
  EXPECT_EQ(p3.initCount, 0);
  EXPECT_EQ(p3.m_hWnd, nullptr);
  EXPECT_EQ(p1.m_text, "one");
  EXPECT_EQ(p2.m_text, "two");
  std::vector<std::string> want = {"p1.init", "p1.setactive", "p1.killactive", "p2.init", "p2.setactive",
                                   "p2.killactive", "p1.ok", "p2.ok"};
  EXPECT_EQ(g_log, want);
}

TEST_F(SheetTest, KillActiveMayRefuseTheSwitch) {
  Page p1(IDD_PAGE1, "p1"), p2(IDD_PAGE2, "p2");
  p1.refuseLeave = true;
  CPropertySheet sheet("設定");
  sheet.AddPage(&p1);
  sheet.AddPage(&p2);
  ScriptDialog(IDD_PAGE1, [&](HWND h) {
    ClickTab(h, 1);
    EXPECT_EQ(sheet.GetActiveIndex(), 0);
    EXPECT_EQ(::SendMessage(TabOf(h), TCM_GETCURSEL, 0, 0), 0);
    EXPECT_EQ(p2.m_hWnd, nullptr);
    // OK asks the same page first, so the sheet stays.
    ClickCenter(::GetDlgItem(h, IDOK));
    EXPECT_TRUE(::IsWindowVisible(h));
    p1.refuseLeave = false;
    ClickTab(h, 1);
    EXPECT_EQ(sheet.GetActiveIndex(), 1);
    ClickCenter(::GetDlgItem(h, IDCANCEL));
  });
  EXPECT_EQ(sheet.DoModal(), IDCANCEL);
  std::vector<std::string> want = {"p1.init",     "p1.setactive",  "p1.killactive", "p1.killactive",
                                   "p1.killactive", "p2.init",     "p2.setactive",  "p2.querycancel",
                                   "p1.cancel",   "p2.cancel"};
  EXPECT_EQ(g_log, want);
}

TEST_F(SheetTest, ButtonsKeepTheirStandardIdsAndApplyFollowsChanges) {
  Page p1(IDD_PAGE1, "p1"), p2(IDD_PAGE2, "p2");
  CPropertySheet sheet("設定");
  sheet.AddPage(&p1);
  sheet.AddPage(&p2);
  ScriptDialog(IDD_PAGE1, [&](HWND h) {
    HWND apply = ::GetDlgItem(h, ID_APPLY_NOW);
    ASSERT_NE(apply, nullptr);
    EXPECT_EQ(::GetDlgCtrlID(apply), 0x3021);
    EXPECT_NE(::GetDlgItem(h, IDHELP), nullptr);
    EXPECT_EQ(Text(::GetDlgItem(h, IDOK)), "確定");
    EXPECT_FALSE(::IsWindowEnabled(apply));
    p1.SetModified();
    EXPECT_TRUE(::IsWindowEnabled(apply));
    ClickCenter(apply);
    EXPECT_FALSE(::IsWindowEnabled(apply));
    EXPECT_TRUE(::IsWindowVisible(h));
    // The tab control gives its item rectangles.
    CTabCtrl* tab = sheet.GetTabControl();
    ASSERT_NE(tab, nullptr);
    EXPECT_EQ(tab->GetItemCount(), 2);
    CRect r0, r1;
    EXPECT_TRUE(tab->GetItemRect(0, &r0));
    EXPECT_TRUE(tab->GetItemRect(1, &r1));
    EXPECT_EQ(r0.right, r1.left);
    EXPECT_GT(r0.Width(), 0);
    char caption[64] = {};
    TCITEM ti{};
    ti.mask = TCIF_TEXT;
    ti.pszText = caption;
    ti.cchTextMax = sizeof(caption);
    tab->GetItem(1, &ti);
    EXPECT_STREQ(caption, "進階(&D)");
    key(VK_ESCAPE);
  });
  EXPECT_EQ(sheet.DoModal(), IDCANCEL);
  std::vector<std::string> want = {"p1.init", "p1.setactive", "p1.killactive", "p1.ok", "p1.querycancel", "p1.cancel"};
  EXPECT_EQ(g_log, want);
}

TEST_F(SheetTest, HeaderFlagsTakeApplyAndHelpAway) {
  Page p1(IDD_PAGE1, "p1");
  CPropertySheet sheet("設定");
  sheet.m_psh.dwFlags |= PSH_NOAPPLYNOW;
  sheet.m_psh.dwFlags &= ~DWORD(PSH_HASHELP);
  sheet.AddPage(&p1);
  ScriptDialog(IDD_PAGE1, [&](HWND h) {
    EXPECT_EQ(::GetDlgItem(h, ID_APPLY_NOW), nullptr);
    EXPECT_EQ(::GetDlgItem(h, IDHELP), nullptr);
    key(VK_RETURN);
  });
  EXPECT_EQ(sheet.DoModal(), IDOK);
}

TEST_F(SheetTest, WizardButtonsFollowSetWizButtons) {
  Page p1(IDD_PAGE1, "p1"), p2(IDD_PAGE2, "p2"), p3(IDD_PAGE3, "p3");
  p1.wizButtons = PSWIZB_NEXT;
  p2.wizButtons = 3;
  p3.wizButtons = 5;
  CPropertySheet sheet("精靈");
  sheet.SetWizardMode();
  sheet.AddPage(&p1);
  sheet.AddPage(&p2);
  sheet.AddPage(&p3);
  EXPECT_TRUE(sheet.IsWizard());
  struct State {
    bool back, next, nextShown, finish, finishShown;
  };
  auto state = [](HWND h) {
    HWND b = ::GetDlgItem(h, ID_WIZBACK), n = ::GetDlgItem(h, ID_WIZNEXT), f = ::GetDlgItem(h, ID_WIZFINISH);
    return State{::IsWindowEnabled(b) != 0, ::IsWindowEnabled(n) != 0, ::IsWindowVisible(n) != 0,
                 ::IsWindowEnabled(f) != 0, ::IsWindowVisible(f) != 0};
  };
  ScriptDialog(IDD_PAGE1, [&](HWND h) {
    pump();  // the posted PSM_SETWIZBUTTONS
    EXPECT_EQ(::GetDlgItem(h, AFX_IDC_TAB_CONTROL), nullptr);
    State s = state(h);
    EXPECT_FALSE(s.back);
    EXPECT_TRUE(s.next && s.nextShown);
    EXPECT_FALSE(s.finishShown);
    ClickCenter(::GetDlgItem(h, ID_WIZNEXT));
    s = state(h);
    EXPECT_EQ(sheet.GetActiveIndex(), 1);
    EXPECT_TRUE(s.back && s.next && s.nextShown && !s.finishShown);
    key(VK_RETURN);  // the default button is Next
    s = state(h);
    EXPECT_EQ(sheet.GetActiveIndex(), 2);
    EXPECT_TRUE(s.back && !s.nextShown && s.finishShown && s.finish);
    // Next and Finish share their place.
    RECT nr, fr;
    ::GetWindowRect(::GetDlgItem(h, ID_WIZNEXT), &nr);
    ::GetWindowRect(::GetDlgItem(h, ID_WIZFINISH), &fr);
    EXPECT_TRUE(::EqualRect(&nr, &fr));
    ClickCenter(::GetDlgItem(h, ID_WIZBACK));
    EXPECT_EQ(sheet.GetActiveIndex(), 1);
    ::SendMessage(h, PSM_SETWIZBUTTONS, 0, PSWIZB_BACK | PSWIZB_DISABLEDFINISH);
    s = state(h);
    EXPECT_TRUE(s.finishShown && !s.finish && !s.nextShown);
    ::SendMessage(h, PSM_SETWIZBUTTONS, 0, PSWIZB_BACK | PSWIZB_NEXT);
    ClickCenter(::GetDlgItem(h, ID_WIZNEXT));
    ClickCenter(::GetDlgItem(h, ID_WIZFINISH));
  });
  EXPECT_EQ(sheet.DoModal(), ID_WIZFINISH);
  std::vector<std::string> want = {"p1.init",       "p1.setactive",  "p1.next",    "p1.killactive", "p2.init",
                                   "p2.setactive",  "p2.next",       "p2.killactive", "p3.init",   "p3.setactive",
                                   "p3.back",       "p3.killactive", "p2.setactive", "p2.next",   "p2.killactive",
                                   "p3.setactive",  "p3.finish"};
  EXPECT_EQ(g_log, want);
}

TEST_F(SheetTest, WizardNextMayNameThePageAndFinishMayRefuse) {
  Page p1(IDD_PAGE1, "p1"), p2(IDD_PAGE2, "p2"), p3(IDD_PAGE3, "p3");
  p1.nextResult = IDD_PAGE3;
  p3.finishResult = FALSE;
  CPropertySheet sheet("精靈");
  sheet.SetWizardMode();
  sheet.AddPage(&p1);
  sheet.AddPage(&p2);
  sheet.AddPage(&p3);
  ScriptDialog(IDD_PAGE1, [&](HWND h) {
    ::SendMessage(h, PSM_SETWIZBUTTONS, 0, PSWIZB_NEXT);
    ClickCenter(::GetDlgItem(h, ID_WIZNEXT));
    EXPECT_EQ(sheet.GetActiveIndex(), 2);
    EXPECT_EQ(p2.m_hWnd, nullptr);
    ::SendMessage(h, PSM_SETWIZBUTTONS, 0, PSWIZB_BACK | PSWIZB_FINISH);
    ClickCenter(::GetDlgItem(h, ID_WIZFINISH));
    EXPECT_TRUE(::IsWindowVisible(h));
    p3.finishResult = TRUE;
    sheet.PressButton(PSBTN_FINISH);
  });
  EXPECT_EQ(sheet.DoModal(), ID_WIZFINISH);
  EXPECT_EQ(p2.initCount, 0);
}

class KeyedSheet : public CPropertySheet {
 public:
  KeyedSheet() : CPropertySheet("設定") {}
  CButton m_keys[3];

 protected:
  BOOL OnInitDialog() override {
    BOOL r = CPropertySheet::OnInitDialog();
    const char* captions[] = {"(&G)", "(&D)", "(&O)"};
    for (int i = 0; i < 3; ++i)
      m_keys[i].Create(captions[i], WS_CHILD | WS_VISIBLE, CRect(0, 0, 0, 0), this, UINT(1115 + i));
    return r;
  }
  afx_msg void OnKey(UINT id) { SetActivePage(int(id - 1115)); }
  DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(KeyedSheet, CPropertySheet)
ON_CONTROL_RANGE(BN_CLICKED, 1115, 1117, &KeyedSheet::OnKey)
END_MESSAGE_MAP()

TEST_F(SheetTest, AltMnemonicsOfZeroSizeButtonsSwitchPages) {
  Page p1(IDD_PAGE1, "p1"), p2(IDD_PAGE2, "p2"), p3(IDD_PAGE3, "p3");
  KeyedSheet sheet;
  sheet.AddPage(&p1);
  sheet.AddPage(&p2);
  sheet.AddPage(&p3);
  ScriptDialog(IDD_PAGE1, [&](HWND h) {
    key('D', kAlt);
    EXPECT_EQ(sheet.GetActiveIndex(), 1);
    key('O', kAlt);
    EXPECT_EQ(sheet.GetActiveIndex(), 2);
    key(VK_TAB, kCtrl);  // Ctrl+Tab wraps to the first page
    EXPECT_EQ(sheet.GetActiveIndex(), 0);
    key(VK_ESCAPE);
  });
  EXPECT_EQ(sheet.DoModal(), IDCANCEL);
}

TEST_F(SheetTest, ModelessSheetAddsAndRemovesPagesWhileOpen) {
  HWND parent = dlgtest::MakeParent();
  Page p1(IDD_PAGE1, "p1"), p2(IDD_PAGE2, "p2"), p3(IDD_PAGE3, "p3");
  CPropertySheet sheet("設定", CWnd::FromHandle(parent), 1);
  sheet.AddPage(&p1);
  sheet.AddPage(&p2);
  ASSERT_TRUE(sheet.Create());
  pump();
  EXPECT_TRUE(::IsWindowVisible(sheet.m_hWnd));
  EXPECT_EQ(sheet.GetActiveIndex(), 1);
  EXPECT_EQ(p1.m_hWnd, nullptr);
  sheet.AddPage(&p3);
  EXPECT_EQ(sheet.GetPageCount(), 3);
  EXPECT_EQ(::SendMessage(TabOf(sheet.m_hWnd), TCM_GETITEMCOUNT, 0, 0), 3);
  EXPECT_TRUE(sheet.SetActivePage(&p3));
  EXPECT_EQ(sheet.GetActivePage(), &p3);
  sheet.RemovePage(0);
  EXPECT_EQ(sheet.GetPageCount(), 2);
  EXPECT_EQ(sheet.GetActiveIndex(), 1);
  EXPECT_EQ(sheet.GetPage(0), &p2);
  sheet.DestroyWindow();
  EXPECT_EQ(p3.m_hWnd, nullptr);
}

TEST_F(SheetTest, SnapshotOfASheet) {
  Page p1(IDD_PAGE1, "p1"), p2(IDD_PAGE2, "p2");
  p1.m_text = "台股";
  p1.m_check = 1;
  CPropertySheet sheet("系統設定");
  sheet.AddPage(&p1);
  sheet.AddPage(&p2);
  ASSERT_TRUE(sheet.Create());
  pump();
  std::string path = (std::filesystem::temp_directory_path() / "ko-sheet.png").string();
  EXPECT_TRUE(snapshot(sheet.m_hWnd, path));
  sheet.DestroyWindow();
}

}  // namespace
