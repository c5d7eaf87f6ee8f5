#include "base/memory.h"

#include "base/cp950.h"

#include <strings.h>
#include <sys/sysinfo.h>

#include <algorithm>
#include <cerrno>
#include <cwctype>
#include <mutex>
#include <string>
#include <unordered_map>

namespace {

struct Block {
  void* data = nullptr;
  SIZE_T size = 0;
  bool moveable = false;
  int locks = 0;
};

// Handle -> block. A fixed block's handle is its data address; a moveable
// block's handle is the Block record itself.
struct BlockTable {
  std::mutex lock;
  std::unordered_map<void*, Block*> byHandle;
  std::unordered_map<void*, void*> handleByData;
};

BlockTable& Table() {
  static BlockTable* t = new BlockTable;
  return *t;
}

void* AllocData(SIZE_T bytes, bool zero) {
  // A block of 0 bytes still gets a distinct address.
  size_t n = bytes ? size_t(bytes) : 1;
  return zero ? std::calloc(1, n) : std::malloc(n);
}

Block* Find(BlockTable& t, HGLOBAL h) {
  auto it = t.byHandle.find(h);
  return it == t.byHandle.end() ? nullptr : it->second;
}

}  // namespace

HGLOBAL GlobalAlloc(UINT uFlags, SIZE_T dwBytes) {
  void* data = AllocData(dwBytes, (uFlags & GMEM_ZEROINIT) != 0);
  if (!data) {
    SetLastError(ERROR_NOT_ENOUGH_MEMORY);
    return nullptr;
  }
  Block* b = new Block{data, dwBytes, (uFlags & GMEM_MOVEABLE) != 0, 0};
  HGLOBAL h = b->moveable ? static_cast<HGLOBAL>(b) : data;
  BlockTable& t = Table();
  std::lock_guard<std::mutex> g(t.lock);
  t.byHandle[h] = b;
  t.handleByData[data] = h;
  return h;
}

HGLOBAL GlobalReAlloc(HGLOBAL hMem, SIZE_T dwBytes, UINT uFlags) {
  BlockTable& t = Table();
  std::lock_guard<std::mutex> g(t.lock);
  Block* b = Find(t, hMem);
  if (!b) {
    SetLastError(ERROR_INVALID_HANDLE);
    return nullptr;
  }
  if (uFlags & GMEM_MODIFY) return hMem;
  bool zero = (uFlags & GMEM_ZEROINIT) != 0;
  if (b->moveable) {
    void* data = std::realloc(b->data, dwBytes ? size_t(dwBytes) : 1);
    if (!data) {
      SetLastError(ERROR_NOT_ENOUGH_MEMORY);
      return nullptr;
    }
    if (zero && dwBytes > b->size) std::memset(static_cast<char*>(data) + b->size, 0, size_t(dwBytes - b->size));
    t.handleByData.erase(b->data);
    b->data = data;
    b->size = dwBytes;
    t.handleByData[data] = hMem;
    return hMem;
  }
  // Fixed: shrinking stays in place; growing needs GMEM_MOVEABLE to move.
  if (dwBytes <= b->size) {
    b->size = dwBytes;
    return hMem;
  }
  if (!(uFlags & GMEM_MOVEABLE)) {
    SetLastError(ERROR_NOT_ENOUGH_MEMORY);
    return nullptr;
  }
  void* data = AllocData(dwBytes, zero);
  if (!data) {
    SetLastError(ERROR_NOT_ENOUGH_MEMORY);
    return nullptr;
  }
  std::memcpy(data, b->data, size_t(b->size));
  t.byHandle.erase(hMem);
  t.handleByData.erase(b->data);
  std::free(b->data);
  b->data = data;
  b->size = dwBytes;
  t.byHandle[data] = b;
  t.handleByData[data] = data;
  return data;
}

LPVOID GlobalLock(HGLOBAL hMem) {
  BlockTable& t = Table();
  std::lock_guard<std::mutex> g(t.lock);
  Block* b = Find(t, hMem);
  if (!b) {
    SetLastError(ERROR_INVALID_HANDLE);
    return nullptr;
  }
  if (b->moveable && b->locks < GMEM_LOCKCOUNT) ++b->locks;
  return b->data;
}

BOOL GlobalUnlock(HGLOBAL hMem) {
  BlockTable& t = Table();
  std::lock_guard<std::mutex> g(t.lock);
  Block* b = Find(t, hMem);
  if (!b) {
    SetLastError(ERROR_INVALID_HANDLE);
    return FALSE;
  }
  if (!b->moveable || b->locks == 0) {
    SetLastError(ERROR_NOT_LOCKED);
    return FALSE;
  }
  if (--b->locks > 0) return TRUE;
  SetLastError(NO_ERROR);
  return FALSE;
}

SIZE_T GlobalSize(HGLOBAL hMem) {
  BlockTable& t = Table();
  std::lock_guard<std::mutex> g(t.lock);
  Block* b = Find(t, hMem);
  if (!b) {
    SetLastError(ERROR_INVALID_HANDLE);
    return 0;
  }
  return b->size;
}

HGLOBAL GlobalFree(HGLOBAL hMem) {
  if (!hMem) return nullptr;
  BlockTable& t = Table();
  std::lock_guard<std::mutex> g(t.lock);
  Block* b = Find(t, hMem);
  if (!b) {
    SetLastError(ERROR_INVALID_HANDLE);
    return hMem;
  }
  t.byHandle.erase(hMem);
  t.handleByData.erase(b->data);
  std::free(b->data);
  delete b;
  return nullptr;
}

HGLOBAL GlobalHandle(LPCVOID pMem) {
  BlockTable& t = Table();
  std::lock_guard<std::mutex> g(t.lock);
  auto it = t.handleByData.find(const_cast<void*>(pMem));
  if (it == t.handleByData.end()) {
    SetLastError(ERROR_INVALID_HANDLE);
    return nullptr;
  }
  return it->second;
}

UINT GlobalFlags(HGLOBAL hMem) {
  BlockTable& t = Table();
  std::lock_guard<std::mutex> g(t.lock);
  Block* b = Find(t, hMem);
  if (!b) return GMEM_INVALID_HANDLE;
  return UINT(b->locks) & GMEM_LOCKCOUNT;
}

HLOCAL LocalAlloc(UINT uFlags, SIZE_T uBytes) { return GlobalAlloc(uFlags & (LMEM_MOVEABLE | LMEM_ZEROINIT), uBytes); }
HLOCAL LocalReAlloc(HLOCAL hMem, SIZE_T uBytes, UINT uFlags) {
  return GlobalReAlloc(hMem, uBytes, uFlags & (LMEM_MOVEABLE | LMEM_ZEROINIT | LMEM_MODIFY));
}
LPVOID LocalLock(HLOCAL hMem) { return GlobalLock(hMem); }
BOOL LocalUnlock(HLOCAL hMem) { return GlobalUnlock(hMem); }
SIZE_T LocalSize(HLOCAL hMem) { return GlobalSize(hMem); }
HLOCAL LocalFree(HLOCAL hMem) { return GlobalFree(hMem); }

namespace {

constexpr ULONGLONG kAddressSpace = 1ULL << 47;

bool ReadMemory(ULONGLONG& total, ULONGLONG& avail, ULONGLONG& swapTotal, ULONGLONG& swapFree) {
  struct sysinfo si;
  if (sysinfo(&si) != 0) return false;
  ULONGLONG unit = si.mem_unit ? si.mem_unit : 1;
  total = ULONGLONG(si.totalram) * unit;
  avail = ULONGLONG(si.freeram + si.bufferram) * unit;
  swapTotal = ULONGLONG(si.totalswap) * unit;
  swapFree = ULONGLONG(si.freeswap) * unit;
  // MemAvailable counts reclaimable cache too, as Windows' available memory does.
  if (FILE* f = std::fopen("/proc/meminfo", "r")) {
    char line[256];
    while (std::fgets(line, sizeof line, f)) {
      unsigned long long kb;
      if (std::sscanf(line, "MemAvailable: %llu kB", &kb) == 1) {
        avail = kb * 1024ULL;
        break;
      }
    }
    std::fclose(f);
  }
  return true;
}

}  // namespace

void GlobalMemoryStatus(LPMEMORYSTATUS lpBuffer) {
  if (!lpBuffer) return;
  ULONGLONG total = 0, avail = 0, swapTotal = 0, swapFree = 0;
  ReadMemory(total, avail, swapTotal, swapFree);
  lpBuffer->dwLength = sizeof(MEMORYSTATUS);
  lpBuffer->dwMemoryLoad = total ? DWORD((total - avail) * 100 / total) : 0;
  lpBuffer->dwTotalPhys = total;
  lpBuffer->dwAvailPhys = avail;
  lpBuffer->dwTotalPageFile = total + swapTotal;
  lpBuffer->dwAvailPageFile = avail + swapFree;
  lpBuffer->dwTotalVirtual = kAddressSpace;
  lpBuffer->dwAvailVirtual = kAddressSpace;
}

BOOL GlobalMemoryStatusEx(LPMEMORYSTATUSEX lpBuffer) {
  if (!lpBuffer || lpBuffer->dwLength != sizeof(MEMORYSTATUSEX)) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  ULONGLONG total = 0, avail = 0, swapTotal = 0, swapFree = 0;
  if (!ReadMemory(total, avail, swapTotal, swapFree)) {
    SetLastError(ERROR_NOT_SUPPORTED);
    return FALSE;
  }
  lpBuffer->dwMemoryLoad = total ? DWORD((total - avail) * 100 / total) : 0;
  lpBuffer->ullTotalPhys = total;
  lpBuffer->ullAvailPhys = avail;
  lpBuffer->ullTotalPageFile = total + swapTotal;
  lpBuffer->ullAvailPageFile = avail + swapFree;
  lpBuffer->ullTotalVirtual = kAddressSpace;
  lpBuffer->ullAvailVirtual = kAddressSpace;
  lpBuffer->ullAvailExtendedVirtual = 0;
  return TRUE;
}

void* SecureZeroMemory(void* ptr, SIZE_T cnt) {
  if (ptr && cnt) explicit_bzero(ptr, size_t(cnt));
  return ptr;
}

// ---------------------------------------------------------------- text

int lstrlen(LPCSTR s) { return s ? int(std::strlen(s)) : 0; }
int lstrlenW(LPCWSTR s) { return s ? int(std::wcslen(s)) : 0; }

LPSTR lstrcpy(LPSTR dst, LPCSTR src) {
  if (!dst || !src) return nullptr;
  return std::strcpy(dst, src);
}

LPSTR lstrcpyn(LPSTR dst, LPCSTR src, int n) {
  if (!dst || !src) return nullptr;
  if (n <= 0) return dst;
  utf8_copy(dst, size_t(n), src);  // whole characters only
  return dst;
}

LPWSTR lstrcpynW(LPWSTR dst, LPCWSTR src, int n) {
  if (!dst || !src) return nullptr;
  if (n <= 0) return dst;
  size_t len = std::min(std::wcslen(src), size_t(n - 1));
  std::wmemmove(dst, src, len);
  dst[len] = 0;
  return dst;
}

LPSTR lstrcat(LPSTR dst, LPCSTR src) {
  if (!dst || !src) return nullptr;
  return std::strcat(dst, src);
}

int lstrcmp(LPCSTR a, LPCSTR b) {
  int r = std::strcmp(a ? a : "", b ? b : "");
  return r < 0 ? -1 : (r > 0 ? 1 : 0);
}

int lstrcmpi(LPCSTR a, LPCSTR b) {
  int r = _stricmp(a ? a : "", b ? b : "");
  return r < 0 ? -1 : (r > 0 ? 1 : 0);
}

namespace {
inline int AsciiLower(unsigned char c) { return (c >= 'A' && c <= 'Z') ? c - 'A' + 'a' : c; }
}  // namespace

int _stricmp(const char* a, const char* b) { return _strnicmp(a, b, size_t(-1)); }

int _strnicmp(const char* a, const char* b, size_t n) {
  for (size_t i = 0; i < n; ++i) {
    int ca = AsciiLower((unsigned char)a[i]), cb = AsciiLower((unsigned char)b[i]);
    if (ca != cb) return ca - cb;
    if (!ca) return 0;
  }
  return 0;
}

int _wcsicmp(const wchar_t* a, const wchar_t* b) { return _wcsnicmp(a, b, size_t(-1)); }

int _wcsnicmp(const wchar_t* a, const wchar_t* b, size_t n) {
  for (size_t i = 0; i < n; ++i) {
    wchar_t ca = a[i], cb = b[i];
    if (ca >= L'A' && ca <= L'Z') ca = wchar_t(ca - L'A' + L'a');
    if (cb >= L'A' && cb <= L'Z') cb = wchar_t(cb - L'A' + L'a');
    if (ca != cb) return ca < cb ? -1 : 1;
    if (!ca) return 0;
  }
  return 0;
}

char* _strlwr(char* s) {
  for (char* p = s; p && *p; ++p) *p = char(AsciiLower((unsigned char)*p));
  return s;
}

char* _strupr(char* s) {
  for (char* p = s; p && *p; ++p) {
    if (*p >= 'a' && *p <= 'z') *p = char(*p - 'a' + 'A');
  }
  return s;
}

char* _strrev(char* s) {
  if (s) std::reverse(s, s + std::strlen(s));
  return s;
}

namespace {

char* ToText(unsigned long long v, bool negative, char* buf, int radix) {
  if (!buf) return buf;
  if (radix < 2 || radix > 36) {
    buf[0] = 0;
    return buf;
  }
  char tmp[72];
  int n = 0;
  do {
    int d = int(v % unsigned(radix));
    tmp[n++] = char(d < 10 ? '0' + d : 'a' + d - 10);
    v /= unsigned(radix);
  } while (v);
  char* p = buf;
  if (negative) *p++ = '-';
  while (n) *p++ = tmp[--n];
  *p = 0;
  return buf;
}

char* SignedToText(long long value, char* buf, int radix) {
  if (radix == 10 && value < 0) return ToText(0ULL - (unsigned long long)value, true, buf, radix);
  // Other radixes show the two's complement of the value's own width.
  return ToText((unsigned long long)value, false, buf, radix);
}

}  // namespace

char* _itoa(int value, char* buf, int radix) {
  if (radix != 10 && value < 0) return ToText((unsigned int)value, false, buf, radix);
  return SignedToText(value, buf, radix);
}
char* _ltoa(long value, char* buf, int radix) {
  // long is 32-bit on Windows.
  return _itoa(int(value), buf, radix);
}
char* _ultoa(unsigned long value, char* buf, int radix) { return ToText((unsigned int)value, false, buf, radix); }
char* _i64toa(long long value, char* buf, int radix) { return SignedToText(value, buf, radix); }
char* _ui64toa(unsigned long long value, char* buf, int radix) { return ToText(value, false, buf, radix); }

errno_t _itoa_s(int value, char* buf, size_t size, int radix) {
  if (!buf || size == 0 || radix < 2 || radix > 36) return EINVAL;
  char tmp[72];
  _itoa(value, tmp, radix);
  if (std::strlen(tmp) + 1 > size) {
    buf[0] = 0;
    return ERANGE;
  }
  std::strcpy(buf, tmp);
  return 0;
}

errno_t _ltoa_s(long value, char* buf, size_t size, int radix) { return _itoa_s(int(value), buf, size, radix); }

long long _atoi64(const char* s) { return s ? std::strtoll(s, nullptr, 10) : 0; }
long long _strtoi64(const char* s, char** end, int base) { return std::strtoll(s, end, base); }
unsigned long long _strtoui64(const char* s, char** end, int base) { return std::strtoull(s, end, base); }

namespace {

size_t BoundedLength(const char* s, size_t n) { return strnlen(s, n); }
size_t BoundedLength(const wchar_t* s, size_t n) { return wcsnlen(s, n); }

// How much of a text cut to `n` units keeps: whole UTF-8 characters of
// narrow text; every unit of wide text (one per character).
size_t WholeUnits(const char* s, size_t len, size_t n) { return utf8_fit(s, len, n); }
size_t WholeUnits(const wchar_t*, size_t, size_t n) { return n; }

// The bounded copy behind strncpy_s and wcsncpy_s, for either character type.
template <typename C>
errno_t CopyBounded(C* dst, size_t size, const C* src, size_t count) {
  if (!dst || size == 0) return EINVAL;
  if (!src) {
    dst[0] = 0;
    return EINVAL;
  }
  size_t len = BoundedLength(src, count);
  if (len < size) {
    len = WholeUnits(src, BoundedLength(src, len + 4), len);  // a count never splits a character
    std::memmove(dst, src, len * sizeof(C));
    dst[len] = 0;
    return 0;
  }
  if (count == _TRUNCATE) {
    size_t keep = WholeUnits(src, BoundedLength(src, size + 3), size - 1);
    std::memmove(dst, src, keep * sizeof(C));
    dst[keep] = 0;
    return STRUNCATE;
  }
  dst[0] = 0;
  return ERANGE;
}

}  // namespace

errno_t strcpy_s(char* dst, size_t size, const char* src) { return strncpy_s(dst, size, src, size_t(-2)); }

errno_t strncpy_s(char* dst, size_t size, const char* src, size_t count) {
  return CopyBounded(dst, size, src, count);
}

errno_t strcat_s(char* dst, size_t size, const char* src) { return strncat_s(dst, size, src, size_t(-2)); }

errno_t strncat_s(char* dst, size_t size, const char* src, size_t count) {
  if (!dst || size == 0) return EINVAL;
  size_t have = strnlen(dst, size);
  if (have == size || !src) {
    dst[0] = 0;
    return EINVAL;
  }
  errno_t r = strncpy_s(dst + have, size - have, src, count);
  if (r == ERANGE) dst[0] = 0;
  return r;
}

errno_t wcscpy_s(wchar_t* dst, size_t size, const wchar_t* src) { return wcsncpy_s(dst, size, src, size_t(-2)); }

errno_t wcsncpy_s(wchar_t* dst, size_t size, const wchar_t* src, size_t count) {
  return CopyBounded(dst, size, src, count);
}

errno_t memcpy_s(void* dst, size_t size, const void* src, size_t count) {
  if (count == 0) return 0;
  if (!dst) return EINVAL;
  if (!src) {
    std::memset(dst, 0, size);
    return EINVAL;
  }
  if (count > size) {
    std::memset(dst, 0, size);
    return ERANGE;
  }
  std::memcpy(dst, src, count);
  return 0;
}

errno_t memmove_s(void* dst, size_t size, const void* src, size_t count) {
  if (count == 0) return 0;
  if (!dst || !src) return EINVAL;
  if (count > size) return ERANGE;
  std::memmove(dst, src, count);
  return 0;
}

int vsprintf_s(char* buf, size_t size, const char* fmt, va_list args) {
  if (!buf || size == 0) return -1;
  if (!fmt) {
    buf[0] = 0;
    return -1;
  }
  int n = std::vsnprintf(buf, size, fmt, args);
  if (n < 0 || size_t(n) >= size) {
    buf[0] = 0;
    return -1;
  }
  return n;
}

int sprintf_s(char* buf, size_t size, const char* fmt, ...) {
  va_list args;
  va_start(args, fmt);
  int n = vsprintf_s(buf, size, fmt, args);
  va_end(args);
  return n;
}

int _vsnprintf(char* buf, size_t count, const char* fmt, va_list args) {
  if (!fmt) return -1;
  va_list copy;
  va_copy(copy, args);
  int n = std::vsnprintf(nullptr, 0, fmt, copy);
  va_end(copy);
  if (n < 0) return -1;
  if (size_t(n) < count) {
    std::vsnprintf(buf, count, fmt, args);
    return n;
  }
  if (!buf || count == 0) return -1;
  // Fits without its NUL, or cut at a whole character: written without a
  // terminator when the cut fills the buffer.
  std::string full(size_t(n) + 1, '\0');
  std::vsnprintf(full.data(), full.size(), fmt, args);
  size_t keep = utf8_fit(full.data(), size_t(n), count);
  std::memcpy(buf, full.data(), keep);
  if (keep < count) buf[keep] = 0;
  return size_t(n) == count ? n : -1;
}

int _snprintf(char* buf, size_t count, const char* fmt, ...) {
  va_list args;
  va_start(args, fmt);
  int n = _vsnprintf(buf, count, fmt, args);
  va_end(args);
  return n;
}

int _vsnprintf_s(char* buf, size_t size, size_t count, const char* fmt, va_list args) {
  if (!buf || size == 0) return -1;
  if (!fmt) {
    buf[0] = 0;
    return -1;
  }
  va_list copy;
  va_copy(copy, args);
  int n = std::vsnprintf(nullptr, 0, fmt, copy);
  va_end(copy);
  if (n < 0) {
    buf[0] = 0;
    return -1;
  }
  size_t limit = count == _TRUNCATE ? size - 1 : std::min(count, size - 1);
  if (size_t(n) <= limit) {
    std::vsnprintf(buf, size, fmt, args);
    return n;
  }
  // Cut to count (or to the buffer with _TRUNCATE); a count the buffer cannot hold is an error.
  if (count == _TRUNCATE || count < size) {
    std::string full(size_t(n) + 1, '\0');
    std::vsnprintf(full.data(), full.size(), fmt, args);
    utf8_copy(buf, limit + 1, std::string_view(full.data(), size_t(n)));
    return -1;
  }
  buf[0] = 0;
  return -1;
}

int _snprintf_s(char* buf, size_t size, size_t count, const char* fmt, ...) {
  va_list args;
  va_start(args, fmt);
  int n = _vsnprintf_s(buf, size, count, fmt, args);
  va_end(args);
  return n;
}
