// CMonitor: the process's snapshot of the display monitors.
#pragma once

#include <vector>

#include "afx.h"

class CMonitor {
 public:
  static CMonitor& GetInstance();
  // Takes the snapshot; 1 when at least one monitor was recorded, else 0.
  int Enumerate();
  int GetCount() const { return int(m_monitors.size()); }
  // 0 for an index outside 0 to count - 1; else 1 and the rectangle.
  int GetMonitorRect(int index, CRect& rect) const;
  int GetWorkRect(int index, CRect& rect) const;

 private:
  struct Entry {
    CRect whole;
    CRect work;
  };
  std::vector<Entry> m_monitors;
};
