// The list boxes, combo boxes and edits of the UI library: notices, drawn
// states and snapshots.
#include <gtest/gtest.h>

#include "afx.h"
#include "hl_ui_support.h"
#include "koUI/KOListCtrls.h"
#include "testkit/drawlog.h"

using namespace kotest;
using hltest::RecorderWnd;
using hltest::Text;

namespace {

class koUIListsTest : public hltest::UiFixture {};

TEST_F(koUIListsTest, CheckListTicksRowsByClickAndGreysDisabledOnes) {
  RecorderWnd parent;
  ASSERT_TRUE(parent.CreateTop(300, 220));
  CCheckListBoxOwnCtrl list;
  ASSERT_TRUE(list.Create(WS_CHILD | WS_VISIBLE | WS_BORDER | LBS_OWNERDRAWFIXED | LBS_HASSTRINGS | LBS_NOTIFY,
                          CRect(10, 10, 210, 150), &parent, 1261));
  list.SetFont(parent.GetFont());
  for (const char* name : {"漲跌", "成交量", "委買價", "委賣價"}) {
    int i = list.AddString(name);
    list.SetItemData(i, DWORD_PTR(100 + i));
  }
  list.SetCheck(1, 1);
  list.Enable(3, FALSE);
  pump();
  EXPECT_EQ(list.GetItemData(2), 102u);
  CRect row;
  list.GetItemRect(0, &row);
  // The box sits at the left of the row: a click there ticks the row.
  click(list, row.left + 6, (row.top + row.bottom) / 2);
  EXPECT_EQ(list.GetCheck(0), 1);
  EXPECT_EQ(parent.Count(WM_COMMAND, CLBN_CHKCHANGE), 1);
  list.GetItemRect(3, &row);
  click(list, row.left + 6, (row.top + row.bottom) / 2);
  EXPECT_EQ(list.GetCheck(3), 0) << "a disabled row does not change";
  EXPECT_FALSE(list.IsEnabled(3));
  pump();
  EXPECT_NE(FindText(list, "成交量"), nullptr) << DrawnTextDump(list);
  EXPECT_TRUE(snapshot(parent, hltest::SnapshotPath("koUI_checklist")));
}

int LineThickness(HWND combo) {
  // The face shows the chosen entry: count the dark rows in the middle of its line.
  RECT r;
  ::GetClientRect(combo, &r);
  int x = r.right / 2, rows = 0;
  COLORREF back = pixel(combo, x, r.bottom / 2 - 5);
  for (int y = 3; y < r.bottom - 3; ++y)
    if (pixel(combo, x, y) != back) ++rows;
  return rows;
}

TEST_F(koUIListsTest, LineWidthComboShowsTheChosenWidth) {
  RecorderWnd parent;
  ASSERT_TRUE(parent.CreateTop(300, 260));
  CKoLineWidthComboBox widths;
  ASSERT_TRUE(widths.Create(WS_CHILD | WS_VISIBLE | WS_VSCROLL | CBS_DROPDOWNLIST | CBS_OWNERDRAWFIXED | CBS_HASSTRINGS,
                            CRect(10, 10, 160, 200), &parent, 1313));
  for (const char* w : {"1", "2", "3", "4", "5"}) widths.AddString(w);
  widths.SetCurSel(0);
  pump();
  EXPECT_EQ(LineThickness(widths), 1);
  widths.SetFocus();
  key(VK_DOWN);
  key(VK_DOWN);
  pump();
  EXPECT_EQ(widths.GetCurSel(), 2);
  EXPECT_EQ(parent.Count(WM_COMMAND, CBN_SELCHANGE), 2);
  EXPECT_EQ(widths.GetWidthAt(2), 3);
  EXPECT_EQ(LineThickness(widths), 3);

  CKoLineStyleComboBox styles;
  ASSERT_TRUE(styles.Create(WS_CHILD | WS_VISIBLE | CBS_DROPDOWNLIST | CBS_OWNERDRAWFIXED | CBS_HASSTRINGS,
                            CRect(10, 50, 160, 200), &parent, 1311));
  for (int i = 0; i < 5; ++i) styles.AddString("");
  styles.SetItemData(4, PS_DOT);
  styles.SetCurSel(1);
  EXPECT_EQ(styles.GetStyleAt(1), PS_DASH);
  EXPECT_EQ(styles.GetStyleAt(4), PS_DOT);
  EXPECT_TRUE(snapshot(parent, hltest::SnapshotPath("koUI_linecombos")));
}

TEST_F(koUIListsTest, CustomizeComboDrawsItsColoursAndTellsTheOwner) {
  RecorderWnd parent, owner;
  ASSERT_TRUE(parent.CreateTop(300, 260));
  ASSERT_TRUE(owner.CreateTop(100, 100));
  CKOCustomizeComboBox combo;
  ASSERT_TRUE(combo.Create(WS_CHILD | WS_VISIBLE | WS_VSCROLL | CBS_DROPDOWNLIST | CBS_OWNERDRAWFIXED | CBS_HASSTRINGS,
                           CRect(10, 10, 160, 200), &parent, 1310));
  combo.SetOwner(&owner);
  combo.SetNotifyToOwner(TRUE);
  combo.SetComboBackClr(RGB(20, 20, 40));
  combo.SetComboForeClr(RGB(250, 250, 120));
  combo.SetComboBorderClr(RGB(90, 90, 140));
  for (const char* m : {"202612", "202701", "202702"}) combo.AddString(m);
  combo.SetCurSelString(1);
  combo.SetCurSel(1);
  pump();
  EXPECT_STREQ(combo.GetCurSelString(), "202701");
  EXPECT_EQ(pixel(combo, 0, 0), RGB(90, 90, 140));
  EXPECT_EQ(pixel(combo, 3, 3), RGB(20, 20, 40));
  EXPECT_NE(FindText(combo, "202701"), nullptr) << DrawnTextDump(combo);
  combo.SetFocus();
  key(VK_DOWN);
  pump();
  EXPECT_EQ(combo.GetCurSel(), 2);
  EXPECT_STREQ(combo.GetCurSelString(), "202702");
  EXPECT_GE(parent.Count(WM_COMMAND, CBN_SELCHANGE), 1);
  EXPECT_GE(owner.Count(WM_COMMAND, CBN_SELCHANGE), 1);
}

TEST_F(koUIListsTest, NumberedAndDroppingListsAndTheEdits) {
  RecorderWnd parent;
  ASSERT_TRUE(parent.CreateTop(400, 300));
  CNumIndexListBox numbered;
  ASSERT_TRUE(numbered.Create(WS_CHILD | WS_VISIBLE | WS_BORDER | LBS_OWNERDRAWFIXED | LBS_HASSTRINGS,
                              CRect(10, 10, 150, 100), &parent, 1260));
  numbered.AddString("MA");
  numbered.AddString("KD");
  pump();
  EXPECT_NE(FindText(numbered, "2. KD"), nullptr) << DrawnTextDump(numbered);

  CDropDelListBox favs;
  ASSERT_TRUE(favs.Create(WS_CHILD | WS_VISIBLE | WS_BORDER | LBS_NOTIFY, CRect(160, 10, 300, 120), &parent, 1261));
  for (const char* s : {"RSI", "MACD", "KD", " "}) favs.AddString(s);
  favs.SetCurSel(1);
  favs.SetFocus();
  key(VK_DELETE);
  ASSERT_EQ(parent.Of(DDLN_DELETED).size(), 1u);
  EXPECT_EQ(parent.Of(DDLN_DELETED)[0].wParam, 1u);
  EXPECT_EQ(favs.GetCount(), 3);
  favs.SetCurSel(2);  // the free slot stays
  key(VK_DELETE);
  EXPECT_EQ(favs.GetCount(), 3);
  // Dragging the first entry out of the box deletes it.
  CRect row;
  favs.GetItemRect(0, &row);
  drag(favs, row.CenterPoint(), CPoint(row.CenterPoint().x, -40));
  EXPECT_EQ(favs.GetCount(), 2);
  EXPECT_EQ(parent.Of(DDLN_DELETED).size(), 2u);

  CSearchEditCtrl search;
  ASSERT_TRUE(search.Create(WS_CHILD | WS_VISIBLE | WS_BORDER, CRect(10, 130, 200, 152), &parent, 1141));
  search.SetCueText("搜尋");
  pump();
  EXPECT_NE(FindText(search, "搜尋"), nullptr) << DrawnTextDump(search);
  search.SetFocus();
  type_text("2330");
  EXPECT_EQ(Text(search), "2330");
  int changes = parent.Count(WM_COMMAND, EN_CHANGE);
  EXPECT_EQ(changes, 4);
  search.SetWindowTextA("2317", true);
  EXPECT_EQ(parent.Count(WM_COMMAND, EN_CHANGE), changes + 1);
  search.ReInit();
  EXPECT_EQ(Text(search), "");

  CPopupEdit note;
  ASSERT_TRUE(note.Create(WS_CHILD | WS_VISIBLE | ES_MULTILINE | ES_READONLY, CRect(10, 160, 200, 220), &parent, 1));
  note.SetBkColor(RGB(250, 250, 190));
  note.SetTextColor(RGB(0, 0, 0));
  note.SetWindowText("公告");
  pump();
  EXPECT_EQ(pixel(note, 150, 40), RGB(250, 250, 190));
  EXPECT_TRUE(snapshot(parent, hltest::SnapshotPath("koUI_lists")));
}

}  // namespace
