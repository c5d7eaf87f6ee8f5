// Dialog, menu and window helpers: the etched separator line of settings
// pages, menu texts with literal ampersands, copying, searching and emptying
// menus, window show states and the trade manager's notices.
#pragma once

#include "afx.h"
#include "ui/ui.h"

// Every "&" doubled, so that a menu or tab shows it as a character.
CString EscapeAmpersands(const CString& text);
// 1 when the window is in the show state (then restored when asked); 0 for
// no window or when its placement cannot be read.
int IsWindowInShowState(CWnd* window, UINT showState, BOOL restore);
// The trade manager's notice of a message id as a URL or HTML text; 1 when
// the user closed it with OK.
int ShowTradeHtmlNotice(CWnd* parent, CString title, int messageId, const CString& section);

// The etched line beside a caption control: from the control's left edge,
// through its vertical middle, to `rightMargin` dialog units before the
// dialog's right edge. Nothing when the dialog has no control `id`.
void DrawDialogSeparator(CDC* dc, CWnd* dialog, UINT id, int rightMargin);

// Appends copies of the source's items to the destination (sub-menus as new
// pop-up menus filled the same way); the source's item count.
int CopyMenuItems(CMenu* source, CMenu* destination);
// The menu or sub-menu, searched depth first, that directly holds an item
// with the command id; null for no menu, id 0 or when none holds it.
CMenu* FindMenuWithCommand(CMenu* menu, UINT id);
// Deletes the first item until the menu is empty or an item cannot be
// deleted; the count left (0 when all went).
int RemoveAllMenuItems(CMenu* menu);
