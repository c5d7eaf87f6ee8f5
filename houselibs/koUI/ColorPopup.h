// Colour pop-ups of the UI library, on the toolkit's CXTColorPopup.
//
// CMyXTColorPopup: Create (screen rectangle, parent, colour count, table,
//   current colour, default colour, bDefaultSelected) shows the pop-up
//   below the rectangle, kept on the work area: on top the default cell
//   (the text of IDS_HL_CLR_DEFAULT beside a swatch of the default colour;
//   no swatch when the default is not a colour, such as -1), then the
//   table, eight cells a row. A count of 0 or no table leaves the default
//   cell alone. The current cell is drawn sunken: the first table cell of
//   the current colour, else the default cell when the current colour is the
//   default colour or bDefaultSelected is set.
//   Picking: a click on a cell, or Enter on the cell under the mouse or the
//   keyboard cursor (arrow keys), tells the parent CPN_XT_SELCHANGE and
//   CPN_XT_SELENDOK (wParam the cell's colour; while the messages are sent
//   GetCurSel gives the cell: index 0 the default cell, 1 + n the table's
//   colour n), then CPN_XT_CLOSEUP, and closes. Escape, a click outside or
//   the loss of the focus closes it with CPN_XT_SELENDCANCEL and
//   CPN_XT_CLOSEUP. With bAutoDelete the object deletes itself when closed.
// CMyXTColorPopup2: the pop-up of colour lists: the seventh argument offers
//   the default cell (FALSE: the table only) rather than selecting it; the
//   current cell follows the current colour alone.
// CMyXTColorPopup3: the pop-up of drop-down colour boxes: shown with its
//   top-left at the rectangle's (over the box's list), not below it.
#pragma once

#include "afx.h"
#include "toolkit/toolkit.h"

class CMyXTColorPopup : public CXTColorPopup {
  DECLARE_DYNAMIC(CMyXTColorPopup)
 public:
  explicit CMyXTColorPopup(BOOL bAutoDelete = FALSE, UINT nCallbackID = 0);
  ~CMyXTColorPopup() override;

  BOOL Create(CRect& rect, CWnd* pParentWnd, DWORD nColors, const COLORREF* pColors, COLORREF clrColor,
              COLORREF clrDefault, BOOL bDefaultSelected = FALSE);
  // The cell under the keyboard cursor or the mouse (-1: none).
  int GetHotCell() const { return m_nHot; }
  // Cell geometry.
  enum { kColumns = 8, kCell = 18, kGap = 2, kMargin = 4, kDefaultHeight = 22 };

  afx_msg void OnPaint();
  afx_msg void OnKeyDown(UINT nChar, UINT nRepCnt, UINT nFlags);

 protected:
  // Where the pop-up goes for the rectangle it was given (screen).
  virtual CPoint GetPopupOrigin(const CRect& rect) const { return CPoint(rect.left, rect.bottom); }
  BOOL m_bDefaultCell = TRUE;       // the default cell is offered
  BOOL m_bSelectDefault = TRUE;     // bDefaultSelected marks the default cell
  DECLARE_MESSAGE_MAP()

 private:
  void LayCells(int nColors, const COLORREF* pColors, BOOL bDefaultSelected);
};

class CMyXTColorPopup2 : public CMyXTColorPopup {
  DECLARE_DYNAMIC(CMyXTColorPopup2)
 public:
  explicit CMyXTColorPopup2(BOOL bAutoDelete = FALSE, UINT nCallbackID = 0);
  ~CMyXTColorPopup2() override;
  // bDefaultCell: the default cell is offered.
  BOOL Create(CRect& rect, CWnd* pParentWnd, DWORD nColors, const COLORREF* pColors, COLORREF clrColor,
              COLORREF clrDefault, BOOL bDefaultCell);
};

class CMyXTColorPopup3 : public CMyXTColorPopup {
  DECLARE_DYNAMIC(CMyXTColorPopup3)
 public:
  explicit CMyXTColorPopup3(BOOL bAutoDelete = FALSE, UINT nCallbackID = 0);
  ~CMyXTColorPopup3() override;

 protected:
  CPoint GetPopupOrigin(const CRect& rect) const override { return rect.TopLeft(); }
};
