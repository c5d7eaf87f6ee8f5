// koCommon: the modal-dialog helper, the window filters, the last error code
// with its text, and the standard message boxes.
//
// Modal dialogs (koDoModal (dialog or sheet, nCenter, nDisableAll, owner)):
//   the dialog runs modally for the owner (the dialog's own parent when the
//   owner is null) and the result is its end code (IDOK 1, IDCANCEL 2; -1
//   when it could not be made). nCenter != 0 centres the dialog on the screen
//   instead of on its owner. nDisableAll != 0 also disables, for the time
//   of the run, every other visible top-level window of the thread except
//   the windows of the two filters below; they are enabled again after.
//   Open drop-down windows of the pop-up filter are hidden when a modal
//   dialog starts. Runs nest; koGetModalDepth counts them.
// Window filters: koSetFilterHwnd (list, bReplace) adds the windows (bReplace
//   != 0 first empties the filter); koRemoveFilterHwnd removes them. The
//   pop-up filter (koSetFilterPopupHwnd, koRemoveFilterPopupHwnd) holds
//   drop-down lists. Destroyed windows leave the filters by themselves.
//   The results are the number of windows the filter holds afterwards.
// Error codes: one last error per process (koSetErrCode, _koSetErrCode;
//   koResetErrCode makes it 0). Its text (koGetErrString) is the string of
//   the code's id along the resource chain; a code without a text gives
//   "錯誤代碼 <code>"; 0 gives an empty text. koSetErrException records an
//   MFC exception instead: code 20001 for a file exception (its text: the
//   file name and the reason), 20003 for any other, with the exception's
//   message as the text.
// Message boxes: koShowMessageStr (owner, text, style) and koShowMessage
//   (owner, string id, style, arguments...) show a message box with the
//   caption given to koSetCaption (the application title until then) and
//   return the button pressed. koShowMessage formats the string with the
//   given texts ("%s" placeholders). A missing string shows its id.
#pragma once

#include "afx.h"

class CPropertySheet;

// ---- Modal dialogs ----
INT_PTR koDoModal(CDialog* dialog, int nCenter = 0, int nDisableAll = 1, CWnd* owner = nullptr);
INT_PTR koDoModal(CPropertySheet* sheet, int nCenter = 0, int nDisableAll = 1, CWnd* owner = nullptr);
// Nesting depth of koDoModal runs on the calling thread, and the innermost
// dialog's window (null when none).
int koGetModalDepth();
HWND koGetModalHwnd();

// ---- Window filters ----
int koSetFilterHwnd(HWND hwnd, int bReplace = 0);
int koSetFilterHwnd(CPtrList& windows, int bReplace = 0);
int koRemoveFilterHwnd(HWND hwnd);
int koRemoveFilterHwnd(CPtrList& windows);
int koSetFilterPopupHwnd(HWND hwnd, int bReplace = 0);
int koSetFilterPopupHwnd(CPtrList& windows, int bReplace = 0);
int koRemoveFilterPopupHwnd(HWND hwnd);
int koRemoveFilterPopupHwnd(CPtrList& windows);
BOOL koIsFilterHwnd(HWND hwnd);
BOOL koIsFilterPopupHwnd(HWND hwnd);

// ---- Error codes ----
void koSetErrCode(int code);
void _koSetErrCode(int code);
int koGetErrCode();
void koResetErrCode();
void koSetErrException(CException* e);
void _koSetErrException(CException* e);
// Copies the text of the last error into the buffer (cut to size - 1
// bytes, at a character boundary); returns its length.
int koGetErrString(char* buffer, int size);
CString koGetErrString();
// The text of a code, as koGetErrString gives it for that code.
CString koGetErrCodeString(int code);
// Shows the text of the last error (MB_ICONSTOP); returns the button.
int koShowErrMessage(HWND owner = nullptr);

// ---- Message boxes ----
void koSetCaption(LPCTSTR caption);
CString koGetCaption();
int koShowMessageStr(HWND owner, LPCTSTR text, UINT style = 0);
int koShowMessage(HWND owner, UINT stringId, UINT style = 0, LPCTSTR arg1 = nullptr, LPCTSTR arg2 = nullptr,
                  LPCTSTR arg3 = nullptr);
// True for the Traditional Chinese user interface (this build's).
BOOL IsTraditionChinese();
