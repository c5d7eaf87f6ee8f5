// The report-list controls: a report control created in one call with the
// library's three layout numbers, that fits its column widths to its client
// width (AdjustColWidth), and a record for virtual mode that answers the
// text of any row.
#pragma once

#include <utility>
#include <vector>

#include "koReportBase/koReportBase.h"

// Starts the library: the report control's window class is registered, so
// that dialog templates may name it. TRUE when it is.
BOOL koReportInit();

// A record for virtual mode: the control asks it for the text of a row in
// a column (for measuring); the base answers the caption of its item.
class CStockTradeRec : public CXTPReportRecord {
  DECLARE_DYNCREATE(CStockTradeRec)
 public:
  CStockTradeRec() = default;
  virtual CString GetItemTextA(int nRow, int nItemIndex);
};

class CDatReportCtrl : public CXTPReportControl {
  DECLARE_DYNCREATE(CDatReportCtrl)
 public:
  CDatReportCtrl();

  // Creates the window. nMinColWidth: no column is dragged narrower;
  // nMinRowHeight: rows are at least this high; nDefColWidth: the width of a
  // column added with none. Automatic column sizing is off: the widths are
  // the columns' own until AdjustColWidth fits them. Rows come as
  // CDatReportRow and the paint manager is a CDatRepPaintMgr. The low word
  // of dwStyle is kept on the window; the control reads no bits of it.
  virtual BOOL Create(CWnd* pParentWnd, UINT nID, const RECT& rect, int nMinColWidth, int nMinRowHeight,
                      int nDefColWidth, DWORD dwStyle);
  using CXTPReportControl::Create;

  // Fits the visible columns to the client width. Each column's best width
  // is the widest of its caption (+ icon, + 27 with a sort triangle) and
  // its cells' captions, + 6 for resizable columns. Spare width goes to the
  // resizable columns in equal parts (the first ones one pixel more) when
  // bSpread; a deficit is taken from the listed columns (item index,
  // minimum width) in order until it is absorbed. Non-resizable columns
  // keep their widths.
  virtual void AdjustColWidth(BOOL bSpread, const std::vector<std::pair<int, int>>& arrMinWidths);
  virtual void AdjustColWidth(BOOL bSpread, int nItemIndex, int nMinWidth);
  // Removes every column (the records stay).
  virtual void Clear();

  CXTPReportRow* CreateRow() override;

 protected:
  // Best widths of the visible columns, by column index; empty when there
  // is nothing to measure.
  std::vector<int> BestWidths();
  void ApplyWidths(BOOL bSpread, const std::vector<std::pair<int, int>>& arrMinWidths);
};

class CKotReportCtrl : public CDatReportCtrl {
  DECLARE_DYNCREATE(CKotReportCtrl)
 public:
  CKotReportCtrl() = default;
};
