// CKOStatusBar: the main frame's status bar. This part holds the kinds its
// page tabs keep; the bar itself comes with the status bar's own work.
#pragma once

#include <map>
#include <vector>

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

  // Adds the trade-report indicator pane (id 5076) once; its index among
  // the added indicator panes.
  int AddReportIndicator() {
    for (size_t i = 0; i < m_indicators.size(); ++i)
      if (m_indicators[i] == 5076) return int(i);
    m_indicators.push_back(5076);
    return int(m_indicators.size() - 1);
  }
  const std::vector<UINT>& GetAddedIndicators() const { return m_indicators; }

 private:
  std::map<int, int> m_tabKinds;
  std::vector<UINT> m_indicators;
};
