// Control bars: the common bar, dock bars and floating mini frames, the
// status bar.
#include <algorithm>
#include <cstring>
#include <vector>

#include "base/cp950.h"
#include "base/module.h"
#include "ui/frame.h"
#include "ui/gdi.h"
#include "ui/paintdc.h"

namespace {

const char kBarClass[] = "AfxControlBar";

LPCTSTR BarClass() {
  WNDCLASS wc{};
  if (!::GetClassInfo(AfxGetInstanceHandle(), kBarClass, &wc)) {
    wc.style = CS_DBLCLKS;
    wc.lpfnWndProc = ::DefWindowProc;
    wc.hInstance = AfxGetInstanceHandle();
    wc.hCursor = ::LoadCursor(nullptr, IDC_ARROW);
    wc.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_BTNFACE + 1);
    wc.lpszClassName = kBarClass;
    ::RegisterClass(&wc);
  }
  return kBarClass;
}

HFONT BarFont(HWND hwnd) {
  HFONT font = reinterpret_cast<HFONT>(::SendMessage(hwnd, WM_GETFONT, 0, 0));
  return font ? font : static_cast<HFONT>(::GetStockObject(DEFAULT_GUI_FONT));
}

}  // namespace

LPCTSTR AfxControlBarClass() { return BarClass(); }

// ---- CControlBar ----

IMPLEMENT_DYNAMIC(CControlBar, CWnd)

BEGIN_MESSAGE_MAP(CControlBar, CWnd)
ON_WM_CREATE()
ON_WM_DESTROY()
ON_WM_PAINT()
ON_WM_ERASEBKGND()
ON_WM_WINDOWPOSCHANGING()
ON_WM_LBUTTONDOWN()
ON_WM_MOUSEACTIVATE()
ON_MESSAGE(WM_SIZEPARENT, &CControlBar::OnSizeParent)
ON_MESSAGE(WM_IDLEUPDATECMDUI, &CControlBar::OnIdleUpdateCmdUI)
END_MESSAGE_MAP()

CControlBar::CControlBar() = default;

CControlBar::~CControlBar() {
  if (m_pDockSite) m_pDockSite->RemoveControlBar(this);
  if (m_hWnd) DestroyWindow();
}

void CControlBar::SetBarStyle(DWORD dwStyle) {
  if (m_dwStyle == dwStyle) return;
  DWORD old = m_dwStyle;
  m_dwStyle = dwStyle;
  OnBarStyleChange(old, dwStyle);
}

void CControlBar::EnableDocking(DWORD dwDockStyle) {
  m_dwDockStyle = dwDockStyle;
  if (!m_hWndOwner && m_hWnd) m_hWndOwner = ::GetParent(m_hWnd);
}

CFrameWnd* CControlBar::GetDockingFrame() const {
  CFrameWnd* frame = GetParentFrame();
  return frame ? frame : m_pDockSite;
}

BOOL CControlBar::IsFloating() const {
  if (IsDockBar()) return static_cast<const CDockBar*>(this)->m_bFloating;
  return m_pDockBar && m_pDockBar->m_bFloating;
}

BOOL CControlBar::IsVisible() const {
  if (m_nStateFlags & delayHide) return FALSE;
  return (m_nStateFlags & delayShow) || (GetStyle() & WS_VISIBLE);
}

void CControlBar::SetBorders(int cxLeft, int cyTop, int cxRight, int cyBottom) {
  m_cxLeftBorder = cxLeft;
  m_cyTopBorder = cyTop;
  m_cxRightBorder = cxRight;
  m_cyBottomBorder = cyBottom;
}

CSize CControlBar::CalcFixedLayout(BOOL bStretch, BOOL bHorz) {
  return CSize(bStretch && bHorz ? 32767 : 0, bStretch && !bHorz ? 32767 : 0);
}

CSize CControlBar::CalcDynamicLayout(int nLength, DWORD dwMode) {
  if (nLength == -1 && !(dwMode & LM_MRUWIDTH) && !(dwMode & LM_COMMIT) &&
      ((dwMode & LM_HORZDOCK) || (dwMode & LM_VERTDOCK)))
    return CalcFixedLayout(dwMode & LM_STRETCH, dwMode & LM_HORZDOCK);
  return CalcFixedLayout(dwMode & LM_STRETCH, dwMode & LM_HORZ);
}

void CControlBar::CalcInsideRect(CRect& rect, BOOL) const {
  rect.left += m_cxLeftBorder;
  rect.top += m_cyTopBorder;
  rect.right -= m_cxRightBorder;
  rect.bottom -= m_cyBottomBorder;
}

void CControlBar::DelayShow(BOOL bShow) {
  m_nStateFlags &= ~(delayHide | delayShow);
  if (bShow && (GetStyle() & WS_VISIBLE) == 0) m_nStateFlags |= delayShow;
  else if (!bShow && (GetStyle() & WS_VISIBLE) != 0) m_nStateFlags |= delayHide;
}

DWORD CControlBar::RecalcDelayShow(AFX_SIZEPARENTPARAMS* lpLayout) {
  DWORD style = (m_dwStyle & (CBRS_ALIGN_ANY | CBRS_BORDER_ANY)) | (GetStyle() & WS_VISIBLE);
  if (m_nStateFlags & (delayHide | delayShow)) {
    UINT swp = 0;
    if (m_nStateFlags & delayHide) {
      if (style & WS_VISIBLE) swp = SWP_HIDEWINDOW;
    } else if ((style & WS_VISIBLE) == 0) {
      swp = SWP_SHOWWINDOW;
    }
    if (swp) {
      style ^= WS_VISIBLE;
      if (lpLayout->hDWP) {
        m_nStateFlags &= ~(delayShow | delayHide);
        lpLayout->hDWP = ::DeferWindowPos(lpLayout->hDWP, m_hWnd, nullptr, 0, 0, 0, 0,
                                          swp | SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
      }
    } else {
      m_nStateFlags &= ~(delayShow | delayHide);
    }
  }
  return style;
}

LRESULT CControlBar::OnSizeParent(WPARAM, LPARAM lParam) {
  auto* layout = reinterpret_cast<AFX_SIZEPARENTPARAMS*>(lParam);
  DWORD style = RecalcDelayShow(layout);
  if ((style & WS_VISIBLE) && (style & CBRS_ALIGN_ANY) != 0) {
    CRect rect(layout->rect);
    CSize avail = rect.Size();
    DWORD mode = layout->bStretch ? LM_STRETCH : 0;
    if ((m_dwStyle & CBRS_SIZE_DYNAMIC) && (m_dwStyle & CBRS_FLOATING)) mode |= LM_HORZ | LM_MRUWIDTH;
    else if (style & CBRS_ORIENT_HORZ) mode |= LM_HORZ | LM_HORZDOCK;
    else mode |= LM_VERTDOCK;
    CSize size = CalcDynamicLayout(-1, mode);
    size.cx = std::min(size.cx, avail.cx);
    size.cy = std::min(size.cy, avail.cy);
    if (style & CBRS_ORIENT_HORZ) {
      layout->sizeTotal.cy += size.cy;
      layout->sizeTotal.cx = std::max(layout->sizeTotal.cx, size.cx);
      if (style & CBRS_ALIGN_TOP) {
        layout->rect.top += size.cy;
      } else if (style & CBRS_ALIGN_BOTTOM) {
        rect.top = rect.bottom - size.cy;
        layout->rect.bottom -= size.cy;
      }
    } else if (style & CBRS_ORIENT_VERT) {
      layout->sizeTotal.cx += size.cx;
      layout->sizeTotal.cy = std::max(layout->sizeTotal.cy, size.cy);
      if (style & CBRS_ALIGN_LEFT) {
        layout->rect.left += size.cx;
      } else if (style & CBRS_ALIGN_RIGHT) {
        rect.left = rect.right - size.cx;
        layout->rect.right -= size.cx;
      }
    }
    rect.right = rect.left + size.cx;
    rect.bottom = rect.top + size.cy;
    if (layout->hDWP) AfxRepositionWindow(layout, m_hWnd, &rect);
  }
  return 0;
}

LRESULT CControlBar::OnIdleUpdateCmdUI(WPARAM wParam, LPARAM) {
  BOOL visible = (GetStyle() & WS_VISIBLE) != 0;
  UINT swp = 0;
  if ((m_nStateFlags & delayHide) && visible) swp = SWP_HIDEWINDOW;
  else if ((m_nStateFlags & delayShow) && !visible) swp = SWP_SHOWWINDOW;
  m_nStateFlags &= ~(delayShow | delayHide);
  if (swp) SetWindowPos(nullptr, 0, 0, 0, 0, swp | SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
  if ((GetStyle() & WS_VISIBLE) && (!m_pDockBar || (m_pDockBar->GetStyle() & WS_VISIBLE))) {
    CWnd* owner = GetOwner();
    CFrameWnd* target = owner && owner->IsFrameWnd() ? static_cast<CFrameWnd*>(owner) : GetParentFrame();
    if (target) OnUpdateCmdUI(target, BOOL(wParam));
  }
  return 0;
}

BOOL CControlBar::PreCreateWindow(CREATESTRUCT& cs) {
  if (!CWnd::PreCreateWindow(cs)) return FALSE;
  cs.style |= WS_CLIPSIBLINGS;
  return TRUE;
}

BOOL CControlBar::PreTranslateMessage(MSG* pMsg) { return CWnd::PreTranslateMessage(pMsg); }

LRESULT CControlBar::WindowProc(UINT nMsg, WPARAM wParam, LPARAM lParam) {
  switch (nMsg) {
    case WM_NOTIFY:
    case WM_COMMAND:
    case WM_DRAWITEM:
    case WM_MEASUREITEM:
    case WM_DELETEITEM:
    case WM_COMPAREITEM:
    case WM_VKEYTOITEM:
    case WM_CHARTOITEM: {
      // What the bar does not handle goes to its owner (the frame).
      LRESULT result = 0;
      if (OnWndMsg(nMsg, wParam, lParam, &result)) return result;
      CWnd* owner = GetOwner();
      return owner ? owner->SendMessage(nMsg, wParam, lParam) : 0;
    }
    default:
      return CWnd::WindowProc(nMsg, wParam, lParam);
  }
}

int CControlBar::OnCreate(LPCREATESTRUCT lpcs) {
  if (CWnd::OnCreate(lpcs) == -1) return -1;
  if (m_dwStyle & CBRS_TOOLTIPS) EnableToolTips();
  CWnd* parent = GetParent();
  if (parent && parent->IsFrameWnd()) {
    m_pDockSite = static_cast<CFrameWnd*>(parent);
    m_pDockSite->AddControlBar(this);
  }
  return 0;
}

void CControlBar::OnDestroy() {
  if (m_pDockBar) {
    CDockBar* dock = m_pDockBar;
    m_pDockBar = nullptr;
    dock->RemoveControlBar(this);
  }
  if (m_pDockSite) {
    m_pDockSite->RemoveControlBar(this);
    m_pDockSite = nullptr;
  }
  CWnd::OnDestroy();
}

void CControlBar::PostNcDestroy() {
  if (m_bAutoDelete) delete this;
}

void CControlBar::OnPaint() {
  CPaintDC dc(this);
  if (IsVisible()) DoPaint(&dc);
}

BOOL CControlBar::OnEraseBkgnd(CDC* pDC) {
  CRect rect;
  GetClientRect(&rect);
  pDC->FillSolidRect(&rect, ::GetSysColor(COLOR_BTNFACE));
  return TRUE;
}

void CControlBar::DoPaint(CDC* pDC) {
  CRect rect;
  GetClientRect(&rect);
  DrawBorders(pDC, rect);
}

void CControlBar::DrawBorders(CDC* pDC, CRect& rect) {
  DWORD style = m_dwStyle & CBRS_BORDER_ANY;
  COLORREF shadow = ::GetSysColor(COLOR_BTNSHADOW), light = ::GetSysColor(COLOR_BTNHIGHLIGHT);
  if (style & CBRS_BORDER_TOP) pDC->FillSolidRect(rect.left, rect.top, rect.Width(), 1, shadow);
  if (style & CBRS_BORDER_BOTTOM) pDC->FillSolidRect(rect.left, rect.bottom - 1, rect.Width(), 1, shadow);
  if (style & CBRS_BORDER_LEFT) pDC->FillSolidRect(rect.left, rect.top, 1, rect.Height(), light);
  if (style & CBRS_BORDER_RIGHT) pDC->FillSolidRect(rect.right - 1, rect.top, 1, rect.Height(), shadow);
}

void CControlBar::OnWindowPosChanging(LPWINDOWPOS lpWndPos) { CWnd::OnWindowPosChanging(lpWndPos); }

void CControlBar::OnLButtonDown(UINT nFlags, CPoint point) { CWnd::OnLButtonDown(nFlags, point); }

int CControlBar::OnMouseActivate(CWnd* pDesktopWnd, UINT nHitTest, UINT message) {
  // A click on a bar does not take the activation from the frame's view.
  int r = CWnd::OnMouseActivate(pDesktopWnd, nHitTest, message);
  return r == MA_NOACTIVATE || r == MA_NOACTIVATEANDEAT ? r : MA_ACTIVATE;
}

// ---- CDockBar ----

IMPLEMENT_DYNAMIC(CDockBar, CControlBar)

BEGIN_MESSAGE_MAP(CDockBar, CControlBar)
ON_MESSAGE(WM_SIZEPARENT, &CDockBar::OnSizeParent)
END_MESSAGE_MAP()

CDockBar::CDockBar(BOOL bFloating) : m_bFloating(bFloating) {
  m_bDockBar = TRUE;
  m_cxLeftBorder = m_cxRightBorder = m_cyTopBorder = m_cyBottomBorder = 0;
}

CDockBar::~CDockBar() {
  for (INT_PTR i = 0; i < m_arrBars.GetSize(); ++i) {
    auto* bar = static_cast<CControlBar*>(m_arrBars[i]);
    if (bar && bar->m_pDockBar == this) bar->m_pDockBar = nullptr;
  }
}

BOOL CDockBar::Create(CWnd* pParentWnd, DWORD dwStyle, UINT nID) {
  m_dwStyle = dwStyle & CBRS_ALL;
  return CWnd::Create(BarClass(), nullptr, dwStyle, CRect(0, 0, 0, 0), pParentWnd, nID);
}

int CDockBar::GetDockedVisibleCount() const {
  int n = 0;
  for (INT_PTR i = 0; i < m_arrBars.GetSize(); ++i)
    if (auto* bar = static_cast<CControlBar*>(m_arrBars[i]); bar && bar->IsVisible()) ++n;
  return n;
}

CControlBar* CDockBar::GetDockedControlBar(int nPos) const {
  return nPos >= 0 && nPos < m_arrBars.GetSize() ? static_cast<CControlBar*>(m_arrBars[nPos]) : nullptr;
}

void CDockBar::DockControlBar(CControlBar* pBar, LPCRECT lpRect) {
  if (pBar->m_pDockBar == this && !lpRect) return;
  if (m_bFloating && (pBar->m_dwDockStyle & CBRS_FLOAT_MULTI)) m_dwStyle |= CBRS_FLOAT_MULTI;
  m_dwStyle &= ~(CBRS_SIZE_FIXED | CBRS_SIZE_DYNAMIC);
  m_dwStyle |= pBar->m_dwStyle & (CBRS_SIZE_FIXED | CBRS_SIZE_DYNAMIC);
  if (!(m_dwStyle & CBRS_FLOAT_MULTI)) {
    CString title;
    pBar->GetWindowText(title);
    SetWindowText(title);
  }
  DWORD style = pBar->GetBarStyle();
  style &= ~CBRS_ALIGN_ANY;
  style |= (m_dwStyle & CBRS_ALIGN_ANY) | CBRS_BORDER_ANY;
  if (m_bFloating) style |= CBRS_FLOATING;
  else style &= ~CBRS_FLOATING;
  pBar->SetBarStyle(style);
  BOOL show = FALSE;
  if (pBar->m_pDockBar != this && pBar->IsWindowVisible()) {
    pBar->SetWindowPos(nullptr, 0, 0, 0, 0,
                       SWP_NOSIZE | SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE | SWP_HIDEWINDOW);
    show = TRUE;
  }
  // Bars dock in a new row at the end; a rectangle asks for the row it lies in.
  int pos = int(m_arrBars.GetSize());
  if (lpRect) {
    CRect target(*lpRect);
    ScreenToClient(&target);
    for (int i = 0; i < int(m_arrBars.GetSize()); ++i) {
      auto* other = static_cast<CControlBar*>(m_arrBars[i]);
      if (!other || other == pBar) continue;
      CRect r;
      other->GetWindowRect(&r);
      ScreenToClient(&r);
      bool before = (m_dwStyle & CBRS_ORIENT_HORZ) ? target.top < r.top : target.left < r.left;
      if (before) {
        pos = i;
        break;
      }
    }
  }
  // Into this bar first: a floating frame left empty goes, with its children.
  if (pBar->GetParent() != this) pBar->SetParent(this);
  if (pBar->m_pDockBar && pBar->m_pDockBar != this) {
    CDockBar* old = pBar->m_pDockBar;
    pBar->m_pDockBar = nullptr;
    old->RemoveControlBar(pBar);
  } else if (pBar->m_pDockBar == this) {
    for (INT_PTR i = 0; i < m_arrBars.GetSize(); ++i)
      if (m_arrBars[i] == pBar) {
        m_arrBars.RemoveAt(i);
        if (i < pos) --pos;
        break;
      }
  }
  m_arrBars.InsertAt(std::min<INT_PTR>(pos, m_arrBars.GetSize()), pBar);
  pBar->m_pDockBar = this;
  if (show)
    pBar->SetWindowPos(nullptr, 0, 0, 0, 0,
                       SWP_NOSIZE | SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE | SWP_SHOWWINDOW);
  if (CFrameWnd* frame = GetDockingFrame()) frame->DelayRecalcLayout();
}

BOOL CDockBar::RemoveControlBar(CControlBar* pBar, int, int) {
  for (INT_PTR i = 0; i < m_arrBars.GetSize(); ++i) {
    if (m_arrBars[i] != pBar) continue;
    m_arrBars.RemoveAt(i);
    if (pBar->m_pDockBar == this) pBar->m_pDockBar = nullptr;
    if (m_bFloating && m_hWnd && GetDockedVisibleCount() == 0) {
      CFrameWnd* frame = GetParentFrame();
      if (frame) {
        if (GetDockedCount() == 0) frame->DestroyWindow();
        else frame->ShowWindow(SW_HIDE);
      }
    } else if (m_hWnd) {
      if (CFrameWnd* frame = GetDockingFrame()) frame->DelayRecalcLayout();
    }
    return TRUE;
  }
  return FALSE;
}

CSize CDockBar::CalcFixedLayout(BOOL bStretch, BOOL bHorz) {
  BOOL horz = (m_dwStyle & CBRS_ORIENT_HORZ) != 0;
  CSize total(0, 0);
  std::vector<std::pair<CControlBar*, CSize>> rows;
  for (INT_PTR i = 0; i < m_arrBars.GetSize(); ++i) {
    auto* bar = static_cast<CControlBar*>(m_arrBars[i]);
    if (!bar || !bar->IsVisible()) continue;
    DWORD mode = 0;
    if (m_bFloating) mode = LM_HORZ | LM_MRUWIDTH;
    else mode = horz ? (LM_HORZ | LM_HORZDOCK) : LM_VERTDOCK;
    if (bStretch && !m_bFloating) mode |= LM_STRETCH;
    CSize size = bar->CalcDynamicLayout(-1, mode);
    rows.emplace_back(bar, size);
    if (horz || m_bFloating) {
      total.cy += size.cy;
      total.cx = std::max(total.cx, size.cx);
    } else {
      total.cx += size.cx;
      total.cy = std::max(total.cy, size.cy);
    }
  }
  if (!m_bLayoutQuery && m_hWnd) {
    // Place the bars in the rectangle the layout gives (one row each).
    CRect area = m_rectLayout;
    int x = 0, y = 0;
    for (auto& [bar, size] : rows) {
      CRect r;
      if (horz || m_bFloating) {
        int w = m_bFloating ? size.cx : std::min<int>(size.cx, std::max(0, area.Width()));
        r = CRect(0, y, w, y + size.cy);
        y += size.cy;
      } else {
        int h = std::min<int>(size.cy, std::max(0, area.Height()));
        r = CRect(x, 0, x + size.cx, h);
        x += size.cx;
      }
      AfxRepositionWindow(nullptr, bar->m_hWnd, &r);
    }
  }
  if (m_bFloating) return total;
  if (horz) return CSize(bStretch ? 32767 : total.cx, total.cy);
  return CSize(total.cx, bStretch ? 32767 : total.cy);
}

LRESULT CDockBar::OnSizeParent(WPARAM wParam, LPARAM lParam) {
  auto* layout = reinterpret_cast<AFX_SIZEPARENTPARAMS*>(lParam);
  BOOL savedQuery = m_bLayoutQuery;
  CRect savedRect = m_rectLayout;
  m_bLayoutQuery = layout->hDWP == nullptr;
  m_rectLayout = layout->rect;
  LRESULT r = CControlBar::OnSizeParent(wParam, lParam);
  m_bLayoutQuery = savedQuery;
  m_rectLayout = savedRect;
  return r;
}

void CDockBar::DoPaint(CDC*) {}

void CDockBar::ShowAll(BOOL bShow) {
  CFrameWnd* frame = GetDockingFrame();
  for (INT_PTR i = 0; i < m_arrBars.GetSize(); ++i)
    if (auto* bar = static_cast<CControlBar*>(m_arrBars[i]); bar && frame) frame->ShowControlBar(bar, bShow, FALSE);
}

// ---- Mini frames ----

IMPLEMENT_DYNCREATE(CMiniFrameWnd, CFrameWnd)
BEGIN_MESSAGE_MAP(CMiniFrameWnd, CFrameWnd)
END_MESSAGE_MAP()

CMiniFrameWnd::CMiniFrameWnd() = default;

BOOL CMiniFrameWnd::PreCreateWindow(CREATESTRUCT& cs) {
  if (cs.style & (MFS_4THICKFRAME | MFS_THICKFRAME)) cs.style |= WS_THICKFRAME;
  if (cs.style & WS_CAPTION) cs.dwExStyle |= WS_EX_TOOLWINDOW;
  CFrameWnd::PreCreateWindow(cs);
  cs.dwExStyle &= ~WS_EX_CLIENTEDGE;
  return TRUE;
}

BOOL CMiniFrameWnd::Create(LPCTSTR lpClassName, LPCTSTR lpWindowName, DWORD dwStyle, const RECT& rect,
                           CWnd* pParentWnd, UINT nID) {
  return CreateEx(0, lpClassName, lpWindowName, dwStyle, rect, pParentWnd, nID);
}

BOOL CMiniFrameWnd::CreateEx(DWORD dwExStyle, LPCTSTR lpClassName, LPCTSTR lpWindowName, DWORD dwStyle,
                             const RECT& rect, CWnd* pParentWnd, UINT nID) {
  m_strTitle = lpWindowName;
  if (!lpClassName) lpClassName = AfxRegisterWndClass(CS_DBLCLKS, ::LoadCursor(nullptr, IDC_ARROW));
  int x = CW_USEDEFAULT, y = CW_USEDEFAULT, cx = CW_USEDEFAULT, cy = CW_USEDEFAULT;
  if (!(rect.left == CW_USEDEFAULT && rect.right == 0 && rect.bottom == 0)) {
    x = rect.left;
    y = rect.top;
    cx = rect.right - rect.left;
    cy = rect.bottom - rect.top;
  }
  return CWnd::CreateEx(dwExStyle, lpClassName, lpWindowName, dwStyle, x, y, cx, cy, pParentWnd->GetSafeHwnd(),
                        reinterpret_cast<HMENU>(UINT_PTR(nID)));
}

IMPLEMENT_DYNCREATE(CMiniDockFrameWnd, CMiniFrameWnd)
BEGIN_MESSAGE_MAP(CMiniDockFrameWnd, CMiniFrameWnd)
ON_WM_CLOSE()
ON_WM_MOUSEACTIVATE()
END_MESSAGE_MAP()

CMiniDockFrameWnd::CMiniDockFrameWnd() : m_wndDockBar(TRUE) {}

BOOL CMiniDockFrameWnd::Create(CWnd* pParent, DWORD dwBarStyle) {
  m_bInRecalcLayout = TRUE;
  DWORD style = WS_POPUP | WS_CAPTION | WS_SYSMENU | MFS_MOVEFRAME | MFS_4THICKFRAME | MFS_SYNCACTIVE |
                MFS_BLOCKSYSMENU | FWS_SNAPTOBARS;
  if (dwBarStyle & CBRS_SIZE_DYNAMIC) style &= ~MFS_MOVEFRAME;
  if (!CMiniFrameWnd::CreateEx(0, nullptr, "", style, rectDefault, pParent)) {
    m_bInRecalcLayout = FALSE;
    return FALSE;
  }
  DWORD dockStyle = (dwBarStyle & (CBRS_ALIGN_LEFT | CBRS_ALIGN_RIGHT)) ? CBRS_ALIGN_LEFT : CBRS_ALIGN_TOP;
  dockStyle |= dwBarStyle & CBRS_FLOAT_MULTI;
  if (!m_wndDockBar.Create(pParent, WS_CHILD | WS_VISIBLE | dockStyle, AFX_IDW_DOCKBAR_FLOAT)) {
    m_bInRecalcLayout = FALSE;
    return FALSE;
  }
  m_wndDockBar.SetParent(this);
  m_bInRecalcLayout = FALSE;
  return TRUE;
}

void CMiniDockFrameWnd::RecalcLayout(BOOL bNotify) {
  CMiniFrameWnd::RecalcLayout(bNotify);
  CString title;
  m_wndDockBar.GetWindowText(title);
  CString current;
  GetWindowText(current);
  if (current != title) SetWindowText(title);
}

void CMiniDockFrameWnd::OnClose() { m_wndDockBar.ShowAll(FALSE); }

int CMiniDockFrameWnd::OnMouseActivate(CWnd* pDesktopWnd, UINT nHitTest, UINT message) {
  return CMiniFrameWnd::OnMouseActivate(pDesktopWnd, nHitTest, message);
}

// ---- CStatusBar ----

IMPLEMENT_DYNAMIC(CStatusBar, CControlBar)

BEGIN_MESSAGE_MAP(CStatusBar, CControlBar)
ON_WM_SIZE()
ON_MESSAGE(WM_SETTEXT, &CStatusBar::OnSetText)
ON_MESSAGE(WM_GETTEXT, &CStatusBar::OnGetText)
ON_MESSAGE(WM_GETTEXTLENGTH, &CStatusBar::OnGetTextLength)
END_MESSAGE_MAP()

CStatusBar::CStatusBar() {
  m_cxLeftBorder = 0;
  m_cxRightBorder = 0;
  m_cyTopBorder = 2;
  m_cyBottomBorder = 0;
}

CStatusBar::~CStatusBar() = default;

BOOL CStatusBar::Create(CWnd* pParentWnd, DWORD dwStyle, UINT nID) { return CreateEx(pParentWnd, 0, dwStyle, nID); }

BOOL CStatusBar::CreateEx(CWnd* pParentWnd, DWORD dwCtrlStyle, DWORD dwStyle, UINT nID) {
  m_dwStyle = dwStyle & CBRS_ALL;
  dwStyle &= ~CBRS_ALL;
  dwStyle |= dwCtrlStyle;
  return CWnd::Create(BarClass(), nullptr, dwStyle, CRect(0, 0, 0, 0), pParentWnd, nID);
}

BOOL CStatusBar::SetIndicators(const UINT* lpIDArray, int nIDCount) {
  m_panes.RemoveAll();
  BOOL ok = TRUE;
  CClientDC dc(nullptr);
  HGDIOBJ oldFont = dc.SelectObject(BarFont(m_hWnd));
  for (int i = 0; i < nIDCount; ++i) {
    Pane pane;
    pane.nID = lpIDArray ? lpIDArray[i] : 0;
    if (pane.nID != ID_SEPARATOR) {
      if (!pane.strText.LoadString(pane.nID)) ok = FALSE;
      pane.cxText = dc.GetTextExtent(pane.strText, pane.strText.GetLength()).cx;
    } else {
      pane.cxText = ::GetSystemMetrics(SM_CXSCREEN) / 4;
      if (i == 0) pane.nStyle |= SBPS_STRETCH | SBPS_NOBORDERS;
    }
    m_panes.Add(pane);
  }
  dc.SelectObject(oldFont);
  m_nCount = int(m_panes.GetSize());
  if (m_hWnd) Invalidate();
  return ok;
}

int CStatusBar::CommandToIndex(UINT nIDFind) const {
  for (int i = 0; i < int(m_panes.GetSize()); ++i)
    if (m_panes[i].nID == nIDFind) return i;
  return -1;
}

UINT CStatusBar::GetItemID(int nIndex) const {
  return nIndex >= 0 && nIndex < int(m_panes.GetSize()) ? m_panes[nIndex].nID : 0;
}

void CStatusBar::Layout(CRect* rects) const {
  CRect client;
  GetClientRect(&client);
  CRect inside = client;
  const_cast<CStatusBar*>(this)->CalcInsideRect(inside, TRUE);
  int n = int(m_panes.GetSize());
  // Fixed panes take their text width plus a border; the stretching pane
  // takes what is left.
  int fixed = 0, stretch = -1;
  for (int i = 0; i < n; ++i) {
    if ((m_panes[i].nStyle & SBPS_STRETCH) && stretch < 0) stretch = i;
    else fixed += m_panes[i].cxText + 8 + 2;
  }
  int x = inside.left;
  for (int i = 0; i < n; ++i) {
    int w = m_panes[i].cxText + 8;
    if (i == stretch) w = std::max(0, inside.Width() - fixed - 2);
    rects[i] = CRect(x, inside.top, x + w, inside.bottom);
    x += w + 2;
  }
}

void CStatusBar::GetItemRect(int nIndex, LPRECT lpRect) const {
  int n = int(m_panes.GetSize());
  if (nIndex < 0 || nIndex >= n) {
    *lpRect = RECT{0, 0, 0, 0};
    return;
  }
  std::vector<CRect> rects(static_cast<size_t>(n));
  Layout(rects.data());
  *lpRect = rects[size_t(nIndex)];
}

void CStatusBar::GetPaneText(int nIndex, CString& rString) const { rString = GetPaneText(nIndex); }

CString CStatusBar::GetPaneText(int nIndex) const {
  return nIndex >= 0 && nIndex < int(m_panes.GetSize()) ? m_panes[nIndex].strText : CString();
}

BOOL CStatusBar::SetPaneText(int nIndex, LPCTSTR lpszNewText, BOOL bUpdate) {
  if (nIndex < 0 || nIndex >= int(m_panes.GetSize())) return FALSE;
  CString text = lpszNewText ? lpszNewText : "";
  if (m_panes[nIndex].strText == text) return TRUE;
  m_panes[nIndex].strText = text;
  if (bUpdate && m_hWnd) {
    CRect r;
    GetItemRect(nIndex, &r);
    InvalidateRect(&r);
  }
  return TRUE;
}

void CStatusBar::GetPaneInfo(int nIndex, UINT& nID, UINT& nStyle, int& cxWidth) const {
  if (nIndex < 0 || nIndex >= int(m_panes.GetSize())) return;
  nID = m_panes[nIndex].nID;
  nStyle = m_panes[nIndex].nStyle;
  cxWidth = m_panes[nIndex].cxText;
}

void CStatusBar::SetPaneInfo(int nIndex, UINT nID, UINT nStyle, int cxWidth) {
  if (nIndex < 0 || nIndex >= int(m_panes.GetSize())) return;
  m_panes[nIndex].nID = nID;
  m_panes[nIndex].nStyle = nStyle;
  m_panes[nIndex].cxText = cxWidth;
  if (m_hWnd) Invalidate();
}

UINT CStatusBar::GetPaneStyle(int nIndex) const {
  return nIndex >= 0 && nIndex < int(m_panes.GetSize()) ? m_panes[nIndex].nStyle : 0;
}

void CStatusBar::SetPaneStyle(int nIndex, UINT nStyle) {
  if (nIndex < 0 || nIndex >= int(m_panes.GetSize()) || m_panes[nIndex].nStyle == nStyle) return;
  m_panes[nIndex].nStyle = nStyle;
  if (m_hWnd) Invalidate();
}

CSize CStatusBar::CalcFixedLayout(BOOL bStretch, BOOL bHorz) {
  CSize size = CControlBar::CalcFixedLayout(bStretch, bHorz);
  CClientDC dc(nullptr);
  HGDIOBJ old = dc.SelectObject(BarFont(m_hWnd));
  TEXTMETRIC tm{};
  dc.GetTextMetrics(&tm);
  dc.SelectObject(old);
  size.cy = tm.tmHeight - tm.tmInternalLeading + 6 + m_cyTopBorder + m_cyBottomBorder;
  return size;
}

namespace {
class CStatusCmdUI : public CCmdUI {
 public:
  CStatusBar* bar = nullptr;
  void Enable(BOOL bOn) override {
    m_bEnableChanged = TRUE;
    UINT style = bar->GetPaneStyle(int(m_nIndex)) & ~UINT(SBPS_DISABLED);
    if (!bOn) style |= SBPS_DISABLED;
    bar->SetPaneStyle(int(m_nIndex), style);
  }
  void SetCheck(int nCheck) override {
    UINT style = bar->GetPaneStyle(int(m_nIndex)) & ~UINT(SBPS_POPOUT);
    if (nCheck) style |= SBPS_POPOUT;
    bar->SetPaneStyle(int(m_nIndex), style);
  }
  void SetText(LPCTSTR lpszText) override { bar->SetPaneText(int(m_nIndex), lpszText); }
};
}  // namespace

void CStatusBar::OnUpdateCmdUI(CFrameWnd* pTarget, BOOL bDisableIfNoHndler) {
  CStatusCmdUI state;
  state.bar = this;
  state.m_pOther = this;
  state.m_nIndexMax = UINT(m_panes.GetSize());
  for (state.m_nIndex = 0; state.m_nIndex < state.m_nIndexMax; state.m_nIndex++) {
    state.m_nID = m_panes[state.m_nIndex].nID;
    if (state.m_nID == ID_SEPARATOR) continue;
    state.DoUpdate(pTarget, FALSE);
  }
  UpdateDialogControls(pTarget, bDisableIfNoHndler);
}

void CStatusBar::DoPaint(CDC* pDC) {
  CRect client;
  GetClientRect(&client);
  DrawBorders(pDC, client);
  int n = int(m_panes.GetSize());
  std::vector<CRect> rects(static_cast<size_t>(n));
  Layout(rects.data());
  HGDIOBJ oldFont = pDC->SelectObject(BarFont(m_hWnd));
  pDC->SetBkMode(TRANSPARENT);
  pDC->SetTextColor(::GetSysColor(COLOR_BTNTEXT));
  for (int i = 0; i < n; ++i) {
    const Pane& p = m_panes[i];
    CRect r = rects[size_t(i)];
    if (!(p.nStyle & SBPS_NOBORDERS)) {
      if (p.nStyle & SBPS_POPOUT)
        pDC->Draw3dRect(&r, ::GetSysColor(COLOR_BTNHIGHLIGHT), ::GetSysColor(COLOR_BTNSHADOW));
      else
        pDC->Draw3dRect(&r, ::GetSysColor(COLOR_BTNSHADOW), ::GetSysColor(COLOR_BTNHIGHLIGHT));
    }
    if (p.nStyle & SBPS_DISABLED) continue;
    if (p.nStyle & SBPS_OWNERDRAW) {
      DRAWITEMSTRUCT dis{};
      dis.CtlType = 0;
      dis.CtlID = UINT(GetDlgCtrlID());
      dis.itemID = UINT(i);
      dis.hwndItem = m_hWnd;
      dis.hDC = pDC->m_hDC;
      dis.rcItem = r;
      DrawItem(&dis);
      continue;
    }
    CRect text = r;
    text.DeflateRect(4, 1);
    pDC->DrawText(p.strText, &text, DT_SINGLELINE | DT_VCENTER | DT_NOPREFIX | DT_END_ELLIPSIS);
  }
  pDC->SelectObject(oldFont);
}

LRESULT CStatusBar::OnSetText(WPARAM, LPARAM lParam) {
  int index = CommandToIndex(0);
  if (index < 0) return -1;
  return SetPaneText(index, reinterpret_cast<LPCTSTR>(lParam)) ? TRUE : FALSE;
}

LRESULT CStatusBar::OnGetText(WPARAM wParam, LPARAM lParam) {
  int index = CommandToIndex(0);
  CString text = index >= 0 ? m_panes[index].strText : CString();
  if (int(wParam) <= 0 || !lParam) return 0;
  return LRESULT(utf8_copy(reinterpret_cast<char*>(lParam), size_t(wParam), text.str()));
}

LRESULT CStatusBar::OnGetTextLength(WPARAM, LPARAM) {
  int index = CommandToIndex(0);
  return index >= 0 ? m_panes[index].strText.GetLength() : 0;
}

void CStatusBar::OnSize(UINT nType, int cx, int cy) {
  CControlBar::OnSize(nType, cx, cy);
  Invalidate();
}
