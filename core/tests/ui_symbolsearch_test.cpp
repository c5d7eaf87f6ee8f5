// Symbol input through the symbol library's search dialog, driven by
// synthesised keys: what opens it, the text it starts with, its default
// exchange order and filter, picking and cancelling, and the edit-control
// variant that writes the display text back.
#include <gtest/gtest.h>

#include <string>

#include "app/StockMgr.h"
#include "core/util/SymbolInput.h"
#include "core_test_util.h"
#include "koSymbol/koSymbol.h"
#include "res/houselibs_res.h"
#include "testkit/testkit.h"

namespace {

std::string Text(HWND h) {
  char buf[256] = {};
  ::GetWindowText(h, buf, sizeof buf);
  return buf;
}
int Rows(HWND dialog) { return int(::SendMessage(::GetDlgItem(dialog, IDC_HL_SEARCH_LIST), LVM_GETITEMCOUNT, 0, 0)); }

class SymbolSearchTest : public ::testing::Test {
 protected:
  void SetUp() override {
    coretest::UseTestResources();
    InitCommonControls();
    stock.SetSymbolListMgr(&lists);
    ASSERT_TRUE(owner.CreateEx(0, nullptr, "owner", WS_OVERLAPPED | WS_VISIBLE, 0, 0, 300, 200, nullptr, nullptr));
  }
  void TearDown() override {
    kotest::ClearScripts();
    owner.DestroyWindow();
  }
  // The dialog: its starting text and row count are noted, then `typed`
  // replaces the text and Enter picks the first row; without `typed` the
  // dialog is cancelled.
  void Script(const char* typed) {
    kotest::ScriptDialog(IDD_HL_SYMBOL_SEARCH, [this, typed](HWND d) {
      startText = Text(::GetDlgItem(d, IDC_HL_SEARCH_EDIT));
      startRows = Rows(d);
      if (!typed) {
        ::SendMessage(d, WM_COMMAND, IDCANCEL, 0);
        return;
      }
      ::SetFocus(::GetDlgItem(d, IDC_HL_SEARCH_EDIT));
      ::SetWindowText(::GetDlgItem(d, IDC_HL_SEARCH_EDIT), "");
      kotest::type_text(typed);
      typedRows = Rows(d);
      if (typedRows > 0) kotest::key(VK_RETURN);
      else ::SendMessage(d, WM_COMMAND, IDCANCEL, 0);
    });
  }
  CKOSymbolListMgr lists;
  CStockMgr stock;
  CWnd owner;
  std::string startText;
  int startRows = -1, typedRows = -1;
};

TEST_F(SymbolSearchTest, NoSingleSymbolOpensTheDialogWithTheTrimmedTextAndThePickIsTheAnswer) {
  Script("2330");
  CString id = "untouched";
  EXPECT_EQ(ParseSymbolInput(owner.GetSafeHwnd(), "  NOSUCH.TW ", id, "", FALSE), 1);
  EXPECT_EQ(id, "2330.TW");
  EXPECT_EQ(startText, "NOSUCH.TW");
  EXPECT_EQ(startRows, 0);  // searched at once: nothing matches the typed text

  // Cancelled: 0 and the id stays.
  Script(nullptr);
  EXPECT_EQ(ParseSymbolInput(owner.GetSafeHwnd(), "NOSUCH.TW", id, "", FALSE), 0);
  EXPECT_EQ(id, "2330.TW");

  // A single symbol opens nothing.
  EXPECT_EQ(ParseSymbolInput(owner.GetSafeHwnd(), "00005.HK", id, "", FALSE), 1);
  EXPECT_EQ(id, "00005.HK");
  EXPECT_EQ(kotest::PendingScripts(), 0u);
}

TEST_F(SymbolSearchTest, TheCallersExchangeOrderBecomesTheDialogsDefaultOrder) {
  CUIntArray hk;
  hk.Add(7);
  Script(nullptr);
  CString id;
  EXPECT_EQ(ParseSymbolInputInExchanges(owner.GetSafeHwnd(), "NOSUCH", id, hk, "", FALSE), 0);
  CUIntArray order;
  lists.GetDefExchOrder(order);
  ASSERT_EQ(order.GetSize(), 1);
  EXPECT_EQ(order[0], 7u);
}

TEST_F(SymbolSearchTest, SubGroupsRestrictTheChoices) {
  // Only symbols of a type no symbol has: typing finds nothing to pick.
  Script("2330");
  CString id = "untouched";
  EXPECT_EQ(ShowSymbolSearchDialog(owner.GetSafeHwnd(), "2330", id, "99", 1), 0);
  EXPECT_EQ(typedRows, 0);
  EXPECT_EQ(id, "untouched");
  // The same without the filter offers it.
  Script("2330");
  EXPECT_EQ(ShowSymbolSearchDialog(owner.GetSafeHwnd(), "2330", id, "99", 0), 1);
  EXPECT_GT(typedRows, 0);
  EXPECT_EQ(id, "2330.TW");
}

TEST_F(SymbolSearchTest, TheSearchDialogOpensAtOnceAndTheDialogModeDecidesTheFirstSearch) {
  // Opened at once, also for a text that names one symbol, searched at once.
  Script(nullptr);
  CString id;
  EXPECT_EQ(ShowSymbolSearchDialog(owner.GetSafeHwnd(), " 2330.TW ", id, "", FALSE), 0);
  EXPECT_EQ(startText, "2330.TW");
  EXPECT_GT(startRows, 0);
  // The exchange-only parse of a name finds nothing and opens the dialog
  // in the caller's mode: 0 waits for typing, 1 searches at once.
  Script(nullptr);
  EXPECT_EQ(ParseSymbolWithExchange(owner.GetSafeHwnd(), "台積電", id, 0, "", FALSE), 0);
  EXPECT_EQ(startText, "台積電");
  EXPECT_EQ(startRows, 0);
  Script(nullptr);
  EXPECT_EQ(ParseSymbolWithExchange(owner.GetSafeHwnd(), "台積電", id, 1, "", FALSE), 0);
  EXPECT_GT(startRows, 0);
  // Without a list manager nothing opens.
  stock.SetSymbolListMgr(nullptr);
  EXPECT_EQ(ShowSymbolSearchDialog(owner.GetSafeHwnd(), "2330", id, "", FALSE), 0);
  EXPECT_EQ(kotest::PendingScripts(), 0u);
}

TEST_F(SymbolSearchTest, ChoosingFromAnEditReadsItsTextAndWritesTheDisplayTextBack) {
  CEdit edit;
  ASSERT_TRUE(edit.Create(WS_CHILD | WS_VISIBLE, CRect(0, 0, 120, 20), &owner, 100));
  edit.SetWindowText("2330");
  CString id, text;
  EXPECT_EQ(ChooseSymbolFromEdit(&edit, &owner, "", id, text), 1);
  EXPECT_EQ(id, "2330.TW");
  EXPECT_EQ(text, "2330 台積電");
  EXPECT_EQ(Text(edit.GetSafeHwnd()), "2330 台積電");

  // Through the dialog, picked there.
  edit.SetWindowText("NOSUCH");
  Script("2330");
  CUIntArray none;
  id.Empty();
  EXPECT_EQ(ChooseSymbolFromEditInExchanges(&edit, &owner, "", id, text, none), 1);
  EXPECT_EQ(startText, "NOSUCH");
  EXPECT_EQ(id, "2330.TW");
  EXPECT_EQ(Text(edit.GetSafeHwnd()), "2330 台積電");

  CEdit noWindow;
  EXPECT_EQ(ChooseSymbolFromEdit(&noWindow, &owner, "2330", id, text), 0);
  edit.DestroyWindow();
}

}  // namespace
