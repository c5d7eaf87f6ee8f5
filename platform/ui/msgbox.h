// Message boxes: MessageBox, AfxMessageBox (text or string id) and
// CWnd::MessageBox as modal dialog windows with the MB_ buttons, icon,
// default button, help button and top-most variants. The test script
// (ko::ModalScript::OnMessageBox) is asked first.
#pragma once

#include <string>

#include "base/cstring.h"
#include "ui/user32.h"

#ifndef HELPINFO_WINDOW
#define HELPINFO_WINDOW 0x0001
#define HELPINFO_MENUITEM 0x0002
struct HELPINFO {
  UINT cbSize;
  int iContextType;
  int iCtrlId;
  HANDLE hItemHandle;
  DWORD_PTR dwContextId;
  POINT MousePos;
};
typedef HELPINFO* LPHELPINFO;
#endif

// Control ids inside a message box: the text and the icon.
#define MSGBOX_IDTEXT 0xFFFF
#define MSGBOX_IDICON 0x0440

int MessageBox(HWND owner, LPCTSTR text, LPCTSTR caption, UINT type);
int MessageBoxEx(HWND owner, LPCTSTR text, LPCTSTR caption, UINT type, WORD languageId);
#define MessageBoxA MessageBox
#define MessageBoxExA MessageBoxEx
int AfxMessageBox(LPCTSTR lpszText, UINT nType = MB_OK, UINT nIDHelp = 0);
int AfxMessageBox(UINT nIDPrompt, UINT nType = MB_OK, UINT nIDHelp = UINT(-1));

namespace ko {

// A message box; `textId` names the string the text came from (0: none),
// for the test script. An empty caption is the application's title.
int ShowMessageBox(HWND owner, const std::string& text, const std::string& caption, UINT type, UINT textId);
// A string of the resource chain, or the class library's built-in prompt
// for its own ids (AFX_IDP_*).
std::string PromptText(UINT id);
// The application's title (string AFX_IDS_APP_TITLE, else "ko").
std::string AppTitle();
// The answer a message box gives without the user: its default button.
int DefaultMessageBoxAnswer(UINT type);

}  // namespace ko
