// The toolkit's profile helpers: CXTRegistryManager (profile values by
// section and entry below a hive) and CXTWindowPos (a window placement
// kept in the profile).
//
// CXTRegistryManager keeps values at
//   <hive>\Software\<registry key>\<profile name>\<section>
// named by entry: numbers REG_DWORD, texts REG_SZ, binary REG_BINARY. The
// registry key and profile name are those given to SetRegistryKey, else
// the application object's (SetRegistryKey and m_pszProfileName). Without
// a registry key the values live in the INI file of SetINIFileName, else
// the application's profile file (numbers as decimal text, binary data as
// MFC writes it). Reads never create keys; a value of another type reads
// as missing.
#pragma once

#include "base/collections.h"
#include "base/cstring.h"
#include "base/registry.h"
#include "ui/wnd.h"

class CXTRegistryManager {
 public:
  explicit CXTRegistryManager(HKEY hKeyBase = HKEY_CURRENT_USER);
  virtual ~CXTRegistryManager();

  // Names used instead of the application's (null or "" key: back to the application's).
  static void SetRegistryKey(LPCTSTR lpszRegistryKey, LPCTSTR lpszProfileName);
  static void SetINIFileName(LPCTSTR lpszINIFileName);
  static CString GetINIFileName();

  BOOL WriteProfileInt(LPCTSTR lpszSection, LPCTSTR lpszEntry, int nValue);
  BOOL WriteProfileDword(LPCTSTR lpszSection, LPCTSTR lpszEntry, DWORD* pValue);
  BOOL WriteProfileString(LPCTSTR lpszSection, LPCTSTR lpszEntry, LPCTSTR lpszValue);
  BOOL WriteProfileBinary(LPCTSTR lpszSection, LPCTSTR lpszEntry, LPBYTE pData, UINT nBytes);
  BOOL WriteProfilePoint(LPCTSTR lpszSection, LPCTSTR lpszEntry, CPoint* pValue);
  BOOL WriteProfileRect(LPCTSTR lpszSection, LPCTSTR lpszEntry, CRect* pValue);
  BOOL WriteProfileSize(LPCTSTR lpszSection, LPCTSTR lpszEntry, CSize* pValue);
  BOOL WriteProfileDouble(LPCTSTR lpszSection, LPCTSTR lpszEntry, double* pValue);
  BOOL WriteProfileColor(LPCTSTR lpszSection, LPCTSTR lpszEntry, COLORREF* pValue);

  UINT GetProfileInt(LPCTSTR lpszSection, LPCTSTR lpszEntry, int nDefault);
  BOOL GetProfileInt(LPCTSTR lpszSection, LPCTSTR lpszEntry, int* pnValue);
  // FALSE, leaving *pValue unchanged, when the value is missing or no DWORD.
  BOOL GetProfileDword(LPCTSTR lpszSection, LPCTSTR lpszEntry, DWORD* pValue);
  CString GetProfileString(LPCTSTR lpszSection, LPCTSTR lpszEntry, LPCTSTR lpszDefault = nullptr);
  // *ppData gets new[]-ed bytes the caller deletes with delete[].
  BOOL GetProfileBinary(LPCTSTR lpszSection, LPCTSTR lpszEntry, BYTE** ppData, UINT* pBytes);
  BOOL GetProfilePoint(LPCTSTR lpszSection, LPCTSTR lpszEntry, CPoint* pValue);
  BOOL GetProfileRect(LPCTSTR lpszSection, LPCTSTR lpszEntry, CRect* pValue);
  BOOL GetProfileSize(LPCTSTR lpszSection, LPCTSTR lpszEntry, CSize* pValue);
  BOOL GetProfileDouble(LPCTSTR lpszSection, LPCTSTR lpszEntry, double* pValue);
  BOOL GetProfileColor(LPCTSTR lpszSection, LPCTSTR lpszEntry, COLORREF* pValue);

  // Names of the sub-keys or values of a section; their count.
  int EnumKeys(LPCTSTR lpszSection, CStringArray& arrayKeys);
  int EnumValues(LPCTSTR lpszSection, CStringArray& arrayNames);
  // Removes a sub-key (with everything below it) or a value of a section.
  bool DeleteKey(LPCTSTR lpszSection, LPCTSTR lpszKey);
  bool DeleteValue(LPCTSTR lpszSection, LPCTSTR lpszKey);

  // The application's key and a section's key (created when missing); the
  // caller closes them. Null without a registry key.
  HKEY GetAppRegistryKey(REGSAM samDesired = KEY_WRITE | KEY_READ);
  HKEY GetSectionKey(LPCTSTR lpszSection, REGSAM samDesired = KEY_WRITE | KEY_READ);

  HKEY GetBaseKey() const { return m_hKeyBase; }
  // Whether values go to the registry (a registry key is known) or to an INI file.
  BOOL UsesRegistry() const;
  // "Software\<key>\<profile>\<section>" below the hive.
  CString SectionPath(LPCTSTR lpszSection) const;
  // The INI file used without a registry key.
  CString IniFile() const;

 protected:
  bool ReadValue(LPCTSTR section, LPCTSTR entry, DWORD type, std::string& data);
  BOOL WriteValue(LPCTSTR section, LPCTSTR entry, DWORD type, const void* data, DWORD size);

  HKEY m_hKeyBase;
};

// A window placement (WINDOWPLACEMENT, 44 bytes) kept as a binary profile
// value, "WindowPos" in section "Settings" unless named.
class CXTWindowPos : public WINDOWPLACEMENT {
 public:
  CXTWindowPos();
  ~CXTWindowPos() = default;

  // Reads the placement; FALSE when there is none (or it is not 44 bytes).
  BOOL LoadWindowPos(LPCTSTR lpszWndPos = nullptr, LPCTSTR lpszSection = nullptr);
  // Reads it and applies it to the window.
  BOOL LoadWindowPos(CWnd* pWnd, LPCTSTR lpszWndPos = nullptr, LPCTSTR lpszSection = nullptr);
  // Takes the window's placement and writes it.
  void SaveWindowPos(CWnd* pWnd, LPCTSTR lpszWndPos = nullptr, LPCTSTR lpszSection = nullptr);
};
