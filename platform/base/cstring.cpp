#include "base/cstring.h"

#include "base/cp950.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string>
#include <cwchar>
#include <cwctype>
#include <locale.h>
#include <wctype.h>
#include <ostream>
#include <vector>

#include "base/module.h"
#include "base/utf8.h"

namespace {

inline char ascii_lower(char c) { return (c >= 'A' && c <= 'Z') ? char(c - 'A' + 'a') : c; }
inline char ascii_upper(char c) { return (c >= 'a' && c <= 'z') ? char(c - 'a' + 'A') : c; }
inline bool is_space(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\v' || c == '\f'; }

// The operations CString and CStringW share, over their std::basic_string.
namespace strops {

template <class S>
using Ch = typename S::value_type;

template <class C>
bool InSet(const C* set, C c) {
  return c && std::char_traits<C>::find(set, std::char_traits<C>::length(set), c);
}

template <class S>
int Pos(size_t p) {
  return p == S::npos ? -1 : int(p);
}

// Grows with NULs so ReleaseBuffer(-1) finds the written length.
template <class S>
Ch<S>* GetBuffer(S& s, int minLength) {
  if (minLength > 0 && size_t(minLength) > s.size()) s.resize(size_t(minLength), Ch<S>());
  return s.data();
}

template <class S>
Ch<S>* GetBufferSetLength(S& s, int length) {
  s.resize(length > 0 ? size_t(length) : 0, Ch<S>());
  return s.data();
}

template <class S>
void ReleaseBuffer(S& s, int newLength) {
  if (newLength < 0) {
    s.resize(std::char_traits<Ch<S>>::length(s.c_str()));
  } else if (size_t(newLength) <= s.size()) {
    s.resize(size_t(newLength));
  }
}

template <class S>
S Mid(const S& s, int first, int count) {
  if (first < 0) first = 0;
  if (count < 0) count = 0;
  if (size_t(first) >= s.size()) return S();
  return s.substr(size_t(first), size_t(count));
}

template <class S>
S Left(const S& s, int count) {
  return count <= 0 ? S() : s.substr(0, size_t(count));
}

template <class S>
S Right(const S& s, int count) {
  if (count <= 0) return S();
  if (size_t(count) >= s.size()) return s;
  return s.substr(s.size() - size_t(count));
}

template <class S>
int Replace(S& s, Ch<S> oldCh, Ch<S> newCh) {
  int n = 0;
  for (auto& c : s) {
    if (c == oldCh) {
      c = newCh;
      ++n;
    }
  }
  return n;
}

template <class S>
int Replace(S& s, const Ch<S>* oldText, const Ch<S>* newText) {
  if (!oldText || !*oldText) return 0;
  S from(oldText), to(newText ? newText : S()), out;
  int n = 0;
  size_t pos = 0;
  for (;;) {
    size_t hit = s.find(from, pos);
    if (hit == S::npos) break;
    out.append(s, pos, hit - pos);
    out += to;
    pos = hit + from.size();
    ++n;
  }
  if (n) {
    out.append(s, pos, S::npos);
    s.swap(out);
  }
  return n;
}

template <class S>
int Remove(S& s, Ch<S> ch) {
  size_t before = s.size();
  s.erase(std::remove(s.begin(), s.end(), ch), s.end());
  return int(before - s.size());
}

template <class S>
size_t InsertPos(const S& s, int index) {
  return size_t(std::clamp(index, 0, int(s.size())));
}

template <class S>
void Delete(S& s, int index, int count) {
  if (index < 0) index = 0;
  if (count > 0 && size_t(index) < s.size()) s.erase(size_t(index), size_t(count));
}

template <class S>
void TrimLeft(S& s, const Ch<S>* targets) {
  if (!targets) return;
  size_t i = 0;
  while (i < s.size() && InSet(targets, s[i])) ++i;
  s.erase(0, i);
}

template <class S>
void TrimRight(S& s, const Ch<S>* targets) {
  if (!targets) return;
  while (!s.empty() && InSet(targets, s.back())) s.pop_back();
}

template <class S>
int Find(const S& s, Ch<S> ch, int start) {
  if (start < 0) start = 0;
  if (size_t(start) >= s.size()) return -1;
  return Pos<S>(s.find(ch, size_t(start)));
}

template <class S>
int Find(const S& s, const Ch<S>* sub, int start) {
  if (!sub) return -1;
  if (start < 0) start = 0;
  if (size_t(start) > s.size()) return -1;
  return Pos<S>(s.find(sub, size_t(start)));
}

template <class S>
int FindOneOf(const S& s, const Ch<S>* set) {
  if (!set || !*set) return -1;
  return Pos<S>(s.find_first_of(set));
}

// As MFC: `start` moves one past the delimiter that ended the token (length
// + 1 at the end), and to -1 when no token is left.
template <class S>
S Tokenize(const S& s, const Ch<S>* tokens, int& start) {
  if (start < 0) return S();
  if (size_t(start) >= s.size()) {
    start = -1;
    return S();
  }
  if (!tokens || !*tokens) {
    S r = s.substr(size_t(start));
    start = int(s.size());
    return r;
  }
  size_t pos = s.find_first_not_of(tokens, size_t(start));
  if (pos == S::npos) {
    start = -1;
    return S();
  }
  size_t end = s.find_first_of(tokens, pos);
  if (end == S::npos) end = s.size();
  start = int(end + 1);
  return s.substr(pos, end - pos);
}

}  // namespace strops
}  // namespace

CString::CString(const wchar_t* ws) {
  if (ws) m_s = KoWideToUtf8(ws);
}

CString::CString(const CStringW& ws) : m_s(KoWideToUtf8(ws.str())) {}

char CString::GetAt(int i) const {
  if (i < 0 || size_t(i) >= m_s.size()) return 0;
  return m_s[size_t(i)];
}

void CString::SetAt(int i, char ch) {
  if (i >= 0 && size_t(i) < m_s.size()) m_s[size_t(i)] = ch;
}

char* CString::GetBuffer(int minLength) { return strops::GetBuffer(m_s, minLength); }

char* CString::GetBufferSetLength(int length) { return strops::GetBufferSetLength(m_s, length); }

void CString::ReleaseBuffer(int newLength) { strops::ReleaseBuffer(m_s, newLength); }

void CString::Truncate(int length) {
  if (length >= 0 && size_t(length) < m_s.size()) m_s.resize(size_t(length));
}

int CString::Compare(const char* s) const {
  int r = std::strcmp(m_s.c_str(), s ? s : "");
  return r < 0 ? -1 : (r > 0 ? 1 : 0);
}

int CString::CompareNoCase(const char* s) const {
  const char* a = m_s.c_str();
  const char* b = s ? s : "";
  for (;; ++a, ++b) {
    unsigned char ca = (unsigned char)ascii_lower(*a), cb = (unsigned char)ascii_lower(*b);
    if (ca != cb) return ca < cb ? -1 : 1;
    if (!ca) return 0;
  }
}

CString CString::Mid(int first) const { return Mid(first, GetLength()); }

CString CString::Mid(int first, int count) const { return CString(strops::Mid(m_s, first, count)); }

CString CString::Left(int count) const { return CString(strops::Left(m_s, count)); }

CString CString::Right(int count) const { return CString(strops::Right(m_s, count)); }

CString CString::SpanIncluding(const char* set) const {
  size_t n = std::strspn(m_s.c_str(), set ? set : "");
  return Left(int(n));
}

CString CString::SpanExcluding(const char* set) const {
  size_t n = std::strcspn(m_s.c_str(), set ? set : "");
  return Left(int(n));
}

CString& CString::MakeUpper() {
  for (auto& c : m_s) c = ascii_upper(c);
  return *this;
}

CString& CString::MakeLower() {
  for (auto& c : m_s) c = ascii_lower(c);
  return *this;
}

CString& CString::MakeReverse() {
  std::reverse(m_s.begin(), m_s.end());
  return *this;
}

int CString::Replace(char oldCh, char newCh) { return strops::Replace(m_s, oldCh, newCh); }

int CString::Replace(const char* oldText, const char* newText) { return strops::Replace(m_s, oldText, newText); }

int CString::Remove(char ch) { return strops::Remove(m_s, ch); }

int CString::Insert(int index, char ch) {
  m_s.insert(strops::InsertPos(m_s, index), 1, ch);
  return GetLength();
}

int CString::Insert(int index, const char* s) {
  if (s) m_s.insert(strops::InsertPos(m_s, index), s);
  return GetLength();
}

int CString::Delete(int index, int count) {
  strops::Delete(m_s, index, count);
  return GetLength();
}

CString& CString::Trim() { return TrimRight().TrimLeft(); }
CString& CString::Trim(char target) { return TrimRight(target).TrimLeft(target); }
CString& CString::Trim(const char* targets) { return TrimRight(targets).TrimLeft(targets); }

CString& CString::TrimLeft() {
  size_t i = 0;
  while (i < m_s.size() && is_space(m_s[i])) ++i;
  m_s.erase(0, i);
  return *this;
}

CString& CString::TrimLeft(char target) {
  size_t i = 0;
  while (i < m_s.size() && m_s[i] == target) ++i;
  m_s.erase(0, i);
  return *this;
}

CString& CString::TrimLeft(const char* targets) {
  strops::TrimLeft(m_s, targets);
  return *this;
}

CString& CString::TrimRight() {
  while (!m_s.empty() && is_space(m_s.back())) m_s.pop_back();
  return *this;
}

CString& CString::TrimRight(char target) {
  while (!m_s.empty() && m_s.back() == target) m_s.pop_back();
  return *this;
}

CString& CString::TrimRight(const char* targets) {
  strops::TrimRight(m_s, targets);
  return *this;
}

int CString::Find(char ch, int start) const { return strops::Find(m_s, ch, start); }

int CString::Find(const char* sub, int start) const { return strops::Find(m_s, sub, start); }

int CString::ReverseFind(char ch) const { return strops::Pos<decltype(m_s)>(m_s.rfind(ch)); }

int CString::FindOneOf(const char* set) const { return strops::FindOneOf(m_s, set); }

CString CString::Tokenize(const char* tokens, int& start) const { return CString(strops::Tokenize(m_s, tokens, start)); }

void CString::FormatV(const char* fmt, va_list args) {
  if (!fmt) {
    m_s.clear();
    return;
  }
  va_list copy;
  va_copy(copy, args);
  char small[512];
  int n = std::vsnprintf(small, sizeof small, fmt, copy);
  va_end(copy);
  if (n < 0) {
    m_s.clear();
    return;
  }
  if (size_t(n) < sizeof small) {
    m_s.assign(small, size_t(n));
    return;
  }
  std::string big(size_t(n) + 1, '\0');
  std::vsnprintf(big.data(), big.size(), fmt, args);
  big.resize(size_t(n));
  m_s.swap(big);
}

void CString::AppendFormatV(const char* fmt, va_list args) {
  CString tail;
  tail.FormatV(fmt, args);
  m_s += tail.m_s;
}

void CString::FormatRaw(const char* fmt, ...) {
  va_list args;
  va_start(args, fmt);
  FormatV(fmt, args);
  va_end(args);
}

BOOL CString::LoadString(UINT nID) {
  std::string out;
  if (KoLoadResourceString(nID, out)) {
    m_s.swap(out);
    return TRUE;
  }
  m_s.clear();
  return FALSE;
}

BOOL CString::LoadString(HINSTANCE hInstance, UINT nID) {
  // Without a buffer the string-table call reports the full length.
  int n = ::LoadString(hInstance, nID, nullptr, 0);
  if (n <= 0) {
    m_s.clear();
    return FALSE;
  }
  std::string buf(size_t(n) + 1, '\0');
  n = ::LoadString(hInstance, nID, buf.data(), int(buf.size()));
  m_s.assign(buf.data(), size_t(n > 0 ? n : 0));
  return n > 0 ? TRUE : FALSE;
}

BOOL CString::LoadString(HINSTANCE hInstance, UINT nID, WORD) { return LoadString(hInstance, nID); }

std::wstring CString::ToWide() const { return KoUtf8ToWide(m_s); }

std::wstring KoUtf8ToWide(std::string_view s) {
  std::wstring out;
  out.reserve(s.size());
  size_t i = 0;
  while (i < s.size()) {
    unsigned char c = (unsigned char)s[i];
    uint32_t cp;
    int extra;
    if (c < 0x80) { cp = c; extra = 0; }
    else if ((c & 0xE0) == 0xC0) { cp = c & 0x1F; extra = 1; }
    else if ((c & 0xF0) == 0xE0) { cp = c & 0x0F; extra = 2; }
    else if ((c & 0xF8) == 0xF0) { cp = c & 0x07; extra = 3; }
    else { out.push_back(0xFFFD); ++i; continue; }
    bool ok = true;
    for (int k = 1; k <= extra; ++k) {
      if (i + size_t(k) >= s.size() || (((unsigned char)s[i + size_t(k)]) & 0xC0) != 0x80) { ok = false; break; }
      cp = (cp << 6) | (((unsigned char)s[i + size_t(k)]) & 0x3F);
    }
    if (!ok) { out.push_back(0xFFFD); ++i; continue; }
    out.push_back(wchar_t(cp));
    i += size_t(extra) + 1;
  }
  return out;
}

std::string KoWideToUtf8(std::wstring_view s) {
  std::string out;
  out.reserve(s.size());
  for (wchar_t wc : s) ko::AppendUtf8(out, char32_t(wc));
  return out;
}

// ------------------------------------------------------------ FormatMessage

namespace ko {

namespace {

// printf form for one insert: the flags, width and precision of `spec`, the
// conversion letter made to fit the argument's type.
std::string FormatInsert(const std::string& spec, const MessageArg& arg) {
  std::string flags;
  char conv = 's';
  for (char c : spec) {
    if (std::strchr("-+ #0123456789.*", c)) {
      flags += c;
    } else if (std::strchr("hlLqjztI", c)) {
      continue;  // length modifiers: the argument's type decides
    } else {
      conv = c;
      break;
    }
  }
  if (flags.find('*') != std::string::npos) flags.clear();
  char buf[512];
  std::string out;
  auto print = [&](const std::string& f, auto value) {
    int n = std::snprintf(buf, sizeof buf, f.c_str(), value);
    if (n < 0) return;
    if (size_t(n) < sizeof buf) {
      out.assign(buf, size_t(n));
    } else {
      std::string big(size_t(n) + 1, '\0');
      std::snprintf(big.data(), big.size(), f.c_str(), value);
      big.resize(size_t(n));
      out.swap(big);
    }
  };
  if (const auto* s = std::get_if<std::string>(&arg)) {
    print("%" + flags + "s", s->c_str());
  } else if (const auto* w = std::get_if<std::wstring>(&arg)) {
    std::string u = KoWideToUtf8(*w);
    print("%" + flags + "s", u.c_str());
  } else if (const auto* d = std::get_if<double>(&arg)) {
    print("%" + flags + (std::strchr("eEfFgGaA", conv) ? std::string(1, conv) : std::string("g")), *d);
  } else if (const auto* p = std::get_if<const void*>(&arg)) {
    print("%" + flags + "p", *p);
  } else {
    long long v = 0;
    bool isSigned = true;
    if (const auto* i = std::get_if<long long>(&arg)) v = *i;
    if (const auto* u = std::get_if<unsigned long long>(&arg)) {
      v = (long long)*u;
      isSigned = false;
    }
    if (conv == 'c') {
      if (v >= 0 && v < 0x80) {
        print("%" + flags + "c", int(v));
      } else {
        out = KoWideToUtf8(std::wstring(1, wchar_t(v)));
      }
    } else if (std::strchr("ouxX", conv)) {
      print("%" + flags + "ll" + conv, (unsigned long long)v);
    } else if (conv == 'd' || conv == 'i' || !isSigned) {
      if (isSigned) print("%" + flags + "lld", v);
      else print("%" + flags + "llu", (unsigned long long)v);
    } else {
      print("%" + flags + "lld", v);
    }
  }
  return out;
}

}  // namespace

std::string FormatMessageText(const char* fmt, const std::vector<MessageArg>& args) {
  std::string out;
  if (!fmt) return out;
  for (const char* p = fmt; *p; ++p) {
    if (*p != '%') {
      out += *p;
      continue;
    }
    char c = p[1];
    if (c == '\0') {
      out += '%';
      break;
    }
    if (c >= '1' && c <= '9') {
      int index = c - '0';
      p += 1;
      if (p[1] >= '0' && p[1] <= '9') {
        index = index * 10 + (p[1] - '0');
        p += 1;
      }
      std::string spec = "s";
      if (p[1] == '!') {
        const char* end = std::strchr(p + 2, '!');
        if (end) {
          spec.assign(p + 2, size_t(end - (p + 2)));
          p = end;
        }
      }
      if (size_t(index) <= args.size()) out += FormatInsert(spec, args[size_t(index - 1)]);
      continue;
    }
    switch (c) {
      case '0': return out;
      case 'n': out += "\r\n"; break;
      case 'r': out += '\r'; break;
      case 't': out += '\t'; break;
      default: out += c; break;  // "%%", "%.", "%!", "% " and the rest: the character
    }
    ++p;
  }
  return out;
}

}  // namespace ko

std::ostream& operator<<(std::ostream& os, const CString& s) { return os << s.str(); }

std::ostream& operator<<(std::ostream& os, const CStringW& s) { return os << KoWideToUtf8(s.str()); }

BOOL AfxExtractSubString(CString& rString, LPCSTR lpszFullString, int iSubString, char chSep) {
  rString.Empty();
  if (!lpszFullString || iSubString < 0) return FALSE;
  const char* p = lpszFullString;
  while (iSubString--) {
    p = std::strchr(p, chSep);
    if (!p || chSep == '\0') return FALSE;
    ++p;
  }
  const char* end = std::strchr(p, chSep);
  size_t n = end && chSep ? size_t(end - p) : std::strlen(p);
  rString = CString(std::string(p, n));
  return TRUE;
}

void AfxFormatStrings(CString& rString, LPCSTR lpszFormat, LPCSTR const* rglpsz, int nString) {
  std::string out;
  for (const char* p = lpszFormat ? lpszFormat : ""; *p; ++p) {
    char c = p[1];
    if (*p == '%' && ((c >= '0' && c <= '9') || (c >= 'A' && c <= 'Z'))) {
      int i = c > '9' ? 9 + (c - 'A') : c - '1';
      ++p;
      if (i < 0 || i >= nString || !rglpsz) {
        out += '?';
      } else if (rglpsz[i]) {
        out += rglpsz[i];
      }
      continue;
    }
    out += *p;
  }
  rString = CString(std::move(out));
}

void AfxFormatStrings(CString& rString, UINT nIDS, LPCSTR const* rglpsz, int nString) {
  CString fmt;
  fmt.LoadString(nIDS);
  AfxFormatStrings(rString, fmt.GetString(), rglpsz, nString);
}

void AfxFormatString1(CString& rString, UINT nIDS, LPCSTR lpsz1) { AfxFormatStrings(rString, nIDS, &lpsz1, 1); }

void AfxFormatString2(CString& rString, UINT nIDS, LPCSTR lpsz1, LPCSTR lpsz2) {
  LPCSTR both[2] = {lpsz1, lpsz2};
  AfxFormatStrings(rString, nIDS, both, 2);
}

int AfxLoadString(UINT nID, LPSTR lpszBuf, UINT nMaxBuf) {
  std::string s;
  if (!KoLoadResourceString(nID, s)) {
    if (lpszBuf && nMaxBuf) lpszBuf[0] = 0;
    return 0;
  }
  if (!lpszBuf || nMaxBuf == 0) return int(s.size());
  return int(utf8_copy(lpszBuf, nMaxBuf, s));
}

// ---------------------------------------------------------------- CStringW

namespace {

// Wide character classes and conversions of the whole character set, without
// touching the process locale.
locale_t Utf8Locale() {
  static locale_t loc = [] {
    locale_t l = newlocale(LC_CTYPE_MASK, "C.UTF-8", (locale_t)0);
    return l ? l : newlocale(LC_CTYPE_MASK, "C", (locale_t)0);
  }();
  return loc;
}

bool IsWSpace(wchar_t c) { return iswspace_l(wint_t(c), Utf8Locale()) != 0; }
wint_t WUpper(wchar_t c) { return towupper_l(wint_t(c), Utf8Locale()); }
wint_t WLower(wchar_t c) { return towlower_l(wint_t(c), Utf8Locale()); }

// Windows wide printf reads %s/%c as wide and %S/%C as narrow; glibc reads
// %s/%c as narrow and %ls/%lc as wide. Rewrites the conversions.
std::wstring WindowsWideFormat(const wchar_t* fmt) {
  std::wstring out;
  for (const wchar_t* p = fmt; *p; ++p) {
    out += *p;
    if (*p != L'%') continue;
    ++p;
    if (*p == L'%') {
      out += *p;
      continue;
    }
    bool sizeGiven = false;
    while (*p && std::wcschr(L"-+ #0123456789.*hlLqjzt", *p)) {
      if (*p == L'h' || *p == L'l') sizeGiven = true;
      out += *p++;
    }
    if (!*p) break;
    if (!sizeGiven && (*p == L's' || *p == L'c')) {
      out += L'l';
      out += *p;
    } else if (*p == L'S') {
      out += sizeGiven ? L'S' : L's';
    } else if (*p == L'C') {
      out += L'c';
    } else {
      out += *p;
    }
  }
  return out;
}

}  // namespace

CStringW::CStringW(const char* s) : m_s(s ? KoUtf8ToWide(s) : std::wstring()) {}

CStringW::CStringW(const CString& s) : m_s(KoUtf8ToWide(s.str())) {}

wchar_t* CStringW::GetBuffer(int minLength) { return strops::GetBuffer(m_s, minLength); }

wchar_t* CStringW::GetBufferSetLength(int length) { return strops::GetBufferSetLength(m_s, length); }

void CStringW::ReleaseBuffer(int newLength) { strops::ReleaseBuffer(m_s, newLength); }

int CStringW::Compare(const wchar_t* s) const {
  int r = m_s.compare(s ? s : L"");
  return r < 0 ? -1 : (r > 0 ? 1 : 0);
}

int CStringW::CompareNoCase(const wchar_t* s) const {
  const wchar_t* a = m_s.c_str();
  const wchar_t* b = s ? s : L"";
  for (;; ++a, ++b) {
    wint_t ca = WLower(*a), cb = WLower(*b);
    if (ca != cb) return ca < cb ? -1 : 1;
    if (!ca) return 0;
  }
}

CStringW CStringW::Mid(int first, int count) const { return CStringW(strops::Mid(m_s, first, count)); }

CStringW CStringW::Left(int count) const { return CStringW(strops::Left(m_s, count)); }

CStringW CStringW::Right(int count) const { return CStringW(strops::Right(m_s, count)); }

CStringW& CStringW::MakeUpper() {
  for (auto& c : m_s) c = wchar_t(WUpper(c));
  return *this;
}

CStringW& CStringW::MakeLower() {
  for (auto& c : m_s) c = wchar_t(WLower(c));
  return *this;
}

CStringW& CStringW::MakeReverse() {
  std::reverse(m_s.begin(), m_s.end());
  return *this;
}

int CStringW::Replace(wchar_t oldCh, wchar_t newCh) { return strops::Replace(m_s, oldCh, newCh); }

int CStringW::Replace(const wchar_t* oldText, const wchar_t* newText) { return strops::Replace(m_s, oldText, newText); }

int CStringW::Remove(wchar_t ch) { return strops::Remove(m_s, ch); }

int CStringW::Insert(int index, wchar_t ch) {
  m_s.insert(strops::InsertPos(m_s, index), 1, ch);
  return GetLength();
}

int CStringW::Insert(int index, const wchar_t* s) {
  if (s) m_s.insert(strops::InsertPos(m_s, index), s);
  return GetLength();
}

int CStringW::Delete(int index, int count) {
  strops::Delete(m_s, index, count);
  return GetLength();
}

CStringW& CStringW::TrimLeft() {
  size_t i = 0;
  while (i < m_s.size() && IsWSpace(m_s[i])) ++i;
  m_s.erase(0, i);
  return *this;
}

CStringW& CStringW::TrimLeft(const wchar_t* targets) {
  strops::TrimLeft(m_s, targets);
  return *this;
}

CStringW& CStringW::TrimRight() {
  while (!m_s.empty() && IsWSpace(m_s.back())) m_s.pop_back();
  return *this;
}

CStringW& CStringW::TrimRight(const wchar_t* targets) {
  strops::TrimRight(m_s, targets);
  return *this;
}

int CStringW::Find(wchar_t ch, int start) const { return strops::Find(m_s, ch, start); }

int CStringW::Find(const wchar_t* sub, int start) const { return strops::Find(m_s, sub, start); }

int CStringW::ReverseFind(wchar_t ch) const { return strops::Pos<decltype(m_s)>(m_s.rfind(ch)); }

int CStringW::FindOneOf(const wchar_t* set) const { return strops::FindOneOf(m_s, set); }

CStringW CStringW::Tokenize(const wchar_t* tokens, int& start) const { return CStringW(strops::Tokenize(m_s, tokens, start)); }

void CStringW::FormatRaw(const wchar_t* fmt, ...) {
  if (!fmt) {
    m_s.clear();
    return;
  }
  std::wstring f = WindowsWideFormat(fmt);
  std::vector<wchar_t> buf(256);
  // Narrow (%S) arguments are UTF-8: format under a UTF-8 locale of this thread only.
  locale_t old = uselocale(Utf8Locale());
  for (;;) {
    va_list args;
    va_start(args, fmt);
    int n = std::vswprintf(buf.data(), buf.size(), f.c_str(), args);
    va_end(args);
    if (n >= 0) {
      m_s.assign(buf.data(), size_t(n));
      break;
    }
    if (buf.size() >= (1u << 24)) {
      m_s.clear();
      break;
    }
    buf.resize(buf.size() * 4);
  }
  uselocale(old);
}

BOOL CStringW::LoadString(UINT nID) {
  CString s;
  BOOL ok = s.LoadString(nID);
  *this = CStringW(s);
  return ok;
}
