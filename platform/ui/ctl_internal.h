// Shared by the control implementations: per-window state, notifications to
// the parent, the WM_CTLCOLOR brush, fonts, UTF-8 stepping and the plain
// drawing of check boxes, radio buttons, push-button frames and arrows.
#pragma once

#include <functional>
#include <string>

#include "base/utf8.h"
#include "ui/ctl_commctrl.h"
#include "ui/gdi.h"
#include "ui/user32.h"

namespace ko::ctl {

// Registers every window class of the dialog and control layer (once).
void RegisterClasses();

// Each class registers itself here (called by RegisterClasses).
void RegisterButtonClass();
void RegisterStaticClass();
void RegisterEditClass();
void RegisterListBoxClass();
void RegisterComboBoxClass();
void RegisterScrollBarClass();
void RegisterTabClass();
void RegisterTreeClass();
void RegisterHeaderClass();
void RegisterListViewClass();
void RegisterUpDownClass();
void RegisterProgressClass();
void RegisterTrackBarClass();
void RegisterDateTimeClasses();
void RegisterDialogClass();
void RegisterMenuClass();

// The combo box and its drop-down list: the list closes (ok: the selection
// is taken) and the list follows the mouse while the combo is dropped.
void ComboRollUp(HWND combo, bool ok);
void ListTrack(HWND list, bool on);

// The standard scroll bars and the menu bar of windows: their non-client
// painting and the default processing they add to DefWindowProc.
bool ScrollDefWindowProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam, LRESULT* result);
void PaintScrollBarsNonClient(HWND hwnd, HDC hdc, const RECT* vertical, const RECT* horizontal);
bool MenuDefWindowProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam, LRESULT* result);
void PaintMenuBarNonClient(HWND hwnd, HDC hdc, const RECT& bar);

// An in-place label editor over `rect` of `owner`; `done(save)` runs once
// when it ends (Enter, Esc or the focus leaving). The caller destroys it.
HWND StartLabelEdit(HWND owner, const RECT& rect, const std::string& text, HFONT font,
                    std::function<void(bool save)> done);

// CCmdUI's operations on menu items.
void InstallMenuCmdUI();

// A class of this layer: extra bytes hold the state pointer.
ATOM RegisterControlClass(const char* name, WNDPROC proc, UINT style, HCURSOR cursor = nullptr, int extraBytes = 0);

// The control's state, kept in its first extra bytes.
template <class T>
T* State(HWND hwnd) {
  return reinterpret_cast<T*>(::GetWindowLongPtr(hwnd, 0));
}
inline void SetState(HWND hwnd, void* state) { ::SetWindowLongPtr(hwnd, 0, reinterpret_cast<LONG_PTR>(state)); }

// WM_COMMAND (id, code) to the parent.
void NotifyCommand(HWND hwnd, UINT code);
// WM_NOTIFY to the parent with hwndFrom, idFrom and code filled in.
LRESULT NotifyParent(HWND hwnd, UINT code, NMHDR* hdr);
// The window a control reports to (its parent).
HWND NotifyTarget(HWND hwnd);

// The background brush of a control: WM_CTLCOLOR* to its parent, the
// default colours when the parent gives none. Sets the DC's colours.
HBRUSH CtlColor(HWND hwnd, HDC hdc, UINT msg);

// A window's text.
std::string WindowText(HWND hwnd);

// The font a control draws with when none was set (the system font).
HFONT DefaultFont();
// Height of a line of text in a font (tmHeight).
int FontHeight(HFONT font);
// Width of a string in a font.
int TextWidth(HFONT font, const std::string& text);

// UTF-8 stepping: the next and previous character boundaries.
size_t NextChar(const std::string& s, size_t pos);
size_t PrevChar(const std::string& s, size_t pos);
// Code point at a byte offset.
uint32_t CodePointAt(const std::string& s, size_t pos);
using ko::AppendUtf8;
// Upper/lower case of ASCII letters (other characters unchanged).
std::string AsciiUpper(std::string s);
std::string AsciiLower(std::string s);
// Case-insensitive comparison as the controls sort and search (ASCII letters fold).
int CompareNoCase(const std::string& a, const std::string& b);
// True when `s` starts with `prefix`, ignoring ASCII case.
bool StartsWithNoCase(const std::string& s, const std::string& prefix);
// The mnemonic character of a label ("&x"), 0 when none.
uint32_t Mnemonic(const std::string& text);

// Plain drawing.
void FillSolid(HDC hdc, const RECT& r, COLORREF c);
void FrameSolid(HDC hdc, const RECT& r, COLORREF c);
// A 13-pixel check box; state 0, 1 (checked) or 2 (indeterminate).
void DrawCheckBox(HDC hdc, const RECT& box, int state, bool disabled, bool pushed);
void DrawRadio(HDC hdc, const RECT& box, bool checked, bool disabled, bool pushed);
// A raised button face (pushed: sunken); `isDefault` adds the dark outline.
void DrawButtonFrame(HDC hdc, RECT r, bool pushed, bool isDefault);
// A small filled triangle pointing up (0), down (1), left (2) or right (3).
void DrawArrow(HDC hdc, const RECT& r, int direction, bool disabled);
// Text in a font and colour.
void DrawTextIn(HDC hdc, HFONT font, const std::string& text, RECT r, UINT format, COLORREF color);
// The class library's default drawing of an owner-drawn list item: the
// selection colours and one line of text.
void DrawPlainItem(const DRAWITEMSTRUCT& dis, HFONT font, const std::string& text);

}  // namespace ko::ctl
