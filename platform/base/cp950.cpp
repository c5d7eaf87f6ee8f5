#include "base/cp950.h"

#include <errno.h>
#include <iconv.h>

#include <cstring>
#include <map>
#include <memory>

namespace {

using ko::AppendUtf8;

constexpr char32_t kReplacement = 0xFFFD;

UINT ResolveCodePage(UINT cp) {
  if (cp == CP_ACP || cp == CP_OEMCP || cp == CP_THREAD_ACP || cp == CP_MACCP) return 950;
  return cp;
}

const char* IconvName(UINT cp) {
  switch (cp) {
    case 950: return "CP950";
    case 936: return "CP936";
    case 54936: return "GB18030";
    case 1252: return "CP1252";
    case 20127: return "ASCII";
    default: return nullptr;
  }
}

bool IsDoubleByteCodePage(UINT cp) { return cp == 950 || cp == 936; }

// One iconv descriptor per thread, code page and direction: iconv_t is not
// thread-safe.
class IconvCache {
 public:
  ~IconvCache() {
    for (auto& [key, cd] : m_cds) iconv_close(cd);
  }
  iconv_t Get(UINT cp, bool toUtf8) {
    uint64_t key = (uint64_t(cp) << 1) | (toUtf8 ? 1 : 0);
    auto it = m_cds.find(key);
    if (it != m_cds.end()) {
      iconv(it->second, nullptr, nullptr, nullptr, nullptr);
      return it->second;
    }
    const char* name = IconvName(cp);
    if (!name) return (iconv_t)-1;
    iconv_t cd = toUtf8 ? iconv_open("UTF-8", name) : iconv_open(name, "UTF-8");
    if (cd == (iconv_t)-1) return cd;
    m_cds.emplace(key, cd);
    return cd;
  }

 private:
  std::map<uint64_t, iconv_t> m_cds;
};

iconv_t Descriptor(UINT cp, bool toUtf8) {
  thread_local IconvCache cache;
  return cache.Get(cp, toUtf8);
}

// Position of a Big5 code in the user-defined rows, which Windows maps to the
// private-use area: 157 codes per row (trails 40-7E, A1-FE).
int Big5RowIndex(unsigned char trail) { return trail < 0x80 ? trail - 0x40 : trail - 0x62; }

bool Big5EudcToUnicode(unsigned char lead, unsigned char trail, char32_t* cp) {
  if (!ko::IsBig5TrailByte(trail)) return false;
  int idx = Big5RowIndex(trail);
  if (lead >= 0xFA && lead <= 0xFE) {
    *cp = 0xE000 + (lead - 0xFA) * 157 + idx;
  } else if (lead >= 0x8E && lead <= 0xA0) {
    *cp = 0xE311 + (lead - 0x8E) * 157 + idx;
  } else if (lead >= 0x81 && lead <= 0x8D) {
    *cp = 0xEEB8 + (lead - 0x81) * 157 + idx;
  } else if (lead == 0xC6 && trail >= 0xA1) {
    *cp = 0xF6B1 + (trail - 0xA1);
  } else if (lead == 0xC7 || lead == 0xC8) {
    *cp = 0xF6B1 + 94 + (lead - 0xC7) * 157 + idx;
  } else {
    return false;
  }
  return true;
}

bool UnicodeToBig5Eudc(char32_t cp, unsigned char* lead, unsigned char* trail) {
  auto split = [&](int base, int rowStart, int off) {
    *lead = (unsigned char)(rowStart + off / 157);
    int t = off % 157;
    *trail = (unsigned char)(t < 63 ? 0x40 + t : 0x62 + t);
  };
  if (cp >= 0xE000 && cp <= 0xE310) {
    split(0xE000, 0xFA, int(cp - 0xE000));
  } else if (cp >= 0xE311 && cp <= 0xEEB7) {
    split(0xE311, 0x8E, int(cp - 0xE311));
  } else if (cp >= 0xEEB8 && cp <= 0xF6B0) {
    split(0xEEB8, 0x81, int(cp - 0xEEB8));
  } else if (cp >= 0xF6B1 && cp < 0xF6B1 + 94) {
    *lead = 0xC6;
    *trail = (unsigned char)(0xA1 + (cp - 0xF6B1));
  } else if (cp >= 0xF6B1 + 94 && cp <= 0xF848) {
    split(0, 0xC7, int(cp - 0xF6B1 - 94));
  } else {
    return false;
  }
  return true;
}

struct ConvState {
  bool invalid = false;      // malformed input or a byte sequence with no character
  bool usedDefault = false;  // a character replaced by the default character
};

// UTF-8 to UTF-8: malformed bytes become U+FFFD and mark the state.
void CopyUtf8(std::string_view in, std::string& out, ConvState& st) {
  out.reserve(in.size());
  size_t i = 0;
  while (i < in.size()) {
    char32_t c;
    int n = ko::DecodeUtf8(in, i, &c);
    if (n == 1 && c == kReplacement) st.invalid = true;
    AppendUtf8(out, c);
    i += size_t(n);
  }
}

// Bytes of a code page to UTF-8. Without an iconv table for the code page,
// false.
bool DecodeToUtf8(UINT cp, std::string_view in, std::string& out, ConvState& st) {
  out.clear();
  cp = ResolveCodePage(cp);
  if (cp == CP_UTF8) {
    CopyUtf8(in, out, st);
    return true;
  }
  const char* name = IconvName(cp);
  if (!name) return false;
  iconv_t cd = Descriptor(cp, true);
  if (cd == (iconv_t)-1) return false;
  out.reserve(in.size() * 3 / 2 + 8);
  size_t pos = 0;
  char buf[4096];
  while (pos < in.size()) {
    char* src = const_cast<char*>(in.data() + pos);
    size_t srcLeft = in.size() - pos;
    char* dst = buf;
    size_t dstLeft = sizeof buf;
    size_t r = iconv(cd, &src, &srcLeft, &dst, &dstLeft);
    out.append(buf, size_t(dst - buf));
    pos = in.size() - srcLeft;
    if (r != (size_t)-1) break;
    if (errno == E2BIG) continue;
    // EILSEQ or EINVAL at pos: decide the byte(s) ourselves.
    iconv(cd, nullptr, nullptr, nullptr, nullptr);
    unsigned char b = (unsigned char)in[pos];
    unsigned char next = pos + 1 < in.size() ? (unsigned char)in[pos + 1] : 0;
    bool hasNext = pos + 1 < in.size();
    char32_t c;
    if (cp == 950 && b == 0xFF) {
      AppendUtf8(out, 0xF8F8);
      pos += 1;
    } else if (cp == 950 && hasNext && Big5EudcToUnicode(b, next, &c)) {
      AppendUtf8(out, c);
      pos += 2;
    } else if (IsDoubleByteCodePage(cp) && b >= 0x81 && b <= 0xFE && hasNext &&
               ((cp == 950 && ko::IsBig5TrailByte(next)) || (cp == 936 && next >= 0x40 && next <= 0xFE && next != 0x7F))) {
      AppendUtf8(out, kReplacement);
      st.invalid = true;
      pos += 2;
    } else {
      AppendUtf8(out, kReplacement);
      st.invalid = true;
      pos += 1;
    }
  }
  return true;
}

// UTF-8 to the bytes of a code page; characters without a form there become
// `defChar`.
bool EncodeFromUtf8(UINT cp, std::string_view in, std::string& out, std::string_view defChar, ConvState& st) {
  out.clear();
  cp = ResolveCodePage(cp);
  if (cp == CP_UTF8) {
    CopyUtf8(in, out, st);
    return true;
  }
  const char* name = IconvName(cp);
  if (!name) return false;
  iconv_t cd = Descriptor(cp, false);
  if (cd == (iconv_t)-1) return false;
  out.reserve(in.size() + 8);
  size_t pos = 0;
  char buf[4096];
  while (pos < in.size()) {
    char* src = const_cast<char*>(in.data() + pos);
    size_t srcLeft = in.size() - pos;
    char* dst = buf;
    size_t dstLeft = sizeof buf;
    size_t r = iconv(cd, &src, &srcLeft, &dst, &dstLeft);
    out.append(buf, size_t(dst - buf));
    pos = in.size() - srcLeft;
    if (r != (size_t)-1) break;
    if (errno == E2BIG) continue;
    iconv(cd, nullptr, nullptr, nullptr, nullptr);
    char32_t c;
    int n = ko::DecodeUtf8(in, pos, &c);
    bool malformed = n == 1 && c == kReplacement;
    unsigned char lead, trail;
    if (malformed) {
      st.invalid = true;
      out += defChar;
    } else if (cp == 950 && c == 0xF8F8) {
      out += char(0xFF);
    } else if (cp == 950 && UnicodeToBig5Eudc(c, &lead, &trail)) {
      out += char(lead);
      out += char(trail);
    } else {
      st.usedDefault = true;
      out += defChar;
    }
    pos += size_t(n);
  }
  return true;
}

}  // namespace

namespace ko {

int DecodeUtf8(std::string_view s, size_t pos, char32_t* cp) {
  unsigned char c = (unsigned char)s[pos];
  if (c < 0x80) {
    *cp = c;
    return 1;
  }
  int extra;
  char32_t v, min;
  if ((c & 0xE0) == 0xC0) { extra = 1; v = c & 0x1F; min = 0x80; }
  else if ((c & 0xF0) == 0xE0) { extra = 2; v = c & 0x0F; min = 0x800; }
  else if ((c & 0xF8) == 0xF0) { extra = 3; v = c & 0x07; min = 0x10000; }
  else { *cp = kReplacement; return 1; }
  if (pos + size_t(extra) >= s.size()) {
    *cp = kReplacement;
    return 1;
  }
  for (int k = 1; k <= extra; ++k) {
    unsigned char t = (unsigned char)s[pos + size_t(k)];
    if ((t & 0xC0) != 0x80) {
      *cp = kReplacement;
      return 1;
    }
    v = (v << 6) | (t & 0x3F);
  }
  if (v < min || v > 0x10FFFF || (v >= 0xD800 && v <= 0xDFFF)) {
    *cp = kReplacement;
    return 1;
  }
  *cp = v;
  return extra + 1;
}

std::string Cp950ToUtf8(std::string_view big5) {
  std::string out;
  ConvState st;
  DecodeToUtf8(950, big5, out, st);
  return out;
}

std::string Utf8ToCp950(std::string_view utf8) {
  std::string out;
  ConvState st;
  EncodeFromUtf8(950, utf8, out, "?", st);
  return out;
}

bool CodePageToUtf8(UINT codePage, std::string_view bytes, std::string& utf8) {
  ConvState st;
  return DecodeToUtf8(codePage, bytes, utf8, st);
}

bool Utf8ToCodePage(UINT codePage, std::string_view utf8, std::string& bytes) {
  ConvState st;
  return EncodeFromUtf8(codePage, utf8, bytes, "?", st);
}

int Big5Bytes(char32_t cp) {
  if (cp < 0x80) return 1;
  std::string one;
  AppendUtf8(one, cp);
  std::string out;
  ConvState st;
  EncodeFromUtf8(950, one, out, "?", st);
  return int(out.size());
}

void FixBig50x5C(std::string& s) {
  for (size_t i = 0; s.size() >= 2 && i < s.size() - 2; ++i) {
    if ((unsigned char)s[i] >= 0xA0) {
      if (s[i + 1] == '\\' && s[i + 2] == '\\') s.erase(i + 1, 1);
      ++i;
    }
  }
}

void FixBig50x5CUtf8(CString& utf8) {
  std::string big5 = Utf8ToCp950(utf8.str());
  std::string fixed = big5;
  FixBig50x5C(fixed);
  if (fixed.size() != big5.size()) utf8 = CString(Cp950ToUtf8(fixed));
}

}  // namespace ko

int cp950_len(const char* utf8) {
  if (!utf8) return 0;
  return int(ko::Utf8ToCp950(utf8).size());
}

CString cp950_left(const char* utf8, int big5Bytes) {
  if (!utf8 || big5Bytes <= 0) return CString();
  std::string_view s(utf8);
  size_t pos = 0;
  int used = 0;
  while (pos < s.size()) {
    char32_t cp;
    int n = ko::DecodeUtf8(s, pos, &cp);
    bool malformed = cp == kReplacement && n == 1;
    int w = malformed ? 1 : ko::Big5Bytes(cp);
    if (used + w > big5Bytes) break;
    used += w;
    pos += size_t(n);
  }
  return CString(std::string(s.substr(0, pos)));
}

size_t utf8_fit(const char* utf8, size_t n, size_t maxBytes) {
  if (!utf8 || n <= maxBytes) return utf8 ? n : 0;
  std::string_view s(utf8, n);
  size_t pos = 0;
  while (pos < n) {
    char32_t cp;
    size_t len = size_t(ko::DecodeUtf8(s, pos, &cp));
    if (pos + len > maxBytes) break;
    pos += len;
  }
  return pos;
}

size_t utf8_copy(char* dst, size_t size, std::string_view utf8) {
  if (!dst || size == 0) return 0;
  size_t n = utf8_fit(utf8.data(), utf8.size(), size - 1);
  std::memmove(dst, utf8.data(), n);
  dst[n] = '\0';
  return n;
}

size_t cp950_copy(char* dst, size_t size, const char* utf8, int big5Bytes) {
  CString cut = cp950_left(utf8, big5Bytes);
  return utf8_copy(dst, size, std::string_view(cut.GetString(), size_t(cut.GetLength())));
}

int prev_char(const char* utf8, int pos) {
  if (!utf8 || pos <= 0) return 0;
  int len = int(std::strlen(utf8));
  if (pos > len) pos = len;
  // Step back over continuation bytes (at most 3), then check that the lead
  // byte found really spans up to pos; otherwise the byte before pos stands alone.
  int p = pos - 1;
  int back = 0;
  while (p > 0 && back < 3 && (((unsigned char)utf8[p]) & 0xC0) == 0x80) {
    --p;
    ++back;
  }
  char32_t cp;
  int n = ko::DecodeUtf8(std::string_view(utf8, size_t(len)), size_t(p), &cp);
  if (p + n == pos) return p;
  return pos - 1;
}

const char* prev_char(const char* start, const char* cur) {
  if (!start || !cur || cur <= start) return start;
  // Only the bytes before cur matter; work on that view.
  std::string_view s(start, size_t(cur - start));
  int pos = int(s.size());
  int p = pos - 1;
  int back = 0;
  while (p > 0 && back < 3 && (((unsigned char)s[size_t(p)]) & 0xC0) == 0x80) {
    --p;
    ++back;
  }
  char32_t cp;
  int n = ko::DecodeUtf8(s, size_t(p), &cp);
  return start + ((p + n == pos) ? p : pos - 1);
}

int next_char(const char* utf8, int pos) {
  if (!utf8) return 0;
  std::string_view s(utf8);
  if (pos < 0) pos = 0;
  if (size_t(pos) >= s.size()) return int(s.size());
  char32_t cp;
  return pos + ko::DecodeUtf8(s, size_t(pos), &cp);
}

int char_count(const char* utf8) {
  if (!utf8) return 0;
  std::string_view s(utf8);
  int count = 0;
  for (size_t i = 0; i < s.size(); ++count) {
    char32_t cp;
    i += size_t(ko::DecodeUtf8(s, i, &cp));
  }
  return count;
}

UINT GetACP() { return 950; }
UINT GetOEMCP() { return 950; }

BOOL IsValidCodePage(UINT codePage) {
  if (codePage == CP_UTF8) return TRUE;
  return IconvName(codePage) != nullptr ? TRUE : FALSE;
}

BOOL IsDBCSLeadByte(BYTE b) { return ko::IsBig5LeadByte(b) ? TRUE : FALSE; }

BOOL IsDBCSLeadByteEx(UINT codePage, BYTE b) {
  codePage = ResolveCodePage(codePage);
  if (IsDoubleByteCodePage(codePage)) return (b >= 0x81 && b <= 0xFE) ? TRUE : FALSE;
  if (codePage == 54936) return (b >= 0x81 && b <= 0xFE) ? TRUE : FALSE;
  return FALSE;
}

int MultiByteToWideChar(UINT codePage, DWORD flags, LPCSTR src, int srcLen, LPWSTR dst, int dstLen) {
  if (!src || srcLen == 0 || srcLen < -1 || dstLen < 0 || (dstLen > 0 && !dst)) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return 0;
  }
  if (flags & ~DWORD(MB_PRECOMPOSED | MB_COMPOSITE | MB_USEGLYPHCHARS | MB_ERR_INVALID_CHARS)) {
    SetLastError(ERROR_INVALID_FLAGS);
    return 0;
  }
  UINT cp = ResolveCodePage(codePage);
  size_t n = srcLen == -1 ? std::strlen(src) + 1 : size_t(srcLen);
  std::string utf8;
  ConvState st;
  if (!DecodeToUtf8(cp, std::string_view(src, n), utf8, st)) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return 0;
  }
  if (st.invalid && (flags & MB_ERR_INVALID_CHARS)) {
    SetLastError(ERROR_NO_UNICODE_TRANSLATION);
    return 0;
  }
  std::wstring wide;
  wide.reserve(utf8.size());
  for (size_t i = 0; i < utf8.size();) {
    char32_t c;
    i += size_t(ko::DecodeUtf8(utf8, i, &c));
    wide.push_back(wchar_t(c));
  }
  if (dstLen == 0) return int(wide.size());
  if (wide.size() > size_t(dstLen)) {
    SetLastError(ERROR_INSUFFICIENT_BUFFER);
    return 0;
  }
  std::memcpy(dst, wide.data(), wide.size() * sizeof(wchar_t));
  return int(wide.size());
}

int WideCharToMultiByte(UINT codePage, DWORD flags, LPCWSTR src, int srcLen, LPSTR dst, int dstLen,
                        LPCSTR defaultChar, LPBOOL usedDefaultChar) {
  UINT cp = ResolveCodePage(codePage);
  if (!src || srcLen == 0 || srcLen < -1 || dstLen < 0 || (dstLen > 0 && !dst) ||
      (cp == CP_UTF8 && (defaultChar || usedDefaultChar))) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return 0;
  }
  if (flags & ~DWORD(WC_COMPOSITECHECK | WC_DISCARDNS | WC_SEPCHARS | WC_DEFAULTCHAR | WC_ERR_INVALID_CHARS |
                     WC_NO_BEST_FIT_CHARS)) {
    SetLastError(ERROR_INVALID_FLAGS);
    return 0;
  }
  size_t n = srcLen == -1 ? std::wcslen(src) + 1 : size_t(srcLen);
  std::string utf8;
  bool invalid = false;
  for (size_t i = 0; i < n; ++i) {
    char32_t c = char32_t(src[i]);
    if (c > 0x10FFFF || (c >= 0xD800 && c <= 0xDFFF)) {
      invalid = true;
      c = kReplacement;
    }
    AppendUtf8(utf8, c);
  }
  std::string out;
  ConvState st;
  std::string_view def = defaultChar && *defaultChar ? std::string_view(defaultChar, 1) : std::string_view("?");
  if (!EncodeFromUtf8(cp, utf8, out, def, st)) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return 0;
  }
  if (invalid && cp != CP_UTF8 && !st.usedDefault) {
    // A lone surrogate has no form in any code page: the default character.
    st.usedDefault = true;
  }
  if ((invalid || st.invalid) && (flags & WC_ERR_INVALID_CHARS)) {
    SetLastError(ERROR_NO_UNICODE_TRANSLATION);
    return 0;
  }
  if (usedDefaultChar) *usedDefaultChar = st.usedDefault ? TRUE : FALSE;
  if (dstLen == 0) return int(out.size());
  if (out.size() > size_t(dstLen)) {
    SetLastError(ERROR_INSUFFICIENT_BUFFER);
    return 0;
  }
  std::memcpy(dst, out.data(), out.size());
  return int(out.size());
}

LPSTR CharNext(LPCSTR p) {
  if (!p || !*p) return const_cast<LPSTR>(p);
  return const_cast<LPSTR>(p + next_char(p, 0));
}

LPSTR CharPrev(LPCSTR start, LPCSTR p) { return const_cast<LPSTR>(prev_char(start, p)); }
