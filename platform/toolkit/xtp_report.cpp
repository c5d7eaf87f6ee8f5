#include "toolkit/xtp_report.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>

namespace {

const char kReportClass[] = "XTPReport";

BOOL CtrlDown() { return ::GetKeyState(VK_CONTROL) < 0; }
BOOL ShiftDown() { return ::GetKeyState(VK_SHIFT) < 0; }

int Sign(double d) { return d < 0 ? -1 : (d > 0 ? 1 : 0); }

}  // namespace

// ---------------------------------------------------------------- items

IMPLEMENT_DYNCREATE(CXTPReportRecordItem, CCmdTarget)

CXTPReportRecordItem::CXTPReportRecordItem() = default;

CXTPReportRecordItem::~CXTPReportRecordItem() { RemoveHyperlinks(); }

CString CXTPReportRecordItem::GetCaption(CXTPReportColumn*) { return m_strCaption; }

int CXTPReportRecordItem::GetIndex() const { return m_pRecord ? m_pRecord->IndexOf(this) : -1; }

CXTPReportHyperlink* CXTPReportRecordItem::AddHyperlink(CXTPReportHyperlink* pHyperlink) {
  if (pHyperlink) m_arrHyperlinks.push_back(pHyperlink);
  return pHyperlink;
}

CXTPReportHyperlink* CXTPReportRecordItem::GetHyperlinkAt(int nIndex) const {
  return nIndex >= 0 && nIndex < int(m_arrHyperlinks.size()) ? m_arrHyperlinks[nIndex] : nullptr;
}

void CXTPReportRecordItem::RemoveHyperlinks() {
  for (auto* h : m_arrHyperlinks) delete h;
  m_arrHyperlinks.clear();
}

int CXTPReportRecordItem::HitTestHyperlink(CPoint ptClick) const {
  for (int i = 0; i < int(m_arrHyperlinks.size()); ++i)
    if (m_arrHyperlinks[i]->m_rcHyperSpot.PtInRect(ptClick)) return i;
  return -1;
}

void CXTPReportRecordItem::GetItemMetrics(XTP_REPORTRECORDITEM_DRAWARGS* pDrawArgs,
                                          XTP_REPORTRECORDITEM_METRICS* pMetrics) {
  if (!pMetrics) return;
  if (m_clrText != XTP_REPORT_COLOR_DEFAULT) pMetrics->clrForeground = m_clrText;
  if (m_clrBackground != XTP_REPORT_COLOR_DEFAULT) pMetrics->clrBackground = m_clrBackground;
  if (m_bBold && pDrawArgs && pDrawArgs->pControl && pDrawArgs->pControl->GetPaintManager())
    pMetrics->pFont = &pDrawArgs->pControl->GetPaintManager()->m_fontBoldText;
}

int CXTPReportRecordItem::Draw(XTP_REPORTRECORDITEM_DRAWARGS* pDrawArgs) {
  if (!pDrawArgs || !pDrawArgs->pDC || !pDrawArgs->pControl) return 0;
  CXTPReportPaintManager* pm = pDrawArgs->pControl->GetPaintManager();
  XTP_REPORTRECORDITEM_METRICS metrics;
  metrics.pFont = &pm->m_fontText;
  metrics.strText = GetCaption(pDrawArgs->pColumn);
  if (pDrawArgs->pRow)
    pDrawArgs->pRow->GetItemMetrics(pDrawArgs, &metrics);
  else
    GetItemMetrics(pDrawArgs, &metrics);
  BOOL selected = pDrawArgs->pRow && pDrawArgs->pRow->IsSelected();
  BOOL focusedCtl = ::GetFocus() == pDrawArgs->pControl->GetSafeHwnd();
  if (metrics.clrBackground != XTP_REPORT_COLOR_DEFAULT && !selected)
    pDrawArgs->pDC->FillSolidRect(pDrawArgs->rcItem, metrics.clrBackground);
  if (metrics.clrForeground == XTP_REPORT_COLOR_DEFAULT || selected) {
    if (selected)
      metrics.clrForeground = focusedCtl ? pm->m_clrHighlightText : pm->m_clrSelectedRowText;
    else
      metrics.clrForeground = pm->m_clrWindowText;
  }
  OnDrawCaption(pDrawArgs, &metrics);
  return 0;
}

void CXTPReportRecordItem::OnDrawCaption(XTP_REPORTRECORDITEM_DRAWARGS* pDrawArgs,
                                         XTP_REPORTRECORDITEM_METRICS* pMetrics) {
  if (!pDrawArgs || !pMetrics || !pDrawArgs->pControl) return;
  pDrawArgs->pControl->GetPaintManager()->DrawItemCaption(pDrawArgs, pMetrics);
}

int CXTPReportRecordItem::Compare(CXTPReportColumn* pColumn, CXTPReportRecordItem* pItem) {
  if (!pItem) return 1;
  return GetCaption(pColumn).Compare(pItem->GetCaption(pColumn));
}

int CXTPReportRecordItem::GetGroupCaptionID(CXTPReportColumn*) { return 0; }

CString CXTPReportRecordItem::GetGroupCaption(CXTPReportColumn* pColumn) {
  int id = GetGroupCaptionID(pColumn);
  if (id > 0) {
    CString s;
    s.LoadString(UINT(id));
    return s;
  }
  return GetCaption(pColumn);
}

int CXTPReportRecordItem::CompareGroupCaption(CXTPReportColumn* pColumn, CXTPReportRecordItem* pItem) {
  if (!pItem) return 1;
  return GetGroupCaption(pColumn).Compare(pItem->GetGroupCaption(pColumn));
}

void CXTPReportRecordItem::OnClick(XTP_REPORTRECORDITEM_CLICKARGS* pClickArgs) {
  if (!pClickArgs || !pClickArgs->pControl) return;
  int link = HitTestHyperlink(pClickArgs->ptClient);
  if (link >= 0) {
    CPoint pt = pClickArgs->ptClient;
    pClickArgs->pControl->SendMessageToParent(pClickArgs->pRow, this, pClickArgs->pColumn, XTP_NM_REPORT_HYPERLINK,
                                              &pt, link);
  }
}

void CXTPReportRecordItem::OnDblClick(XTP_REPORTRECORDITEM_CLICKARGS*) {}

void CXTPReportRecordItem::OnMouseMove(UINT, CPoint point, CXTPReportControl*) {
  if (HitTestHyperlink(point) >= 0) ::SetCursor(::LoadCursor(nullptr, IDC_HAND));
}

IMPLEMENT_DYNCREATE(CXTPReportRecordItemText, CXTPReportRecordItem)

CXTPReportRecordItemText::CXTPReportRecordItemText(LPCTSTR szText) : m_strText(szText ? szText : "") {}

CString CXTPReportRecordItemText::GetCaption(CXTPReportColumn*) {
  if (!m_strCaption.IsEmpty()) return m_strCaption;
  if (m_strFormatString == "%s") return m_strText;
  CString s;
  s.Format(m_strFormatString, (LPCTSTR)m_strText);
  return s;
}

int CXTPReportRecordItemText::Compare(CXTPReportColumn* pColumn, CXTPReportRecordItem* pItem) {
  auto* other = dynamic_cast<CXTPReportRecordItemText*>(pItem);
  if (!other) return CXTPReportRecordItem::Compare(pColumn, pItem);
  return m_strText.Compare(other->m_strText);
}

IMPLEMENT_DYNCREATE(CXTPReportRecordItemNumber, CXTPReportRecordItem)

CXTPReportRecordItemNumber::CXTPReportRecordItemNumber(double dValue, LPCTSTR strFormat) : m_dValue(dValue) {
  m_strFormatString = strFormat ? strFormat : "%0.f";
}

CString CXTPReportRecordItemNumber::GetCaption(CXTPReportColumn*) {
  if (!m_strCaption.IsEmpty()) return m_strCaption;
  CString s;
  s.Format(m_strFormatString, m_dValue);
  return s;
}

int CXTPReportRecordItemNumber::Compare(CXTPReportColumn* pColumn, CXTPReportRecordItem* pItem) {
  auto* other = dynamic_cast<CXTPReportRecordItemNumber*>(pItem);
  if (!other) return CXTPReportRecordItem::Compare(pColumn, pItem);
  return Sign(m_dValue - other->m_dValue);
}

IMPLEMENT_DYNCREATE(CXTPReportRecordItemDateTime, CXTPReportRecordItem)

CXTPReportRecordItemDateTime::CXTPReportRecordItemDateTime() : m_odtValue(COleDateTime::GetCurrentTime()) {
  m_strFormatString = "%Y/%m/%d %H:%M:%S";
}

CXTPReportRecordItemDateTime::CXTPReportRecordItemDateTime(COleDateTime odtValue) : m_odtValue(odtValue) {
  m_strFormatString = "%Y/%m/%d %H:%M:%S";
}

CString CXTPReportRecordItemDateTime::GetCaption(CXTPReportColumn*) {
  if (!m_strCaption.IsEmpty()) return m_strCaption;
  if (m_odtValue.GetStatus() != COleDateTime::valid) return CString();
  return m_odtValue.Format((LPCSTR)m_strFormatString);
}

int CXTPReportRecordItemDateTime::Compare(CXTPReportColumn* pColumn, CXTPReportRecordItem* pItem) {
  auto* other = dynamic_cast<CXTPReportRecordItemDateTime*>(pItem);
  if (!other) return CXTPReportRecordItem::Compare(pColumn, pItem);
  if (m_odtValue < other->m_odtValue) return -1;
  if (other->m_odtValue < m_odtValue) return 1;
  return 0;
}

IMPLEMENT_DYNCREATE(CXTPReportRecordItemPreview, CXTPReportRecordItem)

CXTPReportRecordItemPreview::CXTPReportRecordItemPreview(LPCTSTR szPreviewText)
    : m_strPreviewText(szPreviewText ? szPreviewText : "") {}

CString CXTPReportRecordItemPreview::GetCaption(CXTPReportColumn*) { return m_strPreviewText; }

void CXTPReportRecordItemPreview::OnDrawCaption(XTP_REPORTRECORDITEM_DRAWARGS* pDrawArgs,
                                                XTP_REPORTRECORDITEM_METRICS* pMetrics) {
  if (!pDrawArgs || !pMetrics || !pDrawArgs->pDC || !pDrawArgs->pControl) return;
  CDC* pDC = pDrawArgs->pDC;
  CXTPReportPaintManager* pm = pDrawArgs->pControl->GetPaintManager();
  CFont* old = pDC->SelectObject(pMetrics->pFont ? pMetrics->pFont : &pm->m_fontText);
  pDC->SetTextColor(pMetrics->clrForeground);
  pDC->SetBkMode(TRANSPARENT);
  BOOL selFocused = pDrawArgs->pRow && pDrawArgs->pRow->IsSelected() &&
                    ::GetFocus() == pDrawArgs->pControl->GetSafeHwnd();
  if (GetHyperlinksCount() > 0 || (pDrawArgs->nTextAlign & DT_WORDBREAK) == 0) {
    pm->DrawTextWithLinks(pDC, this, pMetrics->strText, pDrawArgs->rcItem, DT_LEFT | DT_WORDBREAK, selFocused);
  } else {
    CRect rc = pDrawArgs->rcItem;
    pDC->DrawText(pMetrics->strText, &rc, DT_LEFT | DT_WORDBREAK | DT_NOPREFIX);
  }
  pDC->SelectObject(old);
}

int CXTPReportRecordItemPreview::GetPreviewHeight(CDC* pDC, CXTPReportRow* pRow, int nWidth) {
  if (m_strPreviewText.IsEmpty() || !pDC || !pRow || !pRow->GetControl()) return 0;
  CXTPReportPaintManager* pm = pRow->GetControl()->GetPaintManager();
  CFont* old = pDC->SelectObject(&pm->m_fontText);
  int lineH = pDC->GetTextExtent("9").cy;
  CRect rc(0, 0, std::max(nWidth - pm->m_nPreviewIndent - 4, 10), 0);
  pDC->DrawText(m_strPreviewText, &rc, DT_LEFT | DT_WORDBREAK | DT_NOPREFIX | DT_CALCRECT);
  pDC->SelectObject(old);
  int h = std::max(int(rc.Height()), lineH);
  if (pm->m_nMaxPreviewLines > 0) h = std::min(h, pm->m_nMaxPreviewLines * lineH);
  return h + 4;
}

// ---------------------------------------------------------------- records

IMPLEMENT_DYNCREATE(CXTPReportRecord, CCmdTarget)

CXTPReportRecord::CXTPReportRecord() = default;

CXTPReportRecord::~CXTPReportRecord() {
  RemoveAll();
  delete m_pPreviewItem;
}

CXTPReportRecordItem* CXTPReportRecord::AddItem(CXTPReportRecordItem* pItem) {
  if (!pItem) return nullptr;
  pItem->m_pRecord = this;
  m_arrItems.push_back(pItem);
  return pItem;
}

CXTPReportRecordItem* CXTPReportRecord::GetItem(int nIndex) const {
  return nIndex >= 0 && nIndex < int(m_arrItems.size()) ? m_arrItems[nIndex] : nullptr;
}

CXTPReportRecordItem* CXTPReportRecord::GetItem(CXTPReportColumn* pColumn) const {
  return pColumn ? GetItem(pColumn->GetItemIndex()) : nullptr;
}

int CXTPReportRecord::IndexOf(const CXTPReportRecordItem* pItem) const {
  for (int i = 0; i < int(m_arrItems.size()); ++i)
    if (m_arrItems[i] == pItem) return i;
  return -1;
}

void CXTPReportRecord::RemoveAll() {
  for (auto* item : m_arrItems) delete item;
  m_arrItems.clear();
}

void CXTPReportRecord::SetPreviewItem(CXTPReportRecordItemPreview* pItemPreview) {
  if (m_pPreviewItem == pItemPreview) return;
  delete m_pPreviewItem;
  m_pPreviewItem = pItemPreview;
  if (m_pPreviewItem) m_pPreviewItem->m_pRecord = this;
}

void CXTPReportRecord::GetItemMetrics(XTP_REPORTRECORDITEM_DRAWARGS*, XTP_REPORTRECORDITEM_METRICS*) {}

CXTPReportRecords::~CXTPReportRecords() { RemoveAll(); }

CXTPReportRecord* CXTPReportRecords::Add(CXTPReportRecord* pRecord) {
  if (!pRecord) return nullptr;
  pRecord->m_pRecords = this;
  pRecord->m_nIndex = int(m_arrRecords.size());
  m_arrRecords.push_back(pRecord);
  return pRecord;
}

CXTPReportRecord* CXTPReportRecords::GetAt(int nIndex) const {
  return nIndex >= 0 && nIndex < int(m_arrRecords.size()) ? m_arrRecords[nIndex] : nullptr;
}

void CXTPReportRecords::RemoveAt(int nIndex) {
  if (nIndex < 0 || nIndex >= int(m_arrRecords.size())) return;
  if (m_pControl) m_pControl->OnRecordsRemoving();
  delete m_arrRecords[nIndex];
  m_arrRecords.erase(m_arrRecords.begin() + nIndex);
  Reindex(nIndex);
}

void CXTPReportRecords::RemoveAll() {
  // Taken out first: a record's destructor may look at the list.
  if (m_pControl && !m_arrRecords.empty()) m_pControl->OnRecordsRemoving();
  std::vector<CXTPReportRecord*> old;
  old.swap(m_arrRecords);
  for (auto* r : old) delete r;
}

void CXTPReportRecords::Reindex(int nFrom) {
  for (int i = nFrom; i < int(m_arrRecords.size()); ++i) m_arrRecords[i]->m_nIndex = i;
}

// ---------------------------------------------------------------- columns

int CXTPReportColumnOrder::Add(CXTPReportColumn* pColumn) {
  if (!pColumn) return -1;
  int i = IndexOf(pColumn);
  if (i >= 0) return i;
  m_arrColumns.push_back(pColumn);
  return int(m_arrColumns.size()) - 1;
}

int CXTPReportColumnOrder::Add(CXTPReportColumn* pColumn, BOOL bSortIncreasing) {
  if (pColumn) pColumn->SetSortIncreasing(bSortIncreasing);
  return Add(pColumn);
}

void CXTPReportColumnOrder::InsertAt(int nIndex, CXTPReportColumn* pColumn) {
  if (!pColumn || IndexOf(pColumn) >= 0) return;
  nIndex = std::clamp(nIndex, 0, GetCount());
  m_arrColumns.insert(m_arrColumns.begin() + nIndex, pColumn);
}

CXTPReportColumn* CXTPReportColumnOrder::GetAt(int nIndex) const {
  return nIndex >= 0 && nIndex < GetCount() ? m_arrColumns[nIndex] : nullptr;
}

int CXTPReportColumnOrder::IndexOf(const CXTPReportColumn* pColumn) const {
  for (int i = 0; i < GetCount(); ++i)
    if (m_arrColumns[i] == pColumn) return i;
  return -1;
}

void CXTPReportColumnOrder::RemoveAt(int nIndex) {
  if (nIndex >= 0 && nIndex < GetCount()) m_arrColumns.erase(m_arrColumns.begin() + nIndex);
}

void CXTPReportColumnOrder::Remove(CXTPReportColumn* pColumn) { RemoveAt(IndexOf(pColumn)); }

IMPLEMENT_DYNCREATE(CXTPReportColumn, CCmdTarget)

CXTPReportColumn::CXTPReportColumn() = default;

CXTPReportColumn::CXTPReportColumn(int nItemIndex, LPCTSTR strName, int nWidth, BOOL bAutoSize, int nIconID,
                                   BOOL bSortable, BOOL bVisible)
    : m_nItemIndex(nItemIndex),
      m_strName(strName ? strName : ""),
      m_nWidth(nWidth),
      m_nCurrentWidth(nWidth),
      m_bAutoSize(bAutoSize),
      m_nIconID(nIconID),
      m_bVisible(bVisible),
      m_bSortable(bSortable) {}

CXTPReportColumn::~CXTPReportColumn() = default;

int CXTPReportColumn::GetIndex() const { return m_pColumns ? m_pColumns->IndexOf(this) : -1; }

void CXTPReportColumn::SetWidth(int nWidth) {
  m_nWidth = std::max(nWidth, 0);
  m_nCurrentWidth = m_nWidth;
  if (CXTPReportControl* c = GetControl()) c->AdjustLayout();
}

void CXTPReportColumn::SetVisible(BOOL bVisible) {
  if (m_bVisible == bVisible) return;
  m_bVisible = bVisible;
  if (CXTPReportControl* c = GetControl()) c->AdjustLayout();
}

BOOL CXTPReportColumn::IsSorted() const {
  return m_pColumns && m_pColumns->GetSortOrder()->IndexOf(this) >= 0;
}

BOOL CXTPReportColumn::IsGrouped() const {
  return m_pColumns && m_pColumns->GetGroupsOrder()->IndexOf(this) >= 0;
}

CXTPReportControl* CXTPReportColumn::GetControl() const { return m_pColumns ? m_pColumns->GetControl() : nullptr; }

CXTPReportColumns::CXTPReportColumns(CXTPReportControl* pControl) : m_pControl(pControl) {}

CXTPReportColumns::~CXTPReportColumns() {
  for (auto* c : m_arrColumns) delete c;
}

void CXTPReportColumns::Add(CXTPReportColumn* pColumn) {
  if (!pColumn || IndexOf(pColumn) >= 0) return;
  pColumn->m_pColumns = this;
  m_arrColumns.push_back(pColumn);
}

void CXTPReportColumns::Remove(CXTPReportColumn* pColumn) {
  int i = IndexOf(pColumn);
  if (i < 0) return;
  if (CXTPReportHeader* header = GetReportHeader()) header->CancelMouseMode();
  m_sortOrder.Remove(pColumn);
  m_groupsOrder.Remove(pColumn);
  m_arrColumns.erase(m_arrColumns.begin() + i);
  delete pColumn;
}

void CXTPReportColumns::Clear() {
  if (CXTPReportHeader* header = GetReportHeader()) header->CancelMouseMode();
  m_sortOrder.Clear();
  m_groupsOrder.Clear();
  for (auto* c : m_arrColumns) delete c;
  m_arrColumns.clear();
}

CXTPReportColumn* CXTPReportColumns::GetAt(int nIndex) const {
  return nIndex >= 0 && nIndex < GetCount() ? m_arrColumns[nIndex] : nullptr;
}

int CXTPReportColumns::IndexOf(const CXTPReportColumn* pColumn) const {
  for (int i = 0; i < GetCount(); ++i)
    if (m_arrColumns[i] == pColumn) return i;
  return -1;
}

CXTPReportColumn* CXTPReportColumns::Find(int nItemIndex) const {
  for (auto* c : m_arrColumns)
    if (c->GetItemIndex() == nItemIndex) return c;
  return nullptr;
}

int CXTPReportColumns::GetVisibleColumnsCount() const {
  int n = 0;
  for (auto* c : m_arrColumns)
    if (c->IsVisible()) ++n;
  return n;
}

CXTPReportColumn* CXTPReportColumns::GetFirstVisibleColumn() const {
  for (auto* c : m_arrColumns)
    if (c->IsVisible()) return c;
  return nullptr;
}

CXTPReportColumn* CXTPReportColumns::GetLastVisibleColumn() const {
  for (auto it = m_arrColumns.rbegin(); it != m_arrColumns.rend(); ++it)
    if ((*it)->IsVisible()) return *it;
  return nullptr;
}

void CXTPReportColumns::SetSortColumn(CXTPReportColumn* pColumn, BOOL bIncreasing) {
  m_sortOrder.Clear();
  if (pColumn) m_sortOrder.Add(pColumn, bIncreasing);
}

CXTPReportHeader* CXTPReportColumns::GetReportHeader() const {
  return m_pControl ? m_pControl->GetReportHeader() : nullptr;
}

// ---------------------------------------------------------------- rows

IMPLEMENT_DYNCREATE(CXTPReportRow, CCmdTarget)

CXTPReportRow::CXTPReportRow() = default;

CXTPReportRow::~CXTPReportRow() { delete m_pChilds; }

void CXTPReportRow::InitRow(CXTPReportControl* pControl, CXTPReportRecord* pRecord) {
  m_pControl = pControl;
  m_pRecord = pRecord;
}

BOOL CXTPReportRow::HasChildren() const { return m_pChilds && m_pChilds->GetCount() > 0; }

CXTPReportRows* CXTPReportRow::GetChilds() {
  if (!m_pChilds) m_pChilds = new CXTPReportRows(true);
  return m_pChilds;
}

void CXTPReportRow::AddChild(CXTPReportRow* pRow) {
  if (!pRow) return;
  pRow->m_pParentRow = this;
  GetChilds()->Add(pRow);
}

int CXTPReportRow::GetTreeDepth() const {
  int d = 0;
  for (CXTPReportRow* p = m_pParentRow; p; p = p->m_pParentRow) ++d;
  return d;
}

void CXTPReportRow::SetExpanded(BOOL bExpanded) {
  if (m_bExpanded == bExpanded) return;
  m_bExpanded = bExpanded;
  if (m_pControl) {
    m_pControl->RebuildShownRows();
    m_pControl->AdjustLayout();
  }
}

BOOL CXTPReportRow::IsSelected() const { return m_pControl && m_pControl->m_selectedRows.Contains(this); }

void CXTPReportRow::SetSelected(BOOL bSelected) {
  if (!m_pControl) return;
  if (bSelected)
    m_pControl->m_selectedRows.Add(this);
  else
    m_pControl->m_selectedRows.Remove(this);
}

BOOL CXTPReportRow::IsFocused() const { return m_pControl && m_pControl->GetFocusedRow() == this; }

int CXTPReportRow::GetHeight(CDC* pDC, int nWidth) {
  if (!m_pControl) return 0;
  int h = std::max(m_pControl->GetPaintManager()->GetRowHeight(pDC, this), m_pControl->m_nMinRowHeight);
  if (m_pControl->IsPreviewMode() && m_pRecord && m_pRecord->GetItemPreview())
    h += m_pRecord->GetItemPreview()->GetPreviewHeight(pDC, this, nWidth);
  return h;
}

void CXTPReportRow::GetItemMetrics(XTP_REPORTRECORDITEM_DRAWARGS* pDrawArgs, XTP_REPORTRECORDITEM_METRICS* pMetrics) {
  if (m_pRecord) m_pRecord->GetItemMetrics(pDrawArgs, pMetrics);
  if (pDrawArgs && pDrawArgs->pItem) pDrawArgs->pItem->GetItemMetrics(pDrawArgs, pMetrics);
}

void CXTPReportRow::Draw(CDC* pDC, CRect rcRow, int) {
  m_rcRow = rcRow;
  m_rcPreview.SetRectEmpty();
  if (!m_pControl || !m_pRecord) return;
  CXTPReportPaintManager* pm = m_pControl->GetPaintManager();
  pm->FillRow(pDC, this, rcRow);
  CRect rcItems = rcRow;
  int itemsHeight = std::max(pm->GetRowHeight(pDC, this), m_pControl->m_nMinRowHeight);
  CXTPReportRecordItemPreview* preview = m_pRecord->GetItemPreview();
  BOOL hasPreview = m_pControl->IsPreviewMode() && preview && rcRow.Height() > itemsHeight;
  if (hasPreview) rcItems.bottom = rcItems.top + itemsHeight;
  CXTPReportColumns* cols = m_pControl->GetColumns();
  for (int i = 0; i < cols->GetCount(); ++i) {
    CXTPReportColumn* col = cols->GetAt(i);
    if (!col->IsVisible()) continue;
    CRect rcCol = col->GetRect();
    CRect rcItem(rcCol.left, rcItems.top, rcCol.right, rcItems.bottom);
    CXTPReportRecordItem* item = m_pRecord->GetItem(col);
    if (!item || rcItem.IsRectEmpty() || rcItem.right <= rcRow.left || rcItem.left >= rcRow.right) continue;
    XTP_REPORTRECORDITEM_DRAWARGS args;
    args.pDC = pDC;
    args.pControl = m_pControl;
    args.pRow = this;
    args.pColumn = col;
    args.pItem = item;
    args.rcItem = rcItem;
    args.nTextAlign = col->GetAlignment();
    int saved = pDC->SaveDC();
    pDC->IntersectClipRect(&rcItem);
    item->Draw(&args);
    pDC->RestoreDC(saved);
    if (pm->m_verticalGridStyle != xtpReportGridNoLines)
      pm->DrawGrid(pDC, TRUE, CRect(rcItem.right - 1, rcRow.top, rcItem.right, rcRow.bottom));
  }
  if (hasPreview) {
    m_rcPreview = CRect(rcRow.left + pm->m_nPreviewIndent, rcItems.bottom, rcRow.right - 2, rcRow.bottom - 1);
    DrawPreview(pDC, m_rcPreview);
  }
  if (pm->m_horizontalGridStyle != xtpReportGridNoLines)
    pm->DrawGrid(pDC, FALSE, CRect(rcRow.left, rcRow.bottom - 1, rcRow.right, rcRow.bottom));
  if (IsFocused() && ::GetFocus() == m_pControl->GetSafeHwnd()) pm->DrawFocusedRow(pDC, rcRow);
}

void CXTPReportRow::DrawPreview(CDC* pDC, CRect rcPreview) {
  CXTPReportRecordItemPreview* preview = m_pRecord->GetItemPreview();
  CXTPReportPaintManager* pm = m_pControl->GetPaintManager();
  XTP_REPORTRECORDITEM_DRAWARGS args;
  args.pDC = pDC;
  args.pControl = m_pControl;
  args.pRow = this;
  args.pItem = preview;
  args.rcItem = rcPreview;
  args.nTextAlign = DT_LEFT;
  XTP_REPORTRECORDITEM_METRICS metrics;
  metrics.pFont = &pm->m_fontText;
  metrics.strText = preview->GetPreviewText();
  GetItemMetrics(&args, &metrics);
  if (IsSelected())
    metrics.clrForeground =
        ::GetFocus() == m_pControl->GetSafeHwnd() ? pm->m_clrHighlightText : pm->m_clrSelectedRowText;
  else if (metrics.clrForeground == XTP_REPORT_COLOR_DEFAULT)
    metrics.clrForeground = pm->m_clrPreviewText;
  int saved = pDC->SaveDC();
  pDC->IntersectClipRect(&rcPreview);
  preview->OnDrawCaption(&args, &metrics);
  pDC->RestoreDC(saved);
}

CXTPReportRecordItem* CXTPReportRow::HitTest(CPoint ptPoint, CRect* pRectItem, CXTPReportColumn** ppColumn) const {
  if (!m_pControl || !m_pRecord || !m_rcRow.PtInRect(ptPoint)) return nullptr;
  if (!m_rcPreview.IsRectEmpty() && ptPoint.y >= m_rcPreview.top) {
    if (pRectItem) *pRectItem = m_rcPreview;
    if (ppColumn) *ppColumn = nullptr;
    return m_pRecord->GetItemPreview();
  }
  CXTPReportColumns* cols = m_pControl->GetColumns();
  for (int i = 0; i < cols->GetCount(); ++i) {
    CXTPReportColumn* col = cols->GetAt(i);
    if (!col->IsVisible()) continue;
    CRect rc = col->GetRect();
    if (ptPoint.x >= rc.left && ptPoint.x < rc.right) {
      if (pRectItem) {
        int bottom = m_rcPreview.IsRectEmpty() ? m_rcRow.bottom : m_rcPreview.top;
        *pRectItem = CRect(rc.left, m_rcRow.top, rc.right, bottom);
      }
      if (ppColumn) *ppColumn = col;
      return m_pRecord->GetItem(col);
    }
  }
  return nullptr;
}

CRect CXTPReportRow::GetItemRect(CXTPReportRecordItem* pItem) const {
  if (!pItem || !m_pControl || m_rcRow.IsRectEmpty()) return CRect();
  if (pItem->IsPreviewItem()) return m_rcPreview;
  CXTPReportColumn* col = m_pControl->GetColumns()->Find(pItem->GetIndex());
  if (!col || !col->IsVisible()) return CRect();
  int bottom = m_rcPreview.IsRectEmpty() ? m_rcRow.bottom : m_rcPreview.top;
  return CRect(col->GetRect().left, m_rcRow.top, col->GetRect().right, bottom);
}

INT_PTR CXTPReportRow::OnToolHitTest(CPoint point, TOOLINFO* pTI) {
  CRect rc;
  CXTPReportRecordItem* item = HitTest(point, &rc);
  if (!item || !m_pControl || m_pControl->IsVirtualMode()) return -1;
  CString tip = item->GetTooltip();
  if (tip.IsEmpty()) return -1;
  if (pTI) {
    pTI->hwnd = m_pControl->GetSafeHwnd();
    pTI->uId = reinterpret_cast<UINT_PTR>(item);
    pTI->rect = rc;
    pTI->lpszText = strdup(tip);
  }
  return reinterpret_cast<INT_PTR>(item);
}

namespace {

// A click on a row: the item under the point hears it first, then the parent
// gets the notice `code`.
void ClickRow(CXTPReportRow* row, CXTPReportControl* control, CPoint pt,
              void (CXTPReportRecordItem::*handler)(XTP_REPORTRECORDITEM_CLICKARGS*), UINT code) {
  CRect rc;
  CXTPReportColumn* col = nullptr;
  CXTPReportRecordItem* item = row->HitTest(pt, &rc, &col);
  if (item) {
    XTP_REPORTRECORDITEM_CLICKARGS args;
    args.pControl = control;
    args.pRow = row;
    args.pColumn = col;
    args.pItem = item;
    args.rcItem = rc;
    args.ptClient = pt;
    (item->*handler)(&args);
  }
  control->SendMessageToParent(row, item, col, code, &pt);
}

}  // namespace

void CXTPReportRow::OnClick(CPoint ptClicked) {
  if (m_pControl) ClickRow(this, m_pControl, ptClicked, &CXTPReportRecordItem::OnClick, NM_CLICK);
}

void CXTPReportRow::OnDblClick(CPoint ptClicked) {
  if (m_pControl) ClickRow(this, m_pControl, ptClicked, &CXTPReportRecordItem::OnDblClick, NM_DBLCLK);
}

int CXTPReportGroupRow::GetHeight(CDC*, int) {
  return m_pControl ? m_pControl->GetPaintManager()->GetGroupRowHeight() : 0;
}

void CXTPReportGroupRow::Draw(CDC* pDC, CRect rcRow, int) {
  m_rcRow = rcRow;
  m_rcPreview.SetRectEmpty();
  if (m_pControl) m_pControl->GetPaintManager()->DrawGroupRow(pDC, this, rcRow);
}

CXTPReportRecordItem* CXTPReportGroupRow::HitTest(CPoint, CRect*, CXTPReportColumn**) const { return nullptr; }

void CXTPReportGroupRow::OnClick(CPoint ptClicked) {
  // The expand box at the left of the heading toggles the group.
  CRect box(m_rcRow.left, m_rcRow.top, m_rcRow.left + 20 + GetTreeDepth() * 16, m_rcRow.bottom);
  if (box.PtInRect(ptClicked)) SetExpanded(!IsExpanded());
  if (m_pControl) m_pControl->SendMessageToParent(this, nullptr, nullptr, NM_CLICK, &ptClicked);
}

CXTPReportRow* CXTPReportRows::GetAt(int nIndex) const {
  return nIndex >= 0 && nIndex < GetCount() ? m_arrRows[nIndex] : nullptr;
}

int CXTPReportRows::Add(CXTPReportRow* pRow) {
  m_arrRows.push_back(pRow);
  return GetCount() - 1;
}

void CXTPReportRows::Clear() {
  std::vector<CXTPReportRow*> old;
  old.swap(m_arrRows);
  if (m_bOwns)
    for (auto* r : old) delete r;
}

CXTPReportRow* CXTPReportRows::Find(CXTPReportRecord* pRecord) const {
  if (!pRecord) return nullptr;
  for (auto* r : m_arrRows)
    if (r->GetRecord() == pRecord) return r;
  return nullptr;
}

// ---------------------------------------------------------------- selection

int CXTPReportSelectedRows::GetCount() const {
  int n = 0;
  CXTPReportRows* rows = m_pControl->GetRows();
  for (int i = 0; i < rows->GetCount(); ++i)
    if (Contains(rows->GetAt(i))) ++n;
  return n;
}

CXTPReportRow* CXTPReportSelectedRows::GetAt(int nIndex) const {
  CXTPReportRows* rows = m_pControl->GetRows();
  for (int i = 0; i < rows->GetCount(); ++i)
    if (Contains(rows->GetAt(i)) && nIndex-- == 0) return rows->GetAt(i);
  return nullptr;
}

BOOL CXTPReportSelectedRows::Contains(const CXTPReportRow* pRow) const {
  if (!pRow || pRow->IsGroupRow()) return FALSE;
  if (m_pControl->IsVirtualMode()) return m_arrVirtual.count(pRow->GetIndex()) > 0;
  return pRow->GetRecord() && m_arrRecords.count(pRow->GetRecord()) > 0;
}

void CXTPReportSelectedRows::Select(CXTPReportRow* pRow) {
  m_arrRecords.clear();
  m_arrVirtual.clear();
  Add(pRow);
}

void CXTPReportSelectedRows::Add(CXTPReportRow* pRow) {
  if (!pRow || pRow->IsGroupRow() || Contains(pRow)) return;
  if (m_pControl->IsVirtualMode())
    m_arrVirtual.insert(pRow->GetIndex());
  else if (pRow->GetRecord())
    m_arrRecords.insert(pRow->GetRecord());
}

void CXTPReportSelectedRows::Remove(CXTPReportRow* pRow) {
  if (!pRow) return;
  if (m_pControl->IsVirtualMode())
    m_arrVirtual.erase(pRow->GetIndex());
  else
    m_arrRecords.erase(pRow->GetRecord());
}

void CXTPReportSelectedRows::Clear() {
  m_arrRecords.clear();
  m_arrVirtual.clear();
}

// ---------------------------------------------------------------- header

IMPLEMENT_DYNAMIC(CXTPReportHeader, CCmdTarget)

CXTPReportHeader::CXTPReportHeader(CXTPReportControl* pControl, CXTPReportColumns* pColumns)
    : m_pControl(pControl), m_pColumns(pColumns) {}

void CXTPReportHeader::AdjustColumnsWidth(int nTotalWidth) {
  if (!m_pColumns) return;
  int fixed = 0, autoBase = 0;
  CXTPReportColumn* lastAuto = nullptr;
  for (int i = 0; i < m_pColumns->GetCount(); ++i) {
    CXTPReportColumn* c = m_pColumns->GetAt(i);
    if (!c->IsVisible()) continue;
    if (m_bAutoColumnSizing && c->GetAutoSize()) {
      autoBase += c->m_nWidth;
      lastAuto = c;
    } else {
      fixed += c->m_nWidth;
    }
  }
  int avail = nTotalWidth - fixed;
  int given = 0;
  for (int i = 0; i < m_pColumns->GetCount(); ++i) {
    CXTPReportColumn* c = m_pColumns->GetAt(i);
    if (!c->IsVisible()) continue;
    if (m_bAutoColumnSizing && c->GetAutoSize() && autoBase > 0 && avail > 0) {
      int w = c == lastAuto ? avail - given : int(int64_t(c->m_nWidth) * avail / autoBase);
      c->m_nCurrentWidth = std::max(w, c->GetMinWidth());
      given += c->m_nCurrentWidth;
    } else {
      c->m_nCurrentWidth = c->m_nWidth;
    }
  }
}

int CXTPReportHeader::GetWidth() const {
  int w = 0;
  for (int i = 0; m_pColumns && i < m_pColumns->GetCount(); ++i)
    if (m_pColumns->GetAt(i)->IsVisible()) w += m_pColumns->GetAt(i)->GetWidth();
  return w;
}

CXTPReportColumn* CXTPReportHeader::HitTest(CPoint ptPoint) const {
  if (!m_pControl || !m_pControl->GetHeaderRectangle().PtInRect(ptPoint)) return nullptr;
  for (int i = 0; i < m_pColumns->GetCount(); ++i) {
    CXTPReportColumn* c = m_pColumns->GetAt(i);
    if (c->IsVisible() && ptPoint.x >= c->GetRect().left && ptPoint.x < c->GetRect().right) return c;
  }
  return nullptr;
}

CXTPReportColumn* CXTPReportHeader::HitTestDivider(CPoint ptPoint) const {
  if (!m_pControl || !m_pControl->GetHeaderRectangle().PtInRect(ptPoint)) return nullptr;
  for (int i = 0; i < m_pColumns->GetCount(); ++i) {
    CXTPReportColumn* c = m_pColumns->GetAt(i);
    if (c->IsVisible() && c->IsResizable() && std::abs(ptPoint.x - c->GetRect().right) <= 3) return c;
  }
  return nullptr;
}

void CXTPReportHeader::Draw(CDC* pDC, CRect rcHeader, int) {
  CXTPReportPaintManager* pm = m_pControl->GetPaintManager();
  pm->FillHeaderControl(pDC, rcHeader);
  int saved = pDC->SaveDC();
  pDC->IntersectClipRect(&rcHeader);
  for (int i = 0; i < m_pColumns->GetCount(); ++i) {
    CXTPReportColumn* c = m_pColumns->GetAt(i);
    if (!c->IsVisible()) continue;
    CRect rc = c->GetRect();
    if (rc.right <= rcHeader.left || rc.left >= rcHeader.right) continue;  // scrolled out
    rc.top = rcHeader.top;
    rc.bottom = rcHeader.bottom;
    pm->DrawColumn(pDC, c, this, rc);
  }
  pDC->RestoreDC(saved);
}

void CXTPReportHeader::DrawGroupByControl(CDC* pDC, CRect rcGroupBy) {
  if (rcGroupBy.IsRectEmpty()) return;
  CXTPReportPaintManager* pm = m_pControl->GetPaintManager();
  pDC->FillSolidRect(rcGroupBy, pm->m_clrControlDark);
  CFont* old = pDC->SelectObject(&pm->m_fontCaption);
  pDC->SetBkMode(TRANSPARENT);
  pDC->SetTextColor(pm->m_clrHighlightText);
  CXTPReportColumnOrder* groups = m_pColumns->GetGroupsOrder();
  CRect rc = rcGroupBy;
  rc.DeflateRect(6, 4);
  if (groups->GetCount() == 0) {
    pDC->DrawText(pm->m_strSortBy, &rc, DT_LEFT | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX);
  } else {
    for (int i = 0; i < groups->GetCount(); ++i) {
      CString cap = groups->GetAt(i)->GetCaption();
      int w = pDC->GetTextExtent(cap).cx + 12;
      CRect box(rc.left, rc.top, rc.left + w, rc.bottom);
      pDC->FillSolidRect(box, pm->m_clrHeaderControl);
      pDC->SetTextColor(pm->m_clrCaptionText);
      pDC->DrawText(cap, &box, DT_CENTER | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX);
      rc.left += w + 6;
    }
  }
  pDC->SelectObject(old);
}

void CXTPReportHeader::OnLButtonDown(CPoint point) {
  m_pPressedColumn = nullptr;
  if (CXTPReportColumn* div = HitTestDivider(point)) {
    m_pResizeColumn = div;
    m_nResizeStartX = point.x;
    m_nResizeStartWidth = div->GetWidth();
    m_pControl->SetCapture();
    return;
  }
  m_pPressedColumn = HitTest(point);
}

void CXTPReportHeader::OnMouseMove(UINT, CPoint point) {
  if (!m_pResizeColumn) return;
  int minW = std::max(m_pResizeColumn->GetMinWidth(), m_pControl->m_nMinColumnWidth);
  int w = std::max(m_nResizeStartWidth + point.x - m_nResizeStartX, minW);
  if (w != m_pResizeColumn->GetWidth()) {
    m_pResizeColumn->SetWidth(w);
    m_pControl->RedrawControl();
  }
}

void CXTPReportHeader::OnLButtonUp(UINT, CPoint point) {
  if (m_pResizeColumn) {
    m_pResizeColumn = nullptr;
    if (::GetCapture() == m_pControl->GetSafeHwnd()) ::ReleaseCapture();
    return;
  }
  CXTPReportColumn* pressed = m_pPressedColumn;
  m_pPressedColumn = nullptr;
  if (pressed && HitTest(point) == pressed) OnColumnClick(pressed);
}

void CXTPReportHeader::OnColumnClick(CXTPReportColumn* pColumn) {
  if (!pColumn || !m_bAllowColumnSort || !pColumn->IsSortable()) return;
  CXTPReportColumnOrder* order = m_pColumns->GetSortOrder();
  if (order->GetCount() > 0 && order->GetAt(0) == pColumn) {
    pColumn->SetSortIncreasing(!pColumn->IsSortedIncreasing());
  } else {
    m_pColumns->SetSortColumn(pColumn, m_bAscendingFirst ? TRUE : FALSE);
  }
  m_pControl->Populate();
  CPoint pt = pColumn->GetRect().CenterPoint();
  m_pControl->SendMessageToParent(nullptr, nullptr, pColumn, XTP_NM_REPORT_SORTORDERCHANGED, &pt);
}

// ---------------------------------------------------------------- paint manager

IMPLEMENT_DYNCREATE(CXTPReportPaintManager, CCmdTarget)

CXTPReportPaintManager::CXTPReportPaintManager() {
  m_clrControlBack = ::GetSysColor(COLOR_WINDOW);
  m_clrWindowText = ::GetSysColor(COLOR_WINDOWTEXT);
  m_clrHighlight = ::GetSysColor(COLOR_HIGHLIGHT);
  m_clrHighlightText = ::GetSysColor(COLOR_HIGHLIGHTTEXT);
  m_clrSelectedRow = ::GetSysColor(COLOR_BTNFACE);
  m_clrSelectedRowText = ::GetSysColor(COLOR_WINDOWTEXT);
  m_clrHeaderControl = ::GetSysColor(COLOR_BTNFACE);
  m_clrCaptionText = ::GetSysColor(COLOR_BTNTEXT);
  m_clrControlDark = ::GetSysColor(COLOR_BTNSHADOW);
  m_clrGridLine = RGB(192, 192, 192);
  m_clrHyper = RGB(0, 0, 255);
  m_clrHyperSelected = RGB(255, 255, 0);
  m_clrPreviewText = RGB(0, 0, 128);
  m_clrGroupShadeBack = RGB(236, 236, 236);
  m_clrGroupRowText = RGB(0, 0, 128);
  LOGFONT lf{};
  lf.lfHeight = -12;
  lf.lfWeight = FW_NORMAL;
  lf.lfCharSet = DEFAULT_CHARSET;
  strcpy(lf.lfFaceName, "新細明體");
  SetTextFont(lf);
  SetCaptionFont(lf);
}

void CXTPReportPaintManager::SetTextFont(LOGFONT& lf) {
  m_fontText.DeleteObject();
  m_fontBoldText.DeleteObject();
  m_fontText.CreateFontIndirect(&lf);
  LOGFONT bold = lf;
  bold.lfWeight = FW_BOLD;
  m_fontBoldText.CreateFontIndirect(&bold);
  RefreshMetrics();
}

void CXTPReportPaintManager::SetCaptionFont(LOGFONT& lf) {
  m_fontCaption.DeleteObject();
  m_fontCaption.CreateFontIndirect(&lf);
  RefreshMetrics();
}

void CXTPReportPaintManager::RefreshMetrics() {
  CDC dc;
  dc.CreateCompatibleDC(nullptr);
  TEXTMETRIC tm{};
  if (m_fontText.GetSafeHandle()) {
    CFont* old = dc.SelectObject(&m_fontText);
    dc.GetTextMetrics(&tm);
    dc.SelectObject(old);
    m_nRowHeight = tm.tmHeight + 6;
    m_nGroupRowHeight = tm.tmHeight + 12;
  }
  if (m_fontCaption.GetSafeHandle()) {
    CFont* old = dc.SelectObject(&m_fontCaption);
    dc.GetTextMetrics(&tm);
    dc.SelectObject(old);
    m_nHeaderHeight = tm.tmHeight + 8;
  }
}

int CXTPReportPaintManager::GetRowHeight(CDC*, CXTPReportRow*) { return m_nRowHeight; }
int CXTPReportPaintManager::GetHeaderHeight() { return m_nHeaderHeight; }
int CXTPReportPaintManager::GetGroupRowHeight() { return m_nGroupRowHeight; }
COLORREF CXTPReportPaintManager::GetControlBackColor(CXTPReportControl*) { return m_clrControlBack; }

void CXTPReportPaintManager::FillRow(CDC* pDC, CXTPReportRow* pRow, CRect rcRow) {
  if (pRow && pRow->IsSelected()) {
    BOOL focused = ::GetFocus() == pRow->GetControl()->GetSafeHwnd();
    pDC->FillSolidRect(rcRow, focused ? m_clrHighlight : m_clrSelectedRow);
  }
}

void CXTPReportPaintManager::FillItemShade(CDC* pDC, CRect rcItem) { pDC->FillSolidRect(rcItem, m_clrGroupShadeBack); }

void CXTPReportPaintManager::FillHeaderControl(CDC* pDC, CRect rcHeader) {
  pDC->FillSolidRect(rcHeader, m_clrHeaderControl);
}

int CXTPReportPaintManager::GetHeaderTextAlignment(CXTPReportColumn* pColumn) {
  return pColumn ? (pColumn->GetHeaderAlignment() & (DT_CENTER | DT_RIGHT)) : DT_LEFT;
}

void CXTPReportPaintManager::DrawColumn(CDC* pDC, CXTPReportColumn* pColumn, CXTPReportHeader*, CRect rcColumn,
                                        BOOL) {
  pDC->Draw3dRect(rcColumn, ::GetSysColor(COLOR_3DHILIGHT), m_clrControlDark);
  CRect rcText = rcColumn;
  rcText.DeflateRect(4 + pColumn->GetIndent(), 0, 4, 0);
  BOOL triangle = pColumn->HasSortTriangle() && !pDC->IsPrinting();
  if (triangle) rcText.right -= 14;
  CFont* old = pDC->SelectObject(&m_fontCaption);
  pDC->SetBkMode(TRANSPARENT);
  pDC->SetTextColor(m_clrCaptionText);
  if (rcText.Width() > 0)
    pDC->DrawText(pColumn->GetCaption(), &rcText,
                  GetHeaderTextAlignment(pColumn) | DT_SINGLELINE | DT_VCENTER | DT_END_ELLIPSIS | DT_NOPREFIX);
  pDC->SelectObject(old);
  if (triangle) {
    int cy = (rcColumn.top + rcColumn.bottom) / 2;
    DrawSortTriangle(pDC, CRect(rcText.right + 4, cy - 3, rcText.right + 13, cy + 3), pColumn->IsSortedIncreasing());
  }
}

void CXTPReportPaintManager::DrawSortTriangle(CDC* pDC, CRect rc, BOOL bAscending) {
  // A solid triangle: apex up when ascending, down when descending.
  int h = rc.Height();
  for (int i = 0; i < h; ++i) {
    int row = bAscending ? i : h - 1 - i;
    int half = (rc.Width() - 1) * i / std::max(2 * (h - 1), 1);
    int cx = rc.left + (rc.Width() - 1) / 2;
    pDC->FillSolidRect(cx - half, rc.top + row, 2 * half + 1, 1, m_clrControlDark);
  }
}

void CXTPReportPaintManager::DrawGroupRow(CDC* pDC, CXTPReportGroupRow* pRow, CRect rcRow) {
  BOOL selected = pRow->IsFocused();
  BOOL focused = ::GetFocus() == pRow->GetControl()->GetSafeHwnd();
  COLORREF back = m_bShadeGroupHeadings ? m_clrGroupShadeBack : m_clrControlBack;
  if (selected) back = focused ? m_clrHighlight : m_clrSelectedRow;
  pDC->FillSolidRect(rcRow, back);
  int indent = pRow->GetTreeDepth() * 16;
  // Expand box: a 9 x 9 square with a minus, or a plus when collapsed.
  CRect box(rcRow.left + 5 + indent, rcRow.CenterPoint().y - 4, rcRow.left + 14 + indent,
            rcRow.CenterPoint().y + 5);
  pDC->FillSolidRect(box, m_clrControlBack);
  pDC->Draw3dRect(box, m_clrControlDark, m_clrControlDark);
  pDC->FillSolidRect(box.left + 2, box.top + 4, 5, 1, m_clrWindowText);
  if (!pRow->IsExpanded()) pDC->FillSolidRect(box.left + 4, box.top + 2, 1, 5, m_clrWindowText);
  CRect rcText(box.right + 6, rcRow.top, rcRow.right - 2, rcRow.bottom - 2);
  CFont* old = pDC->SelectObject(m_bGroupRowTextBold ? &m_fontBoldText : &m_fontText);
  pDC->SetBkMode(TRANSPARENT);
  pDC->SetTextColor(selected && focused ? m_clrHighlightText : m_clrGroupRowText);
  pDC->DrawText(pRow->GetCaption(), &rcText, DT_LEFT | DT_SINGLELINE | DT_VCENTER | DT_END_ELLIPSIS | DT_NOPREFIX);
  pDC->SelectObject(old);
  pDC->FillSolidRect(rcRow.left, rcRow.bottom - 2, rcRow.Width(), 1, m_clrGroupRowText);
}

void CXTPReportPaintManager::DrawGrid(CDC* pDC, BOOL bVertical, CRect rc) {
  XTPReportGridStyle style = bVertical ? m_verticalGridStyle : m_horizontalGridStyle;
  if (style == xtpReportGridNoLines) return;
  if (style == xtpReportGridSolid) {
    pDC->FillSolidRect(rc, m_clrGridLine);
    return;
  }
  int on = style == xtpReportGridSmallDots ? 1 : (style == xtpReportGridLargeDots ? 2 : 4);
  int len = bVertical ? rc.Height() : rc.Width();
  for (int i = 0; i < len; i += 2 * on) {
    int n = std::min(on, len - i);
    if (bVertical)
      pDC->FillSolidRect(rc.left, rc.top + i, 1, n, m_clrGridLine);
    else
      pDC->FillSolidRect(rc.left + i, rc.top, n, 1, m_clrGridLine);
  }
}

void CXTPReportPaintManager::DrawFocusedRow(CDC* pDC, CRect rcRow) {
  rcRow.bottom -= 1;
  pDC->SetTextColor(RGB(0, 0, 0));
  pDC->SetBkColor(RGB(255, 255, 255));
  pDC->DrawFocusRect(&rcRow);
}

void CXTPReportPaintManager::DrawNoItems(CDC* pDC, const CRect& rcClient) {
  if (m_strNoItems.IsEmpty()) return;
  CRect rc = rcClient;
  rc.top += 10;
  CFont* old = pDC->SelectObject(&m_fontText);
  pDC->SetBkMode(TRANSPARENT);
  pDC->SetTextColor(m_clrWindowText);
  pDC->DrawText(m_strNoItems, &rc, DT_CENTER | DT_TOP | DT_WORDBREAK | DT_NOPREFIX);
  pDC->SelectObject(old);
}

void CXTPReportPaintManager::DrawItemCaption(XTP_REPORTRECORDITEM_DRAWARGS* pDrawArgs,
                                             XTP_REPORTRECORDITEM_METRICS* pMetrics) {
  CDC* pDC = pDrawArgs->pDC;
  CRect rc = pDrawArgs->rcItem;
  rc.DeflateRect(3, 0, 3, 0);
  if (pDrawArgs->pRow) {
    // Rows under group headings are indented by their depth.
    if (pDrawArgs->pColumn && pDrawArgs->pColumn == pDrawArgs->pControl->GetColumns()->GetFirstVisibleColumn())
      rc.left += pDrawArgs->pRow->GetTreeDepth() * 16;
  }
  CFont* old = pDC->SelectObject(pMetrics->pFont ? pMetrics->pFont : &m_fontText);
  pDC->SetTextColor(pMetrics->clrForeground);
  pDC->SetBkMode(TRANSPARENT);
  BOOL selFocused = pDrawArgs->pRow && pDrawArgs->pRow->IsSelected() &&
                    ::GetFocus() == pDrawArgs->pControl->GetSafeHwnd();
  DrawTextWithLinks(pDC, pDrawArgs->pItem, pMetrics->strText, rc, pDrawArgs->nTextAlign, selFocused);
  pDC->SelectObject(old);
}

void CXTPReportPaintManager::DrawTextWithLinks(CDC* pDC, CXTPReportRecordItem* pItem, const CString& strText,
                                               CRect rc, UINT nFormat, BOOL bSelectedFocused) {
  int nLinks = pItem ? pItem->GetHyperlinksCount() : 0;
  UINT align = nFormat & (DT_CENTER | DT_RIGHT);
  if (nLinks == 0) {
    if (nFormat & DT_WORDBREAK)
      pDC->DrawText(strText, &rc, align | DT_WORDBREAK | DT_NOPREFIX);
    else
      pDC->DrawText(strText, &rc, align | DT_SINGLELINE | DT_VCENTER | DT_END_ELLIPSIS | DT_NOPREFIX);
    return;
  }
  const std::string& text = strText.str();
  int lineH = pDC->GetTextExtent("9").cy;
  BOOL multiLine = (nFormat & DT_WORDBREAK) != 0 || text.find("\r\n") != std::string::npos;
  int y = multiLine ? rc.top : rc.top + (rc.Height() - lineH) / 2;
  COLORREF textColour = pDC->GetTextColor();
  COLORREF linkColour = bSelectedFocused ? m_clrHyperSelected : m_clrHyper;
  for (int i = 0; i < nLinks; ++i) pItem->GetHyperlinkAt(i)->m_rcHyperSpot.SetRectEmpty();
  size_t lineStart = 0;
  while (lineStart <= text.size()) {
    size_t lineEnd = text.find("\r\n", lineStart);
    if (lineEnd == std::string::npos) lineEnd = text.size();
    int x = rc.left;
    if (!multiLine && align) {
      int w = pDC->GetTextExtent(CString(text.substr(lineStart, lineEnd - lineStart))).cx;
      x = align & DT_RIGHT ? rc.right - w : rc.left + (rc.Width() - w) / 2;
    }
    size_t pos = lineStart;
    auto drawRun = [&](size_t from, size_t to, COLORREF c, CXTPReportHyperlink* link) {
      if (to <= from) return;
      CString run(text.substr(from, to - from));
      CSize sz = pDC->GetTextExtent(run);
      pDC->SetTextColor(c);
      CRect r(x, y, x + sz.cx, y + lineH);
      pDC->DrawText(run, &r, DT_LEFT | DT_SINGLELINE | DT_VCENTER | DT_NOPREFIX | DT_NOCLIP);
      if (link) {
        link->m_rcHyperSpot = CRect(x, y, x + sz.cx, y + lineH + 1);
        pDC->FillSolidRect(x, y + lineH, sz.cx, 1, c);
      }
      x += sz.cx;
    };
    for (int i = 0; i < nLinks; ++i) {
      CXTPReportHyperlink* link = pItem->GetHyperlinkAt(i);
      if (link->m_nHyperTextBegin < 0 || link->m_nHyperTextLen <= 0) continue;
      size_t b = size_t(link->m_nHyperTextBegin);
      if (b < pos || b >= lineEnd) continue;
      size_t e = std::min(lineEnd, b + size_t(link->m_nHyperTextLen));
      drawRun(pos, b, textColour, nullptr);
      drawRun(b, e, linkColour, link);
      pos = e;
    }
    drawRun(pos, lineEnd, textColour, nullptr);
    if (lineEnd >= text.size()) break;
    lineStart = lineEnd + 2;
    y += lineH;
    if (y >= rc.bottom) break;
  }
  pDC->SetTextColor(textColour);
}

// ---------------------------------------------------------------- control

IMPLEMENT_DYNCREATE(CXTPReportControl, CWnd)

BEGIN_MESSAGE_MAP(CXTPReportControl, CWnd)
ON_WM_PAINT()
ON_WM_ERASEBKGND()
ON_WM_SIZE()
ON_WM_VSCROLL()
ON_WM_HSCROLL()
ON_WM_MOUSEWHEEL()
ON_WM_LBUTTONDOWN()
ON_WM_LBUTTONUP()
ON_WM_LBUTTONDBLCLK()
ON_WM_RBUTTONDOWN()
ON_WM_RBUTTONUP()
ON_WM_MOUSEMOVE()
ON_WM_KEYDOWN()
ON_WM_GETDLGCODE()
ON_WM_SETFOCUS()
ON_WM_KILLFOCUS()
ON_WM_SETCURSOR()
ON_WM_CAPTURECHANGED()
END_MESSAGE_MAP()

CXTPReportControl::CXTPReportControl() {
  m_pColumns = new CXTPReportColumns(this);
  m_pRecords = new CXTPReportRecords(this);
  m_pRows = new CXTPReportRows(false);
  m_pPlainTree = new CXTPReportRows(true);
  m_pPaintManager = new CXTPReportPaintManager;
  m_pReportHeader = new CXTPReportHeader(this, m_pColumns);
}

CXTPReportControl::~CXTPReportControl() {
  if (GetSafeHwnd()) DestroyWindow();
  m_pRows->Clear();
  m_pPlainTree->Clear();
  delete m_pRecords;
  delete m_pRows;
  delete m_pPlainTree;
  delete m_pVirtualRecord;
  delete m_pReportHeader;
  delete m_pColumns;
  delete m_pPaintManager;
}

BOOL CXTPReportControl::RegisterWindowClass(HINSTANCE hInstance) {
  HINSTANCE inst = hInstance ? hInstance : AfxGetInstanceHandle();
  WNDCLASS wc{};
  if (::GetClassInfo(inst, kReportClass, &wc)) return TRUE;
  wc.style = CS_DBLCLKS;
  wc.lpfnWndProc = ::DefWindowProc;
  wc.hInstance = inst;
  wc.hCursor = ::LoadCursor(nullptr, IDC_ARROW);
  wc.lpszClassName = kReportClass;
  return ::RegisterClass(&wc) ? TRUE : FALSE;
}

BOOL CXTPReportControl::Create(DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID, CCreateContext*) {
  static LPCTSTR cls = nullptr;
  if (!cls) {
    RegisterWindowClass(nullptr);
    cls = kReportClass;
  }
  if (!CWnd::Create(cls, nullptr, dwStyle | WS_VSCROLL | WS_HSCROLL, rect, pParentWnd, nID)) return FALSE;
  AdjustLayout();
  return TRUE;
}

CXTPReportColumn* CXTPReportControl::AddColumn(CXTPReportColumn* pColumn) {
  if (!pColumn) return nullptr;
  if (pColumn->m_nWidth <= 0 && m_nDefaultColumnWidth > 0) {
    pColumn->m_nWidth = m_nDefaultColumnWidth;
    pColumn->m_nCurrentWidth = m_nDefaultColumnWidth;
  }
  m_pColumns->Add(pColumn);
  AdjustLayout();
  return pColumn;
}

CXTPReportRecord* CXTPReportControl::AddRecord(CXTPReportRecord* pRecord) { return m_pRecords->Add(pRecord); }

void CXTPReportControl::SetPaintManager(CXTPReportPaintManager* pPaintManager) {
  if (!pPaintManager || pPaintManager == m_pPaintManager) return;
  delete m_pPaintManager;
  m_pPaintManager = pPaintManager;
  AdjustLayout();
}

void CXTPReportControl::SetReportHeader(CXTPReportHeader* pReportHeader) {
  if (!pReportHeader || pReportHeader == m_pReportHeader) return;
  delete m_pReportHeader;
  m_pReportHeader = pReportHeader;
  AdjustLayout();
}

void CXTPReportControl::ShowHeader(BOOL bShow) {
  m_bHeaderVisible = bShow;
  AdjustLayout();
}

void CXTPReportControl::ShowGroupBy(BOOL bEnable) {
  m_bGroupByEnabled = bEnable;
  AdjustLayout();
}

void CXTPReportControl::EnablePreviewMode(BOOL bIsPreviewMode) {
  m_bPreviewMode = bIsPreviewMode;
  AdjustLayout();
}

void CXTPReportControl::SetGridStyle(BOOL bVertical, XTPReportGridStyle gridStyle) {
  if (bVertical)
    m_pPaintManager->m_verticalGridStyle = gridStyle;
  else
    m_pPaintManager->m_horizontalGridStyle = gridStyle;
  RedrawControl();
}

void CXTPReportControl::SetVirtualMode(CXTPReportRecord* pVirtualRecord, int nCount) {
  if (pVirtualRecord != m_pVirtualRecord) {
    // The rows drawn from the old record go with it.
    ClearRows();
    m_nFocusedRow = -1;
    delete m_pVirtualRecord;
    if (GetSafeHwnd()) Invalidate(FALSE);
  }
  m_pVirtualRecord = pVirtualRecord;
  m_nVirtualCount = pVirtualRecord ? std::max(nCount, 0) : 0;
  m_selectedRows.Clear();
}

// ---- rows

int CXTPReportControl::CompareRows(CXTPReportRow* pRow1, CXTPReportRow* pRow2) {
  CXTPReportRecord* r1 = pRow1->GetRecord();
  CXTPReportRecord* r2 = pRow2->GetRecord();
  if (!r1 || !r2) return 0;
  auto byOrder = [&](CXTPReportColumnOrder* order) {
    for (int i = 0; i < order->GetCount(); ++i) {
      CXTPReportColumn* col = order->GetAt(i);
      CXTPReportRecordItem* a = r1->GetItem(col);
      CXTPReportRecordItem* b = r2->GetItem(col);
      int c = 0;
      if (a && b)
        c = a->Compare(col, b);
      else
        c = a ? 1 : (b ? -1 : 0);
      if (c != 0) return col->IsSortedIncreasing() ? c : -c;
    }
    return 0;
  };
  int c = byOrder(m_pColumns->GetGroupsOrder());
  return c != 0 ? c : byOrder(m_pColumns->GetSortOrder());
}

void CXTPReportControl::BuildGroups(std::vector<CXTPReportRow*>& rows, int nGroupLevel, CXTPReportRow* pParent,
                                    std::vector<CXTPReportRow*>& out) {
  CXTPReportColumn* col = m_pColumns->GetGroupsOrder()->GetAt(nGroupLevel);
  size_t i = 0;
  while (i < rows.size()) {
    CXTPReportRecordItem* item = rows[i]->GetRecord()->GetItem(col);
    CString caption = item ? item->GetGroupCaption(col) : CString();
    std::vector<CXTPReportRow*> members;
    while (i < rows.size()) {
      CXTPReportRecordItem* it = rows[i]->GetRecord()->GetItem(col);
      CString c = it ? it->GetGroupCaption(col) : CString();
      if (c != caption) break;
      members.push_back(rows[i++]);
    }
    CXTPReportGroupRow* group = CreateGroupRow(caption);
    group->InitRow(this, nullptr);
    group->m_pParentRow = pParent;
    if (nGroupLevel + 1 < m_pColumns->GetGroupsOrder()->GetCount()) {
      std::vector<CXTPReportRow*> sub;
      BuildGroups(members, nGroupLevel + 1, group, sub);
      for (auto* r : sub) group->AddChild(r);
    } else {
      for (auto* r : members) group->AddChild(r);
    }
    out.push_back(group);
  }
}

void CXTPReportControl::ClearRows() {
  m_pRows->Clear();
  m_pPlainTree->Clear();
  m_pPressedRow = nullptr;
}

void CXTPReportControl::OnRecordsRemoving() {
  if (IsVirtualMode()) return;
  ClearRows();
  m_selectedRows.Clear();
  m_nFocusedRow = -1;
  m_nAnchorRow = -1;
  if (GetSafeHwnd()) Invalidate(FALSE);
}

void CXTPReportControl::AddShownRows(CXTPReportRow* pRow) {
  pRow->m_nIndex = m_pRows->Add(pRow);
  if (pRow->IsExpanded() && pRow->HasChildren()) {
    CXTPReportRows* childs = pRow->GetChilds();
    for (int i = 0; i < childs->GetCount(); ++i) AddShownRows(childs->GetAt(i));
  } else if (pRow->HasChildren()) {
    // Rows under a collapsed heading are not shown.
    std::vector<CXTPReportRow*> stack{pRow};
    while (!stack.empty()) {
      CXTPReportRow* r = stack.back();
      stack.pop_back();
      if (r != pRow) r->m_nIndex = -1;
      if (r->HasChildren())
        for (int i = 0; i < r->GetChilds()->GetCount(); ++i) stack.push_back(r->GetChilds()->GetAt(i));
    }
  }
}

void CXTPReportControl::RebuildShownRows() {
  CXTPReportRow* focused = GetFocusedRow();
  m_pRows->Clear();
  for (int i = 0; i < m_pPlainTree->GetCount(); ++i) AddShownRows(m_pPlainTree->GetAt(i));
  if (focused) {
    // A focused row hidden in a collapsed group hands the focus to its heading.
    while (focused && focused->GetIndex() < 0) focused = focused->GetParentRow();
    m_nFocusedRow = focused ? focused->GetIndex() : -1;
  }
  m_nFocusedRow = std::min(m_nFocusedRow, m_pRows->GetCount() - 1);
}

void CXTPReportControl::Populate() {
  CXTPReportRow* oldFocus = GetFocusedRow();
  CXTPReportRecord* focusedRecord = oldFocus && !IsVirtualMode() ? oldFocus->GetRecord() : nullptr;
  int focusedIndex = m_nFocusedRow;
  ClearRows();
  if (IsVirtualMode()) {
    for (int i = 0; i < m_nVirtualCount; ++i) {
      CXTPReportRow* row = CreateRow();
      row->InitRow(this, m_pVirtualRecord);
      m_pPlainTree->Add(row);
    }
    m_nFocusedRow = std::min(focusedIndex, m_nVirtualCount - 1);
    auto& sel = m_selectedRows.m_arrVirtual;
    sel.erase(sel.lower_bound(std::max(m_nVirtualCount, 0)), sel.end());
  } else {
    std::vector<CXTPReportRow*> rows;
    for (int i = 0; i < m_pRecords->GetCount(); ++i) {
      CXTPReportRecord* rec = m_pRecords->GetAt(i);
      if (!rec->IsVisible()) continue;
      CXTPReportRow* row = CreateRow();
      row->InitRow(this, rec);
      rows.push_back(row);
    }
    if (m_pColumns->GetSortOrder()->GetCount() > 0 || m_pColumns->GetGroupsOrder()->GetCount() > 0)
      std::stable_sort(rows.begin(), rows.end(),
                       [this](CXTPReportRow* a, CXTPReportRow* b) { return CompareRows(a, b) < 0; });
    if (m_pColumns->GetGroupsOrder()->GetCount() > 0) {
      std::vector<CXTPReportRow*> top;
      BuildGroups(rows, 0, nullptr, top);
      rows.swap(top);
    }
    for (auto* r : rows) m_pPlainTree->Add(r);
    // The selection keeps only records still listed.
    std::set<CXTPReportRecord*> kept;
    for (int i = 0; i < m_pRecords->GetCount(); ++i)
      if (m_selectedRows.m_arrRecords.count(m_pRecords->GetAt(i))) kept.insert(m_pRecords->GetAt(i));
    m_selectedRows.m_arrRecords.swap(kept);
    m_nFocusedRow = -1;
  }
  m_pRows->Clear();
  for (int i = 0; i < m_pPlainTree->GetCount(); ++i) AddShownRows(m_pPlainTree->GetAt(i));
  if (focusedRecord)
    if (CXTPReportRow* r = m_pRows->Find(focusedRecord)) m_nFocusedRow = r->GetIndex();
  m_nAnchorRow = m_nFocusedRow;
  m_bChanged = TRUE;
  AdjustLayout();
}

CXTPReportRow* CXTPReportControl::CreateRow() { return new CXTPReportRow; }

CXTPReportGroupRow* CXTPReportControl::CreateGroupRow(LPCTSTR strCaption) { return new CXTPReportGroupRow(strCaption); }

void CXTPReportControl::ExpandAll(BOOL bRecursive) {
  std::vector<CXTPReportRow*> stack;
  for (int i = 0; i < m_pPlainTree->GetCount(); ++i) stack.push_back(m_pPlainTree->GetAt(i));
  while (!stack.empty()) {
    CXTPReportRow* r = stack.back();
    stack.pop_back();
    r->m_bExpanded = TRUE;
    if (r->HasChildren() && bRecursive)
      for (int i = 0; i < r->GetChilds()->GetCount(); ++i) stack.push_back(r->GetChilds()->GetAt(i));
  }
  RebuildShownRows();
  AdjustLayout();
}

void CXTPReportControl::CollapseAll() {
  for (int i = 0; i < m_pPlainTree->GetCount(); ++i)
    if (m_pPlainTree->GetAt(i)->HasChildren()) m_pPlainTree->GetAt(i)->m_bExpanded = FALSE;
  RebuildShownRows();
  AdjustLayout();
}

// ---- layout and scrolling

int CXTPReportControl::RowHeight(CDC* pDC, CXTPReportRow* pRow) {
  return pRow->GetHeight(pDC, m_rcReportArea.Width());
}

void CXTPReportControl::AdjustLayout() {
  if (!GetSafeHwnd() || m_bInLayout) return;
  m_bInLayout = TRUE;
  // Showing or hiding a scroll bar changes the client area: lay out again
  // until it holds still.
  CRect rc;
  GetClientRect(&rc);
  for (int pass = 0; pass < 4; ++pass) {
    LayoutAreas(rc);
    AdjustScrollBars();
    CRect now;
    GetClientRect(&now);
    if (now == rc) break;
    rc = now;
  }
  m_bInLayout = FALSE;
  if (m_nLockUpdateCount == 0) Invalidate(FALSE);
}

void CXTPReportControl::LayoutAreas(const CRect& rc) {
  int y = rc.top;
  int headerH = m_pPaintManager->GetHeaderHeight();
  m_rcGroupByArea.SetRectEmpty();
  if (m_bGroupByEnabled) {
    m_rcGroupByArea = CRect(rc.left, y, rc.right, y + headerH + 12);
    y = m_rcGroupByArea.bottom;
  }
  m_rcHeaderArea = CRect(rc.left, y, rc.right, m_bHeaderVisible ? y + headerH : y);
  y = m_rcHeaderArea.bottom;
  m_rcReportArea = CRect(rc.left, y, rc.right, std::max(y, int(rc.bottom)));
  m_rcFooterArea = CRect(rc.left, rc.bottom, rc.right, rc.bottom);
  m_pReportHeader->AdjustColumnsWidth(rc.Width());
  m_nLeftOffset = std::clamp(m_nLeftOffset, 0, std::max(m_pReportHeader->GetWidth() - rc.Width(), 0));
  int x = rc.left - m_nLeftOffset;
  for (int i = 0; i < m_pColumns->GetCount(); ++i) {
    CXTPReportColumn* c = m_pColumns->GetAt(i);
    if (!c->IsVisible()) {
      c->m_rcColumn.SetRectEmpty();
      continue;
    }
    c->m_rcColumn = CRect(x, m_rcHeaderArea.top, x + c->GetWidth(), m_rcHeaderArea.bottom);
    x += c->GetWidth();
  }
  m_nTopRow = std::clamp(m_nTopRow, 0, GetMaxTopRow());
}

int CXTPReportControl::GetPageRowCount() {
  if (!GetSafeHwnd() || m_pRows->GetCount() == 0) return 0;
  CClientDC dc(this);
  int h = 0, n = 0;
  for (int i = m_nTopRow; i < m_pRows->GetCount(); ++i) {
    h += RowHeight(&dc, m_pRows->GetAt(i));
    if (h > m_rcReportArea.Height()) break;
    ++n;
  }
  return std::max(n, 1);
}

int CXTPReportControl::GetMaxTopRow() {
  int count = m_pRows->GetCount();
  if (!GetSafeHwnd() || count == 0) return 0;
  CClientDC dc(this);
  int h = 0, i = count - 1;
  for (; i >= 0; --i) {
    h += RowHeight(&dc, m_pRows->GetAt(i));
    if (h > m_rcReportArea.Height()) break;
  }
  return std::min(i + 1, count - 1);
}

void CXTPReportControl::AdjustScrollBars() {
  if (!GetSafeHwnd()) return;
  int count = m_pRows->GetCount();
  int maxTop = GetMaxTopRow();
  SCROLLINFO si{};
  si.cbSize = sizeof(si);
  si.fMask = SIF_ALL;
  si.nMin = 0;
  si.nMax = std::max(count - 1, 0);
  si.nPage = UINT(maxTop == 0 ? count + 1 : count - maxTop);
  si.nPos = m_nTopRow;
  SetScrollInfo(SB_VERT, &si, TRUE);
  // Horizontal: the columns' width against the client width (a header that
  // sizes its columns to the client never needs it).
  CRect rc;
  GetClientRect(&rc);
  int width = m_pReportHeader->GetWidth();
  SCROLLINFO hi{};
  hi.cbSize = sizeof(hi);
  hi.fMask = SIF_ALL;
  hi.nMin = 0;
  hi.nMax = std::max(width - 1, 0);
  hi.nPage = UINT(width > rc.Width() ? rc.Width() : width + 1);
  hi.nPos = m_nLeftOffset;
  SetScrollInfo(SB_HORZ, &hi, TRUE);
}

void CXTPReportControl::SetLeftOffset(int nOffset) {
  CRect rc;
  GetClientRect(&rc);
  nOffset = std::clamp(nOffset, 0, std::max(m_pReportHeader->GetWidth() - rc.Width(), 0));
  if (nOffset == m_nLeftOffset) return;
  m_nLeftOffset = nOffset;
  AdjustLayout();
}

void CXTPReportControl::OnHScroll(UINT nSBCode, UINT nPos, CScrollBar* pScrollBar) {
  CRect rc;
  GetClientRect(&rc);
  int x = m_nLeftOffset;
  switch (nSBCode) {
    case SB_LINELEFT: x -= 16; break;
    case SB_LINERIGHT: x += 16; break;
    case SB_PAGELEFT: x -= rc.Width(); break;
    case SB_PAGERIGHT: x += rc.Width(); break;
    case SB_LEFT: x = 0; break;
    case SB_RIGHT: x = m_pReportHeader->GetWidth(); break;
    case SB_THUMBPOSITION:
    case SB_THUMBTRACK: x = int(nPos); break;
    default: break;
  }
  SetLeftOffset(x);
  CWnd::OnHScroll(nSBCode, nPos, pScrollBar);
}

void CXTPReportControl::SetTopRow(int nIndex) {
  nIndex = std::clamp(nIndex, 0, GetMaxTopRow());
  if (nIndex == m_nTopRow) return;
  m_nTopRow = nIndex;
  AdjustScrollBars();
  if (m_nLockUpdateCount == 0) Invalidate(FALSE);
}

void CXTPReportControl::EnsureVisible(CXTPReportRow* pRow) {
  if (!pRow || pRow->GetIndex() < 0 || !GetSafeHwnd()) return;
  int idx = pRow->GetIndex();
  if (idx < m_nTopRow) {
    SetTopRow(idx);
    return;
  }
  CClientDC dc(this);
  int top = m_nTopRow;
  for (;;) {
    int h = 0;
    for (int i = top; i <= idx; ++i) h += RowHeight(&dc, m_pRows->GetAt(i));
    if (h <= m_rcReportArea.Height() || top >= idx) break;
    ++top;
  }
  SetTopRow(top);
}

void CXTPReportControl::RedrawControl() {
  m_bChanged = TRUE;
  AdjustLayout();
  if (GetSafeHwnd() && m_nLockUpdateCount == 0) Invalidate(FALSE);
}

void CXTPReportControl::BeginUpdate() { ++m_nLockUpdateCount; }

void CXTPReportControl::EndUpdate() {
  if (m_nLockUpdateCount > 0 && --m_nLockUpdateCount == 0) RedrawControl();
}

// ---- focus and selection

CXTPReportRow* CXTPReportControl::GetFocusedRow() const { return m_pRows->GetAt(m_nFocusedRow); }

CXTPReportRow* CXTPReportControl::HitTest(CPoint pt) const {
  if (!m_rcReportArea.PtInRect(pt) || !GetSafeHwnd()) return nullptr;
  auto* self = const_cast<CXTPReportControl*>(this);
  CClientDC dc(self);
  int y = m_rcReportArea.top;
  for (int i = m_nTopRow; i < m_pRows->GetCount() && y < m_rcReportArea.bottom; ++i) {
    CXTPReportRow* r = m_pRows->GetAt(i);
    int h = self->RowHeight(&dc, r);
    if (pt.y >= y && pt.y < y + h) return r;
    y += h;
  }
  return nullptr;
}

void CXTPReportControl::NotifySelChanged() {
  CPoint pt(0, 0);
  SendMessageToParent(GetFocusedRow(), nullptr, nullptr, XTP_NM_REPORT_SELCHANGED, &pt);
}

void CXTPReportControl::SetFocusedRow(CXTPReportRow* pRow, BOOL bShiftKey, BOOL bControlKey) {
  FocusRow(pRow, bShiftKey, bControlKey, TRUE);
}

void CXTPReportControl::FocusRow(CXTPReportRow* pRow, BOOL bShiftKey, BOOL bControlKey, BOOL bEnsureVisible) {
  if (!pRow || pRow->GetIndex() < 0) return;
  int idx = pRow->GetIndex();
  std::set<CXTPReportRecord*> oldRecords = m_selectedRows.m_arrRecords;
  std::set<int> oldVirtual = m_selectedRows.m_arrVirtual;
  int oldFocus = m_nFocusedRow;
  m_nFocusedRow = idx;
  if (m_bMultipleSelection && bShiftKey && m_nAnchorRow >= 0) {
    if (!bControlKey) m_selectedRows.Clear();
    int a = std::min(m_nAnchorRow, idx), b = std::max(m_nAnchorRow, idx);
    for (int i = a; i <= b; ++i) m_selectedRows.Add(m_pRows->GetAt(i));
  } else if (m_bMultipleSelection && bControlKey) {
    m_nAnchorRow = idx;
  } else {
    m_selectedRows.Clear();
    m_selectedRows.Add(pRow);
    m_nAnchorRow = idx;
  }
  if (bEnsureVisible) EnsureVisible(pRow);
  if (GetSafeHwnd()) Invalidate(FALSE);
  if (oldFocus != m_nFocusedRow || oldRecords != m_selectedRows.m_arrRecords ||
      oldVirtual != m_selectedRows.m_arrVirtual)
    NotifySelChanged();
}

// ---- notifications

LRESULT CXTPReportControl::SendMessageToParent(CXTPReportRow* pRow, CXTPReportRecordItem* pItem,
                                               CXTPReportColumn* pColumn, UINT nMessage, CPoint* pPoint,
                                               int nHyperlink) {
  if (!GetSafeHwnd()) return 0;
  XTP_NM_REPORTRECORDITEM nm{};
  nm.pRow = pRow;
  nm.pItem = pItem;
  nm.pColumn = pColumn;
  nm.nHyperlink = nHyperlink;
  if (pPoint) nm.pt = *pPoint;
  return SendNotifyMessage(nMessage, &nm.hdr);
}

LRESULT CXTPReportControl::SendNotifyMessage(UINT nMessage, NMHDR* pNMHDR) {
  if (!GetSafeHwnd()) return 0;
  NMHDR local{};
  if (!pNMHDR) pNMHDR = &local;
  pNMHDR->hwndFrom = GetSafeHwnd();
  pNMHDR->idFrom = UINT_PTR(GetDlgCtrlID());
  pNMHDR->code = nMessage;
  CWnd* parent = GetParent();
  if (!parent) return 0;
  return parent->SendMessage(WM_NOTIFY, WPARAM(pNMHDR->idFrom), reinterpret_cast<LPARAM>(pNMHDR));
}

// ---- drawing

void CXTPReportControl::OnDraw(CDC* pDC) {
  CRect rc;
  GetClientRect(&rc);
  pDC->FillSolidRect(rc, m_pPaintManager->GetControlBackColor(this));
  if (m_bGroupByEnabled) m_pReportHeader->DrawGroupByControl(pDC, m_rcGroupByArea);
  if (m_bHeaderVisible) m_pReportHeader->Draw(pDC, m_rcHeaderArea, m_nLeftOffset);
  CRect rcRows = m_rcReportArea;
  DrawRows(pDC, rcRows);
  m_bChanged = FALSE;
}

void CXTPReportControl::DrawRows(CDC* pDC, CRect& rcClient) {
  for (int i = 0; i < m_pRows->GetCount(); ++i) {
    m_pRows->GetAt(i)->m_rcRow.SetRectEmpty();
    m_pRows->GetAt(i)->m_rcPreview.SetRectEmpty();
  }
  if (m_pRows->GetCount() == 0) {
    m_pPaintManager->DrawNoItems(pDC, rcClient);
    return;
  }
  int saved = pDC->SaveDC();
  pDC->IntersectClipRect(&rcClient);
  int y = rcClient.top;
  for (int i = m_nTopRow; i < m_pRows->GetCount() && y < rcClient.bottom; ++i) {
    CXTPReportRow* r = m_pRows->GetAt(i);
    int h = RowHeight(pDC, r);
    r->Draw(pDC, CRect(rcClient.left, y, rcClient.right, y + h), m_nLeftOffset);
    y += h;
  }
  pDC->RestoreDC(saved);
}

void CXTPReportControl::OnPaint() {
  CPaintDC dc(this);
  OnDraw(&dc);
}

BOOL CXTPReportControl::OnEraseBkgnd(CDC*) { return TRUE; }

void CXTPReportControl::OnSize(UINT nType, int cx, int cy) {
  CWnd::OnSize(nType, cx, cy);
  AdjustLayout();
}

// ---- input

void CXTPReportControl::OnVScroll(UINT nSBCode, UINT nPos, CScrollBar* pScrollBar) {
  int top = m_nTopRow;
  int page = std::max(GetPageRowCount(), 1);
  switch (nSBCode) {
    case SB_LINEUP: --top; break;
    case SB_LINEDOWN: ++top; break;
    case SB_PAGEUP: top -= page; break;
    case SB_PAGEDOWN: top += page; break;
    case SB_TOP: top = 0; break;
    case SB_BOTTOM: top = GetMaxTopRow(); break;
    case SB_THUMBPOSITION:
    case SB_THUMBTRACK: top = int(nPos); break;
    default: break;
  }
  SetTopRow(top);
  CWnd::OnVScroll(nSBCode, nPos, pScrollBar);
}

BOOL CXTPReportControl::OnMouseWheel(UINT, short zDelta, CPoint) {
  SetTopRow(m_nTopRow - zDelta / WHEEL_DELTA * 3);
  return TRUE;
}

void CXTPReportControl::OnLButtonDown(UINT nFlags, CPoint point) {
  PressAt(nFlags, point);
}

// Button down (or the second down of a double click): the header starts a
// resize or a column click; a row takes the focus and the selection. Mouse
// focusing does not scroll, so the row stays under the pointer.
void CXTPReportControl::PressAt(UINT nFlags, CPoint point) {
  if (::GetFocus() != GetSafeHwnd()) SetFocus();
  m_pPressedRow = nullptr;
  if (m_bHeaderVisible && m_rcHeaderArea.PtInRect(point)) {
    m_pReportHeader->OnLButtonDown(point);
    return;
  }
  CXTPReportRow* row = HitTest(point);
  if (!row) return;
  m_pPressedRow = row;
  BOOL ctrl = (nFlags & MK_CONTROL) != 0, shift = (nFlags & MK_SHIFT) != 0;
  if (m_bMultipleSelection && ctrl && !shift && !row->IsGroupRow()) {
    row->SetSelected(!row->IsSelected());
    FocusRow(row, FALSE, TRUE, FALSE);
    NotifySelChanged();
  } else {
    FocusRow(row, shift, FALSE, FALSE);
  }
}

void CXTPReportControl::OnLButtonUp(UINT nFlags, CPoint point) {
  if (m_pReportHeader->IsDragging() || (m_bHeaderVisible && m_rcHeaderArea.PtInRect(point))) {
    m_pReportHeader->OnLButtonUp(nFlags, point);
    return;
  }
  CXTPReportRow* pressed = m_pPressedRow;
  m_pPressedRow = nullptr;
  if (!m_rcReportArea.PtInRect(point)) return;
  CXTPReportRow* row = HitTest(point);
  if (row && row == pressed)
    row->OnClick(point);
  else if (!row)
    SendMessageToParent(nullptr, nullptr, nullptr, NM_CLICK, &point);
}

void CXTPReportControl::OnLButtonDblClk(UINT nFlags, CPoint point) {
  PressAt(nFlags, point);
  if (m_bHeaderVisible && m_rcHeaderArea.PtInRect(point)) return;
  m_pPressedRow = nullptr;  // the button up ends the double click, no click
  CXTPReportRow* row = HitTest(point);
  if (!row) {
    CWnd::OnLButtonDblClk(nFlags, point);
    return;
  }
  if (row->IsGroupRow()) {
    row->SetExpanded(!row->IsExpanded());
    SendMessageToParent(row, nullptr, nullptr, NM_DBLCLK, &point);
    return;
  }
  row->OnDblClick(point);
}

void CXTPReportControl::OnRButtonDown(UINT, CPoint point) {
  if (::GetFocus() != GetSafeHwnd()) SetFocus();
  if (m_bHeaderVisible && m_rcHeaderArea.PtInRect(point)) return;
  CXTPReportRow* row = HitTest(point);
  if (row && !row->IsSelected()) FocusRow(row, FALSE, FALSE, FALSE);
}

void CXTPReportControl::OnRButtonUp(UINT, CPoint point) {
  if (m_bHeaderVisible && m_rcHeaderArea.PtInRect(point)) {
    SendMessageToParent(nullptr, nullptr, m_pReportHeader->HitTest(point), XTP_NM_REPORT_HEADER_RCLICK, &point);
    return;
  }
  CXTPReportRow* row = HitTest(point);
  CXTPReportColumn* col = nullptr;
  CXTPReportRecordItem* item = row ? row->HitTest(point, nullptr, &col) : nullptr;
  SendMessageToParent(row, item, col, NM_RCLICK, &point);
}

void CXTPReportControl::OnMouseMove(UINT nFlags, CPoint point) {
  if (m_pReportHeader->IsDragging()) {
    m_pReportHeader->OnMouseMove(nFlags, point);
    return;
  }
  if (CXTPReportRow* row = HitTest(point))
    if (CXTPReportRecordItem* item = row->HitTest(point)) item->OnMouseMove(nFlags, point, this);
  CWnd::OnMouseMove(nFlags, point);
}

BOOL CXTPReportControl::OnSetCursor(CWnd* pWnd, UINT nHitTest, UINT message) {
  if (nHitTest == HTCLIENT) {
    CPoint pt;
    ::GetCursorPos(&pt);
    ScreenToClient(&pt);
    if (m_bHeaderVisible && m_pReportHeader->HitTestDivider(pt)) {
      ::SetCursor(::LoadCursor(nullptr, IDC_SIZEWE));
      return TRUE;
    }
    if (CXTPReportRow* row = HitTest(pt))
      if (CXTPReportRecordItem* item = row->HitTest(pt))
        if (item->HitTestHyperlink(pt) >= 0) {
          ::SetCursor(::LoadCursor(nullptr, IDC_HAND));
          return TRUE;
        }
  }
  return CWnd::OnSetCursor(pWnd, nHitTest, message);
}

void CXTPReportControl::OnCaptureChanged(CWnd* pWnd) {
  if (pWnd != this) m_pReportHeader->CancelMouseMode();
  CWnd::OnCaptureChanged(pWnd);
}

UINT CXTPReportControl::OnGetDlgCode() { return DLGC_WANTARROWS; }

void CXTPReportControl::OnSetFocus(CWnd* pOldWnd) {
  CWnd::OnSetFocus(pOldWnd);
  m_bHasFocus = TRUE;
  Invalidate(FALSE);
}

void CXTPReportControl::OnKillFocus(CWnd* pNewWnd) {
  CWnd::OnKillFocus(pNewWnd);
  m_bHasFocus = FALSE;
  Invalidate(FALSE);
}

void CXTPReportControl::OnKeyDown(UINT nChar, UINT nRepCnt, UINT nFlags) {
  int count = m_pRows->GetCount();
  if (count > 0) {
    int cur = m_nFocusedRow;
    int target = -2;
    int page = std::max(GetPageRowCount(), 1);
    CXTPReportRow* focused = GetFocusedRow();
    switch (nChar) {
      case VK_UP: target = cur < 0 ? 0 : cur - 1; break;
      case VK_DOWN: target = cur + 1; break;
      case VK_PRIOR: target = cur - page; break;
      case VK_NEXT: target = cur < 0 ? page - 1 : cur + page; break;
      case VK_HOME: target = 0; break;
      case VK_END: target = count - 1; break;
      case VK_LEFT:
        if (focused && focused->HasChildren() && focused->IsExpanded())
          focused->SetExpanded(FALSE);
        else if (focused && focused->GetParentRow())
          target = focused->GetParentRow()->GetIndex();
        break;
      case VK_RIGHT:
        if (focused && focused->HasChildren() && !focused->IsExpanded()) focused->SetExpanded(TRUE);
        break;
      case VK_SPACE:
        if (focused && m_bMultipleSelection && CtrlDown()) {
          focused->SetSelected(!focused->IsSelected());
          Invalidate(FALSE);
          NotifySelChanged();
        }
        break;
      case VK_RETURN: SendNotifyMessage(NM_RETURN); break;
      default: break;
    }
    if (target != -2) {
      target = std::clamp(target, 0, count - 1);
      BOOL ctrl = CtrlDown() && m_bMultipleSelection;
      SetFocusedRow(m_pRows->GetAt(target), ShiftDown(), ctrl);
    }
  }
  CWnd::OnKeyDown(nChar, nRepCnt, nFlags);
}

INT_PTR CXTPReportControl::OnToolHitTest(CPoint point, TOOLINFO* pTI) const {
  CXTPReportRow* row = HitTest(point);
  return row ? row->OnToolHitTest(point, pTI) : -1;
}
