// CColorListCtrl: a report list (the toolkit's CXTListCtrl) whose colour
// columns (SetColorColumn) hold one colour a cell. A cell keeps its value
// as its text (ColorToText / TextToColor: six hexadecimal digits, red
// first, as "FF0000" for red); a colour is drawn as a swatch, any other
// text as text, centred.
//
// A click on a colour cell calls ShowSelectColorUI for it. By default that
// opens a CMyXTColorPopup2 (self-deleting, with a default cell) under the
// cell (GetDisplayItemRect less a pixel on every side) with the colours and
// the default colour of GetSelectColors (the list's palette from
// SetSelectColors; before one is set, the toolkit's 40 standard colours and
// default colour -1), and records the cell as the current cell
// (m_nSelItem, m_nSelSubItem; GetSelectColorItem reads it, ResetCurSel
// clears it). When a colour is picked the list stores it in the current
// cell and sends its parent WM_COMMAND with notification code
// CPN_XT_SELENDOK (10028) and the list's id.
//
// GetColorItem answers FALSE for a cell that is not in a colour column or
// whose text is not a colour. AdjustRowHeight makes the rows tall enough
// for a swatch at the list's font.
#pragma once

#include <set>
#include <vector>

#include "afx.h"
#include "toolkit/toolkit.h"

class CColorListCtrl : public CXTListCtrl {
  DECLARE_DYNAMIC(CColorListCtrl)
 public:
  CColorListCtrl();
  ~CColorListCtrl() override;

  void SetColorColumn(int nCol, BOOL bColor = TRUE);
  BOOL IsColorColumn(int nCol) const { return m_colorColumns.count(nCol) != 0; }
  // Writes ColorToText (clr) into the cell; FALSE for a cell that does not exist.
  BOOL SetColorItem(int nItem, int nSubItem, COLORREF clr);
  // The palette GetSelectColors answers by default (copied).
  void SetSelectColors(int nCount, const COLORREF* pColors, COLORREF clrDefault);
  void GetSelectColorItem(int& nItem, int& nSubItem) const {
    nItem = m_nSelItem;
    nSubItem = m_nSelSubItem;
  }
  void ResetCurSel() { m_nSelItem = m_nSelSubItem = -1; }
  void AdjustRowHeight();
  // The cell's rectangle in client coordinates (column 0 alone for 0).
  BOOL GetDisplayItemRect(int nItem, int nSubItem, CRect& rect) const;

  // The colour-list operations, in this order.
  virtual BOOL GetColorItem(int nItem, int nSubItem, COLORREF& clr);
  virtual void ShowSelectColorUI(int nItem, int nSubItem);
  virtual CString ColorToText(COLORREF clr);
  // COLORREF(-1) when the text is not a colour.
  virtual COLORREF TextToColor(const CString& strText);
  virtual BOOL GetSelectColors(int nItem, int nSubItem, int& nCount, const COLORREF*& pColors,
                               COLORREF& clrDefault);

 protected:
  afx_msg void OnCustomDraw(NMHDR* pNMHDR, LRESULT* pResult);
  afx_msg BOOL OnClick(NMHDR* pNMHDR, LRESULT* pResult);
  afx_msg LRESULT OnSelEndOK(WPARAM wParam, LPARAM lParam);
  DECLARE_MESSAGE_MAP()

  int m_nSelItem = -1;     // the current cell: the one the pop-up is for
  int m_nSelSubItem = -1;
  std::set<int> m_colorColumns;
  std::vector<COLORREF> m_palette;
  COLORREF m_clrPaletteDefault = COLORREF(-1);
  BOOL m_bPaletteSet = FALSE;
  CImageList m_rowImages;  // sets the row height
};
