// The registry: a file-backed tree per hive below the program folder.
//
// Hives: HKEY_CURRENT_USER, HKEY_LOCAL_MACHINE, HKEY_USERS and
// HKEY_CURRENT_CONFIG each have a file "<KO_HOME>/Registry/<hive name>.txt".
// HKEY_CLASSES_ROOT is HKEY_LOCAL_MACHINE\Software\Classes (the per-user
// classes are not merged in).
//
// File format (UTF-8 text, one item per line):
//   KO-REGISTRY 1
//   [Software\Vendor\App]          a key: its path below the hive root
//   "Name"=sz:"text"               REG_SZ holding text plus one NUL
//   "Path"=expand_sz:"%HOME%\\x"   REG_EXPAND_SZ, the same
//   "List"=multi_sz:"a","b"        REG_MULTI_SZ of non-empty strings
//   "Count"=dword:0000002a         REG_DWORD
//   "Big"=qword:000000000000002a   REG_QWORD
//   "Blob"=hex:01,02,ff            REG_BINARY
//   "Raw"=hex(1):41,00,42          any type with bytes that do not fit the
//                                  forms above (e.g. a REG_SZ without NUL)
//   @=sz:"..."                     the key's default value
// Keys appear parent first; empty keys are listed too. In quoted names and
// texts, '\\', '"' and bytes below 0x20 are escaped as \\ \" \n \r \t \xHH.
// Key paths are separated by '\' only ('/' is a character of key names, as
// in "text/html"); key names may not hold control characters
// (ERROR_INVALID_PARAMETER). REG_OPTION_VOLATILE keys are kept like others.
//
// Keys and value names are matched without regard to ASCII case and keep
// the case they were created with. Subkeys enumerate in case-insensitive
// order, values in the order they were made. Every change is written at
// once: to a temp file, then renamed over the hive, under an in-process
// mutex and a lock file shared with other processes (RegFlushKey forces
// it to disk); a hive changed by another process is read again before the
// next call. Access rights of opened keys are honoured (KEY_READ keys
// cannot write).
//
// Seeded when HKEY_LOCAL_MACHINE is first made (honest Linux values; left
// out when unknown):
//   HARDWARE\DESCRIPTION\System\CentralProcessor\0  ProcessorNameString
//       (the "model name" of /proc/cpuinfo)
//   SOFTWARE\Microsoft\Windows NT\CurrentVersion     ProductName
//       (PRETTY_NAME of /etc/os-release)
//   SOFTWARE\Clients\StartMenuInternet\Google Chrome\shell\open\command
//       default value: the google-chrome program, when one is installed
// Windows version numbers (CurrentVersion, CSDVersion), Internet Explorer
// and .NET versions and shell folders are absent.
#pragma once

#include <string>

#include "base/wintypes.h"

#define HKEY_CLASSES_ROOT ((HKEY)(ULONG_PTR)((LONG)0x80000000))
#define HKEY_CURRENT_USER ((HKEY)(ULONG_PTR)((LONG)0x80000001))
#define HKEY_LOCAL_MACHINE ((HKEY)(ULONG_PTR)((LONG)0x80000002))
#define HKEY_USERS ((HKEY)(ULONG_PTR)((LONG)0x80000003))
#define HKEY_CURRENT_CONFIG ((HKEY)(ULONG_PTR)((LONG)0x80000005))

#define REG_NONE 0
#define REG_SZ 1
#define REG_EXPAND_SZ 2
#define REG_BINARY 3
#define REG_DWORD 4
#define REG_DWORD_LITTLE_ENDIAN 4
#define REG_DWORD_BIG_ENDIAN 5
#define REG_LINK 6
#define REG_MULTI_SZ 7
#define REG_QWORD 11
#define REG_QWORD_LITTLE_ENDIAN 11

#define REG_OPTION_RESERVED 0x00000000
#define REG_OPTION_NON_VOLATILE 0x00000000
#define REG_OPTION_VOLATILE 0x00000001
#define REG_CREATED_NEW_KEY 0x00000001
#define REG_OPENED_EXISTING_KEY 0x00000002

#define KEY_QUERY_VALUE 0x0001
#define KEY_SET_VALUE 0x0002
#define KEY_CREATE_SUB_KEY 0x0004
#define KEY_ENUMERATE_SUB_KEYS 0x0008
#define KEY_NOTIFY 0x0010
#define KEY_CREATE_LINK 0x0020
#define KEY_WOW64_64KEY 0x0100
#define KEY_WOW64_32KEY 0x0200
#define KEY_READ 0x20019
#define KEY_WRITE 0x20006
#define KEY_EXECUTE 0x20019
#define KEY_ALL_ACCESS 0xF003F

#define RRF_RT_REG_NONE 0x00000001
#define RRF_RT_REG_SZ 0x00000002
#define RRF_RT_REG_EXPAND_SZ 0x00000004
#define RRF_RT_REG_BINARY 0x00000008
#define RRF_RT_REG_DWORD 0x00000010
#define RRF_RT_REG_MULTI_SZ 0x00000020
#define RRF_RT_REG_QWORD 0x00000040
#define RRF_RT_DWORD (RRF_RT_REG_BINARY | RRF_RT_REG_DWORD)
#define RRF_RT_QWORD (RRF_RT_REG_BINARY | RRF_RT_REG_QWORD)
#define RRF_RT_ANY 0x0000ffff
#define RRF_NOEXPAND 0x10000000
#define RRF_ZEROONFAILURE 0x20000000

#ifndef ERROR_KEY_DELETED
#define ERROR_KEY_DELETED 1018L
#endif
#ifndef ERROR_UNSUPPORTED_TYPE
#define ERROR_UNSUPPORTED_TYPE 1630L
#endif
#ifndef ERROR_CANTWRITE
#define ERROR_CANTWRITE 1013L
#endif

typedef FILETIME* PFILETIME;

LSTATUS RegCreateKeyEx(HKEY hKey, LPCTSTR lpSubKey, DWORD Reserved, LPTSTR lpClass, DWORD dwOptions, REGSAM samDesired,
                       SECURITY_ATTRIBUTES* lpSecurityAttributes, PHKEY phkResult, LPDWORD lpdwDisposition);
LSTATUS RegCreateKey(HKEY hKey, LPCTSTR lpSubKey, PHKEY phkResult);
LSTATUS RegOpenKeyEx(HKEY hKey, LPCTSTR lpSubKey, DWORD ulOptions, REGSAM samDesired, PHKEY phkResult);
LSTATUS RegOpenKey(HKEY hKey, LPCTSTR lpSubKey, PHKEY phkResult);
LSTATUS RegCloseKey(HKEY hKey);
// HKEY_LOCAL_MACHINE or HKEY_USERS of a machine: this machine (no name, its
// host name with or without a leading "\\\\", "localhost" or "127.0.0.1")
// gives a new handle to the local hive; any other machine ERROR_BAD_NETPATH,
// as for a machine that cannot be reached.
LSTATUS RegConnectRegistry(LPCTSTR lpMachineName, HKEY hKey, PHKEY phkResult);
// lpData NULL with lpcbData: the size only. A small buffer gives
// ERROR_MORE_DATA with the size needed.
LSTATUS RegQueryValueEx(HKEY hKey, LPCTSTR lpValueName, LPDWORD lpReserved, LPDWORD lpType, LPBYTE lpData,
                        LPDWORD lpcbData);
// The default value (REG_SZ) of a subkey.
LSTATUS RegQueryValue(HKEY hKey, LPCTSTR lpSubKey, LPTSTR lpData, PLONG lpcbData);
LSTATUS RegSetValueEx(HKEY hKey, LPCTSTR lpValueName, DWORD Reserved, DWORD dwType, const BYTE* lpData, DWORD cbData);
LSTATUS RegSetValue(HKEY hKey, LPCTSTR lpSubKey, DWORD dwType, LPCTSTR lpData, DWORD cbData);
// Strings come back NUL-terminated; REG_EXPAND_SZ is expanded (as REG_SZ)
// unless RRF_NOEXPAND.
LSTATUS RegGetValue(HKEY hkey, LPCTSTR lpSubKey, LPCTSTR lpValue, DWORD dwFlags, LPDWORD pdwType, PVOID pvData,
                    LPDWORD pcbData);
LSTATUS RegEnumKeyEx(HKEY hKey, DWORD dwIndex, LPTSTR lpName, LPDWORD lpcchName, LPDWORD lpReserved, LPTSTR lpClass,
                     LPDWORD lpcchClass, PFILETIME lpftLastWriteTime);
LSTATUS RegEnumKey(HKEY hKey, DWORD dwIndex, LPTSTR lpName, DWORD cchName);
LSTATUS RegEnumValue(HKEY hKey, DWORD dwIndex, LPTSTR lpValueName, LPDWORD lpcchValueName, LPDWORD lpReserved,
                     LPDWORD lpType, LPBYTE lpData, LPDWORD lpcbData);
LSTATUS RegQueryInfoKey(HKEY hKey, LPTSTR lpClass, LPDWORD lpcchClass, LPDWORD lpReserved, LPDWORD lpcSubKeys,
                        LPDWORD lpcbMaxSubKeyLen, LPDWORD lpcbMaxClassLen, LPDWORD lpcValues,
                        LPDWORD lpcbMaxValueNameLen, LPDWORD lpcbMaxValueLen, LPDWORD lpcbSecurityDescriptor,
                        PFILETIME lpftLastWriteTime);
LSTATUS RegDeleteValue(HKEY hKey, LPCTSTR lpValueName);
// Fails with ERROR_ACCESS_DENIED when the key has subkeys.
LSTATUS RegDeleteKey(HKEY hKey, LPCTSTR lpSubKey);
LSTATUS RegDeleteKeyEx(HKEY hKey, LPCTSTR lpSubKey, REGSAM samDesired, DWORD Reserved);
// Deletes the subkey and all below it; lpSubKey NULL empties hKey itself.
LSTATUS RegDeleteTree(HKEY hKey, LPCTSTR lpSubKey);
// Changes are written to the hive file when made (the system writes them
// out later); this forces the hive to disk.
LSTATUS RegFlushKey(HKEY hKey);

LSTATUS SHDeleteKey(HKEY hkey, LPCTSTR pszSubKey);
LSTATUS SHGetValue(HKEY hkey, LPCTSTR pszSubKey, LPCTSTR pszValue, DWORD* pdwType, void* pvData, DWORD* pcbData);
LSTATUS SHSetValue(HKEY hkey, LPCTSTR pszSubKey, LPCTSTR pszValue, DWORD dwType, LPCVOID pvData, DWORD cbData);
LSTATUS SHDeleteValue(HKEY hkey, LPCTSTR pszSubKey, LPCTSTR pszValue);

#define RegCreateKeyExA RegCreateKeyEx
#define RegCreateKeyA RegCreateKey
#define RegOpenKeyExA RegOpenKeyEx
#define RegOpenKeyA RegOpenKey
#define RegConnectRegistryA RegConnectRegistry
#define RegQueryValueExA RegQueryValueEx
#define RegQueryValueA RegQueryValue
#define RegSetValueExA RegSetValueEx
#define RegSetValueA RegSetValue
#define RegGetValueA RegGetValue
#define RegEnumKeyExA RegEnumKeyEx
#define RegEnumKeyA RegEnumKey
#define RegEnumValueA RegEnumValue
#define RegQueryInfoKeyA RegQueryInfoKey
#define RegDeleteValueA RegDeleteValue
#define RegDeleteKeyA RegDeleteKey
#define RegDeleteKeyExA RegDeleteKeyEx
#define RegDeleteTreeA RegDeleteTree
#define SHDeleteKeyA SHDeleteKey
#define SHGetValueA SHGetValue
#define SHSetValueA SHSetValue
#define SHDeleteValueA SHDeleteValue

namespace ko {
// The file that holds a hive (a predefined key), or "" for other handles.
std::string RegistryHiveFile(HKEY predefined);
}  // namespace ko
