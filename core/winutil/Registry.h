// CRegistry wraps one open registry key: open or create, values, subkeys,
// key information and recursive deletion. Every call keeps the status of
// the registry function it made.
#pragma once

#include "afx.h"

class CRegistry {
 public:
  CRegistry() = default;
  CRegistry(HKEY root, LPCSTR subKey, REGSAM access = KEY_READ, BOOL create = FALSE,
            DWORD options = REG_OPTION_NON_VOLATILE, LPSECURITY_ATTRIBUTES security = nullptr,
            LPDWORD disposition = nullptr);
  virtual ~CRegistry() { Close(); }
  CRegistry(const CRegistry&) = delete;
  CRegistry& operator=(const CRegistry&) = delete;

  // Opens the key, or creates it with the flag; the disposition tells
  // REG_CREATED_NEW_KEY or REG_OPENED_EXISTING_KEY. The open flag.
  BOOL Open(HKEY root, LPCSTR subKey, REGSAM access = KEY_READ, BOOL create = FALSE,
            DWORD options = REG_OPTION_NON_VOLATILE, LPSECURITY_ATTRIBUTES security = nullptr,
            LPDWORD disposition = nullptr);
  // HKEY_LOCAL_MACHINE / HKEY_USERS of a machine (at most 49 characters).
  BOOL ConnectLocalMachine(LPCSTR machine);
  BOOL ConnectUsers(LPCSTR machine);

  HKEY GetHandle() const { return m_bOpen ? m_hKey : nullptr; }
  BOOL IsOpen() const { return m_bOpen; }
  LONG GetLastStatus() const { return m_lStatus; }

  BOOL QueryValue(LPCSTR name, LPBYTE data, LPDWORD size, LPDWORD type = nullptr);
  // The value's size in bytes; -1 on failure.
  LONG GetValueSize(LPCSTR name);
  BOOL SetValue(LPCSTR name, const BYTE* data, DWORD size, DWORD type);
  BOOL QueryDefaultValue(LPSTR buffer, LPDWORD size);
  BOOL SetDefaultValue(LPCSTR text);
  BOOL DeleteValue(LPCSTR name);
  BOOL EnumSubKey(DWORD index, LPSTR name, LPDWORD size);
  BOOL EnumValue(DWORD index, LPSTR name, LPDWORD nameSize, LPDWORD type = nullptr, LPBYTE data = nullptr,
                 LPDWORD dataSize = nullptr);
  BOOL QueryInfo(LPSTR keyClass = nullptr, LPDWORD classSize = nullptr, LPDWORD subKeys = nullptr,
                 LPDWORD maxSubKey = nullptr, LPDWORD maxClass = nullptr, LPDWORD values = nullptr,
                 LPDWORD maxValueName = nullptr, LPDWORD maxValue = nullptr, LPDWORD securitySize = nullptr,
                 PFILETIME lastWrite = nullptr);
  // 0 on failure.
  DWORD GetSubKeyCount();
  // -1 on failure.
  LONG GetValueCount();
  // Deletes the key (with the flag, its subkeys first); closes it when the
  // key itself went. FALSE when a child could not be deleted.
  BOOL DeleteKey(BOOL recursive);
  BOOL Flush();
  void Close();

 private:
  BOOL Connect(LPCSTR machine, HKEY root);
  BOOL Ok(LONG status) {
    m_lStatus = status;
    return status == ERROR_SUCCESS;
  }

  HKEY m_hKey = nullptr;
  BOOL m_bOpen = FALSE;
  LONG m_lStatus = ERROR_SUCCESS;
};

// Deletes a subkey of `parent` with all below it.
LONG RegDeleteKeyTree(HKEY parent, LPCSTR subKey);
