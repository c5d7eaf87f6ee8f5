// Program helpers of the utility library.
//
//   GetModulePath      the program folder (KO_HOME), without a trailing separator
//   IsFile / IsDir     an existing regular file / folder
//   IsFileExe          an existing regular file this user may run
//   IsInstallExe       a name ending in ".exe" (any case): an installer
//                      program, as opposed to an installer package
//   FolderDelFiles     deletes the files of one folder (not below it) whose
//                      names match a wildcard pattern, read-only ones too;
//                      returns how many were deleted
//   GetLocalIP         the first IPv4 address of an interface that is up
//                      and not the loopback, as "a.b.c.d"; FALSE when none
//   VerStrLarger       TRUE when version a is larger than version b, the
//                      versions compared number by number ("5.10.2" >
//                      "5.9.30"; a missing number counts as 0); the out
//                      flag, when given, receives -1, 0 or 1 (a below,
//                      equal to or above b)
//   LargerStrDate      TRUE when date-time text a is later than b; the texts
//                      are compared by their digits ("2026/12/17 10:00:00"
//                      and "20261217100000" are the same moment)
//   ConvertTimeString  a time text as seconds since 1970: an HTTP date
//                      ("Thu, 17 Dec 2026 02:00:00 GMT"), or local
//                      "yyyy/mm/dd hh:mm:ss", "yyyy-mm-dd hh:mm:ss" or
//                      "yyyymmddhhmmss"; 0 when it does not convert
//   EncryptMD5         the 16-byte MD5 digest of the text's bytes
//   Base64Enc / Dec    standard Base64 (CBase64Util)
#pragma once

#include "base/collections.h"
#include "base/cstring.h"
#include "base/wintypes.h"

class CKocUtil {
 public:
  static CString GetModulePath();
  static BOOL IsFile(const char* path);
  static BOOL IsDir(const char* path);
  static BOOL IsFileExe(const char* path);
  static BOOL IsInstallExe(const char* path);
  // Ids of the user's running processes with this image name ("ko.exe" also
  // names the program "ko"), this one included; returns how many.
  static int GetProcessID(const char* imageName, CDWordArray& ids);
  static int FolderDelFiles(const char* folder, const char* pattern);
  static BOOL GetLocalIP(char* buffer, int size);
  static BOOL VerStrLarger(const char* a, const char* b, int* flag = nullptr);
  static BOOL LargerStrDate(const char* a, const char* b);
  static LONGLONG ConvertTimeString(const char* text);
  static BOOL EncryptMD5(const char* text, BYTE digest[16]);
  static CString Base64Enc(const void* data, int length);
  static CString Base64Enc(const CString& bytes) { return Base64Enc(bytes.GetString(), bytes.GetLength()); }
  static CString Base64Dec(const char* text);
};
