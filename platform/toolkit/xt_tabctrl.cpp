// CXTTabCtrl, its tab base and paint manager, CXTAuxData, CXTMonthCalCtrl.
#include "toolkit/xt_tabctrl.h"

#include <algorithm>

#include "toolkit/xtp_paint.h"
#include "ui/image.h"
#include "ui/paintdc.h"

// ---- CXTAuxData ----

CXTAuxData::CXTAuxData() { LoadSysFonts(); }

BOOL CXTAuxData::LoadSysFonts(LPCTSTR lpszFaceName, LPCTSTR) {
  LOGFONT lf{};
  ::GetObject(::GetStockObject(DEFAULT_GUI_FONT), sizeof lf, &lf);
  if (lpszFaceName && *lpszFaceName) {
    CString face(lpszFaceName);
    face = face.Left(LF_FACESIZE - 1);
    std::copy_n(face.GetString(), face.GetLength() + 1, lf.lfFaceName);
  }
  FreeSysFonts();
  BOOL ok = font.CreateFontIndirect(&lf);
  lf.lfWeight = FW_BOLD;
  return fontBold.CreateFontIndirect(&lf) && ok;
}

void CXTAuxData::FreeSysFonts() {
  font.DeleteObject();
  fontBold.DeleteObject();
}

BOOL CXTAuxData::SetGlobalFont(CFont* pFont, CFont*) {
  LOGFONT lf{};
  if (!pFont || !pFont->GetSafeHandle() || !pFont->GetLogFont(&lf)) return FALSE;
  FreeSysFonts();
  BOOL ok = font.CreateFontIndirect(&lf);
  lf.lfWeight = FW_BOLD;
  return fontBold.CreateFontIndirect(&lf) && ok;
}

CXTAuxData& XTAuxData() {
  static CXTAuxData data;
  return data;
}

// ---- CXTTabPaintManager ----

void CXTTabPaintManager::DrawTabControl(CDC* pDC, CXTTabBase* pTabBase) {
  CTabCtrl* tab = pTabBase ? pTabBase->GetTabCtrlImpl() : nullptr;
  if (!pDC || !tab || !tab->GetSafeHwnd()) return;
  CRect client;
  tab->GetClientRect(&client);
  pDC->FillSolidRect(&client, m_clrFace);
  bool bottom = (tab->GetStyle() & TCS_BOTTOM) != 0;
  bool enabled = tab->IsWindowEnabled() != FALSE;
  CRect pane = client;
  tab->AdjustRect(FALSE, &pane);
  pane.InflateRect(2, 2);
  pane.IntersectRect(&pane, &client);
  pDC->Draw3dRect(&pane, m_clrLight, m_clrShadow);

  CFont* font = XTAuxData().font.GetSafeHandle() ? &XTAuxData().font : nullptr;
  CFont* old = font ? pDC->SelectObject(font) : nullptr;
  int oldMode = pDC->SetBkMode(TRANSPARENT);
  COLORREF oldText = pDC->SetTextColor(enabled ? m_clrText : ::GetSysColor(COLOR_GRAYTEXT));
  CImageList* images = tab->GetImageList();
  int cur = tab->GetCurSel();
  for (int pass = 0; pass < 2; ++pass) {
    for (int i = 0; i < tab->GetItemCount(); ++i) {
      bool sel = i == cur;
      if ((pass == 0) == sel) continue;  // the selected tab last, over its neighbours
      CRect r;
      if (!tab->GetItemRect(i, &r)) continue;
      if (sel) {
        r.InflateRect(2, 0);
        if (bottom) r.bottom += 2;
        else r.top -= 2;
      }
      CRect face = r;
      if (bottom) face.top -= sel ? 1 : 0;
      else face.bottom += sel ? 1 : 0;
      pDC->FillSolidRect(&face, m_clrFace);
      CPen light(PS_SOLID, 1, m_clrLight), shadow(PS_SOLID, 1, m_clrShadow);
      CPen* oldPen = pDC->SelectObject(&light);
      int edgeY = bottom ? r.top : r.bottom;
      int farY = bottom ? r.bottom - 1 : r.top;
      pDC->MoveTo(r.left, edgeY);
      pDC->LineTo(r.left, farY);
      pDC->LineTo(r.right - 1, farY);
      pDC->SelectObject(&shadow);
      pDC->LineTo(r.right - 1, edgeY);
      pDC->SelectObject(oldPen);

      char text[256] = {0};
      TCITEM item{};
      item.mask = TCIF_TEXT | TCIF_IMAGE;
      item.pszText = text;
      item.cchTextMax = int(sizeof text);
      item.iImage = -1;
      tab->GetItem(i, &item);
      CRect tr = r;
      if (images && item.iImage >= 0) {
        IMAGEINFO info{};
        images->GetImageInfo(item.iImage, &info);
        int cy = info.rcImage.bottom - info.rcImage.top, cx = info.rcImage.right - info.rcImage.left;
        images->Draw(pDC, item.iImage, CPoint(r.left + 6, r.top + (r.Height() - cy) / 2), ILD_TRANSPARENT);
        tr.left = r.left + 6 + cx + 3;
        pDC->DrawText(text, -1, &tr, DT_SINGLELINE | DT_VCENTER | DT_LEFT);
      } else {
        pDC->DrawText(text, -1, &tr, DT_SINGLELINE | DT_VCENTER | DT_CENTER);
      }
    }
  }
  pDC->SetTextColor(oldText);
  pDC->SetBkMode(oldMode);
  if (old) pDC->SelectObject(old);
}

// ---- CXTTabCtrl ----

IMPLEMENT_DYNAMIC(CXTTabCtrl, CTabCtrl)

BEGIN_MESSAGE_MAP(CXTTabCtrl, CTabCtrl)
ON_NOTIFY_REFLECT_EX(TCN_SELCHANGE, &CXTTabCtrl::OnSelChange)
END_MESSAGE_MAP()

CXTTabCtrl::CXTTabCtrl() = default;
CXTTabCtrl::~CXTTabCtrl() = default;

BOOL CXTTabCtrl::AddControl(LPCTSTR lpszLabel, CWnd* pWnd, int nIndex, int nIconIndex) {
  if (!m_hWnd || !pWnd || !pWnd->GetSafeHwnd()) return FALSE;
  int count = GetItemCount();
  if (nIndex < 0 || nIndex > count) nIndex = count;
  m_hwndAdding = pWnd->m_hWnd;
  LONG at = nIconIndex >= 0 ? InsertItem(nIndex, lpszLabel, nIconIndex) : InsertItem(nIndex, lpszLabel);
  m_hwndAdding = nullptr;
  if (at < 0) return FALSE;
  pWnd->MoveWindow(GetViewRect(pWnd));
  if (GetCurSel() < 0) SetCurSel(int(at));
  else ShowSelected();
  return TRUE;
}

void CXTTabCtrl::SetActiveView(int nView) {
  if (nView < 0 || nView >= int(m_views.size())) return;
  SetCurSel(nView);
}

void CXTTabCtrl::SetActiveView(CWnd* pView) { SetActiveView(GetViewIndex(pView)); }

CWnd* CXTTabCtrl::GetActiveView() const { return GetView(GetCurSel()); }

CWnd* CXTTabCtrl::GetView(int nView) const {
  if (nView < 0 || nView >= int(m_views.size()) || !m_views[size_t(nView)]) return nullptr;
  return CWnd::FromHandle(m_views[size_t(nView)]);
}

int CXTTabCtrl::GetViewIndex(CWnd* pView) const {
  if (!pView || !pView->GetSafeHwnd()) return -1;
  auto it = std::find(m_views.begin(), m_views.end(), pView->m_hWnd);
  return it == m_views.end() ? -1 : int(it - m_views.begin());
}

BOOL CXTTabCtrl::DeleteView(int nView, BOOL bDestroyWnd) {
  if (nView < 0 || nView >= int(m_views.size())) return FALSE;
  HWND view = m_views[size_t(nView)];
  if (!DeleteItem(nView)) return FALSE;
  if (bDestroyWnd && view && ::IsWindow(view)) ::DestroyWindow(view);
  return TRUE;
}

BOOL CXTTabCtrl::DeleteView(CWnd* pView, BOOL bDestroyWnd) { return DeleteView(GetViewIndex(pView), bDestroyWnd); }

CRect CXTTabCtrl::GetViewRect(CWnd* pWnd) const {
  CRect rc;
  GetClientRect(&rc);
  const_cast<CXTTabCtrl*>(this)->AdjustRect(FALSE, &rc);
  if (pWnd && pWnd->GetSafeHwnd() && ::GetParent(pWnd->m_hWnd) != m_hWnd)
    ::MapWindowPoints(m_hWnd, ::GetParent(pWnd->m_hWnd), reinterpret_cast<POINT*>(&rc), 2);
  return rc;
}

void CXTTabCtrl::RecalcLayout() {
  for (HWND view : m_views)
    if (view && ::IsWindow(view)) {
      CRect rc = GetViewRect(CWnd::FromHandle(view));
      ::SetWindowPos(view, nullptr, rc.left, rc.top, rc.Width(), rc.Height(), SWP_NOZORDER | SWP_NOACTIVATE);
    }
}

void CXTTabCtrl::ShowSelected() {
  int cur = GetCurSel();
  HWND shown = cur >= 0 && cur < int(m_views.size()) ? m_views[size_t(cur)] : nullptr;
  for (HWND view : m_views)
    if (view && view != shown && ::IsWindow(view)) ::ShowWindow(view, SW_HIDE);
  if (shown && ::IsWindow(shown)) {
    CRect rc = GetViewRect(CWnd::FromHandle(shown));
    ::SetWindowPos(shown, HWND_TOP, rc.left, rc.top, rc.Width(), rc.Height(), SWP_NOACTIVATE | SWP_SHOWWINDOW);
  }
}

LRESULT CXTTabCtrl::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case TCM_INSERTITEM: {
      LRESULT at = CTabCtrl::WindowProc(message, wParam, lParam);
      if (at >= 0 && size_t(at) <= m_views.size()) m_views.insert(m_views.begin() + at, m_hwndAdding);
      return at;
    }
    case TCM_DELETEITEM: {
      LRESULT ok = CTabCtrl::WindowProc(message, wParam, lParam);
      if (ok && wParam < m_views.size()) {
        HWND gone = m_views[wParam];
        m_views.erase(m_views.begin() + int(wParam));
        if (gone && ::IsWindow(gone)) ::ShowWindow(gone, SW_HIDE);
        ShowSelected();
      }
      return ok;
    }
    case TCM_DELETEALLITEMS: {
      LRESULT ok = CTabCtrl::WindowProc(message, wParam, lParam);
      if (ok) {
        for (HWND view : m_views)
          if (view && ::IsWindow(view)) ::ShowWindow(view, SW_HIDE);
        m_views.clear();
      }
      return ok;
    }
    case TCM_SETCURSEL: {
      LRESULT prev = CTabCtrl::WindowProc(message, wParam, lParam);
      ShowSelected();
      return prev;
    }
    case WM_SIZE:
    case WM_SETFONT: {
      LRESULT r = CTabCtrl::WindowProc(message, wParam, lParam);
      RecalcLayout();
      return r;
    }
    case WM_PAINT: {
      // Drawn by the paint manager, in the toolkit's global font.
      CPaintDC dc(this);
      CXTPBufferDC buffer(dc);
      GetPaintManager()->DrawTabControl(&buffer, this);
      return 0;
    }
    case WM_ERASEBKGND:
      return 1;
    case WM_DESTROY:
      m_views.clear();
      break;
    default:
      break;
  }
  return CTabCtrl::WindowProc(message, wParam, lParam);
}

BOOL CXTTabCtrl::OnSelChange(NMHDR*, LRESULT* pResult) {
  ShowSelected();
  if (pResult) *pResult = 0;
  return FALSE;  // the parent hears of it too
}

// ---- CXTMonthCalCtrl ----

IMPLEMENT_DYNAMIC(CXTMonthCalCtrl, CMonthCalCtrl)

BOOL CXTMonthCalCtrl::Create(DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID) {
  return CMonthCalCtrl::Create(dwStyle | WS_CHILD, rect, pParentWnd, nID);
}

BOOL CXTMonthCalCtrl::Create(DWORD dwStyle, const POINT& pt, CWnd* pParentWnd, UINT nID) {
  return CMonthCalCtrl::Create(dwStyle | WS_CHILD, pt, pParentWnd, nID);
}
