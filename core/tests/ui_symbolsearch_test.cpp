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

TEST_F(SymbolSearchTest, ACodeOnTwoExchangesNeverPicksTheFirstHit) {
  // 000001 is the Shanghai index and a Shenzhen stock: both are exact hits
  // in the user's exchange order, so the dialog decides.
  Script("000001.SZ");
  CString id = "untouched";
  EXPECT_EQ(ParseSymbolInput(owner.GetSafeHwnd(), "000001", id, "", FALSE), 1);
  EXPECT_EQ(startText, "000001");
  EXPECT_GE(startRows, 2);
  EXPECT_EQ(id, "000001.SZ");
  Script(nullptr);
  EXPECT_EQ(ParseSymbolInput(owner.GetSafeHwnd(), "000001", id, "", FALSE), 0);
  EXPECT_EQ(id, "000001.SZ");

  // One exchange, or the full id: one hit, no dialog.
  CUIntArray sz;
  sz.Add(9);
  EXPECT_EQ(ParseSymbolInputInExchanges(owner.GetSafeHwnd(), "000001", id, sz, "", FALSE), 1);
  EXPECT_EQ(id, "000001.SZ");
  EXPECT_EQ(ParseSymbolInput(owner.GetSafeHwnd(), "000001.sh", id, "", FALSE), 1);
  EXPECT_EQ(id, "000001.SH");
  EXPECT_EQ(kotest::PendingScripts(), 0u);
}

TEST_F(SymbolSearchTest, BareCodesNameNoExchange) {
  CSymbolTableMgr* table = stock.GetSymbolTableMgr();
  ASSERT_NE(table, nullptr);
  auto pair = table->GetSymbolAndExchID("2330");
  EXPECT_EQ(pair.first, "2330");
  EXPECT_EQ(pair.second, "");
  // So a name text that needs the exchange gives the bare code back.
  EXPECT_EQ(FormatSymbolNameText(nullptr, "2330", "", TRUE, TRUE), "2330");
  EXPECT_EQ(FormatSymbolNameText(nullptr, "2330.TW", "", TRUE, TRUE), "台積電(2330)");
  EXPECT_EQ(GetSymbolExchangePart("2330"), "");
}

// The indicator searches: the dialog's caption, name column and selected
// row are noted; then `typed` (when given) filters and Enter picks the
// selected row, or the dialog is cancelled.
struct IndiSeen {
  std::string caption, nameColumn, selected;
  int rows = -1;
};

void ScriptIndi(IndiSeen& seen, const char* typed, bool pick) {
  kotest::ScriptDialog(IDD_HL_INDI_SEARCH, [&seen, typed, pick](HWND d) {
    seen.caption = Text(d);
    HWND list = ::GetDlgItem(d, IDC_HL_SEARCH_LIST);
    char buf[128] = {};
    LVCOLUMN col = {};
    col.mask = LVCF_TEXT;
    col.pszText = buf;
    col.cchTextMax = sizeof buf;
    ::SendMessage(list, LVM_GETCOLUMN, 1, LPARAM(&col));
    seen.nameColumn = buf;
    int sel = int(::SendMessage(list, LVM_GETNEXTITEM, WPARAM(-1), LVNI_SELECTED));
    if (sel >= 0) {
      char code[128] = {};
      LVITEM item = {};
      item.iSubItem = 0;
      item.pszText = code;
      item.cchTextMax = sizeof code;
      ::SendMessage(list, LVM_GETITEMTEXT, WPARAM(sel), LPARAM(&item));
      seen.selected = code;
    }
    if (typed) {
      ::SetFocus(::GetDlgItem(d, IDC_HL_SEARCH_EDIT));
      kotest::type_text(typed);
    }
    seen.rows = Rows(d);
    if (pick) kotest::key(VK_RETURN);
    else ::SendMessage(d, WM_COMMAND, IDCANCEL, 0);
  });
}

TEST_F(SymbolSearchTest, IndicatorSearchesOfTheInformationTables) {
  HWND h = owner.GetSafeHwnd();
  IndiSeen seen;
  CString name, code, number;

  // Commodities of type 24 with the caller's titles; the current code
  // comes selected and Enter takes it.
  ScriptIndi(seen, nullptr, true);
  EXPECT_EQ(SearchCommodityIndicator(h, "OIL", name, code, "原物料商品查詢", "原物料商品指標名稱", 24), 1);
  EXPECT_EQ(seen.caption, "原物料商品查詢");
  EXPECT_EQ(seen.nameColumn, "原物料商品指標名稱");
  EXPECT_EQ(seen.selected, "OIL");
  EXPECT_EQ(seen.rows, 3);
  EXPECT_EQ(code, "OIL");
  EXPECT_EQ(name, "原油");
  // Typing filters by name; type 10 with the default titles.
  ScriptIndi(seen, "物價", true);
  EXPECT_EQ(SearchCommodityIndicator(h, "", name, code, "", "", 10), 1);
  EXPECT_EQ(seen.caption, "商品指標查詢");
  EXPECT_EQ(seen.nameColumn, "名稱");
  EXPECT_EQ(seen.rows, 1);
  EXPECT_EQ(code, "CPI");
  EXPECT_EQ(name, "消費者物價指數年增率");

  // Cancelled: still 1, and the outs stay as they were.
  ScriptIndi(seen, nullptr, false);
  EXPECT_EQ(SearchFinancialIndicator(h, "", name, code), 1);
  EXPECT_EQ(seen.caption, "財經指標查詢");
  EXPECT_GT(seen.rows, 0);
  EXPECT_EQ(code, "CPI");

  // Financial indicators: table 42, whose code is a continuous contract.
  ScriptIndi(seen, "FITX*1", true);
  EXPECT_EQ(SearchFinancialIndicator(h, "", name, code), 1);
  EXPECT_EQ(code, "FITX*1.TF");
  EXPECT_FALSE(name.IsEmpty());

  // International futures: the number text is the exchange number.
  ScriptIndi(seen, nullptr, true);
  EXPECT_EQ(SearchOptionIndicator(h, "JPY.FX", name, code, number), 1);
  EXPECT_EQ(seen.caption, "國際期貨查詢");
  EXPECT_EQ(code, "JPY.FX");
  EXPECT_EQ(name, "美元/日圓");
  EXPECT_EQ(number, "20");

  // Without a list manager: 0 and no dialog.
  stock.SetSymbolListMgr(nullptr);
  EXPECT_EQ(SearchFinancialIndicator(h, "", name, code), 0);
  EXPECT_EQ(SearchCommodityIndicator(h, "", name, code, "", "", 24), 0);
  EXPECT_EQ(SearchOptionIndicator(h, "", name, code, number), 0);
  EXPECT_EQ(kotest::PendingScripts(), 0u);
}

}  // namespace
