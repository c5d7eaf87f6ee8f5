#include "koReport/koReport.h"

#include <algorithm>

IMPLEMENT_DYNCREATE(CStockTradeRec, CXTPReportRecord)

CString CStockTradeRec::GetItemTextA(int, int nItemIndex) {
  CXTPReportRecordItem* item = GetItem(nItemIndex);
  return item ? item->GetCaption(nullptr) : CString();
}

IMPLEMENT_DYNCREATE(CDatReportCtrl, CXTPReportControl)

CDatReportCtrl::CDatReportCtrl() {
  SetPaintManager(new CDatRepPaintMgr);
  m_pReportHeader->SetAutoColumnSizing(FALSE);
}

BOOL CDatReportCtrl::Create(CWnd* pParentWnd, UINT nID, const RECT& rect, int nMinColWidth, int nMinRowHeight,
                            int nDefColWidth, DWORD dwStyle) {
  m_nMinColumnWidth = std::max(nMinColWidth, 0);
  m_nMinRowHeight = std::max(nMinRowHeight, 0);
  m_nDefaultColumnWidth = std::max(nDefColWidth, 0);
  m_pReportHeader->SetAutoColumnSizing(FALSE);
  return CXTPReportControl::Create(dwStyle, rect, pParentWnd, nID);
}

CXTPReportRow* CDatReportCtrl::CreateRow() { return new CDatReportRow; }

void CDatReportCtrl::Clear() {
  m_pColumns->Clear();
  AdjustLayout();
}

std::vector<int> CDatReportCtrl::BestWidths() {
  std::vector<int> best;
  if (!GetSafeHwnd() || m_pColumns->GetCount() == 0 || !m_pPaintManager) return best;
  CClientDC dc(this);
  best.assign(size_t(m_pColumns->GetCount()), 0);
  for (int i = 0; i < m_pColumns->GetCount(); ++i) {
    CXTPReportColumn* col = m_pColumns->GetAt(i);
    if (!col->IsVisible()) continue;
    CFont* old = dc.SelectObject(&m_pPaintManager->m_fontCaption);
    int w = dc.GetTextExtent(col->GetCaption()).cx;
    if (col->GetIconID() != XTP_REPORT_NOICON) w += 16 + 2;
    if (col->HasSortTriangle()) w += 27;
    dc.SelectObject(&m_pPaintManager->m_fontText);
    if (IsVirtualMode()) {
      auto* rec = dynamic_cast<CStockTradeRec*>(m_pVirtualRecord);
      for (int r = 0; r < m_nVirtualCount; ++r) {
        CString text;
        if (rec)
          text = rec->GetItemTextA(r, col->GetItemIndex());
        else if (CXTPReportRecordItem* item = m_pVirtualRecord->GetItem(col))
          text = item->GetCaption(col);
        w = std::max(w, int(dc.GetTextExtent(text).cx));
      }
    } else {
      for (int r = 0; r < m_pRecords->GetCount(); ++r)
        if (CXTPReportRecordItem* item = m_pRecords->GetAt(r)->GetItem(col))
          w = std::max(w, int(dc.GetTextExtent(item->GetCaption(col)).cx));
    }
    dc.SelectObject(old);
    if (!col->IsResizable() || w == 0) w = std::max(w, col->GetWidth());
    if (col->IsResizable()) w += 6;
    best[size_t(i)] = w;
  }
  return best;
}

void CDatReportCtrl::ApplyWidths(BOOL bSpread, const std::vector<std::pair<int, int>>& arrMinWidths) {
  CRect rc;
  GetClientRect(&rc);
  if (rc.IsRectEmpty()) return;
  std::vector<int> best = BestWidths();
  if (best.empty()) return;
  int sum = 0, resizable = 0;
  for (int i = 0; i < m_pColumns->GetCount(); ++i) {
    CXTPReportColumn* col = m_pColumns->GetAt(i);
    if (!col->IsVisible()) continue;
    sum += best[size_t(i)];
    if (col->IsResizable()) ++resizable;
  }
  int d = rc.Width() - sum;
  auto indexOf = [&](int itemIndex) {
    CXTPReportColumn* c = m_pColumns->Find(itemIndex);
    return c && c->IsVisible() ? c->GetIndex() : -1;
  };
  if (d <= 0) {
    for (const auto& [itemIndex, minWidth] : arrMinWidths) {
      int i = indexOf(itemIndex);
      if (i < 0) continue;
      int c = best[size_t(i)] + d;
      best[size_t(i)] = std::max(c, minWidth);
      d = c - minWidth;
      if (d >= 0) break;
    }
  } else if (bSpread && resizable > 0) {
    int share = d / resizable, extra = d % resizable;
    for (int i = 0; i < m_pColumns->GetCount(); ++i) {
      CXTPReportColumn* col = m_pColumns->GetAt(i);
      if (!col->IsVisible() || !col->IsResizable()) continue;
      best[size_t(i)] += share + (extra > 0 ? 1 : 0);
      if (extra > 0) --extra;
    }
  }
  BeginUpdate();
  for (int i = 0; i < m_pColumns->GetCount(); ++i) {
    CXTPReportColumn* col = m_pColumns->GetAt(i);
    if (col->IsVisible() && col->IsResizable()) col->SetWidth(best[size_t(i)]);
  }
  EndUpdate();
}

void CDatReportCtrl::AdjustColWidth(BOOL bSpread, const std::vector<std::pair<int, int>>& arrMinWidths) {
  CRect rc;
  if (!GetSafeHwnd()) return;
  GetClientRect(&rc);
  if (rc.IsRectEmpty()) return;
  ApplyWidths(bSpread, arrMinWidths);
  // A layout change (scroll bar shown or hidden) can change the client width.
  GetClientRect(&rc);
  if (m_pReportHeader->GetWidth() != rc.Width()) ApplyWidths(bSpread, arrMinWidths);
}

void CDatReportCtrl::AdjustColWidth(BOOL bSpread, int nItemIndex, int nMinWidth) {
  AdjustColWidth(bSpread, std::vector<std::pair<int, int>>{{nItemIndex, nMinWidth}});
}

IMPLEMENT_DYNCREATE(CKotReportCtrl, CDatReportCtrl)

BOOL koReportInit() { return CXTPReportControl::RegisterWindowClass(nullptr); }
