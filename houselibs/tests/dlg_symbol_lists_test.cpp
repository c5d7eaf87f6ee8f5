// The list chooser, the add-to-list dialog and the list editor of the
// symbol-list manager, driven through synthesised input; their effects are
// read back from the lists file.
#include <fstream>
#include <sstream>

#include "dlg_support.h"

namespace {

using namespace dlgtest;

class SymbolListDlgTest : public DlgFixture {
 protected:
  // The lists file read back by a fresh manager.
  CString SavedSymbols(const char* id) {
    CKOSymbolListMgr again;
    again.Init(folder_.c_str());
    CSymbolList* l = again.GetSymbolList(id, 1);
    return l ? l->GetSymbolsText() : CString("(none)");
  }
  CString SavedName(const char* id) {
    CKOSymbolListMgr again;
    again.Init(folder_.c_str());
    CString name;
    again.GetKOSymbolListName(id, name, 1);
    return name;
  }
  static void ClickListBoxRow(HWND box, int row) {
    RECT r{};
    ::SendMessage(box, LB_GETITEMRECT, WPARAM(row), reinterpret_cast<LPARAM>(&r));
    kotest::click(box, r.left + 5, (r.top + r.bottom) / 2);
  }
};

// ---- DoSelectUI ----

TEST_F(SymbolListDlgTest, SelectStartsOnTheCurrentListAndPicksAGroup) {
  GroupInfo second{};
  ASSERT_TRUE(mgr_.GetGroupInfo(1, nullptr, 1, &second));
  kotest::ScriptDialog(IDD_HL_SYMBOL_SELECT, [&](HWND d) {
    HWND kind = Item(d, IDC_HL_SELECT_KIND), list = Item(d, IDC_HL_SELECT_LIST);
    EXPECT_EQ(hltest::Text(kind), "自選組合");
    EXPECT_EQ(ListBoxCount(list), 6);
    EXPECT_EQ(::SendMessage(list, LB_GETCURSEL, 0, 0), 1);
    EXPECT_EQ(ListBoxText(list, 1), "自選二");
    EXPECT_TRUE(kotest::snapshot(d, hltest::SnapshotPath("dlg_symbol_select")));
    // The next kind is the industries: the list follows the combo.
    ::SendMessage(d, WM_NEXTDLGCTL, WPARAM(kind), 1);
    kotest::key(VK_DOWN);
    EXPECT_EQ(hltest::Text(kind), "產業");
    EXPECT_EQ(ListBoxCount(list), mgr_.GetGroupCount(1));
    EXPECT_EQ(::SendMessage(list, LB_GETCURSEL, 0, 0), LB_ERR);
    ClickListBoxRow(list, 1);
    ClickItem(d, IDOK);
  });
  int type = 1;
  CString id = "ZRSYSLIST2";
  EXPECT_TRUE(CKOSymbolListMgr::DoSelectUI(nullptr, &mgr_, mgr_.GetSymbolTableMgr(), owner_, &type, id, 1, false, false));
  EXPECT_EQ(type, 2);
  EXPECT_EQ(id, CString(second.szID));
  // The choice names a list the library resolves.
  CListID chosen(type, id);
  EXPECT_TRUE(chosen.SetNameAndList(&mgr_));
  EXPECT_EQ(chosen.GetName(), CString(second.szName));
}

TEST_F(SymbolListDlgTest, SelectWithoutAChoiceWarnsAndCancelKeepsTheInput) {
  kotest::ScriptMessageBox(IDS_HL_SELECT_PICK, IDOK);
  kotest::ScriptDialog(IDD_HL_SYMBOL_SELECT, [&](HWND d) {
    // Unknown current list: nothing selected.
    EXPECT_EQ(::SendMessage(Item(d, IDC_HL_SELECT_LIST), LB_GETCURSEL, 0, 0), LB_ERR);
    kotest::key(VK_RETURN);
    EXPECT_TRUE(::IsWindowVisible(d));
    kotest::key(VK_ESCAPE);
  });
  int type = 1;
  CString id = "NOSUCH";
  EXPECT_FALSE(CKOSymbolListMgr::DoSelectUI(nullptr, &mgr_, mgr_.GetSymbolTableMgr(), owner_, &type, id));
  EXPECT_EQ(type, 1);
  EXPECT_EQ(id, "NOSUCH");
}

TEST_F(SymbolListDlgTest, SelectOffersNoListAndAllSymbolsOnlyWhenAsked) {
  auto kinds = [&](int withGroups, bool all, bool none) {
    std::vector<std::string> names;
    kotest::ScriptDialog(IDD_HL_SYMBOL_SELECT, [&](HWND d) {
      HWND kind = Item(d, IDC_HL_SELECT_KIND);
      int n = int(::SendMessage(kind, CB_GETCOUNT, 0, 0));
      for (int i = 0; i < n; ++i) {
        char buf[64] = {};
        ::SendMessage(kind, CB_GETLBTEXT, WPARAM(i), reinterpret_cast<LPARAM>(buf));
        names.push_back(buf);
      }
      if (none) {
        ::SendMessage(d, WM_NEXTDLGCTL, WPARAM(kind), 1);
        kotest::key(VK_END);
        ClickListBoxRow(Item(d, IDC_HL_SELECT_LIST), 0);
        ClickItem(d, IDOK);
      } else {
        ClickItem(d, IDCANCEL);
      }
    });
    int type = 1;
    CString id = "ZRSYSLIST1";
    BOOL ok = CKOSymbolListMgr::DoSelectUI(nullptr, &mgr_, nullptr, owner_, &type, id, withGroups, all, none);
    if (none) {
      EXPECT_TRUE(ok);
      EXPECT_EQ(type, 0);
      EXPECT_EQ(id, "");
    }
    return names;
  };
  std::vector<std::string> plain = kinds(0, false, false);
  ASSERT_FALSE(plain.empty());
  EXPECT_EQ(plain.front(), "自選組合");
  EXPECT_EQ(std::count(plain.begin(), plain.end(), "產業"), 0);
  std::vector<std::string> full = kinds(1, true, true);
  EXPECT_EQ(std::count(full.begin(), full.end(), "產業"), 1);
  EXPECT_EQ(std::count(full.begin(), full.end(), "全部商品"), 1);
  EXPECT_EQ(full.back(), "不指定");
}

// ---- DoSymbolAddUI / DoGroupSymbolAdd ----

TEST_F(SymbolListDlgTest, AddChecksTheSuggestedListAndSavesTheCheckedOnes) {
  kotest::ScriptDialog(IDD_HL_SYMBOL_ADD, [&](HWND d) {
    HWND lv = Item(d, IDC_HL_ADD_LISTS);
    EXPECT_EQ(hltest::Text(Item(d, IDC_HL_ADD_SYMBOL)), "2330.TW 台積電");
    ASSERT_EQ(ItemCount(lv), 6);
    EXPECT_EQ(ItemText(lv, 0, 0), "自選一");
    UINT state = UINT(::SendMessage(lv, LVM_GETITEMSTATE, 1, LVIS_STATEIMAGEMASK));
    EXPECT_EQ(state >> 12, 2u) << "the suggested list is checked";
    EXPECT_TRUE(kotest::snapshot(d, hltest::SnapshotPath("dlg_symbol_add")));
    // Check the third list by clicking its box.
    RECT r{};
    r.left = LVIR_BOUNDS;
    ::SendMessage(lv, LVM_GETITEMRECT, 2, reinterpret_cast<LPARAM>(&r));
    kotest::click(lv, r.left + 8, (r.top + r.bottom) / 2);
    EXPECT_EQ(UINT(::SendMessage(lv, LVM_GETITEMSTATE, 2, LVIS_STATEIMAGEMASK)) >> 12, 2u);
    ClickItem(d, IDOK);
  });
  EXPECT_TRUE(mgr_.DoSymbolAddUI(mgr_.GetSymbolTableMgr(), owner_, "2330.TW", "自選二"));
  EXPECT_EQ(SavedSymbols("ZRSYSLIST1"), "2809.TW");
  EXPECT_EQ(SavedSymbols("ZRSYSLIST2"), "2809.TW,2330.TW");
  EXPECT_EQ(SavedSymbols("ZRSYSLIST3"), "2809.TW,2330.TW");
}

TEST_F(SymbolListDlgTest, AddManyIntoANewListAndMarksListsHoldingThemAll) {
  kotest::ScriptDialog(IDD_HL_SYMBOL_ADD, [&](HWND d) {
    EXPECT_EQ(hltest::Text(Item(d, IDC_HL_ADD_SYMBOL)), "2 檔商品");
    EXPECT_EQ(ItemText(Item(d, IDC_HL_ADD_LISTS), 0, 0), "自選一");
    TypeInto(d, IDC_HL_ADD_NEWNAME, "半導體");
    ClickItem(d, IDOK);
  });
  EXPECT_TRUE(mgr_.DoGroupSymbolAdd(mgr_.GetSymbolTableMgr(), owner_, "2330.TW, 2454.TW"));
  EXPECT_EQ(SavedName("USERLIST1"), "半導體");
  EXPECT_EQ(SavedSymbols("USERLIST1"), "2330.TW,2454.TW");

  // The one symbol every default list holds.
  kotest::ScriptDialog(IDD_HL_SYMBOL_ADD, [&](HWND d) {
    HWND lv = Item(d, IDC_HL_ADD_LISTS);
    EXPECT_EQ(ItemText(lv, 0, 0), "自選一（已加入）");
    EXPECT_EQ(ItemText(lv, 6, 0), "半導體");
    ClickItem(d, IDCANCEL);
  });
  EXPECT_FALSE(mgr_.DoSymbolAddUI(mgr_.GetSymbolTableMgr(), owner_, "2809.TW"));
}

TEST_F(SymbolListDlgTest, AddRejectsUnknownSymbolsTakenNamesAndAnEmptyChoice) {
  // An unknown symbol: a message, no dialog.
  kotest::ScriptMessageBox("查無商品「9999.XX」。", IDOK);
  EXPECT_FALSE(mgr_.DoSymbolAddUI(mgr_.GetSymbolTableMgr(), owner_, "9999.XX", ""));

  kotest::ScriptMessageBox(IDS_HL_ADD_PICK, IDOK);
  kotest::ScriptMessageBox("名稱「自選一」已經使用了。", IDOK);
  kotest::ScriptDialog(IDD_HL_SYMBOL_ADD, [&](HWND d) {
    kotest::key(VK_RETURN);  // nothing checked, no name
    EXPECT_TRUE(::IsWindowVisible(d));
    TypeInto(d, IDC_HL_ADD_NEWNAME, "自選一");
    kotest::key(VK_RETURN);  // the name is taken
    EXPECT_TRUE(::IsWindowVisible(d));
    kotest::key(VK_ESCAPE);
  });
  EXPECT_FALSE(mgr_.DoSymbolAddUI(mgr_.GetSymbolTableMgr(), owner_, "2330.TW", ""));
  EXPECT_EQ(mgr_.GetKOSymbolListCount(1), 6);
  EXPECT_FALSE(std::filesystem::exists(folder_ + "/KOSymbolList.txt"));
}

TEST_F(SymbolListDlgTest, SyncNotFinishedMessage) {
  kotest::ScriptMessageBox(IDS_HL_SYNC_NOTFINISH, IDOK);
  mgr_.ShowCloudSyncNotFinishMsg(owner_);
}

// ---- DoGroupListUI ----

TEST_F(SymbolListDlgTest, GroupListEditsNameAndSymbolsAndSaves) {
  kotest::ScriptMessageBox("「2809.TW」已在組合中。", IDOK);
  kotest::ScriptDialog(IDD_HL_SYMBOL_SEARCH, [&](HWND d) {
    // A name opens the search with the text.
    EXPECT_EQ(hltest::Text(Item(d, IDC_HL_SEARCH_EDIT)), "鴻海");
    EXPECT_EQ(ItemText(Item(d, IDC_HL_SEARCH_LIST), 0, 0), "2317");
    kotest::key(VK_RETURN);
  });
  kotest::ScriptDialog(IDD_HL_GROUP_LIST, [&](HWND d) {
    HWND box = Item(d, IDC_HL_GL_LIST);
    EXPECT_EQ(hltest::Text(Item(d, IDC_HL_GL_NAME)), "自選一");
    ASSERT_EQ(ListBoxCount(box), 1);
    TypeInto(d, IDC_HL_GL_EDIT, "2330");
    ClickItem(d, IDC_HL_GL_ADD);
    ASSERT_EQ(ListBoxCount(box), 2);
    EXPECT_EQ(ListBoxText(box, 1), "2330 台積電");
    EXPECT_EQ(hltest::Text(Item(d, IDC_HL_GL_EDIT)), "");
    TypeInto(d, IDC_HL_GL_EDIT, "2809.TW");
    ClickItem(d, IDC_HL_GL_ADD);  // already there
    EXPECT_EQ(ListBoxCount(box), 2);
    TypeInto(d, IDC_HL_GL_EDIT, "鴻海");
    ClickItem(d, IDC_HL_GL_ADD);
    ASSERT_EQ(ListBoxCount(box), 3);
    EXPECT_EQ(ListBoxText(box, 2), "2317 鴻海");
    // First row down one, then the last one removed.
    ClickListBoxRow(box, 0);
    ClickItem(d, IDC_HL_GL_DOWN);
    EXPECT_EQ(ListBoxText(box, 1).rfind("2809", 0), 0u);
    ClickListBoxRow(box, 2);
    ClickItem(d, IDC_HL_GL_REMOVE);
    EXPECT_EQ(ListBoxCount(box), 2);
    TypeInto(d, IDC_HL_GL_NAME, "長線");
    EXPECT_TRUE(kotest::snapshot(d, hltest::SnapshotPath("dlg_group_list")));
    ClickItem(d, IDOK);
  });
  CSymbolList* list = mgr_.GetSymbolList("ZRSYSLIST1", 1);
  ASSERT_NE(list, nullptr);
  EXPECT_TRUE(mgr_.DoGroupListUI(mgr_.GetSymbolTableMgr(), list, 0, owner_, 1));
  EXPECT_EQ(SavedName("ZRSYSLIST1"), "長線");
  EXPECT_EQ(SavedSymbols("ZRSYSLIST1"), "2330.TW,2809.TW");
}

TEST_F(SymbolListDlgTest, GroupListRefusesAnEmptyOrTakenNameAndCancelChangesNothing) {
  kotest::ScriptMessageBox(IDS_HL_NAME_EMPTY, IDOK);
  kotest::ScriptMessageBox("名稱「自選二」已經使用了。", IDOK);
  kotest::ScriptDialog(IDD_HL_GROUP_LIST, [&](HWND d) {
    TypeInto(d, IDC_HL_GL_EDIT, "2330.TW");
    ClickItem(d, IDC_HL_GL_ADD);
    TypeInto(d, IDC_HL_GL_NAME, " ");
    ClickItem(d, IDOK);
    EXPECT_TRUE(::IsWindowVisible(d));
    TypeInto(d, IDC_HL_GL_NAME, "自選二");
    ClickItem(d, IDOK);
    EXPECT_TRUE(::IsWindowVisible(d));
    ClickItem(d, IDCANCEL);
  });
  CSymbolList* list = mgr_.GetSymbolList("ZRSYSLIST1", 1);
  EXPECT_FALSE(mgr_.DoGroupListUI(mgr_.GetSymbolTableMgr(), list, 0, owner_, 1));
  EXPECT_EQ(list->GetName(), "自選一");
  EXPECT_EQ(list->GetSymbolsText(), "2809.TW");
  EXPECT_FALSE(std::filesystem::exists(folder_ + "/KOSymbolList.txt"));
}

}  // namespace
