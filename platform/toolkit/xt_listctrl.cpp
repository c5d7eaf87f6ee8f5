// The toolkit's list control, headers, row sorter and flat controls.
#include "toolkit/xt_listctrl.h"

#include <algorithm>
#include <cstdlib>
#include <vector>

// ---- Headers ----

IMPLEMENT_DYNAMIC(CXTHeaderCtrl, CHeaderCtrl)
IMPLEMENT_DYNAMIC(CXTFlatHeaderCtrl, CXTHeaderCtrl)

int CXTHeaderCtrl::SetSortImage(int nCol, BOOL bAsc) {
  int old = m_nSortedCol;
  m_nSortedCol = nCol;
  m_bAscending = bAsc;
  if (!m_hWnd) return old;
  for (int i = 0; i < GetItemCount(); ++i) {
    HDITEM item{};
    item.mask = HDI_FORMAT;
    if (!GetItem(i, &item)) continue;
    int fmt = item.fmt & ~(HDF_SORTUP | HDF_SORTDOWN);
    if (i == nCol) fmt |= bAsc ? HDF_SORTUP : HDF_SORTDOWN;
    if (fmt == item.fmt) continue;
    item.fmt = fmt;
    SetItem(i, &item);
  }
  Invalidate();
  return old;
}

int CXTHeaderCtrl::GetSortedCol(BOOL* pbAscending) const {
  if (pbAscending) *pbAscending = m_bAscending;
  return m_nSortedCol;
}

// ---- The list base and list ----

BOOL CXTListBase::SubclassHeader(CXTHeaderCtrl* pHeader) {
  CListCtrl* list = GetListCtrlImpl();
  CHeaderCtrl* header = list ? list->GetHeaderCtrl() : nullptr;
  if (!pHeader || !header || !header->GetSafeHwnd()) return FALSE;
  HWND hwnd = header->m_hWnd;
  if (pHeader->m_hWnd != hwnd && (pHeader->m_hWnd || !pHeader->SubclassWindow(hwnd))) return FALSE;
  m_pHeader = pHeader;
  return TRUE;
}

BOOL CXTListBase::OnNotify(WPARAM, LPARAM, LRESULT*) { return FALSE; }

IMPLEMENT_DYNAMIC(CXTListCtrl, CListCtrl)

CXTListCtrl::~CXTListCtrl() {
  if (m_pHeader && m_pHeader->m_hWnd) m_pHeader->UnsubclassWindow();
}

BOOL CXTListCtrl::OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* pResult) {
  // Through the list base's hook first (a derived list overrides both).
  if (CXTListBase::OnNotify(wParam, lParam, pResult)) return TRUE;
  return CListCtrl::OnNotify(wParam, lParam, pResult);
}

LRESULT CXTListCtrl::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
  // Dividers held before anything else sees the header's notice.
  if (message == WM_NOTIFY && m_bNoColumnSizing) {
    auto* hdr = reinterpret_cast<NMHDR*>(lParam);
    CHeaderCtrl* header = GetHeaderCtrl();
    if (hdr && header && hdr->hwndFrom == header->GetSafeHwnd() &&
        (hdr->code == UINT(HDN_BEGINTRACKA) || hdr->code == UINT(HDN_BEGINTRACKW)))
      return TRUE;
  }
  return CListCtrl::WindowProc(message, wParam, lParam);
}

// ---- CXTSortClass ----

namespace {

struct SortData {
  std::vector<CString> texts;  // by original row
  XTSortType type = xtSortString;
  bool ascending = true;
};

int CALLBACK CompareRows(LPARAM a, LPARAM b, LPARAM data) {
  const SortData& d = *reinterpret_cast<const SortData*>(data);
  const CString& x = d.texts[size_t(a)];
  const CString& y = d.texts[size_t(b)];
  int r = 0;
  if (d.type == xtSortInt) {
    long long vx = std::atoll(x), vy = std::atoll(y);
    r = vx < vy ? -1 : vx > vy ? 1 : 0;
  } else if (d.type == xtSortDecimal) {
    double vx = std::atof(x), vy = std::atof(y);
    r = vx < vy ? -1 : vx > vy ? 1 : 0;
  } else {
    r = x.Compare(y);
  }
  if (r == 0) r = a < b ? -1 : a > b ? 1 : 0;  // equal texts keep their order
  return d.ascending ? r : -r;
}

}  // namespace

CXTSortClass::CXTSortClass(CListCtrl* pListCtrl, int nSortColumn) : m_pList(pListCtrl), m_nColumn(nSortColumn) {}

void CXTSortClass::Sort(bool bAsc, XTSortType eType) {
  if (!m_pList || !m_pList->GetSafeHwnd() || m_nColumn < 0) return;
  int count = m_pList->GetItemCount();
  // Each row's item data becomes its original row while sorting.
  SortData data;
  data.type = eType;
  data.ascending = bAsc;
  std::vector<DWORD_PTR> saved(static_cast<size_t>(count));
  for (int i = 0; i < count; ++i) {
    data.texts.push_back(m_pList->GetItemText(i, m_nColumn));
    saved[size_t(i)] = m_pList->GetItemData(i);
    m_pList->SetItemData(i, DWORD_PTR(i));
  }
  m_pList->SortItems(&CompareRows, reinterpret_cast<DWORD_PTR>(&data));
  for (int i = 0; i < count; ++i) {
    size_t original = size_t(m_pList->GetItemData(i));
    m_pList->SetItemData(i, original < saved.size() ? saved[original] : 0);
  }
}

// ---- Flat controls ----

IMPLEMENT_DYNAMIC(CXTFlatEdit, CEdit)
IMPLEMENT_DYNAMIC(CXTFlatComboBox, CComboBox)
IMPLEMENT_DYNAMIC(CXTCheckListBox, CCheckListBox)
