// The display: a settable list of monitors with work areas and DPI, and the
// DPI of top-level windows. Default: one 1920x1080 monitor at 96 DPI whose
// work area leaves 40 pixels for the taskbar at the bottom.
#pragma once

#include <string>
#include <vector>

#include "ui/user32.h"

namespace ko {

struct MonitorDesc {
  RECT rect{};   // screen coordinates; the primary monitor is at (0,0)
  RECT work{};   // work area; empty means the whole monitor
  UINT dpi = 96;
  bool primary = false;  // the first monitor when none is marked
  std::string name;      // "\\.\DISPLAYn" when empty
};

// Replaces the monitor list. Top-level windows then get WM_DISPLAYCHANGE,
// WM_SETTINGCHANGE (SPI_SETWORKAREA) when a work area changed, and
// WM_DPICHANGED when the monitor they are on now has another DPI.
void SetMonitors(const std::vector<MonitorDesc>& monitors);
std::vector<MonitorDesc> GetMonitors();
void ResetMonitors();

// Gives a top-level window a DPI of its own (as if its monitor changed) and
// sends WM_DPICHANGED with the suggested rectangle. Its children follow.
void SetWindowDpi(HWND hwnd, UINT dpi);

}  // namespace ko
