// The command bars of a site: their dock bars, toolbars, menu bar, bar
// state and pop-up menus; frames with command bars.
#include <algorithm>

#include "toolkit/xt_registry.h"
#include "toolkit/xtp_commandbars.h"
#include "toolkit/xtp_track.h"
#include "ui/menu.h"

namespace {
// Window ids of the four dock bars (inside the control bar range, so the
// frame's layout reaches them).
constexpr UINT kDockBarId = 0xE820;
constexpr UINT kMenuBarId = 0xE806;

bool Horizontal(XTPBarPosition p) { return p == xtpBarTop || p == xtpBarBottom; }
}  // namespace

// ---- CXTPDockBar ----

BEGIN_MESSAGE_MAP(CXTPDockBar, CWnd)
ON_MESSAGE(WM_SIZEPARENT, &CXTPDockBar::OnSizeParent)
ON_WM_ERASEBKGND()
END_MESSAGE_MAP()

CXTPDockBar::CXTPDockBar(CXTPCommandBars* pCommandBars, XTPBarPosition position)
    : m_pCommandBars(pCommandBars), m_position(position) {}

CXTPDockBar::~CXTPDockBar() {
  for (auto& row : m_rows)
    for (CXTPToolBar* bar : row) bar->m_pDockBar = nullptr;
  if (m_hWnd) DestroyWindow();
}

void CXTPDockBar::PostNcDestroy() {}

BOOL CXTPDockBar::Contains(const CXTPToolBar* pBar) const {
  for (const auto& row : m_rows)
    if (std::find(row.begin(), row.end(), pBar) != row.end()) return TRUE;
  return FALSE;
}

void CXTPDockBar::RemoveCommandBar(CXTPToolBar* pBar) {
  for (auto& row : m_rows) row.erase(std::remove(row.begin(), row.end(), pBar), row.end());
  m_rows.erase(std::remove_if(m_rows.begin(), m_rows.end(), [](const auto& r) { return r.empty(); }), m_rows.end());
  if (pBar->m_pDockBar == this) pBar->m_pDockBar = nullptr;
}

void CXTPDockBar::DockCommandBar(CXTPToolBar* pBar, LPCRECT lpRect) {
  if (pBar->m_pDockBar && pBar->m_pDockBar != this) pBar->m_pDockBar->RemoveCommandBar(pBar);
  RemoveCommandBar(pBar);
  bool horz = Horizontal(m_position);
  size_t row = m_rows.size();
  int offset = 0;
  if (lpRect) {
    CRect target(*lpRect);
    ScreenToClient(&target);
    offset = horz ? target.left : target.top;
    int mid = horz ? target.CenterPoint().y : target.CenterPoint().x;
    // The row whose bars span the middle of the rectangle, else a new one
    // before or after them.
    row = m_rows.size();
    bool before = false;
    for (size_t i = 0; i < m_rows.size(); ++i) {
      int lo = 1 << 30, hi = -(1 << 30);
      for (CXTPToolBar* b : m_rows[i]) {
        if (!b->m_hWnd) continue;
        CRect r;
        b->GetWindowRect(&r);
        ScreenToClient(&r);
        lo = std::min<int>(lo, horz ? r.top : r.left);
        hi = std::max<int>(hi, horz ? r.bottom : r.right);
      }
      if (mid >= lo && mid < hi) {
        row = i;
        break;
      }
      if (i == 0 && mid < lo) {
        before = true;
        break;
      }
    }
    if (before) {
      m_rows.insert(m_rows.begin(), std::vector<CXTPToolBar*>());
      row = 0;
    }
  }
  if (row >= m_rows.size()) {
    m_rows.emplace_back();
    row = m_rows.size() - 1;
  }
  auto& bars = m_rows[row];
  pBar->m_nOffset = std::max(0, offset);
  auto at = std::find_if(bars.begin(), bars.end(), [&](CXTPToolBar* b) { return b->m_nOffset > pBar->m_nOffset; });
  bars.insert(at, pBar);
  pBar->m_pDockBar = this;
  pBar->m_barPosition = m_position;
  if (pBar->m_hWnd && ::GetParent(pBar->m_hWnd) != m_hWnd) ::SetParent(pBar->m_hWnd, m_hWnd);
  pBar->m_bLayoutDirty = TRUE;
}

LRESULT CXTPDockBar::OnSizeParent(WPARAM, LPARAM lParam) {
  auto* layout = reinterpret_cast<AFX_SIZEPARENTPARAMS*>(lParam);
  bool horz = Horizontal(m_position);
  CRect avail(layout->rect);
  int length = horz ? avail.Width() : avail.Height();
  struct Place {
    CXTPToolBar* bar;
    CRect rect;
  };
  std::vector<Place> places;
  std::vector<CXTPToolBar*> hidden;
  int total = 0;
  for (auto& row : m_rows) {
    int pos = 0, thick = 0;
    for (CXTPToolBar* bar : row) {
      if (!bar->m_bVisible) {
        hidden.push_back(bar);
        continue;
      }
      int start = std::max(pos, std::min(bar->m_nOffset, std::max(0, length - 20)));
      BOOL stretched = (bar->GetFlags() & xtpFlagStretched) != 0;
      DWORD mode = horz ? (LM_HORZ | LM_HORZDOCK) : LM_VERTDOCK;
      if (stretched) mode |= LM_STRETCH;
      CSize size = bar->CalcDockingLayout(std::max(0, length - start), mode);
      int along = horz ? size.cx : size.cy;
      if (stretched) along = std::max(0, length - start);
      int across = horz ? size.cy : size.cx;
      CRect r = horz ? CRect(start, total, start + along, total + across) : CRect(total, start, total + across, start + along);
      places.push_back({bar, r});
      pos = start + along;
      thick = std::max(thick, across);
    }
    total += thick;
  }
  CRect dock;
  switch (m_position) {
    case xtpBarTop:
      dock = CRect(avail.left, avail.top, avail.right, avail.top + total);
      layout->rect.top += total;
      break;
    case xtpBarBottom:
      dock = CRect(avail.left, avail.bottom - total, avail.right, avail.bottom);
      layout->rect.bottom -= total;
      break;
    case xtpBarLeft:
      dock = CRect(avail.left, avail.top, avail.left + total, avail.bottom);
      layout->rect.left += total;
      break;
    default:
      dock = CRect(avail.right - total, avail.top, avail.right, avail.bottom);
      layout->rect.right -= total;
      break;
  }
  if (horz) layout->sizeTotal.cy += total;
  else layout->sizeTotal.cx += total;
  if (!layout->hDWP) return 0;
  AfxRepositionWindow(layout, m_hWnd, &dock);
  for (const Place& p : places) {
    CRect old;
    p.bar->GetWindowRect(&old);
    ScreenToClient(&old);
    ::SetWindowPos(p.bar->m_hWnd, nullptr, p.rect.left, p.rect.top, p.rect.Width(), p.rect.Height(),
                   SWP_NOZORDER | SWP_NOACTIVATE | SWP_SHOWWINDOW);
    if (old == p.rect && p.bar->m_bLayoutDirty) p.bar->OnRecalcLayout();
  }
  for (CXTPToolBar* bar : hidden)
    if (bar->m_hWnd && bar->IsWindowVisible()) bar->ShowWindow(SW_HIDE);
  return 0;
}

BOOL CXTPDockBar::OnEraseBkgnd(CDC* pDC) {
  CRect rc;
  GetClientRect(&rc);
  pDC->FillSolidRect(&rc, GetXtremeColor(XPCOLOR_TOOLBAR_FACE));
  return TRUE;
}

// ---- CXTPCommandBars ----

IMPLEMENT_DYNCREATE(CXTPCommandBars, CCmdTarget)

CXTPCommandBars::CXTPCommandBars() { m_options.szIcons = CSize(16, 16); }

CXTPCommandBars::~CXTPCommandBars() {
  ClosePopups();
  RemoveAll();
  for (CXTPDockBar*& d : m_pDocks) {
    delete d;
    d = nullptr;
  }
  if (m_pImageManager) m_pImageManager->InternalRelease();
  delete m_pPaintManager;
}

CXTPCommandBars* CXTPCommandBars::CreateCommandBars() { return new CXTPCommandBars; }

void CXTPCommandBars::SetSite(CWnd* pSite) { m_pSite = pSite; }

void CXTPCommandBars::EnableDocking() {
  if (!m_pSite || !m_pSite->GetSafeHwnd()) return;
  for (int i = 0; i < 4; ++i) {
    if (m_pDocks[i]) continue;
    auto* dock = new CXTPDockBar(this, XTPBarPosition(i));
    LPCTSTR cls = AfxRegisterWndClass(0, ::LoadCursor(nullptr, IDC_ARROW));
    if (!dock->CreateEx(0, cls, nullptr, WS_CHILD | WS_VISIBLE | WS_CLIPSIBLINGS | WS_CLIPCHILDREN, CRect(0, 0, 0, 0),
                        m_pSite, kDockBarId + UINT(i))) {
      delete dock;
      continue;
    }
    // The command bars are laid out first, at the outside of the site.
    ::SetWindowPos(dock->m_hWnd, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
    m_pDocks[i] = dock;
  }
}

CXTPDockBar* CXTPCommandBars::GetDockBar(XTPBarPosition barPosition) const {
  int i = int(barPosition);
  return i >= 0 && i < 4 ? m_pDocks[i] : nullptr;
}

CXTPToolBar* CXTPCommandBars::Add(LPCTSTR strName, XTPBarPosition xtpBarPosition, CRuntimeClass* pToolbarClass) {
  if (!m_pDocks[0]) EnableDocking();
  if (!pToolbarClass) pToolbarClass = RUNTIME_CLASS(CXTPToolBar);
  CObject* obj = pToolbarClass->CreateObject();
  auto* bar = dynamic_cast<CXTPToolBar*>(obj);
  if (!bar) {
    delete obj;
    return nullptr;
  }
  bar->SetCommandBars(this);
  bar->m_strTitle = strName ? strName : "";
  // Floating bars are docked at the top here.
  XTPBarPosition pos = (xtpBarPosition >= xtpBarTop && xtpBarPosition <= xtpBarRight) ? xtpBarPosition : xtpBarTop;
  CXTPDockBar* dock = GetDockBar(pos);
  CWnd* parent = dock ? static_cast<CWnd*>(dock) : m_pSite;
  if (!parent || !bar->CWnd::Create(nullptr, bar->m_strTitle, WS_CHILD | WS_VISIBLE | WS_CLIPSIBLINGS | WS_CLIPCHILDREN,
                                    CRect(0, 0, 0, 0), parent, AFX_IDW_TOOLBAR + UINT(m_arrBars.size()))) {
    delete bar;
    return nullptr;
  }
  bar->EnableToolTips(TRUE);
  m_arrBars.push_back(bar);
  if (dock) dock->DockCommandBar(bar);
  bar->m_barPosition = pos;
  RecalcFrameLayout(TRUE);
  return bar;
}

CXTPMenuBar* CXTPCommandBars::SetMenu(LPCTSTR strName, UINT nID) {
  if (!m_pMenuBar) {
    auto* bar = static_cast<CXTPMenuBar*>(Add(strName, xtpBarTop, RUNTIME_CLASS(CXTPMenuBar)));
    if (!bar) return nullptr;
    m_pMenuBar = bar;
    bar->SetBarID(kMenuBarId);
    bar->SetDlgCtrlID(kMenuBarId);
    // The menu bar leads: first bar, first row.
    auto& bars = m_arrBars;
    bars.erase(std::remove(bars.begin(), bars.end(), bar), bars.end());
    bars.insert(bars.begin(), bar);
    if (CXTPDockBar* top = GetDockBar(xtpBarTop)) {
      top->RemoveCommandBar(bar);
      top->m_rows.insert(top->m_rows.begin(), std::vector<CXTPToolBar*>{bar});
      bar->m_pDockBar = top;
    }
  } else if (strName) {
    m_pMenuBar->SetTitle(strName);
  }
  if (nID && !m_pMenuBar->LoadMenuBar(nID)) return nullptr;
  // The menu bar takes the place of the site's window menu.
  if (m_pSite && m_pSite->GetSafeHwnd() && ::GetMenu(m_pSite->m_hWnd)) ko::xtp::RemoveWindowMenu(m_pSite->m_hWnd);
  // The frame's own menu is this one: going back to it keeps the bar.
  if (nID && m_pSite && m_pSite->IsFrameWnd()) m_pMenuBar->m_hMenuLoaded = static_cast<CFrameWnd*>(m_pSite)->GetMenuDefault();
  RecalcFrameLayout(TRUE);
  return m_pMenuBar;
}

CXTPToolBar* CXTPCommandBars::GetAt(int nIndex) const {
  return nIndex >= 0 && nIndex < GetCount() ? m_arrBars[size_t(nIndex)] : nullptr;
}

CXTPToolBar* CXTPCommandBars::GetToolBar(UINT nBarID) const {
  for (CXTPToolBar* bar : m_arrBars)
    if (bar->GetBarID() == nBarID) return bar;
  return nullptr;
}

void CXTPCommandBars::Remove(CXTPToolBar* pToolBar) {
  auto it = std::find(m_arrBars.begin(), m_arrBars.end(), pToolBar);
  if (it == m_arrBars.end()) return;
  m_arrBars.erase(it);
  if (m_pMenuBar == pToolBar) m_pMenuBar = nullptr;
  if (pToolBar->m_pDockBar) pToolBar->m_pDockBar->RemoveCommandBar(pToolBar);
  pToolBar->m_pCommandBars = nullptr;
  if (pToolBar->m_hWnd) pToolBar->DestroyWindow();
  pToolBar->InternalRelease();
  RecalcFrameLayout(TRUE);
}

void CXTPCommandBars::RemoveAll() {
  while (!m_arrBars.empty()) Remove(m_arrBars.back());
}

CXTPControl* CXTPCommandBars::FindControl(XTPControlType type, UINT nId, BOOL bVisible, BOOL bRecursive) const {
  for (CXTPToolBar* bar : m_arrBars) {
    if (bVisible && !bar->IsVisible()) continue;
    if (CXTPControl* c = bar->FindControl(type, int(nId), bVisible, bRecursive)) return c;
  }
  return nullptr;
}

BOOL CXTPCommandBars::DockCommandBar(CXTPToolBar* pBar, LPRECT lpRect, CXTPDockBar* pDockBar) {
  if (!pBar || !pDockBar) return FALSE;
  pDockBar->DockCommandBar(pBar, lpRect);
  RecalcFrameLayout();
  return TRUE;
}

BOOL CXTPCommandBars::DockCommandBar(CXTPToolBar* pBar, XTPBarPosition xtpBarPosition) {
  return DockCommandBar(pBar, nullptr, GetDockBar(xtpBarPosition));
}

void CXTPCommandBars::RecalcFrameLayout(BOOL bDelay) {
  if (!m_pSite || !m_pSite->GetSafeHwnd()) return;
  if (m_pSite->IsFrameWnd()) {
    auto* frame = static_cast<CFrameWnd*>(m_pSite);
    if (bDelay) frame->DelayRecalcLayout(FALSE);
    else frame->RecalcLayout(FALSE);
  } else {
    m_pSite->RepositionBars(AFX_IDW_CONTROLBAR_FIRST, AFX_IDW_CONTROLBAR_LAST, 0);
  }
  for (CXTPToolBar* bar : m_arrBars)
    if (bar->m_hWnd) bar->Invalidate(FALSE);
}

void CXTPCommandBars::RedrawCommandBars() {
  for (CXTPToolBar* bar : m_arrBars) bar->RedrawBar();
}

void CXTPCommandBars::UpdateCommandBars() const {
  for (CXTPToolBar* bar : m_arrBars)
    if (bar->IsVisible()) bar->OnUpdateCmdUI();
}

CXTPImageManager* CXTPCommandBars::GetImageManager() const {
  return m_pImageManager ? m_pImageManager : XTPImageManager();
}

void CXTPCommandBars::SetImageManager(CXTPImageManager* pImageManager) {
  if (pImageManager == m_pImageManager) return;
  if (m_pImageManager) m_pImageManager->InternalRelease();
  m_pImageManager = pImageManager;
  RedrawCommandBars();
}

CXTPPaintManager* CXTPCommandBars::GetPaintManager() const {
  return m_pPaintManager ? m_pPaintManager : XTPPaintManager();
}

void CXTPCommandBars::SetPaintManager(CXTPPaintManager* pPaintManager) {
  if (pPaintManager == m_pPaintManager) return;
  delete m_pPaintManager;
  m_pPaintManager = pPaintManager;
  RecalcFrameLayout(TRUE);
}

void CXTPCommandBars::SetTheme(XTPPaintTheme paintTheme) { CXTPPaintManager::SetTheme(paintTheme); }

void CXTPToolTipContext::SetFont(CFont* pFont) {
  if (pFont && pFont->GetSafeHandle()) ::GetObject(pFont->GetSafeHandle(), sizeof m_lf, &m_lf);
}

// ---- Bar state ----

void CXTPCommandBars::SaveBarState(LPCTSTR lpszProfileName, BOOL) {
  if (!lpszProfileName) return;
  CXTRegistryManager reg;
  CString summary;
  summary.Format("%s-Summary", lpszProfileName);
  reg.WriteProfileInt(summary, "Bars", GetCount());
  for (int i = 0; i < GetCount(); ++i) {
    CXTPToolBar* bar = GetAt(i);
    CString section;
    section.Format("%s-Bar%d", lpszProfileName, i);
    int row = 0;
    if (CXTPDockBar* dock = bar->m_pDockBar)
      for (int r = 0; r < dock->GetRowCount(); ++r)
        if (std::find(dock->m_rows[size_t(r)].begin(), dock->m_rows[size_t(r)].end(), bar) !=
            dock->m_rows[size_t(r)].end())
          row = r;
    reg.WriteProfileInt(section, "BarID", int(bar->GetBarID()));
    reg.WriteProfileInt(section, "Visible", bar->m_bVisible ? 1 : 0);
    reg.WriteProfileInt(section, "Position", int(bar->GetPosition()));
    reg.WriteProfileInt(section, "Row", row);
    reg.WriteProfileInt(section, "Offset", bar->m_nOffset);
    reg.WriteProfileString(section, "Title", bar->GetTitle());
  }
}

void CXTPCommandBars::LoadBarState(LPCTSTR lpszProfileName, BOOL) {
  if (!lpszProfileName) return;
  CXTRegistryManager reg;
  CString summary;
  summary.Format("%s-Summary", lpszProfileName);
  int n = int(reg.GetProfileInt(summary, "Bars", -1));
  if (n < 0) return;
  struct Saved {
    CXTPToolBar* bar;
    int position, row, offset, visible;
  };
  std::vector<Saved> saved;
  for (int i = 0; i < n; ++i) {
    CString section;
    section.Format("%s-Bar%d", lpszProfileName, i);
    UINT id = reg.GetProfileInt(section, "BarID", 0);
    CXTPToolBar* bar = id ? GetToolBar(id) : nullptr;
    if (!bar) {
      // A bar without an id is found by its title.
      CString title = reg.GetProfileString(section, "Title", "");
      for (CXTPToolBar* b : m_arrBars)
        if (b->GetBarID() == 0 && b->GetTitle() == title) bar = b;
    }
    if (!bar) continue;
    saved.push_back({bar, int(reg.GetProfileInt(section, "Position", int(xtpBarTop))),
                     int(reg.GetProfileInt(section, "Row", 0)), int(reg.GetProfileInt(section, "Offset", 0)),
                     int(reg.GetProfileInt(section, "Visible", 1))});
  }
  // Rows are rebuilt side by side in their saved order.
  for (const Saved& s : saved)
    if (s.bar->m_pDockBar) s.bar->m_pDockBar->RemoveCommandBar(s.bar);
  std::stable_sort(saved.begin(), saved.end(), [](const Saved& a, const Saved& b) {
    return a.position != b.position ? a.position < b.position : a.row != b.row ? a.row < b.row : a.offset < b.offset;
  });
  for (const Saved& s : saved) {
    CXTPDockBar* dock = GetDockBar(XTPBarPosition(std::clamp(s.position, 0, 3)));
    if (!dock) continue;
    while (dock->GetRowCount() <= s.row) dock->m_rows.emplace_back();
    auto& row = dock->m_rows[size_t(s.row)];
    s.bar->m_nOffset = s.offset;
    row.push_back(s.bar);
    s.bar->m_pDockBar = dock;
    s.bar->m_barPosition = dock->GetPosition();
    if (s.bar->m_hWnd && ::GetParent(s.bar->m_hWnd) != dock->m_hWnd) ::SetParent(s.bar->m_hWnd, dock->m_hWnd);
    s.bar->m_bVisible = s.visible != 0;
    if (s.bar->m_hWnd) s.bar->ShowWindow(s.visible ? SW_SHOWNA : SW_HIDE);
  }
  for (CXTPDockBar* dock : m_pDocks)
    if (dock)
      dock->m_rows.erase(std::remove_if(dock->m_rows.begin(), dock->m_rows.end(), [](const auto& r) { return r.empty(); }),
                         dock->m_rows.end());
  RecalcFrameLayout();
}

// ---- Pop-up menus ----

UINT CXTPCommandBars::TrackPopupMenu(CXTPPopupBar* pPopup, UINT nFlags, int x, int y, CWnd* pWnd, LPCRECT rcExclude,
                                     CWnd* pWndOwner) {
  if (!pPopup) return 0;
  CWnd* owner = pWndOwner ? pWndOwner : pWnd;
  return ko::xtp::TrackPopup(pPopup, nFlags, x, y, rcExclude, owner, nullptr);
}

namespace ko::xtp {

void RemoveWindowMenu(HWND hwnd) {
  ::SetMenu(hwnd, nullptr);
  // The client area grew: everything in it is drawn again, the frame first.
  if (::IsWindowVisible(hwnd))
    ::RedrawWindow(hwnd, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_FRAME | RDW_ALLCHILDREN | RDW_UPDATENOW);
}

void FillFromMenu(CXTPCommandBar* bar, CXTPCommandBars* bars, HMENU menu) {
  CXTPControls* controls = bar->GetControls();
  BOOL group = FALSE;
  for (int i = 0, n = ::GetMenuItemCount(menu); i < n; ++i) {
    char text[512] = {0};
    MENUITEMINFO mii{};
    mii.cbSize = sizeof mii;
    mii.fMask = MIIM_FTYPE | MIIM_STATE | MIIM_ID | MIIM_SUBMENU | MIIM_STRING;
    mii.dwTypeData = text;
    mii.cch = sizeof text - 1;
    if (!::GetMenuItemInfo(menu, UINT(i), TRUE, &mii)) continue;
    if (mii.fType & MFT_SEPARATOR) {
      group = TRUE;
      continue;
    }
    CString caption = text, shortcut;
    int tab = caption.Find('\t');
    if (tab >= 0) {
      shortcut = caption.Mid(tab + 1);
      caption = caption.Left(tab);
    }
    CXTPControl* c;
    if (mii.hSubMenu) {
      auto* popup = CXTPControlPopup::CreateControlPopup(xtpControlPopup);
      CXTPPopupBar* sub = CXTPPopupBar::CreatePopupBar(bars);
      FillFromMenu(sub, bars, mii.hSubMenu);
      popup->SetCommandBar(sub);
      c = controls->Add(popup, 0, caption);
    } else {
      c = controls->Add(xtpControlButton, int(mii.wID), caption);
    }
    if (!c) continue;
    c->SetShortcutText(shortcut);
    if (mii.fState & MFS_CHECKED) c->SetChecked(TRUE);
    if (mii.fState & MFS_DISABLED) c->SetEnabled(FALSE);
    if (mii.fState & MFS_DEFAULT) c->SetItemDefault(TRUE);
    if (group) c->SetBeginGroup(TRUE);
    group = FALSE;
  }
}

}  // namespace ko::xtp

UINT CXTPCommandBars::TrackPopupMenu(CMenu* pMenu, UINT nFlags, int x, int y, CWnd* pWnd, LPCRECT rcExclude,
                                     CWnd* pWndOwner, CXTPCommandBars* pCommandBars) {
  if (!pMenu || !pMenu->m_hMenu) return 0;
  CXTPPopupBar* popup = CXTPPopupBar::CreatePopupBar(pCommandBars);
  ko::xtp::FillFromMenu(popup, pCommandBars, pMenu->m_hMenu);
  CWnd* owner = pWndOwner ? pWndOwner : pWnd;
  UINT result = ko::xtp::TrackPopup(popup, nFlags, x, y, rcExclude, owner, pMenu->m_hMenu);
  popup->InternalRelease();
  return result;
}

void CXTPCommandBars::ClosePopups() const { ko::xtp::EndTracking(0); }

BOOL CXTPCommandBars::PreTranslateFrameMessage(MSG* pMsg) {
  // Alt and a menu letter open that menu.
  if (pMsg->message == WM_SYSKEYDOWN && m_pMenuBar && m_pMenuBar->IsVisible()) {
    UINT key = UINT(pMsg->wParam);
    if ((key >= 'A' && key <= 'Z') || (key >= '0' && key <= '9')) {
      for (int i = 0; i < m_pMenuBar->GetControlCount(); ++i) {
        CXTPControl* c = m_pMenuBar->GetControl(i);
        CString cap = c->GetCaption();
        int amp = cap.Find('&');
        if (c->IsVisible() && c->GetEnabled() && amp >= 0 && amp + 1 < cap.GetLength() &&
            UINT(toupper(static_cast<unsigned char>(cap[amp + 1]))) == key) {
          c->OnClick(TRUE);
          return TRUE;
        }
      }
    }
  }
  return FALSE;
}

// ---- Sites ----

CXTPCommandBarsSiteBase::~CXTPCommandBarsSiteBase() { DestroyCommandBars(); }

BOOL CXTPCommandBarsSiteBase::InitCommandBars(CRuntimeClass* pCommandBarsClass) {
  if (m_pCommandBars) return TRUE;
  if (!pCommandBarsClass) pCommandBarsClass = RUNTIME_CLASS(CXTPCommandBars);
  CObject* obj = pCommandBarsClass->CreateObject();
  auto* bars = dynamic_cast<CXTPCommandBars*>(obj);
  if (!bars) {
    delete obj;
    return FALSE;
  }
  m_pCommandBars = bars;
  bars->SetSite(GetSiteWnd());
  bars->EnableDocking();
  return TRUE;
}

void CXTPCommandBarsSiteBase::LoadCommandBars(LPCTSTR lpszProfileName, BOOL bSilent) {
  if (m_pCommandBars) m_pCommandBars->LoadBarState(lpszProfileName, bSilent);
}

void CXTPCommandBarsSiteBase::SaveCommandBars(LPCTSTR lpszProfileName) {
  if (m_pCommandBars) m_pCommandBars->SaveBarState(lpszProfileName);
}

void CXTPCommandBarsSiteBase::DestroyCommandBars() {
  delete m_pCommandBars;
  m_pCommandBars = nullptr;
}

IMPLEMENT_DYNCREATE(CXTPFrameWnd, CFrameWnd)
BEGIN_MESSAGE_MAP(CXTPFrameWnd, CFrameWnd)
ON_WM_DESTROY()
END_MESSAGE_MAP()

CXTPFrameWnd::CXTPFrameWnd() = default;
CXTPFrameWnd::~CXTPFrameWnd() = default;

BOOL CXTPFrameWnd::PreTranslateMessage(MSG* pMsg) {
  if (m_pCommandBars && m_pCommandBars->PreTranslateFrameMessage(pMsg)) return TRUE;
  return CFrameWnd::PreTranslateMessage(pMsg);
}

// The bars' windows go with the frame's; the bars themselves go with the
// frame object (CXTPCommandBarsSiteBase).
void CXTPFrameWnd::OnDestroy() {
  if (m_pCommandBars) m_pCommandBars->ClosePopups();
  CFrameWnd::OnDestroy();
}

IMPLEMENT_DYNCREATE(CXTPMDIFrameWnd, CMDIFrameWnd)
BEGIN_MESSAGE_MAP(CXTPMDIFrameWnd, CMDIFrameWnd)
ON_WM_DESTROY()
END_MESSAGE_MAP()

CXTPMDIFrameWnd::CXTPMDIFrameWnd() = default;
CXTPMDIFrameWnd::~CXTPMDIFrameWnd() = default;

BOOL CXTPMDIFrameWnd::PreTranslateMessage(MSG* pMsg) {
  if (m_pCommandBars && m_pCommandBars->PreTranslateFrameMessage(pMsg)) return TRUE;
  return CMDIFrameWnd::PreTranslateMessage(pMsg);
}

void CXTPMDIFrameWnd::OnDestroy() {
  if (m_pCommandBars) m_pCommandBars->ClosePopups();
  if (m_wndClientHook.m_hWnd) m_wndClientHook.UnsubclassWindow();
  CMDIFrameWnd::OnDestroy();
}

BOOL CXTPMDIFrameWnd::CreateClient(LPCREATESTRUCT lpCreateStruct, CMenu* pWindowMenu) {
  if (!CMDIFrameWnd::CreateClient(lpCreateStruct, pWindowMenu)) return FALSE;
  m_wndClientHook.m_pFrame = this;
  m_wndClientHook.SubclassWindow(m_hWndMDIClient);
  return TRUE;
}

LRESULT CXTPMDIClientHook::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
  LRESULT r = CWnd::WindowProc(message, wParam, lParam);
  if (message != WM_MDISETMENU || !m_pFrame) return r;
  // The menu of the active document shows in the menu bar, not as the
  // frame's window menu.
  CXTPCommandBars* bars = m_pFrame->GetCommandBars();
  CXTPMenuBar* menuBar = bars ? bars->GetMenuBar() : nullptr;
  if (!menuBar) return r;
  if (::GetMenu(m_pFrame->m_hWnd)) ko::xtp::RemoveWindowMenu(m_pFrame->m_hWnd);
  if (HMENU menu = reinterpret_cast<HMENU>(wParam); menu && menu != menuBar->GetLoadedMenu())
    menuBar->LoadMenu(CMenu::FromHandle(menu), TRUE);
  return r;
}
