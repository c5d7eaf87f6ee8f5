#include "pages/view/Monitor.h"

CMonitor& CMonitor::GetInstance() {
  static CMonitor monitor;
  return monitor;
}

int CMonitor::Enumerate() {
  m_monitors.clear();
  ::EnumDisplayMonitors(
      nullptr, nullptr,
      [](HMONITOR monitor, HDC, LPRECT, LPARAM param) -> BOOL {
        MONITORINFO info = {};
        info.cbSize = sizeof info;
        if (::GetMonitorInfo(monitor, &info))
          reinterpret_cast<CMonitor*>(param)->m_monitors.push_back({CRect(info.rcMonitor), CRect(info.rcWork)});
        return TRUE;
      },
      reinterpret_cast<LPARAM>(this));
  return m_monitors.empty() ? 0 : 1;
}

int CMonitor::GetMonitorRect(int index, CRect& rect) const {
  if (index < 0 || index >= GetCount()) return 0;
  rect = m_monitors[size_t(index)].whole;
  return 1;
}

int CMonitor::GetWorkRect(int index, CRect& rect) const {
  if (index < 0 || index >= GetCount()) return 0;
  rect = m_monitors[size_t(index)].work;
  return 1;
}
