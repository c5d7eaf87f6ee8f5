// Screen scaling of the utility library: lengths designed for 96 dots per
// inch scaled to the screen's dots per inch (rounded to the nearest pixel).
#pragma once

#include "afx.h"

class CResolutionUtil {
 public:
  static int GetScalingSize(int length);
  static CSize GetScalingSize(CSize size);
  static CRect GetScalingRect(int left, int top, int right, int bottom);
  static CRect GetScalingRect(const CRect& rect);
  // The screen's dots per inch (vertical).
  static int GetDpi();
};
