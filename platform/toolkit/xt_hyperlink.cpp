// CXTHyperLink.
#include "toolkit/xt_hyperlink.h"

#include "ui/gdi.h"
#include "ui/paintdc.h"

IMPLEMENT_DYNAMIC(CXTHyperLink, CStatic)

BEGIN_MESSAGE_MAP(CXTHyperLink, CStatic)
ON_WM_PAINT()
ON_WM_ERASEBKGND()
ON_WM_SETCURSOR()
ON_WM_MOUSEMOVE()
ON_WM_MOUSELEAVE()
ON_CONTROL_REFLECT_EX(STN_CLICKED, &CXTHyperLink::OnClicked)
END_MESSAGE_MAP()

void CXTHyperLink::SetColors(COLORREF clrLink, COLORREF clrVisited, COLORREF clrHover) {
  m_clrLink = clrLink;
  m_clrVisited = clrVisited;
  m_clrHover = clrHover;
  if (m_hWnd) Invalidate();
}

void CXTHyperLink::SetVisited(BOOL bVisited) {
  m_bVisited = bVisited;
  if (m_hWnd) Invalidate();
}

void CXTHyperLink::SetUnderline(BOOL bUnderline) {
  m_bUnderline = bUnderline;
  if (m_hWnd) Invalidate();
}

// Clicks are told to the parent: the static notifies.
BOOL CXTHyperLink::Create(LPCTSTR lpszText, DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID) {
  return CStatic::Create(lpszText, dwStyle | SS_NOTIFY, rect, pParentWnd, nID);
}

void CXTHyperLink::PreSubclassWindow() {
  CStatic::PreSubclassWindow();
  ModifyStyle(0, SS_NOTIFY);
}

BOOL CXTHyperLink::OnClicked() {
  SetVisited(TRUE);
  return FALSE;  // the parent hears of it too
}

BOOL CXTHyperLink::OnSetCursor(CWnd*, UINT, UINT) {
  ::SetCursor(::LoadCursor(nullptr, IDC_HAND));
  return TRUE;
}

void CXTHyperLink::OnMouseMove(UINT, CPoint) {
  if (m_bHover) return;
  m_bHover = TRUE;
  TRACKMOUSEEVENT tme{sizeof(TRACKMOUSEEVENT), TME_LEAVE, m_hWnd, 0};
  ::TrackMouseEvent(&tme);
  Invalidate();
}

void CXTHyperLink::OnMouseLeave() {
  m_bHover = FALSE;
  Invalidate();
}

BOOL CXTHyperLink::OnEraseBkgnd(CDC*) { return TRUE; }

void CXTHyperLink::OnPaint() {
  CPaintDC dc(this);
  CRect rc;
  GetClientRect(&rc);
  // The parent's background for statics.
  HBRUSH brush = reinterpret_cast<HBRUSH>(
      GetParent() ? GetParent()->SendMessage(WM_CTLCOLORSTATIC, reinterpret_cast<WPARAM>(dc.m_hDC),
                                             reinterpret_cast<LPARAM>(m_hWnd))
                  : 0);
  ::FillRect(dc.m_hDC, &rc, brush ? brush : ::GetSysColorBrush(COLOR_BTNFACE));
  CFont* font = GetFont();
  LOGFONT lf{};
  if (font && font->GetSafeHandle()) font->GetLogFont(&lf);
  else ::GetObject(::GetStockObject(DEFAULT_GUI_FONT), sizeof lf, &lf);
  lf.lfUnderline = BYTE(m_bUnderline);
  CFont link;
  link.CreateFontIndirect(&lf);
  CFont* old = dc.SelectObject(&link);
  dc.SetBkMode(TRANSPARENT);
  dc.SetTextColor(m_bHover ? m_clrHover : m_bVisited ? m_clrVisited : m_clrLink);
  DWORD style = GetStyle();
  UINT align = (style & SS_TYPEMASK) == SS_RIGHT ? DT_RIGHT : (style & SS_TYPEMASK) == SS_CENTER ? DT_CENTER : DT_LEFT;
  CString text;
  GetWindowText(text);
  dc.DrawText(text, &rc, align | DT_SINGLELINE | ((style & SS_NOPREFIX) ? DT_NOPREFIX : 0));
  dc.SelectObject(old);
}
