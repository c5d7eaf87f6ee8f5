#include "ParserHelpers.h"

#include <algorithm>
#include <cstdlib>

#include "XmlDoc.h"

namespace ts {

namespace {

const char* const kSides[] = {"B", "S", "MB", "MS", "OB", "OS"};

bool IsYes(const CString& text) { return text.CompareNoCase("Y") == 0; }

bool OneOf(int value, std::initializer_list<int> list) {
  return std::find(list.begin(), list.end(), value) != list.end();
}

}  // namespace

int ToInt(const CString& text) { return std::atoi(text.GetString()); }

CString IntText(int value) {
  CString s;
  s.Format("%d", value);
  return s;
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
  CString s;
  s.Format("%.2f", std::atof(a.GetString()) * std::atof(b.GetString()));
  return s;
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
