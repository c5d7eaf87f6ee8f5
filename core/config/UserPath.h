// Per-user folder paths: base\User[\<user id>][\Data | \Page], and the small
// path and text helpers beside them.
#pragma once

#include "afx.h"

// kind 1: the user folder itself, 3: its "Data" folder, 4: its "Page"
// folder; any other kind gives an empty text.
CString BuildUserPath(const CString& base, BOOL perUser, const CString& userID, int kind);

// "base\User" for kind 1, else empty.
CString GetUserFolderOf(const CString& base, int kind);
// "a\b".
CString JoinWithBackslash(const CString& a, const CString& b);
// The program folder and the system-page transfer folder of the
// configuration object; FALSE (empty) without it.
BOOL GetProgramFolder(CString& out);
BOOL GetSystemPageTransferFolder(CString& out);
BOOL CopyText(const CString& from, CString& to);
BOOL EmptyText(CString& text);
