#include "koUI/KOTabCtrl.h"

#include <algorithm>

#include "koGraphic/koGraphic.h"
#include "koUI/KOToolTip.h"
#include "koUtil/BitmapUtil.h"

namespace {

constexpr int kTagStyles = 7, kTagNumbers = 6, kTagWidth = 450, kTagHeight = 18;
constexpr UINT_PTR kRotateTimer = 1;
constexpr UINT kBtnIdBase = 0x7F10;  // ids of the scroll buttons and the rotation button

// Strip and face colours of the style numbers 1..7 and accents of the tag
// numbers 0..5.
const COLORREF kStripColour[kTagStyles] = {RGB(24, 24, 24),   RGB(236, 236, 236), RGB(16, 24, 48),
                                           RGB(232, 238, 248), RGB(28, 20, 20),   RGB(20, 32, 24),
                                           RGB(248, 244, 232)};
const COLORREF kOtherFace[kTagStyles] = {RGB(60, 60, 60),    RGB(210, 210, 210), RGB(40, 56, 96),
                                         RGB(200, 212, 232), RGB(70, 50, 50),    RGB(44, 70, 52),
                                         RGB(228, 218, 196)};
const COLORREF kAccent[kTagNumbers] = {RGB(40, 110, 200), RGB(230, 130, 30), RGB(40, 150, 70),
                                       RGB(200, 50, 50),  RGB(130, 70, 170), RGB(128, 128, 128)};

// One tag picture: the pieces at the x offsets the strips copy from.
void PaintTag(CDC& dc, COLORREF strip, COLORREF other, COLORREF current) {
  dc.FillSolidRect(0, 0, kTagWidth, kTagHeight, strip);
  auto slant = [&](int x, COLORREF left, COLORREF right) {
    // A separator: the left colour above the diagonal, the right one below.
    for (int y = 0; y < kTagHeight; ++y)
      for (int i = 0; i < 10; ++i) dc.SetPixelV(x + i, y, i < y * 10 / kTagHeight ? left : right);
  };
  dc.FillSolidRect(10, 0, 42, kTagHeight, current);   // current body
  dc.FillSolidRect(82, 0, 56, kTagHeight, other);     // other body
  slant(0, strip, current);                           // first separator, current
  slant(52, current, strip);                          // end separator after current
  slant(72, strip, other);                            // first separator, other
  slant(138, other, other);                           // plain separator
  for (int y = 0; y < kTagHeight; ++y) dc.SetPixelV(138 + 5, y, strip);
  slant(256, other, current);                         // separator before current
  slant(308, current, other);                         // separator after current
  slant(440, other, strip);                           // end separator
}

}  // namespace

CBitmap* CKOTabCtrl::m_TagBitmap = nullptr;

int CKOTabCtrl::TagBitmapCount() { return kTagStyles * kTagNumbers; }

IMPLEMENT_DYNAMIC(CKOTabCtrl, CWnd)

BEGIN_MESSAGE_MAP(CKOTabCtrl, CWnd)
ON_WM_CREATE()
ON_WM_SIZE()
ON_WM_PAINT()
ON_WM_ERASEBKGND()
ON_WM_LBUTTONDOWN()
ON_WM_TIMER()
ON_WM_DESTROY()
ON_COMMAND_EX_RANGE(kBtnIdBase, kBtnIdBase + 3, &CKOTabCtrl::OnButton)
END_MESSAGE_MAP()

CKOTabCtrl::CKOTabCtrl() {
  if (!m_TagBitmap) {
    m_TagBitmap = new CBitmap[size_t(kTagStyles * kTagNumbers)];
    CDC screen;
    screen.Attach(::GetDC(nullptr));
    CDC mem;
    mem.CreateCompatibleDC(&screen);
    for (int s = 0; s < kTagStyles; ++s)
      for (int t = 0; t < kTagNumbers; ++t) {
        CBitmap& b = m_TagBitmap[s * kTagNumbers + t];
        b.CreateCompatibleBitmap(&screen, kTagWidth, kTagHeight);
        CBitmap* old = mem.SelectObject(&b);
        PaintTag(mem, kStripColour[s], kOtherFace[s], kAccent[t]);
        mem.SelectObject(old);
      }
    ::ReleaseDC(nullptr, screen.Detach());
  }
}

CKOTabCtrl::~CKOTabCtrl() { delete m_pTabTip; }

BOOL CKOTabCtrl::Create(DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID) {
  LPCTSTR cls = AfxRegisterWndClass(CS_DBLCLKS, ::LoadCursor(nullptr, IDC_ARROW));
  return CWnd::Create(cls, "", dwStyle | WS_CHILD | WS_CLIPCHILDREN, rect, pParentWnd, nID);
}

int CKOTabCtrl::OnCreate(LPCREATESTRUCT lpcs) {
  if (CWnd::OnCreate(lpcs) == -1) return -1;
  // The button strip: 18 x 18 cells made in code (arrows and marks).
  CDC screen;
  screen.Attach(::GetDC(nullptr));
  CDC mem;
  mem.CreateCompatibleDC(&screen);
  m_btnBitmap.CreateCompatibleBitmap(&screen, 18 * 6, 18);
  CBitmap* old = mem.SelectObject(&m_btnBitmap);
  mem.FillSolidRect(0, 0, 18 * 6, 18, RGB(192, 192, 192));
  COLORREF ink = RGB(64, 64, 64);
  auto tri = [&](int cell, bool left) {
    int x = cell * 18;
    POINT p[3];
    if (left) {
      p[0] = {x + 5, 9};
      p[1] = {x + 12, 4};
      p[2] = {x + 12, 14};
    } else {
      p[0] = {x + 12, 9};
      p[1] = {x + 5, 4};
      p[2] = {x + 5, 14};
    }
    CPen pen(PS_SOLID, 1, ink);
    CBrush brush(ink);
    CPen* op = mem.SelectObject(&pen);
    CBrush* ob = mem.SelectObject(&brush);
    mem.Polygon(p, 3);
    mem.SelectObject(ob);
    mem.SelectObject(op);
  };
  tri(1, true);
  tri(3, false);
  for (int i = 0; i < 3; ++i) mem.FillSolidRect(2 * 18 + 4, 5 + 4 * i, 10, 2, ink);  // menu
  mem.FillSolidRect(4 * 18 + 5, 5, 8, 8, ink);                                     // rotation off
  tri(5, false);                                                                    // rotation on
  mem.SelectObject(old);
  ::ReleaseDC(nullptr, screen.Detach());
  for (int n = 0; n < kBtnCount; ++n)
    m_btnScroll[n].Create("", WS_CHILD | BS_PUSHBUTTON, CRect(0, 0, 0, 0), this, kBtnIdBase + UINT(n));
  m_btnRotation.Create("", WS_CHILD | BS_PUSHBUTTON, CRect(0, 0, 0, 0), this, kBtnIdBase + 3);
  InitTabCtrl();
  return 0;
}

void CKOTabCtrl::InitTabCtrl() {}

void CKOTabCtrl::OnDestroy() {
  KillTimer(kRotateTimer);
  if (m_pTabTip && m_pTabTip->m_hWnd) m_pTabTip->DestroyWindow();
  CWnd::OnDestroy();
}

// ---- Tabs ----

int CKOTabCtrl::InsertTab(int nIndex, LPCTSTR lpszText, int nFlag) {
  if (nIndex < 0 || nIndex > GetTabCount()) nIndex = GetTabCount();
  TABITEM item;
  item.strText = lpszText ? lpszText : "";
  item.nFlag = nFlag;
  m_tabs.insert(m_tabs.begin() + nIndex, item);
  if (m_nCurSel >= nIndex) ++m_nCurSel;
  if (m_nCurSel < 0) m_nCurSel = 0;
  RecalcTabLayout();
  return nIndex;
}

BOOL CKOTabCtrl::DeleteTab(int nIndex) {
  if (nIndex < 0 || nIndex >= GetTabCount()) return FALSE;
  m_tabs.erase(m_tabs.begin() + nIndex);
  if (m_nCurSel >= GetTabCount()) m_nCurSel = GetTabCount() - 1;
  else if (m_nCurSel > nIndex) --m_nCurSel;
  RecalcTabLayout();
  return TRUE;
}

void CKOTabCtrl::RemoveAllTabs() {
  m_tabs.clear();
  m_nCurSel = -1;
  m_nFirstVisible = 0;
  m_nVisibleCount = 0;
  RecalcTabLayout();
}

CString CKOTabCtrl::GetTabText(int nIndex) const {
  return nIndex >= 0 && nIndex < GetTabCount() ? m_tabs[size_t(nIndex)].strText : CString();
}

BOOL CKOTabCtrl::SetTabText(int nIndex, LPCTSTR lpszText) {
  if (nIndex < 0 || nIndex >= GetTabCount()) return FALSE;
  m_tabs[size_t(nIndex)].strText = lpszText ? lpszText : "";
  RecalcTabLayout();
  return TRUE;
}

int CKOTabCtrl::SetCurSel(int nIndex, BOOL bNotify) {
  int old = m_nCurSel;
  if (nIndex < 0 || nIndex >= GetTabCount()) return old;
  m_nCurSel = nIndex;
  RecalcTabLayout();
  if (bNotify && old != nIndex) NotifySelChange();
  return old;
}

void CKOTabCtrl::NotifySelChange() {
  if (CWnd* parent = GetParent())
    parent->SendMessage(WM_COMMAND, MAKEWPARAM(GetDlgCtrlID(), TCN_KOSELCHANGE), reinterpret_cast<LPARAM>(m_hWnd));
}

void CKOTabCtrl::SetTabBitmap(int nTagBitmap) {
  m_nTagBitmap = std::clamp(nTagBitmap, 0, kTagNumbers - 1);
  if (m_hWnd) Invalidate(FALSE);
}

void CKOTabCtrl::SetBKColor(int nColorStyle, COLORREF clrBack) {
  m_nStyle = std::clamp(nColorStyle, 0, kTagStyles - 1) + 1;
  m_clrBack[0] = clrBack;
  if (m_hWnd) Invalidate(FALSE);
}

CBitmap* CKOTabCtrl::CurrentTagBitmap() const {
  int i = (m_nStyle - 1) * kTagNumbers + m_nTagBitmap;
  return i >= 0 && i < TagBitmapCount() ? &m_TagBitmap[i] : nullptr;
}

void CKOTabCtrl::SetShowRotationBtn(BOOL bShow) {
  m_bShowRotation = bShow;
  RecalcTabLayout();
}

void CKOTabCtrl::SetTabRotate(int bRotate) {
  m_bRotate = bRotate != 0;
  if (m_hWnd) {
    KillTimer(kRotateTimer);
    if (m_bRotate) SetTimer(kRotateTimer, ROTATE_INTERVAL_MS, nullptr);
    LayoutButtons();
  }
}

void CKOTabCtrl::SetTabFont(CFont* pFont, BOOL bRedraw) {
  if (!pFont || !pFont->GetSafeHandle()) return;
  LOGFONT lf{};
  pFont->GetLogFont(&lf);
  m_font.DeleteObject();
  m_font.CreateFontIndirect(&lf);
  RecalcTabLayout();
  if (bRedraw && m_hWnd) {
    Invalidate(TRUE);
    UpdateWindow();
  }
}

// ---- Layout ----

int CKOTabCtrl::GetTabTextWidth(int, BOOL, const CString& strText) {
  if (!m_hWnd) return 0;
  CClientDC dc(this);
  CFont* old = m_font.GetSafeHandle() ? dc.SelectObject(&m_font) : nullptr;
  int width = dc.GetTextExtent(strText).cx;
  if (old) dc.SelectObject(old);
  return width + 8;
}

int CKOTabCtrl::GetButtonAreaWidth() {
  CRect rc;
  GetClientRect(&rc);
  return rc.Height() * (m_bShowRotation ? 4 : 3) + 1;
}

void CKOTabCtrl::GetTabListRect(CRect& rect) {
  GetClientRect(&rect);
  if (m_bScroll) rect.right = std::max<LONG>(rect.left, rect.right - GetButtonAreaWidth());
}

void CKOTabCtrl::RecalcTabLayout() {
  if (!m_hWnd) return;
  CRect rc;
  GetClientRect(&rc);
  int total = 0;
  for (int i = 0; i < GetTabCount(); ++i) {
    m_tabs[size_t(i)].nWidth = GetTabTextWidth(i, i == m_nCurSel, m_tabs[size_t(i)].strText);
    total += m_tabs[size_t(i)].nWidth + 10;
  }
  m_bScroll = GetTabCount() > 0 && total + 10 > rc.Width();
  if (!m_bScroll) {
    m_nFirstVisible = 0;
    m_nVisibleCount = GetTabCount();
  } else {
    if (m_nCurSel < 0) m_nCurSel = 0;
    int avail = rc.Width() - GetButtonAreaWidth();
    if (m_nFirstVisible > m_nCurSel) m_nFirstVisible = m_nCurSel;
    // The current tab must be in view.
    for (;;) {
      int a = avail, fit = 0;
      for (int i = m_nFirstVisible; i < GetTabCount() && a >= m_tabs[size_t(i)].nWidth + 10; ++i) {
        a -= m_tabs[size_t(i)].nWidth + 10;
        ++fit;
      }
      if (m_nCurSel < m_nFirstVisible + std::max(1, fit) || m_nFirstVisible >= m_nCurSel) break;
      ++m_nFirstVisible;
    }
    int a = avail;
    m_nVisibleCount = 0;
    for (int i = m_nFirstVisible; i < GetTabCount() && a > 0; ++i) {
      a -= m_tabs[size_t(i)].nWidth + 10;
      ++m_nVisibleCount;
    }
  }
  LayoutButtons();
  UpdateToolTips();
  Invalidate(FALSE);
}

void CKOTabCtrl::LayoutButtons() {
  if (!m_hWnd || !m_btnScroll[0].m_hWnd) return;
  CRect rc;
  GetClientRect(&rc);
  int h = rc.Height();
  int x = rc.right;
  auto place = [&](CKOIconButton& b, int cell, bool show) {
    if (!show) {
      b.ShowWindow(SW_HIDE);
      return;
    }
    x -= h;
    b.SetWindowPos(nullptr, x, rc.top, h, h, SWP_NOZORDER | SWP_NOACTIVATE | SWP_SHOWWINDOW);
    int side = std::max(4, h - 4);
    CBitmap* strip = &m_btnBitmap;
    HBITMAP cellBmp = CBitmapUtil::ExtractBitmap(strip, 18, 18, cell);
    if (cellBmp) {
      HBITMAP sized = CBitmapUtil::GetResizedBitmap(cellBmp, side, side);
      CBitmap s;
      s.Attach(sized);
      HICON icon = CBitmapUtil::HICONFromCBitmap(s, false, RGB(192, 192, 192));
      b.SetActiveIcon(CSize(side, side), icon, CSize(side, side), icon);
      b.SetShowOption(2, TRUE);
      if (icon) ::DestroyIcon(icon);
      ::DeleteObject(cellBmp);
    }
  };
  if (m_bScroll) {
    place(m_btnRotation, m_bRotate ? 5 : 4, m_bShowRotation);
    place(m_btnScroll[kBtnNext], 3, true);
    place(m_btnScroll[kBtnMenu], 2, true);
    place(m_btnScroll[kBtnPrev], 1, true);
  } else {
    for (auto& b : m_btnScroll) b.ShowWindow(SW_HIDE);
    if (m_bShowRotation && GetTabCount() > 0) {
      int total = 0;
      for (const auto& t : m_tabs) total += t.nWidth + 10;
      x = total + 10 + h;
      place(m_btnRotation, m_bRotate ? 5 : 4, true);
    } else {
      m_btnRotation.ShowWindow(SW_HIDE);
    }
  }
}

void CKOTabCtrl::UpdateToolTips() {
  if (!m_hWnd) return;
  if (!m_pTabTip) {
    m_pTabTip = new CKOToolTip;
    m_pTabTip->Create(this, 0);
  }
  if (!m_pTabTip->m_hWnd) return;
  m_pTabTip->ClearAllToolTip();
  CRect list;
  GetTabListRect(list);
  int x = list.left;
  for (int i = m_nFirstVisible; i < m_nFirstVisible + m_nVisibleCount && i < GetTabCount(); ++i) {
    x += 10;
    CRect body(x, list.top, std::min<LONG>(x + m_tabs[size_t(i)].nWidth, list.right), list.bottom);
    CString tip;
    if (GetToolTipText(i, tip) && !tip.IsEmpty()) m_pTabTip->AddRectTool(this, tip, &body, UINT_PTR(i + 1));
    x = body.right;
  }
}

void CKOTabCtrl::OnSize(UINT nType, int cx, int cy) {
  CWnd::OnSize(nType, cx, cy);
  RecalcTabLayout();
}

// ---- Drawing ----

int CKOTabCtrl::HitTestTab(CPoint point, CRect* pRect) {
  CRect list;
  GetTabListRect(list);
  if (!list.PtInRect(point)) return -1;
  int x = list.left;
  for (int i = m_nFirstVisible; i < m_nFirstVisible + m_nVisibleCount && i < GetTabCount(); ++i) {
    x += 10;
    CRect body(x, list.top, std::min<LONG>(x + m_tabs[size_t(i)].nWidth, list.right), list.bottom);
    if (point.x >= x - 10 && point.x < body.right) {
      if (pRect) *pRect = body;
      return i;
    }
    x = body.right;
  }
  return -1;
}

void CKOTabCtrl::DrawTab(CDC* pDC, int nIndex, CRect rect, BOOL bCurrent) {
  CString text = GetTabText(nIndex);
  int mode = pDC->SetBkMode(TRANSPARENT);
  COLORREF strip = kStripColour[m_nStyle - 1];
  bool darkStrip = GetRValue(strip) + GetGValue(strip) + GetBValue(strip) < 384;
  COLORREF colour = bCurrent ? RGB(255, 255, 255) : (darkStrip ? RGB(210, 210, 210) : RGB(40, 40, 40));
  COLORREF old = pDC->SetTextColor(colour);
  pDC->DrawText(text, &rect, DT_SINGLELINE | DT_CENTER | DT_VCENTER | DT_END_ELLIPSIS | DT_NOPREFIX);
  pDC->SetTextColor(old);
  pDC->SetBkMode(mode);
}

void CKOTabCtrl::DrawTabs(CDC* pDC, CRect rect) {
  pDC->FillSolidRect(&rect, m_clrBack[0]);
  if (GetTabCount() == 0) return;
  CBitmap* tag = CurrentTagBitmap();
  if (!tag) return;
  CFont* oldFont = m_font.GetSafeHandle() ? pDC->SelectObject(&m_font) : nullptr;
  CDC mem;
  mem.CreateCompatibleDC(pDC);
  CBitmap* oldBmp = mem.SelectObject(tag);
  auto piece = [&](int sx, int sw, CRect to) {
    pDC->StretchBlt(to.left, to.top, to.Width(), to.Height(), &mem, sx, 0, sw, kTagHeight, SRCCOPY);
  };
  int x = rect.left;
  int last = std::min(GetTabCount(), m_nFirstVisible + m_nVisibleCount);
  for (int i = m_nFirstVisible; i < last; ++i) {
    bool current = i == m_nCurSel;
    int sx;
    if (i == 0) sx = current ? 0 : 72;
    else if (current) sx = 256;
    else if (i - 1 == m_nCurSel) sx = 308;
    else sx = 138;
    piece(sx, 10, CRect(x, rect.top, x + 10, rect.bottom));
    x += 10;
    CRect body(x, rect.top, std::min<LONG>(x + m_tabs[size_t(i)].nWidth, rect.right), rect.bottom);
    if (current)
      piece(10, 42, body);
    else
      piece(82, 56, body);
    DrawTab(pDC, i, body, current);
    x = body.right;
  }
  piece(last - 1 == m_nCurSel ? 52 : 440, 10, CRect(x, rect.top, x + 10, rect.bottom));
  x += 10;
  if (x < rect.right) pDC->FillSolidRect(x, rect.top, rect.right - x, rect.Height(), m_clrBack[0]);
  mem.SelectObject(oldBmp);
  if (oldFont) pDC->SelectObject(oldFont);
}

void CKOTabCtrl::OnPaint() {
  CPaintDC dc(this);
  CRect client, list;
  GetClientRect(&client);
  GetTabListRect(list);
  if (list.right < client.right)
    dc.FillSolidRect(list.right, client.top, client.right - list.right, client.Height(), m_clrBack[0]);
  DrawTabs(&dc, list);
}

BOOL CKOTabCtrl::OnEraseBkgnd(CDC*) { return TRUE; }

void CKOTabCtrl::PrintingScrollControl(CDC* pDC, int bAtPlace) {
  if (!pDC || !m_hWnd) return;
  for (CKOIconButton* b : {&m_btnScroll[0], &m_btnScroll[1], &m_btnScroll[2], &m_btnRotation}) {
    if (!b->m_hWnd || !b->IsWindowVisible()) continue;
    CRect r;
    b->GetWindowRect(&r);
    ScreenToClient(&r);
    CPoint org = pDC->GetViewportOrg();
    if (bAtPlace) pDC->SetViewportOrg(org.x + r.left, org.y + r.top);
    int cell = b == &m_btnRotation ? (m_bRotate ? 5 : 4) : (b == &m_btnScroll[kBtnPrev] ? 1 : b == &m_btnScroll[kBtnMenu] ? 2 : 3);
    HBITMAP cellBmp = CBitmapUtil::ExtractBitmap(&m_btnBitmap, 18, 18, cell);
    if (cellBmp) {
      CBitmap c;
      c.Attach(cellBmp);
      HICON icon = CBitmapUtil::HICONFromCBitmap(c, false, RGB(192, 192, 192));
      pDC->FillSolidRect(0, 0, r.Width(), r.Height(), ::GetSysColor(COLOR_BTNFACE));
      ::DrawIconEx(pDC->m_hDC, (r.Width() - 18) / 2, (r.Height() - 18) / 2, icon, 18, 18, 0, nullptr, DI_NORMAL);
      if (icon) ::DestroyIcon(icon);
    }
    if (bAtPlace) pDC->SetViewportOrg(org);
  }
}

void CKOTabCtrl::PrintStrip(CDC* pDC) {
  if (!pDC || !m_hWnd) return;
  CRect client, list;
  GetClientRect(&client);
  GetTabListRect(list);
  pDC->FillSolidRect(&client, m_clrBack[0]);
  DrawTabs(pDC, list);
  PrintingScrollControl(pDC, 1);
}

void CKOTabCtrl::Printing(CDC* pDC) { PrintStrip(pDC); }

// ---- Mouse, buttons, rotation ----

void CKOTabCtrl::OnLButtonDown(UINT, CPoint point) {
  int hit = HitTestTab(point, nullptr);
  if (hit >= 0 && hit != m_nCurSel) SetCurSel(hit, TRUE);
}

void CKOTabCtrl::ScrollBy(int n) {
  int first = std::clamp(m_nFirstVisible + n, 0, std::max(0, GetTabCount() - 1));
  if (first == m_nFirstVisible) return;
  // The view follows the current tab: moving the view moves the selection
  // to the first tab now in view when the current one leaves it.
  m_nFirstVisible = first;
  // How many tabs fit from the new first one.
  CRect rc;
  GetClientRect(&rc);
  int avail = rc.Width() - GetButtonAreaWidth(), fit = 0;
  for (int i = first; i < GetTabCount() && avail >= m_tabs[size_t(i)].nWidth + 10; ++i) {
    avail -= m_tabs[size_t(i)].nWidth + 10;
    ++fit;
  }
  if (m_nCurSel < first)
    SetCurSel(first, TRUE);
  else if (m_nCurSel >= first + std::max(1, fit))
    SetCurSel(first + std::max(1, fit) - 1, TRUE);
  else
    RecalcTabLayout();
}

void CKOTabCtrl::OnMenuButton() {
  if (GetTabCount() == 0) return;
  CMenu menu;
  menu.CreatePopupMenu();
  for (int i = 0; i < GetTabCount(); ++i) {
    CString text;
    GetMenuText(i, text);
    menu.AppendMenu(MF_STRING | (i == m_nCurSel ? MF_CHECKED : 0), UINT(i + 1), text);
  }
  CRect r;
  m_btnScroll[kBtnMenu].GetWindowRect(&r);
  UINT cmd = menu.TrackPopupMenu(TPM_RETURNCMD | TPM_LEFTALIGN | TPM_TOPALIGN, r.left, r.bottom, this);
  if (cmd > 0) SetCurSel(int(cmd) - 1, TRUE);
}

BOOL CKOTabCtrl::GetToolTipText(int nIndex, CString& text) {
  if (nIndex < 0 || nIndex >= GetTabCount()) return FALSE;
  GetTabTipText(nIndex, text);
  return TRUE;
}

BOOL CKOTabCtrl::GetMenuText(int nIndex, CString& text) {
  if (nIndex < 0 || nIndex >= GetTabCount()) return FALSE;
  GetTabMenuText(nIndex, text);
  return TRUE;
}

void CKOTabCtrl::GetTabTipText(int nIndex, CString& text) { text = GetTabText(nIndex); }
void CKOTabCtrl::GetTabMenuText(int nIndex, CString& text) { text = GetTabText(nIndex); }

BOOL CKOTabCtrl::OnButton(UINT nID) {
  switch (nID - kBtnIdBase) {
    case kBtnPrev: ScrollBy(-1); break;
    case kBtnNext: ScrollBy(1); break;
    case kBtnMenu: OnMenuButton(); break;
    case 3: SetTabRotate(!m_bRotate); break;
  }
  return TRUE;
}

void CKOTabCtrl::OnTimer(UINT_PTR nIDEvent) {
  if (nIDEvent != kRotateTimer) {
    CWnd::OnTimer(nIDEvent);
    return;
  }
  if (GetTabCount() > 1) SetCurSel((m_nCurSel + 1) % GetTabCount(), TRUE);
}
