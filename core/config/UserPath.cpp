#include "core/config/UserPath.h"

#include "app/Config.h"

CString BuildUserPath(const CString& base, BOOL perUser, const CString& userID, int kind) {
  const char* tail = kind == 3 ? "Data" : kind == 4 ? "Page" : nullptr;
  if (kind != 1 && !tail) return CString();
  bool withUser = perUser && !userID.IsEmpty();
  CString path;
  if (withUser && tail) {
    path.Format("%s\\%s\\%s\\%s", base.GetString(), "User", userID.GetString(), tail);
  } else if (withUser) {
    path.Format("%s\\%s\\%s", base.GetString(), "User", userID.GetString());
  } else if (tail) {
    path.Format("%s\\%s\\%s", base.GetString(), "User", tail);
  } else {
    path.Format("%s\\%s", base.GetString(), "User");
  }
  return path;
}

CString GetUserFolderOf(const CString& base, int kind) {
  CString path;
  if (kind == 1) path.Format("%s\\%s", base.GetString(), "User");
  return path;
}

CString JoinWithBackslash(const CString& a, const CString& b) {
  CString path;
  path.Format("%s\\%s", a.GetString(), b.GetString());
  return path;
}

BOOL GetProgramFolder(CString& out) {
  if (!g_pConfig) return FALSE;
  out = g_pConfig->GetAppPath();
  return TRUE;
}

BOOL GetSystemPageTransferFolder(CString& out) {
  if (!g_pConfig) return FALSE;
  out = g_pConfig->GetSystemPageTransferPath();
  return TRUE;
}

BOOL CopyText(const CString& from, CString& to) {
  to = from;
  return TRUE;
}

BOOL EmptyText(CString& text) {
  text.Empty();
  return TRUE;
}
