#include "koUI/FlatScrollbar.h"

#include <algorithm>

#include "koGraphic/koGraphic.h"

namespace {

struct FlatColours {
  COLORREF back, thumb, thumbPressed, arrow, border;
};

// Colours of the colour styles 0 to 6.
const FlatColours kStyles[] = {
    {RGB(24, 24, 24), RGB(90, 90, 90), RGB(130, 130, 130), RGB(170, 170, 170), RGB(60, 60, 60)},       // 0 dark
    {RGB(240, 240, 240), RGB(192, 192, 192), RGB(150, 150, 150), RGB(80, 80, 80), RGB(210, 210, 210)},  // 1 light
    {RGB(16, 24, 48), RGB(60, 84, 140), RGB(90, 120, 190), RGB(170, 190, 230), RGB(40, 56, 96)},        // 2 navy
    {RGB(232, 238, 248), RGB(176, 196, 228), RGB(128, 156, 204), RGB(60, 84, 140), RGB(200, 212, 232)},  // 3 pale blue
    {RGB(28, 20, 20), RGB(110, 70, 70), RGB(150, 96, 96), RGB(200, 160, 160), RGB(70, 50, 50)},         // 4 wine
    {RGB(20, 32, 24), RGB(64, 110, 76), RGB(90, 150, 106), RGB(160, 210, 170), RGB(44, 70, 52)},         // 5 green
    {RGB(248, 244, 232), RGB(214, 200, 168), RGB(180, 160, 120), RGB(110, 90, 60), RGB(228, 218, 196)},  // 6 sand
};

constexpr UINT_PTR kRepeatTimer = 1;
constexpr UINT kFirstDelay = 400, kRepeatDelay = 50;
constexpr int kMinThumb = 8;
constexpr int kGrip = 4;

}  // namespace

IMPLEMENT_DYNAMIC(CFlatScrollbar, CWnd)

BEGIN_MESSAGE_MAP(CFlatScrollbar, CWnd)
ON_WM_PAINT()
ON_WM_ERASEBKGND()
ON_WM_LBUTTONDOWN()
ON_WM_LBUTTONDBLCLK()
ON_WM_LBUTTONUP()
ON_WM_MOUSEMOVE()
ON_WM_TIMER()
ON_WM_CAPTURECHANGED()
ON_WM_SIZE()
ON_WM_ENABLE()
END_MESSAGE_MAP()

CFlatScrollbar::CFlatScrollbar() = default;
CFlatScrollbar::~CFlatScrollbar() = default;

BOOL CFlatScrollbar::Create(LPCTSTR, LPCTSTR, DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID,
                            int nOrientation, int nColorStyle) {
  m_bVertical = nOrientation == 0;
  ColorSetChange(nColorStyle < 0 ? 0 : nColorStyle);
  LPCTSTR cls = AfxRegisterWndClass(CS_DBLCLKS, ::LoadCursor(nullptr, IDC_ARROW));
  // The scroll-bar style bits of the caller's style are the control's own.
  return CWnd::Create(cls, "", dwStyle & ~DWORD(0xFFFF), rect, pParentWnd, nID);
}

void CFlatScrollbar::ColorSetChange(int nStyle) {
  if (nStyle < 0) return;
  m_nStyle = nStyle < int(std::size(kStyles)) ? nStyle : 0;
  if (m_hWnd) Invalidate(FALSE);
}

void CFlatScrollbar::SetHThumbZoomable(BOOL bZoomable) {
  m_bZoomable = bZoomable;
  if (m_hWnd) Invalidate(FALSE);
}

BOOL CFlatScrollbar::EnableScrollBar(UINT nArrowFlags) {
  m_nArrowFlags = nArrowFlags;
  if (m_hWnd) Invalidate(FALSE);
  return TRUE;
}

int CFlatScrollbar::GetScrollLimit() const {
  int limit = m_nMax - std::max(0, m_nPage - 1);
  return std::max(m_nMin, limit);
}

BOOL CFlatScrollbar::SetScrollInfo(LPSCROLLINFO lpInfo, BOOL bRedraw, int nTotal) {
  if (!lpInfo) return FALSE;
  if (lpInfo->fMask & SIF_RANGE) {
    m_nMin = lpInfo->nMin;
    m_nMax = std::max(lpInfo->nMin, lpInfo->nMax);
  }
  if (lpInfo->fMask & SIF_PAGE) m_nPage = std::max(0, int(lpInfo->nPage));
  if (lpInfo->fMask & SIF_POS) m_nPos = lpInfo->nPos;
  m_nPos = std::clamp(m_nPos, m_nMin, GetScrollLimit());
  if (!m_bTracking) m_nTrackPos = m_nPos;
  if (nTotal >= 0) m_nTotal = nTotal;
  if (bRedraw && m_hWnd) Invalidate(FALSE);
  return TRUE;
}

BOOL CFlatScrollbar::GetScrollInfo(LPSCROLLINFO lpInfo, UINT nMask) {
  if (!lpInfo) return FALSE;
  UINT mask = lpInfo->fMask ? lpInfo->fMask : nMask;
  if (mask & SIF_RANGE) {
    lpInfo->nMin = m_nMin;
    lpInfo->nMax = m_nMax;
  }
  if (mask & SIF_PAGE) lpInfo->nPage = UINT(m_nPage);
  if (mask & SIF_POS) lpInfo->nPos = m_nPos;
  if (mask & SIF_TRACKPOS) lpInfo->nTrackPos = m_bTracking ? m_nTrackPos : m_nPos;
  return TRUE;
}

int CFlatScrollbar::SetScrollPos(int nPos, BOOL bRedraw) {
  int old = m_nPos;
  SCROLLINFO si{};
  si.cbSize = sizeof si;
  si.fMask = SIF_POS;
  si.nPos = nPos;
  SetScrollInfo(&si, bRedraw);
  return old;
}

void CFlatScrollbar::SetScrollRange(int nMin, int nMax, BOOL bRedraw) {
  SCROLLINFO si{};
  si.cbSize = sizeof si;
  si.fMask = SIF_RANGE;
  si.nMin = nMin;
  si.nMax = nMax;
  SetScrollInfo(&si, bRedraw);
}

void CFlatScrollbar::GetScrollRange(LPINT lpMin, LPINT lpMax) const {
  if (lpMin) *lpMin = m_nMin;
  if (lpMax) *lpMax = m_nMax;
}

// ---- Geometry ----

CRect CFlatScrollbar::GetArrowRect(BOOL bFirst) const {
  CRect rc;
  if (!m_hWnd) return rc;
  GetClientRect(&rc);
  if (m_bVertical) {
    int side = std::min<LONG>(rc.Width(), rc.Height() / 2);
    return bFirst ? CRect(rc.left, rc.top, rc.right, rc.top + side)
                  : CRect(rc.left, rc.bottom - side, rc.right, rc.bottom);
  }
  int side = std::min<LONG>(rc.Height(), rc.Width() / 2);
  return bFirst ? CRect(rc.left, rc.top, rc.left + side, rc.bottom)
                : CRect(rc.right - side, rc.top, rc.right, rc.bottom);
}

int CFlatScrollbar::TrackLength() const {
  CRect a = GetArrowRect(TRUE), b = GetArrowRect(FALSE);
  return m_bVertical ? b.top - a.bottom : b.left - a.right;
}

int CFlatScrollbar::ThumbLength() const {
  int track = TrackLength();
  int range = m_nMax - m_nMin + 1;
  if (track <= 0 || range <= 0) return 0;
  if (m_nPage <= 0) return std::min(track, std::max(kMinThumb, track / 8));
  if (m_nPage >= range) return 0;  // nothing to scroll
  return std::min(track, std::max(kMinThumb, int((long long)track * m_nPage / range)));
}

CRect CFlatScrollbar::GetThumbRect() const {
  int len = ThumbLength();
  if (len <= 0 || !IsWindowEnabled()) return CRect();
  int track = TrackLength();
  int span = GetScrollLimit() - m_nMin;
  int pos = (m_bTracking ? m_nTrackPos : m_nPos) - m_nMin;
  int offset = span > 0 ? int((long long)(track - len) * pos / span) : 0;
  CRect a = GetArrowRect(TRUE), rc;
  GetClientRect(&rc);
  if (m_bVertical) return CRect(rc.left, a.bottom + offset, rc.right, a.bottom + offset + len);
  return CRect(a.right + offset, rc.top, a.right + offset + len, rc.bottom);
}

int CFlatScrollbar::PosFromPixel(int pixel) const {
  int track = TrackLength() - ThumbLength();
  int span = GetScrollLimit() - m_nMin;
  if (track <= 0) return m_nMin;
  int p = std::clamp(pixel, 0, track);
  return m_nMin + int(((long long)p * span + track / 2) / track);
}

CFlatScrollbar::Part CFlatScrollbar::HitTest(CPoint pt) const {
  CRect rc;
  GetClientRect(&rc);
  if (!rc.PtInRect(pt)) return kNone;
  if (GetArrowRect(TRUE).PtInRect(pt)) return kArrow1;
  if (GetArrowRect(FALSE).PtInRect(pt)) return kArrow2;
  CRect thumb = GetThumbRect();
  if (thumb.IsRectEmpty()) return kNone;
  if (thumb.PtInRect(pt)) {
    if (m_bZoomable && !m_bVertical && thumb.Width() >= 12) {
      if (pt.x < thumb.left + kGrip) return kGrip1;
      if (pt.x >= thumb.right - kGrip) return kGrip2;
    }
    return kThumb;
  }
  bool before = m_bVertical ? pt.y < thumb.top : pt.x < thumb.left;
  return before ? kPage1 : kPage2;
}

// ---- Drawing ----

void CFlatScrollbar::Draw(CDC* pDC, const CRect& rc) {
  const FlatColours& c = kStyles[m_nStyle];
  pDC->FillSolidRect(&rc, c.back);
  bool enabled = IsWindowEnabled();
  for (BOOL first : {TRUE, FALSE}) {
    CRect a = GetArrowRect(first);
    a.OffsetRect(rc.TopLeft());
    bool off = !enabled || (m_nArrowFlags & (first ? ESB_DISABLE_UP : ESB_DISABLE_DOWN));
    COLORREF col = off ? c.border : c.arrow;
    if (m_pressed == (first ? kArrow1 : kArrow2)) pDC->FillSolidRect(&a, c.border);
    CRect t = a;
    int inset = std::max(2, std::min<LONG>(a.Width(), a.Height()) / 4);
    t.DeflateRect(inset, inset);
    if (m_bVertical) {
      t.top += t.Height() / 6;
      t.bottom -= t.Height() / 6;
      CDrawFunc::DrawTriangle(pDC, t, col, first ? 1 : 0);
    } else {
      // Left and right triangles.
      int l = t.left, r = t.right - 1, top = t.top, b = t.bottom - 1, mid = (top + b) / 2;
      POINT pts[3];
      if (first) {
        pts[0] = {l, mid};
        pts[1] = {r, top};
        pts[2] = {r, b};
      } else {
        pts[0] = {r, mid};
        pts[1] = {l, top};
        pts[2] = {l, b};
      }
      CPen pen(PS_SOLID, 1, col);
      CBrush brush(col);
      CPen* op = pDC->SelectObject(&pen);
      CBrush* ob = pDC->SelectObject(&brush);
      pDC->Polygon(pts, 3);
      pDC->SelectObject(ob);
      pDC->SelectObject(op);
    }
  }
  CRect thumb = GetThumbRect();
  if (!thumb.IsRectEmpty()) {
    thumb.OffsetRect(rc.TopLeft());
    CRect body = thumb;
    if (m_bVertical)
      body.DeflateRect(2, 0);
    else
      body.DeflateRect(0, 2);
    pDC->FillSolidRect(&body, m_pressed == kThumb || m_pressed == kGrip1 || m_pressed == kGrip2 ? c.thumbPressed
                                                                                                  : c.thumb);
    if (m_bZoomable && !m_bVertical && thumb.Width() >= 12) {
      pDC->FillSolidRect(body.left, body.top, kGrip, body.Height(), c.arrow);
      pDC->FillSolidRect(body.right - kGrip, body.top, kGrip, body.Height(), c.arrow);
    }
  }
}

void CFlatScrollbar::OnPaint() {
  CPaintDC dc(this);
  CRect rc;
  GetClientRect(&rc);
  Draw(&dc, rc);
}

BOOL CFlatScrollbar::OnEraseBkgnd(CDC*) { return TRUE; }

void CFlatScrollbar::Printing(CDC* pDC) {
  if (!pDC || !m_hWnd) return;
  CRect rc;
  GetClientRect(&rc);
  Draw(pDC, rc);
}

void CFlatScrollbar::OnSize(UINT nType, int cx, int cy) {
  CWnd::OnSize(nType, cx, cy);
  Invalidate(FALSE);
}

void CFlatScrollbar::OnEnable(BOOL bEnable) {
  CWnd::OnEnable(bEnable);
  Invalidate(FALSE);
}

// ---- Mouse ----

void CFlatScrollbar::Notify(UINT code, int pos) {
  CWnd* parent = GetParent();
  if (!parent) return;
  parent->SendMessage(m_bVertical ? WM_VSCROLL : WM_HSCROLL, MAKEWPARAM(code, WORD(pos)),
                      reinterpret_cast<LPARAM>(m_hWnd));
}

void CFlatScrollbar::DoPart(Part part) {
  switch (part) {
    case kArrow1:
      if (!(m_nArrowFlags & ESB_DISABLE_UP)) Notify(SB_LINEUP);
      break;
    case kArrow2:
      if (!(m_nArrowFlags & ESB_DISABLE_DOWN)) Notify(SB_LINEDOWN);
      break;
    case kPage1: Notify(SB_PAGEUP); break;
    case kPage2: Notify(SB_PAGEDOWN); break;
    default: break;
  }
}

void CFlatScrollbar::OnLButtonDown(UINT, CPoint point) {
  Part part = HitTest(point);
  if (part == kNone || !IsWindowEnabled()) return;
  m_pressed = part;
  SetCapture();
  CRect thumb = GetThumbRect();
  if (part == kThumb) {
    m_bTracking = TRUE;
    m_nTrackPos = m_nPos;
    m_nDragOffset = m_bVertical ? point.y - thumb.top : point.x - thumb.left;
  } else if (part == kGrip1 || part == kGrip2) {
    m_nGripPixel = m_bVertical ? point.y : point.x;
  } else {
    DoPart(part);
    SetTimer(kRepeatTimer, kFirstDelay, nullptr);
  }
  Invalidate(FALSE);
}

void CFlatScrollbar::OnLButtonDblClk(UINT nFlags, CPoint point) {
  Part part = HitTest(point);
  if (part == kGrip1 || part == kGrip2) {
    if (CWnd* parent = GetParent()) parent->SendMessage(FSB_RANGEDRAG_MSG, part == kGrip1 ? 2 : 3, 0);
    return;
  }
  OnLButtonDown(nFlags, point);
}

void CFlatScrollbar::OnMouseMove(UINT, CPoint point) {
  if (GetCapture() != this) return;
  if (m_pressed == kThumb) {
    CRect a = GetArrowRect(TRUE);
    int pixel = (m_bVertical ? point.y - a.bottom : point.x - a.right) - m_nDragOffset;
    int pos = PosFromPixel(pixel);
    if (pos != m_nTrackPos) {
      m_nTrackPos = pos;
      Invalidate(FALSE);
      Notify(SB_THUMBTRACK, pos);
    }
  } else if (m_pressed == kGrip1 || m_pressed == kGrip2) {
    int pixel = m_bVertical ? point.y : point.x;
    int dx = m_nGripPixel - pixel;  // positive: moved left
    int track = TrackLength();
    int range = m_nMax - m_nMin + 1;
    long long units = track > 0 ? (long long)dx * range / track : 0;
    if (units != 0) {
      // Keep the remainder for the next step.
      m_nGripPixel -= int(units * track / range);
      if (CWnd* parent = GetParent())
        parent->SendMessage(FSB_RANGEDRAG_MSG, m_pressed == kGrip1 ? 0 : 1, LPARAM(units));
    }
  }
}

void CFlatScrollbar::OnTimer(UINT_PTR nIDEvent) {
  if (nIDEvent != kRepeatTimer) {
    CWnd::OnTimer(nIDEvent);
    return;
  }
  KillTimer(kRepeatTimer);
  if (GetCapture() != this || m_pressed == kNone || m_pressed == kThumb) return;
  CPoint pt;
  ::GetCursorPos(&pt);
  ScreenToClient(&pt);
  // Paging stops once the thumb has come under the mouse.
  if (HitTest(pt) == m_pressed) DoPart(m_pressed);
  SetTimer(kRepeatTimer, kRepeatDelay, nullptr);
}

void CFlatScrollbar::OnLButtonUp(UINT, CPoint) {
  if (GetCapture() != this) return;
  ReleaseCapture();  // OnCaptureChanged ends the press
}

void CFlatScrollbar::OnCaptureChanged(CWnd* pWnd) {
  if (m_pressed == kNone) return;
  KillTimer(kRepeatTimer);
  Part was = m_pressed;
  m_pressed = kNone;
  if (was == kThumb) {
    int pos = m_nTrackPos;
    Notify(SB_THUMBPOSITION, pos);
    m_bTracking = FALSE;
  }
  Notify(SB_ENDSCROLL);
  m_bTracking = FALSE;
  Invalidate(FALSE);
  CWnd::OnCaptureChanged(pWnd);
}
