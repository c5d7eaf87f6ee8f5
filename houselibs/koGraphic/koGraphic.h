// koGraphic: drawing helpers of the charts and grids, the shared off-screen
// device context and the volume bar.
//
// CDrawFunc (all static, all in logical units of the DC, nothing kept):
//   DrawArtLine (dc, x1, y1, x2, y2, pattern, colour, colour2): a one-pixel
//     line from (x1, y1) up to but not including (x2, y2), as LineTo draws
//     it; pixel i of the line (from 0) takes bit 7 - i % 8 of the pattern:
//     set -> colour, clear -> colour2. colour2 CLR_NONE (or CLR_INVALID)
//     leaves the clear pixels alone. 170 (0xAA) gives dots, 204 (0xCC)
//     dashes of two, 0xFF a solid line.
//   DrawChartBorder (dc, rect, colour, width): a frame of `width` pixels
//     inside rect.
//   DrawArrow (dc, up, colour, x, y, width, height, cellHeight): an arrow
//     (a triangle head over a one-third-wide stem) in the box (x, y, width,
//     height) moved down to the middle of a cell of cellHeight; up 1 points
//     up, 0 down.
//   DrawEven (dc, colour, x, y, width, height): the unchanged mark, two
//     horizontal bars in the middle of the box.
//   DrawTriangle (dc, rect, colour, up): a filled isosceles triangle filling
//     rect, its point up (up 1) or down (0).
//   Draw3DTriangle (dc, rect, up): the sort mark of a header: an outlined
//     triangle with a light and a dark edge (system 3D colours).
//   DrawAdumbrate (dc, text, rect, colour, format): the text's halo: the
//     text drawn in `colour` at the eight one-pixel offsets around its
//     place, so that the text drawn over it afterwards stays readable. The
//     DC's text colour and background mode are put back.
//   DrawTextICON (dc, rect, text, textColour, backColour): a badge: rect
//     filled with backColour and framed one pixel darker, the text centred
//     in textColour.
//   DrawGradientFill (dc, rect, colour1, colour2, mode): mode 0 runs from
//     colour1 at the left to colour2 at the right, 1 from top to bottom.
//   MapMinuteX (seconds, open, close, rect): the x of a time of day (in
//     seconds) on rect, linearly from open (rect.left) to close
//     (rect.right); times outside are clamped to the edges.
// CZRMemDC: one off-screen bitmap selected into a memory DC, at least as
//   large as asked (it only grows). GetDC (size, bReset): with bReset the
//   DC's state (origins, clip region, colours, modes, font, pen, brush) is
//   made the default first; without it only the clip region is reset.
//   Returns null when no bitmap could be made. Each object has its own
//   bitmap; one object serves one thread.
// CBar::DrawBar (dc, rect, max, value, colour, style): a bar of length
//   value / max of rect (at least one pixel for a positive value, rect's
//   full length at and above max; nothing for value <= 0 or max <= 0),
//   filled with colour. Styles: 0 up from the bottom, 1 down from the top,
//   2 rightwards from the left edge (ask side), 3 leftwards from the right
//   edge (bid side).
#pragma once

#include "afx.h"

class CDrawFunc {
 public:
  static void DrawArtLine(CDC* pDC, int x1, int y1, int x2, int y2, BYTE pattern, COLORREF colour, COLORREF colour2);
  static void DrawChartBorder(CDC* pDC, const CRect& rect, COLORREF colour, int width = 1);
  static void DrawArrow(CDC* pDC, int up, COLORREF colour, int x, int y, int width, int height, int cellHeight);
  static void DrawEven(CDC* pDC, COLORREF colour, int x, int y, int width, int height);
  static void DrawTriangle(CDC* pDC, CRect rect, COLORREF colour, int up);
  static void Draw3DTriangle(CDC* pDC, CRect rect, BOOL up);
  static void DrawAdumbrate(CDC* pDC, const CString& text, CRect rect, COLORREF colour, UINT format);
  static void DrawTextICON(CDC* pDC, CRect rect, const CString& text, COLORREF textColour, COLORREF backColour);
  static void DrawGradientFill(CDC* pDC, const CRect& rect, COLORREF colour1, COLORREF colour2, DWORD mode = 0);
  static int MapMinuteX(int seconds, int open, int close, const CRect& rect);
};

class CZRMemDC {
 public:
  CZRMemDC() = default;
  ~CZRMemDC();
  CZRMemDC(const CZRMemDC&) = delete;
  CZRMemDC& operator=(const CZRMemDC&) = delete;

  CDC* GetDC(CSize size, bool bReset = true);
  CSize GetSize() const { return m_size; }
  void Release();

 private:
  CDC m_dc;
  CBitmap m_bitmap;
  CBitmap* m_pOld = nullptr;
  CSize m_size{0, 0};
  int m_saved = 0;
};

class CBar {
 public:
  static void DrawBar(CDC* pDC, const CRect& rect, long max, long value, COLORREF colour, int style);
};
