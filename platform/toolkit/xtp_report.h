// The report control: a list of records under a header of columns, with
// text, number, date-time and preview items, hyperlinks inside item texts,
// sorting by header clicks, grouping, single or multiple selection with a
// focused row, vertical and horizontal scroll bars, a virtual mode (one record drawn for
// n rows) and plain painting through the paint manager.
//
// Ownership: the control owns its columns, records, rows, header and paint
// manager. Records own their items; items own their hyperlinks.
//
// Notifications go to the parent as WM_NOTIFY with XTP_NM_REPORTRECORDITEM:
//   NM_CLICK, NM_DBLCLK, NM_RCLICK    row, item, column and point of a click
//   XTP_NM_REPORT_HYPERLINK (-54)     a click on hyperlink nHyperlink of pItem
//   XTP_NM_REPORT_SORTORDERCHANGED    a header click changed the sort (pColumn)
//   XTP_NM_REPORT_HEADER_RCLICK (-56) a click on the header (pColumn, pt)
//   XTP_NM_REPORT_SELCHANGED          the selection or the focused row changed
//   NM_RETURN (NMHDR)                 Enter on the focused row
// Points are in the control's client coordinates.
#pragma once

#include <memory>
#include <set>
#include <vector>

#include "afx.h"

class CXTPReportControl;
class CXTPReportColumn;
class CXTPReportColumns;
class CXTPReportRecord;
class CXTPReportRecords;
class CXTPReportRecordItem;
class CXTPReportRow;
class CXTPReportRows;
class CXTPReportHeader;
class CXTPReportPaintManager;

#define XTP_REPORT_NOICON (-1)
#define XTP_REPORT_COLOR_DEFAULT (COLORREF(-1))

#define XTP_NM_REPORT_SORTORDERCHANGED (NM_FIRST - 53)
#define XTP_NM_REPORT_HYPERLINK (NM_FIRST - 54)
#define XTP_NM_REPORT_HEADER_RCLICK (NM_FIRST - 56)
#define XTP_NM_REPORT_SELCHANGED (NM_FIRST - 58)

enum XTPReportGridStyle {
  xtpReportGridNoLines = 0,
  xtpReportGridSmallDots = 1,
  xtpReportGridLargeDots = 2,
  xtpReportGridDashes = 3,
  xtpReportGridSolid = 4,
};

struct XTP_NM_REPORTRECORDITEM {
  NMHDR hdr;
  CXTPReportRow* pRow;
  CXTPReportRecordItem* pItem;
  CXTPReportColumn* pColumn;
  int nHyperlink;  // -1 unless the notice is about a hyperlink
  POINT pt;
};

// What an item is drawn with: the control, the row, the column, the item,
// the cell rectangle and the text alignment (DT_ flags).
struct XTP_REPORTRECORDITEM_DRAWARGS {
  CDC* pDC = nullptr;
  CXTPReportControl* pControl = nullptr;
  CXTPReportRow* pRow = nullptr;
  CXTPReportColumn* pColumn = nullptr;
  CXTPReportRecordItem* pItem = nullptr;
  CRect rcItem;
  int nTextAlign = DT_LEFT;
};

// How an item looks: font, colours (XTP_REPORT_COLOR_DEFAULT: the row's),
// and the text drawn (starts as the item's caption).
struct XTP_REPORTRECORDITEM_METRICS {
  CFont* pFont = nullptr;
  COLORREF clrForeground = XTP_REPORT_COLOR_DEFAULT;
  COLORREF clrBackground = XTP_REPORT_COLOR_DEFAULT;
  CString strText;
};

struct XTP_REPORTRECORDITEM_CLICKARGS {
  CXTPReportControl* pControl = nullptr;
  CXTPReportRow* pRow = nullptr;
  CXTPReportColumn* pColumn = nullptr;
  CXTPReportRecordItem* pItem = nullptr;
  CRect rcItem;
  CPoint ptClient;
};

// A hyperlink over a byte range of an item's text; the hot spot is where it
// was last drawn (client coordinates).
class CXTPReportHyperlink : public CObject {
 public:
  CXTPReportHyperlink(int nHyperTextBegin = 0, int nHyperTextLen = 0)
      : m_nHyperTextBegin(nHyperTextBegin), m_nHyperTextLen(nHyperTextLen) {}
  int m_nHyperTextBegin;
  int m_nHyperTextLen;
  CRect m_rcHyperSpot;
};

// ---- Items ----

class CXTPReportRecordItem : public CCmdTarget {
  DECLARE_DYNCREATE(CXTPReportRecordItem)
 public:
  CXTPReportRecordItem();
  ~CXTPReportRecordItem() override;

  // The text shown for the item (the base: its caption text or the format).
  virtual CString GetCaption(CXTPReportColumn* pColumn);
  void SetCaption(LPCTSTR lpszCaption) { m_strCaption = lpszCaption; }
  void SetFormatString(LPCTSTR lpszFormat) { m_strFormatString = lpszFormat; }
  CString GetFormatString() const { return m_strFormatString; }

  // Draws the item's cell (background, caption); answers 0.
  virtual int Draw(XTP_REPORTRECORDITEM_DRAWARGS* pDrawArgs);
  // Draws the caption text (with hyperlinks) in the metrics' colour.
  virtual void OnDrawCaption(XTP_REPORTRECORDITEM_DRAWARGS* pDrawArgs, XTP_REPORTRECORDITEM_METRICS* pMetrics);
  // Fills the metrics from the item's own colours, font and bold flag; the
  // record's metrics come first.
  virtual void GetItemMetrics(XTP_REPORTRECORDITEM_DRAWARGS* pDrawArgs, XTP_REPORTRECORDITEM_METRICS* pMetrics);
  // Negative, 0 or positive as this item sorts before, with or after pItem.
  virtual int Compare(CXTPReportColumn* pColumn, CXTPReportRecordItem* pItem);
  // Group rows: caption of the group this item belongs to (a string-table
  // id when GetGroupCaptionID answers one, else the caption).
  virtual CString GetGroupCaption(CXTPReportColumn* pColumn);
  virtual int GetGroupCaptionID(CXTPReportColumn* pColumn);
  virtual int CompareGroupCaption(CXTPReportColumn* pColumn, CXTPReportRecordItem* pItem);

  // Click inside the item: a hit hyperlink is notified (XTP_NM_REPORT_HYPERLINK).
  virtual void OnClick(XTP_REPORTRECORDITEM_CLICKARGS* pClickArgs);
  virtual void OnDblClick(XTP_REPORTRECORDITEM_CLICKARGS* pClickArgs);
  // Mouse over the item: the hand cursor over a hyperlink.
  virtual void OnMouseMove(UINT nFlags, CPoint point, CXTPReportControl* pControl);

  // Hyperlinks (owned).
  CXTPReportHyperlink* AddHyperlink(CXTPReportHyperlink* pHyperlink);
  int GetHyperlinksCount() const { return int(m_arrHyperlinks.size()); }
  CXTPReportHyperlink* GetHyperlinkAt(int nIndex) const;
  void RemoveHyperlinks();
  // Index of the hyperlink whose hot spot holds the point, or -1.
  int HitTestHyperlink(CPoint ptClick) const;

  void SetTooltip(LPCTSTR lpszTooltip) { m_strTooltip = lpszTooltip; }
  virtual CString GetTooltip() const { return m_strTooltip; }
  void SetTextColor(COLORREF clr) { m_clrText = clr; }
  COLORREF GetTextColor() const { return m_clrText; }
  void SetBackgroundColor(COLORREF clr) { m_clrBackground = clr; }
  COLORREF GetBackgroundColor() const { return m_clrBackground; }
  void SetBold(BOOL bBold = TRUE) { m_bBold = bBold; }
  BOOL IsBold() const { return m_bBold; }
  void SetEditable(BOOL bEditable = TRUE) { m_bEditable = bEditable; }
  BOOL IsEditable() const { return m_bEditable; }
  void SetFocusable(BOOL bFocusable) { m_bFocusable = bFocusable; }
  BOOL IsFocusable() const { return m_bFocusable; }
  void SetItemData(DWORD_PTR dwData) { m_dwData = dwData; }
  DWORD_PTR GetItemData() const { return m_dwData; }

  CXTPReportRecord* GetRecord() const { return m_pRecord; }
  // Position among the record's items (-1 for the preview item).
  int GetIndex() const;
  virtual BOOL IsPreviewItem() const { return FALSE; }

 protected:
  friend class CXTPReportRecord;
  CXTPReportRecord* m_pRecord = nullptr;
  CString m_strCaption;
  CString m_strFormatString = "%s";
  CString m_strTooltip;
  COLORREF m_clrText = XTP_REPORT_COLOR_DEFAULT;
  COLORREF m_clrBackground = XTP_REPORT_COLOR_DEFAULT;
  BOOL m_bBold = FALSE;
  BOOL m_bEditable = TRUE;
  BOOL m_bFocusable = TRUE;
  DWORD_PTR m_dwData = 0;
  std::vector<CXTPReportHyperlink*> m_arrHyperlinks;
};

class CXTPReportRecordItemText : public CXTPReportRecordItem {
  DECLARE_DYNCREATE(CXTPReportRecordItemText)
 public:
  explicit CXTPReportRecordItemText(LPCTSTR szText = "");
  CString GetCaption(CXTPReportColumn* pColumn) override;
  int Compare(CXTPReportColumn* pColumn, CXTPReportRecordItem* pItem) override;
  void SetValue(LPCTSTR szText) { m_strText = szText; }
  CString GetValue() const { return m_strText; }

 protected:
  CString m_strText;
};

// A number shown through a printf format ("%0.f" by default), sorted by value.
class CXTPReportRecordItemNumber : public CXTPReportRecordItem {
  DECLARE_DYNCREATE(CXTPReportRecordItemNumber)
 public:
  explicit CXTPReportRecordItemNumber(double dValue = 0, LPCTSTR strFormat = "%0.f");
  CString GetCaption(CXTPReportColumn* pColumn) override;
  int Compare(CXTPReportColumn* pColumn, CXTPReportRecordItem* pItem) override;
  void SetValue(double dValue) { m_dValue = dValue; }
  double GetValue() const { return m_dValue; }

 protected:
  double m_dValue;
};

// A date and time shown with a strftime format ("%Y/%m/%d %H:%M:%S" by
// default), sorted by time.
class CXTPReportRecordItemDateTime : public CXTPReportRecordItem {
  DECLARE_DYNCREATE(CXTPReportRecordItemDateTime)
 public:
  CXTPReportRecordItemDateTime();
  explicit CXTPReportRecordItemDateTime(COleDateTime odtValue);
  CString GetCaption(CXTPReportColumn* pColumn) override;
  int Compare(CXTPReportColumn* pColumn, CXTPReportRecordItem* pItem) override;
  void SetValue(COleDateTime odtValue) { m_odtValue = odtValue; }
  COleDateTime GetValue() const { return m_odtValue; }

 protected:
  COleDateTime m_odtValue;
};

// The text drawn under a record's cells across the row when the control's
// preview mode is on. Lines break at CR LF and the text wraps; hyperlinks
// count bytes of the whole preview text.
class CXTPReportRecordItemPreview : public CXTPReportRecordItem {
  DECLARE_DYNCREATE(CXTPReportRecordItemPreview)
 public:
  explicit CXTPReportRecordItemPreview(LPCTSTR szPreviewText = "");
  CString GetCaption(CXTPReportColumn* pColumn) override;
  void OnDrawCaption(XTP_REPORTRECORDITEM_DRAWARGS* pDrawArgs, XTP_REPORTRECORDITEM_METRICS* pMetrics) override;
  BOOL IsPreviewItem() const override { return TRUE; }
  void SetPreviewText(LPCTSTR szText) { m_strPreviewText = szText; }
  CString GetPreviewText() const { return m_strPreviewText; }
  // Height of the preview for the given width (the paint manager's line cap applies).
  virtual int GetPreviewHeight(CDC* pDC, CXTPReportRow* pRow, int nWidth);

 protected:
  CString m_strPreviewText;
};

// ---- Records ----

class CXTPReportRecord : public CCmdTarget {
  DECLARE_DYNCREATE(CXTPReportRecord)
 public:
  CXTPReportRecord();
  ~CXTPReportRecord() override;

  CXTPReportRecordItem* AddItem(CXTPReportRecordItem* pItem);
  int GetItemCount() const { return int(m_arrItems.size()); }
  CXTPReportRecordItem* GetItem(int nIndex) const;
  // The item shown in a column (the column's item index).
  CXTPReportRecordItem* GetItem(CXTPReportColumn* pColumn) const;
  int IndexOf(const CXTPReportRecordItem* pItem) const;
  void RemoveAll();

  void SetPreviewItem(CXTPReportRecordItemPreview* pItemPreview);
  CXTPReportRecordItemPreview* GetItemPreview() const { return m_pPreviewItem; }

  // Row look: called for every cell before the item's own metrics.
  virtual void GetItemMetrics(XTP_REPORTRECORDITEM_DRAWARGS* pDrawArgs, XTP_REPORTRECORDITEM_METRICS* pItemMetrics);

  // Position in the control's record list (-1 when in none).
  int GetIndex() const { return m_nIndex; }
  BOOL IsVisible() const { return m_bVisible; }
  void SetVisible(BOOL bVisible) { m_bVisible = bVisible; }
  CXTPReportRecords* GetRecords() const { return m_pRecords; }

 protected:
  friend class CXTPReportRecords;
  std::vector<CXTPReportRecordItem*> m_arrItems;
  CXTPReportRecordItemPreview* m_pPreviewItem = nullptr;
  CXTPReportRecords* m_pRecords = nullptr;
  int m_nIndex = -1;
  BOOL m_bVisible = TRUE;
};

// Removing records drops the control's rows first (until the next
// Populate the control shows none), so no row is left on a deleted record.
class CXTPReportRecords : public CCmdTarget {
 public:
  explicit CXTPReportRecords(CXTPReportControl* pControl = nullptr) : m_pControl(pControl) {}
  ~CXTPReportRecords() override;
  CXTPReportRecord* Add(CXTPReportRecord* pRecord);
  int GetCount() const { return int(m_arrRecords.size()); }
  CXTPReportRecord* GetAt(int nIndex) const;
  void RemoveAt(int nIndex);
  void RemoveAll();

 protected:
  void Reindex(int nFrom);
  CXTPReportControl* m_pControl;
  std::vector<CXTPReportRecord*> m_arrRecords;
};

// ---- Columns ----

class CXTPReportColumnOrder {
 public:
  explicit CXTPReportColumnOrder(CXTPReportColumns* pColumns) : m_pColumns(pColumns) {}
  int Add(CXTPReportColumn* pColumn);
  int Add(CXTPReportColumn* pColumn, BOOL bSortIncreasing);
  void InsertAt(int nIndex, CXTPReportColumn* pColumn);
  CXTPReportColumn* GetAt(int nIndex) const;
  int GetCount() const { return int(m_arrColumns.size()); }
  int IndexOf(const CXTPReportColumn* pColumn) const;
  void RemoveAt(int nIndex);
  void Remove(CXTPReportColumn* pColumn);
  void Clear() { m_arrColumns.clear(); }

 private:
  CXTPReportColumns* m_pColumns;
  std::vector<CXTPReportColumn*> m_arrColumns;
};

class CXTPReportColumn : public CCmdTarget {
  DECLARE_DYNCREATE(CXTPReportColumn)
 public:
  CXTPReportColumn();
  CXTPReportColumn(int nItemIndex, LPCTSTR strName, int nWidth, BOOL bAutoSize = TRUE,
                   int nIconID = XTP_REPORT_NOICON, BOOL bSortable = TRUE, BOOL bVisible = TRUE);
  ~CXTPReportColumn() override;

  int GetItemIndex() const { return m_nItemIndex; }
  void SetItemIndex(int nItemIndex) { m_nItemIndex = nItemIndex; }
  // Position in the control's column list.
  int GetIndex() const;
  CString GetCaption() const { return m_strName; }
  void SetCaption(LPCTSTR strCaption) { m_strName = strCaption; }
  // Width shown (after automatic sizing); SetWidth sets the column's own width.
  int GetWidth() const { return m_nCurrentWidth; }
  void SetWidth(int nWidth);
  int GetMinWidth() const { return m_nMinWidth; }
  void SetMinWidth(int nMinWidth) { m_nMinWidth = nMinWidth; }
  BOOL GetAutoSize() const { return m_bAutoSize; }
  void SetAutoSize(BOOL bAutoSize) { m_bAutoSize = bAutoSize; }
  int GetIconID() const { return m_nIconID; }
  void SetIconID(int nIconID) { m_nIconID = nIconID; }
  BOOL IsVisible() const { return m_bVisible; }
  void SetVisible(BOOL bVisible = TRUE);
  BOOL IsSortable() const { return m_bSortable; }
  void SetSortable(BOOL bSortable) { m_bSortable = bSortable; }
  BOOL IsSortedIncreasing() const { return m_bSortIncreasing; }
  void SetSortIncreasing(BOOL bSortIncreasing) { m_bSortIncreasing = bSortIncreasing; }
  // In the sort order / in the group order.
  BOOL IsSorted() const;
  BOOL IsGrouped() const;
  BOOL IsResizable() const { return m_bIsResizable; }
  void EnableResize(BOOL bIsResizable) { m_bIsResizable = bIsResizable; }
  BOOL IsEditable() const { return m_bEditable; }
  void SetEditable(BOOL bEditable = TRUE) { m_bEditable = bEditable; }
  BOOL IsAllowDrag() const { return m_bAllowDrag; }
  void SetAllowDrag(BOOL bAllowDrag) { m_bAllowDrag = bAllowDrag; }
  // DT_LEFT, DT_CENTER or DT_RIGHT for the cells and for the caption.
  int GetAlignment() const { return m_nAlignment; }
  void SetAlignment(int nAlignment) { m_nAlignment = nAlignment; }
  int GetHeaderAlignment() const { return m_nHeaderAlignment < 0 ? m_nAlignment : m_nHeaderAlignment; }
  void SetHeaderAlignment(int nAlignment) { m_nHeaderAlignment = nAlignment; }
  // Whether the header shows the sort triangle (the column is sorted).
  BOOL HasSortTriangle() const { return IsSorted(); }
  void SetTooltip(LPCTSTR lpszTooltip) { m_strTooltip = lpszTooltip; }
  CString GetTooltip() const { return m_strTooltip; }
  // Header rectangle of the last layout (client coordinates).
  CRect GetRect() const { return m_rcColumn; }
  int GetIndent() const { return m_nIndent; }
  CXTPReportColumns* GetColumns() const { return m_pColumns; }
  CXTPReportControl* GetControl() const;

 protected:
  friend class CXTPReportColumns;
  friend class CXTPReportHeader;
  friend class CXTPReportControl;
  CXTPReportColumns* m_pColumns = nullptr;
  int m_nItemIndex = 0;
  CString m_strName;
  int m_nWidth = 0;         // the column's own width
  int m_nCurrentWidth = 0;  // width shown
  int m_nMinWidth = 10;
  BOOL m_bAutoSize = TRUE;
  int m_nIconID = XTP_REPORT_NOICON;
  BOOL m_bVisible = TRUE;
  BOOL m_bSortable = TRUE;
  BOOL m_bSortIncreasing = TRUE;
  BOOL m_bIsResizable = TRUE;
  BOOL m_bEditable = TRUE;
  BOOL m_bAllowDrag = TRUE;
  int m_nAlignment = DT_LEFT;
  int m_nHeaderAlignment = -1;
  int m_nIndent = 0;
  CString m_strTooltip;
  CRect m_rcColumn;
};

class CXTPReportColumns : public CCmdTarget {
 public:
  explicit CXTPReportColumns(CXTPReportControl* pControl);
  ~CXTPReportColumns() override;
  void Add(CXTPReportColumn* pColumn);
  void Remove(CXTPReportColumn* pColumn);
  void Clear();
  int GetCount() const { return int(m_arrColumns.size()); }
  CXTPReportColumn* GetAt(int nIndex) const;
  int IndexOf(const CXTPReportColumn* pColumn) const;
  // The column showing item index nItemIndex, or null.
  CXTPReportColumn* Find(int nItemIndex) const;
  int GetVisibleColumnsCount() const;
  CXTPReportColumn* GetFirstVisibleColumn() const;
  CXTPReportColumn* GetLastVisibleColumn() const;
  // The column becomes the only sort column.
  void SetSortColumn(CXTPReportColumn* pColumn, BOOL bIncreasing);
  void ResetSortOrder() { m_sortOrder.Clear(); }
  CXTPReportColumnOrder* GetSortOrder() { return &m_sortOrder; }
  CXTPReportColumnOrder* GetGroupsOrder() { return &m_groupsOrder; }
  CXTPReportHeader* GetReportHeader() const;
  CXTPReportControl* GetControl() const { return m_pControl; }

 private:
  CXTPReportControl* m_pControl;
  std::vector<CXTPReportColumn*> m_arrColumns;
  CXTPReportColumnOrder m_sortOrder{this};
  CXTPReportColumnOrder m_groupsOrder{this};
};

// ---- Rows ----

class CXTPReportRows;

class CXTPReportRow : public CCmdTarget {
  DECLARE_DYNCREATE(CXTPReportRow)
 public:
  CXTPReportRow();
  ~CXTPReportRow() override;
  void InitRow(CXTPReportControl* pControl, CXTPReportRecord* pRecord);

  CXTPReportRecord* GetRecord() const { return m_pRecord; }
  CXTPReportRow* GetParentRow() const { return m_pParentRow; }
  CXTPReportControl* GetControl() const { return m_pControl; }
  // Position in the control's list of shown rows (-1 when not shown).
  int GetIndex() const { return m_nIndex; }
  virtual BOOL IsGroupRow() const { return FALSE; }
  BOOL HasChildren() const;
  CXTPReportRows* GetChilds();
  void AddChild(CXTPReportRow* pRow);
  int GetTreeDepth() const;
  BOOL IsExpanded() const { return m_bExpanded; }
  virtual void SetExpanded(BOOL bExpanded);
  BOOL IsSelected() const;
  void SetSelected(BOOL bSelected);
  BOOL IsFocused() const;
  // Rectangle of the last paint (client coordinates; empty when not drawn).
  CRect GetRect() const { return m_rcRow; }

  virtual int GetHeight(CDC* pDC, int nWidth);
  virtual void Draw(CDC* pDC, CRect rcRow, int nLeftOffset);
  virtual void GetItemMetrics(XTP_REPORTRECORDITEM_DRAWARGS* pDrawArgs, XTP_REPORTRECORDITEM_METRICS* pMetrics);
  // Item under a point of the row (null outside the cells) and, on request,
  // its column and cell rectangle.
  virtual CXTPReportRecordItem* HitTest(CPoint ptPoint, CRect* pRectItem = nullptr,
                                        CXTPReportColumn** ppColumn = nullptr) const;
  CRect GetItemRect(CXTPReportRecordItem* pItem) const;
  // Tooltip of the item under the point: fills pTI and answers an id, or -1.
  virtual INT_PTR OnToolHitTest(CPoint point, TOOLINFO* pTI);
  virtual void OnClick(CPoint ptClicked);
  virtual void OnDblClick(CPoint ptClicked);

 protected:
  friend class CXTPReportControl;
  void DrawPreview(CDC* pDC, CRect rcPreview);
  CXTPReportControl* m_pControl = nullptr;
  CXTPReportRecord* m_pRecord = nullptr;
  CXTPReportRow* m_pParentRow = nullptr;
  CXTPReportRows* m_pChilds = nullptr;
  int m_nIndex = -1;
  BOOL m_bExpanded = TRUE;
  CRect m_rcRow;
  CRect m_rcPreview;
};

// A heading row over the rows of one group.
class CXTPReportGroupRow : public CXTPReportRow {
 public:
  explicit CXTPReportGroupRow(LPCTSTR strGroupText = "") : m_strGroupText(strGroupText) {}
  BOOL IsGroupRow() const override { return TRUE; }
  CString GetCaption() const { return m_strGroupText; }
  int GetHeight(CDC* pDC, int nWidth) override;
  void Draw(CDC* pDC, CRect rcRow, int nLeftOffset) override;
  CXTPReportRecordItem* HitTest(CPoint ptPoint, CRect* pRectItem = nullptr,
                                CXTPReportColumn** ppColumn = nullptr) const override;
  INT_PTR OnToolHitTest(CPoint, TOOLINFO*) override { return -1; }
  void OnClick(CPoint ptClicked) override;

 protected:
  CString m_strGroupText;
};

class CXTPReportRows : public CCmdTarget {
 public:
  explicit CXTPReportRows(bool bOwns = false) : m_bOwns(bOwns) {}
  ~CXTPReportRows() override { Clear(); }
  int GetCount() const { return int(m_arrRows.size()); }
  CXTPReportRow* GetAt(int nIndex) const;
  int Add(CXTPReportRow* pRow);
  void Clear();
  // The row of a record, or null.
  CXTPReportRow* Find(CXTPReportRecord* pRecord) const;

 private:
  bool m_bOwns;
  std::vector<CXTPReportRow*> m_arrRows;
};

class CXTPReportSelectedRows {
 public:
  explicit CXTPReportSelectedRows(CXTPReportControl* pControl) : m_pControl(pControl) {}
  int GetCount() const;
  CXTPReportRow* GetAt(int nIndex) const;
  BOOL Contains(const CXTPReportRow* pRow) const;
  void Select(CXTPReportRow* pRow);
  void Add(CXTPReportRow* pRow);
  void Remove(CXTPReportRow* pRow);
  void Clear();

 private:
  friend class CXTPReportControl;
  CXTPReportControl* m_pControl;
  std::set<CXTPReportRecord*> m_arrRecords;  // by record, so that a populate keeps them
  std::set<int> m_arrVirtual;                 // row indices in virtual mode
};

// ---- Header ----

class CXTPReportHeader : public CCmdTarget {
  DECLARE_DYNAMIC(CXTPReportHeader)
 public:
  CXTPReportHeader(CXTPReportControl* pControl, CXTPReportColumns* pColumns);
  ~CXTPReportHeader() override = default;

  virtual void Draw(CDC* pDC, CRect rcHeader, int nLeftOffset);
  virtual void DrawGroupByControl(CDC* pDC, CRect rcGroupBy);
  // Lays the visible columns out across the given width (automatic sizing).
  virtual void AdjustColumnsWidth(int nTotalWidth);
  // Sum of the shown widths of the visible columns.
  int GetWidth() const;
  // The column under a point of the header, or null.
  CXTPReportColumn* HitTest(CPoint ptPoint) const;
  // The resizable column whose right edge is within 3 pixels of the point.
  CXTPReportColumn* HitTestDivider(CPoint ptPoint) const;

  virtual void OnLButtonDown(CPoint point);
  virtual void OnLButtonUp(UINT nFlags, CPoint point);
  virtual void OnMouseMove(UINT nFlags, CPoint point);
  // A click on a sortable column: the first click sorts it (ascending, or
  // descending when ascending-first is off), the next reverses it.
  virtual void OnColumnClick(CXTPReportColumn* pColumn);
  BOOL IsDragging() const { return m_pResizeColumn != nullptr; }
  void CancelMouseMode() { m_pResizeColumn = nullptr; m_pPressedColumn = nullptr; }

  void SetAutoColumnSizing(BOOL bAutoColumnSizing) { m_bAutoColumnSizing = bAutoColumnSizing; }
  BOOL IsAutoColumnSizing() const { return m_bAutoColumnSizing; }
  void SetAscendingFirst(bool bAscendingFirst) { m_bAscendingFirst = bAscendingFirst; }
  bool IsAscendingFirst() const { return m_bAscendingFirst; }
  void AllowColumnSort(BOOL bAllow) { m_bAllowColumnSort = bAllow; }
  CXTPReportControl* GetControl() const { return m_pControl; }
  CXTPReportColumns* GetColumns() const { return m_pColumns; }

 protected:
  CXTPReportControl* m_pControl;
  CXTPReportColumns* m_pColumns;
  BOOL m_bAutoColumnSizing = TRUE;
  bool m_bAscendingFirst = true;
  BOOL m_bAllowColumnSort = TRUE;
  CXTPReportColumn* m_pResizeColumn = nullptr;
  int m_nResizeStartX = 0;
  int m_nResizeStartWidth = 0;
  CXTPReportColumn* m_pPressedColumn = nullptr;
};

// ---- Paint manager ----

class CXTPReportPaintManager : public CCmdTarget {
  DECLARE_DYNCREATE(CXTPReportPaintManager)
 public:
  CXTPReportPaintManager();
  ~CXTPReportPaintManager() override = default;

  virtual void SetTextFont(LOGFONT& lf);
  virtual void SetCaptionFont(LOGFONT& lf);
  // Metrics from the fonts: row, header and group-row heights.
  virtual void RefreshMetrics();
  virtual int GetRowHeight(CDC* pDC, CXTPReportRow* pRow);
  virtual int GetHeaderHeight();
  virtual int GetGroupRowHeight();
  virtual COLORREF GetControlBackColor(CXTPReportControl* pControl);

  virtual void FillRow(CDC* pDC, CXTPReportRow* pRow, CRect rcRow);
  virtual void FillItemShade(CDC* pDC, CRect rcItem);
  virtual void FillHeaderControl(CDC* pDC, CRect rcHeader);
  virtual void DrawColumn(CDC* pDC, CXTPReportColumn* pColumn, CXTPReportHeader* pHeader, CRect rcColumn,
                          BOOL bDrawExternal = FALSE);
  virtual void DrawSortTriangle(CDC* pDC, CRect rcTriangle, BOOL bAscending);
  virtual void DrawGroupRow(CDC* pDC, CXTPReportGroupRow* pRow, CRect rcRow);
  virtual void DrawGrid(CDC* pDC, BOOL bVertical, CRect rc);
  virtual void DrawFocusedRow(CDC* pDC, CRect rcRow);
  virtual void DrawNoItems(CDC* pDC, const CRect& rcClient);
  // Alignment of a column's caption in the header (DT_LEFT, DT_CENTER, DT_RIGHT).
  virtual int GetHeaderTextAlignment(CXTPReportColumn* pColumn);
  // Draws an item's caption in the metrics' colour with its hyperlinks.
  virtual void DrawItemCaption(XTP_REPORTRECORDITEM_DRAWARGS* pDrawArgs, XTP_REPORTRECORDITEM_METRICS* pMetrics);
  // Draws text into rc: lines break at CR LF; the byte ranges of the
  // hyperlinks are drawn in the hyperlink colour, underlined, and their hot
  // spots stored. Without hyperlinks a single line is cut with an ellipsis.
  void DrawTextWithLinks(CDC* pDC, CXTPReportRecordItem* pItem, const CString& strText, CRect rc, UINT nFormat,
                         BOOL bSelectedFocused);

  CFont m_fontText;
  CFont m_fontBoldText;
  CFont m_fontCaption;
  COLORREF m_clrControlBack;
  COLORREF m_clrWindowText;
  COLORREF m_clrHighlight;
  COLORREF m_clrHighlightText;
  COLORREF m_clrSelectedRow;      // selection when the control has no focus
  COLORREF m_clrSelectedRowText;
  COLORREF m_clrHeaderControl;
  COLORREF m_clrCaptionText;
  COLORREF m_clrControlDark;      // header lines
  COLORREF m_clrGridLine;
  COLORREF m_clrHyper;
  COLORREF m_clrHyperSelected;
  COLORREF m_clrPreviewText;
  COLORREF m_clrGroupShadeBack;
  COLORREF m_clrGroupRowText;
  int m_nMaxPreviewLines = 0;  // 0: no limit
  int m_nPreviewIndent = 10;
  CString m_strSortBy;         // label of the group-by area
  CString m_strNoItems;        // shown in an empty report
  BOOL m_bShadeGroupHeadings = FALSE;
  BOOL m_bGroupRowTextBold = FALSE;
  XTPReportGridStyle m_verticalGridStyle = xtpReportGridNoLines;
  XTPReportGridStyle m_horizontalGridStyle = xtpReportGridSolid;

 protected:
  int m_nRowHeight = 18;
  int m_nHeaderHeight = 20;
  int m_nGroupRowHeight = 24;
};

// ---- The control ----

class CXTPReportControl : public CWnd {
  DECLARE_DYNCREATE(CXTPReportControl)
 public:
  CXTPReportControl();
  ~CXTPReportControl() override;

  // Registers the control's window class "XTPReport" (the program's module
  // when null); TRUE when it is registered.
  static BOOL RegisterWindowClass(HINSTANCE hInstance = nullptr);
  virtual BOOL Create(DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID,
                      CCreateContext* pContext = nullptr);

  // Columns and records (the control takes ownership).
  CXTPReportColumn* AddColumn(CXTPReportColumn* pColumn);
  CXTPReportRecord* AddRecord(CXTPReportRecord* pRecord);
  CXTPReportColumns* GetColumns() const { return m_pColumns; }
  CXTPReportRecords* GetRecords() const { return m_pRecords; }
  // The rows shown (group rows and the rows of expanded groups), in order.
  CXTPReportRows* GetRows() const { return m_pRows; }
  CXTPReportSelectedRows* GetSelectedRows() { return &m_selectedRows; }
  CXTPReportPaintManager* GetPaintManager() const { return m_pPaintManager; }
  // Installs a paint manager (owned; the previous one is deleted).
  void SetPaintManager(CXTPReportPaintManager* pPaintManager);
  CXTPReportHeader* GetReportHeader() const { return m_pReportHeader; }
  // Installs a header (owned; the previous one is deleted).
  void SetReportHeader(CXTPReportHeader* pReportHeader);

  // Rebuilds the rows from the records: filters hidden records, sorts by
  // the sort order, groups by the group order, keeps the focused and
  // selected records; then lays out and redraws.
  virtual void Populate();
  // Redraws and re-lays out without rebuilding the rows.
  void RedrawControl();
  void AdjustLayout();
  void AdjustScrollBars();
  // Horizontal scrolling (pixels) when the columns are wider than the client.
  int GetLeftOffset() const { return m_nLeftOffset; }
  void SetLeftOffset(int nOffset);
  void BeginUpdate();
  void EndUpdate();
  void ExpandAll(BOOL bRecursive = FALSE);
  void CollapseAll();

  // Virtual mode: nCount rows all drawn from one record (owned).
  void SetVirtualMode(CXTPReportRecord* pVirtualRecord, int nCount);
  BOOL IsVirtualMode() const { return m_pVirtualRecord != nullptr; }

  void ShowHeader(BOOL bShow = TRUE);
  BOOL IsHeaderVisible() const { return m_bHeaderVisible; }
  void ShowGroupBy(BOOL bEnable = TRUE);
  BOOL IsGroupByVisible() const { return m_bGroupByEnabled; }
  void EnablePreviewMode(BOOL bIsPreviewMode);
  BOOL IsPreviewMode() const { return m_bPreviewMode; }
  void SetMultipleSelection(BOOL bMultipleSelection) { m_bMultipleSelection = bMultipleSelection; }
  BOOL IsMultipleSelection() const { return m_bMultipleSelection; }
  void SetGridStyle(BOOL bVertical, XTPReportGridStyle gridStyle);
  void AllowEdit(BOOL bAllowEdit) { m_bAllowEdit = bAllowEdit; }
  BOOL IsAllowEdit() const { return m_bAllowEdit; }

  // Scrolling: the first row shown.
  int GetTopRowIndex() const { return m_nTopRow; }
  virtual void SetTopRow(int nIndex);
  // Scrolls so that the row is shown whole.
  void EnsureVisible(CXTPReportRow* pRow);
  // How many rows fit from the top row on; the largest top row.
  int GetPageRowCount();
  int GetMaxTopRow();

  CXTPReportRow* GetFocusedRow() const;
  // Moves the focus to a row; the selection follows unless Control is
  // held (multiple selection); Shift extends it from the anchor.
  void SetFocusedRow(CXTPReportRow* pRow, BOOL bShiftKey = FALSE, BOOL bControlKey = FALSE);
  // The row under a client point, or null.
  CXTPReportRow* HitTest(CPoint pt) const;

  CRect GetReportRectangle() const { return m_rcReportArea; }
  CRect GetHeaderRectangle() const { return m_rcHeaderArea; }

  // Sends WM_NOTIFY code with an XTP_NM_REPORTRECORDITEM to the parent.
  LRESULT SendMessageToParent(CXTPReportRow* pRow, CXTPReportRecordItem* pItem, CXTPReportColumn* pColumn,
                              UINT nMessage, CPoint* pPoint, int nHyperlink = -1);
  LRESULT SendNotifyMessage(UINT nMessage, NMHDR* pNMHDR = nullptr);

  // Parts of drawing the subclasses may use in their own OnDraw.
  virtual void OnDraw(CDC* pDC);
  void DrawRows(CDC* pDC, CRect& rcClient);
  virtual CXTPReportRow* CreateRow();
  virtual CXTPReportGroupRow* CreateGroupRow(LPCTSTR strCaption);
  // Compares two rows by the sort order (and group order first).
  virtual int CompareRows(CXTPReportRow* pRow1, CXTPReportRow* pRow2);

  INT_PTR OnToolHitTest(CPoint point, TOOLINFO* pTI) const override;

 protected:
  void ClearRows();
  void LayoutAreas(const CRect& rc);
  // Records are about to be deleted: no row may point at them.
  void OnRecordsRemoving();
  void BuildGroups(std::vector<CXTPReportRow*>& rows, int nGroupLevel, CXTPReportRow* pParent,
                   std::vector<CXTPReportRow*>& out);
  void RebuildShownRows();
  void AddShownRows(CXTPReportRow* pRow);
  void NotifySelChanged();
  void FocusRow(CXTPReportRow* pRow, BOOL bShiftKey, BOOL bControlKey, BOOL bEnsureVisible);
  void PressAt(UINT nFlags, CPoint point);
  int RowHeight(CDC* pDC, CXTPReportRow* pRow);

  afx_msg void OnPaint();
  afx_msg BOOL OnEraseBkgnd(CDC* pDC);
  afx_msg void OnSize(UINT nType, int cx, int cy);
  afx_msg void OnVScroll(UINT nSBCode, UINT nPos, CScrollBar* pScrollBar);
  afx_msg void OnHScroll(UINT nSBCode, UINT nPos, CScrollBar* pScrollBar);
  afx_msg BOOL OnMouseWheel(UINT nFlags, short zDelta, CPoint pt);
  afx_msg void OnLButtonDown(UINT nFlags, CPoint point);
  afx_msg void OnLButtonUp(UINT nFlags, CPoint point);
  afx_msg void OnLButtonDblClk(UINT nFlags, CPoint point);
  afx_msg void OnRButtonDown(UINT nFlags, CPoint point);
  afx_msg void OnRButtonUp(UINT nFlags, CPoint point);
  afx_msg void OnMouseMove(UINT nFlags, CPoint point);
  afx_msg void OnKeyDown(UINT nChar, UINT nRepCnt, UINT nFlags);
  afx_msg UINT OnGetDlgCode();
  afx_msg void OnSetFocus(CWnd* pOldWnd);
  afx_msg void OnKillFocus(CWnd* pNewWnd);
  afx_msg BOOL OnSetCursor(CWnd* pWnd, UINT nHitTest, UINT message);
  afx_msg void OnCaptureChanged(CWnd* pWnd);
  DECLARE_MESSAGE_MAP()

  friend class CXTPReportRow;
  friend class CXTPReportRecords;
  friend class CXTPReportSelectedRows;
  friend class CXTPReportHeader;

  CXTPReportColumns* m_pColumns;
  CXTPReportRecords* m_pRecords;
  CXTPReportRows* m_pRows;       // shown rows (not owned)
  CXTPReportRows* m_pPlainTree;  // top-level rows (owned, with their children)
  CXTPReportSelectedRows m_selectedRows{this};
  CXTPReportPaintManager* m_pPaintManager;
  CXTPReportHeader* m_pReportHeader;
  CXTPReportRecord* m_pVirtualRecord = nullptr;
  int m_nVirtualCount = 0;
  int m_nAnchorRow = -1;
  int m_nTopRow = 0;
  int m_nLeftOffset = 0;
  int m_nLockUpdateCount = 0;
  BOOL m_bHeaderVisible = TRUE;
  BOOL m_bGroupByEnabled = FALSE;
  BOOL m_bPreviewMode = FALSE;
  BOOL m_bMultipleSelection = TRUE;
  BOOL m_bAllowEdit = FALSE;
  BOOL m_bChanged = TRUE;      // set by changes, cleared by OnDraw
  BOOL m_bHasFocus = FALSE;    // the control has the keyboard focus
  CRect m_rcHeaderArea;
  CRect m_rcGroupByArea;
  CRect m_rcReportArea;
  CRect m_rcFooterArea;
  CXTPReportRow* m_pPressedRow = nullptr;
  int m_nFocusedRow = -1;       // index of the focused row among the shown rows
  int m_nMinRowHeight = 0;      // rows are at least this high
  int m_nMinColumnWidth = 0;    // no column is dragged narrower than this
  int m_nDefaultColumnWidth = 0;  // width of a column added without one
  BOOL m_bInLayout = FALSE;
};
