// The toolkit's status bar and its panes.
#include "toolkit/xtp_statusbar.h"

#include <algorithm>
#include <cstring>

#include "base/cp950.h"
#include "toolkit/xtp_commandbars.h"
#include "ui/gdi.h"
#include "ui/paintdc.h"

namespace {

constexpr int kPaneGap = 2;      // between panes
constexpr int kTextMargin = 4;   // left and right of a pane's contents
constexpr int kIconGap = 3;      // between icon and text

LPCTSTR StatusClass() {
  static LPCTSTR cls = AfxRegisterWndClass(CS_DBLCLKS, ::LoadCursor(nullptr, IDC_ARROW));
  return cls;
}

}  // namespace

// ---- CXTPStatusBarPane ----

IMPLEMENT_DYNAMIC(CXTPStatusBarPane, CCmdTarget)

CXTPStatusBarPane::CXTPStatusBarPane() : m_rcPane(0, 0, 0, 0) {}

CXTPStatusBarPane::~CXTPStatusBarPane() {
  if (m_hWndPane && m_bAutoDeleteWnd) {
    CWnd* wnd = CWnd::FromHandlePermanent(m_hWndPane);
    if (::IsWindow(m_hWndPane)) ::DestroyWindow(m_hWndPane);
    delete wnd;
  }
}

int CXTPStatusBarPane::GetIndex() const {
  if (!m_pStatusBar) return -1;
  for (int i = 0; i < m_pStatusBar->GetPaneCount(); ++i)
    if (m_pStatusBar->GetPane(i) == this) return i;
  return -1;
}

void CXTPStatusBarPane::Redraw() const {
  if (m_pStatusBar && m_pStatusBar->GetSafeHwnd()) m_pStatusBar->InvalidateRect(&m_rcPane, FALSE);
}

void CXTPStatusBarPane::SetText(LPCTSTR lpszText) {
  CString text = lpszText ? lpszText : "";
  if (text == m_strText) return;
  m_strText = text;
  if (m_cxText < 0 && m_pStatusBar) m_pStatusBar->PositionControls();
  Redraw();
}

void CXTPStatusBarPane::SetWidth(int nWidth) {
  if (m_cxText == nWidth) return;
  m_cxText = nWidth;
  if (m_pStatusBar) m_pStatusBar->PositionControls();
}

int CXTPStatusBarPane::GetBestFit() const {
  int width = 0;
  if (m_pStatusBar && m_pStatusBar->GetSafeHwnd()) {
    CClientDC dc(m_pStatusBar);
    HGDIOBJ old = dc.SelectObject(reinterpret_cast<HFONT>(m_pStatusBar->SendMessage(WM_GETFONT)));
    CString text = m_strText;
    if (!text.IsEmpty()) width = dc.GetTextExtent(text).cx;
    dc.SelectObject(old);
  }
  if (m_nIconIndex >= 0 && m_pStatusBar)
    if (CXTPImageManagerIcon* icon = m_pStatusBar->GetImageManager()->GetImage(UINT(m_nIconIndex)))
      width += icon->GetWidth() + (width ? kIconGap : 0);
  return width;
}

void CXTPStatusBarPane::BestFit() { SetWidth(GetBestFit()); }

void CXTPStatusBarPane::SetStyle(UINT nStyle) {
  if (m_nStyle == nStyle) return;
  BOOL relayout = (m_nStyle ^ nStyle) & (SBPS_STRETCH | SBPS_NOBORDERS);
  m_nStyle = nStyle;
  if (m_hWndPane && ::IsWindow(m_hWndPane)) ::EnableWindow(m_hWndPane, !(nStyle & SBPS_DISABLED));
  if (relayout && m_pStatusBar) m_pStatusBar->PositionControls();
  Redraw();
}

void CXTPStatusBarPane::SetEnabled(BOOL bEnabled) {
  SetStyle(bEnabled ? (m_nStyle & ~UINT(SBPS_DISABLED)) : (m_nStyle | SBPS_DISABLED));
}

void CXTPStatusBarPane::SetVisible(BOOL bVisible) {
  bVisible = bVisible ? TRUE : FALSE;
  if (m_bVisible == bVisible) return;
  m_bVisible = bVisible;
  if (m_pStatusBar) m_pStatusBar->PositionControls();
}

void CXTPStatusBarPane::SetIconIndex(int nIndex) {
  m_nIconIndex = nIndex;
  if (m_cxText < 0 && m_pStatusBar) m_pStatusBar->PositionControls();
  Redraw();
}

void CXTPStatusBarPane::SetTextColor(COLORREF clrText) {
  m_clrText = clrText;
  Redraw();
}

void CXTPStatusBarPane::SetBackgroundColor(COLORREF clrBackground) {
  m_clrBackground = clrBackground;
  Redraw();
}

void CXTPStatusBarPane::SetTextAlignment(int nAlign) {
  m_nAlignment = nAlign;
  Redraw();
}

// ---- CXTPStatusBar ----

IMPLEMENT_DYNAMIC(CXTPStatusBar, CControlBar)

BEGIN_MESSAGE_MAP(CXTPStatusBar, CControlBar)
ON_WM_SIZE()
ON_WM_DESTROY()
ON_MESSAGE(WM_SETTEXT, &CXTPStatusBar::OnSetText)
ON_MESSAGE(WM_GETTEXT, &CXTPStatusBar::OnGetText)
ON_MESSAGE(WM_GETTEXTLENGTH, &CXTPStatusBar::OnGetTextLength)
ON_MESSAGE(WM_SETFONT, &CXTPStatusBar::OnSetFont)
ON_MESSAGE(WM_GETFONT, &CXTPStatusBar::OnGetFont)
END_MESSAGE_MAP()

CXTPStatusBar::CXTPStatusBar() {
  m_cxLeftBorder = 2;
  m_cxRightBorder = 2;
  m_cyTopBorder = 2;
  m_cyBottomBorder = 1;
}

CXTPStatusBar::~CXTPStatusBar() {
  RemoveAll();
  if (m_pImageManager) m_pImageManager->InternalRelease();
  if (m_pCommandBars && m_pCommandBars->GetStatusBar() == this) m_pCommandBars->SetStatusBar(nullptr);
}

BOOL CXTPStatusBar::Create(CWnd* pParentWnd, DWORD dwStyle, UINT nID) {
  m_dwStyle = dwStyle & CBRS_ALL;
  dwStyle &= ~CBRS_ALL;
  if (!CWnd::Create(StatusClass(), nullptr, dwStyle, CRect(0, 0, 0, 0), pParentWnd, nID)) return FALSE;
  // The frame's command bars know their status bar.
  if (auto* site = dynamic_cast<CXTPCommandBarsSiteBase*>(pParentWnd))
    if (CXTPCommandBars* bars = site->GetCommandBars()) SetCommandBars(bars);
  return TRUE;
}

void CXTPStatusBar::SetCommandBars(CXTPCommandBars* pCommandBars) {
  m_pCommandBars = pCommandBars;
  if (pCommandBars) pCommandBars->SetStatusBar(this);
}

CXTPPaintManager* CXTPStatusBar::GetPaintManager() const {
  return m_pCommandBars ? m_pCommandBars->GetPaintManager() : XTPPaintManager();
}

CXTPImageManager* CXTPStatusBar::GetImageManager() const {
  if (m_pImageManager) return m_pImageManager;
  return m_pCommandBars ? m_pCommandBars->GetImageManager() : XTPImageManager();
}

void CXTPStatusBar::SetImageManager(CXTPImageManager* pImageManager) {
  if (m_pImageManager) m_pImageManager->InternalRelease();
  m_pImageManager = pImageManager;
  if (m_hWnd) Invalidate();
}

BOOL CXTPStatusBar::SetIndicators(const UINT* lpIDArray, int nIDCount) {
  RemoveAll();
  BOOL ok = TRUE;
  for (int i = 0; i < nIDCount; ++i) {
    UINT id = lpIDArray ? lpIDArray[i] : ID_SEPARATOR;
    CXTPStatusBarPane* pane = AddIndicator(id);
    if (id == ID_SEPARATOR) {
      if (i == 0) pane->m_nStyle |= SBPS_STRETCH | SBPS_NOBORDERS;
    } else if (pane->m_strText.IsEmpty()) {
      ok = FALSE;
    }
  }
  return ok;
}

CXTPStatusBarPane* CXTPStatusBar::AddIndicator(UINT nID, int nIndex) {
  return AddIndicator(new CXTPStatusBarPane, nID, nIndex);
}

CXTPStatusBarPane* CXTPStatusBar::AddIndicator(CXTPStatusBarPane* pPane, UINT nID, int nIndex) {
  if (!pPane) return nullptr;
  pPane->m_pStatusBar = this;
  pPane->m_nID = nID;
  if (nID != ID_SEPARATOR && pPane->m_strText.IsEmpty()) {
    CString s;
    if (s.LoadString(nID)) pPane->m_strText = s;
  }
  // The text's width unless one was given.
  if (pPane->m_cxText == 0) pPane->m_cxText = nID == ID_SEPARATOR ? ::GetSystemMetrics(SM_CXSCREEN) / 4 : -1;
  if (nIndex < 0 || nIndex > GetPaneCount()) nIndex = GetPaneCount();
  m_arrPanes.insert(m_arrPanes.begin() + nIndex, pPane);
  m_nCount = GetPaneCount();
  PositionControls();
  return pPane;
}

BOOL CXTPStatusBar::RemoveAt(int nIndex) {
  if (nIndex < 0 || nIndex >= GetPaneCount()) return FALSE;
  CXTPStatusBarPane* pane = m_arrPanes[size_t(nIndex)];
  m_arrPanes.erase(m_arrPanes.begin() + nIndex);
  if (pane->m_hWndPane && !pane->m_bAutoDeleteWnd && ::IsWindow(pane->m_hWndPane))
    ::ShowWindow(pane->m_hWndPane, SW_HIDE);
  delete pane;
  m_nCount = GetPaneCount();
  PositionControls();
  return TRUE;
}

BOOL CXTPStatusBar::RemoveIndicator(UINT nID) { return RemoveAt(CommandToIndex(nID)); }

void CXTPStatusBar::RemoveAll() {
  while (!m_arrPanes.empty()) RemoveAt(GetPaneCount() - 1);
}

CXTPStatusBarPane* CXTPStatusBar::GetPane(int nIndex) const {
  return nIndex >= 0 && nIndex < GetPaneCount() ? m_arrPanes[size_t(nIndex)] : nullptr;
}

CXTPStatusBarPane* CXTPStatusBar::FindPane(UINT nID) const { return GetPane(CommandToIndex(nID)); }

int CXTPStatusBar::CommandToIndex(UINT nIDFind) const {
  for (int i = 0; i < GetPaneCount(); ++i)
    if (m_arrPanes[size_t(i)]->m_nID == nIDFind) return i;
  return -1;
}

UINT CXTPStatusBar::GetItemID(int nIndex) const {
  CXTPStatusBarPane* pane = GetPane(nIndex);
  return pane ? pane->m_nID : 0;
}

CString CXTPStatusBar::GetPaneText(int nIndex) const {
  CXTPStatusBarPane* pane = GetPane(nIndex);
  return pane ? pane->m_strText : CString();
}

BOOL CXTPStatusBar::SetPaneText(int nIndex, LPCTSTR lpszNewText, BOOL bUpdate) {
  CXTPStatusBarPane* pane = GetPane(nIndex);
  if (!pane) return FALSE;
  pane->m_strText = lpszNewText ? lpszNewText : "";
  if (pane->m_cxText < 0) PositionControls();
  if (bUpdate) pane->Redraw();
  return TRUE;
}

void CXTPStatusBar::GetPaneInfo(int nIndex, UINT& nID, UINT& nStyle, int& cxWidth) const {
  CXTPStatusBarPane* pane = GetPane(nIndex);
  nID = pane ? pane->m_nID : 0;
  nStyle = pane ? pane->m_nStyle : 0;
  cxWidth = pane ? GetPaneWidth(nIndex) : 0;
}

void CXTPStatusBar::SetPaneInfo(int nIndex, UINT nID, UINT nStyle, int cxWidth) {
  CXTPStatusBarPane* pane = GetPane(nIndex);
  if (!pane) return;
  pane->m_nID = nID;
  pane->m_nStyle = nStyle;
  pane->m_cxText = cxWidth;
  PositionControls();
}

UINT CXTPStatusBar::GetPaneStyle(int nIndex) const {
  CXTPStatusBarPane* pane = GetPane(nIndex);
  return pane ? pane->m_nStyle : 0;
}

void CXTPStatusBar::SetPaneStyle(int nIndex, UINT nStyle) {
  if (CXTPStatusBarPane* pane = GetPane(nIndex)) pane->SetStyle(nStyle);
}

int CXTPStatusBar::GetPaneWidth(int nIndex) const {
  CXTPStatusBarPane* pane = GetPane(nIndex);
  if (!pane) return 0;
  return pane->m_cxText < 0 ? pane->GetBestFit() : pane->m_cxText;
}

void CXTPStatusBar::SetPaneWidth(int nIndex, int cxText) {
  if (CXTPStatusBarPane* pane = GetPane(nIndex)) pane->SetWidth(cxText);
}

BOOL CXTPStatusBar::AddControl(CWnd* pWnd, UINT nID, BOOL bAutoDestroy) {
  CXTPStatusBarPane* pane = FindPane(nID);
  if (!pane || !pWnd || !pWnd->GetSafeHwnd()) return FALSE;
  pane->m_hWndPane = pWnd->m_hWnd;
  pane->m_bAutoDeleteWnd = bAutoDestroy;
  if (::GetParent(pWnd->m_hWnd) != m_hWnd) pWnd->SetParent(this);
  PositionControls();
  return TRUE;
}

CWnd* CXTPStatusBar::GetControl(UINT nID) const {
  CXTPStatusBarPane* pane = FindPane(nID);
  return pane && pane->m_hWndPane ? CWnd::FromHandle(pane->m_hWndPane) : nullptr;
}

int CXTPStatusBar::PaneWidth(const CXTPStatusBarPane* pane, CDC*) const {
  return (pane->m_cxText < 0 ? pane->GetBestFit() : pane->m_cxText) + 2 * kTextMargin;
}

std::vector<CRect> CXTPStatusBar::Layout() const {
  std::vector<CRect> rects(m_arrPanes.size(), CRect(0, 0, 0, 0));
  if (!m_hWnd) return rects;
  CRect inside;
  GetClientRect(&inside);
  const_cast<CXTPStatusBar*>(this)->CalcInsideRect(inside, TRUE);
  // Fixed panes take their width; the stretching ones share what is left.
  int fixed = 0, stretching = 0, shown = 0;
  for (const CXTPStatusBarPane* p : m_arrPanes) {
    if (!p->m_bVisible) continue;
    ++shown;
    if (p->m_nStyle & SBPS_STRETCH) ++stretching;
    else fixed += PaneWidth(p, nullptr);
  }
  int spare = std::max(0, inside.Width() - fixed - kPaneGap * std::max(0, shown - 1));
  int x = inside.left, k = 0;
  for (size_t i = 0; i < m_arrPanes.size(); ++i) {
    const CXTPStatusBarPane* p = m_arrPanes[i];
    if (!p->m_bVisible) continue;
    int w = PaneWidth(p, nullptr);
    if (p->m_nStyle & SBPS_STRETCH) {
      w = spare / stretching + (k < spare % stretching ? 1 : 0);
      ++k;
    }
    rects[i] = CRect(x, inside.top, x + w, inside.bottom);
    x += w + kPaneGap;
  }
  return rects;
}

void CXTPStatusBar::GetItemRect(int nIndex, LPRECT lpRect) const {
  std::vector<CRect> rects = Layout();
  *lpRect = nIndex >= 0 && nIndex < int(rects.size()) ? rects[size_t(nIndex)] : CRect(0, 0, 0, 0);
}

void CXTPStatusBar::PositionControls() {
  if (!m_hWnd) return;
  std::vector<CRect> rects = Layout();
  for (size_t i = 0; i < m_arrPanes.size(); ++i) {
    CXTPStatusBarPane* p = m_arrPanes[i];
    p->m_rcPane = rects[i];
    if (!p->m_hWndPane || !::IsWindow(p->m_hWndPane)) continue;
    CRect r = rects[i];
    if (!(p->m_nStyle & SBPS_NOBORDERS)) r.DeflateRect(1, 1);
    BOOL show = p->m_bVisible && !r.IsRectEmpty();
    ::SetWindowPos(p->m_hWndPane, nullptr, r.left, r.top, r.Width(), r.Height(),
                   SWP_NOZORDER | SWP_NOACTIVATE | (show ? SWP_SHOWWINDOW : SWP_HIDEWINDOW));
  }
  Invalidate(FALSE);
}

CSize CXTPStatusBar::CalcFixedLayout(BOOL bStretch, BOOL bHorz) {
  CSize size = CControlBar::CalcFixedLayout(bStretch, bHorz);
  CClientDC dc(this);
  HGDIOBJ old = dc.SelectObject(reinterpret_cast<HFONT>(SendMessage(WM_GETFONT)));
  TEXTMETRIC tm{};
  dc.GetTextMetrics(&tm);
  dc.SelectObject(old);
  int icon = 16;
  size.cy = std::max<int>(tm.tmHeight + 6, icon + 4) + m_cyTopBorder + m_cyBottomBorder;
  return size;
}

namespace {
class CXTPStatusCmdUI : public CCmdUI {
 public:
  CXTPStatusBar* bar = nullptr;
  void Enable(BOOL bOn) override {
    m_bEnableChanged = TRUE;
    if (CXTPStatusBarPane* pane = bar->GetPane(int(m_nIndex))) pane->SetEnabled(bOn);
  }
  void SetCheck(int nCheck) override {
    if (CXTPStatusBarPane* pane = bar->GetPane(int(m_nIndex)))
      pane->SetStyle(nCheck ? (pane->GetStyle() | SBPS_POPOUT) : (pane->GetStyle() & ~UINT(SBPS_POPOUT)));
  }
  void SetText(LPCTSTR lpszText) override { bar->SetPaneText(int(m_nIndex), lpszText); }
};
}  // namespace

void CXTPStatusBar::OnUpdateCmdUI(CFrameWnd* pTarget, BOOL) {
  CXTPStatusCmdUI state;
  state.bar = this;
  state.m_pOther = this;
  state.m_nIndexMax = UINT(GetPaneCount());
  for (state.m_nIndex = 0; state.m_nIndex < state.m_nIndexMax; state.m_nIndex++) {
    state.m_nID = GetItemID(int(state.m_nIndex));
    if (state.m_nID == ID_SEPARATOR) continue;
    // A pane without a handler keeps its state.
    state.DoUpdate(pTarget, FALSE);
  }
}

void CXTPStatusBar::DrawPaneEntry(CDC* pDC, int nIndex, CRect rcItem) {
  CXTPStatusBarPane* pane = GetPane(nIndex);
  if (!pane) return;
  if (pane->m_clrBackground != CLR_DEFAULT) pDC->FillSolidRect(&rcItem, pane->m_clrBackground);
  if (!(pane->m_nStyle & SBPS_NOBORDERS)) {
    if (pane->m_nStyle & SBPS_POPOUT)
      pDC->Draw3dRect(&rcItem, ::GetSysColor(COLOR_BTNHIGHLIGHT), ::GetSysColor(COLOR_BTNSHADOW));
    else
      pDC->Draw3dRect(&rcItem, ::GetSysColor(COLOR_BTNSHADOW), ::GetSysColor(COLOR_BTNHIGHLIGHT));
  }
  if (pane->m_hWndPane && ::IsWindowVisible(pane->m_hWndPane)) return;
  BOOL enabled = pane->IsEnabled();
  CRect r = rcItem;
  r.DeflateRect(kTextMargin, 1);
  if (pane->m_nIconIndex >= 0) {
    if (CXTPImageManagerIcon* icon = GetImageManager()->GetImage(UINT(pane->m_nIconIndex))) {
      CPoint at(r.left, r.top + (r.Height() - icon->GetHeight()) / 2);
      icon->Draw(pDC, at, enabled ? xtpImageNormal : xtpImageDisabled);
      r.left += icon->GetWidth() + kIconGap;
    }
  }
  if (pane->m_strText.IsEmpty()) return;
  if (!enabled && !m_bDrawDisabledText && nIndex != CommandToIndex(ID_SEPARATOR)) {
    pDC->SetTextColor(::GetSysColor(COLOR_GRAYTEXT));
  } else {
    pDC->SetTextColor(pane->m_clrText != CLR_DEFAULT ? pane->m_clrText : ::GetSysColor(COLOR_BTNTEXT));
  }
  pDC->SetBkMode(TRANSPARENT);
  pDC->DrawText(pane->m_strText, &r,
                UINT(pane->m_nAlignment) | DT_SINGLELINE | DT_VCENTER | DT_NOPREFIX | DT_END_ELLIPSIS);
}

void CXTPStatusBar::DoPaint(CDC* pDC) {
  CRect client;
  GetClientRect(&client);
  pDC->FillSolidRect(&client, ::GetSysColor(COLOR_3DFACE));
  DrawBorders(pDC, client);
  HGDIOBJ oldFont = pDC->SelectObject(reinterpret_cast<HFONT>(SendMessage(WM_GETFONT)));
  std::vector<CRect> rects = Layout();
  for (int i = 0; i < GetPaneCount(); ++i)
    if (m_arrPanes[size_t(i)]->m_bVisible && !rects[size_t(i)].IsRectEmpty()) DrawPaneEntry(pDC, i, rects[size_t(i)]);
  pDC->SelectObject(oldFont);
}

INT_PTR CXTPStatusBar::OnToolHitTest(CPoint point, TOOLINFO* pTI) const {
  std::vector<CRect> rects = Layout();
  for (size_t i = 0; i < rects.size(); ++i) {
    const CXTPStatusBarPane* p = m_arrPanes[i];
    if (!p->m_bVisible || !rects[i].PtInRect(point) || p->m_strToolTip.IsEmpty()) continue;
    if (pTI) {
      pTI->hwnd = m_hWnd;
      pTI->uId = p->m_nID;
      pTI->rect = rects[i];
      pTI->lpszText = strdup(p->m_strToolTip);
    }
    return INT_PTR(p->m_nID);
  }
  return -1;
}

LRESULT CXTPStatusBar::OnSetText(WPARAM, LPARAM lParam) {
  int index = CommandToIndex(ID_SEPARATOR);
  if (index < 0) return -1;
  return SetPaneText(index, reinterpret_cast<LPCTSTR>(lParam)) ? TRUE : FALSE;
}

LRESULT CXTPStatusBar::OnGetText(WPARAM wParam, LPARAM lParam) {
  CString text = GetPaneText(CommandToIndex(ID_SEPARATOR));
  if (int(wParam) <= 0 || !lParam) return 0;
  return LRESULT(utf8_copy(reinterpret_cast<char*>(lParam), size_t(wParam), text.str()));
}

LRESULT CXTPStatusBar::OnGetTextLength(WPARAM, LPARAM) {
  return GetPaneText(CommandToIndex(ID_SEPARATOR)).GetLength();
}

LRESULT CXTPStatusBar::OnSetFont(WPARAM wParam, LPARAM lParam) {
  LOGFONT lf{};
  if (wParam && ::GetObject(reinterpret_cast<HFONT>(wParam), sizeof lf, &lf)) {
    m_font.DeleteObject();
    m_font.CreateFontIndirect(&lf);
  }
  PositionControls();
  if (LOWORD(lParam)) Invalidate();
  return 0;
}

LRESULT CXTPStatusBar::OnGetFont(WPARAM, LPARAM) {
  if (m_font.m_hObject) return reinterpret_cast<LRESULT>(m_font.m_hObject);
  CFont* regular = GetPaintManager()->GetRegularFont();
  return reinterpret_cast<LRESULT>(regular ? regular->m_hObject : ::GetStockObject(DEFAULT_GUI_FONT));
}

void CXTPStatusBar::OnSize(UINT nType, int cx, int cy) {
  CControlBar::OnSize(nType, cx, cy);
  PositionControls();
}

void CXTPStatusBar::OnDestroy() {
  // Windows the bar does not own stay; it lets go of them.
  for (CXTPStatusBarPane* p : m_arrPanes)
    if (!p->m_bAutoDeleteWnd) p->m_hWndPane = nullptr;
  CControlBar::OnDestroy();
}

// ---- CXTPStatusBarPaneWnd ----

IMPLEMENT_DYNAMIC(CXTPStatusBarPaneWnd, CWnd)

BEGIN_MESSAGE_MAP(CXTPStatusBarPaneWnd, CWnd)
ON_WM_ERASEBKGND()
ON_WM_PAINT()
END_MESSAGE_MAP()

CXTPStatusBarPaneWnd::CXTPStatusBarPaneWnd() = default;

BOOL CXTPStatusBarPaneWnd::OnEraseBkgnd(CDC* pDC) {
  CRect rc;
  GetClientRect(&rc);
  pDC->FillSolidRect(&rc, ::GetSysColor(COLOR_3DFACE));
  return TRUE;
}

void CXTPStatusBarPaneWnd::OnPaint() {
  CPaintDC dc(this);
  CString text;
  GetWindowText(text);
  if (text.IsEmpty()) return;
  CRect rc;
  GetClientRect(&rc);
  rc.DeflateRect(kTextMargin, 0);
  HFONT font = reinterpret_cast<HFONT>(SendMessage(WM_GETFONT));
  if (!font) font = reinterpret_cast<HFONT>(::SendMessage(::GetParent(m_hWnd), WM_GETFONT, 0, 0));
  HGDIOBJ old = dc.SelectObject(font);
  dc.SetBkMode(TRANSPARENT);
  dc.SetTextColor(::GetSysColor(IsWindowEnabled() ? COLOR_BTNTEXT : COLOR_GRAYTEXT));
  dc.DrawText(text, &rc, DT_SINGLELINE | DT_VCENTER | DT_NOPREFIX | DT_END_ELLIPSIS);
  dc.SelectObject(old);
}
