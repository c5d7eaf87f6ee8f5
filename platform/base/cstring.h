// CString: the MFC string API over UTF-8 bytes. Positions and lengths count
// bytes, as MFC's multi-byte strings do. Format() converts CString and
// std::string arguments to const char* itself, so they may be passed as is.
#pragma once

#include <cstdarg>
#include <functional>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>

#include "base/wintypes.h"

class CString {
 public:
  CString() = default;
  CString(const CString&) = default;
  CString(CString&&) noexcept = default;
  CString(const char* s) : m_s(s ? s : "") {}
  CString(const char* s, int len) : m_s(s ? std::string(s, len > 0 ? size_t(len) : 0) : std::string()) {}
  CString(const unsigned char* s) : CString(reinterpret_cast<const char*>(s)) {}
  CString(char ch, int repeat = 1) : m_s(repeat > 0 ? size_t(repeat) : 0, ch) {}
  CString(const std::string& s) : m_s(s) {}
  CString(std::string&& s) noexcept : m_s(std::move(s)) {}
  CString(std::string_view s) : m_s(s) {}
  // Wide text is converted to UTF-8.
  CString(const wchar_t* ws);

  CString& operator=(const CString&) = default;
  CString& operator=(CString&&) noexcept = default;
  CString& operator=(const char* s) { m_s = s ? s : ""; return *this; }
  CString& operator=(char ch) { m_s.assign(1, ch); return *this; }
  CString& operator=(const std::string& s) { m_s = s; return *this; }
  CString& operator=(const wchar_t* ws) { *this = CString(ws); return *this; }

  operator const char*() const { return m_s.c_str(); }
  const char* GetString() const { return m_s.c_str(); }
  const std::string& str() const { return m_s; }
  std::string& str() { return m_s; }

  int GetLength() const { return int(m_s.size()); }
  bool IsEmpty() const { return m_s.empty(); }
  void Empty() { m_s.clear(); }
  char GetAt(int i) const;
  void SetAt(int i, char ch);
  char operator[](int i) const { return GetAt(i); }

  // Buffer access. ReleaseBuffer(-1) takes the length up to the first NUL.
  char* GetBuffer(int minLength = 0);
  char* GetBufferSetLength(int length);
  void ReleaseBuffer(int newLength = -1);
  void ReleaseBufferSetLength(int newLength) { ReleaseBuffer(newLength); }
  void Preallocate(int length) { if (length > 0) m_s.reserve(size_t(length)); }
  void FreeExtra() { m_s.shrink_to_fit(); }
  void Truncate(int length);

  CString& operator+=(const CString& s) { m_s += s.m_s; return *this; }
  CString& operator+=(const char* s) { if (s) m_s += s; return *this; }
  CString& operator+=(char ch) { m_s += ch; return *this; }
  CString& operator+=(const std::string& s) { m_s += s; return *this; }
  void Append(const char* s) { if (s) m_s += s; }
  void Append(const char* s, int n) { if (s && n > 0) m_s.append(s, size_t(n)); }
  void Append(const CString& s) { m_s += s.m_s; }
  void AppendChar(char ch) { m_s += ch; }

  int Compare(const char* s) const;
  int CompareNoCase(const char* s) const;
  int Collate(const char* s) const { return Compare(s); }
  int CollateNoCase(const char* s) const { return CompareNoCase(s); }

  CString Mid(int first) const;
  CString Mid(int first, int count) const;
  CString Left(int count) const;
  CString Right(int count) const;
  CString SpanIncluding(const char* set) const;
  CString SpanExcluding(const char* set) const;

  // ASCII case mapping; other bytes stay as they are.
  CString& MakeUpper();
  CString& MakeLower();
  CString& MakeReverse();

  int Replace(char oldCh, char newCh);
  int Replace(const char* oldText, const char* newText);
  int Remove(char ch);
  int Insert(int index, char ch);
  int Insert(int index, const char* s);
  int Delete(int index, int count = 1);

  CString& Trim();
  CString& Trim(char target);
  CString& Trim(const char* targets);
  CString& TrimLeft();
  CString& TrimLeft(char target);
  CString& TrimLeft(const char* targets);
  CString& TrimRight();
  CString& TrimRight(char target);
  CString& TrimRight(const char* targets);

  int Find(char ch, int start = 0) const;
  int Find(const char* sub, int start = 0) const;
  int ReverseFind(char ch) const;
  int FindOneOf(const char* set) const;

  // Next token after position start, skipping leading delimiters; start
  // becomes -1 (and the result empty) when no token is left.
  CString Tokenize(const char* tokens, int& start) const;

  template <typename... Args>
  void Format(const char* fmt, Args&&... args) {
    FormatRaw(fmt, FormatArg(std::forward<Args>(args))...);
  }
  template <typename... Args>
  void Format(UINT formatId, Args&&... args) {
    CString fmt;
    fmt.LoadString(formatId);
    FormatRaw(fmt.GetString(), FormatArg(std::forward<Args>(args))...);
  }
  template <typename... Args>
  void AppendFormat(const char* fmt, Args&&... args) {
    CString tail;
    tail.FormatRaw(fmt, FormatArg(std::forward<Args>(args))...);
    m_s += tail.m_s;
  }
  void FormatV(const char* fmt, va_list args);
  void AppendFormatV(const char* fmt, va_list args);
  void FormatRaw(const char* fmt, ...) __attribute__((format(printf, 2, 3)));

  // Loads string nID through the resource chain (resource library first).
  BOOL LoadString(UINT nID);

  // Wide conversion helpers.
  std::wstring ToWide() const;

  template <typename T>
  static decltype(auto) FormatArg(T&& v) {
    using U = std::decay_t<T>;
    if constexpr (std::is_same_v<U, CString>) {
      return v.GetString();
    } else if constexpr (std::is_same_v<U, std::string>) {
      return v.c_str();
    } else {
      return std::forward<T>(v);
    }
  }

 private:
  std::string m_s;
};

typedef CString CStringA;

inline CString operator+(const CString& a, const CString& b) { CString r(a); r += b; return r; }
inline CString operator+(const CString& a, const char* b) { CString r(a); r += b; return r; }
inline CString operator+(const char* a, const CString& b) { CString r(a); r += b; return r; }
inline CString operator+(const CString& a, char b) { CString r(a); r += b; return r; }
inline CString operator+(char a, const CString& b) { CString r(a); r += b; return r; }

inline bool operator==(const CString& a, const CString& b) { return a.str() == b.str(); }
inline bool operator==(const CString& a, const char* b) { return a.Compare(b) == 0; }
inline bool operator==(const char* a, const CString& b) { return b.Compare(a) == 0; }
inline bool operator!=(const CString& a, const CString& b) { return !(a == b); }
inline bool operator!=(const CString& a, const char* b) { return !(a == b); }
inline bool operator!=(const char* a, const CString& b) { return !(a == b); }
inline bool operator<(const CString& a, const CString& b) { return a.str() < b.str(); }
inline bool operator<(const CString& a, const char* b) { return a.Compare(b) < 0; }
inline bool operator>(const CString& a, const CString& b) { return b < a; }
inline bool operator>(const CString& a, const char* b) { return a.Compare(b) > 0; }
inline bool operator<=(const CString& a, const CString& b) { return !(b < a); }
inline bool operator>=(const CString& a, const CString& b) { return !(a < b); }

template <>
struct std::hash<CString> {
  size_t operator()(const CString& s) const noexcept { return std::hash<std::string>()(s.str()); }
};

// UTF-8 <-> wide helpers.
std::wstring KoUtf8ToWide(std::string_view s);
std::string KoWideToUtf8(std::wstring_view s);
