// Message boxes: scripted answers by text and string id, and the real
// window's buttons, default button, keys, help and top-most style.
#include <gtest/gtest-spi.h>
#include <gtest/gtest.h>

#include "afx.h"
#include "data/test_ids.h"
#include "dialog_support.h"
#include "testkit/testkit.h"

using namespace kotest;
using dlgtest::Host;
using dlgtest::Text;

namespace {

class MsgBoxTest : public dlgtest::ResourceFixture {};

TEST_F(MsgBoxTest, ScriptedByTextAndStringId) {
  ScriptMessageBox("刪除這個版面", IDYES);
  EXPECT_EQ(AfxMessageBox("確定要刪除這個版面嗎?", MB_YESNO | MB_ICONQUESTION), IDYES);
  ScriptMessageBox(UINT(IDS_CJK), IDCANCEL);
  EXPECT_EQ(AfxMessageBox(UINT(IDS_CJK), MB_OKCANCEL), IDCANCEL);
  Host host;
  ScriptMessageBox("重新連線", IDRETRY);
  EXPECT_EQ(host.MessageBox("重新連線?", "連線", MB_RETRYCANCEL), IDRETRY);
  ScriptMessageBox("abort", IDIGNORE);
  EXPECT_EQ(::MessageBox(nullptr, "abort retry ignore", nullptr, MB_ABORTRETRYIGNORE), IDIGNORE);
  EXPECT_EQ(PendingScripts(), 0u);
  // Unscripted boxes fail the test and give the default button.
  int r = 0;
  EXPECT_NONFATAL_FAILURE(r = AfxMessageBox("沒有腳本", MB_YESNO | MB_DEFBUTTON2), "沒有腳本");
  EXPECT_EQ(r, IDNO);
}

struct BoxView {
  std::vector<std::string> buttons;
  int focus = 0;
  DWORD exStyle = 0;
  std::string caption, text;
  bool ownerEnabled = true;
};

BoxView Look(HWND owner) {
  BoxView v;
  HWND box = dlgtest::FindDialog(owner);
  if (!box) return v;
  v.caption = Text(box);
  v.exStyle = DWORD(::GetWindowLong(box, GWL_EXSTYLE));
  v.text = Text(::GetDlgItem(box, MSGBOX_IDTEXT));
  for (HWND c = ::GetWindow(box, GW_CHILD); c; c = ::GetWindow(c, GW_HWNDNEXT)) {
    char cls[16] = {};
    ::GetClassName(c, cls, sizeof(cls));
    if (strcmp(cls, "Button") == 0 && ::IsWindowVisible(c)) v.buttons.push_back(Text(c));
  }
  v.focus = ::GetDlgCtrlID(::GetFocus());
  v.ownerEnabled = owner ? ::IsWindowEnabled(owner) != 0 : true;
  return v;
}

TEST_F(MsgBoxTest, RealBoxButtonsDefaultAndKeys) {
  Host host;
  struct Case {
    UINT type;
    std::vector<std::string> buttons;
    int focus;
    UINT key;
    unsigned mods;
    int answer;
  } cases[] = {
      {MB_OK, {"確定"}, IDOK, VK_ESCAPE, kNone, IDOK},
      {MB_OKCANCEL | MB_DEFBUTTON2, {"確定", "取消"}, IDCANCEL, VK_RETURN, kNone, IDCANCEL},
      {MB_YESNO, {"是(&Y)", "否(&N)"}, IDYES, 'N', kNone, IDNO},
      {MB_YESNOCANCEL | MB_DEFBUTTON3, {"是(&Y)", "否(&N)", "取消"}, IDCANCEL, VK_ESCAPE, kNone, IDCANCEL},
      {MB_ABORTRETRYIGNORE, {"中止(&A)", "重試(&R)", "略過(&I)"}, IDABORT, 'R', kAlt, IDRETRY},
      {MB_RETRYCANCEL | MB_ICONHAND, {"重試(&R)", "取消"}, IDRETRY, VK_RETURN, kNone, IDRETRY},
  };
  for (const Case& c : cases) {
    BoxView seen;
    int r = 0;
    dlgtest::Unscripted([&] { r = host.MessageBox("內容", "標題", c.type); },
                        [&] {
                          seen = Look(host.m_hWnd);
                          dlgtest::QueueKey(c.key, c.mods);
                        });
    EXPECT_EQ(seen.buttons, c.buttons) << c.type;
    EXPECT_EQ(seen.focus, c.focus) << c.type;
    EXPECT_EQ(seen.caption, "標題");
    EXPECT_EQ(seen.text, "內容");
    EXPECT_FALSE(seen.ownerEnabled);
    EXPECT_EQ(r, c.answer) << c.type;
    EXPECT_TRUE(host.IsWindowEnabled());
  }
}

TEST_F(MsgBoxTest, TopMostHelpAndApplicationTitle) {
  struct HelpHost : Host {
    int helps = 0;
    BOOL OnHelpInfo(HELPINFO*) {
      ++helps;
      return TRUE;
    }
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override {
      if (message == WM_HELP) ++helps;
      return Host::WindowProc(message, wParam, lParam);
    }
  } host;
  BoxView seen;
  int r = 0;
  dlgtest::Unscripted([&] { r = host.MessageBox("說明?", nullptr, MB_OK | MB_HELP | MB_TOPMOST); },
                      [&] {
                        seen = Look(host.m_hWnd);
                        HWND box = dlgtest::FindDialog(host.m_hWnd);
                        dlgtest::ClickCenter(::GetDlgItem(box, IDHELP));
                        EXPECT_TRUE(::IsWindow(box));
                        dlgtest::ClickCenter(::GetDlgItem(box, IDOK));
                      });
  EXPECT_EQ(r, IDOK);
  EXPECT_EQ(seen.buttons, (std::vector<std::string>{"確定", "說明"}));
  EXPECT_TRUE(seen.exStyle & WS_EX_TOPMOST);
  EXPECT_EQ(host.helps, 1);
  // No caption: the application's title.
  EXPECT_EQ(seen.caption, ko::AppTitle());
}

}  // namespace
