#include "koUI/KotTab.h"

#include <algorithm>

// ---- CKotTabPaintManager ----

int CKotTabPaintManager::GetItemHeight() {
  int h = CXTPTabPaintManager::GetItemHeight();
  if (m_nHeightLimit <= 0) return h;
  return m_bFillHeight ? m_nHeightLimit : std::min(h, m_nHeightLimit);
}

// ---- CKotMainTab ----

IMPLEMENT_DYNAMIC(CKotMainTab, CXTPTabControl)

CKotMainTab::CKotMainTab() { SetPaintManager(new CKotTabPaintManager); }
CKotMainTab::~CKotMainTab() = default;

CXTPTabManagerItem* CKotMainTab::InsertView(int nIndex, LPCTSTR lpszCaption, HWND hWnd, int nImage,
                                            DWORD_PTR dwData) {
  if (!m_bHostWindows) hWnd = nullptr;
  nIndex = std::clamp(nIndex, 0, GetItemCount());
  CXTPTabManagerItem* item = InsertItem(nIndex, lpszCaption, hWnd, nImage);
  if (item) item->SetData(dwData);
  return item;
}

BOOL CKotMainTab::SelectView(int nIndex, BOOL bNotify) {
  CXTPTabManagerItem* item = GetItem(nIndex);
  if (!item || !item->IsVisible()) return FALSE;
  bool changed = item != GetSelectedItem();
  SetSelectedItem(item);
  if (bNotify && changed) NotifySelChange();
  return TRUE;
}

CWnd* CKotMainTab::GetNotifyWnd() const {
  if (m_hWndNotify && ::IsWindow(m_hWndNotify)) return CWnd::FromHandle(m_hWndNotify);
  return m_hWnd ? GetOwner() : nullptr;
}

void CKotMainTab::NotifySelChange() {
  CWnd* target = GetNotifyWnd();
  if (!target || !target->m_hWnd || !m_hWnd) return;
  target->SendMessage(WM_COMMAND, MAKEWPARAM(GetDlgCtrlID(), TCN_KOSELCHANGE), reinterpret_cast<LPARAM>(m_hWnd));
}

void CKotMainTab::OnItemClick(CXTPTabManagerItem* pItem) {
  CXTPTabManagerItem* before = GetSelectedItem();
  CXTPTabControl::OnItemClick(pItem);
  if (GetSelectedItem() != before) NotifySelChange();
}

void CKotMainTab::Reposition() {
  if (auto* pm = dynamic_cast<CKotTabPaintManager*>(GetPaintManager())) {
    CRect rc = GetControlRect();
    pm->m_nHeightLimit = m_hWnd ? std::max(0, rc.Height() - pm->m_rcHeaderMargin.top - pm->m_rcHeaderMargin.bottom) : 0;
    pm->m_bFillHeight = !m_bHostWindows;
  }
  CXTPTabControl::Reposition();
}

// ---- CKotViewTab ----

IMPLEMENT_DYNAMIC(CKotViewTab, CKotMainTab)

CKotViewTab::CKotViewTab() { m_bHostWindows = FALSE; }
CKotViewTab::~CKotViewTab() = default;
