// The parts of CWnd that use the drawing layer: DC accessors, the window DC
// classes, fonts, regions, and the dispatch of handlers taking a CDC*.
#include "ui/paintdc.h"

IMPLEMENT_DYNAMIC(CPaintDC, CDC)
IMPLEMENT_DYNAMIC(CClientDC, CDC)
IMPLEMENT_DYNAMIC(CWindowDC, CDC)

CPaintDC::CPaintDC(CWnd* pWnd) : m_hWnd(pWnd->GetSafeHwnd()) {
  Attach(::BeginPaint(m_hWnd, &m_ps));
}

CPaintDC::~CPaintDC() {
  ::EndPaint(m_hWnd, &m_ps);
  Detach();
}

CClientDC::CClientDC(CWnd* pWnd) : m_hWnd(pWnd->GetSafeHwnd()) { Attach(::GetDC(m_hWnd)); }

CClientDC::~CClientDC() { ::ReleaseDC(m_hWnd, Detach()); }

CWindowDC::CWindowDC(CWnd* pWnd) : m_hWnd(pWnd->GetSafeHwnd()) { Attach(::GetWindowDC(m_hWnd)); }

CWindowDC::~CWindowDC() { ::ReleaseDC(m_hWnd, Detach()); }

CDC* CWnd::GetDC() { return CDC::FromHandle(::GetDC(m_hWnd)); }
CDC* CWnd::GetWindowDC() { return CDC::FromHandle(::GetWindowDC(m_hWnd)); }
CDC* CWnd::GetDCEx(CRgn* prgnClip, DWORD flags) {
  return CDC::FromHandle(::GetDCEx(m_hWnd, prgnClip ? static_cast<HRGN>(prgnClip->m_hObject) : nullptr, flags));
}
int CWnd::ReleaseDC(CDC* pDC) { return pDC ? ::ReleaseDC(m_hWnd, pDC->m_hDC) : 0; }
CDC* CWnd::BeginPaint(LPPAINTSTRUCT lpPaint) { return CDC::FromHandle(::BeginPaint(m_hWnd, lpPaint)); }

void CWnd::InvalidateRgn(CRgn* pRgn, BOOL bErase) {
  ::InvalidateRgn(m_hWnd, pRgn ? static_cast<HRGN>(pRgn->m_hObject) : nullptr, bErase);
}
void CWnd::ValidateRgn(CRgn* pRgn) { ::ValidateRgn(m_hWnd, pRgn ? static_cast<HRGN>(pRgn->m_hObject) : nullptr); }
BOOL CWnd::RedrawWindow(LPCRECT lpRectUpdate, CRgn* prgnUpdate, UINT flags) {
  return ::RedrawWindow(m_hWnd, lpRectUpdate, prgnUpdate ? static_cast<HRGN>(prgnUpdate->m_hObject) : nullptr, flags);
}
int CWnd::GetUpdateRgn(CRgn* pRgn, BOOL bErase) {
  return ::GetUpdateRgn(m_hWnd, static_cast<HRGN>(pRgn->m_hObject), bErase);
}

void CWnd::Print(CDC* pDC, DWORD dwFlags) const { ::SendMessage(m_hWnd, WM_PRINT, reinterpret_cast<WPARAM>(pDC->m_hDC), dwFlags); }
void CWnd::PrintClient(CDC* pDC, DWORD dwFlags) const {
  ::SendMessage(m_hWnd, WM_PRINTCLIENT, reinterpret_cast<WPARAM>(pDC->m_hDC), dwFlags);
}

void CWnd::SetFont(CFont* pFont, BOOL bRedraw) {
  SendMessage(WM_SETFONT, reinterpret_cast<WPARAM>(pFont ? pFont->m_hObject : nullptr), bRedraw);
}

CFont* CWnd::GetFont() const {
  HFONT f = reinterpret_cast<HFONT>(SendMessage(WM_GETFONT));
  return f ? CFont::FromHandle(f) : nullptr;
}

namespace {
thread_local HCURSOR t_beforeWait = nullptr;
thread_local int t_waitCount = 0;
}  // namespace

void CCmdTarget::BeginWaitCursor() {
  if (t_waitCount++ == 0) t_beforeWait = ::SetCursor(::LoadCursor(nullptr, IDC_WAIT));
  else ::SetCursor(::LoadCursor(nullptr, IDC_WAIT));
}

void CCmdTarget::EndWaitCursor() {
  if (t_waitCount > 0 && --t_waitCount == 0) ::SetCursor(t_beforeWait ? t_beforeWait : ::LoadCursor(nullptr, IDC_ARROW));
}

void CCmdTarget::RestoreWaitCursor() {
  if (t_waitCount > 0) ::SetCursor(::LoadCursor(nullptr, IDC_WAIT));
}

namespace ko {

LRESULT ThunkEraseBkgnd(CCmdTarget* target, AFX_PMSG pfn, UINT message, WPARAM wParam, LPARAM, BOOL*) {
  CDC* dc = CDC::FromHandle(reinterpret_cast<HDC>(wParam));
  auto* wnd = static_cast<CWnd*>(target);
  if (message == WM_ICONERASEBKGND) {
    (wnd->*reinterpret_cast<void (CWnd::*)(CDC*)>(pfn))(dc);
    return 0;
  }
  return (wnd->*reinterpret_cast<BOOL (CWnd::*)(CDC*)>(pfn))(dc);
}

LRESULT ThunkCtlColor(CCmdTarget* target, AFX_PMSG pfn, UINT, WPARAM, LPARAM lParam, BOOL*) {
  auto* ctl = reinterpret_cast<AFX_CTLCOLOR*>(lParam);
  auto* wnd = static_cast<CWnd*>(target);
  CDC* dc = CDC::FromHandle(ctl->hDC);
  CWnd temp;
  CWnd* control = CWnd::FromHandlePermanent(ctl->hWnd);
  if (!control) {
    temp.m_hWnd = ctl->hWnd;
    control = &temp;
  }
  HBRUSH brush = (wnd->*reinterpret_cast<HBRUSH (CWnd::*)(CDC*, CWnd*, UINT)>(pfn))(dc, control, ctl->nCtlType);
  temp.m_hWnd = nullptr;
  return reinterpret_cast<LRESULT>(brush);
}

LRESULT ThunkCtlColorReflect(CCmdTarget* target, AFX_PMSG pfn, UINT, WPARAM, LPARAM lParam, BOOL*) {
  auto* ctl = reinterpret_cast<AFX_CTLCOLOR*>(lParam);
  auto* wnd = static_cast<CWnd*>(target);
  HBRUSH brush = (wnd->*reinterpret_cast<HBRUSH (CWnd::*)(CDC*, UINT)>(pfn))(CDC::FromHandle(ctl->hDC), ctl->nCtlType);
  return reinterpret_cast<LRESULT>(brush);
}

LRESULT ThunkPrint(CCmdTarget* target, AFX_PMSG pfn, UINT, WPARAM wParam, LPARAM lParam, BOOL*) {
  auto* wnd = static_cast<CWnd*>(target);
  (wnd->*reinterpret_cast<void (CWnd::*)(CDC*, UINT)>(pfn))(CDC::FromHandle(reinterpret_cast<HDC>(wParam)),
                                                             UINT(lParam));
  return 0;
}

}  // namespace ko
