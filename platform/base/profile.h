// INI profile files (the Windows private-profile functions) and the
// CWinApp-style application profile.
//
// Files are Big5 (code page 950) on disk and UTF-8 in memory. Sections and
// keys are matched without regard to ASCII case; the first of duplicate
// sections or keys wins. Lines starting with ';' are comments. A value in
// matching single or double quotes is returned without them. Writes keep
// every other line, comment and the order of the file, replace the file
// atomically, and use the file's own line ending ("\r\n" for new files).
// A file name without a folder lives in the program folder (KO_HOME),
// where Windows would use its Windows folder. Files are read again when
// they change on disk.
#pragma once

#include <string>

#include "base/cstring.h"
#include "base/wintypes.h"

// Value of key `lpKeyName` in section `lpAppName`, else the default (its
// trailing blanks removed). lpAppName NULL lists the section names and
// lpKeyName NULL the keys of the section, each NUL-terminated with one more
// NUL at the end. Returns the characters copied without the final NUL; when
// the buffer is too small: nSize-1 for a value, nSize-2 for a list.
DWORD GetPrivateProfileString(LPCTSTR lpAppName, LPCTSTR lpKeyName, LPCTSTR lpDefault, LPTSTR lpReturnedString,
                              DWORD nSize, LPCTSTR lpFileName);
// The leading decimal number of the value (an optional sign allowed); 0 when
// the value is no number; nDefault when the key is missing or empty.
UINT GetPrivateProfileInt(LPCTSTR lpAppName, LPCTSTR lpKeyName, INT nDefault, LPCTSTR lpFileName);
// "key=value\0...\0\0" of a section (lines without '=' as they are).
DWORD GetPrivateProfileSection(LPCTSTR lpAppName, LPTSTR lpReturnedString, DWORD nSize, LPCTSTR lpFileName);
DWORD GetPrivateProfileSectionNames(LPTSTR lpszReturnBuffer, DWORD nSize, LPCTSTR lpFileName);
// Binary data stored as hex digits followed by a checksum byte (the sum of
// the bytes modulo 256). FALSE when the size or checksum does not match.
BOOL GetPrivateProfileStruct(LPCTSTR lpszSection, LPCTSTR lpszKey, LPVOID lpStruct, UINT uSizeStruct, LPCTSTR szFile);
// lpKeyName NULL deletes the section; lpString NULL deletes the key.
BOOL WritePrivateProfileString(LPCTSTR lpAppName, LPCTSTR lpKeyName, LPCTSTR lpString, LPCTSTR lpFileName);
// Replaces the section's lines with "key=value\0...\0\0"; NULL deletes it.
BOOL WritePrivateProfileSection(LPCTSTR lpAppName, LPCTSTR lpString, LPCTSTR lpFileName);
// lpStruct NULL deletes the key.
BOOL WritePrivateProfileStruct(LPCTSTR lpszSection, LPCTSTR lpszKey, LPVOID lpStruct, UINT uSizeStruct, LPCTSTR szFile);

// The same on "win.ini" in the program folder.
DWORD GetProfileString(LPCTSTR lpAppName, LPCTSTR lpKeyName, LPCTSTR lpDefault, LPTSTR lpReturnedString, DWORD nSize);
UINT GetProfileInt(LPCTSTR lpAppName, LPCTSTR lpKeyName, INT nDefault);
BOOL WriteProfileString(LPCTSTR lpAppName, LPCTSTR lpKeyName, LPCTSTR lpString);

#define GetPrivateProfileStringA GetPrivateProfileString
#define GetPrivateProfileIntA GetPrivateProfileInt
#define GetPrivateProfileSectionA GetPrivateProfileSection
#define GetPrivateProfileSectionNamesA GetPrivateProfileSectionNames
#define GetPrivateProfileStructA GetPrivateProfileStruct
#define WritePrivateProfileStringA WritePrivateProfileString
#define WritePrivateProfileSectionA WritePrivateProfileSection
#define WritePrivateProfileStructA WritePrivateProfileStruct
#define GetProfileStringA GetProfileString
#define GetProfileIntA GetProfileInt
#define WriteProfileStringA WriteProfileString

namespace ko {

// The profile calls of CWinApp, for the application object. After
// SetRegistryKey(company) entries live in the registry under
// HKEY_CURRENT_USER\Software\<company>\<app>\<section>, values named by
// entry (strings REG_SZ, numbers REG_DWORD, binary REG_BINARY). Before it,
// they live in the INI file "<app>.INI" in the program folder (binary data
// as letters 'A'+nibble, low nibble first, as MFC writes it).
class AppProfile {
 public:
  explicit AppProfile(LPCTSTR appName = "ko");

  void SetAppName(LPCTSTR appName);
  LPCTSTR GetAppName() const { return m_app; }
  void SetRegistryKey(LPCTSTR company);
  void SetRegistryKey(UINT companyStringId);
  // Empty when the INI file is used.
  LPCTSTR GetRegistryKey() const { return m_company; }
  // The INI file (a bare name is taken in the program folder).
  void SetProfileName(LPCTSTR fileName) { m_profileName = fileName; }
  LPCTSTR GetProfileName() const;

  UINT GetProfileInt(LPCTSTR section, LPCTSTR entry, int nDefault);
  CString GetProfileString(LPCTSTR section, LPCTSTR entry, LPCTSTR lpszDefault = nullptr);
  // *ppData gets new[]-ed bytes the caller deletes with delete[].
  BOOL GetProfileBinary(LPCTSTR section, LPCTSTR entry, BYTE** ppData, UINT* pBytes);
  BOOL WriteProfileInt(LPCTSTR section, LPCTSTR entry, int nValue);
  // entry NULL deletes the section, value NULL the entry.
  BOOL WriteProfileString(LPCTSTR section, LPCTSTR entry, LPCTSTR lpszValue);
  BOOL WriteProfileBinary(LPCTSTR section, LPCTSTR entry, LPBYTE pData, UINT nBytes);

  // HKCU\Software\<company>\<app>, created when missing; NULL without a
  // registry key. The caller closes it.
  HKEY GetAppRegistryKey();
  // The section's key below it, created when missing. The caller closes it.
  HKEY GetSectionKey(LPCTSTR section);

 private:
  CString m_app;
  CString m_company;
  CString m_profileName;
  mutable CString m_profilePath;
};

// A whole value of an INI file, however long; false when the entry is
// missing (a stored empty value is there).
bool ReadProfileValue(LPCTSTR file, LPCTSTR section, LPCTSTR entry, std::string& out);
// A DWORD as the registry stand-ins store it in INI files: plain decimal
// digits within 32 bits, nothing else.
bool ParseProfileDword(const std::string& text, DWORD& value);

}  // namespace ko
