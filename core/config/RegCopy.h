// One-time copy of settings from one registry place to another (never over
// a destination that has content), the tree delete it uses, and the current
// user's profile numbers.
#pragma once

#include "afx.h"

class CRegCopyBase {
 public:
  CRegCopyBase() = default;
  virtual ~CRegCopyBase() = default;

  void Setup(HKEY srcRoot, CString srcPath, HKEY dstRoot, CString dstPath, CString skipKey);
  virtual int Copy(BOOL deleteSource);
  virtual int OnStringValue(const CString& name, const CString& text);
  virtual int OnDwordValue(const CString& name, DWORD value);

  BOOL DestinationHasContent(HKEY root, const CString& path);
  BOOL HasSubKey(HKEY root, const CString& path);
  BOOL HasValue(HKEY root, const CString& path);
  int CopyTree(HKEY root, const CString& path, const CString& skip);
  int CopyValues(HKEY root, const CString& path);

 protected:
  CString m_strSkipKey;
  HKEY m_hSrcRoot = nullptr;
  CString m_strSrcPath;
  HKEY m_hDstRoot = nullptr;
  CString m_strDstPath;
};

// Deletes the key with all its sub-keys; gives up on a sub-key that cannot
// be removed.
void DeleteRegTree(HKEY root, const CString& path);

int ReadUserProfileDword(const CString& entry, DWORD& value, CString section);
int WriteUserProfileDword(const CString& entry, DWORD value, CString section);
