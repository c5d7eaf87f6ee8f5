// The password dialogs: typed twice, checked, cancelled.
#include <gtest/gtest.h>

#include "afx.h"
#include "hl_ui_support.h"
#include "koUI/PswdDlg.h"
#include "res/houselibs_res.h"

using namespace kotest;

namespace {

class koUIPswdTest : public hltest::UiFixture {};

void Press(HWND dlg, int id) {
  HWND b = ::GetDlgItem(dlg, id);
  RECT r;
  ::GetClientRect(b, &r);
  click(b, r.right / 2, r.bottom / 2);
  pump();
}

TEST_F(koUIPswdTest, NewPasswordMustBeTypedTwiceTheSame) {
  hltest::RecorderWnd owner;
  ASSERT_TRUE(owner.CreateTop());
  IPassWordCheck* dlg = CreatePswdInputDlg(owner.m_hWnd);
  ASSERT_NE(dlg, nullptr);
  bool ran = false;
  ScriptDialog(IDD_HL_PSWD_INPUT, [&](HWND d) {
    ran = true;
    HWND edit = ::GetDlgItem(d, IDC_HL_PSWD_EDIT), confirm = ::GetDlgItem(d, IDC_HL_PSWD_CONFIRM);
    EXPECT_EQ(::GetFocus(), edit);
    EXPECT_TRUE(::GetWindowLong(edit, GWL_STYLE) & ES_PASSWORD);
    ScriptMessageBox("請輸入密碼。", IDOK);
    Press(d, IDOK);  // nothing typed
    EXPECT_TRUE(::IsWindow(d));
    type_text("s3cret");
    ::SetFocus(confirm);
    type_text("s3cre7");
    ScriptMessageBox("兩次輸入的密碼不一致，請重新輸入。", IDOK);
    Press(d, IDOK);
    EXPECT_TRUE(::IsWindow(d));
    EXPECT_EQ(hltest::Text(confirm), "");
    EXPECT_EQ(::GetFocus(), confirm);
    EXPECT_TRUE(snapshot(d, hltest::SnapshotPath("koUI_pswd_input")));
    type_text("s3cret");
    Press(d, IDOK);
  });
  EXPECT_EQ(dlg->DoModal(), 1);
  EXPECT_TRUE(ran);
  EXPECT_EQ(PendingScripts(), 0u);  // both messages came
  EXPECT_EQ(dlg->GetPassword(), "s3cret");
  dlg->Release();
}

TEST_F(koUIPswdTest, CheckDialogGivesWhatWasTypedOrNothingOnCancel) {
  IPassWordCheck* dlg = CreatePswdCheckDlg(nullptr);
  ScriptDialog(IDD_HL_PSWD_CHECK, [&](HWND d) {
    EXPECT_EQ(::GetDlgItem(d, IDC_HL_PSWD_CONFIRM), nullptr);
    type_text("pw");
    key(VK_RETURN);
  });
  EXPECT_EQ(dlg->DoModal(), 1);
  EXPECT_EQ(dlg->GetPassword(), "pw");
  // Run again: the last password is gone, Cancel gives nothing.
  ScriptDialog(IDD_HL_PSWD_CHECK, [&](HWND d) {
    type_text("other");
    key(VK_ESCAPE);
  });
  EXPECT_EQ(dlg->DoModal(), 0);
  EXPECT_EQ(dlg->GetPassword(), "");
  dlg->Release();
}

}  // namespace
