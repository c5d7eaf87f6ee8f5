// The program's message boxes: the warning icon that ShowAppMessage adds,
// string-table texts, and the plug-in helper's message operation and its
// window filters for modal dialogs.
#include <gtest/gtest.h>

#include <vector>

#include "app/FrameMgr.h"
#include "core/services/ZRHelper.h"
#include "core_test_util.h"
#include "koCommon/koCommon.h"
#include "testkit/testkit.h"
#include "ui/modal.h"

namespace {

// Notes the MB_ flags of each message box and lets the test kit answer.
class StyleRecorder : public ko::ModalScript {
 public:
  StyleRecorder() : m_next(ko::GetModalScript()) { ko::SetModalScript(this); }
  ~StyleRecorder() override { ko::SetModalScript(m_next); }
  bool OnDialog(UINT id, HWND d) override { return m_next && m_next->OnDialog(id, d); }
  bool OnMessageBox(const std::string& text, UINT textId, UINT type, int* answer) override {
    types.push_back(type);
    texts.push_back(text);
    return m_next && m_next->OnMessageBox(text, textId, type, answer);
  }
  bool OnPopupMenu(HMENU m, UINT f, UINT* c) override { return m_next && m_next->OnPopupMenu(m, f, c); }
  bool OnFileDialog(bool open, const std::string& p, std::string* out) override {
    return m_next && m_next->OnFileDialog(open, p, out);
  }
  void Unhandled(const std::string& what) override {
    if (m_next) m_next->Unhandled(what);
  }
  std::vector<UINT> types;
  std::vector<std::string> texts;

 private:
  ko::ModalScript* m_next;
};

TEST(AppMessage, AWarningIconUnlessTheStyleHasAnIconOrOtherButtons) {
  coretest::UseTestResources();
  struct Case {
    UINT style, shown;
  };
  const Case cases[] = {
      {MB_OK, MB_OK | MB_ICONEXCLAMATION},
      {MB_OKCANCEL, MB_OKCANCEL | MB_ICONEXCLAMATION},
      {MB_YESNOCANCEL, MB_YESNOCANCEL | MB_ICONEXCLAMATION},
      {MB_YESNO, MB_YESNO | MB_ICONEXCLAMATION},
      {MB_ABORTRETRYIGNORE, MB_ABORTRETRYIGNORE},
      {MB_RETRYCANCEL, MB_RETRYCANCEL},
      {MB_YESNO | MB_ICONINFORMATION, MB_YESNO | MB_ICONINFORMATION},
      {MB_OK | MB_ICONSTOP, MB_OK | MB_ICONSTOP},
  };
  StyleRecorder rec;
  for (const Case& c : cases) {
    kotest::ScriptMessageBox("訊息", IDOK);
    EXPECT_EQ(ShowAppMessage(nullptr, "訊息", c.style), IDOK);
  }
  ASSERT_EQ(rec.types.size(), std::size(cases));
  for (size_t i = 0; i < std::size(cases); ++i) EXPECT_EQ(rec.types[i] & 0xFF, cases[i].shown) << i;

  // By string id: the text of the string table, answered Yes or No.
  kotest::ScriptMessageBox("確認要修改個人資料嗎？", IDNO);
  EXPECT_EQ(ShowAppMessageId(nullptr, 64783, MB_YESNO | MB_ICONEXCLAMATION), IDNO);
  EXPECT_EQ(rec.texts.back(), "確認要修改個人資料嗎？");
  EXPECT_EQ(kotest::PendingScripts(), 0u);
}

TEST(AppMessage, ThePluginHelperShowsItsMessageThroughTheAppMessage) {
  CZRHelperImp helper;
  StyleRecorder rec;
  kotest::ScriptMessageBox("外掛訊息", IDYES);
  EXPECT_EQ(helper.ShowMessage(nullptr, "外掛訊息", MB_YESNO), IDYES);
  ASSERT_EQ(rec.types.size(), 1u);
  EXPECT_EQ(rec.types[0] & 0xFF, UINT(MB_YESNO | MB_ICONEXCLAMATION));
  kotest::ClearScripts();
}

TEST(AppMessage, WindowsThePluginFiltersStayEnabledUnderAModalDialog) {
  coretest::UseTestResources();
  InitCommonControls();
  CZRHelperImp helper;
  CWnd owner, kept, other;
  ASSERT_TRUE(owner.CreateEx(0, nullptr, "owner", WS_OVERLAPPED | WS_VISIBLE, 0, 120, 100, 100, nullptr, nullptr));
  ASSERT_TRUE(kept.CreateEx(0, nullptr, "kept", WS_OVERLAPPED | WS_VISIBLE, 0, 0, 100, 100, nullptr, nullptr));
  ASSERT_TRUE(other.CreateEx(0, nullptr, "other", WS_OVERLAPPED | WS_VISIBLE, 120, 0, 100, 100, nullptr, nullptr));
  EXPECT_EQ(helper.SetFilterHwnd(kept.GetSafeHwnd(), 1), 1);
  bool keptEnabled = false, otherEnabled = true;
  kotest::ScriptDialog(25194, [&](HWND d) {
    keptEnabled = ::IsWindowEnabled(kept.GetSafeHwnd());
    otherEnabled = ::IsWindowEnabled(other.GetSafeHwnd());
    ::SendMessage(d, WM_COMMAND, IDCANCEL, 0);
  });
  CDialog dlg(25194);
  EXPECT_EQ(koDoModal(&dlg, 0, 1, &owner), IDCANCEL);
  EXPECT_TRUE(keptEnabled);
  EXPECT_FALSE(otherEnabled);
  EXPECT_TRUE(::IsWindowEnabled(other.GetSafeHwnd()));  // enabled again after
  EXPECT_EQ(helper.RemoveFilterHwnd(kept.GetSafeHwnd()), 0);
  EXPECT_FALSE(koIsFilterHwnd(kept.GetSafeHwnd()));
  kept.DestroyWindow();
  other.DestroyWindow();
  owner.DestroyWindow();
}

}  // namespace
