// CString: the MFC string API over UTF-8 bytes. Positions and lengths count
// bytes, as MFC's multi-byte strings do. Format() converts CString and
// std::string arguments to const char* itself, so they may be passed as is.
#pragma once

#include <compare>
#include <cstdarg>
#include <cstdint>
#include <functional>
#include <iosfwd>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <variant>
#include <vector>

#include "base/wintypes.h"

class CStringW;

namespace ko {
// One argument of CString::FormatMessage.
using MessageArg = std::variant<long long, unsigned long long, double, std::string, std::wstring, const void*>;

template <typename T>
MessageArg ToMessageArg(const T& v);

// Builds the text of a FormatMessage template (see CString::FormatMessage).
std::string FormatMessageText(const char* fmt, const std::vector<MessageArg>& args);
}  // namespace ko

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
  CString(const CStringW& ws);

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

  // Inserts in the manner of the Windows FormatMessage: %1 .. %99 take the
  // arguments in order, as text unless a printf form follows in !...!
  // ("%2!d!", "%1!5.2f!"; the length modifiers of the form are not needed,
  // the argument's own type decides). "%%" gives "%", "%n" a line break
  // ("\r\n"), "%r" "\r", "%t" a tab, "%0" ends the text, "%." "%!" and "% "
  // the character itself. A number with no argument inserts nothing.
  template <typename... Args>
  void FormatMessage(const char* fmt, Args&&... args) {
    m_s = ko::FormatMessageText(fmt, {ko::ToMessageArg(args)...});
  }
  template <typename... Args>
  void FormatMessage(UINT formatId, Args&&... args) {
    CString fmt;
    fmt.LoadString(formatId);
    m_s = ko::FormatMessageText(fmt.GetString(), {ko::ToMessageArg(args)...});
  }

  // Loads string nID through the resource chain (resource library first).
  BOOL LoadString(UINT nID);
  // Loads string nID from one module only (the language is ignored: one table per module).
  BOOL LoadString(HINSTANCE hInstance, UINT nID);
  BOOL LoadString(HINSTANCE hInstance, UINT nID, WORD wLanguageID);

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

// Wide string (wchar_t, 32-bit here) with the commonly used part of the MFC
// API. Positions and lengths count wchar_t units, i.e. characters. Format
// follows the Windows wide printf: %s and %c take wide text, %S and %C
// narrow (UTF-8) text.
class CStringW {
 public:
  CStringW() = default;
  CStringW(const wchar_t* s) : m_s(s ? s : L"") {}
  CStringW(const wchar_t* s, int len) : m_s(s && len > 0 ? std::wstring(s, size_t(len)) : std::wstring()) {}
  CStringW(wchar_t ch, int repeat = 1) : m_s(repeat > 0 ? size_t(repeat) : 0, ch) {}
  CStringW(const std::wstring& s) : m_s(s) {}
  CStringW(std::wstring&& s) noexcept : m_s(std::move(s)) {}
  CStringW(std::wstring_view s) : m_s(s) {}
  // UTF-8 text is converted.
  CStringW(const char* s);
  CStringW(const CString& s);

  CStringW& operator=(const wchar_t* s) { m_s = s ? s : L""; return *this; }
  CStringW& operator=(const char* s) { *this = CStringW(s); return *this; }
  CStringW& operator=(const CString& s) { *this = CStringW(s); return *this; }
  CStringW& operator=(wchar_t ch) { m_s.assign(1, ch); return *this; }

  operator const wchar_t*() const { return m_s.c_str(); }
  const wchar_t* GetString() const { return m_s.c_str(); }
  const std::wstring& str() const { return m_s; }
  std::wstring& str() { return m_s; }

  int GetLength() const { return int(m_s.size()); }
  bool IsEmpty() const { return m_s.empty(); }
  void Empty() { m_s.clear(); }
  wchar_t GetAt(int i) const { return i >= 0 && size_t(i) < m_s.size() ? m_s[size_t(i)] : L'\0'; }
  void SetAt(int i, wchar_t ch) { if (i >= 0 && size_t(i) < m_s.size()) m_s[size_t(i)] = ch; }
  wchar_t operator[](int i) const { return GetAt(i); }

  wchar_t* GetBuffer(int minLength = 0);
  wchar_t* GetBufferSetLength(int length);
  void ReleaseBuffer(int newLength = -1);
  void Truncate(int length) { if (length >= 0 && size_t(length) < m_s.size()) m_s.resize(size_t(length)); }

  CStringW& operator+=(const CStringW& s) { m_s += s.m_s; return *this; }
  CStringW& operator+=(const wchar_t* s) { if (s) m_s += s; return *this; }
  CStringW& operator+=(wchar_t ch) { m_s += ch; return *this; }
  void Append(const wchar_t* s) { if (s) m_s += s; }
  void AppendChar(wchar_t ch) { m_s += ch; }

  int Compare(const wchar_t* s) const;
  int CompareNoCase(const wchar_t* s) const;

  CStringW Mid(int first) const { return Mid(first, GetLength()); }
  CStringW Mid(int first, int count) const;
  CStringW Left(int count) const;
  CStringW Right(int count) const;

  // Case mapping of the whole character set (towupper/towlower).
  CStringW& MakeUpper();
  CStringW& MakeLower();
  CStringW& MakeReverse();

  int Replace(wchar_t oldCh, wchar_t newCh);
  int Replace(const wchar_t* oldText, const wchar_t* newText);
  int Remove(wchar_t ch);
  int Insert(int index, wchar_t ch);
  int Insert(int index, const wchar_t* s);
  int Delete(int index, int count = 1);

  CStringW& Trim() { return TrimRight().TrimLeft(); }
  CStringW& Trim(const wchar_t* targets) { return TrimRight(targets).TrimLeft(targets); }
  CStringW& TrimLeft();
  CStringW& TrimLeft(const wchar_t* targets);
  CStringW& TrimRight();
  CStringW& TrimRight(const wchar_t* targets);

  int Find(wchar_t ch, int start = 0) const;
  int Find(const wchar_t* sub, int start = 0) const;
  int ReverseFind(wchar_t ch) const;
  int FindOneOf(const wchar_t* set) const;
  CStringW Tokenize(const wchar_t* tokens, int& start) const;

  template <typename... Args>
  void Format(const wchar_t* fmt, Args&&... args) {
    FormatRaw(fmt, CString::FormatArg(FormatArgW(std::forward<Args>(args)))...);
  }
  template <typename... Args>
  void AppendFormat(const wchar_t* fmt, Args&&... args) {
    CStringW tail;
    tail.FormatRaw(fmt, CString::FormatArg(FormatArgW(std::forward<Args>(args)))...);
    m_s += tail.m_s;
  }
  void FormatRaw(const wchar_t* fmt, ...);

  BOOL LoadString(UINT nID);

  template <typename T>
  static decltype(auto) FormatArgW(T&& v) {
    using U = std::decay_t<T>;
    if constexpr (std::is_same_v<U, CStringW>) {
      return v.GetString();
    } else if constexpr (std::is_same_v<U, std::wstring>) {
      return v.c_str();
    } else {
      return std::forward<T>(v);
    }
  }

 private:
  std::wstring m_s;
};

inline CStringW operator+(const CStringW& a, const CStringW& b) { CStringW r(a); r += b; return r; }
inline CStringW operator+(const CStringW& a, const wchar_t* b) { CStringW r(a); r += b; return r; }
inline CStringW operator+(const wchar_t* a, const CStringW& b) { CStringW r(a); r += b; return r; }
inline CStringW operator+(const CStringW& a, wchar_t b) { CStringW r(a); r += b; return r; }
inline bool operator==(const CStringW& a, const CStringW& b) { return a.str() == b.str(); }
inline bool operator==(const CStringW& a, const wchar_t* b) { return a.Compare(b) == 0; }
inline bool operator==(const wchar_t* a, const CStringW& b) { return b.Compare(a) == 0; }
inline bool operator!=(const CStringW& a, const CStringW& b) { return !(a == b); }
inline bool operator!=(const CStringW& a, const wchar_t* b) { return !(a == b); }
inline bool operator<(const CStringW& a, const CStringW& b) { return a.str() < b.str(); }
// Three-way comparison by content; without it, C++20's pair, tuple and
// container comparisons would compare the converted pointers.
inline std::strong_ordering operator<=>(const CStringW& a, const CStringW& b) { return a.str() <=> b.str(); }

template <>
struct std::hash<CStringW> {
  size_t operator()(const CStringW& s) const noexcept { return std::hash<std::wstring>()(s.str()); }
};

// Printing (gtest shows CStrings as text).
std::ostream& operator<<(std::ostream& os, const CString& s);
std::ostream& operator<<(std::ostream& os, const CStringW& s);

// Sub-string iSubString of text separated by chSep. FALSE (and an empty
// result) when there are fewer sub-strings or the text is null.
BOOL AfxExtractSubString(CString& rString, LPCSTR lpszFullString, int iSubString, char chSep = '\n');
// Replaces %1 .. %9 (and %A .. %Z for 10 .. 35) of the template with the
// given strings; a number without a string gives "?"; other "%" stay.
void AfxFormatStrings(CString& rString, LPCSTR lpszFormat, LPCSTR const* rglpsz, int nString);
void AfxFormatStrings(CString& rString, UINT nIDS, LPCSTR const* rglpsz, int nString);
// String nIDS with %1 (and %2) replaced.
void AfxFormatString1(CString& rString, UINT nIDS, LPCSTR lpsz1);
void AfxFormatString2(CString& rString, UINT nIDS, LPCSTR lpsz1, LPCSTR lpsz2);
// Copies string nID (along the resource chain) into the buffer; returns its length, 0 when absent.
int AfxLoadString(UINT nID, LPSTR lpszBuf, UINT nMaxBuf = 256);

namespace ko {
template <typename T>
MessageArg ToMessageArg(const T& v) {
  using U = std::decay_t<T>;
  if constexpr (std::is_same_v<U, CString>) {
    return v.str();
  } else if constexpr (std::is_same_v<U, std::string> || std::is_same_v<U, std::string_view>) {
    return std::string(v);
  } else if constexpr (std::is_same_v<U, CStringW>) {
    return v.str();
  } else if constexpr (std::is_same_v<U, std::wstring>) {
    return v;
  } else if constexpr (std::is_array_v<T> && std::is_same_v<std::remove_cv_t<std::remove_extent_t<T>>, char>) {
    return std::string(v);
  } else if constexpr (std::is_array_v<T> && std::is_same_v<std::remove_cv_t<std::remove_extent_t<T>>, wchar_t>) {
    return std::wstring(v);
  } else if constexpr (std::is_same_v<U, char*> || std::is_same_v<U, const char*>) {
    const char* p = v;
    return std::string(p ? p : "");
  } else if constexpr (std::is_same_v<U, wchar_t*> || std::is_same_v<U, const wchar_t*>) {
    const wchar_t* p = v;
    return std::wstring(p ? p : L"");
  } else if constexpr (std::is_floating_point_v<U>) {
    return double(v);
  } else if constexpr (std::is_integral_v<U> || std::is_enum_v<U>) {
    if constexpr (std::is_signed_v<U> || std::is_enum_v<U>) {
      return (long long)(v);
    } else {
      return (unsigned long long)(v);
    }
  } else if constexpr (std::is_pointer_v<U>) {
    return static_cast<const void*>(v);
  } else {
    static_assert(sizeof(U) == 0, "FormatMessage argument of unsupported type");
  }
}
}  // namespace ko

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
// Three-way comparison by content; without it, C++20's pair, tuple and
// container comparisons would compare the converted pointers.
inline std::strong_ordering operator<=>(const CString& a, const CString& b) { return a.str() <=> b.str(); }

template <>
struct std::hash<CString> {
  size_t operator()(const CString& s) const noexcept { return std::hash<std::string>()(s.str()); }
};

// UTF-8 <-> wide helpers.
std::wstring KoUtf8ToWide(std::string_view s);
std::string KoWideToUtf8(std::wstring_view s);
