// Tracking of command-bar pop-ups (internal to the toolkit): while a
// drop-down or context menu is open the thread runs a menu loop in which
// keys go to the innermost pop-up bar, a click outside the open bars
// cancels, and a chosen control ends the loop.
#pragma once

#include "toolkit/xtp_commandbars.h"

namespace ko::xtp {

// A new control of a type (the toolkit's class for it).
CXTPControl* NewControl(XTPControlType type);

// Takes the window menu off a frame whose menu bar replaces it.
void RemoveWindowMenu(HWND hwnd);
// The items of a pop-up menu as controls of a bar; sub-menus become pop-ups.
void FillFromMenu(CXTPCommandBar* bar, CXTPCommandBars* bars, HMENU menu);

// The control of a command bar that has the keyboard (an edit or combo).
CXTPControl* FocusedControl();
void SetFocusedControl(CXTPControl* control);
// A control or bar goes away: the session and the focus forget it.
void ForgetControl(CXTPControl* control);
void ForgetBar(CXTPCommandBar* bar);

// Whether a session runs with this bar as its root or one of its pop-ups.
bool IsTracking(CXTPCommandBar* bar = nullptr);
// A pop-up bar of the running session opened or closed.
void PopupOpened(CXTPPopupBar* popup);
void PopupClosed(CXTPPopupBar* popup);
// The innermost open pop-up bar of the session, if any.
CXTPPopupBar* InnermostPopup();

// Ends the session: a control chosen (its command runs after the pop-ups
// close) or nothing (command 0).
void ChooseControl(CXTPControl* control);
void EndTracking(UINT command);

// Opens `popup` of a menu bar or toolbar and tracks until a choice.
void TrackFromBar(CXTPCommandBar* bar, CXTPControlPopup* popup);
// Shows a pop-up bar at a screen point and tracks it. The chosen id comes
// back with TPM_RETURNCMD, else it is posted as WM_COMMAND to `owner`.
UINT TrackPopup(CXTPPopupBar* popup, UINT flags, int x, int y, LPCRECT exclude, CWnd* owner, HMENU menu);

}  // namespace ko::xtp
