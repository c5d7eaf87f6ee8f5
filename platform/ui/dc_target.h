// The seam between windows and drawing: what a window, a memory bitmap or
// the screen overlay gives a device context to draw on.
#pragma once

#include <cairo.h>

#include "base/wintypes.h"

namespace ko {

struct DrawTarget {
  cairo_surface_t* surface = nullptr;  // ARGB32 image surface; the DC keeps a reference
  POINT origin{0, 0};                  // device point (0,0) of the DC in surface pixels
  cairo_region_t* clip = nullptr;      // pixels the DC may touch, in surface pixels; copied; nullptr = whole surface
  int dpiX = 96;
  int dpiY = 96;
  HWND hwnd = nullptr;                 // owning window; nullptr for memory and screen DCs
};

// Implemented by the drawing layer.
HDC CreateTargetDC(const DrawTarget& target);
void DeleteTargetDC(HDC hdc);

// Printer DCs (implemented with printing, ui/print.cpp): CreateDC of the
// printer (nullptr for any other device), the printer's own device caps
// (false for other DCs) and the end of a printer DC.
HDC CreatePrinterTargetDC(const char* driver, const char* device, const char* output, const void* devmode);
bool PrinterDeviceCaps(HDC hdc, int index, int* value);
void ReleasePrinterDC(HDC hdc);

}  // namespace ko
