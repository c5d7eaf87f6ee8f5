#include "base/guid.h"

#include <sys/random.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <random>
#include <string>

const GUID GUID_NULL = {0, 0, 0, {0, 0, 0, 0, 0, 0, 0, 0}};

namespace {

bool RandomBytes(unsigned char* out, size_t n) {
  size_t got = 0;
  while (got < n) {
    ssize_t r = getrandom(out + got, n - got, 0);
    if (r < 0) {
      if (errno == EINTR) continue;
      return false;
    }
    got += size_t(r);
  }
  return true;
}

int HexValue(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

}  // namespace

HRESULT CoCreateGuid(GUID* pguid) {
  if (!pguid) return E_INVALIDARG;
  unsigned char b[16];
  if (!RandomBytes(b, sizeof b)) {
    std::random_device rd;
    for (auto& x : b) x = (unsigned char)rd();
  }
  pguid->Data1 = (uint32_t(b[0]) << 24) | (uint32_t(b[1]) << 16) | (uint32_t(b[2]) << 8) | b[3];
  pguid->Data2 = uint16_t((b[4] << 8) | b[5]);
  pguid->Data3 = uint16_t(((b[6] << 8) | b[7]) & 0x0FFF) | 0x4000;
  std::memcpy(pguid->Data4, b + 8, 8);
  pguid->Data4[0] = uint8_t((pguid->Data4[0] & 0x3F) | 0x80);
  return S_OK;
}

int StringFromGUID2(REFGUID rguid, LPOLESTR lpsz, int cchMax) {
  CString s = ko::GuidToString(rguid);
  if (!lpsz || cchMax < s.GetLength() + 1) return 0;
  for (int i = 0; i < s.GetLength(); ++i) lpsz[i] = OLECHAR((unsigned char)s[i]);
  lpsz[s.GetLength()] = 0;
  return s.GetLength() + 1;
}

HRESULT CLSIDFromString(LPCOLESTR lpsz, LPCLSID pclsid) {
  if (!lpsz || !pclsid) return E_INVALIDARG;
  std::string narrow;
  for (const OLECHAR* p = lpsz; *p; ++p) {
    if (*p > 0x7F) return CO_E_CLASSSTRING;
    narrow += char(*p);
  }
  if (narrow.size() != 38 || narrow.front() != '{') return CO_E_CLASSSTRING;
  return ko::GuidFromString(narrow.c_str(), pclsid) ? NOERROR : CO_E_CLASSSTRING;
}

HRESULT IIDFromString(LPCOLESTR lpsz, IID* lpiid) { return CLSIDFromString(lpsz, lpiid); }

namespace ko {

CString GuidToString(const GUID& g) {
  char buf[40];
  std::snprintf(buf, sizeof buf, "{%08X-%04X-%04X-%02X%02X-%02X%02X%02X%02X%02X%02X}", unsigned(g.Data1),
                unsigned(g.Data2), unsigned(g.Data3), g.Data4[0], g.Data4[1], g.Data4[2], g.Data4[3], g.Data4[4],
                g.Data4[5], g.Data4[6], g.Data4[7]);
  return CString(buf);
}

bool GuidFromString(const char* text, GUID* g) {
  if (!text || !g) return false;
  std::string s(text);
  if (s.size() == 38) {
    if (s.front() != '{' || s.back() != '}') return false;
    s = s.substr(1, 36);
  }
  if (s.size() != 36) return false;
  unsigned char bytes[16];
  int n = 0;
  for (size_t i = 0; i < 36;) {
    if (i == 8 || i == 13 || i == 18 || i == 23) {
      if (s[i] != '-') return false;
      ++i;
      continue;
    }
    int hi = HexValue(s[i]), lo = HexValue(s[i + 1]);
    if (hi < 0 || lo < 0) return false;
    bytes[n++] = (unsigned char)(hi * 16 + lo);
    i += 2;
  }
  g->Data1 = (uint32_t(bytes[0]) << 24) | (uint32_t(bytes[1]) << 16) | (uint32_t(bytes[2]) << 8) | bytes[3];
  g->Data2 = uint16_t((bytes[4] << 8) | bytes[5]);
  g->Data3 = uint16_t((bytes[6] << 8) | bytes[7]);
  std::memcpy(g->Data4, bytes + 8, 8);
  return true;
}

}  // namespace ko
