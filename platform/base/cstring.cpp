#include "base/cstring.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <vector>

#include "base/module.h"

namespace {

inline char ascii_lower(char c) { return (c >= 'A' && c <= 'Z') ? char(c - 'A' + 'a') : c; }
inline char ascii_upper(char c) { return (c >= 'a' && c <= 'z') ? char(c - 'a' + 'A') : c; }
inline bool is_space(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\v' || c == '\f'; }
}  // namespace

CString::CString(const wchar_t* ws) {
  if (ws) m_s = KoWideToUtf8(ws);
}

char CString::GetAt(int i) const {
  if (i < 0 || size_t(i) >= m_s.size()) return 0;
  return m_s[size_t(i)];
}

void CString::SetAt(int i, char ch) {
  if (i >= 0 && size_t(i) < m_s.size()) m_s[size_t(i)] = ch;
}

char* CString::GetBuffer(int minLength) {
  // Grow with NUL bytes so ReleaseBuffer(-1) finds the written length.
  if (minLength > 0 && size_t(minLength) > m_s.size()) m_s.resize(size_t(minLength), '\0');
  return m_s.data();
}

char* CString::GetBufferSetLength(int length) {
  m_s.resize(length > 0 ? size_t(length) : 0, '\0');
  return m_s.data();
}

void CString::ReleaseBuffer(int newLength) {
  if (newLength < 0) {
    m_s.resize(std::strlen(m_s.c_str()));
  } else if (size_t(newLength) <= m_s.size()) {
    m_s.resize(size_t(newLength));
  }
}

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

CString CString::Mid(int first, int count) const {
  if (first < 0) first = 0;
  if (count < 0) count = 0;
  if (size_t(first) >= m_s.size()) return CString();
  return CString(m_s.substr(size_t(first), size_t(count)));
}

CString CString::Left(int count) const {
  if (count <= 0) return CString();
  return CString(m_s.substr(0, size_t(count)));
}

CString CString::Right(int count) const {
  if (count <= 0) return CString();
  if (size_t(count) >= m_s.size()) return *this;
  return CString(m_s.substr(m_s.size() - size_t(count)));
}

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

int CString::Replace(char oldCh, char newCh) {
  int n = 0;
  for (auto& c : m_s) {
    if (c == oldCh) {
      c = newCh;
      ++n;
    }
  }
  return n;
}

int CString::Replace(const char* oldText, const char* newText) {
  if (!oldText || !*oldText) return 0;
  std::string from(oldText), to(newText ? newText : "");
  std::string out;
  int n = 0;
  size_t pos = 0;
  for (;;) {
    size_t hit = m_s.find(from, pos);
    if (hit == std::string::npos) break;
    out.append(m_s, pos, hit - pos);
    out += to;
    pos = hit + from.size();
    ++n;
  }
  if (n) {
    out.append(m_s, pos, std::string::npos);
    m_s.swap(out);
  }
  return n;
}

int CString::Remove(char ch) {
  size_t before = m_s.size();
  m_s.erase(std::remove(m_s.begin(), m_s.end(), ch), m_s.end());
  return int(before - m_s.size());
}

int CString::Insert(int index, char ch) {
  if (index < 0) index = 0;
  if (size_t(index) > m_s.size()) index = int(m_s.size());
  m_s.insert(m_s.begin() + index, ch);
  return GetLength();
}

int CString::Insert(int index, const char* s) {
  if (index < 0) index = 0;
  if (size_t(index) > m_s.size()) index = int(m_s.size());
  if (s) m_s.insert(size_t(index), s);
  return GetLength();
}

int CString::Delete(int index, int count) {
  if (index < 0) index = 0;
  if (count > 0 && size_t(index) < m_s.size()) m_s.erase(size_t(index), size_t(count));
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
  if (!targets) return *this;
  size_t i = 0;
  while (i < m_s.size() && std::strchr(targets, m_s[i]) && m_s[i]) ++i;
  m_s.erase(0, i);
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
  if (!targets) return *this;
  while (!m_s.empty() && m_s.back() && std::strchr(targets, m_s.back())) m_s.pop_back();
  return *this;
}

int CString::Find(char ch, int start) const {
  if (start < 0) start = 0;
  if (size_t(start) >= m_s.size()) return -1;
  size_t p = m_s.find(ch, size_t(start));
  return p == std::string::npos ? -1 : int(p);
}

int CString::Find(const char* sub, int start) const {
  if (!sub) return -1;
  if (start < 0) start = 0;
  if (size_t(start) > m_s.size()) return -1;
  size_t p = m_s.find(sub, size_t(start));
  return p == std::string::npos ? -1 : int(p);
}

int CString::ReverseFind(char ch) const {
  size_t p = m_s.rfind(ch);
  return p == std::string::npos ? -1 : int(p);
}

int CString::FindOneOf(const char* set) const {
  if (!set || !*set) return -1;
  size_t p = m_s.find_first_of(set);
  return p == std::string::npos ? -1 : int(p);
}

CString CString::Tokenize(const char* tokens, int& start) const {
  if (start < 0) return CString();
  if (!tokens || !*tokens) {
    if (size_t(start) < m_s.size()) {
      CString r(m_s.substr(size_t(start)));
      start = int(m_s.size());
      return r;
    }
    start = -1;
    return CString();
  }
  size_t pos = size_t(start);
  if (pos >= m_s.size()) {
    start = -1;
    return CString();
  }
  pos = m_s.find_first_not_of(tokens, pos);
  if (pos == std::string::npos) {
    start = -1;
    return CString();
  }
  size_t end = m_s.find_first_of(tokens, pos);
  if (end == std::string::npos) end = m_s.size();
  CString r(m_s.substr(pos, end - pos));
  start = int(end + (end < m_s.size() ? 1 : 0));
  return r;
}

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
  for (wchar_t wc : s) {
    uint32_t cp = uint32_t(wc);
    if (cp < 0x80) {
      out += char(cp);
    } else if (cp < 0x800) {
      out += char(0xC0 | (cp >> 6));
      out += char(0x80 | (cp & 0x3F));
    } else if (cp < 0x10000) {
      out += char(0xE0 | (cp >> 12));
      out += char(0x80 | ((cp >> 6) & 0x3F));
      out += char(0x80 | (cp & 0x3F));
    } else {
      out += char(0xF0 | (cp >> 18));
      out += char(0x80 | ((cp >> 12) & 0x3F));
      out += char(0x80 | ((cp >> 6) & 0x3F));
      out += char(0x80 | (cp & 0x3F));
    }
  }
  return out;
}
