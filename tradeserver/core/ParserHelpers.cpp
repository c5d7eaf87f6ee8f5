#include "ParserHelpers.h"

#include <langinfo.h>

#include <algorithm>
#include <cfenv>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <limits>

#include "XmlDoc.h"

namespace ts {

namespace {

const char* const kSides[] = {"B", "S", "MB", "MS", "OB", "OS"};

bool IsYes(const CString& text) { return text.CompareNoCase("Y") == 0; }

bool OneOf(int value, std::initializer_list<int> list) {
  return std::find(list.begin(), list.end(), value) != list.end();
}

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// The locale's decimal point is the one the quick paths write and read.
bool PlainDecimalPoint() {
  const char* radix = nl_langinfo(RADIXCHAR);
  return radix && radix[0] == '.' && radix[1] == 0;
}

// Decimal digits into `out` from the end; returns the first.
char* WriteDigits(uint64_t value, char* end) {
  do {
    *--end = char('0' + value % 10);
    value /= 10;
  } while (value);
  return end;
}

const double kPowersOfTen[] = {1e0,  1e1,  1e2,  1e3,  1e4,  1e5,  1e6,  1e7,  1e8,  1e9,  1e10, 1e11,
                               1e12, 1e13, 1e14, 1e15, 1e16, 1e17, 1e18, 1e19, 1e20, 1e21, 1e22};

}  // namespace

int ReadInt(const char* text) {
  // Up to nine digits after an optional sign, ended by anything but a digit.
  const char* p = text;
  bool negative = false;
  if (*p == '-' || *p == '+') negative = *p++ == '-';
  if (!IsDigit(*p)) return std::atoi(text);
  int value = 0;
  for (int n = 0; IsDigit(*p); ++n, ++p) {
    if (n == 9) return std::atoi(text);
    value = value * 10 + (*p - '0');
  }
  return negative ? -value : value;
}

double ReadReal(const char* text) {
  // A whole text of digits with an optional sign and decimal point: at most
  // 15 significant digits and 22 after the point give a mantissa and a
  // power of ten that are both exact, so one division rounds as strtod does.
  const char* p = text;
  bool negative = false;
  if (*p == '-' || *p == '+') negative = *p++ == '-';
  if (!IsDigit(*p) && !(*p == '.' && IsDigit(p[1]))) return std::atof(text);
  uint64_t mantissa = 0;
  int digits = 0;
  int scale = 0;
  for (; IsDigit(*p); ++p) {
    if (mantissa == 0 && *p == '0') continue;
    if (++digits > 15) return std::atof(text);
    mantissa = mantissa * 10 + uint64_t(*p - '0');
  }
  if (*p == '.') {
    for (++p; IsDigit(*p); ++p) {
      if (++scale > 22) return std::atof(text);
      if (mantissa == 0 && *p == '0') continue;
      if (++digits > 15) return std::atof(text);
      mantissa = mantissa * 10 + uint64_t(*p - '0');
    }
  }
  if (*p || !PlainDecimalPoint()) return std::atof(text);
  double value = double(mantissa) / kPowersOfTen[scale];
  return negative ? -value : value;
}

CString RealText2(double value) {
  // Hundredths of the value, exact in the extended type, rounded as printf
  // rounds them in the default rounding mode.
  static_assert(std::numeric_limits<long double>::digits >= 64, "the hundredths must be exact");
  if (std::isfinite(value) && std::fabs(value) < 1e15 && std::fegetround() == FE_TONEAREST && PlainDecimalPoint()) {
    const long double hundredths = std::fabs(static_cast<long double>(value)) * 100.0L;
    uint64_t n = uint64_t(hundredths);
    const long double fraction = hundredths - static_cast<long double>(n);  // exact
    if (fraction > 0.5L || (fraction == 0.5L && (n & 1))) ++n;
    char text[32];
    char* const end = text + sizeof text;
    char* p = end;
    *--p = char('0' + n % 10);
    *--p = char('0' + n / 10 % 10);
    *--p = '.';
    p = WriteDigits(n / 100, p);
    if (std::signbit(value)) *--p = '-';
    return CString(p, int(end - p));
  }
  CString s;
  s.Format("%.2f", value);
  return s;
}

int ToInt(const CString& text) { return ReadInt(text.GetString()); }

CString IntText(int value) {
  char text[16];
  char* const end = text + sizeof text;
  const uint64_t magnitude = value < 0 ? uint64_t(-int64_t(value)) : uint64_t(value);
  char* p = WriteDigits(magnitude, end);
  if (value < 0) *--p = '-';
  return CString(p, int(end - p));
}

CString SideCodeText(const CString& number) {
  int n = ToInt(number);
  return n >= 1 && n <= 6 ? CString(kSides[n - 1]) : CString();
}

CString SideCodeNumber(const CString& code) {
  for (int i = 0; i < 6; ++i)
    if (code == kSides[i]) return IntText(i + 1);
  return CString();
}

CString RfiCodeText(const CString& number) {
  switch (ToInt(number)) {
    case 0: return "R";
    case 1: return "F";
    case 2: return "I";
    default: return CString();
  }
}

CString RfiCodeNumber(const CString& code) {
  if (code.IsEmpty()) return "99";
  switch (code[0]) {
    case 'F': return "1";
    case 'I': return "2";
    case 'R': return "0";
    default: return "99";
  }
}

CString SfCodeText(const CString& number) {
  switch (ToInt(number)) {
    case 0: return "S";
    case 1: return "F";
    default: return CString();
  }
}

BOOL NormalizeStatusA(CString& status) {
  if (!status.IsEmpty() && OneOf(ToInt(status), {0, 1, 3, 4, 5, 6, 9, 11, 31, 39, 41, 49, 61, 69})) return TRUE;
  status = "99";
  return FALSE;
}

BOOL NormalizeStatusB(CString& status) {
  if (!status.IsEmpty() && OneOf(ToInt(status), {0, 10, 20, 30, 40, 50, 80, 90})) return TRUE;
  status = "99";
  return FALSE;
}

CString StatusFlagA(const CString& status) { return OneOf(ToInt(status), {0, 10, 15, 20, 25, 30, 50}) ? "0" : "1"; }

CString StatusFlagB(const CString& status) { return OneOf(ToInt(status), {0, 5, 10, 20, 90}) ? "0" : "1"; }

CString StatusFlagC(const CString& status) {
  if (!status.IsEmpty() && status[0] >= 'A' && status[0] <= 'Z') return "0";
  int n = ToInt(status);
  if (OneOf(n, {0, 5, 10, 30, 40, 45, 50, 55, 60, 70, 90, 97, 98, 99})) return "0";
  return n > 90 ? "1" : "0";
}

CString YesFlags3(const CString& a, const CString& b, const CString& c) {
  return IntText((IsYes(a) ? 1 : 0) + (IsYes(b) ? 2 : 0) + (IsYes(c) ? 4 : 0));
}

CString YesFlags4(const CString& a, const CString& b, const CString& c, const CString& d) {
  return IntText((IsYes(a) ? 1 : 0) + (IsYes(b) ? 2 : 0) + (IsYes(c) ? 8 : 0) + (IsYes(d) ? 4 : 0));
}

void SumText(const CString& a, const CString& b, CString& out) { out = IntText(ToInt(a) + ToInt(b)); }

CString SumText(const CString& a, const CString& b) { return IntText(ToInt(a) + ToInt(b)); }

CString DiffText(const CString& a, const CString& b) { return IntText(ToInt(a) - ToInt(b)); }

CString ProductPriceText(const CString& a, const CString& b) {
  return RealText2(ReadReal(a.GetString()) * ReadReal(b.GetString()));
}

CString OpenQtyByStatus(const CString& total, const CString& first, const CString& second, const CString& status) {
  int s = ToInt(status);
  if (s >= 90 && !OneOf(s, {97, 98, 99})) return "0";
  if (s >= 30) return DiffText(total, second);
  return DiffText(total, first);
}

CString RemainQtyByStatus(const CString& a, const CString& b, const CString& status) {
  int s = ToInt(status);
  if (s < 90 || OneOf(s, {97, 98, 99})) return DiffText(a, b);
  return "0";
}

CString NetQtyA(const CString& a, const CString& b, const CString& c, const CString& d) {
  int va = ToInt(a), vb = ToInt(b), vc = ToInt(c), vd = ToInt(d);
  if (vc - vd < 0) return IntText(va - vb);
  return IntText(va + vc - vb - vd);
}

CString NetQtyB(const CString& a, const CString& b, const CString& c, const CString& d) {
  int vb = ToInt(b);
  return IntText(ToInt(a) + vb - ToInt(c) - std::min(vb, ToInt(d)));
}

CString NetQtyC(const CString& a, const CString& b, const CString& c, const CString& d) {
  return IntText(ToInt(a) + ToInt(b) - ToInt(c) - ToInt(d));
}

CString NetQtyD(const CString& a, const CString& b, const CString& c) {
  return IntText(ToInt(a) + ToInt(b) - ToInt(c));
}

BOOL SplitDateTime(const CString& text, CString& date, CString& time) {
  CString t = text.GetLength() == 18 ? text.Left(15) : text;
  if (t.GetLength() != 15 || t.Find(' ') != 8) return FALSE;
  date = t.Left(8);
  time = t.Mid(9, 6);
  return TRUE;
}

BOOL SplitDateTimeMs(const CString& text, CString& date, CString& time) {
  CString t = text;
  if (t.GetLength() == 15) t += "000";
  if (t.GetLength() != 18 || t.Find(' ') != 8) return FALSE;
  date = t.Left(8);
  CString rest = t.Mid(9, 9);
  time = rest.Left(6) + "." + rest.Mid(6);
  return TRUE;
}

BOOL ReadErrCodeAttrs(const XmlElement& element, CString& code, CString& message) {
  code.Empty();
  message.Empty();
  if (!element) return FALSE;
  CXmlDoc::GetAttributeString(element, "ErrCode", code);
  CXmlDoc::GetAttributeString(element, "ErrMsg", message);
  return !code.IsEmpty() || !message.IsEmpty();
}

}  // namespace ts
