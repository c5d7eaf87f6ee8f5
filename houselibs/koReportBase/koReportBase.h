// The base report layer over the report control: columns set up in one
// call, paint managers with a bold text font, a fixed row height, row
// colours by parity and column-aligned header captions, rows that show cut
// captions as tooltips, and a header that can sort descending first and
// keeps the focused row in view across a sort.
#pragma once

#include "toolkit/xtp_report.h"

// A paint manager with the text font, its bold form and an optional fixed
// row height (pixels; 0: from the text font).
class CDatRepPaintMgr : public CXTPReportPaintManager {
  DECLARE_DYNCREATE(CDatRepPaintMgr)
 public:
  CDatRepPaintMgr();
  void SetFixedRowHeight(int nHeight) { m_nFixedRowHeight = nHeight < 0 ? 0 : nHeight; }
  int GetFixedRowHeight() const { return m_nFixedRowHeight; }
  CFont* GetTextFont() { return &m_fontText; }
  CFont* GetBoldTextFont() { return &m_fontBoldText; }
  int GetRowHeight(CDC* pDC, CXTPReportRow* pRow) override;

 protected:
  int m_nFixedRowHeight = 0;
};

// Adds: the header alignment switch (captions follow their column's
// alignment when on, else sit left), the two row background colours (even
// and odd rows), the two highlight colours (selection with and without the
// focus) and the header line colour.
class CReportDatRepPaintMgr : public CDatRepPaintMgr {
  DECLARE_DYNCREATE(CReportDatRepPaintMgr)
 public:
  CReportDatRepPaintMgr();
  void SetHeaderAlignByColumn(BOOL bOn) { m_bHeaderAlignByColumn = bOn; }
  BOOL IsHeaderAlignByColumn() const { return m_bHeaderAlignByColumn; }
  void SetRowBackColors(COLORREF clrEven, COLORREF clrOdd) {
    m_clrRowBack[0] = clrEven;
    m_clrRowBack[1] = clrOdd;
  }
  COLORREF GetRowBackColor(int nRowIndex) const { return m_clrRowBack[nRowIndex & 1]; }
  // bFocused: the selection colour of a focused control, else of an unfocused one.
  COLORREF GetHighlightColor(BOOL bFocused) const { return m_clrHighlightRow[bFocused ? 0 : 1]; }
  void SetHighlightColors(COLORREF clrFocused, COLORREF clrUnfocused) {
    m_clrHighlightRow[0] = clrFocused;
    m_clrHighlightRow[1] = clrUnfocused;
  }

  void FillRow(CDC* pDC, CXTPReportRow* pRow, CRect rcRow) override;
  int GetHeaderTextAlignment(CXTPReportColumn* pColumn) override;

  BOOL m_bHeaderAlignByColumn = FALSE;
  COLORREF m_clrRowBack[2];
  COLORREF m_clrHighlightRow[2];
  COLORREF m_clrHeaderLine;
};

// A column made by class name and set up with SetInfo.
class CDatReportCol : public CXTPReportColumn {
  DECLARE_DYNCREATE(CDatReportCol)
 public:
  CDatReportCol();
  // Item index, caption, width, then: alignment (DT_LEFT, DT_CENTER,
  // DT_RIGHT), icon id (-1 none), automatic sizing, minimum width, sortable,
  // resizable, draggable. The column is visible.
  virtual void SetInfo(int nItemIndex, LPCTSTR lpszCaption, int nWidth, int nAlignment = DT_LEFT,
                       int nIconID = XTP_REPORT_NOICON, BOOL bAutoSize = FALSE, int nMinWidth = 5,
                       BOOL bSortable = FALSE, BOOL bResizable = TRUE, BOOL bAllowDrag = FALSE);
};

class CKotReportCol : public CDatReportCol {
  DECLARE_DYNCREATE(CKotReportCol)
 public:
  CKotReportCol() = default;
};

// A row whose cells show their tooltip, or their caption when it does not
// fit the cell.
class CDatReportRow : public CXTPReportRow {
  DECLARE_DYNCREATE(CDatReportRow)
 public:
  CDatReportRow() = default;
  INT_PTR OnToolHitTest(CPoint point, TOOLINFO* pTI) override;
};

// A header that sorts a newly clicked column ascending or (SetAscendingFirst
// false) descending first. DoSortPre and DoSortPos bracket a mouse action:
// when it changed the sort, the row that had the focus is scrolled into view.
// DoSortReset drops the sort order and rebuilds the rows.
class CCustomReportHeader : public CXTPReportHeader {
  DECLARE_DYNAMIC(CCustomReportHeader)
 public:
  CCustomReportHeader(CXTPReportControl* pControl, CXTPReportColumns* pColumns);
  void DoSortPre();
  void DoSortPos();
  void DoSortReset();

 private:
  CXTPReportColumn* m_pPreSortColumn = nullptr;
  BOOL m_bPreSortIncreasing = TRUE;
  CXTPReportRecord* m_pPreFocusedRecord = nullptr;
};
