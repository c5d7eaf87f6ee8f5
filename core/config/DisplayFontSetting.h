// The display-font store: the font size chosen for each window part, per
// main frame, screen size and DPI, kept in "DisplayFontSetting.xml".
#pragma once

#include <map>
#include <unordered_map>
#include <vector>

#include "afx.h"

struct DisplayFontRecord {
  int DisplayX = 0;
  int DisplayY = 0;
  int DPI = 0;
  std::unordered_map<int, int> sizes;
};

class CDisplayFontSetting {
 public:
  int GetFontSize(int appId, int item, const CRect& screen, int dpi) const;
  void SetFontSize(int appId, int item, int size, const CRect& screen, int dpi);
  BOOL Load();
  BOOL Save() const;
  CString GetFilePath() const;

 private:
  static bool Matches(const DisplayFontRecord& r, const CRect& screen, int dpi);

  std::map<int, std::vector<DisplayFontRecord>> m_frames;
};

CDisplayFontSetting* GetDisplayFontSetting();
