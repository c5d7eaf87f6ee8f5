// The draw log: what each window's last paint drew (for tests). Recording is
// off until the test kit switches it on. A paint starts at BeginPaint, which
// calls BeginWindowPaint; memory DCs made compatible with a window's DC write
// into that window's log.
#pragma once

#include <string>
#include <vector>

#include "base/wintypes.h"

namespace ko::drawlog {

struct Entry {
  std::string op;               // "TextOut", "ExtTextOut", "DrawText", "FillRect", "LineTo", "BitBlt", ...
  bool hasRect = false;
  RECT rect{0, 0, 0, 0};        // logical coordinates as passed
  std::vector<POINT> points;    // logical coordinates as passed
  std::string text;             // text as drawn (after '&' processing and ellipsis)
  COLORREF textColor = 0;
  COLORREF bkColor = 0;
  int bkMode = 0;
  COLORREF penColor = 0;
  int penStyle = 0;
  int penWidth = 0;
  COLORREF brushColor = 0;
  int brushStyle = 0;
  std::string face;             // selected font face, as requested
  int fontHeight = 0;           // LOGFONT lfHeight
  int fontWeight = 0;
  int rop2 = 0;
  DWORD rop = 0;                // BitBlt-style raster operation, 0 when none
  UINT format = 0;              // DrawText format / ExtTextOut options
  RECT clipBox{0, 0, 0, 0};     // logical clip box at the time
  bool memoryDC = false;        // drawn into a memory DC belonging to the window
};

void SetEnabled(bool on);
bool Enabled();
// Clears the log of hwnd: a new paint of that window begins.
void BeginWindowPaint(HWND hwnd);
std::vector<Entry> Entries(HWND hwnd);
void ClearAll();

}  // namespace ko::drawlog
