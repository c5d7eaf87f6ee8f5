// Menus: CMenu and the HMENU functions, popup tracking by script, keys and
// mouse, CCmdUI on popups, and the menu bar of top-level windows.
#include <gtest/gtest.h>

#include "afx.h"
#include "dialog_support.h"
#include "testkit/testkit.h"
#include "ui/input.h"

using namespace kotest;
using dlgtest::Host;

namespace {

class MenuTest : public dlgtest::ResourceFixture {};

using dlgtest::QueueClick;
using dlgtest::QueueKey;

std::string ItemString(CMenu* m, UINT item, UINT flags) {
  CString s;
  m->GetMenuString(item, s, flags);
  return s.str();
}

TEST_F(MenuTest, LoadedMenuHasItsItemsAndStates) {
  CMenu menu;
  ASSERT_TRUE(menu.LoadMenu(IDR_POPUPS));
  EXPECT_EQ(menu.GetMenuItemCount(), 2u);
  CMenu* file = menu.GetSubMenu(0);
  ASSERT_NE(file, nullptr);
  EXPECT_EQ(file->GetMenuItemCount(), 6u);
  EXPECT_EQ(file->GetMenuItemID(0), UINT(ID_POP_OPEN));
  EXPECT_EQ(file->GetMenuItemID(3), 0u);              // separator
  EXPECT_EQ(file->GetMenuItemID(4), UINT(-1));        // popup
  EXPECT_EQ(ItemString(file, ID_POP_OPEN, MF_BYCOMMAND), "開啟(&O)\tCtrl+O");
  EXPECT_EQ(ItemString(&menu, 0, MF_BYPOSITION), "檔案(&F)");
  EXPECT_TRUE(file->GetMenuState(ID_POP_GRAYED, MF_BYCOMMAND) & MF_GRAYED);
  EXPECT_TRUE(file->GetMenuState(3, MF_BYPOSITION) & MF_SEPARATOR);
  // By command reaches into sub-menus.
  EXPECT_TRUE(menu.GetMenuState(ID_POP_SUB_B, MF_BYCOMMAND) & MF_CHECKED);
  EXPECT_EQ(menu.CheckMenuItem(ID_POP_SUB_B, MF_BYCOMMAND | MF_UNCHECKED), UINT(MF_CHECKED));
  EXPECT_FALSE(menu.GetMenuState(ID_POP_SUB_B, MF_BYCOMMAND) & MF_CHECKED);
  EXPECT_EQ(menu.CheckMenuItem(9999, MF_BYCOMMAND | MF_CHECKED), UINT(-1));
  EXPECT_EQ(file->EnableMenuItem(ID_POP_GRAYED, MF_BYCOMMAND | MF_ENABLED), UINT(MF_GRAYED));
  // Radio marks over a range.
  CMenu* more = file->GetSubMenu(4);
  ASSERT_TRUE(::CheckMenuRadioItem(more->m_hMenu, ID_POP_SUB_A, ID_POP_SUB_B, ID_POP_SUB_A, MF_BYCOMMAND));
  MENUITEMINFO mii{};
  mii.cbSize = sizeof(mii);
  mii.fMask = MIIM_FTYPE | MIIM_STATE;
  ASSERT_TRUE(more->GetMenuItemInfo(ID_POP_SUB_A, &mii));
  EXPECT_TRUE(mii.fType & MFT_RADIOCHECK);
  EXPECT_TRUE(mii.fState & MFS_CHECKED);
  ASSERT_TRUE(more->GetMenuItemInfo(ID_POP_SUB_B, &mii));
  EXPECT_FALSE(mii.fState & MFS_CHECKED);
  // The default item.
  ASSERT_TRUE(::SetMenuDefaultItem(file->m_hMenu, ID_POP_SAVE, FALSE));
  EXPECT_EQ(::GetMenuDefaultItem(file->m_hMenu, FALSE, 0), UINT(ID_POP_SAVE));
  EXPECT_EQ(::GetMenuDefaultItem(file->m_hMenu, TRUE, 0), 1u);
}

TEST_F(MenuTest, BuildingAndChangingMenus) {
  CMenu popup;
  ASSERT_TRUE(popup.CreatePopupMenu());
  popup.AppendMenu(MF_STRING, 100, "甲");
  popup.AppendMenu(MF_SEPARATOR);
  popup.AppendMenu(MF_STRING | MF_GRAYED, 102, "丙");
  popup.InsertMenu(1, MF_BYPOSITION | MF_STRING, 101, "乙");
  EXPECT_EQ(popup.GetMenuItemCount(), 4u);
  EXPECT_EQ(popup.GetMenuItemID(1), 101u);
  popup.InsertMenu(100, MF_BYCOMMAND | MF_STRING, 99, "前");
  EXPECT_EQ(popup.GetMenuItemID(0), 99u);
  popup.ModifyMenu(101, MF_BYCOMMAND | MF_STRING, 201, "乙二");
  EXPECT_EQ(ItemString(&popup, 201, MF_BYCOMMAND), "乙二");
  popup.DeleteMenu(99, MF_BYCOMMAND);
  EXPECT_EQ(popup.GetMenuItemCount(), 4u);
  // RemoveMenu leaves a sub-menu alive; DeleteMenu destroys it.
  CMenu bar;
  bar.CreateMenu();
  bar.AppendMenu(MF_POPUP, reinterpret_cast<UINT_PTR>(popup.m_hMenu), "選單");
  HMENU sub = popup.Detach();
  EXPECT_EQ(::GetSubMenu(bar.m_hMenu, 0), sub);
  bar.RemoveMenu(0, MF_BYPOSITION);
  EXPECT_TRUE(::IsMenu(sub));
  bar.AppendMenu(MF_POPUP, reinterpret_cast<UINT_PTR>(sub), "選單");
  bar.DeleteMenu(0, MF_BYPOSITION);
  EXPECT_FALSE(::IsMenu(sub));
  // Set/GetMenuItemInfo round trip of text, id and data.
  CMenu m;
  m.CreatePopupMenu();
  MENUITEMINFO mii{};
  mii.cbSize = sizeof(mii);
  mii.fMask = MIIM_STRING | MIIM_ID | MIIM_DATA;
  mii.wID = 7;
  mii.dwItemData = 0x1234;
  mii.dwTypeData = const_cast<LPSTR>("項目");
  ASSERT_TRUE(m.InsertMenuItem(0, &mii, TRUE));
  MENUITEMINFO out{};
  char buf[32] = {};
  out.cbSize = sizeof(out);
  out.fMask = MIIM_STRING | MIIM_ID | MIIM_DATA;
  out.dwTypeData = buf;
  out.cch = sizeof(buf);
  ASSERT_TRUE(m.GetMenuItemInfo(7, &out));
  EXPECT_EQ(out.wID, 7u);
  EXPECT_EQ(out.dwItemData, ULONG_PTR(0x1234));
  EXPECT_STREQ(buf, "項目");
  // Handles map to one temporary object while the menu lives.
  EXPECT_EQ(CMenu::FromHandle(m.m_hMenu), &m);
}

TEST_F(MenuTest, ScriptedPopupAfterInitMenuPopup) {
  Host host;
  CMenu menu;
  menu.LoadMenu(IDR_POPUPS);
  CMenu* file = menu.GetSubMenu(0);
  MessageRecorder rec({host.m_hWnd});
  rec.ignore({WM_ENTERIDLE});
  ScriptPopupMenu(ID_POP_SAVE);
  UINT cmd = file->TrackPopupMenu(TPM_RETURNCMD | TPM_LEFTALIGN | TPM_RIGHTBUTTON, 100, 100, &host);
  EXPECT_EQ(cmd, UINT(ID_POP_SAVE));
  EXPECT_SEQUENCE(rec, host.m_hWnd,
                  {{WM_ENTERMENULOOP, kWParam, TRUE},
                   {WM_INITMENU, kWParam, reinterpret_cast<WPARAM>(file->m_hMenu)},
                   {WM_INITMENUPOPUP, kWParam, reinterpret_cast<WPARAM>(file->m_hMenu)},
                   {WM_UNINITMENUPOPUP, kOptional},
                   {WM_MENUSELECT, kWParam, MAKEWPARAM(0, 0xFFFF)},
                   {WM_EXITMENULOOP}});
  pump();
  EXPECT_TRUE(host.commands.items.empty());  // TPM_RETURNCMD: no WM_COMMAND
  // Without TPM_RETURNCMD the choice comes as WM_COMMAND.
  ScriptPopupMenu(ID_POP_OPEN);
  EXPECT_TRUE(file->TrackPopupMenu(TPM_LEFTALIGN, 100, 100, &host));
  pump();
  EXPECT_EQ(host.Codes(ID_POP_OPEN), std::vector<int>{0});
  // A scripted choice of a greyed item does not count.
  ScriptPopupMenu(ID_POP_GRAYED);
  EXPECT_EQ(file->TrackPopupMenu(TPM_RETURNCMD, 100, 100, &host), 0u);
}

// CCmdUI updates of a popup's items before it shows.
class UpdatingHost : public Host {
 public:
  bool saveEnabled = false;
  bool openChecked = true;

 protected:
  afx_msg void OnInitMenuPopup(CMenu* pPopupMenu, UINT, BOOL bSysMenu) {
    if (bSysMenu) return;
    CCmdUI state;
    state.m_pMenu = pPopupMenu;
    state.m_nIndexMax = pPopupMenu->GetMenuItemCount();
    for (state.m_nIndex = 0; state.m_nIndex < state.m_nIndexMax; ++state.m_nIndex) {
      state.m_nID = pPopupMenu->GetMenuItemID(int(state.m_nIndex));
      if (state.m_nID == 0 || state.m_nID == UINT(-1)) continue;
      state.DoUpdate(this, FALSE);
    }
  }
  void OnUpdateSave(CCmdUI* pCmdUI) { pCmdUI->Enable(saveEnabled); }
  void OnUpdateOpen(CCmdUI* pCmdUI) {
    pCmdUI->SetCheck(openChecked);
    pCmdUI->SetText("開啟舊檔");
  }
  DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(UpdatingHost, Host)
ON_WM_INITMENUPOPUP()
ON_UPDATE_COMMAND_UI(ID_POP_SAVE, &UpdatingHost::OnUpdateSave)
ON_UPDATE_COMMAND_UI(ID_POP_OPEN, &UpdatingHost::OnUpdateOpen)
END_MESSAGE_MAP()

TEST_F(MenuTest, CmdUIRunsBeforeThePopupChoice) {
  UpdatingHost host;
  CMenu menu;
  menu.LoadMenu(IDR_POPUPS);
  CMenu* file = menu.GetSubMenu(0);
  // The update greys "save" before the script's choice is checked.
  ScriptPopupMenu(ID_POP_SAVE);
  EXPECT_EQ(file->TrackPopupMenu(TPM_RETURNCMD, 10, 10, &host), 0u);
  EXPECT_TRUE(file->GetMenuState(ID_POP_SAVE, MF_BYCOMMAND) & MF_GRAYED);
  EXPECT_TRUE(file->GetMenuState(ID_POP_OPEN, MF_BYCOMMAND) & MF_CHECKED);
  EXPECT_EQ(ItemString(file, ID_POP_OPEN, MF_BYCOMMAND), "開啟舊檔");
  host.saveEnabled = true;
  ScriptPopupMenu(ID_POP_SAVE);
  EXPECT_EQ(file->TrackPopupMenu(TPM_RETURNCMD, 10, 10, &host), UINT(ID_POP_SAVE));
}

// Real popups, driven with keys and the mouse.
TEST_F(MenuTest, RealPopupByKeysAndMouse) {
  Host host;
  CMenu menu;
  menu.LoadMenu(IDR_POPUPS);
  CMenu* file = menu.GetSubMenu(0);
  UINT cmd = 99;
  dlgtest::Unscripted([&] { cmd = file->TrackPopupMenu(TPM_RETURNCMD, 60, 60, &host); },
                      [] {
                        QueueKey(VK_DOWN);  // 開啟
                        QueueKey(VK_DOWN);  // 儲存
                        QueueKey(VK_RETURN);
                      });
  EXPECT_EQ(cmd, UINT(ID_POP_SAVE));
  // Escape dismisses.
  dlgtest::Unscripted([&] { cmd = file->TrackPopupMenu(TPM_RETURNCMD, 60, 60, &host); }, [] { QueueKey(VK_ESCAPE); });
  EXPECT_EQ(cmd, 0u);
  // A mnemonic opens the sub-menu; its item's mnemonic chooses.
  dlgtest::Unscripted([&] { cmd = file->TrackPopupMenu(TPM_RETURNCMD, 60, 60, &host); },
                      [] {
                        QueueKey('M');
                        QueueKey('B');
                      });
  EXPECT_EQ(cmd, UINT(ID_POP_SUB_B));
  // A click on an item of the shown popup window.
  dlgtest::Unscripted([&] { cmd = file->TrackPopupMenu(TPM_RETURNCMD, 60, 60, &host); },
                      [&] {
                        HWND popup = dlgtest::FindVisible("#32768");
                        ASSERT_NE(popup, nullptr);
                        RECT r;
                        ASSERT_TRUE(::GetMenuItemRect(host.m_hWnd, file->m_hMenu, 5, &r));  // 結束
                        POINT p{(r.left + r.right) / 2, (r.top + r.bottom) / 2};
                        ::ScreenToClient(popup, &p);
                        QueueClick(popup, p);
                      });
  EXPECT_EQ(cmd, UINT(ID_POP_EXIT));
  // A click on the greyed item does not choose it; one outside dismisses.
  dlgtest::Unscripted([&] { cmd = file->TrackPopupMenu(TPM_RETURNCMD, 60, 60, &host); },
                      [&] {
                        HWND popup = dlgtest::FindVisible("#32768");
                        RECT r;
                        ::GetMenuItemRect(host.m_hWnd, file->m_hMenu, 2, &r);
                        POINT p{(r.left + r.right) / 2, (r.top + r.bottom) / 2};
                        ::ScreenToClient(popup, &p);
                        QueueClick(popup, p);
                        QueueClick(host.m_hWnd, POINT{400, 300});
                      });
  EXPECT_EQ(cmd, 0u);
}

TEST_F(MenuTest, MenuBarOfATopLevelWindow) {
  Host host;
  CMenu menu;
  menu.LoadMenu(IDR_POPUPS);
  CRect before;
  host.GetClientRect(&before);
  ASSERT_TRUE(host.SetMenu(&menu));
  EXPECT_EQ(host.GetMenu()->m_hMenu, menu.m_hMenu);
  CRect after;
  host.GetClientRect(&after);
  EXPECT_LT(after.Height(), before.Height());  // the bar takes non-client room
  host.DrawMenuBar();
  pump();
  // The bar's title is painted in the non-client area.
  RECT title;
  ASSERT_TRUE(::GetMenuItemRect(host.m_hWnd, menu.m_hMenu, 0, &title));
  int dark = 0;
  int mid = (title.top + title.bottom) / 2;
  for (int x = title.left; x < title.right; ++x)
    for (int y = mid - 1; y <= mid + 1; ++y)
      if (GetRValue(screen_pixel(x, y)) < 80) ++dark;
  EXPECT_GT(dark, 5);
  // A click on a title opens its popup; the choice comes as WM_COMMAND.
  ScriptPopupMenu(ID_POP_SAVE);
  POINT at{(title.left + title.right) / 2, (title.top + title.bottom) / 2};
  ::ScreenToClient(host.m_hWnd, &at);
  click(host.m_hWnd, at.x, at.y);
  pump();
  EXPECT_EQ(host.Codes(ID_POP_SAVE), std::vector<int>{0});
  // Alt+F through the keyboard, then Down and Enter in the real popup.
  host.commands.items.clear();
  dlgtest::Unscripted([&] { key('F', kAlt); },
                      [] {
                        QueueKey(VK_DOWN);
                        QueueKey(VK_RETURN);
                      });
  pump();
  EXPECT_FALSE(host.Codes(ID_POP_OPEN).empty() && host.Codes(ID_POP_SAVE).empty());
  host.SetMenu(nullptr);
  menu.DestroyMenu();
}


TEST_F(MenuTest, AcceleratorsRespectTheMenuState) {
  Host host;
  CMenu menu;
  menu.LoadMenu(IDR_POPUPS);
  host.SetMenu(&menu);
  ACCEL table[] = {{FCONTROL | FVIRTKEY, 'O', ID_POP_OPEN}, {FCONTROL | FVIRTKEY, 'G', ID_POP_GRAYED}};
  HACCEL accel = ::CreateAcceleratorTable(table, 2);
  auto press = [&](UINT vk) {
    key_down(VK_CONTROL);
    MSG m{host.m_hWnd, WM_KEYDOWN, vk, 0, 0, {0, 0}};
    int r = ::TranslateAccelerator(host.m_hWnd, accel, &m);
    key_up(VK_CONTROL);
    return r;
  };
  MessageRecorder rec({host.m_hWnd});
  dlgtest::IgnoreNoise(rec);
  rec.ignore({WM_KEYDOWN, WM_KEYUP, WM_NCACTIVATE, WM_ACTIVATE});
  EXPECT_EQ(press('O'), 1);
  CMenu* file = menu.GetSubMenu(0);
  EXPECT_SEQUENCE(rec, host.m_hWnd,
                  {{WM_INITMENU, kWParam, reinterpret_cast<WPARAM>(menu.m_hMenu)},
                   {WM_INITMENUPOPUP, kWParam | kLParam, reinterpret_cast<WPARAM>(file->m_hMenu), MAKELPARAM(0, FALSE)},
                   {WM_COMMAND, kWParam, MAKEWPARAM(ID_POP_OPEN, 1)}});
  // A greyed item's key is taken but sends nothing.
  host.commands.items.clear();
  EXPECT_EQ(press('G'), 1);
  EXPECT_TRUE(host.commands.items.empty());
  // Nor does a disabled window get commands.
  host.EnableWindow(FALSE);
  EXPECT_EQ(press('O'), 1);
  EXPECT_TRUE(host.commands.items.empty());
  host.EnableWindow(TRUE);
  ::DestroyAcceleratorTable(accel);
  host.SetMenu(nullptr);
}

}  // namespace
