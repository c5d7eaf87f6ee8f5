// Helpers of the request classes: code mappers, status checks and flags,
// quantity and price arithmetic, date-time splitters and error attributes.
// Numbers are read as atoi/atof read them and written with "%d" or "%.2f".
#pragma once

#include "afx.h"
#include "ParserEngine.h"

namespace ts {

CString SideCodeText(const CString& number);   // 1 "B" .. 6 "OS"
CString SideCodeNumber(const CString& code);   // "B" "1" .. "OS" "6"
CString RfiCodeText(const CString& number);    // 0 "R", 1 "F", 2 "I"
CString RfiCodeNumber(const CString& code);    // by the first letter; "99" otherwise
CString SfCodeText(const CString& number);     // 0 "S", 1 "F"

BOOL NormalizeStatusA(CString& status);
BOOL NormalizeStatusB(CString& status);
CString StatusFlagA(const CString& status);
CString StatusFlagB(const CString& status);
CString StatusFlagC(const CString& status);

CString YesFlags3(const CString& a, const CString& b, const CString& c);
// a 1, b 2, c 8, d 4.
CString YesFlags4(const CString& a, const CString& b, const CString& c, const CString& d);

void SumText(const CString& a, const CString& b, CString& out);
CString SumText(const CString& a, const CString& b);
CString DiffText(const CString& a, const CString& b);
CString ProductPriceText(const CString& a, const CString& b);
CString OpenQtyByStatus(const CString& total, const CString& first, const CString& second, const CString& status);
CString RemainQtyByStatus(const CString& a, const CString& b, const CString& status);
CString NetQtyA(const CString& a, const CString& b, const CString& c, const CString& d);
CString NetQtyB(const CString& a, const CString& b, const CString& c, const CString& d);
CString NetQtyC(const CString& a, const CString& b, const CString& c, const CString& d);
CString NetQtyD(const CString& a, const CString& b, const CString& c);

BOOL SplitDateTime(const CString& text, CString& date, CString& time);
// time: hhmmss.fff
BOOL SplitDateTimeMs(const CString& text, CString& date, CString& time);

BOOL ReadErrCodeAttrs(const XmlElement& element, CString& code, CString& message);

CString IntText(int value);
int ToInt(const CString& text);
// std::atoi and std::atof, with a quick path for plain decimal texts.
int ReadInt(const char* text);
double ReadReal(const char* text);
// The value formatted "%.2f".
CString RealText2(double value);

}  // namespace ts
