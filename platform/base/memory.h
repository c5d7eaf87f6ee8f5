// Global and local memory blocks (GlobalAlloc and friends), the memory
// macros, and the C run-time helpers of the Microsoft library that have no
// standard name, as thin wrappers over the standard ones.
//
// Blocks: a fixed block's handle is its address (GlobalLock returns it); a
// moveable block has a separate handle and its address is valid while it is
// locked (it stays put, but code must not rely on that). GlobalSize is the
// size asked for. Local* is the same allocator with LMEM_* flags.
//
// Text functions work on bytes (the program's text is UTF-8). lstrcmp and
// lstrcmpi compare bytes (lstrcmpi after ASCII case folding), not by the
// word-sort rules of Windows.
#pragma once

#include <cctype>
#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <cwchar>

#include "base/cp950.h"
#include "base/wintypes.h"

#define GMEM_FIXED 0x0000
#define GMEM_MOVEABLE 0x0002
#define GMEM_NOCOMPACT 0x0010
#define GMEM_NODISCARD 0x0020
#define GMEM_ZEROINIT 0x0040
#define GMEM_MODIFY 0x0080
#define GMEM_DISCARDABLE 0x0100
#define GMEM_NOT_BANKED 0x1000
#define GMEM_SHARE 0x2000
#define GMEM_DDESHARE 0x2000
#define GMEM_NOTIFY 0x4000
#define GMEM_INVALID_HANDLE 0x8000
#define GMEM_DISCARDED 0x4000
#define GMEM_LOCKCOUNT 0x00FF
#define GHND (GMEM_MOVEABLE | GMEM_ZEROINIT)
#define GPTR (GMEM_FIXED | GMEM_ZEROINIT)

#define LMEM_FIXED 0x0000
#define LMEM_MOVEABLE 0x0002
#define LMEM_NOCOMPACT 0x0010
#define LMEM_NODISCARD 0x0020
#define LMEM_ZEROINIT 0x0040
#define LMEM_MODIFY 0x0080
#define LMEM_DISCARDABLE 0x0F00
#define LMEM_INVALID_HANDLE 0x8000
#define LMEM_LOCKCOUNT 0x00FF
#define LHND (LMEM_MOVEABLE | LMEM_ZEROINIT)
#define LPTR (LMEM_FIXED | LMEM_ZEROINIT)
#define NONZEROLHND LMEM_MOVEABLE
#define NONZEROLPTR LMEM_FIXED

#ifndef ERROR_NOT_LOCKED
#define ERROR_NOT_LOCKED 158L
#endif

// NULL (ERROR_NOT_ENOUGH_MEMORY) on failure.
HGLOBAL GlobalAlloc(UINT uFlags, SIZE_T dwBytes);
// Resizes a block; GMEM_ZEROINIT zeroes the new bytes. A moveable block keeps
// its handle. A fixed block that must grow moves only with GMEM_MOVEABLE
// (new handle = new address), otherwise NULL. GMEM_MODIFY (change of
// attributes only) leaves the block as it is and returns its handle.
HGLOBAL GlobalReAlloc(HGLOBAL hMem, SIZE_T dwBytes, UINT uFlags);
LPVOID GlobalLock(HGLOBAL hMem);
// TRUE while still locked; FALSE when the lock count reached 0 (last error
// NO_ERROR) or the block was not locked (ERROR_NOT_LOCKED).
BOOL GlobalUnlock(HGLOBAL hMem);
SIZE_T GlobalSize(HGLOBAL hMem);
// NULL on success; the handle itself when it is not a block.
HGLOBAL GlobalFree(HGLOBAL hMem);
// The handle of a block from its address.
HGLOBAL GlobalHandle(LPCVOID pMem);
// Lock count in the low byte; GMEM_INVALID_HANDLE for an unknown handle.
UINT GlobalFlags(HGLOBAL hMem);

HLOCAL LocalAlloc(UINT uFlags, SIZE_T uBytes);
HLOCAL LocalReAlloc(HLOCAL hMem, SIZE_T uBytes, UINT uFlags);
LPVOID LocalLock(HLOCAL hMem);
BOOL LocalUnlock(HLOCAL hMem);
SIZE_T LocalSize(HLOCAL hMem);
HLOCAL LocalFree(HLOCAL hMem);

struct MEMORYSTATUS {
  DWORD dwLength;
  DWORD dwMemoryLoad;
  SIZE_T dwTotalPhys;
  SIZE_T dwAvailPhys;
  SIZE_T dwTotalPageFile;
  SIZE_T dwAvailPageFile;
  SIZE_T dwTotalVirtual;
  SIZE_T dwAvailVirtual;
};
typedef MEMORYSTATUS* LPMEMORYSTATUS;
struct MEMORYSTATUSEX {
  DWORD dwLength;
  DWORD dwMemoryLoad;
  ULONGLONG ullTotalPhys;
  ULONGLONG ullAvailPhys;
  ULONGLONG ullTotalPageFile;
  ULONGLONG ullAvailPageFile;
  ULONGLONG ullTotalVirtual;
  ULONGLONG ullAvailVirtual;
  ULONGLONG ullAvailExtendedVirtual;
};
typedef MEMORYSTATUSEX* LPMEMORYSTATUSEX;
// Physical memory and swap from the system; "virtual" is the address space
// (128 TiB) less nothing. dwLength must be set to the structure's size.
void GlobalMemoryStatus(LPMEMORYSTATUS lpBuffer);
BOOL GlobalMemoryStatusEx(LPMEMORYSTATUSEX lpBuffer);

#define ZeroMemory(dst, len) std::memset((dst), 0, (len))
#define FillMemory(dst, len, fill) std::memset((dst), (fill), (len))
#define CopyMemory(dst, src, len) std::memcpy((dst), (src), (len))
#define MoveMemory(dst, src, len) std::memmove((dst), (src), (len))
#define RtlZeroMemory ZeroMemory
#define RtlCopyMemory CopyMemory
#define RtlMoveMemory MoveMemory
#define RtlFillMemory FillMemory
// Not removed by the optimiser.
void* SecureZeroMemory(void* ptr, SIZE_T cnt);

// ----------------------------------------------------------- Windows text
int lstrlen(LPCSTR s);
int lstrlenW(LPCWSTR s);
LPSTR lstrcpy(LPSTR dst, LPCSTR src);
// Copies at most n - 1 bytes and a NUL; n <= 0 copies nothing.
LPSTR lstrcpyn(LPSTR dst, LPCSTR src, int n);
LPWSTR lstrcpynW(LPWSTR dst, LPCWSTR src, int n);
LPSTR lstrcat(LPSTR dst, LPCSTR src);
int lstrcmp(LPCSTR a, LPCSTR b);
int lstrcmpi(LPCSTR a, LPCSTR b);
#define lstrlenA lstrlen
#define lstrcpyA lstrcpy
#define lstrcpynA lstrcpyn
#define lstrcatA lstrcat
#define lstrcmpA lstrcmp
#define lstrcmpiA lstrcmpi

// ------------------------------------------------------ C run-time extras
typedef int errno_t;
#ifndef _TRUNCATE
#define _TRUNCATE ((size_t)-1)
#endif
#ifndef STRUNCATE
#define STRUNCATE 80
#endif

int _stricmp(const char* a, const char* b);
int _strnicmp(const char* a, const char* b, size_t n);
int _wcsicmp(const wchar_t* a, const wchar_t* b);
int _wcsnicmp(const wchar_t* a, const wchar_t* b, size_t n);
#define _strcmpi _stricmp
#define stricmp _stricmp
#define strnicmp _strnicmp
#define _memicmp(a, b, n) _strnicmp((const char*)(a), (const char*)(b), (n))
char* _strlwr(char* s);
char* _strupr(char* s);
char* _strrev(char* s);
#define _strdup strdup

// Number to text in radix 2..36 (lower-case digits); a minus sign only in radix 10.
char* _itoa(int value, char* buf, int radix);
char* _ltoa(long value, char* buf, int radix);
char* _ultoa(unsigned long value, char* buf, int radix);
char* _i64toa(long long value, char* buf, int radix);
char* _ui64toa(unsigned long long value, char* buf, int radix);
errno_t _itoa_s(int value, char* buf, size_t size, int radix);
errno_t _ltoa_s(long value, char* buf, size_t size, int radix);
long long _atoi64(const char* s);
long long _strtoi64(const char* s, char** end, int base);
unsigned long long _strtoui64(const char* s, char** end, int base);

// The secure forms: EINVAL for a null or empty destination; ERANGE (and an
// empty destination) when the text does not fit; with count == _TRUNCATE the
// text is cut to fit and STRUNCATE is returned.
errno_t strcpy_s(char* dst, size_t size, const char* src);
errno_t strcat_s(char* dst, size_t size, const char* src);
errno_t strncpy_s(char* dst, size_t size, const char* src, size_t count);
errno_t strncat_s(char* dst, size_t size, const char* src, size_t count);
errno_t wcscpy_s(wchar_t* dst, size_t size, const wchar_t* src);
errno_t wcsncpy_s(wchar_t* dst, size_t size, const wchar_t* src, size_t count);
errno_t memcpy_s(void* dst, size_t size, const void* src, size_t count);
errno_t memmove_s(void* dst, size_t size, const void* src, size_t count);
template <size_t N>
errno_t strcpy_s(char (&dst)[N], const char* src) { return strcpy_s(dst, N, src); }
template <size_t N>
errno_t strcat_s(char (&dst)[N], const char* src) { return strcat_s(dst, N, src); }
template <size_t N>
errno_t strncpy_s(char (&dst)[N], const char* src, size_t count) { return strncpy_s(dst, N, src, count); }
template <size_t N>
errno_t wcscpy_s(wchar_t (&dst)[N], const wchar_t* src) { return wcscpy_s(dst, N, src); }
template <size_t N>
errno_t _itoa_s(int value, char (&buf)[N], int radix) { return _itoa_s(value, buf, N, radix); }

// sprintf_s: the length written; -1 and an empty buffer when it does not fit.
int vsprintf_s(char* buf, size_t size, const char* fmt, va_list args);
int sprintf_s(char* buf, size_t size, const char* fmt, ...) __attribute__((format(printf, 3, 4)));
template <size_t N>
int sprintf_s(char (&buf)[N], const char* fmt, ...) __attribute__((format(printf, 2, 3)));
template <size_t N>
int sprintf_s(char (&buf)[N], const char* fmt, ...) {
  va_list args;
  va_start(args, fmt);
  int n = vsprintf_s(buf, N, fmt, args);
  va_end(args);
  return n;
}
// _snprintf: at most count bytes; no NUL when the text fills them; -1 when cut.
int _vsnprintf(char* buf, size_t count, const char* fmt, va_list args);
int _snprintf(char* buf, size_t count, const char* fmt, ...) __attribute__((format(printf, 3, 4)));
// _snprintf_s: always NUL-terminated; count _TRUNCATE cuts to fit and returns -1 when cut.
int _vsnprintf_s(char* buf, size_t size, size_t count, const char* fmt, va_list args);
int _snprintf_s(char* buf, size_t size, size_t count, const char* fmt, ...) __attribute__((format(printf, 4, 5)));
template <size_t N>
int _snprintf_s(char (&buf)[N], size_t count, const char* fmt, ...) __attribute__((format(printf, 3, 4)));
template <size_t N>
int _snprintf_s(char (&buf)[N], size_t count, const char* fmt, ...) {
  va_list args;
  va_start(args, fmt);
  int n = _vsnprintf_s(buf, N, count, fmt, args);
  va_end(args);
  return n;
}
#define _vsntprintf _vsnprintf
#define _sntprintf _snprintf
#define _sntprintf_s _snprintf_s
#define _stprintf sprintf
#define _stprintf_s sprintf_s
#define _vstprintf vsprintf
#define _stscanf sscanf

// TCHAR is char: the _t/_tcs names are the narrow functions.
#define _tcslen strlen
#define _tcsclen strlen
#define _tcscpy strcpy
#define _tcscpy_s strcpy_s
#define _tcsncpy strncpy
#define _tcsncpy_s strncpy_s
#define _tcscat strcat
#define _tcscat_s strcat_s
#define _tcsncat strncat
#define _tcscmp strcmp
#define _tcsncmp strncmp
#define _tcsicmp _stricmp
#define _tcsnicmp _strnicmp
#define _tcscoll strcoll
#define _tcsicoll _stricmp
#define _tcschr strchr
#define _tcsrchr strrchr
#define _tcsstr strstr
#define _tcsspn strspn
#define _tcscspn strcspn
#define _tcspbrk strpbrk
#define _tcstok strtok
#define _tcstok_s strtok_r
#define _tcsdup strdup
#define _tcsupr _strupr
#define _tcslwr _strlwr
#define _tcsrev _strrev
#define _tcstol strtol
#define _tcstoul strtoul
#define _tcstod strtod
#define _tcstoi64 _strtoi64
#define _tcstoui64 _strtoui64
#define _ttoi atoi
#define _ttol atol
#define _tstoi atoi
#define _tstol atol
#define _tstof atof
#define _ttof atof
#define _ttoi64 _atoi64
#define _tstoi64 _atoi64
#define _itot _itoa
#define _itot_s _itoa_s
#define _ltot _ltoa
#define _ultot _ultoa
#define _i64tot _i64toa
#define _ui64tot _ui64toa
#define _istdigit(c) isdigit((unsigned char)(c))
#define _istalpha(c) isalpha((unsigned char)(c))
#define _istalnum(c) isalnum((unsigned char)(c))
#define _istspace(c) isspace((unsigned char)(c))
#define _istupper(c) isupper((unsigned char)(c))
#define _istlower(c) islower((unsigned char)(c))
#define _istpunct(c) ispunct((unsigned char)(c))
#define _istprint(c) isprint((unsigned char)(c))
#define _istxdigit(c) isxdigit((unsigned char)(c))
#define _totupper(c) toupper((unsigned char)(c))
#define _totlower(c) tolower((unsigned char)(c))
// Multi-byte stepping over the program's UTF-8 text.
#define _tcsinc(p) CharNext(p)
#define _tcsdec(start, p) CharPrev((start), (p))

inline int _wtoi(const wchar_t* s) { return s ? int(std::wcstol(s, nullptr, 10)) : 0; }
inline long _wtol(const wchar_t* s) { return s ? std::wcstol(s, nullptr, 10) : 0; }
inline double _wtof(const wchar_t* s) { return s ? std::wcstod(s, nullptr) : 0.0; }
