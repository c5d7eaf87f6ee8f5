#include "koUI/KOToolTip.h"

IMPLEMENT_DYNAMIC(CKOToolTip, CToolTipCtrl)

BOOL CKOToolTip::AddWindowTool(CWnd* pWnd, LPCTSTR text) {
  if (!m_hWnd || !pWnd->GetSafeHwnd()) return FALSE;
  TOOLINFO ti;
  if (GetToolInfo(ti, pWnd, 0)) {
    UpdateTipText(text ? text : "", pWnd, 0);
    return TRUE;
  }
  return AddTool(pWnd, text ? text : "", nullptr, 0);
}

BOOL CKOToolTip::AddRectTool(CWnd* pWnd, LPCTSTR text, LPCRECT rect, UINT_PTR id) {
  if (!m_hWnd || !pWnd->GetSafeHwnd() || !rect || id == 0) return FALSE;
  TOOLINFO ti;
  if (GetToolInfo(ti, pWnd, id)) {
    UpdateTipText(text ? text : "", pWnd, id);
    SetToolRect(pWnd, id, rect);
    return TRUE;
  }
  return AddTool(pWnd, text ? text : "", rect, id);
}

void CKOToolTip::RemoveWindowTool(CWnd* pWnd) {
  if (m_hWnd && pWnd->GetSafeHwnd()) DelTool(pWnd, 0);
}

void CKOToolTip::RemoveRectTool(CWnd* pWnd, UINT_PTR id) {
  if (m_hWnd && pWnd->GetSafeHwnd()) DelTool(pWnd, id);
}

void CKOToolTip::ClearAllToolTip() {
  if (!m_hWnd) return;
  for (int n = GetToolCount(); n > 0; --n) {
    TOOLINFO ti{};
    ti.cbSize = sizeof ti;
    if (!SendMessage(TTM_ENUMTOOLS, 0, reinterpret_cast<LPARAM>(&ti))) break;
    SendMessage(TTM_DELTOOL, 0, reinterpret_cast<LPARAM>(&ti));
  }
}
