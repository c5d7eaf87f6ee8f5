#include "koUI/MultiDocTabCtrl.h"

#include <algorithm>

#include "koGraphic/koGraphic.h"
#include "koUI/KOToolTip.h"

namespace {
constexpr int kPad = 8;      // space around a caption
constexpr int kSlant = 6;    // the sloped side of a tab
const COLORREF kLines[3] = {RGB(90, 90, 90), RGB(160, 160, 160), RGB(60, 90, 150)};
}  // namespace

IMPLEMENT_DYNAMIC(CBaseMultiDocTabCtrl, CWnd)
IMPLEMENT_DYNAMIC(CMultiDocTabCtrl, CBaseMultiDocTabCtrl)

BEGIN_MESSAGE_MAP(CBaseMultiDocTabCtrl, CWnd)
ON_WM_PAINT()
ON_WM_ERASEBKGND()
ON_WM_SIZE()
ON_WM_LBUTTONDOWN()
ON_WM_RBUTTONUP()
ON_WM_DESTROY()
END_MESSAGE_MAP()

CBaseMultiDocTabCtrl::CBaseMultiDocTabCtrl(int nType) : m_nType(nType) {
  m_colours[0] = RGB(255, 255, 255);
  m_colours[1] = RGB(0, 0, 0);
  m_colours[2] = RGB(212, 208, 200);
  m_colours[3] = RGB(64, 64, 64);
  m_colours[4] = RGB(212, 208, 200);
  m_clrLine = kLines[1];
}

CBaseMultiDocTabCtrl::~CBaseMultiDocTabCtrl() { delete m_pTip; }

BOOL CBaseMultiDocTabCtrl::Create(DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID) {
  LPCTSTR cls = AfxRegisterWndClass(CS_DBLCLKS, ::LoadCursor(nullptr, IDC_ARROW));
  return CWnd::Create(cls, "", dwStyle | WS_CHILD, rect, pParentWnd, nID);
}

void CBaseMultiDocTabCtrl::OnDestroy() {
  if (m_pTip && m_pTip->m_hWnd) m_pTip->DestroyWindow();
  CWnd::OnDestroy();
}

void CBaseMultiDocTabCtrl::SetTabFont(CFont* pFont, BOOL bRedraw) {
  if (!pFont || !pFont->GetSafeHandle()) return;
  LOGFONT lf{};
  pFont->GetLogFont(&lf);
  m_font.DeleteObject();
  m_font.CreateFontIndirect(&lf);
  RecalcLayout();
  if (bRedraw && m_hWnd) Invalidate();
}

void CBaseMultiDocTabCtrl::SetColorStyle(const COLORREF* colours, int count) {
  for (int i = 0; i < std::min(count, 5); ++i) m_colours[i] = colours[i];
  if (m_hWnd) Invalidate();
}

void CMultiDocTabCtrl::SetSysColorStyle(int nStyle) {
  m_clrLine = kLines[std::clamp(nStyle, 0, 2)];
  if (m_hWnd) Invalidate();
}

BOOL CBaseMultiDocTabCtrl::IsHorizontalTab() const { return !m_hWnd || !(GetStyle() & TCS_VERTICAL); }

int CBaseMultiDocTabCtrl::InsertTab(int nIndex, LPCTSTR lpszCaption) {
  if (nIndex < 0 || nIndex > GetTabItemCount()) nIndex = GetTabItemCount();
  m_tabs.insert(m_tabs.begin() + nIndex, Tab{lpszCaption ? lpszCaption : "", CRect()});
  if (m_nCurSel >= nIndex) ++m_nCurSel;
  if (m_nCurSel < 0) m_nCurSel = 0;
  return nIndex;
}

BOOL CBaseMultiDocTabCtrl::DeleteTab(int nIndex) {
  if (nIndex < 0 || nIndex >= GetTabItemCount()) return FALSE;
  m_tabs.erase(m_tabs.begin() + nIndex);
  if (m_nCurSel > nIndex || m_nCurSel >= GetTabItemCount()) --m_nCurSel;
  if (m_nFirst >= GetTabItemCount()) m_nFirst = std::max(0, GetTabItemCount() - 1);
  return TRUE;
}

void CBaseMultiDocTabCtrl::DeleteAllTabs() {
  m_tabs.clear();
  m_nCurSel = -1;
  m_nFirst = 0;
}

BOOL CBaseMultiDocTabCtrl::ChangeName(int nIndex, LPCTSTR lpszCaption) {
  if (nIndex < 0 || nIndex >= GetTabItemCount()) return FALSE;
  m_tabs[size_t(nIndex)].caption = lpszCaption ? lpszCaption : "";
  return TRUE;
}

CString CBaseMultiDocTabCtrl::GetTabItem(int nIndex) const {
  return nIndex >= 0 && nIndex < GetTabItemCount() ? m_tabs[size_t(nIndex)].caption : CString();
}

BOOL CBaseMultiDocTabCtrl::GetToolTipText(int nIndex, CString& text) {
  if (nIndex < 0 || nIndex >= GetTabItemCount()) return FALSE;
  text = m_tabs[size_t(nIndex)].caption;
  return TRUE;
}

int CBaseMultiDocTabCtrl::SetCurSel(int nIndex, BOOL bRedraw) {
  int old = m_nCurSel;
  if (nIndex < 0 || nIndex >= GetTabItemCount()) return old;
  m_nCurSel = nIndex;
  if (bRedraw && m_hWnd) Invalidate();
  return old;
}

void CBaseMultiDocTabCtrl::SetActiveTab(int nIndex) {
  if (nIndex < 0 || nIndex >= GetTabItemCount()) return;
  m_nCurSel = nIndex;
  if (nIndex < m_nFirst) m_nFirst = nIndex;
  RecalcLayout();
  // Scroll forward until the tab is whole in view.
  while (m_tabs[size_t(nIndex)].rect.IsRectEmpty() && m_nFirst < nIndex) {
    ++m_nFirst;
    RecalcLayout();
  }
}

CRect CBaseMultiDocTabCtrl::ArrowRect(int which) const {
  CRect rc;
  GetClientRect(&rc);
  if (IsHorizontalTab()) {
    int side = rc.Height();
    return CRect(rc.right - side * (2 - which), rc.top, rc.right - side * (1 - which), rc.bottom);
  }
  int side = rc.Width();
  return CRect(rc.left, rc.bottom - side * (2 - which), rc.right, rc.bottom - side * (1 - which));
}

void CBaseMultiDocTabCtrl::RecalcLayout() {
  if (!m_hWnd) return;
  CRect rc;
  GetClientRect(&rc);
  CClientDC dc(this);
  CFont* old = m_font.GetSafeHandle() ? dc.SelectObject(&m_font) : nullptr;
  bool horizontal = IsHorizontalTab();
  std::vector<int> sizes;
  int total = 0;
  for (const Tab& t : m_tabs) {
    int s = horizontal ? dc.GetTextExtent(t.caption).cx + 2 * kPad + kSlant : dc.GetTextExtent("國").cy + 2 * kPad;
    sizes.push_back(s);
    total += s;
  }
  if (old) dc.SelectObject(old);
  int room = horizontal ? rc.Width() : rc.Height();
  m_bArrows = total > room;
  if (!m_bArrows) m_nFirst = 0;
  int limit = m_bArrows ? room - 2 * (horizontal ? rc.Height() : rc.Width()) : room;
  int at = 0;
  for (int i = 0; i < GetTabItemCount(); ++i) {
    Tab& t = m_tabs[size_t(i)];
    if (i < m_nFirst || at + sizes[size_t(i)] > limit) {
      t.rect.SetRectEmpty();
      if (i >= m_nFirst) at = limit + 1;  // later tabs stay out of view too
      continue;
    }
    t.rect = horizontal ? CRect(rc.left + at, rc.top, rc.left + at + sizes[size_t(i)], rc.bottom)
                        : CRect(rc.left, rc.top + at, rc.right, rc.top + at + sizes[size_t(i)]);
    at += sizes[size_t(i)];
  }
  // Tooltips over the tabs in view.
  if (!m_pTip) {
    m_pTip = new CKOToolTip;
    m_pTip->Create(this, 0);
  }
  if (m_pTip->m_hWnd) {
    m_pTip->ClearAllToolTip();
    for (int i = 0; i < GetTabItemCount(); ++i) {
      CString text;
      if (!m_tabs[size_t(i)].rect.IsRectEmpty() && GetToolTipText(i, text))
        m_pTip->AddRectTool(this, text, &m_tabs[size_t(i)].rect, UINT_PTR(i + 1));
    }
  }
  Invalidate();
}

void CBaseMultiDocTabCtrl::OnSize(UINT nType, int cx, int cy) {
  CWnd::OnSize(nType, cx, cy);
  RecalcLayout();
}

int CBaseMultiDocTabCtrl::HitTest(CPoint pt) const {
  for (int i = 0; i < GetTabItemCount(); ++i)
    if (m_tabs[size_t(i)].rect.PtInRect(pt)) return i;
  return -1;
}

CRect CBaseMultiDocTabCtrl::GetTabRect(int nIndex) const {
  return nIndex >= 0 && nIndex < GetTabItemCount() ? m_tabs[size_t(nIndex)].rect : CRect();
}

// ---- Drawing ----

void CBaseMultiDocTabCtrl::Draw(CDC* pDC, const CRect& client) {
  pDC->FillSolidRect(&client, m_colours[4]);
  bool horizontal = IsHorizontalTab();
  // The line the tabs stand on.
  if (horizontal) {
    int y = m_nType == 0 ? client.top : client.bottom - 1;
    pDC->FillSolidRect(client.left, y, client.Width(), 1, m_clrLine);
  } else {
    pDC->FillSolidRect(client.right - 1, client.top, 1, client.Height(), m_clrLine);
  }
  CFont* oldFont = m_font.GetSafeHandle() ? pDC->SelectObject(&m_font) : nullptr;
  int mode = pDC->SetBkMode(TRANSPARENT);
  CPen pen(PS_SOLID, 1, m_clrLine);
  CPen* oldPen = pDC->SelectObject(&pen);
  // Other tabs first, the current one over them.
  std::vector<int> order;
  for (int i = 0; i < GetTabItemCount(); ++i)
    if (i != m_nCurSel) order.push_back(i);
  if (m_nCurSel >= 0) order.push_back(m_nCurSel);
  for (int i : order) {
    CRect r = m_tabs[size_t(i)].rect;
    if (r.IsRectEmpty()) continue;
    bool cur = i == m_nCurSel;
    COLORREF face = cur ? m_colours[0] : m_colours[2];
    POINT pts[4];
    if (horizontal && m_nType == 0) {  // hanging from the top
      pts[0] = {r.left, r.top};
      pts[1] = {r.left + kSlant, r.bottom - 1};
      pts[2] = {r.right - 1, r.bottom - 1};
      pts[3] = {r.right - 1, r.top};
    } else if (horizontal) {  // standing on the bottom
      pts[0] = {r.left, r.bottom - 1};
      pts[1] = {r.left + kSlant, r.top};
      pts[2] = {r.right - 1, r.top};
      pts[3] = {r.right - 1, r.bottom - 1};
    } else {
      pts[0] = {r.right - 1, r.top};
      pts[1] = {r.left, r.top};
      pts[2] = {r.left, r.bottom - 1};
      pts[3] = {r.right - 1, r.bottom - 1};
    }
    CBrush brush(face);
    CBrush* oldBrush = pDC->SelectObject(&brush);
    pDC->Polygon(pts, 4);
    pDC->SelectObject(oldBrush);
    if (cur && horizontal) {  // open towards the page
      int y = m_nType == 0 ? r.top : r.bottom - 1;
      pDC->FillSolidRect(r.left + 1, y, r.Width() - 2, 1, face);
    }
    pDC->SetTextColor(cur ? m_colours[1] : m_colours[3]);
    CRect tr = r;
    if (horizontal) tr.left += kSlant;
    pDC->DrawText(m_tabs[size_t(i)].caption, &tr, DT_SINGLELINE | DT_CENTER | DT_VCENTER | DT_END_ELLIPSIS | DT_NOPREFIX);
  }
  pDC->SelectObject(oldPen);
  if (m_bArrows) {
    for (int w = 0; w < 2; ++w) {
      CRect a = ArrowRect(w);
      pDC->FillSolidRect(&a, m_colours[2]);
      CRect t = a;
      t.DeflateRect(a.Width() / 4, a.Height() / 4);
      bool enabled = w == 0 ? m_nFirst > 0 : (GetTabItemCount() > 0 && m_tabs.back().rect.IsRectEmpty());
      COLORREF ink = enabled ? m_colours[3] : m_clrLine;
      POINT p[3];
      if (horizontal) {
        int mid = (t.top + t.bottom) / 2;
        if (w == 0) {
          p[0] = {t.left, mid};
          p[1] = {t.right - 1, t.top};
          p[2] = {t.right - 1, t.bottom - 1};
        } else {
          p[0] = {t.right - 1, mid};
          p[1] = {t.left, t.top};
          p[2] = {t.left, t.bottom - 1};
        }
        CPen ip(PS_SOLID, 1, ink);
        CBrush ib(ink);
        CPen* op = pDC->SelectObject(&ip);
        CBrush* ob = pDC->SelectObject(&ib);
        pDC->Polygon(p, 3);
        pDC->SelectObject(ob);
        pDC->SelectObject(op);
      } else {
        CDrawFunc::DrawTriangle(pDC, t, ink, w == 0 ? 1 : 0);
      }
    }
  }
  pDC->SetBkMode(mode);
  if (oldFont) pDC->SelectObject(oldFont);
}

void CBaseMultiDocTabCtrl::OnPaint() {
  CPaintDC dc(this);
  CRect rc;
  GetClientRect(&rc);
  Draw(&dc, rc);
}

BOOL CBaseMultiDocTabCtrl::OnEraseBkgnd(CDC*) { return TRUE; }

void CBaseMultiDocTabCtrl::Printing(CDC* pDC, double scale) {
  if (!pDC || !pDC->GetSafeHdc() || !m_hWnd || scale <= 0) return;
  CRect rc, place;
  GetClientRect(&rc);
  GetWindowRect(&place);
  if (CWnd* parent = GetParent()) parent->ScreenToClient(&place);
  CDC mem;
  mem.CreateCompatibleDC(pDC);
  CBitmap bmp;
  bmp.CreateCompatibleBitmap(pDC, rc.Width(), rc.Height());
  CBitmap* old = mem.SelectObject(&bmp);
  Draw(&mem, rc);
  int x = int(place.left * scale), y = int(place.top * scale);
  int w = int(rc.Width() * scale), h = int(rc.Height() * scale);
  pDC->SetStretchBltMode(HALFTONE);
  pDC->StretchBlt(x, y, w, h, &mem, 0, 0, rc.Width(), rc.Height(), SRCCOPY);
  mem.SelectObject(old);
}

// ---- Mouse ----

CWnd* CBaseMultiDocTabCtrl::NotifyTarget() const {
  if (auto* self = dynamic_cast<const CMultiDocTabCtrl*>(this))
    if (self->m_pOwner) return self->m_pOwner;
  return GetParent();
}

void CBaseMultiDocTabCtrl::OnLButtonDown(UINT, CPoint point) {
  if (m_bArrows) {
    if (ArrowRect(0).PtInRect(point)) {
      if (m_nFirst > 0) {
        --m_nFirst;
        RecalcLayout();
      }
      return;
    }
    if (ArrowRect(1).PtInRect(point)) {
      if (!m_tabs.empty() && m_tabs.back().rect.IsRectEmpty()) {
        ++m_nFirst;
        RecalcLayout();
      }
      return;
    }
  }
  int hit = HitTest(point);
  if (hit < 0 || hit == m_nCurSel) return;
  int old = m_nCurSel;
  SetCurSel(hit, TRUE);
  if (CWnd* target = NotifyTarget()) target->SendMessage(MDTN_SELCHANGE, WPARAM(hit), LPARAM(old));
}

void CBaseMultiDocTabCtrl::OnRButtonUp(UINT, CPoint point) {
  CWnd* target = NotifyTarget();
  if (!target) return;
  CPoint pt = point;
  ClientToScreen(&pt);
  target->ScreenToClient(&pt);
  target->SendMessage(HitTest(point) >= 0 ? MDTN_TABMENU : MDTN_BARMENU, reinterpret_cast<WPARAM>(&pt), 0);
}
