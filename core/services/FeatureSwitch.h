// CZRFeatureSwitch: optional features switched on or off per edition by the
// feature table built into the resource library (type "FILE", id 148). A
// feature the table does not mention is enabled.
#pragma once

#include <map>

#include "afx.h"

class CZRFeatureSwitch {
 public:
  static CZRFeatureSwitch& GetInstance();

  CZRFeatureSwitch() = default;
  // Reads the table from the current resource module (run once by GetInstance).
  void Init();
  bool Parse(const CString& text);
  BOOL IsEnabled(int feature) const;

 private:
  std::map<int, bool> m_switches;
};
