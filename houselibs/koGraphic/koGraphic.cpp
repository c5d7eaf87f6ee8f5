#include "koGraphic/koGraphic.h"

#include <algorithm>
#include <cstdlib>

namespace {

bool IsNoColour(COLORREF c) { return c == CLR_NONE || c == CLR_INVALID; }

// Fills a polygon in one colour (pen and brush of that colour).
void FillPolygon(CDC* pDC, const POINT* pts, int count, COLORREF colour) {
  CPen pen(PS_SOLID, 1, colour);
  CBrush brush(colour);
  CPen* oldPen = pDC->SelectObject(&pen);
  CBrush* oldBrush = pDC->SelectObject(&brush);
  pDC->Polygon(pts, count);
  pDC->SelectObject(oldBrush);
  pDC->SelectObject(oldPen);
}

COLORREF Darker(COLORREF c) {
  return RGB(GetRValue(c) * 3 / 4, GetGValue(c) * 3 / 4, GetBValue(c) * 3 / 4);
}

}  // namespace

// ---- CDrawFunc ----

void CDrawFunc::DrawArtLine(CDC* pDC, int x1, int y1, int x2, int y2, BYTE pattern, COLORREF colour,
                            COLORREF colour2) {
  if (!pDC || !pDC->GetSafeHdc()) return;
  bool skipClear = IsNoColour(colour2);
  int dx = std::abs(x2 - x1), dy = std::abs(y2 - y1);
  int sx = x1 < x2 ? 1 : -1, sy = y1 < y2 ? 1 : -1;
  int err = dx - dy;
  int x = x1, y = y1;
  for (int i = 0; x != x2 || y != y2; ++i) {
    bool on = (pattern >> (7 - (i & 7))) & 1;
    if (on)
      pDC->SetPixelV(x, y, colour);
    else if (!skipClear)
      pDC->SetPixelV(x, y, colour2);
    int e2 = 2 * err;
    if (e2 > -dy) {
      err -= dy;
      x += sx;
    }
    if (e2 < dx) {
      err += dx;
      y += sy;
    }
  }
}

void CDrawFunc::DrawChartBorder(CDC* pDC, const CRect& rect, COLORREF colour, int width) {
  if (!pDC || !pDC->GetSafeHdc() || rect.IsRectEmpty()) return;
  CRect r = rect;
  for (int i = 0; i < std::max(1, width) && !r.IsRectEmpty(); ++i) {
    pDC->Draw3dRect(&r, colour, colour);
    r.DeflateRect(1, 1);
  }
}

void CDrawFunc::DrawArrow(CDC* pDC, int up, COLORREF colour, int x, int y, int width, int height, int cellHeight) {
  if (!pDC || !pDC->GetSafeHdc() || width <= 0 || height <= 0) return;
  int top = y + std::max(0, (cellHeight - height) / 2);
  int bottom = top + height;  // exclusive
  int w = width;
  // Keep the head symmetric: an odd width has a middle column.
  if (w % 2 == 0 && w > 2) --w;
  int left = x + (width - w) / 2;
  int mid = left + w / 2;
  int headH = std::max(1, std::min(height, (w + 1) / 2));
  int stemW = std::max(1, w / 3);
  if (stemW % 2 == 0) ++stemW;
  int stemL = mid - stemW / 2;
  if (up) {
    // Head rows from the point down, then the stem.
    for (int r = 0; r < headH; ++r) {
      int half = (w / 2) * (r + 1) / headH;
      pDC->FillSolidRect(mid - half, top + r, half * 2 + 1, 1, colour);
    }
    if (bottom > top + headH) pDC->FillSolidRect(stemL, top + headH, stemW, bottom - top - headH, colour);
  } else {
    if (bottom - headH > top) pDC->FillSolidRect(stemL, top, stemW, bottom - headH - top, colour);
    for (int r = 0; r < headH; ++r) {
      int half = (w / 2) * (r + 1) / headH;
      pDC->FillSolidRect(mid - half, bottom - 1 - r, half * 2 + 1, 1, colour);
    }
  }
}

void CDrawFunc::DrawEven(CDC* pDC, COLORREF colour, int x, int y, int width, int height) {
  if (!pDC || !pDC->GetSafeHdc() || width <= 0 || height <= 0) return;
  int margin = width / 6;
  int w = std::max(1, width - 2 * margin);
  int thick = std::max(1, height / 8);
  int mid = y + height / 2;
  int gap = std::max(1, height / 8);
  pDC->FillSolidRect(x + margin, mid - gap - thick, w, thick, colour);
  pDC->FillSolidRect(x + margin, mid + gap, w, thick, colour);
}

void CDrawFunc::DrawTriangle(CDC* pDC, CRect rect, COLORREF colour, int up) {
  if (!pDC || !pDC->GetSafeHdc()) return;
  rect.NormalizeRect();
  if (rect.Width() <= 0 || rect.Height() <= 0) return;
  int l = rect.left, r = rect.right - 1, t = rect.top, b = rect.bottom - 1;
  int mid = (l + r) / 2;
  POINT pts[3];
  if (up) {
    pts[0] = {mid, t};
    pts[1] = {r, b};
    pts[2] = {l, b};
  } else {
    pts[0] = {l, t};
    pts[1] = {r, t};
    pts[2] = {mid, b};
  }
  FillPolygon(pDC, pts, 3, colour);
}

void CDrawFunc::Draw3DTriangle(CDC* pDC, CRect rect, BOOL up) {
  if (!pDC || !pDC->GetSafeHdc()) return;
  rect.NormalizeRect();
  if (rect.Width() < 2 || rect.Height() < 2) return;
  COLORREF light = ::GetSysColor(COLOR_BTNHIGHLIGHT), dark = ::GetSysColor(COLOR_BTNSHADOW);
  int l = rect.left, r = rect.right - 1, t = rect.top, b = rect.bottom - 1;
  int mid = (l + r) / 2;
  CPen lightPen(PS_SOLID, 1, light), darkPen(PS_SOLID, 1, dark);
  CPen* old = pDC->SelectObject(&darkPen);
  if (up) {
    // Left edge and base in shadow, right edge lit.
    pDC->MoveTo(mid, t);
    pDC->LineTo(l, b);
    pDC->SelectObject(&lightPen);
    pDC->LineTo(r, b);
    pDC->LineTo(mid, t);
  } else {
    pDC->MoveTo(l, t);
    pDC->LineTo(r, t);
    pDC->SelectObject(&lightPen);
    pDC->MoveTo(r, t);
    pDC->LineTo(mid, b);
    pDC->SelectObject(&darkPen);
    pDC->LineTo(l, t);
  }
  pDC->SelectObject(old);
}

void CDrawFunc::DrawAdumbrate(CDC* pDC, const CString& text, CRect rect, COLORREF colour, UINT format) {
  if (!pDC || !pDC->GetSafeHdc() || text.IsEmpty()) return;
  COLORREF oldText = pDC->SetTextColor(colour);
  int oldMode = pDC->SetBkMode(TRANSPARENT);
  static const int kOffsets[8][2] = {{-1, -1}, {0, -1}, {1, -1}, {-1, 0}, {1, 0}, {-1, 1}, {0, 1}, {1, 1}};
  for (const auto& o : kOffsets) {
    CRect r = rect;
    r.OffsetRect(o[0], o[1]);
    pDC->DrawText(text, &r, format & ~UINT(DT_CALCRECT));
  }
  pDC->SetBkMode(oldMode);
  pDC->SetTextColor(oldText);
}

void CDrawFunc::DrawTextICON(CDC* pDC, CRect rect, const CString& text, COLORREF textColour, COLORREF backColour) {
  if (!pDC || !pDC->GetSafeHdc()) return;
  rect.NormalizeRect();
  if (rect.IsRectEmpty()) return;
  pDC->FillSolidRect(&rect, backColour);
  pDC->Draw3dRect(&rect, Darker(backColour), Darker(backColour));
  COLORREF oldText = pDC->SetTextColor(textColour);
  int oldMode = pDC->SetBkMode(TRANSPARENT);
  pDC->DrawText(text, &rect, DT_SINGLELINE | DT_CENTER | DT_VCENTER | DT_NOPREFIX);
  pDC->SetBkMode(oldMode);
  pDC->SetTextColor(oldText);
}

void CDrawFunc::DrawGradientFill(CDC* pDC, const CRect& rect, COLORREF colour1, COLORREF colour2, DWORD mode) {
  if (!pDC || !pDC->GetSafeHdc()) return;
  CRect r = rect;
  r.NormalizeRect();
  if (r.IsRectEmpty()) return;
  bool vertical = mode == 1;
  int n = vertical ? r.Height() : r.Width();
  for (int i = 0; i < n; ++i) {
    int d = n > 1 ? n - 1 : 1;
    auto mix = [&](int a, int b) { return a + (b - a) * i / d; };
    COLORREF c = RGB(mix(GetRValue(colour1), GetRValue(colour2)), mix(GetGValue(colour1), GetGValue(colour2)),
                     mix(GetBValue(colour1), GetBValue(colour2)));
    if (vertical)
      pDC->FillSolidRect(r.left, r.top + i, r.Width(), 1, c);
    else
      pDC->FillSolidRect(r.left + i, r.top, 1, r.Height(), c);
  }
}

int CDrawFunc::MapMinuteX(int seconds, int open, int close, const CRect& rect) {
  if (close <= open) return rect.left;
  int t = std::clamp(seconds, open, close);
  return rect.left + int((long long)(t - open) * rect.Width() / (close - open));
}

// ---- CZRMemDC ----

CZRMemDC::~CZRMemDC() { Release(); }

void CZRMemDC::Release() {
  if (m_dc.GetSafeHdc()) {
    if (m_pOld) m_dc.SelectObject(m_pOld);
    m_dc.DeleteDC();
  }
  m_pOld = nullptr;
  m_bitmap.DeleteObject();
  m_size = CSize(0, 0);
}

CDC* CZRMemDC::GetDC(CSize size, bool bReset) {
  size.cx = std::max<LONG>(size.cx, 1);
  size.cy = std::max<LONG>(size.cy, 1);
  if (!m_dc.GetSafeHdc() || size.cx > m_size.cx || size.cy > m_size.cy) {
    CSize want(std::max(size.cx, m_size.cx), std::max(size.cy, m_size.cy));
    Release();
    CDC screen;
    screen.Attach(::GetDC(nullptr));
    bool ok = m_dc.CreateCompatibleDC(&screen) && m_bitmap.CreateCompatibleBitmap(&screen, want.cx, want.cy);
    ::ReleaseDC(nullptr, screen.Detach());
    if (!ok) {
      Release();
      return nullptr;
    }
    m_pOld = m_dc.SelectObject(&m_bitmap);
    m_size = want;
    m_saved = m_dc.SaveDC();
    return &m_dc;
  }
  if (bReset) {
    m_dc.RestoreDC(m_saved);
    m_saved = m_dc.SaveDC();
  } else {
    m_dc.SelectClipRgn(nullptr);
  }
  return &m_dc;
}

// ---- CBar ----

void CBar::DrawBar(CDC* pDC, const CRect& rect, long max, long value, COLORREF colour, int style) {
  if (!pDC || !pDC->GetSafeHdc() || max <= 0 || value <= 0) return;
  CRect r = rect;
  r.NormalizeRect();
  if (r.IsRectEmpty()) return;
  bool horizontal = style == 2 || style == 3;
  int extent = horizontal ? r.Width() : r.Height();
  long long len = value >= max ? extent : (long long)value * extent / max;
  if (len < 1) len = 1;
  int n = int(len);
  CRect bar = r;
  switch (style) {
    case 0: bar.top = r.bottom - n; break;
    case 1: bar.bottom = r.top + n; break;
    case 2: bar.right = r.left + n; break;
    case 3: bar.left = r.right - n; break;
    default: return;
  }
  pDC->FillSolidRect(&bar, colour);
}
