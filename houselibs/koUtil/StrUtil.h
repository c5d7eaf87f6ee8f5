// Small text helpers.
//
// GetNextField cuts the next field off the front of `text` at `separator`
// (the whole text when there is none; the separator goes too) and gives it
// as a text, an int or a double. It returns 0 when the text is empty, and
// the number forms also when the field is not a number (blanks around it
// are allowed); the field is consumed either way.
// GetShortText keeps a text whose Big5 form has at most `limit` bytes;
// a longer one is cut at whole characters to limit - 2 bytes and ".."
// is appended.
// TrimNumberString drops blanks, leading zeros of the whole part (one is
// kept before the point) and trailing zeros of the fraction (and the point
// when nothing follows it): " 0012.3400" -> "12.34", "-0.50" -> "-0.5",
// "5.000" -> "5". A text that is not a plain decimal number is only trimmed.
#pragma once

#include "base/cstring.h"

class CStrUtil {
 public:
  static int GetNextField(CString& text, CString& field, char separator);
  static int GetNextField(CString& text, int& value, char separator);
  static int GetNextField(CString& text, double& value, char separator);
  // The part before the first `separator` (the whole text without one) and
  // the part after it (empty without one).
  static CString GetSubstringBefore(const CString& text, const char* separator);
  static CString GetSubstringAfter(const CString& text, const char* separator);
  static CString GetShortText(const CString& text, int limit);
  static CString TrimNumberString(const CString& text);
  // String `id` of the resource chain; empty when absent.
  static CString LoadResourceString(UINT id);
};
