#include "koReportBase/koReportBase.h"

#include <cstdlib>
#include <cstring>

IMPLEMENT_DYNCREATE(CDatRepPaintMgr, CXTPReportPaintManager)

CDatRepPaintMgr::CDatRepPaintMgr() = default;

int CDatRepPaintMgr::GetRowHeight(CDC* pDC, CXTPReportRow* pRow) {
  return m_nFixedRowHeight > 0 ? m_nFixedRowHeight : CXTPReportPaintManager::GetRowHeight(pDC, pRow);
}

IMPLEMENT_DYNCREATE(CReportDatRepPaintMgr, CDatRepPaintMgr)

CReportDatRepPaintMgr::CReportDatRepPaintMgr() {
  m_clrRowBack[0] = m_clrRowBack[1] = m_clrControlBack;
  m_clrHighlightRow[0] = m_clrHighlight;
  m_clrHighlightRow[1] = m_clrSelectedRow;
  m_clrHeaderLine = m_clrControlDark;
}

void CReportDatRepPaintMgr::FillRow(CDC* pDC, CXTPReportRow* pRow, CRect rcRow) {
  if (!pRow) return;
  if (pRow->IsSelected()) {
    BOOL focused = ::GetFocus() == pRow->GetControl()->GetSafeHwnd();
    pDC->FillSolidRect(rcRow, GetHighlightColor(focused));
    return;
  }
  pDC->FillSolidRect(rcRow, GetRowBackColor(pRow->GetIndex()));
}

int CReportDatRepPaintMgr::GetHeaderTextAlignment(CXTPReportColumn* pColumn) {
  if (!m_bHeaderAlignByColumn || !pColumn) return DT_LEFT;
  return pColumn->GetAlignment() & (DT_CENTER | DT_RIGHT);
}

IMPLEMENT_DYNCREATE(CDatReportCol, CXTPReportColumn)

CDatReportCol::CDatReportCol() { m_bAutoSize = FALSE; }

void CDatReportCol::SetInfo(int nItemIndex, LPCTSTR lpszCaption, int nWidth, int nAlignment, int nIconID,
                            BOOL bAutoSize, int nMinWidth, BOOL bSortable, BOOL bResizable, BOOL bAllowDrag) {
  SetItemIndex(nItemIndex);
  SetCaption(lpszCaption ? lpszCaption : "");
  m_nWidth = m_nCurrentWidth = nWidth < 0 ? 0 : nWidth;
  SetAlignment(nAlignment & (DT_CENTER | DT_RIGHT));
  SetIconID(nIconID);
  SetAutoSize(bAutoSize);
  SetMinWidth(nMinWidth);
  SetSortable(bSortable);
  EnableResize(bResizable);
  SetAllowDrag(bAllowDrag);
  m_bVisible = TRUE;
}

IMPLEMENT_DYNCREATE(CKotReportCol, CDatReportCol)

IMPLEMENT_DYNCREATE(CDatReportRow, CXTPReportRow)

INT_PTR CDatReportRow::OnToolHitTest(CPoint point, TOOLINFO* pTI) {
  INT_PTR hit = CXTPReportRow::OnToolHitTest(point, pTI);
  if (hit != -1 || !m_pControl || m_pControl->IsVirtualMode()) return hit;
  CRect rc;
  CXTPReportColumn* col = nullptr;
  CXTPReportRecordItem* item = HitTest(point, &rc, &col);
  if (!item || !col) return -1;
  CString caption = item->GetCaption(col);
  if (caption.IsEmpty()) return -1;
  CClientDC dc(m_pControl);
  CFont* old = dc.SelectObject(&m_pControl->GetPaintManager()->m_fontText);
  int w = dc.GetTextExtent(caption).cx;
  dc.SelectObject(old);
  if (w <= rc.Width() - 6) return -1;
  if (pTI) {
    pTI->hwnd = m_pControl->GetSafeHwnd();
    pTI->uId = reinterpret_cast<UINT_PTR>(item);
    pTI->rect = rc;
    pTI->lpszText = strdup(caption);
  }
  return reinterpret_cast<INT_PTR>(item);
}

IMPLEMENT_DYNAMIC(CCustomReportHeader, CXTPReportHeader)

CCustomReportHeader::CCustomReportHeader(CXTPReportControl* pControl, CXTPReportColumns* pColumns)
    : CXTPReportHeader(pControl, pColumns) {}

void CCustomReportHeader::DoSortPre() {
  CXTPReportColumnOrder* order = m_pColumns->GetSortOrder();
  m_pPreSortColumn = order->GetCount() > 0 ? order->GetAt(0) : nullptr;
  m_bPreSortIncreasing = m_pPreSortColumn ? m_pPreSortColumn->IsSortedIncreasing() : TRUE;
  CXTPReportRow* focused = m_pControl->GetFocusedRow();
  m_pPreFocusedRecord = focused && !m_pControl->IsVirtualMode() ? focused->GetRecord() : nullptr;
}

void CCustomReportHeader::DoSortPos() {
  CXTPReportColumnOrder* order = m_pColumns->GetSortOrder();
  CXTPReportColumn* now = order->GetCount() > 0 ? order->GetAt(0) : nullptr;
  BOOL changed = now != m_pPreSortColumn || (now && now->IsSortedIncreasing() != m_bPreSortIncreasing);
  if (changed && m_pPreFocusedRecord)
    if (CXTPReportRow* row = m_pControl->GetRows()->Find(m_pPreFocusedRecord)) m_pControl->EnsureVisible(row);
  m_pPreSortColumn = nullptr;
  m_pPreFocusedRecord = nullptr;
}

void CCustomReportHeader::DoSortReset() {
  m_pColumns->ResetSortOrder();
  m_pControl->Populate();
}
