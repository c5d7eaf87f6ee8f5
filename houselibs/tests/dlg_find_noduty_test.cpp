// The query dialog of koFindSymbol and the disclaimer of koZRNoDuty.
#include "dlg_support.h"
#include "koFindSymbol/koFindSymbol.h"
#include "koZRNoDuty/koZRNoDuty.h"

namespace {

using namespace dlgtest;

class FindSymbolDlgTest : public DlgFixture {};

TEST_F(FindSymbolDlgTest, QuerySearchesNarrowsByMarketAndWritesThePick) {
  kotest::ScriptDialog(IDD_HL_FIND_SYMBOL, [&](HWND d) {
    HWND list = Item(d, IDC_HL_FIND_LIST), exch = Item(d, IDC_HL_FIND_EXCH);
    EXPECT_EQ(hltest::Text(Item(d, IDC_HL_FIND_EDIT)), "鴻海");
    ASSERT_GT(ItemCount(list), 0);
    EXPECT_EQ(ItemText(list, 0, 0), "2317.TW");
    EXPECT_EQ(hltest::Text(exch), "全部市場");
    // Another text, then a market without it.
    TypeInto(d, IDC_HL_FIND_EDIT, "HSI");
    ASSERT_GT(ItemCount(list), 0);
    EXPECT_EQ(ItemText(list, 0, 0), "HSI.HK");
    ::SendMessage(d, WM_NEXTDLGCTL, WPARAM(exch), 1);
    kotest::key(VK_DOWN);  // the first exchange (Taiwan listed)
    EXPECT_EQ(ItemCount(list), 0);
    kotest::key(VK_HOME);
    EXPECT_GT(ItemCount(list), 0);
    EXPECT_TRUE(kotest::snapshot(d, hltest::SnapshotPath("dlg_find_symbol")));
    ClickItem(d, IDOK);
  });
  CString result = "2330.TW";
  EXPECT_TRUE(DoQuery(owner_, " 鴻海 ", result));
  EXPECT_EQ(result, "HSI.HK");
}

TEST_F(FindSymbolDlgTest, DefaultIsPreselectedAndKeptOnCancel) {
  kotest::ScriptDialog(IDD_HL_FIND_SYMBOL, [&](HWND d) {
    HWND list = Item(d, IDC_HL_FIND_LIST);
    int sel = Selected(list);
    ASSERT_GE(sel, 0);
    EXPECT_EQ(ItemText(list, sel, 0), "2454.TW");
    kotest::key(VK_ESCAPE);
  });
  CString result = "2454.TW";
  EXPECT_FALSE(DoQuery(owner_, "24", result));
  EXPECT_EQ(result, "2454.TW");

  kotest::ScriptMessageBox(IDS_HL_SEARCH_PICK, IDOK);
  kotest::ScriptDialog(IDD_HL_FIND_SYMBOL, [&](HWND d) {
    EXPECT_EQ(ItemCount(Item(d, IDC_HL_FIND_LIST)), 0);
    kotest::key(VK_RETURN);
    EXPECT_TRUE(::IsWindowVisible(d));
    kotest::key(VK_ESCAPE);
  });
  result = "";
  EXPECT_FALSE(DoQuery(owner_, "無此商品", result));
  EXPECT_EQ(result, "");
}

TEST_F(FindSymbolDlgTest, NoDutyShowsTheDisclaimer) {
  kotest::ScriptDialog(IDD_HL_NODUTY, [&](HWND d) {
    std::string text = hltest::Text(Item(d, IDC_HL_NODUTY_TEXT));
    EXPECT_EQ(text.rfind("免責聲明\r\n", 0), 0u);
    EXPECT_NE(text.find("僅供參考"), std::string::npos);
    EXPECT_EQ(::GetFocus(), Item(d, IDOK));
    EXPECT_TRUE(kotest::snapshot(d, hltest::SnapshotPath("dlg_noduty")));
    kotest::key(VK_RETURN);
  });
  EXPECT_EQ(CShowNoDuty::ShowNoDuty(owner_), IDOK);
  kotest::ScriptDialog(IDD_HL_NODUTY, [&](HWND) { kotest::key(VK_ESCAPE); });
  EXPECT_EQ(CShowNoDuty::ShowNoDuty(owner_), IDCANCEL);
}

}  // namespace
