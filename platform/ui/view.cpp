// Views: CView, CScrollView and CFormView.
#include "ui/view.h"

#include <algorithm>

#include "ui/app.h"
#include "ui/controls.h"
#include "ui/paintdc.h"

// ---- CView ----

IMPLEMENT_DYNAMIC(CView, CWnd)

BEGIN_MESSAGE_MAP(CView, CWnd)
ON_WM_PAINT()
ON_WM_MOUSEACTIVATE()
ON_WM_CREATE()
ON_WM_DESTROY()
ON_MESSAGE(WM_INITIALUPDATE, &CView::OnInitialUpdateMsg)
END_MESSAGE_MAP()

CView::CView() = default;

CView::~CView() {
  if (m_pDocument) m_pDocument->RemoveView(this);
}

BOOL CView::PreCreateWindow(CREATESTRUCT& cs) {
  if (!cs.lpszClass) cs.lpszClass = AfxFrameOrViewClass();
  if (cs.style & WS_BORDER) {
    cs.dwExStyle |= WS_EX_CLIENTEDGE;
    cs.style &= ~WS_BORDER;
  }
  return TRUE;
}

int CView::OnCreate(LPCREATESTRUCT lpcs) {
  if (CWnd::OnCreate(lpcs) == -1) return -1;
  auto* context = static_cast<CCreateContext*>(lpcs->lpCreateParams);
  if (context && context->m_pCurrentDoc) context->m_pCurrentDoc->AddView(this);
  return 0;
}

void CView::OnDestroy() {
  CFrameWnd* frame = GetParentFrame();
  if (frame && frame->GetActiveView() == this) frame->SetActiveView(nullptr);
  CWnd::OnDestroy();
}

void CView::PostNcDestroy() { delete this; }

void CView::OnPaint() {
  CPaintDC dc(this);
  OnPrepareDC(&dc);
  OnDraw(&dc);
}

LRESULT CView::OnInitialUpdateMsg(WPARAM, LPARAM) {
  OnInitialUpdate();
  return 0;
}

void CView::OnInitialUpdate() { OnUpdate(nullptr, 0, nullptr); }

void CView::OnUpdate(CView*, LPARAM, CObject*) { Invalidate(TRUE); }

void CView::OnActivateView(BOOL bActivate, CView*, CView*) {
  if (bActivate && IsTopParentActive()) SetFocus();
}

void CView::OnPrepareDC(CDC*, CPrintInfo* pInfo) {
  // Without a known page count one page is printed.
  if (pInfo) pInfo->m_bContinuePrinting = pInfo->GetMaxPage() != 0xFFFF || pInfo->m_nCurPage == 1;
}

int CView::OnMouseActivate(CWnd* pDesktopWnd, UINT nHitTest, UINT message) {
  int result = CWnd::OnMouseActivate(pDesktopWnd, nHitTest, message);
  if (result == MA_NOACTIVATE || result == MA_NOACTIVATEANDEAT) return result;
  if (CFrameWnd* frame = GetParentFrame()) {
    CView* active = frame->GetActiveView();
    HWND focus = ::GetFocus();
    if (active == this && m_hWnd != focus && !::IsChild(m_hWnd, focus)) OnActivateView(TRUE, this, this);
    else frame->SetActiveView(this);
  }
  return result;
}

BOOL CView::OnCmdMsg(UINT nID, int nCode, void* pExtra, AFX_CMDHANDLERINFO* pHandlerInfo) {
  if (CWnd::OnCmdMsg(nID, nCode, pExtra, pHandlerInfo)) return TRUE;
  return m_pDocument && m_pDocument->OnCmdMsg(nID, nCode, pExtra, pHandlerInfo);
}

void CView::OnPrint(CDC* pDC, CPrintInfo*) { OnDraw(pDC); }

// ---- CScrollView ----

IMPLEMENT_DYNAMIC(CScrollView, CView)

BEGIN_MESSAGE_MAP(CScrollView, CView)
ON_WM_SIZE()
ON_WM_HSCROLL()
ON_WM_VSCROLL()
ON_WM_MOUSEWHEEL()
END_MESSAGE_MAP()

const SIZE CScrollView::sizeDefault = {0, 0};

CScrollView::CScrollView() = default;
CScrollView::~CScrollView() = default;

namespace {
CSize ToDevice(CWnd* wnd, int mapMode, SIZE size) {
  if (mapMode == MM_TEXT || mapMode == 0) return CSize(size);
  CClientDC dc(wnd->GetSafeHwnd() ? wnd : nullptr);
  dc.SetMapMode(mapMode);
  CSize s(size);
  dc.LPtoDP(&s);
  return CSize(std::abs(s.cx), std::abs(s.cy));
}
}  // namespace

void CScrollView::SetScrollSizes(int nMapMode, SIZE sizeTotal, const SIZE& sizePage, const SIZE& sizeLine) {
  m_nMapMode = nMapMode;
  m_totalLog = sizeTotal;
  m_totalDev = ToDevice(this, nMapMode, sizeTotal);
  m_pageDev = ToDevice(this, nMapMode, sizePage);
  m_lineDev = ToDevice(this, nMapMode, sizeLine);
  if (m_pageDev.cx == 0) m_pageDev.cx = m_totalDev.cx / 10;
  if (m_pageDev.cy == 0) m_pageDev.cy = m_totalDev.cy / 10;
  if (m_lineDev.cx == 0) m_lineDev.cx = std::max<int>(1, m_pageDev.cx / 10);
  if (m_lineDev.cy == 0) m_lineDev.cy = std::max<int>(1, m_pageDev.cy / 10);
  if (m_hWnd) {
    UpdateBars();
    Invalidate(TRUE);
  }
}

void CScrollView::SetScaleToFitSize(SIZE sizeTotal) {
  m_nMapMode = MM_SCALETOFIT;
  m_totalLog = sizeTotal;
  m_totalDev = CSize(0, 0);
  if (m_hWnd) {
    ShowScrollBar(SB_BOTH, FALSE);
    Invalidate(TRUE);
  }
}

CPoint CScrollView::GetDeviceScrollPosition() const { return m_ptOrigin; }

CPoint CScrollView::GetScrollPosition() const {
  if (m_nMapMode == MM_TEXT || m_nMapMode == 0) return m_ptOrigin;
  CClientDC dc(const_cast<CScrollView*>(this));
  dc.SetMapMode(m_nMapMode);
  CPoint pt = m_ptOrigin;
  dc.DPtoLP(&pt);
  return pt;
}

void CScrollView::GetDeviceScrollSizes(int& nMapMode, SIZE& sizeTotal, SIZE& sizePage, SIZE& sizeLine) const {
  nMapMode = m_nMapMode;
  sizeTotal = m_totalDev;
  sizePage = m_pageDev;
  sizeLine = m_lineDev;
}

void CScrollView::UpdateBars() {
  if (m_bInsideUpdate || m_nMapMode == MM_SCALETOFIT || !m_hWnd) return;
  m_bInsideUpdate = TRUE;
  CRect rc;
  GetClientRect(&rc);
  CSize client = rc.Size();
  // A bar that shows takes room from the other direction.
  bool needH = m_totalDev.cx > client.cx, needV = m_totalDev.cy > client.cy;
  if (needV && !(GetStyle() & WS_VSCROLL)) client.cx -= ::GetSystemMetrics(SM_CXVSCROLL);
  if (needH && !(GetStyle() & WS_HSCROLL)) client.cy -= ::GetSystemMetrics(SM_CYHSCROLL);
  needH = m_totalDev.cx > client.cx;
  needV = m_totalDev.cy > client.cy;
  CPoint pos = m_ptOrigin;
  pos.x = needH ? std::clamp<LONG>(pos.x, 0, m_totalDev.cx - client.cx) : 0;
  pos.y = needV ? std::clamp<LONG>(pos.y, 0, m_totalDev.cy - client.cy) : 0;
  for (int bar : {SB_HORZ, SB_VERT}) {
    bool need = bar == SB_HORZ ? needH : needV;
    SCROLLINFO si{};
    si.cbSize = sizeof si;
    si.fMask = SIF_PAGE | SIF_RANGE | SIF_POS;
    si.nMin = 0;
    si.nMax = need ? (bar == SB_HORZ ? m_totalDev.cx : m_totalDev.cy) - 1 : 0;
    si.nPage = need ? UINT(bar == SB_HORZ ? client.cx : client.cy) : 0;
    si.nPos = bar == SB_HORZ ? pos.x : pos.y;
    ShowScrollBar(UINT(bar), need);
    SetScrollInfo(bar, &si, TRUE);
  }
  if (pos != m_ptOrigin) {
    ScrollWindow(m_ptOrigin.x - pos.x, m_ptOrigin.y - pos.y);
    m_ptOrigin = pos;
  }
  m_bInsideUpdate = FALSE;
}

void CScrollView::OnPrepareDC(CDC* pDC, CPrintInfo* pInfo) {
  if (m_nMapMode == MM_SCALETOFIT) {
    CRect rc;
    GetClientRect(&rc);
    pDC->SetMapMode(MM_ANISOTROPIC);
    pDC->SetWindowExt(m_totalLog);
    pDC->SetViewportExt(rc.Size());
  } else if (m_nMapMode != 0) {
    pDC->SetMapMode(m_nMapMode);
  }
  if (!pDC->IsPrinting()) pDC->SetViewportOrg(-m_ptOrigin.x, -m_ptOrigin.y);
  CView::OnPrepareDC(pDC, pInfo);
}

void CScrollView::ScrollToPosition(POINT pt) {
  CPoint dev(pt);
  if (m_nMapMode != MM_TEXT && m_nMapMode != 0) {
    CClientDC dc(this);
    dc.SetMapMode(m_nMapMode);
    dc.LPtoDP(&dev);
    dev.y = std::abs(dev.y);
  }
  OnScrollBy(CSize(dev.x - m_ptOrigin.x, dev.y - m_ptOrigin.y), TRUE);
}

void CScrollView::FillOutsideRect(CDC* pDC, CBrush* pBrush) {
  CRect rc;
  GetClientRect(&rc);
  CRect inside(-m_ptOrigin.x, -m_ptOrigin.y, m_totalDev.cx - m_ptOrigin.x, m_totalDev.cy - m_ptOrigin.y);
  CPoint org = pDC->SetViewportOrg(0, 0);
  if (inside.right < rc.right) pDC->FillRect(CRect(inside.right, rc.top, rc.right, rc.bottom), pBrush);
  if (inside.bottom < rc.bottom) pDC->FillRect(CRect(rc.left, inside.bottom, inside.right, rc.bottom), pBrush);
  pDC->SetViewportOrg(org);
}

void CScrollView::ResizeParentToFit(BOOL bShrinkOnly) {
  CFrameWnd* frame = GetParentFrame();
  if (!frame) return;
  CRect view;
  GetWindowRect(&view);
  CRect want(0, 0, m_totalDev.cx, m_totalDev.cy);
  CalcWindowRect(&want, 1);
  int dx = want.Width() - view.Width(), dy = want.Height() - view.Height();
  if (bShrinkOnly) {
    dx = std::min(dx, 0);
    dy = std::min(dy, 0);
  }
  CRect fr;
  frame->GetWindowRect(&fr);
  frame->SetWindowPos(nullptr, 0, 0, fr.Width() + dx, fr.Height() + dy, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
}

BOOL CScrollView::OnScroll(UINT nScrollCode, UINT nPos, BOOL bDoScroll) {
  CRect rc;
  GetClientRect(&rc);
  int x = m_ptOrigin.x, y = m_ptOrigin.y;
  int maxX = std::max<int>(0, m_totalDev.cx - rc.Width()), maxY = std::max<int>(0, m_totalDev.cy - rc.Height());
  switch (LOBYTE(nScrollCode)) {
    case SB_TOP: x = 0; break;
    case SB_BOTTOM: x = maxX; break;
    case SB_LINEUP: x -= m_lineDev.cx; break;
    case SB_LINEDOWN: x += m_lineDev.cx; break;
    case SB_PAGEUP: x -= m_pageDev.cx; break;
    case SB_PAGEDOWN: x += m_pageDev.cx; break;
    case SB_THUMBTRACK:
    case SB_THUMBPOSITION: x = int(nPos); break;
    default: break;
  }
  switch (HIBYTE(nScrollCode)) {
    case SB_TOP: y = 0; break;
    case SB_BOTTOM: y = maxY; break;
    case SB_LINEUP: y -= m_lineDev.cy; break;
    case SB_LINEDOWN: y += m_lineDev.cy; break;
    case SB_PAGEUP: y -= m_pageDev.cy; break;
    case SB_PAGEDOWN: y += m_pageDev.cy; break;
    case SB_THUMBTRACK:
    case SB_THUMBPOSITION: y = int(nPos); break;
    default: break;
  }
  return OnScrollBy(CSize(x - m_ptOrigin.x, y - m_ptOrigin.y), bDoScroll);
}

BOOL CScrollView::OnScrollBy(CSize sizeScroll, BOOL bDoScroll) {
  CRect rc;
  GetClientRect(&rc);
  int maxX = std::max<int>(0, m_totalDev.cx - rc.Width()), maxY = std::max<int>(0, m_totalDev.cy - rc.Height());
  CPoint pos(std::clamp<int>(m_ptOrigin.x + sizeScroll.cx, 0, maxX), std::clamp<int>(m_ptOrigin.y + sizeScroll.cy, 0, maxY));
  if (pos == m_ptOrigin) return FALSE;
  if (bDoScroll) {
    ScrollWindow(m_ptOrigin.x - pos.x, m_ptOrigin.y - pos.y);
    if (pos.x != m_ptOrigin.x) SetScrollPos(SB_HORZ, pos.x);
    if (pos.y != m_ptOrigin.y) SetScrollPos(SB_VERT, pos.y);
    m_ptOrigin = pos;
  }
  return TRUE;
}

void CScrollView::OnSize(UINT nType, int cx, int cy) {
  CView::OnSize(nType, cx, cy);
  UpdateBars();
}

void CScrollView::OnHScroll(UINT nSBCode, UINT nPos, CScrollBar* pScrollBar) {
  if (pScrollBar && pScrollBar->GetSafeHwnd()) return;
  OnScroll(MAKEWORD(nSBCode, 0xFF), nPos);
}

void CScrollView::OnVScroll(UINT nSBCode, UINT nPos, CScrollBar* pScrollBar) {
  if (pScrollBar && pScrollBar->GetSafeHwnd()) return;
  OnScroll(MAKEWORD(0xFF, nSBCode), nPos);
}

BOOL CScrollView::OnMouseWheel(UINT, short zDelta, CPoint) {
  int lines = -zDelta / WHEEL_DELTA * 3;
  if (m_totalDev.cy > 0) return OnScrollBy(CSize(0, lines * m_lineDev.cy), TRUE);
  return OnScrollBy(CSize(lines * m_lineDev.cx, 0), TRUE);
}

// ---- CFormView ----

IMPLEMENT_DYNAMIC(CFormView, CScrollView)

BEGIN_MESSAGE_MAP(CFormView, CScrollView)
ON_WM_CREATE()
END_MESSAGE_MAP()

CFormView::CFormView(LPCTSTR lpszTemplateName) : m_lpszTemplateName(lpszTemplateName) {}
CFormView::CFormView(UINT nIDTemplate) : m_lpszTemplateName(MAKEINTRESOURCE(nIDTemplate)) {}

BOOL CFormView::Create(LPCTSTR, LPCTSTR, DWORD dwRequestedStyle, const RECT& rect, CWnd* pParentWnd, UINT nID,
                       CCreateContext* pContext) {
  ko::DialogTemplate t;
  if (!ko::LoadDialogTemplate(nullptr, m_lpszTemplateName, &t)) return FALSE;
  // The form is a child dialog without a caption; its template gives the size.
  t.style = (t.style & ~DWORD(WS_POPUP | WS_CAPTION | WS_THICKFRAME | WS_SYSMENU | WS_VISIBLE)) | WS_CHILD;
  m_pCreateContext = pContext;
  UINT id = IS_INTRESOURCE(m_lpszTemplateName) ? UINT(reinterpret_cast<ULONG_PTR>(m_lpszTemplateName)) : 0;
  HWND hwnd = ko::CreateDialogFromTemplate(t, nullptr, pParentWnd->GetSafeHwnd(), AfxDlgProc, 0, this, id);
  m_pCreateContext = nullptr;
  if (!hwnd) return FALSE;
  CRect r;
  GetClientRect(&r);
  m_totalLog = m_totalDev = r.Size();
  SetScrollSizes(MM_TEXT, m_totalDev);
  SetDlgCtrlID(int(nID));
  ModifyStyleEx(0, dwRequestedStyle & WS_BORDER ? WS_EX_CLIENTEDGE : 0);
  SetWindowPos(nullptr, rect.left, rect.top, rect.right - rect.left, rect.bottom - rect.top,
               SWP_NOZORDER | SWP_NOACTIVATE);
  if (dwRequestedStyle & WS_VISIBLE) ShowWindow(SW_SHOWNA);
  ExecuteDlgInit(m_lpszTemplateName);
  return TRUE;
}

int CFormView::OnCreate(LPCREATESTRUCT lpcs) {
  // The creation context comes through the form, not the dialog's parameters.
  if (CWnd::OnCreate(lpcs) == -1) return -1;
  if (m_pCreateContext && m_pCreateContext->m_pCurrentDoc) m_pCreateContext->m_pCurrentDoc->AddView(this);
  return 0;
}

void CFormView::OnInitialUpdate() { UpdateData(FALSE); }

BOOL CFormView::PreTranslateMessage(MSG* pMsg) {
  if (CView::PreTranslateMessage(pMsg)) return TRUE;
  // The dialog keys (Tab, arrows, mnemonics) inside the form.
  if (pMsg->message >= WM_KEYFIRST && pMsg->message <= WM_KEYLAST && pMsg->hwnd != m_hWnd && IsChild(CWnd::FromHandle(pMsg->hwnd)))
    return IsDialogMessage(pMsg);
  return FALSE;
}

void CFormView::OnDraw(CDC*) {}
