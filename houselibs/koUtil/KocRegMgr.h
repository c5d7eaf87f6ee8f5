// Registry access of the utility library.
//
// CKocRegMgr: the profile calls of the toolkit's registry manager, bound to
// a hive and an access mask. Values live in the application's profile key
// below the hive,
//   <hive>\Software\<registry key>\<profile name>\<section>
// named by entry, where the registry key and profile name are those of the
// application profile given to SetAppProfile (the application object's
// SetRegistryKey and profile name). Numbers are REG_DWORD, texts REG_SZ.
// While that profile has no registry key, the values live in its INI file
// instead (section and entry as they are; numbers as decimal text), as the
// toolkit does for an application without one.
// Reads never create keys. A manager whose access lacks KEY_SET_VALUE
// writes nothing and returns FALSE; one lacking KEY_QUERY_VALUE reads
// nothing.
//
// CRegConfig: values by section and name below one key chosen with Init
// (a root and a path). A section is a sub-key of that key (an empty
// section is the key itself); integers are REG_DWORD, texts REG_SZ and byte
// vectors REG_BINARY. Init creates the key when it is missing and fails
// only when it cannot be made or opened. A value of another type than the
// one asked for reads as absent. Loads never create keys.
#pragma once

#include <vector>

#include "base/cstring.h"
#include "base/profile.h"
#include "base/registry.h"
#include "base/wintypes.h"

class CKocRegMgr {
 public:
  explicit CKocRegMgr(HKEY hive = HKEY_CURRENT_USER, REGSAM access = KEY_READ | KEY_WRITE);

  // The application profile whose registry key and profile name make the
  // key (the caller keeps it alive); null: a profile named "ko" without a
  // registry key.
  static void SetAppProfile(ko::AppProfile* profile);

  // FALSE, leaving *value unchanged, when the value is missing or no DWORD.
  BOOL GetProfileDword(LPCTSTR section, LPCTSTR entry, DWORD* value);
  BOOL WriteProfileDword(LPCTSTR section, LPCTSTR entry, DWORD* value);
  // The text, or the default when it is missing or no text.
  CString GetProfileString(LPCTSTR section, LPCTSTR entry, LPCTSTR def);
  BOOL WriteProfileString(LPCTSTR section, LPCTSTR entry, LPCTSTR value);

 private:
  bool CanRead() const { return (m_access & KEY_QUERY_VALUE) != 0; }
  bool CanWrite() const { return (m_access & KEY_SET_VALUE) != 0; }

  HKEY m_hive;
  REGSAM m_access;
};

class CRegConfig {
 public:
  CRegConfig() = default;
  virtual ~CRegConfig() = default;

  BOOL Init(HKEY root, LPCTSTR path);

  BOOL Save(LPCTSTR section, LPCTSTR name, LPCTSTR text);
  BOOL Save(LPCTSTR section, LPCTSTR name, int value);
  BOOL Save(LPCTSTR section, LPCTSTR name, const std::vector<BYTE>& bytes);
  CString Load(LPCTSTR section, LPCTSTR name, LPCTSTR def);
  UINT Load(LPCTSTR section, LPCTSTR name, int def);
  std::vector<BYTE> Load(LPCTSTR section, LPCTSTR name, const std::vector<BYTE>& def);
  // Removes one value; FALSE when it is not there.
  BOOL DeleteValue(LPCTSTR section, LPCTSTR name);

 private:
  BOOL Write(LPCTSTR section, LPCTSTR name, DWORD type, const BYTE* data, DWORD size);
  bool Read(LPCTSTR section, LPCTSTR name, DWORD type, std::vector<BYTE>& data);
  CString KeyPath(LPCTSTR section) const;

  HKEY m_root = nullptr;
  CString m_path;
};
