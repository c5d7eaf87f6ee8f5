// Version blocks of module files and file dates.
//
// CFileVersion::VersionInfo reads the version block of a file (named as
// LoadLibrary names it; empty: the resource library "koVersion.dll") into
// a CVerInfo: the numbers of the fixed part, the language and code page of
// the first translation, and the texts of that translation's string table
// (Comments, CompanyName, FileDescription, FileVersion, InternalName,
// LegalCopyright, LegalTrademarks, OriginalFilename, PrivateBuild,
// ProductName, ProductVersion, SpecialBuild and MainTSID) by name. FALSE, leaving the record empty, when the file has no block.
//
// The formatters build the version texts from the file version a.b.c.d:
//   KoVerString(info, 1)        "a.b.c"  (the version)
//   KoVerString(info, 0)        "a.b"    (the simple version)
//   KoBuildNumberString(info)   "d"
//   KoFullVerString(info)       "a.b.c.d"
//   KoFullVerString_WithDate    "a.b.c(date).d"
//   KoLangString(info)          "TW" for the language 0x0404, "CN" for
//                               0x0804, "HK" for 0x0C04, "EN" for 0x0409,
//                               else the language id in four hex digits
// All give an empty text for an empty record.
//
// CFileDateUtil::GetFileDate: the file's last change as local "yyyymmdd";
// empty when the file does not exist.
#pragma once

#include <map>

#include "base/cstring.h"
#include "base/wintypes.h"

class CVerInfo {
 public:
  BOOL m_bValid = FALSE;
  WORD m_wFileVersion[4] = {0, 0, 0, 0};
  WORD m_wProductVersion[4] = {0, 0, 0, 0};
  WORD m_wLanguage = 0;
  WORD m_wCodePage = 0;
  std::map<CString, CString> m_texts;

  // The text named `name` of the string table; empty when absent.
  CString GetText(const char* name) const;
};

class CFileVersion {
 public:
  static BOOL VersionInfo(const char* file, CVerInfo& info);
  static CString KoVerString(const CVerInfo& info, int full);
  static CString KoBuildNumberString(const CVerInfo& info);
  static CString KoFullVerString(const CVerInfo& info);
  static CString KoFullVerString_WithDate(const CVerInfo& info, const CString& date);
  static CString KoLangString(const CVerInfo& info);
};

class CFileDateUtil {
 public:
  static CString GetFileDate(const char* path);
};
