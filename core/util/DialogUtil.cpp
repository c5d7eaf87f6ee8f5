#include "core/util/DialogUtil.h"

#include "app/FrameMgr.h"
#include "koTrade/koTrade.h"

CString EscapeAmpersands(const CString& text) {
  // Texts are UTF-8: no byte of a multi-byte character is "&", so every "&"
  // in the text is one.
  CString out;
  out.Preallocate(text.GetLength() * 2);
  for (int i = 0; i < text.GetLength(); ++i) {
    char c = text.GetString()[i];
    out += c;
    if (c == '&') out += '&';
  }
  return out;
}

int IsWindowInShowState(CWnd* window, UINT showState, BOOL restore) {
  if (!window || !window->GetSafeHwnd()) return 0;
  WINDOWPLACEMENT wp = {};
  wp.length = sizeof wp;
  if (!window->GetWindowPlacement(&wp)) return 0;
  if (wp.showCmd != showState) return 0;
  if (restore) window->ShowWindow(SW_RESTORE);
  return 1;
}

int ShowTradeHtmlNotice(CWnd*, CString, int, const CString&) {
  CFrameMgr* fm = GetFrameMgr();
  if (!fm || !fm->GetAppService()) return 0;
  // The notice's URL or text comes from the trade manager, which this build
  // of the trade library does not provide (ZRTradeMgr answers null).
  if (!ZRTradeMgr()) return 0;
  return 0;
}

void DrawDialogSeparator(CDC* dc, CWnd* dialog, UINT id, int rightMargin) {
  if (!dc || !dialog || !dialog->GetSafeHwnd()) return;
  CWnd* control = dialog->GetDlgItem(int(id));
  if (!control) return;
  CRect rc;
  control->GetWindowRect(&rc);
  dialog->ScreenToClient(&rc);
  CRect margin(0, 0, rightMargin, 0);
  ::MapDialogRect(dialog->GetSafeHwnd(), &margin);
  CRect client;
  dialog->GetClientRect(&client);
  int y = rc.top + rc.Height() / 2 - 1;
  dc->Draw3dRect(rc.left, y, client.right - margin.right - rc.left, 2, ::GetSysColor(COLOR_BTNSHADOW),
                 ::GetSysColor(COLOR_BTNHIGHLIGHT));
}

int CopyMenuItems(CMenu* source, CMenu* destination) {
  if (!source || !source->GetSafeHmenu() || !destination || !destination->GetSafeHmenu()) return 0;
  int count = int(source->GetMenuItemCount());
  for (int i = 0; i < count; ++i) {
    UINT itemId = source->GetMenuItemID(i);
    char text[1024] = {};
    if (itemId == 0) {
      destination->AppendMenu(MF_SEPARATOR);
    } else if (itemId == UINT(-1)) {
      CMenu* sub = source->GetSubMenu(i);
      if (!sub) continue;
      source->GetMenuString(UINT(i), text, int(sizeof text), MF_BYPOSITION);
      CMenu popup;
      if (!popup.CreatePopupMenu()) continue;
      CopyMenuItems(sub, &popup);
      destination->AppendMenu(MF_POPUP | MF_STRING, reinterpret_cast<UINT_PTR>(popup.Detach()), text);
    } else {
      source->GetMenuString(UINT(i), text, int(sizeof text), MF_BYPOSITION);
      destination->AppendMenu(MF_STRING, itemId, text);
    }
  }
  return count;
}

CMenu* FindMenuWithCommand(CMenu* menu, UINT id) {
  if (!menu || !menu->GetSafeHmenu() || id == 0) return nullptr;
  int count = int(menu->GetMenuItemCount());
  for (int i = 0; i < count; ++i) {
    if (menu->GetMenuItemID(i) == id) return menu;
    if (CMenu* sub = menu->GetSubMenu(i))
      if (CMenu* found = FindMenuWithCommand(sub, id)) return found;
  }
  return nullptr;
}

int RemoveAllMenuItems(CMenu* menu) {
  if (!menu || !menu->GetSafeHmenu()) return 0;
  int count = int(menu->GetMenuItemCount());
  while (count > 0) {
    if (!menu->DeleteMenu(0, MF_BYPOSITION)) break;
    int left = int(menu->GetMenuItemCount());
    if (left >= count) break;  // nothing went: give up rather than loop
    count = left;
  }
  return count;
}
