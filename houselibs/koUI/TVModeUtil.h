// CTVModeUtil::ConvertStringToTVModeFormat (text, showZeroDigit,
// showZeroFragment): rewrites a number text for the TV-mode digit face
// ("Vantrel"), whose letters 'A' to 'J' draw as the small raised digits 0 to
// 9 of a fraction. The digits after the decimal point become those letters.
// Before that, with showZeroFragment 0 the trailing zeros of the fraction
// are dropped (and the point when nothing is left of it), and with
// showZeroDigit 0 a lone "0" before the point is dropped ("0.55" -> ".55",
// "-0.5" -> "-.5"; the zero stays when no fraction is left). A text without a point is left as it is; signs, digit
// groups and any text after the number stay. Returns the text.
#pragma once

#include "afx.h"

class CTVModeUtil {
 public:
  static CString& ConvertStringToTVModeFormat(CString& text, int showZeroDigit = 1, int showZeroFragment = 1);
};
