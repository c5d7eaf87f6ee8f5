// TranslateAccelerator over the accelerator tables of the resource layer.
#include "ui/menu.h"
#include "ui/resource_formats.h"
#include "ui/user32.h"

namespace {

// The item of a command in a menu: the sub-menu holding it (null for the
// menu itself) and that sub-menu's position in its parent.
bool FindAccelItem(HMENU menu, UINT cmd, HMENU* parent, HMENU* popup, int* popupPos) {
  int n = GetMenuItemCount(menu);
  for (int i = 0; i < n; ++i) {
    HMENU sub = GetSubMenu(menu, i);
    if (!sub) {
      if (GetMenuItemID(menu, i) == cmd) return true;
      continue;
    }
    HMENU innerParent = nullptr, innerPopup = nullptr;
    int innerPos = -1;
    if (FindAccelItem(sub, cmd, &innerParent, &innerPopup, &innerPos)) {
      if (innerPopup) {
        *parent = innerParent;
        *popup = innerPopup;
        *popupPos = innerPos;
      } else {
        *parent = menu;
        *popup = sub;
        *popupPos = i;
      }
      return true;
    }
  }
  return false;
}

}  // namespace

int TranslateAccelerator(HWND hwnd, HACCEL accel, LPMSG msg) {
  if (!hwnd || !msg) return 0;
  UINT m = msg->message;
  bool key = m == WM_KEYDOWN || m == WM_SYSKEYDOWN;
  bool character = m == WM_CHAR || m == WM_SYSCHAR;
  if (!key && !character) return 0;
  auto table = ko::AcceleratorTableFromHandle(accel);
  if (!table) return 0;
  BYTE mods = 0;
  if (GetKeyState(VK_SHIFT) < 0) mods |= FSHIFT;
  if (GetKeyState(VK_CONTROL) < 0) mods |= FCONTROL;
  if (GetKeyState(VK_MENU) < 0 || (m == WM_SYSCHAR && (msg->lParam & (LPARAM(1) << 29)))) mods |= FALT;
  const ACCEL* a = table->Find(UINT(msg->wParam), key, mods);
  if (!a) return 0;
  // The key is taken either way; the command goes only to an enabled window
  // without capture, and not when the window's menu has it greyed (the menu
  // is initialised first, as if the user opened it).
  if (!IsWindowEnabled(hwnd) || GetCapture()) return 1;
  HMENU menu = (GetWindowLong(hwnd, GWL_STYLE) & WS_CHILD) ? nullptr : GetMenu(hwnd);
  HMENU parent = nullptr, popup = nullptr;
  int popupPos = -1;
  if (menu && FindAccelItem(menu, a->cmd, &parent, &popup, &popupPos)) {
    SendMessage(hwnd, WM_INITMENU, reinterpret_cast<WPARAM>(menu), 0);
    if (popup) SendMessage(hwnd, WM_INITMENUPOPUP, reinterpret_cast<WPARAM>(popup), MAKELPARAM(popupPos, FALSE));
    UINT state = GetMenuState(menu, a->cmd, MF_BYCOMMAND);
    if (state != UINT(-1) && (state & (MF_DISABLED | MF_GRAYED))) return 1;
  }
  SendMessage(hwnd, WM_COMMAND, MAKEWPARAM(a->cmd, 1), 0);
  return 1;
}
