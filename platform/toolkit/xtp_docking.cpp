// Docking panes: the layout tree, containers, floating frames, auto-hide
// strips and the manager.
#include "toolkit/xtp_docking.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <functional>

#include "ui/app.h"
#include "ui/gdi.h"
#include "ui/paintdc.h"

namespace {

constexpr int kSplitterGap = 4;
constexpr int kButtonSize = 14;
constexpr UINT_PTR kAutoHideTimer = 0x7E01;
constexpr UINT kAutoHideCheckMs = 200;

LPCTSTR PaneClass() {
  static LPCTSTR cls = AfxRegisterWndClass(CS_DBLCLKS, ::LoadCursor(nullptr, IDC_ARROW));
  return cls;
}

// Deletes a window object; a window its parent is tearing down cannot be
// destroyed now, so the object lets go of it first.
void DeleteWndObject(CWnd* wnd) {
  if (!wnd) return;
  if (wnd->m_hWnd) wnd->DestroyWindow();
  if (wnd->m_hWnd) wnd->Detach();
  delete wnd;
}

void DeleteBase(CXTPDockingPaneBase* base) {
  if (auto* wnd = dynamic_cast<CWnd*>(base)) {
    if (wnd->m_hWnd) wnd->DestroyWindow();
    if (wnd->m_hWnd) wnd->Detach();
  }
  delete base;
}

bool IsHorizontalSide(XTPDockingPaneDirection d) { return d == xtpPaneDockLeft || d == xtpPaneDockRight; }

}  // namespace

// The window that shows an auto-hidden pane slid out of its strip: a
// tabbed container of one pane outside the layout tree.
class CXTPDockingPaneAutoHideWnd : public CXTPDockingPaneTabbedContainer {
 public:
  CXTPDockingPaneAutoHideWnd(CXTPDockingPaneLayout* pLayout, CXTPDockingPaneAutoHidePanel* pPanel)
      : CXTPDockingPaneTabbedContainer(pLayout), m_pPanel(pPanel) {}
  void OnCaptionButtonClick(CXTPDockingPaneCaptionButton* pButton) override;
  CXTPDockingPaneAutoHidePanel* m_pPanel;
};

// ---- CXTPDockingPaneBase ----

CXTPDockingPaneBase::CXTPDockingPaneBase(XTPDockingPaneType type, CXTPDockingPaneLayout* pLayout)
    : m_szDocking(200, 200), m_type(type), m_pLayout(pLayout), m_rcWindow(0, 0, 0, 0) {}

CXTPDockingPaneBase::~CXTPDockingPaneBase() = default;

CXTPDockingPaneManager* CXTPDockingPaneBase::GetDockingPaneManager() const {
  return m_pLayout ? m_pLayout->GetManager() : nullptr;
}

void CXTPDockingPaneBase::OnSizeParent(CWnd*, CRect rect, LPVOID) { m_rcWindow = rect; }

// ---- CXTPDockingPane ----

IMPLEMENT_DYNAMIC(CXTPDockingPane, CCmdTarget)

CXTPDockingPane::CXTPDockingPane(CXTPDockingPaneLayout* pLayout)
    : CXTPDockingPaneBase(xtpPaneTypeDockingPane, pLayout), m_ptMinTrackSize(0, 0), m_ptMaxTrackSize(32000, 32000),
      m_rcFloating(0, 0, 0, 0) {}

CXTPDockingPane::~CXTPDockingPane() = default;

void CXTPDockingPane::SetTitle(LPCTSTR lpszTitle) {
  m_strTitle = lpszTitle ? lpszTitle : "";
  if (CXTPDockingPaneTabbedContainer* c = GetParentContainer()) {
    c->Invalidate(FALSE);
    if (auto* mini = dynamic_cast<CXTPDockingPaneMiniWnd*>(c->GetContainer())) mini->InvalidatePane(FALSE);
  }
  if (auto* panel = dynamic_cast<CXTPDockingPaneAutoHidePanel*>(m_pParentContainer); panel && panel->m_hWnd)
    panel->Invalidate(FALSE);
}

void CXTPDockingPane::SetTabCaption(LPCTSTR lpszCaption) {
  m_strTabCaption = lpszCaption ? lpszCaption : "";
  if (CXTPDockingPaneTabbedContainer* c = GetParentContainer()) c->Invalidate(FALSE);
}

CXTPDockingPaneTabbedContainer* CXTPDockingPane::GetParentContainer() const {
  return dynamic_cast<CXTPDockingPaneTabbedContainer*>(m_pParentContainer);
}

void CXTPDockingPane::Attach(CWnd* pWnd) {
  m_hwndChild = pWnd ? pWnd->GetSafeHwnd() : nullptr;
  if (!m_hwndChild) return;
  CXTPDockingPaneTabbedContainer* c = GetParentContainer();
  if (c && c->m_hWnd) {
    if (::GetParent(m_hwndChild) != c->m_hWnd) ::SetParent(m_hwndChild, c->m_hWnd);
    c->PlaceChildren();
  } else {
    ::ShowWindow(m_hwndChild, SW_HIDE);
  }
}

void CXTPDockingPane::Detach() {
  if (m_hwndChild && ::IsWindow(m_hwndChild)) ::ShowWindow(m_hwndChild, SW_HIDE);
  m_hwndChild = nullptr;
}

BOOL CXTPDockingPane::IsClosed() const { return m_pParentContainer == nullptr; }

BOOL CXTPDockingPane::IsHidden() const {
  if (!m_pLayout) return FALSE;
  for (int d = 0; d < 4; ++d)
    if (CXTPDockingPaneAutoHidePanel* p = m_pLayout->GetAutoHidePanel(XTPDockingPaneDirection(d)))
      for (int i = 0; i < p->GetPaneCount(); ++i)
        if (p->GetPane(i) == this) return TRUE;
  return FALSE;
}

BOOL CXTPDockingPane::IsFloating() const {
  CXTPDockingPaneTabbedContainer* c = GetParentContainer();
  return c && !IsHidden() && c->GetContainer() && c->GetContainer()->GetType() == xtpPaneTypeMiniWnd;
}

BOOL CXTPDockingPane::IsSelected() const {
  CXTPDockingPaneTabbedContainer* c = GetParentContainer();
  return c && c->GetSelected() == this;
}

BOOL CXTPDockingPane::IsFocus() const {
  HWND focus = ::GetFocus();
  return focus && m_hwndChild && (focus == m_hwndChild || ::IsChild(m_hwndChild, focus));
}

XTPDockingPaneDirection CXTPDockingPane::GetDockingDirection() const {
  CXTPDockingPaneManager* m = GetDockingPaneManager();
  CXTPDockingPaneTabbedContainer* c = GetParentContainer();
  if (m && c && !IsHidden() && !IsFloating()) return m->SideOf(c);
  if (auto* panel = dynamic_cast<CXTPDockingPaneAutoHidePanel*>(m_pParentContainer)) return panel->GetDirection();
  return m_lastDirection;
}

void CXTPDockingPane::Select() {
  if (CXTPDockingPaneTabbedContainer* c = GetParentContainer()) c->SelectPane(this, FALSE);
}

void CXTPDockingPane::SetFocus() {
  if (CXTPDockingPaneManager* m = GetDockingPaneManager()) m->ShowPane(this, TRUE);
}

void CXTPDockingPane::Close() {
  if (CXTPDockingPaneManager* m = GetDockingPaneManager()) m->ClosePane(this);
}

void CXTPDockingPane::Hide() {
  if (CXTPDockingPaneManager* m = GetDockingPaneManager()) m->HidePane(this);
}

// ---- CXTPDockingPaneTabbedContainer ----

IMPLEMENT_DYNAMIC(CXTPDockingPaneTabbedContainer, CWnd)

BEGIN_MESSAGE_MAP(CXTPDockingPaneTabbedContainer, CWnd)
ON_WM_PAINT()
ON_WM_ERASEBKGND()
ON_WM_SIZE()
ON_WM_LBUTTONDOWN()
ON_WM_LBUTTONUP()
ON_WM_LBUTTONDBLCLK()
ON_WM_RBUTTONUP()
ON_WM_MOUSEACTIVATE()
ON_WM_SETFOCUS()
ON_WM_MOUSEMOVE()
ON_WM_MOUSELEAVE()
END_MESSAGE_MAP()

CXTPDockingPaneTabbedContainer::CXTPDockingPaneTabbedContainer(CXTPDockingPaneLayout* pLayout)
    : CXTPDockingPaneBase(xtpPaneTypeTabbedContainer, pLayout),
      m_btnClose(XTP_IDS_DOCKINGPANE_CLOSE, this),
      m_btnPin(XTP_IDS_DOCKINGPANE_AUTOHIDE, this) {}

CXTPDockingPaneTabbedContainer::~CXTPDockingPaneTabbedContainer() {
  for (CXTPDockingPane* p : m_arrPanes)
    if (p->m_pParentContainer == this) p->m_pParentContainer = nullptr;
}

CXTPDockingPane* CXTPDockingPaneTabbedContainer::GetItem(int nIndex) const {
  return nIndex >= 0 && nIndex < GetItemCount() ? m_arrPanes[size_t(nIndex)] : nullptr;
}

void CXTPDockingPaneTabbedContainer::InsertPane(CXTPDockingPane* pPane, int nIndex) {
  if (nIndex < 0 || nIndex > GetItemCount()) nIndex = GetItemCount();
  m_arrPanes.insert(m_arrPanes.begin() + nIndex, pPane);
  pPane->m_pParentContainer = this;
  if (pPane->m_hwndChild && m_hWnd && ::IsWindow(pPane->m_hwndChild)) ::SetParent(pPane->m_hwndChild, m_hWnd);
  if (!m_pSelected) m_pSelected = pPane;
  PlaceChildren();
  if (m_hWnd) Invalidate(FALSE);
}

void CXTPDockingPaneTabbedContainer::RemovePane(CXTPDockingPane* pPane) {
  auto it = std::find(m_arrPanes.begin(), m_arrPanes.end(), pPane);
  if (it == m_arrPanes.end()) return;
  m_arrPanes.erase(it);
  if (pPane->m_pParentContainer == this) pPane->m_pParentContainer = nullptr;
  if (pPane->m_hwndChild && ::IsWindow(pPane->m_hwndChild)) {
    // The pane's window outlives this container: the site keeps it hidden.
    ::ShowWindow(pPane->m_hwndChild, SW_HIDE);
    CXTPDockingPaneManager* m = GetDockingPaneManager();
    if (m && m->GetSite() && m->GetSite()->GetSafeHwnd()) ::SetParent(pPane->m_hwndChild, m->GetSite()->m_hWnd);
  }
  if (m_pSelected == pPane) m_pSelected = m_arrPanes.empty() ? nullptr : m_arrPanes.front();
  PlaceChildren();
  if (m_hWnd) Invalidate(FALSE);
}

void CXTPDockingPaneTabbedContainer::SelectPane(CXTPDockingPane* pPane, BOOL bSetFocus, BOOL) {
  if (!pPane || std::find(m_arrPanes.begin(), m_arrPanes.end(), pPane) == m_arrPanes.end()) return;
  BOOL changed = m_pSelected != pPane;
  m_pSelected = pPane;
  if (CXTPDockingPaneManager* m = GetDockingPaneManager()) m->OnPaneShown(pPane, bSetFocus);
  PlaceChildren();
  if (m_hWnd) Invalidate(FALSE);
  if (changed)
    if (auto* mini = dynamic_cast<CXTPDockingPaneMiniWnd*>(m_pParentContainer)) mini->InvalidatePane(TRUE);
}

void CXTPDockingPaneTabbedContainer::ShowTitle(BOOL bShow) {
  if (m_bTitleVisible == bShow) return;
  m_bTitleVisible = bShow;
  PlaceChildren();
  if (m_hWnd) Invalidate(FALSE);
}

BOOL CXTPDockingPaneTabbedContainer::IsTitleVisible() const {
  return m_bTitleVisible && !(m_pSelected && (m_pSelected->GetOptions() & xtpPaneNoCaption));
}

BOOL CXTPDockingPaneTabbedContainer::IsActive() const {
  HWND focus = ::GetFocus();
  return focus && m_hWnd && (focus == m_hWnd || ::IsChild(m_hWnd, focus));
}

int CXTPDockingPaneTabbedContainer::CaptionHeight() const {
  if (!IsTitleVisible()) return 0;
  CXTPDockingPaneManager* m = GetDockingPaneManager();
  return m ? m->GetPaintManager()->GetCaptionHeight() : 20;
}

int CXTPDockingPaneTabbedContainer::TabsHeight() const {
  if (GetItemCount() < 2) return 0;
  CXTPDockingPaneManager* m = GetDockingPaneManager();
  return m ? m->GetPaintManager()->GetTabsHeight() : 22;
}

CRect CXTPDockingPaneTabbedContainer::ChildRect() const {
  CRect rc(0, 0, 0, 0);
  if (!m_hWnd) return rc;
  GetClientRect(&rc);
  rc.DeflateRect(1, 1);
  rc.top += CaptionHeight();
  rc.bottom -= TabsHeight();
  if (rc.bottom < rc.top) rc.bottom = rc.top;
  return rc;
}

std::vector<CRect> CXTPDockingPaneTabbedContainer::TabRects() const {
  std::vector<CRect> rects;
  int h = TabsHeight();
  if (!h || !m_hWnd) return rects;
  CRect client;
  GetClientRect(&client);
  CClientDC dc(const_cast<CXTPDockingPaneTabbedContainer*>(this));
  CXTPDockingPaneManager* m = GetDockingPaneManager();
  CFont* font = m ? m->GetPaintManager()->GetCaptionFont() : nullptr;
  CFont* old = font ? dc.SelectObject(font) : nullptr;
  int x = client.left + 2;
  for (CXTPDockingPane* p : m_arrPanes) {
    int w = dc.GetTextExtent(p->GetTabCaption()).cx + 12;
    rects.emplace_back(x, client.bottom - h, x + w, client.bottom - 1);
    x += w;
  }
  if (old) dc.SelectObject(old);
  return rects;
}

void CXTPDockingPaneTabbedContainer::PlaceChildren() {
  if (!m_hWnd) return;
  CRect rc = ChildRect();
  for (CXTPDockingPane* p : m_arrPanes) {
    if (!p->m_hwndChild || !::IsWindow(p->m_hwndChild)) continue;
    if (::GetParent(p->m_hwndChild) != m_hWnd) ::SetParent(p->m_hwndChild, m_hWnd);
    if (p == m_pSelected) {
      ::SetWindowPos(p->m_hwndChild, nullptr, rc.left, rc.top, rc.Width(), rc.Height(),
                     SWP_NOZORDER | SWP_NOACTIVATE | SWP_SHOWWINDOW);
    } else {
      ::ShowWindow(p->m_hwndChild, SW_HIDE);
    }
  }
  // Caption buttons from the right edge of the caption.
  CRect client;
  GetClientRect(&client);
  int cap = CaptionHeight();
  int top = client.top + 1 + (cap - kButtonSize) / 2;
  int x = client.right - 3;
  for (CXTPDockingPaneCaptionButton* b : {&m_btnClose, &m_btnPin}) {
    if (cap > 0 && IsCaptionButtonVisible(b)) {
      b->m_rcButton = CRect(x - kButtonSize, top, x, top + kButtonSize);
      x -= kButtonSize + 2;
    } else {
      b->m_rcButton = CRect(0, 0, 0, 0);
    }
  }
  BOOL docked = m_pParentContainer && m_pParentContainer->GetType() == xtpPaneTypeSplitterContainer;
  m_btnPin.m_dwState = docked ? 1 : 0;
}

BOOL CXTPDockingPaneTabbedContainer::IsCaptionButtonVisible(CXTPDockingPaneCaptionButton* pButton) {
  if (!m_pSelected) return FALSE;
  DWORD opts = m_pSelected->GetOptions();
  switch (pButton->GetID()) {
    case XTP_IDS_DOCKINGPANE_CLOSE:
      return !(opts & xtpPaneNoCloseable);
    case XTP_IDS_DOCKINGPANE_AUTOHIDE: {
      // Docked panes pin into their side's strip, slid-out ones pin back.
      BOOL floating = m_pParentContainer && m_pParentContainer->GetType() == xtpPaneTypeMiniWnd;
      return !(opts & xtpPaneNoHideable) && !floating;
    }
    default:
      return TRUE;
  }
}

CXTPDockingPaneCaptionButton* CXTPDockingPaneTabbedContainer::HitTestCaptionButton(CPoint point) const {
  for (const CXTPDockingPaneCaptionButton* b : {&m_btnClose, &m_btnPin})
    if (!b->m_rcButton.IsRectEmpty() && b->m_rcButton.PtInRect(point))
      return const_cast<CXTPDockingPaneCaptionButton*>(b);
  return nullptr;
}

void CXTPDockingPaneTabbedContainer::OnCaptionButtonClick(CXTPDockingPaneCaptionButton* pButton) {
  CXTPDockingPaneManager* m = GetDockingPaneManager();
  if (!m || !m_pSelected) return;
  CXTPDockingPane* pane = m_pSelected;
  if (pButton->GetID() == XTP_IDS_DOCKINGPANE_CLOSE) {
    if (!m->NotifyAction(xtpPaneActionClosing, pane, this)) return;
    m->ClosePane(pane);
    m->NotifyAction(xtpPaneActionClosed, pane, nullptr);
    m->NotifyOwner(XTP_DPN_CLOSEPANE, reinterpret_cast<LPARAM>(pane));
  } else if (pButton->GetID() == XTP_IDS_DOCKINGPANE_AUTOHIDE) {
    // Every pane of the container goes to the strip of its side.
    std::vector<CXTPDockingPane*> panes = m_arrPanes;
    for (CXTPDockingPane* p : panes) m->HidePane(p);
  }
}

void CXTPDockingPaneTabbedContainer::OnSizeParent(CWnd* pParent, CRect rect, LPVOID lParam) {
  m_rcWindow = rect;
  auto* layout = static_cast<AFX_SIZEPARENTPARAMS*>(lParam);
  if (!m_hWnd) {
    if (!CWnd::CreateEx(0, PaneClass(), "", WS_CHILD | WS_CLIPCHILDREN | WS_CLIPSIBLINGS, rect, pParent, 0))
      return;
    for (CXTPDockingPane* p : m_arrPanes)
      if (p->m_hwndChild && ::IsWindow(p->m_hwndChild)) ::SetParent(p->m_hwndChild, m_hWnd);
  }
  if (::GetParent(m_hWnd) != pParent->GetSafeHwnd()) SetParent(pParent);
  if (layout) {
    if (!layout->hDWP) return;
    AfxRepositionWindow(layout, m_hWnd, &rect);
  } else {
    MoveWindow(&rect);
  }
  if (!(GetStyle() & WS_VISIBLE)) ShowWindow(SW_SHOWNA);
  PlaceChildren();
}

void CXTPDockingPaneTabbedContainer::OnSize(UINT nType, int cx, int cy) {
  CWnd::OnSize(nType, cx, cy);
  PlaceChildren();
  Invalidate(FALSE);
}

BOOL CXTPDockingPaneTabbedContainer::OnEraseBkgnd(CDC*) { return TRUE; }

void CXTPDockingPaneTabbedContainer::OnPaint() {
  CPaintDC dc(this);
  CRect client;
  GetClientRect(&client);
  CXTPDockingPaneManager* m = GetDockingPaneManager();
  CXTPDockingPanePaintManager* pm = m ? m->GetPaintManager() : nullptr;
  dc.FillSolidRect(&client, ::GetSysColor(COLOR_3DFACE));
  dc.Draw3dRect(&client, ::GetSysColor(COLOR_3DSHADOW), ::GetSysColor(COLOR_3DSHADOW));
  if (!pm) return;
  int cap = CaptionHeight();
  if (cap > 0) pm->DrawCaption(&dc, this, CRect(client.left + 1, client.top + 1, client.right - 1, client.top + 1 + cap));
  if (TabsHeight() > 0) pm->DrawPaneTabs(&dc, this, TabRects());
}

void CXTPDockingPaneTabbedContainer::OnLButtonDown(UINT, CPoint point) {
  if (CXTPDockingPaneCaptionButton* b = HitTestCaptionButton(point)) {
    m_pPressed = b;
    b->m_bPressed = TRUE;
    SetCapture();
    InvalidateRect(&b->m_rcButton, FALSE);
    return;
  }
  std::vector<CRect> tabs = TabRects();
  for (size_t i = 0; i < tabs.size(); ++i)
    if (tabs[i].PtInRect(point)) {
      SelectPane(m_arrPanes[i], TRUE);
      return;
    }
  // A click on the caption activates the pane.
  if (m_pSelected) SelectPane(m_pSelected, TRUE);
}

void CXTPDockingPaneTabbedContainer::OnMouseMove(UINT, CPoint point) {
  CXTPDockingPaneCaptionButton* hot = HitTestCaptionButton(point);
  if (m_pPressed && hot != m_pPressed) hot = nullptr;
  if (hot == m_pHot) return;
  if (m_pHot) {
    m_pHot->m_bSelected = FALSE;
    InvalidateRect(&m_pHot->m_rcButton, FALSE);
  }
  m_pHot = hot;
  if (hot) {
    hot->m_bSelected = TRUE;
    InvalidateRect(&hot->m_rcButton, FALSE);
    TRACKMOUSEEVENT tme{sizeof(TRACKMOUSEEVENT), TME_LEAVE, m_hWnd, 0};
    ::TrackMouseEvent(&tme);
  }
}

void CXTPDockingPaneTabbedContainer::OnMouseLeave() {
  if (!m_pHot) return;
  m_pHot->m_bSelected = FALSE;
  InvalidateRect(&m_pHot->m_rcButton, FALSE);
  m_pHot = nullptr;
}

void CXTPDockingPaneTabbedContainer::OnLButtonUp(UINT, CPoint point) {
  CXTPDockingPaneCaptionButton* b = m_pPressed;
  if (!b) return;
  m_pPressed = nullptr;
  b->m_bPressed = FALSE;
  if (::GetCapture() == m_hWnd) ::ReleaseCapture();
  InvalidateRect(&b->m_rcButton, FALSE);
  if (b->m_rcButton.PtInRect(point)) {
    if (CXTPDockingPaneAutoHidePanel::m_bCloseActiveWindow) {
      // The slid-out window closes before a button of another pane acts.
      CXTPDockingPaneLayout* layout = GetLayout();
      for (int d = 0; layout && d < 4; ++d)
        if (CXTPDockingPaneAutoHidePanel* p = layout->GetAutoHidePanel(XTPDockingPaneDirection(d)))
          if (p->m_pActiveWnd && p->m_pActiveWnd != this) p->CloseActiveWindow();
    }
    OnCaptionButtonClick(b);
  }
}

void CXTPDockingPaneTabbedContainer::OnLButtonDblClk(UINT, CPoint point) {
  CXTPDockingPaneManager* m = GetDockingPaneManager();
  if (!m || !m_pSelected || point.y >= CaptionHeight() + 1 || HitTestCaptionButton(point)) return;
  if (m_pParentContainer && m_pParentContainer->GetType() == xtpPaneTypeSplitterContainer) {
    // Docked: the container floats where it is.
    if (m_pSelected->GetOptions() & xtpPaneNoFloatable) return;
    if (!m->NotifyAction(xtpPaneActionFloating, m_pSelected, this)) return;
    CRect rc;
    GetWindowRect(&rc);
    CXTPDockingPane* pane = m_pSelected;
    m->FloatPane(this, rc);
    m->NotifyAction(xtpPaneActionFloated, pane, pane->GetParentContainer());
  }
}

void CXTPDockingPaneTabbedContainer::OnRButtonUp(UINT nFlags, CPoint point) {
  if (CXTPDockingPaneManager* m = GetDockingPaneManager(); m && m_pSelected)
    if (m->NotifyOwner(XTP_DPN_RCLICK, reinterpret_cast<LPARAM>(m_pSelected))) return;
  CWnd::OnRButtonUp(nFlags, point);
}

int CXTPDockingPaneTabbedContainer::OnMouseActivate(CWnd* pDesktopWnd, UINT nHitTest, UINT message) {
  return CWnd::OnMouseActivate(pDesktopWnd, nHitTest, message);
}

void CXTPDockingPaneTabbedContainer::OnSetFocus(CWnd*) {
  if (m_pSelected && m_pSelected->m_hwndChild && ::IsWindowVisible(m_pSelected->m_hwndChild))
    ::SetFocus(m_pSelected->m_hwndChild);
}

INT_PTR CXTPDockingPaneTabbedContainer::OnToolHitTest(CPoint point, TOOLINFO* pTI) const {
  CXTPDockingPaneCaptionButton* b = HitTestCaptionButton(point);
  if (!b) return -1;
  const char* text = b->GetID() == XTP_IDS_DOCKINGPANE_CLOSE ? "Close" : "Auto Hide";
  CString s;
  if (s.LoadString(UINT(b->GetID())) && !s.IsEmpty()) text = s;
  if (pTI) {
    pTI->hwnd = m_hWnd;
    pTI->uId = UINT_PTR(b->GetID());
    pTI->rect = b->m_rcButton;
    pTI->lpszText = strdup(text);
  }
  return b->GetID();
}

// ---- CXTPDockingPaneSplitterContainer ----

CXTPDockingPaneSplitterContainer::CXTPDockingPaneSplitterContainer(CXTPDockingPaneLayout* pLayout, BOOL bHoriz)
    : CXTPDockingPaneBase(xtpPaneTypeSplitterContainer, pLayout), m_bHoriz(bHoriz) {}

CXTPDockingPaneSplitterContainer::~CXTPDockingPaneSplitterContainer() = default;

CXTPDockingPaneBase* CXTPDockingPaneSplitterContainer::GetAt(int nIndex) const {
  return nIndex >= 0 && nIndex < GetCount() ? m_arrChildren[size_t(nIndex)] : nullptr;
}

int CXTPDockingPaneSplitterContainer::IndexOf(const CXTPDockingPaneBase* pChild) const {
  for (int i = 0; i < GetCount(); ++i)
    if (m_arrChildren[size_t(i)] == pChild) return i;
  return -1;
}

BOOL CXTPDockingPaneSplitterContainer::ContainsClient() const {
  for (const CXTPDockingPaneBase* c : m_arrChildren)
    if (c->ContainsClient()) return TRUE;
  return FALSE;
}

void CXTPDockingPaneSplitterContainer::Insert(CXTPDockingPaneBase* pChild, int nIndex) {
  if (nIndex < 0 || nIndex > GetCount()) nIndex = GetCount();
  m_arrChildren.insert(m_arrChildren.begin() + nIndex, pChild);
  pChild->m_pParentContainer = this;
}

void CXTPDockingPaneSplitterContainer::Remove(CXTPDockingPaneBase* pChild) {
  m_arrChildren.erase(std::remove(m_arrChildren.begin(), m_arrChildren.end(), pChild), m_arrChildren.end());
  if (pChild->m_pParentContainer == this) pChild->m_pParentContainer = nullptr;
}

void CXTPDockingPaneSplitterContainer::Replace(CXTPDockingPaneBase* pOld, CXTPDockingPaneBase* pNew) {
  for (auto& c : m_arrChildren)
    if (c == pOld) {
      c = pNew;
      pNew->m_pParentContainer = this;
      if (pOld->m_pParentContainer == this) pOld->m_pParentContainer = nullptr;
    }
}

void CXTPDockingPaneSplitterContainer::OnSizeParent(CWnd* pParent, CRect rect, LPVOID lParam) {
  m_rcWindow = rect;
  int n = GetCount();
  if (n == 0) return;
  int length = m_bHoriz ? rect.Width() : rect.Height();
  int room = std::max(0, length - kSplitterGap * (n - 1));
  // Docked containers keep their size; the one with the client takes the
  // rest. Without the client, or when the room is short, sizes shrink in
  // proportion.
  std::vector<int> sizes(static_cast<size_t>(n));
  int flexible = -1, fixed = 0;
  for (int i = 0; i < n; ++i) {
    CXTPDockingPaneBase* c = m_arrChildren[size_t(i)];
    if (flexible < 0 && c->ContainsClient()) {
      flexible = i;
      continue;
    }
    sizes[size_t(i)] = std::max(1, int(m_bHoriz ? c->m_szDocking.cx : c->m_szDocking.cy));
    fixed += sizes[size_t(i)];
  }
  if (flexible >= 0 && fixed <= room) {
    sizes[size_t(flexible)] = room - fixed;
  } else {
    int target = room, total = std::max(1, fixed), used = 0, last = -1;
    for (int i = 0; i < n; ++i) {
      if (i == flexible) continue;
      sizes[size_t(i)] = int(static_cast<long long>(sizes[size_t(i)]) * target / total);
      used += sizes[size_t(i)];
      last = i;
    }
    if (flexible >= 0) sizes[size_t(flexible)] = 0;
    else if (last >= 0) sizes[size_t(last)] += target - used;
  }
  int pos = m_bHoriz ? rect.left : rect.top;
  for (int i = 0; i < n; ++i) {
    CRect r = m_bHoriz ? CRect(pos, rect.top, pos + sizes[size_t(i)], rect.bottom)
                       : CRect(rect.left, pos, rect.right, pos + sizes[size_t(i)]);
    m_arrChildren[size_t(i)]->OnSizeParent(pParent, r, lParam);
    pos += sizes[size_t(i)] + kSplitterGap;
  }
}

// ---- CXTPDockingPaneClientContainer ----

CXTPDockingPaneClientContainer::CXTPDockingPaneClientContainer(CXTPDockingPaneLayout* pLayout)
    : CXTPDockingPaneBase(xtpPaneTypeClient, pLayout) {}

void CXTPDockingPaneClientContainer::OnSizeParent(CWnd*, CRect rect, LPVOID) { m_rcWindow = rect; }

// ---- CXTPDockingPaneMiniWnd ----

IMPLEMENT_DYNAMIC(CXTPDockingPaneMiniWnd, CMiniFrameWnd)

BEGIN_MESSAGE_MAP(CXTPDockingPaneMiniWnd, CMiniFrameWnd)
ON_WM_CLOSE()
ON_WM_SIZE()
ON_WM_NCLBUTTONDBLCLK()
END_MESSAGE_MAP()

CXTPDockingPaneMiniWnd::CXTPDockingPaneMiniWnd(CXTPDockingPaneLayout* pLayout)
    : CXTPDockingPaneBase(xtpPaneTypeMiniWnd, pLayout) {
  m_bAutoMenuEnable = FALSE;
}

CXTPDockingPaneMiniWnd::~CXTPDockingPaneMiniWnd() = default;

// The frame object goes with the layout, not with its window.
BOOL CXTPDockingPaneMiniWnd::IsEmpty() const { return !m_pTopContainer || m_pTopContainer->IsEmpty(); }

void CXTPDockingPaneMiniWnd::PostNcDestroy() {}

void CXTPDockingPaneMiniWnd::RecalcLayout(BOOL) {
  if (!m_hWnd || !m_pTopContainer) return;
  CRect rc;
  GetClientRect(&rc);
  m_pTopContainer->OnSizeParent(this, rc, nullptr);
}

void CXTPDockingPaneMiniWnd::OnSize(UINT nType, int cx, int cy) {
  CWnd::OnSize(nType, cx, cy);
  if (!m_bCollapsed) RecalcLayout();
}

void CXTPDockingPaneMiniWnd::InvalidatePane(BOOL) {
  if (!m_hWnd) return;
  CXTPDockingPane* sel = m_pTopContainer ? m_pTopContainer->GetSelected() : nullptr;
  SetWindowText(sel ? LPCTSTR(sel->GetTitle()) : "");
  Invalidate(FALSE);
}

void CXTPDockingPaneMiniWnd::OnChildContainerChanged(CXTPDockingPaneBase*) { InvalidatePane(FALSE); }

void CXTPDockingPaneMiniWnd::Collapse() {
  if (m_bCollapsed || !m_hWnd) return;
  CRect wr, cr;
  GetWindowRect(&wr);
  GetClientRect(&cr);
  m_nExpandedHeight = wr.Height();
  m_bCollapsed = TRUE;
  SetWindowPos(nullptr, 0, 0, wr.Width(), wr.Height() - cr.Height(), SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
}

void CXTPDockingPaneMiniWnd::Expand() {
  if (!m_hWnd) return;
  if (m_bCollapsed) {
    CRect wr;
    GetWindowRect(&wr);
    m_bCollapsed = FALSE;
    SetWindowPos(nullptr, 0, 0, wr.Width(), m_nExpandedHeight, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
  }
  RecalcLayout();
}

void CXTPDockingPaneMiniWnd::OnCaptionButtonClick(CXTPDockingPaneCaptionButton* pButton) {
  CXTPDockingPaneManager* m = GetDockingPaneManager();
  if (!m || !m_pTopContainer || pButton->GetID() != XTP_IDS_DOCKINGPANE_CLOSE) return;
  // Closing the frame closes its panes.
  std::vector<CXTPDockingPane*> panes;
  for (int i = 0; i < m_pTopContainer->GetItemCount(); ++i) panes.push_back(m_pTopContainer->GetItem(i));
  for (CXTPDockingPane* p : panes) {
    if (p->GetOptions() & xtpPaneNoCloseable) continue;
    if (!m->NotifyAction(xtpPaneActionClosing, p, m_pTopContainer)) continue;
    m->ClosePane(p);
    m->NotifyAction(xtpPaneActionClosed, p, nullptr);
    m->NotifyOwner(XTP_DPN_CLOSEPANE, reinterpret_cast<LPARAM>(p));
  }
}

void CXTPDockingPaneMiniWnd::OnClose() {
  CXTPDockingPaneCaptionButton close(XTP_IDS_DOCKINGPANE_CLOSE, this);
  OnCaptionButtonClick(&close);
}

void CXTPDockingPaneMiniWnd::OnNcLButtonDblClk(UINT nHitTest, CPoint point) {
  CXTPDockingPaneManager* m = GetDockingPaneManager();
  if (nHitTest != HTCAPTION || !m || !m_pTopContainer || !m_pTopContainer->GetSelected()) {
    CMiniFrameWnd::OnNcLButtonDblClk(nHitTest, point);
    return;
  }
  // The caption's double click docks the panes where they were.
  CXTPDockingPane* pane = m_pTopContainer->GetSelected();
  if (!m->NotifyAction(xtpPaneActionDocking, pane, m_pTopContainer)) return;
  CXTPDockingPaneTabbedContainer* c = m_pTopContainer;
  m->DockPane(c, pane->m_lastDirection, nullptr);
  m->NotifyAction(xtpPaneActionDocked, pane, c);
}

// ---- CXTPDockingPaneAutoHidePanel ----

BOOL CXTPDockingPaneAutoHidePanel::m_bCloseActiveWindow = TRUE;

IMPLEMENT_DYNAMIC(CXTPDockingPaneAutoHidePanel, CWnd)

BEGIN_MESSAGE_MAP(CXTPDockingPaneAutoHidePanel, CWnd)
ON_WM_PAINT()
ON_WM_ERASEBKGND()
ON_WM_LBUTTONDOWN()
ON_WM_MOUSEACTIVATE()
END_MESSAGE_MAP()

CXTPDockingPaneAutoHidePanel::CXTPDockingPaneAutoHidePanel(CXTPDockingPaneLayout* pLayout)
    : CXTPDockingPaneBase(xtpPaneTypeAutoHidePanel, pLayout) {}

CXTPDockingPaneAutoHidePanel::~CXTPDockingPaneAutoHidePanel() {
  CloseActiveWindow();
  for (CXTPDockingPane* p : m_arrPanes)
    if (p->m_pParentContainer == this) p->m_pParentContainer = nullptr;
}

CXTPDockingPane* CXTPDockingPaneAutoHidePanel::GetPane(int nIndex) const {
  return nIndex >= 0 && nIndex < GetPaneCount() ? m_arrPanes[size_t(nIndex)] : nullptr;
}

CWnd* CXTPDockingPaneAutoHidePanel::GetActiveWnd() const { return m_pActiveWnd; }

BOOL CXTPDockingPaneAutoHidePanel::Create(CWnd* pParent) {
  if (m_hWnd) return TRUE;
  return CWnd::CreateEx(0, PaneClass(), "", WS_CHILD | WS_VISIBLE | WS_CLIPSIBLINGS, CRect(0, 0, 0, 0), pParent, 0);
}

void CXTPDockingPaneAutoHidePanel::InsertPane(CXTPDockingPane* pPane) {
  m_arrPanes.push_back(pPane);
  pPane->m_pParentContainer = this;
  if (pPane->m_hwndChild && ::IsWindow(pPane->m_hwndChild)) ::ShowWindow(pPane->m_hwndChild, SW_HIDE);
  if (m_hWnd) Invalidate(FALSE);
}

void CXTPDockingPaneAutoHidePanel::RemovePane(CXTPDockingPane* pPane) {
  if (m_pActivePane == pPane) CloseActiveWindow();
  m_arrPanes.erase(std::remove(m_arrPanes.begin(), m_arrPanes.end(), pPane), m_arrPanes.end());
  if (pPane->m_pParentContainer == this) pPane->m_pParentContainer = nullptr;
  if (m_hWnd) Invalidate(FALSE);
}

void CXTPDockingPaneAutoHidePanel::OnSizeParent(CWnd* pParent, CRect rect, LPVOID lParam) {
  LayoutSidePanel(pParent, rect, lParam);
}

void CXTPDockingPaneAutoHidePanel::LayoutSidePanel(CWnd* pParent, CRect& rect, LPVOID lParam) {
  if (IsEmpty()) {
    if (m_hWnd) DestroyWindow();
    m_rcWindow = CRect(0, 0, 0, 0);
    return;
  }
  if (!m_hWnd && !Create(pParent)) return;
  CXTPDockingPaneManager* m = GetDockingPaneManager();
  int thick = m ? m->GetPaintManager()->GetTabsHeight() : 22;
  CRect panel = rect;
  switch (m_direction) {
    case xtpPaneDockLeft: panel.right = panel.left + thick; rect.left += thick; break;
    case xtpPaneDockRight: panel.left = panel.right - thick; rect.right -= thick; break;
    case xtpPaneDockTop: panel.bottom = panel.top + thick; rect.top += thick; break;
    case xtpPaneDockBottom: panel.top = panel.bottom - thick; rect.bottom -= thick; break;
  }
  m_rcWindow = panel;
  {
    CClientDC dc(this);
    CRect origin = panel;
    origin.OffsetRect(-panel.left, -panel.top);
    RefreshManagersArray(&dc, origin);
  }
  auto* layout = static_cast<AFX_SIZEPARENTPARAMS*>(lParam);
  if (layout && layout->hDWP) {
    AfxRepositionWindow(layout, m_hWnd, &panel);
    Invalidate(FALSE);
  }
}

void CXTPDockingPaneAutoHidePanel::RefreshManagersArray(CDC* pDC, CRect rcClient) {
  m_rcTabs.clear();
  CXTPDockingPaneManager* m = GetDockingPaneManager();
  CFont* font = m ? m->GetPaintManager()->GetCaptionFont() : nullptr;
  CFont* old = font ? pDC->SelectObject(font) : nullptr;
  int pos = IsHorizontal() ? rcClient.left + 2 : rcClient.top + 2;
  for (CXTPDockingPane* p : m_arrPanes) {
    int len = pDC->GetTextExtent(p->GetTabCaption()).cx + 16;
    if (IsHorizontal()) m_rcTabs.emplace_back(pos, rcClient.top + 1, pos + len, rcClient.bottom - 1);
    else m_rcTabs.emplace_back(rcClient.left + 1, pos, rcClient.right - 1, pos + len);
    pos += len + 2;
  }
  if (old) pDC->SelectObject(old);
}

BOOL CXTPDockingPaneAutoHidePanel::OnEraseBkgnd(CDC*) { return TRUE; }

void CXTPDockingPaneAutoHidePanel::OnPaint() {
  CPaintDC dc(this);
  CRect client;
  GetClientRect(&client);
  dc.FillSolidRect(&client, ::GetSysColor(COLOR_3DFACE));
  CXTPDockingPaneManager* m = GetDockingPaneManager();
  CFont* base = m ? m->GetPaintManager()->GetCaptionFont() : nullptr;
  LOGFONT lf{};
  if (base && base->m_hObject) base->GetLogFont(&lf);
  // Side strips write downwards.
  if (!IsHorizontal()) lf.lfEscapement = lf.lfOrientation = 2700;
  CFont font;
  font.CreateFontIndirect(&lf);
  CFont* old = dc.SelectObject(&font);
  dc.SetBkMode(TRANSPARENT);
  for (size_t i = 0; i < m_rcTabs.size() && i < m_arrPanes.size(); ++i) {
    CRect r = m_rcTabs[i];
    BOOL active = m_arrPanes[i] == m_pActivePane;
    dc.FillSolidRect(&r, active ? ::GetSysColor(COLOR_WINDOW) : ::GetSysColor(COLOR_3DFACE));
    dc.Draw3dRect(&r, ::GetSysColor(COLOR_3DSHADOW), ::GetSysColor(COLOR_3DSHADOW));
    dc.SetTextColor(::GetSysColor(COLOR_BTNTEXT));
    CString text = m_arrPanes[i]->GetTabCaption();
    if (IsHorizontal()) {
      CRect tr = r;
      dc.DrawText(text, &tr, DT_SINGLELINE | DT_VCENTER | DT_CENTER | DT_NOPREFIX);
    } else {
      TEXTMETRIC tm{};
      dc.GetTextMetrics(&tm);
      dc.TextOut(r.left + (r.Width() + tm.tmHeight) / 2, r.top + 8, text);
    }
  }
  dc.SelectObject(old);
}

void CXTPDockingPaneAutoHidePanel::OnLButtonDown(UINT, CPoint point) {
  for (size_t i = 0; i < m_rcTabs.size() && i < m_arrPanes.size(); ++i) {
    if (!m_rcTabs[i].PtInRect(point)) continue;
    CXTPDockingPane* pane = m_arrPanes[i];
    if (pane == m_pActivePane) CloseActiveWindow();
    else ShowPane(pane, TRUE);
    return;
  }
}

int CXTPDockingPaneAutoHidePanel::OnMouseActivate(CWnd*, UINT, UINT) { return MA_NOACTIVATE; }

void CXTPDockingPaneAutoHidePanel::ShowPane(CXTPDockingPane* pPane, BOOL bSetFocus) {
  CXTPDockingPaneManager* m = GetDockingPaneManager();
  if (!m || !m->GetSite() || std::find(m_arrPanes.begin(), m_arrPanes.end(), pPane) == m_arrPanes.end()) return;
  if (m_pActivePane == pPane) {
    if (bSetFocus && pPane->m_hwndChild) ::SetFocus(pPane->m_hwndChild);
    return;
  }
  CloseActiveWindow();
  // Out of the strip over the client area, as wide (or high) as it was docked.
  CRect client = m->GetClientPane()->GetPaneWindowRect();
  CRect r = client;
  switch (m_direction) {
    case xtpPaneDockLeft: r.right = std::min<int>(client.right, client.left + pPane->m_szDocking.cx); break;
    case xtpPaneDockRight: r.left = std::max<int>(client.left, client.right - pPane->m_szDocking.cx); break;
    case xtpPaneDockTop: r.bottom = std::min<int>(client.bottom, client.top + pPane->m_szDocking.cy); break;
    case xtpPaneDockBottom: r.top = std::max<int>(client.top, client.bottom - pPane->m_szDocking.cy); break;
  }
  auto* wnd = new CXTPDockingPaneAutoHideWnd(m_pLayout, this);
  if (!wnd->CreateEx(0, PaneClass(), "", WS_CHILD | WS_CLIPCHILDREN | WS_CLIPSIBLINGS, r, m->GetSite(), 0)) {
    delete wnd;
    return;
  }
  m_pActiveWnd = wnd;
  m_pActivePane = pPane;
  wnd->m_arrPanes.push_back(pPane);
  wnd->m_pSelected = pPane;
  if (pPane->m_hwndChild && ::IsWindow(pPane->m_hwndChild)) ::SetParent(pPane->m_hwndChild, wnd->m_hWnd);
  ::SetWindowPos(wnd->m_hWnd, HWND_TOP, r.left, r.top, r.Width(), r.Height(), SWP_SHOWWINDOW | SWP_NOACTIVATE);
  m->OnPaneShown(pPane, bSetFocus);
  wnd->PlaceChildren();
  m->SetTimer(kAutoHideTimer, kAutoHideCheckMs, nullptr);
  if (m_hWnd) Invalidate(FALSE);
}

void CXTPDockingPaneAutoHidePanel::CloseActiveWindow(BOOL) {
  if (!m_pActiveWnd) return;
  CXTPDockingPaneAutoHideWnd* wnd = m_pActiveWnd;
  CXTPDockingPane* pane = m_pActivePane;
  m_pActiveWnd = nullptr;
  m_pActivePane = nullptr;
  if (pane && pane->m_hwndChild && ::IsWindow(pane->m_hwndChild)) {
    ::ShowWindow(pane->m_hwndChild, SW_HIDE);
    if (CXTPDockingPaneManager* m = GetDockingPaneManager(); m && m->GetSite())
      ::SetParent(pane->m_hwndChild, m->GetSite()->m_hWnd);
  }
  wnd->m_arrPanes.clear();
  wnd->m_pSelected = nullptr;
  if (pane) pane->m_pParentContainer = this;
  DeleteWndObject(wnd);
  if (m_hWnd) Invalidate(FALSE);
}

void CXTPDockingPaneAutoHideWnd::OnCaptionButtonClick(CXTPDockingPaneCaptionButton* pButton) {
  CXTPDockingPaneManager* m = GetDockingPaneManager();
  CXTPDockingPane* pane = m_pSelected;
  if (!m || !pane) return;
  if (pButton->GetID() == XTP_IDS_DOCKINGPANE_AUTOHIDE) {
    // Pinned again: back to its side, docked.
    XTPDockingPaneDirection side = m_pPanel->GetDirection();
    m->DockPane(pane, side, nullptr);
    m->ShowPane(pane, TRUE);
    return;
  }
  CXTPDockingPaneTabbedContainer::OnCaptionButtonClick(pButton);
}

// ---- CXTPDockingPaneLayout ----

CXTPDockingPaneLayout::CXTPDockingPaneLayout(CXTPDockingPaneManager* pManager) : m_pManager(pManager) {}

CXTPDockingPaneLayout::~CXTPDockingPaneLayout() {
  for (int d = 0; d < 4; ++d)
    if (m_pPanels[d]) m_pPanels[d]->CloseActiveWindow();
  // Panes first lose their windows' parents, then everything goes.
  for (CXTPDockingPane* p : m_lstPanes) {
    if (p->m_hwndChild && ::IsWindow(p->m_hwndChild) && m_pManager && m_pManager->GetSite() &&
        m_pManager->GetSite()->GetSafeHwnd() && ::IsWindow(m_pManager->GetSite()->m_hWnd)) {
      ::ShowWindow(p->m_hwndChild, SW_HIDE);
      ::SetParent(p->m_hwndChild, m_pManager->GetSite()->m_hWnd);
    }
  }
  for (CXTPDockingPaneBase* c : m_lstContainers) DeleteBase(c);
  m_lstContainers.clear();
  for (CXTPDockingPane* p : m_lstPanes) delete p;
  m_lstPanes.clear();
}

namespace {

// The arrangement as text: "S<h>(...)" a splitter (h 1 side by side),
// "T<cx>x<cy>:<ids>@<selected>" a tabbed container, "C" the client;
// sections "|H<side>:<ids>" for the side strips and
// "|F<l>,<t>,<r>,<b>:<ids>@<sel>" for floating frames, "|Z<id>:<cx>x<cy>"
// the docking sizes of panes.
void WriteTree(const CXTPDockingPaneBase* b, std::string& out) {
  if (b->GetType() == xtpPaneTypeClient) {
    out += "C";
  } else if (auto* s = dynamic_cast<const CXTPDockingPaneSplitterContainer*>(b)) {
    out += s->IsHoriz() ? "S1," : "S0,";
    out += std::to_string(s->m_szDocking.cx) + "x" + std::to_string(s->m_szDocking.cy) + "(";
    for (int i = 0; i < s->GetCount(); ++i) {
      if (i) out += ";";
      WriteTree(s->GetAt(i), out);
    }
    out += ")";
  } else if (auto* t = dynamic_cast<const CXTPDockingPaneTabbedContainer*>(b)) {
    out += "T" + std::to_string(t->m_szDocking.cx) + "x" + std::to_string(t->m_szDocking.cy) + ":";
    for (int i = 0; i < t->GetItemCount(); ++i) {
      if (i) out += ",";
      out += std::to_string(t->GetItem(i)->GetID());
    }
    out += "@" + std::to_string(t->GetSelected() ? t->GetSelected()->GetID() : 0);
  }
}

struct Parser {
  const char* p;
  long Num() { return std::strtol(p, const_cast<char**>(&p), 10); }
  bool Eat(char c) {
    if (*p != c) return false;
    ++p;
    return true;
  }
};

}  // namespace

CString CXTPDockingPaneLayout::GetState() const {
  if (!m_pManager || m_pManager->GetLayout() != this) return m_strState;
  std::string out;
  if (m_pTopContainer) WriteTree(m_pTopContainer, out);
  for (int d = 0; d < 4; ++d) {
    CXTPDockingPaneAutoHidePanel* p = m_pPanels[d];
    if (!p || p->IsEmpty()) continue;
    out += "|H" + std::to_string(d) + ":";
    for (int i = 0; i < p->GetPaneCount(); ++i) out += (i ? "," : "") + std::to_string(p->GetPane(i)->GetID());
  }
  for (CXTPDockingPaneMiniWnd* f : m_lstFloating) {
    if (!f->m_pTopContainer || f->m_pTopContainer->IsEmpty() || !f->m_hWnd) continue;
    CRect r;
    f->GetWindowRect(&r);
    out += "|F" + std::to_string(r.left) + "," + std::to_string(r.top) + "," + std::to_string(r.right) + "," +
           std::to_string(r.bottom) + ":";
    for (int i = 0; i < f->m_pTopContainer->GetItemCount(); ++i)
      out += (i ? "," : "") + std::to_string(f->m_pTopContainer->GetItem(i)->GetID());
    CXTPDockingPane* sel = f->m_pTopContainer->GetSelected();
    out += "@" + std::to_string(sel ? sel->GetID() : 0);
  }
  for (CXTPDockingPane* pane : m_lstPanes)
    out += "|Z" + std::to_string(pane->GetID()) + ":" + std::to_string(pane->m_szDocking.cx) + "x" +
           std::to_string(pane->m_szDocking.cy) + ":" + std::to_string(int(pane->m_lastDirection));
  return CString(out.c_str());
}

BOOL CXTPDockingPaneLayout::SetState(const CString& strState) {
  if (!m_pManager || m_pManager->GetLayout() != this) {
    m_strState = strState;
    return TRUE;
  }
  CXTPDockingPaneManager* m = m_pManager;
  std::string text = LPCTSTR(strState);
  if (text.empty() || (text[0] != 'S')) return FALSE;
  // Every pane out first; those the text does not name stay closed.
  for (CXTPDockingPane* pane : m_lstPanes) m->DetachPane(pane);
  // Sizes and sides of the panes.
  size_t bar = text.find('|');
  std::string tree = text.substr(0, bar);
  std::vector<std::string> sections;
  while (bar != std::string::npos) {
    size_t next = text.find('|', bar + 1);
    sections.push_back(text.substr(bar + 1, next == std::string::npos ? std::string::npos : next - bar - 1));
    bar = next;
  }
  for (const std::string& s : sections) {
    if (s.empty() || s[0] != 'Z') continue;
    Parser ps{s.c_str() + 1};
    int id = int(ps.Num());
    ps.Eat(':');
    int cx = int(ps.Num());
    ps.Eat('x');
    int cy = int(ps.Num());
    ps.Eat(':');
    int dir = int(ps.Num());
    if (CXTPDockingPane* pane = m->FindPane(id)) {
      pane->m_szDocking = CSize(cx, cy);
      pane->m_lastDirection = XTPDockingPaneDirection(std::clamp(dir, 0, 3));
    }
  }
  // The tree again, from a fresh top with the client.
  m_pClient->m_pParentContainer = nullptr;
  std::function<CXTPDockingPaneBase*(Parser&)> build = [&](Parser& ps) -> CXTPDockingPaneBase* {
    if (ps.Eat('C')) return m_pClient;
    if (ps.Eat('S')) {
      BOOL horiz = ps.Num() != 0;
      ps.Eat(',');
      int cx = int(ps.Num());
      ps.Eat('x');
      int cy = int(ps.Num());
      auto* s = static_cast<CXTPDockingPaneSplitterContainer*>(m->OnCreatePane(xtpPaneTypeSplitterContainer, this));
      s->m_bHoriz = horiz;
      s->m_szDocking = CSize(cx, cy);
      m_lstContainers.push_back(s);
      if (!ps.Eat('(')) return s;
      while (*ps.p && *ps.p != ')') {
        if (CXTPDockingPaneBase* child = build(ps)) s->Insert(child, -1);
        ps.Eat(';');
      }
      ps.Eat(')');
      return s;
    }
    if (ps.Eat('T')) {
      int cx = int(ps.Num());
      ps.Eat('x');
      int cy = int(ps.Num());
      ps.Eat(':');
      CXTPDockingPaneTabbedContainer* t = m->NewTabbedContainer();
      t->m_szDocking = CSize(cx, cy);
      do {
        if (CXTPDockingPane* pane = m->FindPane(int(ps.Num()))) t->InsertPane(pane);
      } while (ps.Eat(','));
      int sel = ps.Eat('@') ? int(ps.Num()) : 0;
      if (CXTPDockingPane* pane = m->FindPane(sel); pane && pane->m_pParentContainer == t) t->m_pSelected = pane;
      if (t->IsEmpty()) {
        m->RemoveContainer(t);
        return nullptr;
      }
      return t;
    }
    ++ps.p;
    return nullptr;
  };
  CXTPDockingPaneSplitterContainer* oldTop = m_pTopContainer;
  Parser ps{tree.c_str()};
  auto* top = dynamic_cast<CXTPDockingPaneSplitterContainer*>(build(ps));
  if (!top || !top->ContainsClient()) return FALSE;
  m_pTopContainer = top;
  // The old splitters are empty now; they go.
  std::function<void(CXTPDockingPaneBase*)> drop = [&](CXTPDockingPaneBase* b) {
    auto* s = dynamic_cast<CXTPDockingPaneSplitterContainer*>(b);
    if (!s || s == top) return;
    for (CXTPDockingPaneBase* c : std::vector<CXTPDockingPaneBase*>(s->m_arrChildren)) {
      if (c->m_pParentContainer == s) drop(c);
    }
    m_lstContainers.erase(std::remove(m_lstContainers.begin(), m_lstContainers.end(), s), m_lstContainers.end());
    delete s;
  };
  if (oldTop && oldTop != top) drop(oldTop);
  for (const std::string& s : sections) {
    if (s.empty()) continue;
    Parser sp{s.c_str() + 1};
    if (s[0] == 'H') {
      auto dir = XTPDockingPaneDirection(std::clamp(int(sp.Num()), 0, 3));
      sp.Eat(':');
      do {
        if (CXTPDockingPane* pane = m->FindPane(int(sp.Num()))) {
          pane->m_lastDirection = dir;
          m->HidePane(pane);
        }
      } while (sp.Eat(','));
    } else if (s[0] == 'F') {
      CRect r;
      r.left = sp.Num();
      sp.Eat(',');
      r.top = sp.Num();
      sp.Eat(',');
      r.right = sp.Num();
      sp.Eat(',');
      r.bottom = sp.Num();
      sp.Eat(':');
      CXTPDockingPaneMiniWnd* frame = nullptr;
      do {
        CXTPDockingPane* pane = m->FindPane(int(sp.Num()));
        if (!pane) continue;
        if (!frame) frame = m->FloatPane(pane, r);
        else m->AttachPane(pane, frame->GetTopPane());
      } while (sp.Eat(','));
      int sel = sp.Eat('@') ? int(sp.Num()) : 0;
      if (CXTPDockingPane* pane = m->FindPane(sel); frame && pane && pane->GetParentContainer() == frame->GetTopPane())
        frame->GetTopPane()->SelectPane(pane, FALSE);
    }
  }
  m->RecalcFrameLayout();
  return TRUE;
}

BOOL CXTPDockingPaneLayout::Save(LPCTSTR lpszSection) const {
  CWinApp* app = AfxGetApp();
  return app && app->WriteProfileString(lpszSection, "DockingPaneLayout", GetState());
}

BOOL CXTPDockingPaneLayout::Load(LPCTSTR lpszSection) {
  CWinApp* app = AfxGetApp();
  if (!app) return FALSE;
  CString state = app->GetProfileString(lpszSection, "DockingPaneLayout", "");
  if (state.IsEmpty()) return FALSE;
  return SetState(state);
}

// ---- CXTPDockingPanePaintManager ----

CXTPDockingPanePaintManager::CXTPDockingPanePaintManager() : m_pTabPaintManager(new CXTPTabPaintManager) {
  RefreshMetrics();
}

void CXTPDockingPanePaintManager::SetTabPaintManager(CXTPTabPaintManager* pTabPaintManager) {
  if (pTabPaintManager == m_pTabPaintManager.get()) return;
  m_pTabPaintManager.reset(pTabPaintManager ? pTabPaintManager : new CXTPTabPaintManager);
  m_pTabPaintManager->RefreshMetrics();
  m_nTabsHeight = m_pTabPaintManager->GetItemHeight();
}

CXTPDockingPanePaintManager::~CXTPDockingPanePaintManager() = default;

void CXTPDockingPanePaintManager::RefreshMetrics() {
  m_fntCaption.DeleteObject();
  LOGFONT lf{};
  ::GetObject(::GetStockObject(DEFAULT_GUI_FONT), sizeof lf, &lf);
  m_fntCaption.CreateFontIndirect(&lf);
  CClientDC dc(nullptr);
  CFont* old = dc.SelectObject(&m_fntCaption);
  TEXTMETRIC tm{};
  dc.GetTextMetrics(&tm);
  dc.SelectObject(old);
  m_nCaptionHeight = std::max<int>(tm.tmHeight + 6, kButtonSize + 4);
  m_nTabsHeight = tm.tmHeight + 8;
  if (m_pTabPaintManager) m_nTabsHeight = m_pTabPaintManager->GetItemHeight();
}

void CXTPDockingPanePaintManager::DrawCaption(CDC* pDC, CXTPDockingPaneTabbedContainer* pPane, CRect rc) {
  BOOL active = pPane->IsActive();
  pDC->FillSolidRect(&rc, ::GetSysColor(active ? COLOR_ACTIVECAPTION : COLOR_INACTIVECAPTION));
  COLORREF text = ::GetSysColor(active ? COLOR_CAPTIONTEXT : COLOR_INACTIVECAPTIONTEXT);
  CXTPDockingPane* sel = pPane->GetSelected();
  int right = rc.right;
  for (CXTPDockingPaneCaptionButton* b : {&pPane->m_btnClose, &pPane->m_btnPin}) {
    if (b->m_rcButton.IsRectEmpty()) continue;
    DrawCaptionButton(pDC, b, text);
    right = std::min<int>(right, b->m_rcButton.left);
  }
  if (!sel) return;
  CFont* old = pDC->SelectObject(&m_fntCaption);
  pDC->SetBkMode(TRANSPARENT);
  pDC->SetTextColor(text);
  CRect tr(rc.left + 4, rc.top, right - 2, rc.bottom);
  pDC->DrawText(sel->GetTitle(), &tr, DT_SINGLELINE | DT_VCENTER | DT_NOPREFIX | DT_END_ELLIPSIS);
  pDC->SelectObject(old);
}

void CXTPDockingPanePaintManager::DrawCaptionButton(CDC* pDC, CXTPDockingPaneCaptionButton* pButton,
                                                   COLORREF clrButton) {
  CRect r = pButton->GetRect();
  if (pButton->IsPressed()) {
    pDC->FillSolidRect(&r, m_clrCaptionButtonPressed);
    pDC->Draw3dRect(&r, ::GetSysColor(COLOR_3DSHADOW), ::GetSysColor(COLOR_3DHILIGHT));
  } else if (pButton->IsSelected()) {
    pDC->FillSolidRect(&r, m_clrCaptionButtonHot);
    pDC->Draw3dRect(&r, ::GetSysColor(COLOR_3DHILIGHT), ::GetSysColor(COLOR_3DSHADOW));
  }
  CPoint c = r.CenterPoint();
  if (pButton->GetID() == XTP_IDS_DOCKINGPANE_CLOSE) {
    // An x.
    for (int i = -3; i <= 3; ++i) {
      pDC->FillSolidRect(c.x + i, c.y + i, 2, 1, clrButton);
      pDC->FillSolidRect(c.x + i, c.y - i, 2, 1, clrButton);
    }
  } else if (pButton->GetID() == XTP_IDS_DOCKINGPANE_AUTOHIDE) {
    // A pin: upright when docked, lying when slid out.
    if (pButton->GetState() & 1) {
      pDC->Draw3dRect(c.x - 2, c.y - 4, 5, 5, clrButton, clrButton);
      pDC->FillSolidRect(c.x - 4, c.y + 1, 9, 1, clrButton);
      pDC->FillSolidRect(c.x, c.y + 2, 1, 3, clrButton);
    } else {
      pDC->Draw3dRect(c.x - 1, c.y - 2, 5, 5, clrButton, clrButton);
      pDC->FillSolidRect(c.x - 2, c.y - 4, 1, 9, clrButton);
      pDC->FillSolidRect(c.x - 5, c.y, 3, 1, clrButton);
    }
  }
}

void CXTPDockingPanePaintManager::DrawSplitter(CDC* pDC, CRect rc, BOOL) {
  pDC->FillSolidRect(&rc, ::GetSysColor(COLOR_3DFACE));
}

void CXTPDockingPanePaintManager::DrawPaneTabs(CDC* pDC, CXTPDockingPaneTabbedContainer* pPane,
                                              const std::vector<CRect>& rcTabs) {
  // In the tab paint manager's font and colours.
  CXTPTabColorSet* colors = m_pTabPaintManager->GetColorSet();
  CFont* old = pDC->SelectObject(m_pTabPaintManager->GetFont());
  pDC->SetBkMode(TRANSPARENT);
  for (int i = 0; i < pPane->GetItemCount() && i < int(rcTabs.size()); ++i) {
    CXTPDockingPane* p = pPane->GetItem(i);
    CRect r = rcTabs[size_t(i)];
    BOOL sel = p == pPane->GetSelected();
    pDC->FillSolidRect(&r, sel ? colors->m_clrButtonSelected : colors->m_clrButtonNormal);
    pDC->Draw3dRect(&r, colors->m_clrFrameBorder, colors->m_clrFrameBorder);
    pDC->SetTextColor(colors->m_clrText);
    pDC->DrawText(p->GetTabCaption(), &r, DT_SINGLELINE | DT_VCENTER | DT_CENTER | DT_NOPREFIX);
  }
  pDC->SelectObject(old);
}

// ---- CXTPDockingPaneManager ----

IMPLEMENT_DYNAMIC(CXTPDockingPaneManager, CWnd)

BEGIN_MESSAGE_MAP(CXTPDockingPaneManager, CWnd)
ON_MESSAGE(WM_SIZEPARENT, &CXTPDockingPaneManager::OnSizeParent)
ON_WM_TIMER()
END_MESSAGE_MAP()

CXTPDockingPaneManager::CXTPDockingPaneManager() = default;

CXTPDockingPaneManager::~CXTPDockingPaneManager() {
  delete m_pLayout;
  m_pLayout = nullptr;
  delete m_pPaintManager;
  if (m_pImageManager) m_pImageManager->InternalRelease();
  if (m_hWnd) DestroyWindow();
  if (m_hWnd) Detach();
}

CXTPDockingPaneBase* CXTPDockingPaneManager::OnCreatePane(XTPDockingPaneType type, CXTPDockingPaneLayout* pLayout) {
  switch (type) {
    case xtpPaneTypeDockingPane: return new CXTPDockingPane(pLayout);
    case xtpPaneTypeTabbedContainer: return new CXTPDockingPaneTabbedContainer(pLayout);
    case xtpPaneTypeSplitterContainer: return new CXTPDockingPaneSplitterContainer(pLayout, TRUE);
    case xtpPaneTypeMiniWnd: return new CXTPDockingPaneMiniWnd(pLayout);
    case xtpPaneTypeClient: return new CXTPDockingPaneClientContainer(pLayout);
    case xtpPaneTypeAutoHidePanel: return new CXTPDockingPaneAutoHidePanel(pLayout);
  }
  return nullptr;
}

BOOL CXTPDockingPaneManager::InstallDockingPanes(CWnd* pSite, BOOL bClipChildren) {
  if (!pSite || !pSite->GetSafeHwnd()) return FALSE;
  m_pSite = pSite;
  if (!m_hWnd && !CWnd::CreateEx(0, PaneClass(), "", WS_CHILD, CRect(0, 0, 0, 0), pSite, 0)) return FALSE;
  // Last of the site's children: the bars take their room first.
  ::SetWindowPos(m_hWnd, HWND_BOTTOM, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
  if (bClipChildren) pSite->ModifyStyle(0, WS_CLIPCHILDREN);
  if (!m_pLayout) {
    m_pLayout = new CXTPDockingPaneLayout(this);
    m_pLayout->m_pClient = OnCreatePane(xtpPaneTypeClient, m_pLayout);
    m_pLayout->m_lstContainers.push_back(m_pLayout->m_pClient);
    auto* top = static_cast<CXTPDockingPaneSplitterContainer*>(OnCreatePane(xtpPaneTypeSplitterContainer, m_pLayout));
    m_pLayout->m_lstContainers.push_back(top);
    top->Insert(m_pLayout->m_pClient, 0);
    m_pLayout->m_pTopContainer = top;
  }
  RecalcFrameLayout();
  return TRUE;
}

CXTPDockingPanePaintManager* CXTPDockingPaneManager::GetPaintManager() const {
  if (!m_pPaintManager) const_cast<CXTPDockingPaneManager*>(this)->m_pPaintManager = new CXTPDockingPanePaintManager;
  return m_pPaintManager;
}

void CXTPDockingPaneManager::SetCustomTheme(CXTPDockingPanePaintManager* pTheme) {
  if (pTheme == m_pPaintManager) return;
  delete m_pPaintManager;
  m_pPaintManager = pTheme;
  RecalcFrameLayout();
}

void CXTPDockingPaneManager::SetTheme(XTPDockingPanePaintTheme theme) {
  SetCustomTheme(theme == xtpPaneThemeOffice2003 ? new CXTPDockingPaneOffice2003Theme
                                                 : new CXTPDockingPanePaintManager);
}

CXTPImageManager* CXTPDockingPaneManager::GetImageManager() const {
  return m_pImageManager ? m_pImageManager : XTPImageManager();
}

void CXTPDockingPaneManager::SetImageManager(CXTPImageManager* pImageManager) {
  if (m_pImageManager) m_pImageManager->InternalRelease();
  m_pImageManager = pImageManager;
}

void CXTPDockingPaneManager::HideClient(BOOL bHide) {
  m_bHideClient = bHide;
  RecalcFrameLayout();
}

LRESULT CXTPDockingPaneManager::NotifyOwner(UINT nCode, LPARAM lParam) {
  if (!m_pSite || !m_pSite->GetSafeHwnd()) return 0;
  return m_pSite->SendMessage(XTPWM_DOCKINGPANE_NOTIFY, nCode, lParam);
}

BOOL CXTPDockingPaneManager::NotifyAction(XTPDockingPaneAction action, CXTPDockingPane* pPane,
                                          CXTPDockingPaneBase* pContainer) {
  XTP_DOCKINGPANE_ACTION info(action);
  info.pPane = pPane;
  info.pDockContainer = pContainer;
  info.dockDirection = pPane ? pPane->m_lastDirection : xtpPaneDockLeft;
  NotifyOwner(XTP_DPN_ACTION, reinterpret_cast<LPARAM>(&info));
  return !info.bCancel;
}

CXTPDockingPaneTabbedContainer* CXTPDockingPaneManager::NewTabbedContainer() {
  auto* c = static_cast<CXTPDockingPaneTabbedContainer*>(OnCreatePane(xtpPaneTypeTabbedContainer, m_pLayout));
  m_pLayout->m_lstContainers.push_back(c);
  return c;
}

XTPDockingPaneDirection CXTPDockingPaneManager::SideOf(const CXTPDockingPaneBase* pBase) const {
  const CXTPDockingPaneBase* child = pBase;
  for (CXTPDockingPaneBase* parent = pBase ? pBase->m_pParentContainer : nullptr; parent;
       child = parent, parent = parent->m_pParentContainer) {
    auto* s = dynamic_cast<CXTPDockingPaneSplitterContainer*>(parent);
    if (!s || !s->ContainsClient()) continue;
    int mine = s->IndexOf(child), client = -1;
    for (int i = 0; i < s->GetCount(); ++i)
      if (s->GetAt(i)->ContainsClient()) client = i;
    if (mine < 0 || client < 0 || mine == client) continue;
    if (s->IsHoriz()) return mine < client ? xtpPaneDockLeft : xtpPaneDockRight;
    return mine < client ? xtpPaneDockTop : xtpPaneDockBottom;
  }
  if (auto* pane = dynamic_cast<const CXTPDockingPane*>(pBase)) return pane->m_lastDirection;
  return xtpPaneDockLeft;
}

void CXTPDockingPaneManager::RemoveContainer(CXTPDockingPaneBase* pContainer) {
  CXTPDockingPaneLayout* L = m_pLayout;
  CXTPDockingPaneBase* parent = pContainer->m_pParentContainer;
  if (auto* s = dynamic_cast<CXTPDockingPaneSplitterContainer*>(parent)) {
    s->Remove(pContainer);
    // A splitter left with one child gives its place to it.
    if (s != L->m_pTopContainer && s->GetCount() == 1) {
      CXTPDockingPaneBase* only = s->GetAt(0);
      if (auto* grand = dynamic_cast<CXTPDockingPaneSplitterContainer*>(s->m_pParentContainer)) {
        only->m_szDocking = s->m_szDocking;
        s->m_arrChildren.clear();
        grand->Replace(s, only);
        L->m_lstContainers.erase(std::remove(L->m_lstContainers.begin(), L->m_lstContainers.end(), s),
                                 L->m_lstContainers.end());
        delete s;
      }
    } else if (s == L->m_pTopContainer && s->GetCount() == 1) {
      // The top holding a single splitter takes that splitter's children.
      if (auto* inner = dynamic_cast<CXTPDockingPaneSplitterContainer*>(s->GetAt(0))) {
        s->m_bHoriz = inner->m_bHoriz;
        s->m_arrChildren.clear();
        for (CXTPDockingPaneBase* c : inner->m_arrChildren) s->Insert(c, -1);
        inner->m_arrChildren.clear();
        L->m_lstContainers.erase(std::remove(L->m_lstContainers.begin(), L->m_lstContainers.end(), inner),
                                 L->m_lstContainers.end());
        delete inner;
      }
    }
  } else if (auto* mini = dynamic_cast<CXTPDockingPaneMiniWnd*>(parent)) {
    if (mini->m_pTopContainer == pContainer) mini->m_pTopContainer = nullptr;
    L->m_lstFloating.erase(std::remove(L->m_lstFloating.begin(), L->m_lstFloating.end(), mini), L->m_lstFloating.end());
    L->m_lstContainers.erase(std::remove(L->m_lstContainers.begin(), L->m_lstContainers.end(), mini),
                             L->m_lstContainers.end());
    pContainer->m_pParentContainer = nullptr;
    if (auto* wnd = dynamic_cast<CWnd*>(pContainer); wnd && wnd->m_hWnd && m_pSite) {
      wnd->ShowWindow(SW_HIDE);
      wnd->SetParent(m_pSite);
    }
    DeleteWndObject(mini);
  }
  pContainer->m_pParentContainer = nullptr;
  if (auto* wnd = dynamic_cast<CWnd*>(pContainer); wnd && wnd->m_hWnd) wnd->ShowWindow(SW_HIDE);
  // An empty tabbed container goes; one being moved stays.
  if (pContainer->IsEmpty()) {
    L->m_lstContainers.erase(std::remove(L->m_lstContainers.begin(), L->m_lstContainers.end(), pContainer),
                             L->m_lstContainers.end());
    DeleteBase(pContainer);
  }
}

void CXTPDockingPaneManager::DetachPane(CXTPDockingPane* pPane) {
  if (!pPane || !m_pLayout) return;
  if (auto* panel = dynamic_cast<CXTPDockingPaneAutoHidePanel*>(pPane->m_pParentContainer)) {
    panel->RemovePane(pPane);
  } else if (CXTPDockingPaneTabbedContainer* c = pPane->GetParentContainer()) {
    // Slid out of a strip: the strip holds it.
    for (int d = 0; d < 4; ++d)
      if (CXTPDockingPaneAutoHidePanel* p = m_pLayout->m_pPanels[d]; p && p->m_pActivePane == pPane) {
        p->RemovePane(pPane);
        return;
      }
    if (c->GetContainer()) pPane->m_lastDirection = SideOf(c);
    if (c->GetContainer() && c->GetContainer()->GetType() == xtpPaneTypeMiniWnd) {
      CRect r;
      static_cast<CXTPDockingPaneMiniWnd*>(c->GetContainer())->GetWindowRect(&r);
      pPane->m_rcFloating = r;
    }
    c->RemovePane(pPane);
    if (c->IsEmpty()) RemoveContainer(c);
    else if (auto* mini = dynamic_cast<CXTPDockingPaneMiniWnd*>(c->GetContainer())) mini->InvalidatePane(TRUE);
  }
  pPane->m_pParentContainer = nullptr;
  if (pPane->m_hwndChild && ::IsWindow(pPane->m_hwndChild)) ::ShowWindow(pPane->m_hwndChild, SW_HIDE);
}

void CXTPDockingPaneManager::InsertContainer(CXTPDockingPaneBase* pContainer, XTPDockingPaneDirection direction,
                                             CXTPDockingPaneBase* pNeighbour) {
  CXTPDockingPaneLayout* L = m_pLayout;
  BOOL horiz = IsHorizontalSide(direction);
  BOOL before = direction == xtpPaneDockLeft || direction == xtpPaneDockTop;
  auto newSplitter = [&](BOOL h) {
    auto* s = static_cast<CXTPDockingPaneSplitterContainer*>(OnCreatePane(xtpPaneTypeSplitterContainer, L));
    s->m_bHoriz = h;
    L->m_lstContainers.push_back(s);
    return s;
  };
  // A pane as neighbour means its container, when that is docked.
  if (auto* pane = dynamic_cast<CXTPDockingPane*>(pNeighbour)) pNeighbour = pane->GetParentContainer();
  if (pNeighbour && (!pNeighbour->m_pParentContainer ||
                     pNeighbour->m_pParentContainer->GetType() != xtpPaneTypeSplitterContainer))
    pNeighbour = nullptr;
  if (!pNeighbour) {
    CXTPDockingPaneSplitterContainer* top = L->m_pTopContainer;
    if (top->m_bHoriz == horiz || top->GetCount() == 1) {
      top->m_bHoriz = horiz;
      top->Insert(pContainer, before ? 0 : -1);
    } else {
      CXTPDockingPaneSplitterContainer* s = newSplitter(horiz);
      s->Insert(before ? pContainer : top, -1);
      s->Insert(before ? top : pContainer, -1);
      L->m_pTopContainer = s;
    }
    return;
  }
  auto* parent = static_cast<CXTPDockingPaneSplitterContainer*>(pNeighbour->m_pParentContainer);
  if (parent->m_bHoriz == horiz || parent->GetCount() == 1) {
    parent->m_bHoriz = horiz;
    int at = parent->IndexOf(pNeighbour);
    parent->Insert(pContainer, before ? at : at + 1);
    return;
  }
  // Across the neighbour's splitter: the neighbour's place splits.
  CXTPDockingPaneSplitterContainer* s = newSplitter(horiz);
  s->m_szDocking = pNeighbour->m_szDocking;
  parent->Replace(pNeighbour, s);
  s->Insert(before ? pContainer : pNeighbour, -1);
  s->Insert(before ? pNeighbour : pContainer, -1);
}

CXTPDockingPane* CXTPDockingPaneManager::CreatePane(UINT nID, CRect rc, XTPDockingPaneDirection direction,
                                                    CXTPDockingPaneBase* pNeighbour) {
  if (!m_pLayout) return nullptr;
  auto* pane = dynamic_cast<CXTPDockingPane*>(OnCreatePane(xtpPaneTypeDockingPane, m_pLayout));
  if (!pane) return nullptr;
  pane->m_nID = int(nID);
  pane->m_dwOptions = m_dwDefaultPaneOptions;
  pane->m_szDocking = CSize(std::max<int>(1, rc.Width()), std::max<int>(1, rc.Height()));
  pane->m_lastDirection = direction;
  CString title;
  if (title.LoadString(nID)) {
    CString part;
    AfxExtractSubString(part, title, 0);
    pane->m_strTitle = part;
  }
  m_pLayout->m_lstPanes.push_back(pane);
  DockPane(pane, direction, pNeighbour);
  return pane;
}

void CXTPDockingPaneManager::DockPane(CXTPDockingPaneBase* pPane, XTPDockingPaneDirection direction,
                                      CXTPDockingPaneBase* pNeighbour) {
  if (!pPane || !m_pLayout) return;
  CXTPDockingPaneTabbedContainer* c;
  CXTPDockingPane* select = nullptr;
  if (auto* pane = dynamic_cast<CXTPDockingPane*>(pPane)) {
    if (pNeighbour == pane || (pNeighbour && pNeighbour == pane->GetParentContainer())) pNeighbour = nullptr;
    DetachPane(pane);
    c = NewTabbedContainer();
    c->m_szDocking = pane->m_szDocking;
    c->InsertPane(pane);
    select = pane;
  } else if ((c = dynamic_cast<CXTPDockingPaneTabbedContainer*>(pPane)) != nullptr) {
    if (pNeighbour == c) pNeighbour = nullptr;
    // Out of its place (a floating frame goes with it), kept for the new one.
    if (c->m_pParentContainer) RemoveContainer(c);
    select = c->GetSelected();
  } else {
    return;
  }
  for (int i = 0; i < c->GetItemCount(); ++i) c->GetItem(i)->m_lastDirection = direction;
  InsertContainer(c, direction, pNeighbour);
  c->ShowTitle(TRUE);
  RecalcFrameLayout();
  if (select) c->SelectPane(select, FALSE);
}

CXTPDockingPaneMiniWnd* CXTPDockingPaneManager::FloatPane(CXTPDockingPaneBase* pPane, CRect rc) {
  if (!pPane || !m_pLayout || !m_pSite) return nullptr;
  CXTPDockingPaneTabbedContainer* c = nullptr;
  CXTPDockingPane* select = nullptr;
  if (auto* pane = dynamic_cast<CXTPDockingPane*>(pPane)) {
    DetachPane(pane);
    c = NewTabbedContainer();
    c->m_szDocking = pane->m_szDocking;
    c->InsertPane(pane);
    select = pane;
  } else if ((c = dynamic_cast<CXTPDockingPaneTabbedContainer*>(pPane)) != nullptr) {
    if (c->m_pParentContainer) {
      for (int i = 0; i < c->GetItemCount(); ++i) c->GetItem(i)->m_lastDirection = SideOf(c);
      RemoveContainer(c);
    }
    select = c->GetSelected();
  } else {
    return nullptr;
  }
  auto* mini = static_cast<CXTPDockingPaneMiniWnd*>(OnCreatePane(xtpPaneTypeMiniWnd, m_pLayout));
  m_pLayout->m_lstContainers.push_back(mini);
  m_pLayout->m_lstFloating.push_back(mini);
  HWND owner = ::GetAncestor(m_pSite->m_hWnd, GA_ROOT);
  if (!mini->CreateEx(WS_EX_TOOLWINDOW, nullptr, select ? LPCTSTR(select->GetTitle()) : "",
                      WS_POPUP | WS_CAPTION | WS_SYSMENU | MFS_THICKFRAME | WS_CLIPCHILDREN, rc,
                      CWnd::FromHandle(owner), 0)) {
    return nullptr;
  }
  mini->m_pTopContainer = c;
  c->m_pParentContainer = mini;
  c->ShowTitle(FALSE);
  mini->RecalcLayout();
  mini->ShowWindow(SW_SHOWNA);
  if (select) c->SelectPane(select, FALSE);
  mini->InvalidatePane(TRUE);
  RecalcFrameLayout();
  return mini;
}

void CXTPDockingPaneManager::AttachPane(CXTPDockingPaneBase* pPane, CXTPDockingPaneBase* pNeighbour) {
  auto* pane = dynamic_cast<CXTPDockingPane*>(pPane);
  CXTPDockingPaneTabbedContainer* target = dynamic_cast<CXTPDockingPaneTabbedContainer*>(pNeighbour);
  if (!target)
    if (auto* np = dynamic_cast<CXTPDockingPane*>(pNeighbour)) target = np->GetParentContainer();
  if (!pane || !target || pane->GetParentContainer() == target) return;
  DetachPane(pane);
  target->InsertPane(pane);
  target->SelectPane(pane, FALSE);
  RecalcFrameLayout();
}

void CXTPDockingPaneManager::OnPaneShown(CXTPDockingPane* pPane, BOOL bSetFocus) {
  if (!pPane->m_hwndChild || !::IsWindow(pPane->m_hwndChild))
    NotifyOwner(XTP_DPN_SHOWWINDOW, reinterpret_cast<LPARAM>(pPane));
  if (CXTPDockingPaneTabbedContainer* c = pPane->GetParentContainer()) c->PlaceChildren();
  if (bSetFocus && pPane->m_hwndChild && ::IsWindow(pPane->m_hwndChild) && ::IsWindowVisible(pPane->m_hwndChild))
    ::SetFocus(pPane->m_hwndChild);
}

void CXTPDockingPaneManager::ShowPane(int nID, BOOL bSetFocus) { ShowPane(FindPane(nID), bSetFocus); }

void CXTPDockingPaneManager::ShowPane(CXTPDockingPane* pPane, BOOL bSetFocus) {
  if (!pPane || !m_pLayout) return;
  if (pPane->IsClosed()) {
    // Back where it was: floating, else docked on its last side.
    if (!pPane->m_rcFloating.IsRectEmpty() && !(pPane->GetOptions() & xtpPaneNoFloatable))
      FloatPane(pPane, pPane->m_rcFloating);
    else
      DockPane(pPane, pPane->m_lastDirection, nullptr);
  }
  if (auto* panel = dynamic_cast<CXTPDockingPaneAutoHidePanel*>(pPane->m_pParentContainer)) {
    panel->ShowPane(pPane, bSetFocus);
    return;
  }
  CXTPDockingPaneTabbedContainer* c = pPane->GetParentContainer();
  if (!c) return;
  if (auto* mini = dynamic_cast<CXTPDockingPaneMiniWnd*>(c->GetContainer())) {
    if (!mini->IsWindowVisible()) mini->ShowWindow(SW_SHOWNA);
    mini->Expand();
  }
  c->SelectPane(pPane, bSetFocus);
}

void CXTPDockingPaneManager::HidePane(int nID) { HidePane(FindPane(nID)); }

void CXTPDockingPaneManager::HidePane(CXTPDockingPaneBase* pPane) {
  if (!pPane || !m_pLayout || !m_pSite) return;
  if (auto* c = dynamic_cast<CXTPDockingPaneTabbedContainer*>(pPane)) {
    std::vector<CXTPDockingPane*> panes = c->m_arrPanes;
    for (CXTPDockingPane* p : panes) HidePane(p);
    return;
  }
  auto* pane = dynamic_cast<CXTPDockingPane*>(pPane);
  if (!pane || (pane->GetOptions() & xtpPaneNoHideable)) return;
  if (auto* panel = dynamic_cast<CXTPDockingPaneAutoHidePanel*>(pane->m_pParentContainer)) {
    // Already in its strip: only the slid-out window goes.
    if (panel->m_pActivePane == pane) panel->CloseActiveWindow();
    return;
  }
  // A closed pane goes to the strip of its last side.
  BOOL docked = !pane->IsClosed() && !pane->IsFloating();
  XTPDockingPaneDirection side = docked ? SideOf(pane->GetParentContainer()) : pane->m_lastDirection;
  if (docked) pane->m_szDocking = pane->GetParentContainer()->m_szDocking;
  DetachPane(pane);
  pane->m_lastDirection = side;
  CXTPDockingPaneAutoHidePanel*& panel = m_pLayout->m_pPanels[side];
  if (!panel) {
    panel = static_cast<CXTPDockingPaneAutoHidePanel*>(OnCreatePane(xtpPaneTypeAutoHidePanel, m_pLayout));
    panel->m_direction = side;
    m_pLayout->m_lstContainers.push_back(panel);
  }
  panel->InsertPane(pane);
  RecalcFrameLayout();
}

void CXTPDockingPaneManager::ClosePane(int nID) { ClosePane(FindPane(nID)); }

void CXTPDockingPaneManager::ClosePane(CXTPDockingPane* pPane) {
  if (!pPane || pPane->IsClosed()) return;
  DetachPane(pPane);
  RecalcFrameLayout();
}

void CXTPDockingPaneManager::DestroyPane(CXTPDockingPane* pPane) {
  if (!pPane || !m_pLayout) return;
  DetachPane(pPane);
  auto& v = m_pLayout->m_lstPanes;
  v.erase(std::remove(v.begin(), v.end(), pPane), v.end());
  delete pPane;
  RecalcFrameLayout();
}

void CXTPDockingPaneManager::DestroyAll() {
  if (!m_pLayout) return;
  KillTimer(kAutoHideTimer);
  std::vector<CXTPDockingPane*> panes = m_pLayout->m_lstPanes;
  for (CXTPDockingPane* p : panes) DestroyPane(p);
  RecalcFrameLayout();
}

CXTPDockingPane* CXTPDockingPaneManager::FindPane(int nID) const {
  if (!m_pLayout) return nullptr;
  for (CXTPDockingPane* p : m_pLayout->m_lstPanes)
    if (p->GetID() == nID) return p;
  return nullptr;
}

BOOL CXTPDockingPaneManager::IsPaneClosed(int nID) const {
  CXTPDockingPane* p = FindPane(nID);
  return !p || p->IsClosed();
}

BOOL CXTPDockingPaneManager::IsPaneHidden(int nID) const {
  CXTPDockingPane* p = FindPane(nID);
  return p && p->IsHidden();
}

BOOL CXTPDockingPaneManager::IsPaneSelected(int nID) const {
  CXTPDockingPane* p = FindPane(nID);
  return p && p->IsSelected();
}

CXTPDockingPaneInfoList& CXTPDockingPaneManager::GetPaneList() const {
  static CXTPDockingPaneInfoList empty;
  return m_pLayout ? m_pLayout->m_lstPanes : empty;
}

CXTPDockingPaneBase* CXTPDockingPaneManager::GetClientPane() const {
  return m_pLayout ? m_pLayout->m_pClient : nullptr;
}

void CXTPDockingPaneManager::RecalcFrameLayout(CXTPDockingPaneBase*, BOOL bDelay) {
  if (!m_pSite || !m_pSite->GetSafeHwnd()) return;
  if (m_pSite->IsFrameWnd()) {
    auto* frame = static_cast<CFrameWnd*>(m_pSite);
    if (bDelay) frame->DelayRecalcLayout();
    else frame->RecalcLayout();
  } else {
    m_pSite->RepositionBars(0, 0xFFFF, AFX_IDW_PANE_FIRST);
  }
}

LRESULT CXTPDockingPaneManager::OnSizeParent(WPARAM, LPARAM lParam) {
  auto* layout = reinterpret_cast<AFX_SIZEPARENTPARAMS*>(lParam);
  if (!m_pLayout || !m_pSite || !layout) return 0;
  CRect rect(layout->rect);
  for (int d : {int(xtpPaneDockTop), int(xtpPaneDockBottom), int(xtpPaneDockLeft), int(xtpPaneDockRight)})
    if (CXTPDockingPaneAutoHidePanel* p = m_pLayout->m_pPanels[d]) p->LayoutSidePanel(m_pSite, rect, layout);
  m_pLayout->m_pTopContainer->OnSizeParent(m_pSite, rect, layout);
  CRect client = m_pLayout->m_pClient->GetPaneWindowRect();
  if (m_bHideClient) client = CRect(client.left, client.top, client.left, client.top);
  layout->rect = client;
  return 0;
}

void CXTPDockingPaneManager::OnTimer(UINT_PTR nIDEvent) {
  if (nIDEvent != kAutoHideTimer || !m_pLayout) {
    CWnd::OnTimer(nIDEvent);
    return;
  }
  // A slid-out pane goes back once neither the focus nor the mouse is in it
  // or its strip.
  bool any = false;
  POINT cursor{};
  ::GetCursorPos(&cursor);
  HWND focus = ::GetFocus();
  for (int d = 0; d < 4; ++d) {
    CXTPDockingPaneAutoHidePanel* p = m_pLayout->m_pPanels[d];
    if (!p || !p->m_pActiveWnd) continue;
    HWND wnd = p->m_pActiveWnd->m_hWnd;
    CRect wr, pr;
    ::GetWindowRect(wnd, &wr);
    if (p->m_hWnd) ::GetWindowRect(p->m_hWnd, &pr);
    bool inside = (focus && (focus == wnd || ::IsChild(wnd, focus))) || wr.PtInRect(cursor) ||
                  (p->m_hWnd && pr.PtInRect(cursor)) || ::GetCapture() == wnd;
    if (!inside) p->CloseActiveWindow();
    else any = true;
  }
  if (!any) KillTimer(kAutoHideTimer);
}

CXTPDockingPaneLayout* CXTPDockingPaneManager::CreateLayout() { return new CXTPDockingPaneLayout(this); }

void CXTPDockingPaneManager::GetLayout(CXTPDockingPaneLayout* pLayout) const {
  if (pLayout && m_pLayout && pLayout != m_pLayout) pLayout->m_strState = m_pLayout->GetState();
}

void CXTPDockingPaneManager::SetLayout(CXTPDockingPaneLayout* pLayout) {
  if (pLayout && m_pLayout && pLayout != m_pLayout) m_pLayout->SetState(pLayout->m_strState);
}
