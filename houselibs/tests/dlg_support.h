// Shared by the data-library dialog tests: a symbol-list manager in the
// test's KO_HOME, an owner window, and readers of list controls.
#pragma once

#include <gtest/gtest.h>

#include <string>

#include "afx.h"
#include "hl_ui_support.h"
#include "koSymbol/koSymbol.h"
#include "res/houselibs_res.h"
#include "testkit/test_env.h"
#include "testkit/testkit.h"

namespace dlgtest {

inline std::string ItemText(HWND list, int row, int col) {
  char buf[256] = {};
  LVITEM item{};
  item.iSubItem = col;
  item.pszText = buf;
  item.cchTextMax = sizeof buf;
  ::SendMessage(list, LVM_GETITEMTEXT, WPARAM(row), reinterpret_cast<LPARAM>(&item));
  return buf;
}
inline int ItemCount(HWND list) { return int(::SendMessage(list, LVM_GETITEMCOUNT, 0, 0)); }
inline int Selected(HWND list) { return int(::SendMessage(list, LVM_GETNEXTITEM, WPARAM(-1), LVNI_SELECTED)); }
inline std::string ListBoxText(HWND box, int row) {
  int n = int(::SendMessage(box, LB_GETTEXTLEN, WPARAM(row), 0));
  if (n < 0) return std::string();
  std::string s(size_t(n) + 1, '\0');
  ::SendMessage(box, LB_GETTEXT, WPARAM(row), reinterpret_cast<LPARAM>(s.data()));
  s.resize(size_t(n));
  return s;
}
inline int ListBoxCount(HWND box) { return int(::SendMessage(box, LB_GETCOUNT, 0, 0)); }
inline HWND Item(HWND dlg, int id) { return ::GetDlgItem(dlg, id); }
// Clicks the middle of a control of a dialog.
inline void ClickItem(HWND dlg, int id) {
  HWND h = Item(dlg, id);
  RECT r;
  ::GetClientRect(h, &r);
  kotest::click(h, r.right / 2, r.bottom / 2);
}
// Gives a control the focus and types into it (after selecting its text).
inline void TypeInto(HWND dlg, int id, const std::string& text) {
  HWND h = Item(dlg, id);
  ::SendMessage(dlg, WM_NEXTDLGCTL, WPARAM(h), 1);
  ::SendMessage(h, EM_SETSEL, 0, -1);
  kotest::type_text(text);
}

class DlgFixture : public ::testing::Test {
 protected:
  void SetUp() override {
    // A folder of this test's own (KO_HOME lasts as long as the process).
    const ::testing::TestInfo* info = ::testing::UnitTest::GetInstance()->current_test_info();
    folder_ = (kotest::KoHome() / "dlg" / info->test_suite_name() / info->name()).string();
    std::filesystem::remove_all(folder_);
    std::filesystem::create_directories(folder_);
    mgr_.Init(folder_.c_str());
    owner_ = hltest::MakeParent(500, 400);
  }
  void TearDown() override {
    EXPECT_EQ(kotest::PendingScripts(), 0u);
    kotest::ClearScripts();
    if (::IsWindow(owner_)) ::DestroyWindow(owner_);
  }
  std::string folder_;
  CKOSymbolListMgr mgr_;
  HWND owner_ = nullptr;
};

}  // namespace dlgtest
