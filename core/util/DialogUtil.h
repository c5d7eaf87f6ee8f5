// Dialog and window helpers: menu texts with literal ampersands, window
// show states and the trade manager's notices.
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
