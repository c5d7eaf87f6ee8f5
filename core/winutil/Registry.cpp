#include "core/winutil/Registry.h"

#include <cstring>

CRegistry::CRegistry(HKEY root, LPCSTR subKey, REGSAM access, BOOL create, DWORD options,
                     LPSECURITY_ATTRIBUTES security, LPDWORD disposition) {
  Open(root, subKey, access, create, options, security, disposition);
}

BOOL CRegistry::Open(HKEY root, LPCSTR subKey, REGSAM access, BOOL create, DWORD options,
                     LPSECURITY_ATTRIBUTES security, LPDWORD disposition) {
  Close();
  if (Ok(RegOpenKeyEx(root, subKey, 0, access, &m_hKey))) {
    if (disposition) *disposition = REG_OPENED_EXISTING_KEY;
    m_bOpen = TRUE;
  } else if (create) {
    DWORD made = 0;
    m_bOpen = Ok(RegCreateKeyEx(root, subKey, 0, nullptr, options, access, security, &m_hKey, &made));
    if (disposition) *disposition = made;
  }
  if (!m_bOpen) m_hKey = nullptr;
  return m_bOpen;
}

BOOL CRegistry::Connect(LPCSTR machine, HKEY root) {
  Close();
  char name[50] = {};
  if (machine) std::strncpy(name, machine, sizeof(name) - 1);
  m_bOpen = Ok(RegConnectRegistry(machine ? name : nullptr, root, &m_hKey));
  if (!m_bOpen) m_hKey = nullptr;
  return m_bOpen;
}

BOOL CRegistry::ConnectLocalMachine(LPCSTR machine) { return Connect(machine, HKEY_LOCAL_MACHINE); }
BOOL CRegistry::ConnectUsers(LPCSTR machine) { return Connect(machine, HKEY_USERS); }

BOOL CRegistry::QueryValue(LPCSTR name, LPBYTE data, LPDWORD size, LPDWORD type) {
  return m_bOpen && Ok(RegQueryValueEx(m_hKey, name, nullptr, type, data, size));
}

LONG CRegistry::GetValueSize(LPCSTR name) {
  DWORD size = 0;
  if (!m_bOpen || !Ok(RegQueryValueEx(m_hKey, name, nullptr, nullptr, nullptr, &size))) return -1;
  return LONG(size);
}

BOOL CRegistry::SetValue(LPCSTR name, const BYTE* data, DWORD size, DWORD type) {
  return m_bOpen && Ok(RegSetValueEx(m_hKey, name, 0, type, data, size));
}

BOOL CRegistry::QueryDefaultValue(LPSTR buffer, LPDWORD size) {
  return m_bOpen && Ok(RegQueryValueEx(m_hKey, nullptr, nullptr, nullptr, reinterpret_cast<LPBYTE>(buffer), size));
}

BOOL CRegistry::SetDefaultValue(LPCSTR text) {
  if (!m_bOpen) return FALSE;
  const char* value = text ? text : "";
  return Ok(RegSetValueEx(m_hKey, nullptr, 0, REG_SZ, reinterpret_cast<const BYTE*>(value),
                          DWORD(std::strlen(value) + 1)));
}

BOOL CRegistry::DeleteValue(LPCSTR name) { return m_bOpen && Ok(RegDeleteValue(m_hKey, name)); }

BOOL CRegistry::EnumSubKey(DWORD index, LPSTR name, LPDWORD size) {
  return m_bOpen && Ok(RegEnumKeyEx(m_hKey, index, name, size, nullptr, nullptr, nullptr, nullptr));
}

BOOL CRegistry::EnumValue(DWORD index, LPSTR name, LPDWORD nameSize, LPDWORD type, LPBYTE data, LPDWORD dataSize) {
  return m_bOpen && Ok(RegEnumValue(m_hKey, index, name, nameSize, nullptr, type, data, dataSize));
}

BOOL CRegistry::QueryInfo(LPSTR keyClass, LPDWORD classSize, LPDWORD subKeys, LPDWORD maxSubKey, LPDWORD maxClass,
                          LPDWORD values, LPDWORD maxValueName, LPDWORD maxValue, LPDWORD securitySize,
                          PFILETIME lastWrite) {
  return m_bOpen && Ok(RegQueryInfoKey(m_hKey, keyClass, classSize, nullptr, subKeys, maxSubKey, maxClass, values,
                                       maxValueName, maxValue, securitySize, lastWrite));
}

DWORD CRegistry::GetSubKeyCount() {
  DWORD count = 0;
  return QueryInfo(nullptr, nullptr, &count) ? count : 0;
}

LONG CRegistry::GetValueCount() {
  DWORD count = 0;
  return QueryInfo(nullptr, nullptr, nullptr, nullptr, nullptr, &count) ? LONG(count) : -1;
}

BOOL CRegistry::DeleteKey(BOOL recursive) {
  if (!m_bOpen) return FALSE;
  BOOL childrenOk = TRUE;
  if (recursive) {
    while (childrenOk && GetSubKeyCount() != 0) {
      char name[260] = {};
      DWORD size = sizeof(name);
      if (!EnumSubKey(0, name, &size)) {
        childrenOk = FALSE;
        break;
      }
      CRegistry child;
      if (!child.Open(m_hKey, name, KEY_ALL_ACCESS, FALSE) || !child.DeleteKey(TRUE)) {
        m_lStatus = child.GetLastStatus();
        childrenOk = FALSE;
      }
    }
  }
  if (childrenOk && Ok(RegDeleteKey(m_hKey, ""))) Close();
  return childrenOk;
}

BOOL CRegistry::Flush() { return m_bOpen && Ok(RegFlushKey(m_hKey)); }

void CRegistry::Close() {
  if (m_bOpen) m_lStatus = RegCloseKey(m_hKey);
  m_hKey = nullptr;
  m_bOpen = FALSE;
}

LONG RegDeleteKeyTree(HKEY parent, LPCSTR subKey) {
  if (!parent || !subKey || !*subKey) return ERROR_INVALID_PARAMETER;
  HKEY key = nullptr;
  LONG status = RegOpenKeyEx(parent, subKey, 0, KEY_ALL_ACCESS, &key);
  if (status != ERROR_SUCCESS) return status;
  for (;;) {
    char name[260] = {};
    DWORD size = sizeof(name);
    status = RegEnumKeyEx(key, 0, name, &size, nullptr, nullptr, nullptr, nullptr);
    if (status != ERROR_SUCCESS) break;
    status = RegDeleteKeyTree(key, name);
    if (status != ERROR_SUCCESS) break;
  }
  RegCloseKey(key);
  if (status != ERROR_NO_MORE_ITEMS) return status;
  return RegDeleteKey(parent, subKey);
}
