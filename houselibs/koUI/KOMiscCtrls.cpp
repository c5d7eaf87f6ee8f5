#include "koUI/KOMiscCtrls.h"

#include <algorithm>

#include "ui/image.h"

// ---- CVerticalTab ----

IMPLEMENT_DYNAMIC(CVerticalTab, CWnd)

BEGIN_MESSAGE_MAP(CVerticalTab, CWnd)
ON_WM_PAINT()
ON_WM_ERASEBKGND()
ON_WM_LBUTTONDOWN()
END_MESSAGE_MAP()

BOOL CVerticalTab::Create(LPCTSTR, LPCTSTR lpszWindowName, DWORD dwStyle, const RECT& rect, CWnd* pParentWnd,
                          UINT nID, CCreateContext* pContext) {
  LPCTSTR cls = AfxRegisterWndClass(CS_DBLCLKS, ::LoadCursor(nullptr, IDC_HAND));
  if (!CWnd::Create(cls, lpszWindowName, dwStyle, rect, pParentWnd, nID, pContext)) return FALSE;
  if (CFont* font = pParentWnd ? pParentWnd->GetFont() : nullptr) SetTabFont(font);
  return TRUE;
}

void CVerticalTab::SetTabFont(CFont* pFont) {
  if (!pFont || !pFont->GetSafeHandle()) return;
  LOGFONT lf{};
  pFont->GetLogFont(&lf);
  m_font.DeleteObject();
  m_bold.DeleteObject();
  m_font.CreateFontIndirect(&lf);
  lf.lfWeight = FW_BOLD;
  m_bold.CreateFontIndirect(&lf);
  if (m_hWnd) Invalidate();
}

int CVerticalTab::AddHeader(LPCTSTR lpszTitle, LPCTSTR lpszSubtitle) {
  m_items.push_back(Item{lpszTitle ? lpszTitle : "", lpszSubtitle ? lpszSubtitle : ""});
  if (m_hWnd) Invalidate();
  return int(m_items.size()) - 1;
}

void CVerticalTab::RemoveAll() {
  m_items.clear();
  m_nActive = -1;
  if (m_hWnd) Invalidate();
}

void CVerticalTab::SetActiveTab(int nIndex) {
  m_nActive = nIndex >= 0 && nIndex < GetCount() ? nIndex : -1;
  if (m_hWnd) Invalidate();
}

void CVerticalTab::SetFixedTab(int nCount) {
  m_nFixed = std::max(0, nCount);
  if (m_hWnd) Invalidate();
}

int CVerticalTab::ItemHeight(int nIndex) const {
  CClientDC dc(const_cast<CVerticalTab*>(this));
  CFont* old = m_font.GetSafeHandle() ? dc.SelectObject(const_cast<CFont*>(&m_font)) : nullptr;
  int line = dc.GetTextExtent("國").cy;
  if (old) dc.SelectObject(old);
  bool sub = nIndex >= 0 && nIndex < GetCount() && !m_items[size_t(nIndex)].subtitle.IsEmpty();
  return line * (sub ? 2 : 1) + 12;
}

CRect CVerticalTab::GetItemRect(int nIndex) const {
  if (nIndex < 0 || nIndex >= GetCount() || !m_hWnd) return CRect();
  CRect rc;
  GetClientRect(&rc);
  int y = rc.top;
  for (int i = 0; i < nIndex; ++i) y += ItemHeight(i);
  return CRect(rc.left, y, rc.right, y + ItemHeight(nIndex));
}

BOOL CVerticalTab::OnEraseBkgnd(CDC*) { return TRUE; }

void CVerticalTab::OnPaint() {
  CPaintDC dc(this);
  CRect rc;
  GetClientRect(&rc);
  dc.FillSolidRect(&rc, RGB(244, 246, 250));
  int mode = dc.SetBkMode(TRANSPARENT);
  int step = 0;
  for (int i = 0; i < GetCount(); ++i) {
    CRect r = GetItemRect(i);
    bool fixed = i < m_nFixed, active = i == m_nActive;
    if (fixed) dc.FillSolidRect(&r, RGB(214, 224, 240));
    if (active) {
      dc.FillSolidRect(&r, RGB(40, 100, 190));
      dc.FillSolidRect(r.left, r.top, 4, r.Height(), RGB(250, 170, 30));
    }
    CRect tr = r;
    tr.DeflateRect(10, 6);
    CString title = m_items[size_t(i)].title;
    if (!fixed) title.Format("%d. %s", ++step, m_items[size_t(i)].title.GetString());
    CFont* f = (fixed || active) && m_bold.GetSafeHandle() ? &m_bold : (m_font.GetSafeHandle() ? &m_font : nullptr);
    CFont* old = f ? dc.SelectObject(f) : nullptr;
    dc.SetTextColor(active ? RGB(255, 255, 255) : RGB(30, 40, 60));
    dc.DrawText(title, &tr, DT_SINGLELINE | DT_TOP | DT_NOPREFIX | DT_END_ELLIPSIS);
    if (!m_items[size_t(i)].subtitle.IsEmpty()) {
      if (m_font.GetSafeHandle()) dc.SelectObject(&m_font);
      dc.SetTextColor(active ? RGB(220, 230, 250) : RGB(100, 110, 130));
      dc.DrawText(m_items[size_t(i)].subtitle, &tr, DT_SINGLELINE | DT_BOTTOM | DT_NOPREFIX | DT_END_ELLIPSIS);
    }
    if (old) dc.SelectObject(old);
    dc.FillSolidRect(r.left, r.bottom - 1, r.Width(), 1, RGB(220, 224, 232));
  }
  dc.SetBkMode(mode);
}

void CVerticalTab::OnLButtonDown(UINT, CPoint point) {
  for (int i = 0; i < GetCount(); ++i)
    if (GetItemRect(i).PtInRect(point)) {
      if (CWnd* parent = GetParent()) parent->SendMessage(WM_LBUTTONDOWN, 0, MAKELPARAM(i, 0));
      return;
    }
}

// ---- CBalloonHelp ----

IMPLEMENT_DYNAMIC(CBalloonHelp, CWnd)

BEGIN_MESSAGE_MAP(CBalloonHelp, CWnd)
ON_WM_PAINT()
ON_WM_TIMER()
ON_WM_LBUTTONDOWN()
ON_WM_MOUSEACTIVATE()
END_MESSAGE_MAP()

namespace {
constexpr UINT_PTR kCloseTimer = 1, kMouseTimer = 2;
constexpr int kTail = 10;  // height of the pointer toward the anchor
}  // namespace

CBalloonHelp::CBalloonHelp() : m_clrBack(::GetSysColor(COLOR_INFOBK)), m_clrText(::GetSysColor(COLOR_INFOTEXT)) {}

CBalloonHelp::~CBalloonHelp() {
  if (m_hWnd) DestroyWindow();
  delete m_pTitleFont;
  delete m_pContentFont;
  if (m_hIcon) ::DestroyIcon(m_hIcon);
}

void CBalloonHelp::SetBackgroundColor(COLORREF c) {
  m_clrBack = c;
  if (m_hWnd) Invalidate();
}

void CBalloonHelp::SetForegroundColor(COLORREF c) {
  m_clrText = c;
  if (m_hWnd) Invalidate();
}

void CBalloonHelp::SetTimeout(unsigned ms) {
  m_unTimeout = ms;
  if (!m_hWnd) return;
  KillTimer(kCloseTimer);
  if (ms && ms != 0xFFFFFFFFu) SetTimer(kCloseTimer, ms, nullptr);
}

void CBalloonHelp::SetTitle(LPCTSTR text) {
  m_strTitle = text ? text : "";
  Layout();
}

void CBalloonHelp::SetContent(LPCTSTR text) {
  m_strContent = text ? text : "";
  Layout();
}

void CBalloonHelp::SetAnchorPoint(CPoint pt, CWnd* pWnd) {
  if (pWnd) pWnd->ClientToScreen(&pt);
  m_ptAnchor = pt;
  Layout();
}

void CBalloonHelp::SetTitleFont(CFont* pFont) {
  delete m_pTitleFont;
  m_pTitleFont = pFont;
  Layout();
}

void CBalloonHelp::SetContentFont(CFont* pFont) {
  delete m_pContentFont;
  m_pContentFont = pFont;
  Layout();
}

BOOL CBalloonHelp::Create(LPCTSTR lpszTitle, LPCTSTR lpszContent, const CPoint& ptAnchor, unsigned unOptions,
                          CWnd* pParentWnd, LPCTSTR, unsigned unTimeout, HICON hIcon) {
  m_strTitle = lpszTitle ? lpszTitle : "";
  m_strContent = lpszContent ? lpszContent : "";
  m_unOptions = unOptions;
  if (hIcon) m_hIcon = ::CopyIcon(hIcon);
  CPoint anchor = ptAnchor;
  if (pParentWnd && pParentWnd->m_hWnd) pParentWnd->ClientToScreen(&anchor);
  m_ptAnchor = anchor;
  LPCTSTR cls = AfxRegisterWndClass(CS_DROPSHADOW, ::LoadCursor(nullptr, IDC_ARROW));
  HWND owner = pParentWnd ? pParentWnd->GetSafeHwnd() : nullptr;
  if (!CreateEx(WS_EX_TOOLWINDOW | WS_EX_TOPMOST | WS_EX_NOACTIVATE, cls, "", WS_POPUP, 0, 0, 10, 10, owner, nullptr))
    return FALSE;
  Layout();
  ShowWindow(SW_SHOWNOACTIVATE);
  ::GetCursorPos(&m_ptMouse);
  SetTimer(kMouseTimer, 50, nullptr);
  SetTimeout(unTimeout);
  return TRUE;
}

void CBalloonHelp::Layout() {
  if (!m_hWnd) return;
  CClientDC dc(this);
  CFont* old = m_pTitleFont ? dc.SelectObject(m_pTitleFont) : nullptr;
  CRect title(0, 0, 400, 0), content(0, 0, 400, 0);
  if (!m_strTitle.IsEmpty()) dc.DrawText(m_strTitle, &title, DT_CALCRECT | DT_NOPREFIX);
  if (m_pContentFont) dc.SelectObject(m_pContentFont);
  if (!m_strContent.IsEmpty()) dc.DrawText(m_strContent, &content, DT_CALCRECT | DT_NOPREFIX | DT_WORDBREAK);
  if (old) dc.SelectObject(old);
  int w = std::max(title.Width(), content.Width()) + 16 + (m_hIcon ? 20 : 0);
  int h = title.Height() + content.Height() + 12 + (m_strTitle.IsEmpty() ? 0 : 4);
  // Below the anchor, the tail pointing up at it.
  SetWindowPos(&wndTopMost, m_ptAnchor.x - 16, m_ptAnchor.y, w, h + kTail, SWP_NOACTIVATE);
  Invalidate();
}

void CBalloonHelp::OnPaint() {
  CPaintDC dc(this);
  CRect rc;
  GetClientRect(&rc);
  dc.FillSolidRect(&rc, m_clrBack);
  CRect body(rc.left, rc.top + kTail, rc.right, rc.bottom);
  POINT tail[3] = {{16, 0}, {12, kTail}, {26, kTail}};
  CPen pen(PS_SOLID, 1, m_clrText);
  CBrush brush(m_clrBack);
  CPen* op = dc.SelectObject(&pen);
  CBrush* ob = dc.SelectObject(&brush);
  dc.Rectangle(&body);
  dc.Polygon(tail, 3);
  dc.FillSolidRect(13, kTail, 13, 1, m_clrBack);
  dc.SelectObject(ob);
  dc.SelectObject(op);
  int mode = dc.SetBkMode(TRANSPARENT);
  dc.SetTextColor(m_clrText);
  CRect tr = body;
  tr.DeflateRect(8, 6);
  if (m_hIcon) {
    ::DrawIconEx(dc.m_hDC, tr.left, tr.top, m_hIcon, 16, 16, 0, nullptr, DI_NORMAL);
    tr.left += 20;
  }
  if (!m_strTitle.IsEmpty()) {
    CFont* old = m_pTitleFont ? dc.SelectObject(m_pTitleFont) : nullptr;
    CRect t = tr;
    int h = dc.DrawText(m_strTitle, &t, DT_NOPREFIX | DT_SINGLELINE);
    tr.top += h + 4;
    if (old) dc.SelectObject(old);
  }
  CFont* old = m_pContentFont ? dc.SelectObject(m_pContentFont) : nullptr;
  dc.DrawText(m_strContent, &tr, DT_NOPREFIX | DT_WORDBREAK);
  if (old) dc.SelectObject(old);
  dc.SetBkMode(mode);
}

void CBalloonHelp::OnTimer(UINT_PTR nIDEvent) {
  if (nIDEvent == kCloseTimer) {
    DestroyWindow();
    return;
  }
  if (nIDEvent == kMouseTimer && (m_unOptions & unCLOSE_ON_MOUSE_MOVE)) {
    CPoint pt;
    ::GetCursorPos(&pt);
    if (std::abs(pt.x - m_ptMouse.x) > m_nTolerance || std::abs(pt.y - m_ptMouse.y) > m_nTolerance) DestroyWindow();
    return;
  }
  CWnd::OnTimer(nIDEvent);
}

void CBalloonHelp::OnLButtonDown(UINT, CPoint) { DestroyWindow(); }

int CBalloonHelp::OnMouseActivate(CWnd*, UINT, UINT) { return MA_NOACTIVATE; }

// ---- CGifAnimation ----

IMPLEMENT_DYNAMIC(CGifAnimation, CWnd)

BEGIN_MESSAGE_MAP(CGifAnimation, CWnd)
ON_WM_PAINT()
ON_WM_ERASEBKGND()
ON_WM_TIMER()
ON_WM_DESTROY()
END_MESSAGE_MAP()

namespace {
constexpr UINT_PTR kFrameTimer = 1;
}

CGifAnimation::CGifAnimation() : m_clrBack(::GetSysColor(COLOR_BTNFACE)) {}

CGifAnimation::~CGifAnimation() { RemoveAll(); }

void CGifAnimation::RemoveAll() {
  if (m_hWnd) KillTimer(kFrameTimer);
  for (HBITMAP h : m_frames) ::DeleteObject(h);
  m_frames.clear();
  m_delays.clear();
  m_nFrame = 0;
  m_size = CSize(0, 0);
  if (m_hWnd) Invalidate();
}

BOOL CGifAnimation::LoadAnimatedGif(const void* data, size_t size) {
  RemoveAll();
  if (!data || size == 0) return FALSE;
  ko::ImageFrames frames;
  if (!ko::DecodeAnimation(static_cast<const unsigned char*>(data), size, frames) || frames.frames.empty())
    return FALSE;
  m_frames = frames.frames;
  m_delays = frames.delays;
  m_delays.resize(m_frames.size(), 100);
  for (int& d : m_delays)
    if (d <= 0) d = 100;
  m_size = CSize(frames.width, frames.height);
  StartTimer();
  if (m_hWnd) Invalidate();
  return TRUE;
}

void CGifAnimation::StartTimer() {
  if (m_hWnd && m_frames.size() > 1) SetTimer(kFrameTimer, UINT(m_delays[size_t(m_nFrame)]), nullptr);
}

void CGifAnimation::SetGifRect(const CRect& rect) {
  m_rcGif = rect;
  if (m_hWnd) Invalidate();
}

void CGifAnimation::SetBKColor(COLORREF c) {
  m_clrBack = c;
  if (m_hWnd) Invalidate();
}

BOOL CGifAnimation::OnEraseBkgnd(CDC*) { return TRUE; }

void CGifAnimation::OnPaint() {
  CPaintDC dc(this);
  CRect rc;
  GetClientRect(&rc);
  dc.FillSolidRect(&rc, m_clrBack);
  if (m_frames.empty()) return;
  CRect to = m_rcGif.IsRectEmpty() ? rc : m_rcGif;
  CDC mem;
  mem.CreateCompatibleDC(&dc);
  HGDIOBJ old = ::SelectObject(mem.m_hDC, m_frames[size_t(m_nFrame)]);
  dc.SetStretchBltMode(HALFTONE);
  dc.StretchBlt(to.left, to.top, to.Width(), to.Height(), &mem, 0, 0, m_size.cx, m_size.cy, SRCCOPY);
  ::SelectObject(mem.m_hDC, old);
}

void CGifAnimation::OnTimer(UINT_PTR nIDEvent) {
  if (nIDEvent != kFrameTimer || m_frames.size() < 2) {
    CWnd::OnTimer(nIDEvent);
    return;
  }
  KillTimer(kFrameTimer);
  m_nFrame = (m_nFrame + 1) % int(m_frames.size());
  Invalidate(FALSE);
  StartTimer();
}

void CGifAnimation::OnDestroy() {
  KillTimer(kFrameTimer);
  CWnd::OnDestroy();
}

// ---- CProgressCtrlEx ----

IMPLEMENT_DYNAMIC(CProgressCtrlEx, CStatic)

BEGIN_MESSAGE_MAP(CProgressCtrlEx, CStatic)
ON_WM_PAINT()
ON_WM_TIMER()
ON_WM_ERASEBKGND()
END_MESSAGE_MAP()

namespace {
constexpr UINT_PTR kBusyTimer = 1;
}

CProgressCtrlEx::CProgressCtrlEx(int nBlockWidth, int nBlockGap)
    : m_nBlockWidth(std::max(2, nBlockWidth)), m_nGap(std::max(0, nBlockGap)) {}

CProgressCtrlEx::~CProgressCtrlEx() = default;

void CProgressCtrlEx::SetRange(int nLower, int nUpper) {
  m_nLower = std::min(nLower, nUpper);
  m_nUpper = std::max(nLower, nUpper);
  m_nPos = std::clamp(m_nPos, m_nLower, m_nUpper);
}

void CProgressCtrlEx::SetPos(int nPos) {
  m_nPos = std::clamp(nPos, m_nLower, m_nUpper);
  if (m_hWnd) Invalidate(FALSE);
}

void CProgressCtrlEx::Start() {
  if (!m_hWnd) return;
  m_bBusy = TRUE;
  m_nStep = 0;
  m_nDir = 1;
  SetTimer(kBusyTimer, m_nSpeed, nullptr);
  Invalidate(FALSE);
}

void CProgressCtrlEx::End() {
  m_bBusy = FALSE;
  if (m_hWnd) {
    KillTimer(kBusyTimer);
    Invalidate(FALSE);
  }
}

int CProgressCtrlEx::GetBlockCount() const {
  if (!m_hWnd) return 0;
  CRect rc;
  GetClientRect(&rc);
  return std::max(1, (rc.Width() + m_nGap) / (m_nBlockWidth + m_nGap));
}

int CProgressCtrlEx::GetRunStart() const {
  if (!m_bBusy) return -1;
  int blocks = GetBlockCount();
  int span = std::max(0, blocks - m_nRun);
  return m_nSteps > 1 ? m_nStep * span / (m_nSteps - 1) : 0;
}

void CProgressCtrlEx::OnTimer(UINT_PTR nIDEvent) {
  if (nIDEvent != kBusyTimer) {
    CStatic::OnTimer(nIDEvent);
    return;
  }
  if (m_nMode == 1) {
    if (m_nStep + m_nDir < 0 || m_nStep + m_nDir >= m_nSteps) m_nDir = -m_nDir;
    m_nStep += m_nDir;
  } else {
    m_nStep = (m_nStep + 1) % m_nSteps;
  }
  Invalidate(FALSE);
}

BOOL CProgressCtrlEx::OnEraseBkgnd(CDC*) { return TRUE; }

void CProgressCtrlEx::OnPaint() {
  CPaintDC dc(this);
  CRect rc;
  GetClientRect(&rc);
  dc.FillSolidRect(&rc, m_clrBack);
  int blocks = GetBlockCount();
  int lit0 = -1, lit1 = -1, fill0 = -1;
  if (m_bBusy) {
    lit0 = GetRunStart();
    lit1 = lit0 + m_nRun;
    fill0 = std::max(0, lit0 - m_nFill);
  }
  int filled = m_bBusy ? 0 : int((long long)(m_nPos - m_nLower) * blocks / std::max(1, m_nUpper - m_nLower));
  for (int i = 0; i < blocks; ++i) {
    CRect b(rc.left + i * (m_nBlockWidth + m_nGap), rc.top + 1, rc.left + i * (m_nBlockWidth + m_nGap) + m_nBlockWidth,
            rc.bottom - 1);
    bool hi = m_bBusy && i >= lit0 && i < lit1;
    bool on = hi || (m_bBusy ? (i >= fill0 && i < lit0) : i < filled);
    if (!on) continue;
    dc.FillSolidRect(&b, hi ? m_clrFaceHi : m_clrFace);
    dc.Draw3dRect(&b, hi ? m_clrEdgeHi : m_clrEdge, hi ? m_clrEdgeHi : m_clrEdge);
  }
}
