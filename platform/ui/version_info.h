// The version-information calls of version.dll: the version block of a
// module file (its RT_VERSION resource 1, as the resource compiler builds
// VERSIONINFO) and the lookup of its values.
//
// A file is named as LoadLibrary names it ("koVersion.dll" is the library
// libkoVersion.so beside the program; a path names that file). The block is
// copied into the caller's buffer; VerQueryValue reads from that copy:
// "\\" the fixed information (VS_FIXEDFILEINFO), "\\VarFileInfo\\Translation"
// the language and code-page pairs, "\\StringFileInfo\\<lang><cp>\\<name>"
// a text value (UTF-8 here; its length counts the terminating zero).
#pragma once

#include "base/wintypes.h"

struct VS_FIXEDFILEINFO {
  DWORD dwSignature;
  DWORD dwStrucVersion;
  DWORD dwFileVersionMS;
  DWORD dwFileVersionLS;
  DWORD dwProductVersionMS;
  DWORD dwProductVersionLS;
  DWORD dwFileFlagsMask;
  DWORD dwFileFlags;
  DWORD dwFileOS;
  DWORD dwFileType;
  DWORD dwFileSubtype;
  DWORD dwFileDateMS;
  DWORD dwFileDateLS;
};

// 0 (ERROR_RESOURCE_TYPE_NOT_FOUND or ERROR_FILE_NOT_FOUND) when the file
// has no version block; *handle is set to 0.
DWORD GetFileVersionInfoSizeA(LPCSTR file, LPDWORD handle);
BOOL GetFileVersionInfoA(LPCSTR file, DWORD handle, DWORD size, LPVOID data);
BOOL VerQueryValueA(LPCVOID block, LPCSTR subBlock, LPVOID* buffer, PUINT length);

#define GetFileVersionInfoSize GetFileVersionInfoSizeA
#define GetFileVersionInfo GetFileVersionInfoA
#define VerQueryValue VerQueryValueA
