// koCommon: error codes and their texts, message boxes through the scripted
// answers, koDoModal with its window filters.
#include <gtest/gtest.h>

#include "afx.h"
#include "hl_ui_support.h"
#include "koCommon/koCommon.h"
#include "ui/sheet.h"

using namespace kotest;

namespace {

class koCommonTest : public hltest::UiFixture {
 protected:
  void TearDown() override {
    koResetErrCode();
    hltest::UiFixture::TearDown();
  }
};

TEST_F(koCommonTest, ErrorCodesGiveTheTextsOfTheirStrings) {
  struct Case {
    int code;
    const char* text;
  };
  const Case cases[] = {
      {35051, "連結格式不正確"},   {35052, "檔案結構不正確"},
      {35053, "連結文件格式不正確"}, {35054, "頁面文件格式不正確"},
      {35056, "文件格式不正確"},   {35059, "系統檔名不正確"},
      {35060, "必須連結Server才能瀏覽資料頁面"},
      {35062, "寫入連結資料失敗"}, {35001, "主程式初始時失敗"},
      {12345, "錯誤代碼 12345"},
  };
  for (const Case& c : cases) {
    koSetErrCode(c.code);
    EXPECT_EQ(koGetErrCode(), c.code);
    EXPECT_STREQ(koGetErrString().GetString(), c.text);
  }
  koResetErrCode();
  EXPECT_EQ(koGetErrCode(), 0);
  EXPECT_TRUE(koGetErrString().IsEmpty());
}

TEST_F(koCommonTest, ErrStringFillsABufferWithoutCuttingACharacter) {
  _koSetErrCode(35052);  // 檔案結構不正確: 7 characters of 3 bytes
  char buf[256] = {};
  EXPECT_EQ(koGetErrString(buf, sizeof buf), 21);
  EXPECT_STREQ(buf, "檔案結構不正確");
  char small[8] = {};
  EXPECT_EQ(koGetErrString(small, sizeof small), 6);
  EXPECT_STREQ(small, "檔案");
}

TEST_F(koCommonTest, FileExceptionsRecordTheFileAndTheReason) {
  CFileException fe(CFileException::fileNotFound, 2, "C:\\ko\\page.kpg");
  koSetErrException(&fe);
  EXPECT_EQ(koGetErrCode(), 20001);
  CString text = koGetErrString();
  EXPECT_EQ(text.Find("C:\\ko\\page.kpg"), 0);
  EXPECT_GT(text.GetLength(), 20);
  koSetErrCode(35051);  // a code replaces the exception's text
  EXPECT_STREQ(koGetErrString().GetString(), "連結格式不正確");
}

TEST_F(koCommonTest, MessagesFormatTheirStringAndUseTheCaption) {
  koSetCaption("ko 測試");
  EXPECT_STREQ(koGetCaption().GetString(), "ko 測試");
  ScriptMessageBox("開啟檔案失敗\n\n檔案名稱:[a.kpg]\n\n詳細資料:檔案結構不正確", IDOK);
  EXPECT_EQ(koShowMessage(nullptr, 35042, MB_OK, "a.kpg", "檔案結構不正確"), IDOK);
  ScriptMessageBox(35072, IDNO);
  EXPECT_EQ(koShowMessage(nullptr, 35072, MB_YESNO, "x"), IDNO);
  ScriptMessageBox("任意文字 %d", IDYES);
  EXPECT_EQ(koShowMessageStr(nullptr, "任意文字 %d", MB_YESNO), IDYES);
  EXPECT_EQ(PendingScripts(), 0u);
  koSetCaption(nullptr);
}

TEST_F(koCommonTest, DoModalReturnsTheEndCodeAndDisablesOtherWindowsButFilteredOnes) {
  HWND owner = hltest::MakeParent();
  HWND other = hltest::MakeParent(200, 100);
  HWND tool = hltest::MakeParent(200, 100);
  koSetFilterHwnd(tool);
  EXPECT_TRUE(koIsFilterHwnd(tool));
  CDialog dlg(100, CWnd::FromHandle(owner));
  bool seen = false;
  ScriptDialog(100, [&](HWND d) {
    seen = true;
    EXPECT_EQ(koGetModalDepth(), 1);
    EXPECT_EQ(koGetModalHwnd(), d);
    EXPECT_FALSE(::IsWindowEnabled(owner));
    EXPECT_FALSE(::IsWindowEnabled(other));
    EXPECT_TRUE(::IsWindowEnabled(tool));
    ::SendMessage(d, WM_COMMAND, IDOK, 0);
  });
  EXPECT_EQ(koDoModal(&dlg, 0, 1, nullptr), IDOK);
  EXPECT_TRUE(seen);
  EXPECT_TRUE(::IsWindowEnabled(owner));
  EXPECT_TRUE(::IsWindowEnabled(other));
  EXPECT_EQ(koGetModalDepth(), 0);

  // Without the disable flag only the owner is blocked.
  CDialog dlg2(100);
  ScriptDialog(100, [&](HWND d) {
    EXPECT_FALSE(::IsWindowEnabled(owner));
    EXPECT_TRUE(::IsWindowEnabled(other));
    ::SendMessage(d, WM_COMMAND, IDCANCEL, 0);
  });
  EXPECT_EQ(koDoModal(&dlg2, 0, 0, CWnd::FromHandle(owner)), IDCANCEL);

  EXPECT_EQ(koRemoveFilterHwnd(tool), 0);
  EXPECT_FALSE(koIsFilterHwnd(tool));
  ::DestroyWindow(tool);
  ::DestroyWindow(other);
  ::DestroyWindow(owner);
}

TEST_F(koCommonTest, DoModalCentresOnTheScreenAndHidesOpenDropDowns) {
  HWND owner = hltest::MakeParent();
  HWND drop = ::CreateWindowEx(WS_EX_TOOLWINDOW, "Static", "list", WS_POPUP | WS_VISIBLE, 0, 0, 50, 80, owner,
                               nullptr, nullptr, nullptr);
  CPtrList popups;
  popups.AddTail(drop);
  EXPECT_EQ(koSetFilterPopupHwnd(popups, TRUE), 1);
  CDialog dlg(100);
  ScriptDialog(100, [&](HWND d) {
    pump();
    EXPECT_FALSE(::IsWindowVisible(drop));
    RECT r, screen;
    ::GetWindowRect(d, &r);
    ::GetWindowRect(::GetDesktopWindow(), &screen);
    EXPECT_NEAR((r.left + r.right) / 2, (screen.left + screen.right) / 2, 1);
    EXPECT_NEAR((r.top + r.bottom) / 2, (screen.top + screen.bottom) / 2, 1);
    ::SendMessage(d, WM_COMMAND, IDOK, 0);
  });
  EXPECT_EQ(koDoModal(&dlg, 1, 1, CWnd::FromHandle(owner)), IDOK);
  ::DestroyWindow(drop);
  EXPECT_FALSE(koIsFilterPopupHwnd(drop));
  ::DestroyWindow(owner);
}

}  // namespace
