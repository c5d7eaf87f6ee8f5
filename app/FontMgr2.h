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

  // Start-up: "FontSetting.xml" is read and the manager is in service.
  BOOL Start();
  BOOL IsStarted() const { return m_bStarted; }
  // The program's default face for text ("新細明體" until changed) and
  // for digits (the text face until changed).
  CString GetDefaultFaceName() const { return m_strTextFace; }
  CString GetDigitFaceName() const { return m_strDigitFace.IsEmpty() ? m_strTextFace : m_strDigitFace; }
  void SetDefaultTextFace(const CString& face) {
    if (!face.IsEmpty()) m_strTextFace = face;
  }
  void SetDefaultDigitFace(const CString& face) {
    if (!face.IsEmpty()) m_strDigitFace = face;
  }
  // The next larger (direction > 0) or smaller size of the size list
  // 8, 9, 10, 11, 12, 14, 16, 18, 20, 22, 24, 26, 28, 36, 48, 72; a size
  // at the end of the list stays.
  static int StepFontSize(int size, int direction);
  // The cached fonts are released (at exit).
  void ReleaseFonts();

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
  bool m_bStarted = false;
  CString m_strTextFace = "新細明體";
  CString m_strDigitFace;
};

// The program's one font manager.
extern CFontMgr2* g_pFontMgr;
