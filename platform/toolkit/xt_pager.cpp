// CXTPagerCtrl and CXTMenuListBox.
#include "toolkit/xt_pager.h"

#include <algorithm>

#include "toolkit/xtp_paint.h"
#include "ui/gdi.h"
#include "ui/paintdc.h"

// ---- CXTPagerCtrl ----

IMPLEMENT_DYNAMIC(CXTPagerCtrl, CWnd)

BEGIN_MESSAGE_MAP(CXTPagerCtrl, CWnd)
ON_WM_PAINT()
ON_WM_ERASEBKGND()
ON_WM_SIZE()
ON_WM_LBUTTONDOWN()
END_MESSAGE_MAP()

BOOL CXTPagerCtrl::Create(DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID) {
  LPCTSTR cls = AfxRegisterWndClass(0, ::LoadCursor(nullptr, IDC_ARROW));
  return CWnd::Create(cls, nullptr, dwStyle | WS_CHILD | WS_CLIPCHILDREN, rect, pParentWnd, nID);
}

void CXTPagerCtrl::SetChild(HWND hwndChild) {
  m_hwndChild = hwndChild;
  if (!m_view.m_hWnd && m_hWnd)
    m_view.Create(AfxRegisterWndClass(0), nullptr, WS_CHILD | WS_VISIBLE | WS_CLIPCHILDREN, CRect(0, 0, 0, 0), this, 0);
  if (hwndChild && m_view.m_hWnd && ::GetParent(hwndChild) != m_view.m_hWnd) ::SetParent(hwndChild, m_view.m_hWnd);
  m_nPos = 0;
  RecalcSize();
}

void CXTPagerCtrl::SetButtonSize(int iButtonSize) {
  m_nButtonSize = std::max(iButtonSize, 1);
  Layout();
}

void CXTPagerCtrl::SetBorder(int iBorder) {
  m_nBorder = std::max(iBorder, 0);
  Layout();
}

void CXTPagerCtrl::SetPos(int iPos) {
  m_nPos = std::clamp(iPos, 0, MaxPos());
  Layout();
}

int CXTPagerCtrl::Visible() const {
  CRect rc;
  GetClientRect(&rc);
  int length = Vertical() ? rc.Height() : rc.Width();
  length -= 2 * m_nBorder;
  if (m_nChildLength > length) length -= 2 * m_nButtonSize;
  return std::max(length, 0);
}

int CXTPagerCtrl::MaxPos() const { return std::max(m_nChildLength - Visible(), 0); }

void CXTPagerCtrl::RecalcSize() {
  if (!m_hWnd) return;
  CRect child(0, 0, 0, 0);
  if (m_hwndChild && ::IsWindow(m_hwndChild)) ::GetWindowRect(m_hwndChild, &child);
  NMPGCALCSIZE calc{};
  calc.hdr.hwndFrom = m_hWnd;
  calc.hdr.idFrom = UINT_PTR(GetDlgCtrlID());
  calc.hdr.code = PGN_CALCSIZE;
  calc.dwFlag = Vertical() ? PGF_CALCHEIGHT : PGF_CALCWIDTH;
  calc.iWidth = child.Width();
  calc.iHeight = child.Height();
  if (CWnd* parent = GetParent())
    parent->SendMessage(WM_NOTIFY, calc.hdr.idFrom, reinterpret_cast<LPARAM>(&calc));
  m_nChildLength = std::max(Vertical() ? calc.iHeight : calc.iWidth, 0);
  m_nPos = std::clamp(m_nPos, 0, MaxPos());
  Layout();
}

CRect CXTPagerCtrl::GetButtonRect(BOOL bDownOrRight) const {
  CRect rc;
  GetClientRect(&rc);
  rc.DeflateRect(m_nBorder, m_nBorder);
  if (m_nChildLength <= (Vertical() ? rc.Height() : rc.Width())) return CRect(0, 0, 0, 0);
  if (Vertical()) {
    return bDownOrRight ? CRect(rc.left, rc.bottom - m_nButtonSize, rc.right, rc.bottom)
                        : CRect(rc.left, rc.top, rc.right, rc.top + m_nButtonSize);
  }
  return bDownOrRight ? CRect(rc.right - m_nButtonSize, rc.top, rc.right, rc.bottom)
                      : CRect(rc.left, rc.top, rc.left + m_nButtonSize, rc.bottom);
}

void CXTPagerCtrl::Layout() {
  if (!m_hWnd || !m_hwndChild || !::IsWindow(m_hwndChild)) {
    if (m_hWnd) Invalidate();
    return;
  }
  CRect rc;
  GetClientRect(&rc);
  rc.DeflateRect(m_nBorder, m_nBorder);
  bool paged = !GetButtonRect(FALSE).IsRectEmpty();
  int lead = paged ? m_nButtonSize : 0;
  CRect child;
  if (Vertical()) child = CRect(rc.left, rc.top + lead - m_nPos, rc.right, rc.top + lead - m_nPos + m_nChildLength);
  else child = CRect(rc.left + lead - m_nPos, rc.top, rc.left + lead - m_nPos + m_nChildLength, rc.bottom);
  // The child moves inside a view between the buttons.
  CRect shown = rc;
  if (paged) {
    if (Vertical()) shown.DeflateRect(0, m_nButtonSize);
    else shown.DeflateRect(m_nButtonSize, 0);
  }
  m_view.MoveWindow(shown);
  child.OffsetRect(-shown.left, -shown.top);
  ::SetWindowPos(m_hwndChild, nullptr, child.left, child.top, child.Width(), child.Height(),
                 SWP_NOZORDER | SWP_NOACTIVATE);
  Invalidate();
}

void CXTPagerCtrl::OnSize(UINT nType, int cx, int cy) {
  CWnd::OnSize(nType, cx, cy);
  RecalcSize();
}

void CXTPagerCtrl::OnLButtonDown(UINT, CPoint point) {
  for (BOOL forward : {FALSE, TRUE}) {
    if (!GetButtonRect(forward).PtInRect(point)) continue;
    NMPGSCROLL scroll{};
    scroll.hdr.hwndFrom = m_hWnd;
    scroll.hdr.idFrom = UINT_PTR(GetDlgCtrlID());
    scroll.hdr.code = PGN_SCROLL;
    GetClientRect(&scroll.rcParent);
    scroll.iDir = Vertical() ? (forward ? PGF_SCROLLDOWN : PGF_SCROLLUP) : (forward ? PGF_SCROLLRIGHT : PGF_SCROLLLEFT);
    scroll.iXpos = Vertical() ? 0 : m_nPos;
    scroll.iYpos = Vertical() ? m_nPos : 0;
    scroll.iScroll = 20;
    if (CWnd* parent = GetParent())
      parent->SendMessage(WM_NOTIFY, scroll.hdr.idFrom, reinterpret_cast<LPARAM>(&scroll));
    SetPos(m_nPos + (forward ? scroll.iScroll : -scroll.iScroll));
    return;
  }
}

// The child's commands and notices go on to the pager's parent.
BOOL CXTPagerCtrl::CPageView::OnCommand(WPARAM wParam, LPARAM lParam) {
  CWnd* pager = GetParent();
  CWnd* target = pager ? pager->GetParent() : nullptr;
  if (target) target->SendMessage(WM_COMMAND, wParam, lParam);
  return TRUE;
}

BOOL CXTPagerCtrl::CPageView::OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* pResult) {
  CWnd* pager = GetParent();
  CWnd* target = pager ? pager->GetParent() : nullptr;
  if (!target) return FALSE;
  *pResult = target->SendMessage(WM_NOTIFY, wParam, lParam);
  return TRUE;
}

BOOL CXTPagerCtrl::OnEraseBkgnd(CDC*) { return TRUE; }

void CXTPagerCtrl::OnPaint() {
  CPaintDC dc(this);
  CRect rc;
  GetClientRect(&rc);
  dc.FillSolidRect(&rc, ::GetSysColor(COLOR_BTNFACE));
  for (BOOL forward : {FALSE, TRUE}) {
    CRect b = GetButtonRect(forward);
    if (b.IsRectEmpty()) continue;
    bool enabled = forward ? m_nPos < MaxPos() : m_nPos > 0;
    dc.DrawEdge(&b, EDGE_RAISED, BF_RECT);
    COLORREF ink = ::GetSysColor(enabled ? COLOR_BTNTEXT : COLOR_GRAYTEXT);
    CPoint c = b.CenterPoint();
    if (Vertical()) {
      int d = forward ? 1 : -1;
      CXTPDrawHelpers::Triangle(&dc, CPoint(c.x - 3, c.y - d * 2), CPoint(c.x + 3, c.y - d * 2), CPoint(c.x, c.y + d),
                                ink);
    } else {
      int d = forward ? 1 : -1;
      CXTPDrawHelpers::Triangle(&dc, CPoint(c.x - d * 2, c.y - 3), CPoint(c.x - d * 2, c.y + 3), CPoint(c.x + d, c.y),
                                ink);
    }
  }
}

// ---- CXTMenuListBox ----

IMPLEMENT_DYNAMIC(CXTMenuListBox, CListBox)

CXTMenuListBox::~CXTMenuListBox() { ClearIcons(); }

void CXTMenuListBox::ClearIcons() {
  for (HICON icon : m_icons)
    if (icon) ::DestroyIcon(icon);
  m_icons.clear();
}

BOOL CXTMenuListBox::Create(DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID) {
  dwStyle &= ~DWORD(LBS_SORT | LBS_OWNERDRAWFIXED);
  return CListBox::Create(dwStyle | LBS_OWNERDRAWVARIABLE | LBS_HASSTRINGS | LBS_NOINTEGRALHEIGHT, rect, pParentWnd,
                          nID);
}

int CXTMenuListBox::AddMenuItem(LPCTSTR lpszText, HICON hIcon, DWORD_PTR dwData) {
  int index = AddString(lpszText ? lpszText : "");
  if (index < 0) return index;
  m_icons.insert(m_icons.begin() + std::min<size_t>(size_t(index), m_icons.size()), hIcon ? ::CopyIcon(hIcon) : nullptr);
  SetItemData(index, dwData);
  // Tall enough for the icon and every line.
  CClientDC dc(this);
  CFont* old = dc.SelectObject(GetFont());
  CRect text(0, 0, 1000, 0);
  dc.DrawText(lpszText ? lpszText : "", &text, DT_CALCRECT | DT_NOPREFIX);
  dc.SelectObject(old);
  int iconH = 0;
  ICONINFO info{};
  if (hIcon && ::GetIconInfo(hIcon, &info)) {
    BITMAP bm{};
    if (info.hbmColor && ::GetObject(info.hbmColor, sizeof bm, &bm)) iconH = bm.bmHeight;
    if (info.hbmColor) ::DeleteObject(info.hbmColor);
    if (info.hbmMask) ::DeleteObject(info.hbmMask);
  }
  SetItemHeight(index, UINT(std::max(iconH, text.Height()) + 8));
  return index;
}

HICON CXTMenuListBox::GetItemIcon(int nIndex) const {
  return nIndex >= 0 && nIndex < int(m_icons.size()) ? m_icons[size_t(nIndex)] : nullptr;
}

void CXTMenuListBox::MeasureItem(LPMEASUREITEMSTRUCT lpMeasureItemStruct) {
  lpMeasureItemStruct->itemHeight = UINT(::GetSystemMetrics(SM_CYICON) + 8);
}

void CXTMenuListBox::DrawItem(LPDRAWITEMSTRUCT lpDrawItemStruct) {
  if (int(lpDrawItemStruct->itemID) < 0) return;
  CDC* dc = CDC::FromHandle(lpDrawItemStruct->hDC);
  CRect rc = lpDrawItemStruct->rcItem;
  bool selected = (lpDrawItemStruct->itemState & ODS_SELECTED) != 0;
  dc->FillSolidRect(&rc, ::GetSysColor(selected ? COLOR_HIGHLIGHT : COLOR_WINDOW));
  int index = int(lpDrawItemStruct->itemID);
  int textLeft = rc.left + 4;
  if (HICON icon = GetItemIcon(index)) {
    ::DrawIconEx(dc->GetSafeHdc(), rc.left + 4, rc.top + 4, icon, 0, 0, 0, nullptr, DI_NORMAL);
    ICONINFO info{};
    int iconW = 32;
    if (::GetIconInfo(icon, &info)) {
      BITMAP bm{};
      if (info.hbmColor && ::GetObject(info.hbmColor, sizeof bm, &bm)) iconW = bm.bmWidth;
      if (info.hbmColor) ::DeleteObject(info.hbmColor);
      if (info.hbmMask) ::DeleteObject(info.hbmMask);
    }
    textLeft += iconW + 6;
  }
  CString text;
  GetText(index, text);
  CRect tr(textLeft, rc.top + 4, rc.right - 4, rc.bottom - 4);
  int oldMode = dc->SetBkMode(TRANSPARENT);
  COLORREF oldText = dc->SetTextColor(::GetSysColor(selected ? COLOR_HIGHLIGHTTEXT : COLOR_WINDOWTEXT));
  dc->DrawText(text, &tr, DT_NOPREFIX);
  dc->SetTextColor(oldText);
  dc->SetBkMode(oldMode);
}

LRESULT CXTMenuListBox::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
  // The icons follow the items.
  if (message == LB_DELETESTRING) {
    LRESULT r = CListBox::WindowProc(message, wParam, lParam);
    if (r != LB_ERR && wParam < m_icons.size()) {
      if (m_icons[wParam]) ::DestroyIcon(m_icons[wParam]);
      m_icons.erase(m_icons.begin() + int(wParam));
    }
    return r;
  }
  if (message == LB_RESETCONTENT || message == WM_NCDESTROY) ClearIcons();
  return CListBox::WindowProc(message, wParam, lParam);
}
