// The column-set dialogs of the column-set manager, driven through
// synthesised input; their effects are read back by a fresh manager.
#include "dlg_support.h"
#include "koTitle/koTitle.h"

namespace {

using namespace dlgtest;

class TitleDlgTest : public DlgFixture {
 protected:
  void ClickRow(HWND box, int row, bool twice = false) {
    RECT r{};
    ::SendMessage(box, LB_GETITEMRECT, WPARAM(row), reinterpret_cast<LPARAM>(&r));
    if (twice)
      kotest::double_click(box, r.left + 5, (r.top + r.bottom) / 2);
    else
      kotest::click(box, r.left + 5, (r.top + r.bottom) / 2);
  }
  std::unique_ptr<CKOTitleMgr> Reloaded() { return std::make_unique<CKOTitleMgr>(folder_.c_str(), "KOP"); }
};

TEST_F(TitleDlgTest, EditReordersAddsFieldsAndSetsTheCycle) {
  CKOTitleMgr titles(folder_.c_str(), "KOP");
  CKOTitle* first = titles.GetTitle(0);
  ASSERT_NE(first, nullptr);
  const CString id = first->GetID(), name = first->GetName();
  ASSERT_GE(first->GetCount(), 2);
  TitleField f0{}, f1{};
  first->GetTitleField(0, &f0);
  first->GetTitleField(1, &f1);
  std::string added;
  kotest::ScriptDialog(IDD_HL_TITLE_EDIT, [&](HWND d) {
    HWND chosen = Item(d, IDC_HL_TE_CHOSEN), fields = Item(d, IDC_HL_TE_FIELDS);
    EXPECT_EQ(hltest::Text(Item(d, IDC_HL_TE_NAME)), name.str());
    EXPECT_EQ(ListBoxCount(chosen), first->GetCount());
    CString n0;
    titles.GetFieldName(f0.nFieldID, n0);
    EXPECT_EQ(ListBoxText(chosen, 0), n0.str());
    // The offered fields leave out those in the set.
    for (int i = 0; i < ListBoxCount(fields); ++i) EXPECT_NE(ListBoxText(fields, i), n0.str());
    ClickRow(chosen, 0);
    ClickItem(d, IDC_HL_TE_DOWN);
    ASSERT_GT(ListBoxCount(fields), 0);
    added = ListBoxText(fields, 0);
    ClickRow(fields, 0, true);  // a double click adds
    EXPECT_EQ(ListBoxText(chosen, first->GetCount()), added);
    TypeInto(d, IDC_HL_TE_CYCLE, "5");
    EXPECT_TRUE(kotest::snapshot(d, hltest::SnapshotPath("dlg_title_edit")));
    ClickItem(d, IDOK);
  });
  EXPECT_TRUE(titles.DoTitleEditUI(id, owner_));

  auto again = Reloaded();
  CKOTitle* t = again->GetTitle(id);
  ASSERT_NE(t, nullptr);
  EXPECT_EQ(t->GetName(), name);
  EXPECT_EQ(t->GetCycleTime(), 5);
  EXPECT_EQ(t->GetCount(), first->GetCount());
  TitleField g0{}, g1{}, last{};
  t->GetTitleField(0, &g0);
  t->GetTitleField(1, &g1);
  t->GetTitleField(t->GetCount() - 1, &last);
  EXPECT_EQ(g0.nFieldID, f1.nFieldID);
  EXPECT_EQ(g1.nFieldID, f0.nFieldID);
  CString lastName;
  again->GetFieldName(last.nFieldID, lastName);
  EXPECT_EQ(lastName.str(), added);
}

TEST_F(TitleDlgTest, EditRefusesBadInputAndCancelKeepsTheSet) {
  CKOTitleMgr titles(folder_.c_str(), "KOP");
  const CString id = titles.GetTitle(0)->GetID(), fields = titles.GetTitle(0)->GetFieldList();
  kotest::ScriptMessageBox(IDS_HL_TITLE_CYCLE, IDOK);
  kotest::ScriptMessageBox(IDS_HL_NAME_EMPTY, IDOK);
  kotest::ScriptMessageBox(IDS_HL_TITLE_NOFIELD, IDOK);
  kotest::ScriptDialog(IDD_HL_TITLE_EDIT, [&](HWND d) {
    TypeInto(d, IDC_HL_TE_CYCLE, "9999");
    ClickItem(d, IDOK);
    EXPECT_TRUE(::IsWindowVisible(d));
    TypeInto(d, IDC_HL_TE_CYCLE, "0");
    TypeInto(d, IDC_HL_TE_NAME, " ");
    ClickItem(d, IDOK);
    EXPECT_TRUE(::IsWindowVisible(d));
    TypeInto(d, IDC_HL_TE_NAME, "空的");
    HWND chosen = Item(d, IDC_HL_TE_CHOSEN);
    while (ListBoxCount(chosen) > 0) {
      ClickRow(chosen, 0);
      ClickItem(d, IDC_HL_TE_REMOVE);
    }
    ClickItem(d, IDOK);
    EXPECT_TRUE(::IsWindowVisible(d));
    ClickItem(d, IDCANCEL);
  });
  EXPECT_FALSE(titles.DoTitleEditUI(id, owner_));
  EXPECT_EQ(titles.GetTitle(id)->GetFieldList(), fields);
  EXPECT_FALSE(std::filesystem::exists(folder_ + "/KOTitle.txt"));
  // An unknown set opens nothing.
  EXPECT_FALSE(titles.DoTitleEditUI("NOSUCH", owner_));
}

TEST_F(TitleDlgTest, NewMakesAUserSetAndCancelMakesNone) {
  CKOTitleMgr titles(folder_.c_str(), "KOP");
  const int count = titles.GetCount();
  kotest::ScriptDialog(IDD_HL_TITLE_EDIT, [&](HWND d) {
    EXPECT_EQ(ListBoxCount(Item(d, IDC_HL_TE_CHOSEN)), 0);
    TypeInto(d, IDC_HL_TE_NAME, "我的欄位");
    HWND fields = Item(d, IDC_HL_TE_FIELDS);
    ClickRow(fields, 0);
    ClickItem(d, IDC_HL_TE_ADD);
    ClickRow(fields, 0);
    ClickItem(d, IDC_HL_TE_ADD);
    ClickItem(d, IDOK);
  });
  CString id = titles.DoTitleNewUI(owner_);
  EXPECT_EQ(id, "USERTITLE1");
  auto again = Reloaded();
  ASSERT_EQ(again->GetCount(), count + 1);
  CKOTitle* t = again->GetTitle(id);
  ASSERT_NE(t, nullptr);
  EXPECT_EQ(t->GetName(), "我的欄位");
  EXPECT_FALSE(t->IsSystemTitle());
  EXPECT_EQ(t->GetFieldList(), "1,2");  // the first two of the first group
  EXPECT_EQ(t->GetTextLimitList(), "0,0");

  kotest::ScriptDialog(IDD_HL_TITLE_EDIT, [&](HWND) { kotest::key(VK_ESCAPE); });
  EXPECT_EQ(titles.DoTitleNewUI(owner_), "");
  EXPECT_EQ(titles.GetCount(), count + 1);
}

TEST_F(TitleDlgTest, SetManagerAddsAndDeletesUserSetsButKeepsSystemSets) {
  CKOTitleMgr titles(folder_.c_str(), "KOP");
  const int count = titles.GetCount();
  const CString sysId = titles.GetTitle(1)->GetID();
  kotest::ScriptDialog(IDD_HL_TITLE_EDIT, [&](HWND d) {
    TypeInto(d, IDC_HL_TE_NAME, "短線");
    ClickRow(Item(d, IDC_HL_TE_FIELDS), 0, true);
    ClickItem(d, IDOK);
  });
  kotest::ScriptMessageBox("確定要刪除欄位組合「短線」嗎？", IDYES);
  kotest::ScriptDialog(IDD_HL_TITLE_SET, [&](HWND d) {
    HWND list = Item(d, IDC_HL_TS_LIST);
    EXPECT_EQ(ListBoxCount(list), count);
    EXPECT_EQ(::SendMessage(list, LB_GETCURSEL, 0, 0), 1);
    EXPECT_EQ(ListBoxText(list, 1), titles.GetTitle(1)->GetDispName().str());
    EXPECT_FALSE(::IsWindowEnabled(Item(d, IDC_HL_TS_DELETE)));  // a system set
    EXPECT_TRUE(kotest::snapshot(d, hltest::SnapshotPath("dlg_title_set")));
    ClickItem(d, IDC_HL_TS_NEW);
    ASSERT_EQ(ListBoxCount(list), count + 1);
    EXPECT_EQ(ListBoxText(list, count), "短線");
    EXPECT_EQ(::SendMessage(list, LB_GETCURSEL, 0, 0), count);
    EXPECT_TRUE(::IsWindowEnabled(Item(d, IDC_HL_TS_DELETE)));
    ClickItem(d, IDC_HL_TS_DELETE);
    EXPECT_EQ(ListBoxCount(list), count);
    kotest::key(VK_ESCAPE);
  });
  EXPECT_EQ(titles.DoTitleSetUI(sysId, owner_), 2);
  EXPECT_EQ(Reloaded()->GetCount(), count);
  EXPECT_EQ(titles.GetTitle("USERTITLE1"), nullptr);
}

}  // namespace
