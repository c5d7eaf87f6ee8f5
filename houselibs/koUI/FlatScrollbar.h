// CFlatScrollbar: a flat scroll-bar control in the colours of the program's
// colour styles. It behaves as a scroll-bar control: range, page, position
// and track position (32-bit, read with SIF_TRACKPOS); arrows step with
// SB_LINEUP/SB_LINEDOWN and repeat while held; a press beside the thumb
// pages (repeating); dragging the thumb sends SB_THUMBTRACK and, on
// release, SB_THUMBPOSITION; every press ends with SB_ENDSCROLL. The
// notices go to the parent as WM_VSCROLL or WM_HSCROLL (LOWORD code, HIWORD
// position cut to 16 bits, lParam the bar's window). As with scroll-bar
// controls, the position moves only when the parent sets it.
//
// Create (class, name, style, rect, parent, id, orientation, colour style):
//   class and name are ignored; orientation 0 is vertical, 1 horizontal.
// SetScrollInfo (info, redraw, total): total >= 0 is kept as the number of
//   items the range stands for (GetTotal); -1 leaves it.
// ColorSetChange (style): the colours of styles 0 to 6 (table in
//   FlatScrollbar.cpp); a negative style is no change, others count as 0.
// SetHThumbZoomable: a horizontal bar's thumb gets grips at both ends
//   (4 pixels, on a thumb of at least 12). Dragging a grip sends the parent
//   FSB_RANGEDRAG_MSG (8571) with wParam 0 (start grip) or 1 (end grip) and
//   lParam the distance the grip moved left since the last notice, in units
//   of the range (negative to the right); a double click on the start grip
//   sends wParam 2, on the end grip 3.
// EnableScrollBar (ESB_*): disabled arrows are greyed and do nothing.
// Printing (dc): draws the bar at the DC's origin.
#pragma once

#include "afx.h"

#define FSB_RANGEDRAG_MSG 8571

class CFlatScrollbar : public CWnd {
  DECLARE_DYNAMIC(CFlatScrollbar)
 public:
  CFlatScrollbar();
  ~CFlatScrollbar() override;

  virtual BOOL Create(LPCTSTR lpszClassName, LPCTSTR lpszWindowName, DWORD dwStyle, const RECT& rect,
                      CWnd* pParentWnd, UINT nID, int nOrientation, int nColorStyle);

  BOOL SetScrollInfo(LPSCROLLINFO lpInfo, BOOL bRedraw = TRUE, int nTotal = -1);
  BOOL GetScrollInfo(LPSCROLLINFO lpInfo, UINT nMask = SIF_ALL);
  int SetScrollPos(int nPos, BOOL bRedraw = TRUE);
  int GetScrollPos() const { return m_nPos; }
  void SetScrollRange(int nMin, int nMax, BOOL bRedraw = TRUE);
  void GetScrollRange(LPINT lpMin, LPINT lpMax) const;
  int GetScrollLimit() const;
  int GetTotal() const { return m_nTotal; }
  BOOL EnableScrollBar(UINT nArrowFlags = ESB_ENABLE_BOTH);
  void ColorSetChange(int nStyle);
  int GetColorStyle() const { return m_nStyle; }
  void SetHThumbZoomable(BOOL bZoomable);
  BOOL IsVertical() const { return m_bVertical; }
  void Printing(CDC* pDC);

  // Parts of the bar in client coordinates (for tests and callers that
  // draw around it).
  CRect GetArrowRect(BOOL bFirst) const;
  CRect GetThumbRect() const;

 protected:
  enum Part { kNone, kArrow1, kArrow2, kPage1, kPage2, kThumb, kGrip1, kGrip2 };
  void Draw(CDC* pDC, const CRect& rc);
  Part HitTest(CPoint pt) const;
  int TrackLength() const;
  int ThumbLength() const;
  int PosFromPixel(int pixel) const;
  void Notify(UINT code, int pos = 0);
  void DoPart(Part part);

  afx_msg void OnPaint();
  afx_msg BOOL OnEraseBkgnd(CDC* pDC);
  afx_msg void OnLButtonDown(UINT nFlags, CPoint point);
  afx_msg void OnLButtonDblClk(UINT nFlags, CPoint point);
  afx_msg void OnLButtonUp(UINT nFlags, CPoint point);
  afx_msg void OnMouseMove(UINT nFlags, CPoint point);
  afx_msg void OnTimer(UINT_PTR nIDEvent);
  afx_msg void OnCaptureChanged(CWnd* pWnd);
  afx_msg void OnSize(UINT nType, int cx, int cy);
  afx_msg void OnEnable(BOOL bEnable);
  DECLARE_MESSAGE_MAP()

  BOOL m_bVertical = TRUE;
  int m_nStyle = 0;
  int m_nMin = 0, m_nMax = 100, m_nPage = 0, m_nPos = 0, m_nTrackPos = 0;
  int m_nTotal = 0;
  UINT m_nArrowFlags = ESB_ENABLE_BOTH;
  BOOL m_bZoomable = FALSE;
  Part m_pressed = kNone;
  int m_nDragOffset = 0;   // pixel offset of the press inside the thumb
  int m_nGripPixel = 0;    // last pixel of a grip drag
  BOOL m_bTracking = FALSE;
};
