#include "core/config/RegCopy.h"

#include <vector>

#include "koUtil/KocRegMgr.h"

void CRegCopyBase::Setup(HKEY srcRoot, CString srcPath, HKEY dstRoot, CString dstPath, CString skipKey) {
  m_hSrcRoot = srcRoot;
  m_strSrcPath = srcPath;
  m_hDstRoot = dstRoot;
  m_strDstPath = dstPath;
  m_strSkipKey = skipKey;
}

int CRegCopyBase::Copy(BOOL deleteSource) {
  if (!m_hSrcRoot || !m_hDstRoot || m_strSrcPath.IsEmpty() || m_strDstPath.IsEmpty()) return 0;
  if (DestinationHasContent(m_hDstRoot, m_strDstPath)) return 1;
  CopyTree(m_hSrcRoot, m_strSrcPath, m_strSkipKey);
  if (deleteSource) DeleteRegTree(m_hSrcRoot, m_strSrcPath);
  return 1;
}

BOOL CRegCopyBase::DestinationHasContent(HKEY root, const CString& path) {
  return HasSubKey(root, path) || HasValue(root, path);
}

BOOL CRegCopyBase::HasSubKey(HKEY root, const CString& path) {
  HKEY key = nullptr;
  if (::RegOpenKeyEx(root, path, 0, KEY_ALL_ACCESS, &key) != ERROR_SUCCESS) return FALSE;
  char name[1024];
  DWORD len = sizeof name;
  LSTATUS r = ::RegEnumKeyEx(key, 0, name, &len, nullptr, nullptr, nullptr, nullptr);
  ::RegCloseKey(key);
  return r == ERROR_SUCCESS;
}

BOOL CRegCopyBase::HasValue(HKEY root, const CString& path) {
  HKEY key = nullptr;
  if (::RegOpenKeyEx(root, path, 0, KEY_ALL_ACCESS, &key) != ERROR_SUCCESS) return FALSE;
  char name[1024];
  DWORD len = sizeof name;
  LSTATUS r = ::RegEnumValue(key, 0, name, &len, nullptr, nullptr, nullptr, nullptr);
  ::RegCloseKey(key);
  return r == ERROR_SUCCESS;
}

int CRegCopyBase::CopyTree(HKEY root, const CString& path, const CString& skip) {
  HKEY key = nullptr;
  if (::RegOpenKeyEx(root, path, 0, KEY_ALL_ACCESS, &key) != ERROR_SUCCESS) return 0;
  int subKeys = 0;
  for (DWORD i = 0;; ++i) {
    char name[1024];
    DWORD len = sizeof name;
    if (::RegEnumKeyEx(key, i, name, &len, nullptr, nullptr, nullptr, nullptr) != ERROR_SUCCESS) break;
    ++subKeys;
    if (!skip.IsEmpty() && skip == name) continue;
    CString child;
    child.Format("%s\\%s", path.GetString(), name);
    CopyTree(root, child, skip);
  }
  ::RegCloseKey(key);
  if (subKeys == 0) CopyValues(root, path);
  return 1;
}

int CRegCopyBase::CopyValues(HKEY root, const CString& path) {
  HKEY key = nullptr;
  if (::RegOpenKeyEx(root, path, 0, KEY_ALL_ACCESS, &key) != ERROR_SUCCESS) return 0;
  for (DWORD i = 0;; ++i) {
    char name[1024] = {};
    DWORD len = sizeof name;
    DWORD type = 0;
    if (::RegEnumValue(key, i, name, &len, nullptr, &type, nullptr, nullptr) != ERROR_SUCCESS) break;
    if (type == REG_SZ) {
      std::vector<char> data(65536, '\0');
      DWORD size = 65535;
      if (::RegQueryValueEx(key, name, nullptr, nullptr, reinterpret_cast<BYTE*>(data.data()), &size) ==
          ERROR_SUCCESS)
        OnStringValue(name, data.data());
    } else if (type == REG_DWORD) {
      DWORD v = 0, size = sizeof v;
      if (::RegQueryValueEx(key, name, nullptr, nullptr, reinterpret_cast<BYTE*>(&v), &size) == ERROR_SUCCESS)
        OnDwordValue(name, v);
    }
  }
  ::RegCloseKey(key);
  return 1;
}

namespace {

HKEY CreateDestination(HKEY root, const CString& path) {
  HKEY key = nullptr;
  if (::RegCreateKeyEx(root, path, 0, const_cast<char*>(""), REG_OPTION_NON_VOLATILE, 0x2001F, nullptr, &key,
                       nullptr) != ERROR_SUCCESS)
    return nullptr;
  return key;
}

}  // namespace

int CRegCopyBase::OnStringValue(const CString& name, const CString& text) {
  HKEY key = CreateDestination(m_hDstRoot, m_strDstPath);
  if (!key) return 0;
  ::RegSetValueEx(key, name, 0, REG_SZ, reinterpret_cast<const BYTE*>(text.GetString()), DWORD(text.GetLength() + 1));
  ::RegCloseKey(key);
  return 1;
}

int CRegCopyBase::OnDwordValue(const CString& name, DWORD value) {
  HKEY key = CreateDestination(m_hDstRoot, m_strDstPath);
  if (!key) return 0;
  ::RegSetValueEx(key, name, 0, REG_DWORD, reinterpret_cast<const BYTE*>(&value), sizeof value);
  ::RegCloseKey(key);
  return 1;
}

void DeleteRegTree(HKEY root, const CString& path) {
  if (path.IsEmpty() || !root) return;
  HKEY key = nullptr;
  if (::RegOpenKeyEx(root, path, 0, 0x2000E, &key) != ERROR_SUCCESS) return;
  for (;;) {
    char name[260];
    DWORD len = sizeof name;
    if (::RegEnumKeyEx(key, 0, name, &len, nullptr, nullptr, nullptr, nullptr) != ERROR_SUCCESS) break;
    CString child;
    child.Format("%s\\%s", path.GetString(), name);
    DeleteRegTree(root, child);
    // A sub-key that is still there could not be removed: give up rather
    // than read it again for ever.
    HKEY probe = nullptr;
    if (::RegOpenKeyEx(root, child, 0, KEY_READ, &probe) == ERROR_SUCCESS) {
      ::RegCloseKey(probe);
      break;
    }
  }
  ::RegCloseKey(key);
  ::RegDeleteKey(root, path);
}

int ReadUserProfileDword(const CString& entry, DWORD& value, CString section) {
  CKocRegMgr reg(HKEY_CURRENT_USER, KEY_READ);
  return reg.GetProfileDword(section, entry, &value);
}

int WriteUserProfileDword(const CString& entry, DWORD value, CString section) {
  CKocRegMgr reg(HKEY_CURRENT_USER, KEY_WRITE);
  return reg.WriteProfileDword(section, entry, &value);
}
