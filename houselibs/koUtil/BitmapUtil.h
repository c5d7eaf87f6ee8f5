// Bitmap helpers of the utility library. Every HBITMAP or HICON returned is
// new and belongs to the caller (DeleteObject / DestroyIcon); null on
// failure.
//   ExtractBitmap (bitmap, cellWidth, cellHeight, index): cell `index` of a
//     strip of cells laid out left to right, then in rows.
//   GetResizedBitmap (bitmap, cx, cy): the bitmap stretched to cx x cy
//     (colours of neighbouring pixels are not mixed, so a transparent colour
//     stays exact).
//   GetResizedBitmap (resource id, cellWidth, cellHeight, cx, cy, index):
//     loads a bitmap resource along the resource chain and gives cell
//     `index` (-1: the whole bitmap) stretched to cx x cy.
//   HICONFromCBitmap (bitmap, bAlpha, transparent): an icon of the bitmap
//     whose pixels of the transparent colour are clear; bAlpha makes a
//     32-bit icon with alpha 0 there, else the clear pixels come from a
//     one-bit mask.
//   LoadAndResizeIcon (bitmap id, cellWidth, cellHeight, cx, cy, index):
//     cell `index` of a bitmap resource, stretched, as an icon with
//     RGB(192, 192, 192) transparent. LoadAndResizeIcon (icon id, cx, cy):
//     an icon resource at that size.
//   IconToBitmap (icon, background): a 24-bit bitmap of the icon drawn on
//     the background colour.
#pragma once

#include "afx.h"

class CBitmapUtil {
 public:
  static HBITMAP ExtractBitmap(CBitmap* bitmap, int cellWidth, int cellHeight, int index);
  static HBITMAP GetResizedBitmap(HBITMAP bitmap, int cx, int cy);
  static HBITMAP GetResizedBitmap(UINT id, int cellWidth, int cellHeight, int cx, int cy, int index = -1);
  static HICON HICONFromCBitmap(CBitmap& bitmap, bool bAlpha, COLORREF transparent);
  static HICON LoadAndResizeIcon(UINT bitmapId, int cellWidth, int cellHeight, int cx, int cy, int index);
  static HICON LoadAndResizeIcon(UINT iconId, int cx, int cy);
  static HBITMAP IconToBitmap(HICON icon, COLORREF background = RGB(255, 255, 255));
  // Width and height of a bitmap (0, 0 when none).
  static CSize GetSize(HBITMAP bitmap);
};
