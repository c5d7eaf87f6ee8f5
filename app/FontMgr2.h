// CFontMgr2: the program's font manager. This part holds the font item
// names and the per-resolution default sizes of "FontSetting.xml"; faces,
// the font cache and size stepping come with the font manager's own work.
#pragma once

#include <map>
#include <string>
#include <vector>

#include "afx.h"

class CFontMgr2 {
 public:
  CFontMgr2() = default;
  virtual ~CFontMgr2() = default;

  // Loads "FontSetting.xml" of the program's "\System\Config" folder.
  BOOL LoadFontSetting();
  // The name of a display-font item; empty for an id without one.
  CString GetFontItemName(int item) const;
  // The item's size for a window rectangle (empty: the whole screen); 16
  // without a size for the item's resolution class.
  int GetResolutionFontSize(int item, const CRect& rect) const;
  // The resolution class of a size.
  static int ResolutionClass(int cx, int cy);

 private:
  std::map<int, std::vector<CString>> m_resolutionRows;
  std::map<int, std::vector<CString>> m_rangeRows;
};

// The program's one font manager.
extern CFontMgr2* g_pFontMgr;
