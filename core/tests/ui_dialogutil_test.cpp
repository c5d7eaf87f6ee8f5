// Dialog and menu helpers on real windows and menus: the separator line's
// pixels on a dialog, and copying, searching and emptying menus.
#include <gtest/gtest.h>

#include "core/util/DialogUtil.h"
#include "core_test_util.h"
#include "testkit/testkit.h"

namespace {

// A dialog that draws the separator beside one of its controls when it
// paints (the OK button: narrow, so the line shows beyond it).
class CSeparatorDlg : public CDialog {
 public:
  CSeparatorDlg() : CDialog(25194) {}
  UINT m_nId = IDOK;
  afx_msg void OnPaint() {
    CPaintDC dc(this);
    DrawDialogSeparator(&dc, this, m_nId, 7);
  }
  DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(CSeparatorDlg, CDialog)
ON_WM_PAINT()
END_MESSAGE_MAP()

TEST(DialogSeparator, AnEtchedLineFromTheControlToTheMarginBeforeTheRightEdge) {
  coretest::UseTestResources();
  InitCommonControls();
  CSeparatorDlg dlg;
  ASSERT_TRUE(dlg.Create(25194));
  dlg.ShowWindow(SW_SHOW);
  dlg.Invalidate();
  kotest::pump();
  HWND h = dlg.GetSafeHwnd();

  CRect rc;
  ::GetWindowRect(::GetDlgItem(h, IDOK), &rc);
  dlg.ScreenToClient(&rc);
  CRect margin(0, 0, 7, 0);
  dlg.MapDialogRect(&margin);
  CRect client;
  dlg.GetClientRect(&client);
  int y = rc.top + rc.Height() / 2 - 1;
  int right = client.right - margin.right;  // exclusive
  const COLORREF shadow = GetSysColor(COLOR_BTNSHADOW), light = GetSysColor(COLOR_BTNHIGHLIGHT);
  // Beyond the button: the top row shadow, the bottom row highlight; the
  // last column highlight; nothing past the margin or above and below.
  int x = rc.right + 5;
  EXPECT_EQ(kotest::pixel(h, x, y), shadow);
  EXPECT_EQ(kotest::pixel(h, x, y + 1), light);
  EXPECT_NE(kotest::pixel(h, x, y - 1), shadow);
  EXPECT_NE(kotest::pixel(h, x, y + 2), light);
  EXPECT_EQ(kotest::pixel(h, right - 1, y), light);
  EXPECT_EQ(kotest::pixel(h, right - 1, y + 1), light);
  EXPECT_NE(kotest::pixel(h, right, y), light);

  // A control the dialog does not have: nothing is drawn.
  dlg.m_nId = 4242;
  dlg.Invalidate();
  kotest::pump();
  EXPECT_NE(kotest::pixel(h, x, y + 1), light);
  dlg.DestroyWindow();
}

// "File(100, 101) | Edit(-, 200, Sub(300, 301))" as text, for comparing menus.
std::string Describe(CMenu* m) {
  std::string out;
  for (UINT i = 0; i < m->GetMenuItemCount(); ++i) {
    CString text;
    m->GetMenuString(i, text, MF_BYPOSITION);
    if (i) out += ",";
    if (CMenu* sub = m->GetSubMenu(int(i))) out += std::string(text.GetString()) + "(" + Describe(sub) + ")";
    else if (m->GetMenuItemID(int(i)) == 0) out += "-";
    else out += std::string(text.GetString()) + "=" + std::to_string(m->GetMenuItemID(int(i)));
  }
  return out;
}

// Menu: Open=100, File( New=101, - , Deep( Far=300 ) ), Edit( Cut=200, Copy=201 )
void BuildMenu(CMenu& menu) {
  menu.CreateMenu();
  menu.AppendMenu(MF_STRING, 100, "Open");
  CMenu file, deep, edit;
  file.CreatePopupMenu();
  file.AppendMenu(MF_STRING, 101, "New");
  file.AppendMenu(MF_SEPARATOR);
  deep.CreatePopupMenu();
  deep.AppendMenu(MF_STRING, 300, "Far & away");
  file.AppendMenu(MF_POPUP, reinterpret_cast<UINT_PTR>(deep.Detach()), "Deep");
  edit.CreatePopupMenu();
  edit.AppendMenu(MF_STRING, 200, "Cut");
  edit.AppendMenu(MF_STRING, 201, "複製");
  menu.AppendMenu(MF_POPUP, reinterpret_cast<UINT_PTR>(file.Detach()), "File");
  menu.AppendMenu(MF_POPUP, reinterpret_cast<UINT_PTR>(edit.Detach()), "Edit");
}

TEST(MenuHelpers, CopyFindAndEmpty) {
  CMenu menu;
  BuildMenu(menu);
  const std::string shape = "Open=100,File(New=101,-,Deep(Far & away=300)),Edit(Cut=200,複製=201)";
  ASSERT_EQ(Describe(&menu), shape);

  // A copy has the same items in new menus, appended after what was there.
  CMenu copy;
  copy.CreatePopupMenu();
  copy.AppendMenu(MF_STRING, 9, "Before");
  EXPECT_EQ(CopyMenuItems(&menu, &copy), 3);
  EXPECT_EQ(Describe(&copy), "Before=9," + shape);
  EXPECT_NE(copy.GetSubMenu(2)->GetSafeHmenu(), menu.GetSubMenu(1)->GetSafeHmenu());

  // Search: the menu that directly holds the id, depth first.
  struct Case {
    UINT id;
    const char* holder;  // first item's text of the menu found, or nullptr
  };
  const Case cases[] = {{100, "Open"}, {101, "New"}, {300, "Far & away"}, {201, "Cut"}, {999, nullptr}, {0, nullptr}};
  for (const Case& c : cases) {
    CMenu* found = FindMenuWithCommand(&menu, c.id);
    if (!c.holder) {
      EXPECT_EQ(found, nullptr) << c.id;
      continue;
    }
    ASSERT_NE(found, nullptr) << c.id;
    CString first;
    found->GetMenuString(0, first, MF_BYPOSITION);
    EXPECT_EQ(first, c.holder) << c.id;
  }
  EXPECT_EQ(FindMenuWithCommand(nullptr, 100), nullptr);

  // Emptying leaves nothing; the copy is untouched by emptying the original.
  EXPECT_EQ(RemoveAllMenuItems(&menu), 0);
  EXPECT_EQ(menu.GetMenuItemCount(), 0u);
  EXPECT_EQ(RemoveAllMenuItems(&menu), 0);
  EXPECT_EQ(Describe(&copy), "Before=9," + shape);
  menu.DestroyMenu();
  copy.DestroyMenu();
}

}  // namespace
