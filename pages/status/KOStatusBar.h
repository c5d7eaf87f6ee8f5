// CKOStatusBar: the main frame's status bar. This part holds the kinds its
// page tabs keep; the bar itself comes with the status bar's own work.
#pragma once

#include <map>

#include "afx.h"

class CKOStatusBar {
 public:
  virtual ~CKOStatusBar() = default;
  // The kind kept with the tab of a page; 0 when no tab belongs to it.
  int GetPageTabKind(int page) const {
    auto it = m_tabKinds.find(page);
    return it == m_tabKinds.end() ? 0 : it->second;
  }
  void SetPageTabKind(int page, int kind) { m_tabKinds[page] = kind; }

 private:
  std::map<int, int> m_tabKinds;
};
