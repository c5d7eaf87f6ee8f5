// ShellExecute and ShellExecuteEx.
//
// Verbs:
//  - "open" (or none): a URL ("scheme:...") or a document or folder goes to
//    the desktop's opener, started with an argument vector: the program named
//    by KO_OPENER when set, else "xdg-open"; a program (an executable file,
//    a name ending in ".exe", or a bare name found as CreateProcess finds
//    it) is started with the parameters split as a Windows command line.
//    "taskkill" is answered here: /PID n and /IM name (repeatable), /F to
//    force; it ends processes of this user only, never this process.
//  - "explore": a folder, through the opener.
//  - "runas": elevation is not available. Nothing is started; a line goes to
//    the standard error, ShellExecute returns SE_ERR_ACCESSDENIED and
//    ShellExecuteEx fails with ERROR_CANCELLED, as when the user declines.
//  - "print" and other verbs: SE_ERR_NOASSOC.
// The window and show arguments have no effect.
#pragma once

#include "base/wintypes.h"

#define SE_ERR_FNF 2
#define SE_ERR_PNF 3
#define SE_ERR_ACCESSDENIED 5
#define SE_ERR_OOM 8
#define SE_ERR_SHARE 26
#define SE_ERR_ASSOCINCOMPLETE 27
#define SE_ERR_DDETIMEOUT 28
#define SE_ERR_DDEFAIL 29
#define SE_ERR_DDEBUSY 30
#define SE_ERR_NOASSOC 31
#define SE_ERR_DLLNOTFOUND 32

#ifndef ERROR_NO_ASSOCIATION
#define ERROR_NO_ASSOCIATION 1155L
#endif

#define SEE_MASK_DEFAULT 0x00000000u
#define SEE_MASK_CLASSNAME 0x00000001u
#define SEE_MASK_CLASSKEY 0x00000003u
#define SEE_MASK_IDLIST 0x00000004u
#define SEE_MASK_INVOKEIDLIST 0x0000000cu
#define SEE_MASK_ICON 0x00000010u
#define SEE_MASK_HOTKEY 0x00000020u
#define SEE_MASK_NOCLOSEPROCESS 0x00000040u
#define SEE_MASK_CONNECTNETDRV 0x00000080u
#define SEE_MASK_NOASYNC 0x00000100u
#define SEE_MASK_FLAG_DDEWAIT SEE_MASK_NOASYNC
#define SEE_MASK_DOENVSUBST 0x00000200u
#define SEE_MASK_FLAG_NO_UI 0x00000400u
#define SEE_MASK_UNICODE 0x00004000u
#define SEE_MASK_NO_CONSOLE 0x00008000u
#define SEE_MASK_ASYNCOK 0x00100000u
#define SEE_MASK_NOZONECHECKS 0x00800000u
#define SEE_MASK_WAITFORINPUTIDLE 0x02000000u
#define SEE_MASK_FLAG_LOG_USAGE 0x04000000u

struct SHELLEXECUTEINFOA {
  DWORD cbSize;
  ULONG fMask;
  HWND hwnd;
  LPCSTR lpVerb;
  LPCSTR lpFile;
  LPCSTR lpParameters;
  LPCSTR lpDirectory;
  int nShow;
  HINSTANCE hInstApp;
  void* lpIDList;
  LPCSTR lpClass;
  HKEY hkeyClass;
  DWORD dwHotKey;
  union {
    HANDLE hIcon;
    HANDLE hMonitor;
  };
  HANDLE hProcess;
};
typedef SHELLEXECUTEINFOA SHELLEXECUTEINFO;
typedef SHELLEXECUTEINFOA* LPSHELLEXECUTEINFOA;
typedef SHELLEXECUTEINFOA* LPSHELLEXECUTEINFO;

// Above 32 on success, else an SE_ERR_* value.
HINSTANCE ShellExecuteA(HWND owner, LPCSTR verb, LPCSTR file, LPCSTR parameters, LPCSTR directory, int show);
// hInstApp as ShellExecute's result; with SEE_MASK_NOCLOSEPROCESS, hProcess
// is the started program or opener (NULL for taskkill, which runs here).
BOOL ShellExecuteExA(LPSHELLEXECUTEINFOA info);

#define ShellExecute ShellExecuteA
#define ShellExecuteEx ShellExecuteExA
