// The symbol search dialog of the symbol-list manager, driven through
// synthesised input.
#include "dlg_support.h"
#include "testkit/drawlog.h"

namespace {

using namespace dlgtest;

class SymbolSearchDlgTest : public DlgFixture {};

struct FindCase {
  const char* typed;
  const char* how;
};

TEST_F(SymbolSearchDlgTest, FindsTsmcByCodeNameAndPinyinInitials) {
  const FindCase cases[] = {{"2330", "code"}, {"台積電", "name"}, {"TJD", "pinyin"}, {"tjd", "pinyin, lower case"}};
  for (const FindCase& c : cases) {
    SCOPED_TRACE(c.how);
    std::string firstCode, firstName, exch, status;
    kotest::ScriptDialog(IDD_HL_SYMBOL_SEARCH, [&](HWND d) {
      EXPECT_EQ(::GetFocus(), Item(d, IDC_HL_SEARCH_EDIT));
      kotest::type_text(c.typed);
      HWND list = Item(d, IDC_HL_SEARCH_LIST);
      ASSERT_GT(ItemCount(list), 0);
      EXPECT_EQ(Selected(list), 0);
      firstCode = ItemText(list, 0, 0);
      firstName = ItemText(list, 0, 1);
      exch = ItemText(list, 0, 2);
      status = hltest::Text(Item(d, IDC_HL_SEARCH_STATUS));
      kotest::key(VK_RETURN);
    });
    SymbolInfo info{};
    EXPECT_EQ(CKOSymbolListMgr::DoSearchUI(&mgr_, mgr_.GetSymbolTableMgr(), owner_, "", info), 1);
    EXPECT_STREQ(info.szSymbolID, "2330.TW");
    EXPECT_STREQ(info.szName, "台積電");
    EXPECT_EQ(info.nExchID, 1);
    // The default market shows bare codes.
    EXPECT_EQ(firstCode, "2330");
    EXPECT_EQ(firstName, "台積電");
    EXPECT_FALSE(exch.empty());
    EXPECT_EQ(status.rfind("共 ", 0), 0u) << status;
  }
}

TEST_F(SymbolSearchDlgTest, PresetTextIsSearchedAtOnceAndArrowsAndDoubleClickPick) {
  std::string second;
  kotest::ScriptDialog(IDD_HL_SYMBOL_SEARCH, [&](HWND d) {
    HWND list = Item(d, IDC_HL_SEARCH_LIST);
    ASSERT_GT(ItemCount(list), 2);
    EXPECT_EQ(ItemText(list, 0, 0).rfind("23", 0), 0u);
    kotest::key(VK_DOWN);
    EXPECT_EQ(Selected(list), 1);
    kotest::key(VK_DOWN);
    kotest::key(VK_UP);
    EXPECT_EQ(Selected(list), 1);
    second = ItemText(list, 1, 0);
    kotest::pump();
    EXPECT_NE(kotest::FindText(list, ItemText(list, 0, 1)), nullptr);
    EXPECT_TRUE(kotest::snapshot(d, hltest::SnapshotPath("dlg_symbol_search")));
    // A double click on the second row picks it.
    RECT r{};
    r.left = LVIR_BOUNDS;
    ::SendMessage(list, LVM_GETITEMRECT, 1, reinterpret_cast<LPARAM>(&r));
    kotest::double_click(list, r.left + 10, (r.top + r.bottom) / 2);
  });
  SymbolInfo info{};
  ASSERT_EQ(CKOSymbolListMgr::DoSearchUI(&mgr_, mgr_.GetSymbolTableMgr(), owner_, "23", info), 1);
  EXPECT_EQ(std::string(info.szSymbolID).rfind(second + ".", 0), 0u) << info.szSymbolID << " " << second;
}

TEST_F(SymbolSearchDlgTest, NothingFoundWarnsOnOkAndCancelLeavesTheRecord) {
  kotest::ScriptMessageBox(IDS_HL_SEARCH_PICK, IDOK);
  bool stayed = false;
  kotest::ScriptDialog(IDD_HL_SYMBOL_SEARCH, [&](HWND d) {
    kotest::type_text("QQQZZ");
    EXPECT_EQ(ItemCount(Item(d, IDC_HL_SEARCH_LIST)), 0);
    EXPECT_EQ(hltest::Text(Item(d, IDC_HL_SEARCH_STATUS)), "找不到符合「QQQZZ」的商品。");
    kotest::key(VK_RETURN);  // warned, stays open
    stayed = ::IsWindowVisible(d);
    ClickItem(d, IDCANCEL);
  });
  SymbolInfo info{};
  std::strcpy(info.szSymbolID, "KEEP");
  EXPECT_EQ(CKOSymbolListMgr::DoSearchUI(&mgr_, mgr_.GetSymbolTableMgr(), owner_, "", info), 0);
  EXPECT_TRUE(stayed);
  EXPECT_STREQ(info.szSymbolID, "KEEP");
}

TEST_F(SymbolSearchDlgTest, ListAndFilterRestrictTheChoices) {
  // A list: only its symbols.
  CListID list(5, "2317.TW,2454.TW");
  kotest::ScriptDialog(IDD_HL_SYMBOL_SEARCH, [&](HWND d) {
    kotest::type_text("2");
    HWND lv = Item(d, IDC_HL_SEARCH_LIST);
    ASSERT_EQ(ItemCount(lv), 2);
    EXPECT_EQ(ItemText(lv, 0, 0), "2317");
    EXPECT_EQ(ItemText(lv, 1, 0), "2454");
    kotest::key(VK_ESCAPE);
  });
  SymbolInfo info{};
  EXPECT_EQ(CKOSymbolListMgr::DoSearchUI(&mgr_, mgr_.GetSymbolTableMgr(), owner_, "", info, 1, &list), 0);

  // A filter leaving out stocks (type 1): 2330 itself is gone.
  SymbolSearchDlgFilter filter;
  filter.SetFilterSubGroups("1");
  filter.SetFilterGroup(2);
  kotest::ScriptDialog(IDD_HL_SYMBOL_SEARCH, [&](HWND d) {
    HWND lv = Item(d, IDC_HL_SEARCH_LIST);
    for (int i = 0; i < ItemCount(lv); ++i) EXPECT_NE(ItemText(lv, i, 0), "2330");
    kotest::key(VK_ESCAPE);
  });
  EXPECT_EQ(CKOSymbolListMgr::DoSearchUI(&mgr_, mgr_.GetSymbolTableMgr(), owner_, "2330", info, 1, nullptr, false,
                                         filter),
            0);
}

}  // namespace
