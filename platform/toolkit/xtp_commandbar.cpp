// Command bars: the bar window, toolbars, the menu bar, pop-up bars and the
// menu loop that tracks pop-ups.
#include <algorithm>

#include "toolkit/xtp_commandbars.h"
#include "toolkit/xtp_controls_edit.h"
#include "toolkit/xtp_track.h"
#include "ui/modal.h"
#include "ui/resource_formats.h"

namespace {

constexpr int kSeparator = 6;
constexpr int kChevron = 13;

LPCTSTR BarClass() {
  static LPCTSTR cls = AfxRegisterWndClass(CS_DBLCLKS, ::LoadCursor(nullptr, IDC_ARROW));
  return cls;
}

LPCTSTR PopupClass() {
  static LPCTSTR cls = AfxRegisterWndClass(CS_DBLCLKS | CS_SAVEBITS, ::LoadCursor(nullptr, IDC_ARROW));
  return cls;
}

// Updates a control's state from a command's update handler.
class CXTPControlCmdUI : public CCmdUI {
 public:
  CXTPControl* control = nullptr;
  void Enable(BOOL bOn) override {
    m_bEnableChanged = TRUE;
    control->SetEnabled(bOn);
  }
  void SetCheck(int nCheck) override { control->SetChecked(nCheck != 0); }
  void SetRadio(BOOL bOn) override { control->SetChecked(bOn); }
  void SetText(LPCTSTR lpszText) override { control->SetCaption(lpszText); }
};

bool Selectable(CXTPControl* c) {
  return c && c->IsVisible() && c->GetType() != xtpControlLabel;
}

}  // namespace

// ---- The menu loop ----

namespace ko::xtp {
namespace {

struct Session {
  CXTPCommandBar* root = nullptr;  // a menu bar or toolbar; null for context menus
  std::vector<CXTPPopupBar*> open;
  CXTPControl* chosen = nullptr;
  UINT chosenId = 0;
  bool done = false;
};
thread_local Session* t_session = nullptr;
thread_local CXTPControl* t_focused = nullptr;

bool IsSessionWindow(HWND hwnd) {
  if (!t_session) return false;
  for (HWND h = hwnd; h; h = ::GetParent(h)) {
    if (t_session->root && h == t_session->root->m_hWnd) return true;
    for (CXTPPopupBar* p : t_session->open)
      if (p->m_hWnd == h) return true;
  }
  return false;
}

void CloseAll() {
  if (!t_session) return;
  while (!t_session->open.empty()) {
    CXTPPopupBar* p = t_session->open.back();
    if (CXTPControlPopup* control = p->GetControlPopup()) control->OnSetPopup(FALSE);
    else p->SetTrackingMode(FALSE);
    if (!t_session->open.empty() && t_session->open.back() == p) t_session->open.pop_back();
  }
}

// Runs the menu loop until the session ends.
void RunLoop(Session& s) {
  while (!s.done) {
    MSG m;
    if (!::PeekMessage(&m, nullptr, 0, 0, PM_NOREMOVE)) {
      ThreadIdle(0);
      if (s.done) break;
      if (!RunModalWaitHook(nullptr)) {
        s.done = true;
        break;
      }
      if (!::PeekMessage(&m, nullptr, 0, 0, PM_NOREMOVE)) ::WaitMessage();
      continue;
    }
    if (!::GetMessage(&m, nullptr, 0, 0)) {
      ::PostQuitMessage(int(m.wParam));
      s.done = true;
      break;
    }
    switch (m.message) {
      case WM_KEYDOWN:
      case WM_SYSKEYDOWN: {
        // Keys go to the innermost pop-up, else to the root bar.
        CXTPCommandBar* target = s.open.empty() ? s.root : s.open.back();
        if (target && target->OnHookKeyDown(UINT(m.wParam), m.lParam)) continue;
        if (m.wParam == VK_ESCAPE || m.wParam == VK_MENU || m.wParam == VK_F10) {
          EndTracking(0);
          continue;
        }
        continue;
      }
      case WM_CHAR:
      case WM_SYSCHAR:
      case WM_KEYUP:
      case WM_SYSKEYUP:
        continue;
      case WM_LBUTTONDOWN:
      case WM_RBUTTONDOWN:
      case WM_MBUTTONDOWN:
      case WM_NCLBUTTONDOWN:
      case WM_NCRBUTTONDOWN:
      case WM_NCMBUTTONDOWN:
        // A click outside the menus cancels them and is not passed on.
        if (!IsSessionWindow(m.hwnd)) {
          EndTracking(0);
          continue;
        }
        break;
      default:
        break;
    }
    ProcessMessage(&m);
  }
}

}  // namespace

CXTPControl* FocusedControl() { return t_focused; }

void SetFocusedControl(CXTPControl* control) {
  CXTPControl* old = t_focused;
  t_focused = control;
  if (old && old != control) old->RedrawParent();
  if (control) control->RedrawParent();
}

void ForgetControl(CXTPControl* control) {
  if (t_focused == control) t_focused = nullptr;
  if (t_session && t_session->chosen == control) t_session->chosen = nullptr;
}

void ForgetBar(CXTPCommandBar* bar) {
  if (!t_session) return;
  if (t_session->root == bar) t_session->root = nullptr;
  auto& v = t_session->open;
  v.erase(std::remove(v.begin(), v.end(), bar), v.end());
}

bool IsTracking(CXTPCommandBar* bar) {
  if (!t_session) return false;
  if (!bar) return true;
  if (t_session->root == bar) return true;
  return std::find(t_session->open.begin(), t_session->open.end(), bar) != t_session->open.end();
}

void PopupOpened(CXTPPopupBar* popup) {
  if (t_session && std::find(t_session->open.begin(), t_session->open.end(), popup) == t_session->open.end())
    t_session->open.push_back(popup);
}

void PopupClosed(CXTPPopupBar* popup) {
  if (!t_session) return;
  auto& v = t_session->open;
  v.erase(std::remove(v.begin(), v.end(), popup), v.end());
}

CXTPPopupBar* InnermostPopup() { return t_session && !t_session->open.empty() ? t_session->open.back() : nullptr; }

void ChooseControl(CXTPControl* control) {
  if (!t_session) {
    // Outside a menu loop a keyboard choice runs at once.
    if (control) control->OnExecute();
    return;
  }
  t_session->chosen = control;
  t_session->chosenId = control ? UINT(control->GetID()) : 0;
  t_session->done = true;
}

void EndTracking(UINT command) {
  if (!t_session) return;
  t_session->chosen = nullptr;
  t_session->chosenId = command;
  t_session->done = true;
}

namespace {
// The script of a test answers a pop-up before it shows: the id of a
// control of the pop-up (0: dismissed). False when there is no answer.
bool ScriptedAnswer(HMENU menu, UINT flags, UINT* command) {
  ModalScript* script = GetModalScript();
  return script && script->OnPopupMenu(menu, flags, command);
}
}  // namespace

void TrackFromBar(CXTPCommandBar* bar, CXTPControlPopup* popup) {
  if (t_session) {
    // Another item of the same bar: switch the open pop-up.
    if (t_session->root == bar) {
      if (CXTPControlPopup* open = bar->GetOpenPopup(); open && open != popup) open->OnSetPopup(FALSE);
      popup->OnSetPopup(TRUE);
    }
    return;
  }
  UINT scripted = 0;
  if (ScriptedAnswer(nullptr, 0, &scripted)) {
    CXTPControl* c = popup->GetCommandBar() && scripted
                         ? popup->GetCommandBar()->GetControls()->FindControl(xtpControlError, int(scripted), FALSE, TRUE)
                         : nullptr;
    if (c) c->OnExecute();
    return;
  }
  Session s;
  s.root = bar;
  Session* outer = t_session;
  t_session = &s;
  bar->m_bTracking = TRUE;
  if (popup->OnSetPopup(TRUE)) RunLoop(s);
  CloseAll();
  t_session = outer;
  if (::IsWindow(bar->GetSafeHwnd())) {
    bar->m_bTracking = FALSE;
    bar->SetSelected(-1);
  }
  if (s.chosen) s.chosen->OnExecute();
}

UINT TrackPopup(CXTPPopupBar* popup, UINT flags, int x, int y, LPCRECT exclude, CWnd* owner, HMENU menu) {
  UINT result = 0;
  if (ScriptedAnswer(menu, flags, &result)) {
    if (result && !(flags & TPM_RETURNCMD) && owner && owner->GetSafeHwnd())
      owner->PostMessage(WM_COMMAND, MAKEWPARAM(result, 0), 0);
    return (flags & TPM_RETURNCMD) ? result : UINT(result != 0);
  }
  if (t_session) EndTracking(0);
  Session s;
  Session* outer = t_session;
  t_session = &s;
  popup->SetOwner(owner);
  if (flags & TPM_NONOTIFY) popup->m_bNoNotify = TRUE;
  if (popup->Popup(x, y, exclude)) RunLoop(s);
  CloseAll();
  t_session = outer;
  if (s.chosen && s.chosen->GetType() != xtpControlPopup) result = UINT(s.chosen->GetID());
  if (flags & TPM_RETURNCMD) return result;
  if (result && owner && owner->GetSafeHwnd()) owner->PostMessage(WM_COMMAND, MAKEWPARAM(result, 0), 0);
  return result != 0;
}

}  // namespace ko::xtp

// ---- CXTPCommandBar ----

IMPLEMENT_DYNCREATE(CXTPCommandBar, CWnd)

BEGIN_MESSAGE_MAP(CXTPCommandBar, CWnd)
ON_WM_PAINT()
ON_WM_ERASEBKGND()
ON_WM_MOUSEMOVE()
ON_WM_MOUSELEAVE()
ON_WM_LBUTTONDOWN()
ON_WM_LBUTTONUP()
ON_WM_LBUTTONDBLCLK()
ON_WM_RBUTTONDOWN()
ON_WM_RBUTTONUP()
ON_WM_MOUSEACTIVATE()
ON_WM_SIZE()
ON_WM_DESTROY()
ON_MESSAGE(WM_IDLEUPDATECMDUI, &CXTPCommandBar::OnIdleUpdateCmdUI)
END_MESSAGE_MAP()

CXTPCommandBar::CXTPCommandBar() : m_szIcons(0, 0), m_szButtons(0, 0) {
  m_pControls = new CXTPControls;
  m_pControls->SetParent(this);
}

CXTPCommandBar::~CXTPCommandBar() {
  ko::xtp::ForgetBar(this);
  if (m_hWnd) DestroyWindow();
  delete m_pControls;
  m_pControls = nullptr;
  delete m_pPaintManager;
  if (m_pImageManager) m_pImageManager->InternalRelease();
}

DWORD CXTPCommandBar::InternalRelease() {
  DWORD n = --m_dwRef;
  if (n == 0) {
    if (m_hWnd) DestroyWindow();
    delete this;
  }
  return n;
}

void CXTPCommandBar::PostNcDestroy() {}

void CXTPCommandBar::SetControls(CXTPControls* pControls) {
  if (pControls == m_pControls) return;
  delete m_pControls;
  m_pControls = pControls;
  if (m_pControls) {
    m_pControls->SetParent(this);
    m_pControls->SetCommandBars(m_pCommandBars);
  }
  DelayLayout();
}

CXTPControl* CXTPCommandBar::GetControl(int nIndex) const { return m_pControls ? m_pControls->GetAt(nIndex) : nullptr; }
int CXTPCommandBar::GetControlCount() const { return m_pControls ? m_pControls->GetCount() : 0; }
CXTPControl* CXTPCommandBar::FindControl(int nId) const { return m_pControls->FindControl(nId); }
CXTPControl* CXTPCommandBar::FindControl(XTPControlType type, int nId, BOOL bVisible, BOOL bRecursive) const {
  return m_pControls->FindControl(type, nId, bVisible, bRecursive);
}

BOOL CXTPCommandBar::SetPosition(XTPBarPosition barPosition) {
  m_barPosition = barPosition;
  DelayLayout();
  return TRUE;
}

void CXTPCommandBar::SetTitle(LPCTSTR lpszTitle) {
  m_strTitle = lpszTitle;
  if (m_hWnd) SetWindowText(lpszTitle);
}

void CXTPCommandBar::SetCommandBars(CXTPCommandBars* pCommandBars) {
  m_pCommandBars = pCommandBars;
  if (m_pControls) m_pControls->SetCommandBars(pCommandBars);
  for (int i = 0; i < GetControlCount(); ++i) {
    auto* popup = dynamic_cast<CXTPControlPopup*>(GetControl(i));
    if (popup && popup->GetCommandBar() && !popup->GetCommandBar()->GetCommandBars())
      popup->GetCommandBar()->SetCommandBars(pCommandBars);
  }
}

CWnd* CXTPCommandBar::GetSite() const {
  if (m_pOwner) return m_pOwner;
  if (m_pCommandBars && m_pCommandBars->GetSite()) return m_pCommandBars->GetSite();
  // A pop-up of a control goes to its parent bar's site.
  if (auto* popup = dynamic_cast<const CXTPPopupBar*>(this); popup && popup->GetControlPopup() &&
                                                              popup->GetControlPopup()->GetParent())
    return popup->GetControlPopup()->GetParent()->GetSite();
  return m_hWnd ? GetOwner() : nullptr;
}

BOOL CXTPCommandBar::IsVisible() const { return m_bVisible && m_hWnd && (GetStyle() & WS_VISIBLE); }

void CXTPCommandBar::SetVisible(BOOL bVisible) {
  m_bVisible = bVisible;
  if (m_hWnd) ShowWindow(bVisible ? SW_SHOWNA : SW_HIDE);
}

void CXTPCommandBar::SetFlags(DWORD dwFlagsAdd, DWORD dwFlagsRemove) {
  m_dwFlags = (m_dwFlags & ~dwFlagsRemove) | dwFlagsAdd;
  DelayLayout();
}

void CXTPCommandBar::EnableDocking(DWORD dwFlags) {
  m_dwFlags = (m_dwFlags & ~DWORD(xtpFlagAlignAny | xtpFlagFloating | xtpFlagHideWrap | xtpFlagStretched |
                                  xtpFlagStretchedShared)) |
              dwFlags;
  DelayLayout();
}

void CXTPCommandBar::ModifyBarStyle(DWORD dwRemove, DWORD dwAdd, BOOL bRedraw) {
  m_dwStyle = (m_dwStyle & ~dwRemove) | dwAdd;
  if (bRedraw) DelayLayout();
}

void CXTPCommandBar::ShowTextBelowIcons(BOOL bTextBelow) {
  m_bTextBelowIcons = bTextBelow;
  DelayLayout();
}

CSize CXTPCommandBar::GetIconSize() const {
  if (m_szIcons.cx > 0) return m_szIcons;
  if (m_pCommandBars && m_pCommandBars->m_options.szIcons.cx > 0) return m_pCommandBars->m_options.szIcons;
  return CSize(16, 16);
}

void CXTPCommandBar::SetIconSize(CSize size) {
  m_szIcons = size;
  DelayLayout();
}

CSize CXTPCommandBar::GetButtonSize() const {
  if (m_szButtons.cx > 0) return m_szButtons;
  CSize icons = GetIconSize();
  return CSize(icons.cx + 7, icons.cy + 6);
}

void CXTPCommandBar::SetButtonSize(CSize size) {
  m_szButtons = size;
  DelayLayout();
}

void CXTPCommandBar::SetFont(CFont* pFont, BOOL bRedraw) {
  m_fontBar.DeleteObject();
  m_bOwnFont = FALSE;
  LOGFONT lf{};
  if (pFont && pFont->GetSafeHandle() && ::GetObject(pFont->GetSafeHandle(), sizeof lf, &lf)) {
    m_fontBar.CreateFontIndirect(&lf);
    m_bOwnFont = TRUE;
  }
  if (bRedraw) DelayLayout();
}

CFont* CXTPCommandBar::GetFont() { return m_bOwnFont ? &m_fontBar : GetPaintManager()->GetRegularFont(); }

CXTPPaintManager* CXTPCommandBar::GetPaintManager() const {
  if (m_pPaintManager) return m_pPaintManager;
  if (m_pCommandBars) return m_pCommandBars->GetPaintManager();
  return XTPPaintManager();
}

void CXTPCommandBar::SetPaintManager(CXTPPaintManager* pPaintManager) {
  if (pPaintManager == m_pPaintManager) return;
  delete m_pPaintManager;
  m_pPaintManager = pPaintManager;
  DelayLayout();
}

CXTPImageManager* CXTPCommandBar::GetImageManager() const {
  if (m_pImageManager) return m_pImageManager;
  if (m_pCommandBars) return m_pCommandBars->GetImageManager();
  return XTPImageManager();
}

void CXTPCommandBar::SetImageManager(CXTPImageManager* pImageManager) {
  if (m_pImageManager) m_pImageManager->InternalRelease();
  m_pImageManager = pImageManager;
  Redraw();
}

BOOL CXTPCommandBar::SetButtons(const UINT* pButtons, int nCount) {
  m_pControls->RemoveAll();
  BOOL group = FALSE;
  for (int i = 0; i < nCount; ++i) {
    if (pButtons[i] == 0) {
      group = TRUE;
      continue;
    }
    // The site may supply the control or change its type and style.
    XTP_COMMANDBARS_CREATECONTROL request;
    request.nID = pButtons[i];
    request.bToolBar = TRUE;
    request.nIndex = m_pControls->GetCount();
    CString s;
    if (s.LoadString(pButtons[i])) AfxExtractSubString(request.strCaption, s, 1);
    if (request.strCaption.IsEmpty()) request.strCaption = s;
    CXTPControl* made = ko::xtp::CreateControlFor(this, request);
    CXTPControl* c = made ? m_pControls->Add(made, int(pButtons[i])) : nullptr;
    if (c && group) c->SetBeginGroup(TRUE);
    group = FALSE;
  }
  DelayLayout();
  return TRUE;
}

BOOL CXTPCommandBar::LoadToolBar(UINT nIDResource, BOOL bLoadIcons) {
  ko::ToolbarResource tb;
  if (!ko::LoadToolbarResource(nullptr, MAKEINTRESOURCE(nIDResource), &tb)) return FALSE;
  std::vector<UINT> ids(tb.items.begin(), tb.items.end());
  SetButtons(ids.data(), int(ids.size()));
  if (bLoadIcons) GetImageManager()->SetIcons(nIDResource);
  if (tb.width > 0) m_szIcons = CSize(tb.width, tb.height);
  m_nBarID = nIDResource;
  DelayLayout();
  return TRUE;
}

// ---- Layout ----

CSize CXTPCommandBar::LayoutControls(CDC* pDC, int nLength, BOOL bHorz, BOOL bCommit) {
  CXTPPaintManager* pm = GetPaintManager();
  CRect borders = pm->GetCommandBarBorders(this);
  CSize gripper = pm->DrawCommandBarGripper(pDC, this, FALSE);
  BOOL popup = m_barType == xtpBarTypePopup;
  BOOL hideWrap = (m_dwFlags & xtpFlagHideWrap) || m_barType == xtpBarTypeMenuBar;
  int n = GetControlCount();
  std::vector<CSize> sizes(static_cast<size_t>(n));
  std::vector<bool> shown(static_cast<size_t>(n), false);
  int thickness = 0;
  for (int i = 0; i < n; ++i) {
    CXTPControl* c = GetControl(i);
    if (!c->IsVisible(xtpHideWrap)) continue;
    shown[size_t(i)] = true;
    sizes[size_t(i)] = c->GetSize(pDC);
    thickness = std::max<int>(thickness, popup ? int(sizes[size_t(i)].cx) : (bHorz ? sizes[size_t(i)].cy : sizes[size_t(i)].cx));
  }
  if (thickness == 0) thickness = popup ? 100 : (bHorz ? GetButtonSize().cy : GetButtonSize().cx);

  std::vector<CRect> rects(static_cast<size_t>(n));
  std::vector<bool> wrapped(static_cast<size_t>(n), false);
  int pos = (bHorz && !popup ? borders.left + gripper.cx : borders.top + gripper.cy);
  int limit = nLength > 0 ? nLength - (bHorz && !popup ? borders.right : borders.bottom) : 0;
  bool first = true, overflow = false;
  for (int i = 0; i < n; ++i) {
    if (!shown[size_t(i)]) continue;
    CXTPControl* c = GetControl(i);
    if (!first && c->GetBeginGroup()) pos += kSeparator;
    int along = popup ? sizes[size_t(i)].cy : (bHorz ? sizes[size_t(i)].cx : sizes[size_t(i)].cy);
    if (!popup && hideWrap && limit > 0 && (overflow || pos + along > limit - kChevron)) {
      // Only when it really does not fit with what follows does the chevron appear.
      if (!overflow) {
        int rest = pos;
        for (int j = i; j < n; ++j)
          if (shown[size_t(j)])
            rest += (bHorz ? sizes[size_t(j)].cx : sizes[size_t(j)].cy) +
                    (j > i && GetControl(j)->GetBeginGroup() ? kSeparator : 0);
        if (rest > limit) overflow = true;
      }
      if (overflow) {
        wrapped[size_t(i)] = true;
        continue;
      }
    }
    if (popup) rects[size_t(i)] = CRect(borders.left, pos, borders.left + thickness, pos + along);
    else if (bHorz) rects[size_t(i)] = CRect(pos, borders.top, pos + along, borders.top + thickness);
    else rects[size_t(i)] = CRect(borders.left, pos, borders.left + thickness, pos + along);
    pos += along;
    first = false;
  }
  if (overflow) pos += kChevron;
  // Right-aligned controls move to the end of a stretched bar.
  BOOL stretched = (m_dwFlags & (xtpFlagStretched | xtpFlagStretchedShared)) || m_barType == xtpBarTypeMenuBar;
  if (!popup && bHorz && stretched && nLength > 0) {
    int right = nLength - borders.right - (overflow ? kChevron : 0);
    for (int i = n - 1; i >= 0; --i) {
      CXTPControl* c = GetControl(i);
      if (!shown[size_t(i)] || wrapped[size_t(i)] || !(c->GetFlags() & xtpFlagRightAlign)) continue;
      int w = rects[size_t(i)].Width();
      rects[size_t(i)] = CRect(right - w, rects[size_t(i)].top, right, rects[size_t(i)].bottom);
      right -= w;
    }
  }
  CSize size;
  if (popup) size = CSize(borders.left + thickness + borders.right, pos + borders.bottom);
  else if (bHorz) size = CSize(pos + borders.right, borders.top + thickness + borders.bottom);
  else size = CSize(borders.left + thickness + borders.right, pos + borders.bottom);
  if (!popup && stretched && nLength > 0) {
    if (bHorz) size.cx = std::max<int>(size.cx, nLength);
    else size.cy = std::max<int>(size.cy, nLength);
  }
  if (bCommit) {
    for (int i = 0; i < n; ++i) {
      CXTPControl* c = GetControl(i);
      c->SetHideFlag(xtpHideWrap, wrapped[size_t(i)]);
      c->SetRect(shown[size_t(i)] && !wrapped[size_t(i)] ? rects[size_t(i)] : CRect(0, 0, 0, 0));
      c->OnRecalcLayout();
    }
    m_szLayout = size;
    m_bLayoutDirty = FALSE;
  }
  return size;
}

CSize CXTPCommandBar::CalcDynamicLayout(int nLength, DWORD dwMode) {
  CClientDC dc(this);
  BOOL horz = (dwMode & LM_HORZ) != 0 || m_barType == xtpBarTypePopup;
  return LayoutControls(&dc, nLength, horz, (dwMode & LM_COMMIT) != 0);
}

void CXTPCommandBar::OnRecalcLayout() {
  if (!m_hWnd) return;
  CRect rc;
  GetClientRect(&rc);
  CClientDC dc(this);
  BOOL horz = m_barType == xtpBarTypePopup || m_barPosition == xtpBarTop || m_barPosition == xtpBarBottom ||
              m_barPosition == xtpBarFloating || m_barPosition == xtpBarNone;
  LayoutControls(&dc, horz ? rc.Width() : rc.Height(), horz, TRUE);
  Invalidate(FALSE);
}

void CXTPCommandBar::DelayLayout() {
  m_bLayoutDirty = TRUE;
  if (m_pCommandBars) m_pCommandBars->RecalcFrameLayout(TRUE);
  else if (m_hWnd) OnRecalcLayout();
}

void CXTPCommandBar::RedrawBar() {
  if (m_hWnd) Invalidate(FALSE);
}

void CXTPCommandBar::Redraw(LPCRECT lpRect, BOOL) {
  if (m_hWnd) InvalidateRect(lpRect, FALSE);
}

CXTPControl* CXTPCommandBar::HitTest(CPoint point) const {
  for (int i = 0; i < GetControlCount(); ++i) {
    CXTPControl* c = GetControl(i);
    if (c->IsVisible() && c->GetRect().PtInRect(point)) return c;
  }
  return nullptr;
}

void CXTPCommandBar::DrawCommandBar(CDC* pDC, CRect) {
  CXTPPaintManager* pm = GetPaintManager();
  pm->FillCommandBarEntry(pDC, this);
  pm->DrawCommandBarGripper(pDC, this, TRUE);
  CXTPFontDC font(pDC, GetFont());
  bool first = true, wrapped = false;
  for (int i = 0; i < GetControlCount(); ++i) {
    CXTPControl* c = GetControl(i);
    if (c->GetHideFlags() & xtpHideWrap) wrapped = true;
    if (!c->IsVisible()) continue;
    if (!first && c->GetBeginGroup()) pm->DrawCommandBarSeparator(pDC, this, c, TRUE);
    c->Draw(pDC);
    first = false;
  }
  if (wrapped) {
    // The chevron of the controls that did not fit.
    CRect rc;
    GetClientRect(&rc);
    CRect chevron(rc.right - kChevron - 1, rc.top + 2, rc.right - 1, rc.bottom - 2);
    COLORREF c = GetXtremeColor(XPCOLOR_TOOLBAR_TEXT);
    int cx = chevron.CenterPoint().x, cy = chevron.CenterPoint().y;
    for (int k = 0; k < 2; ++k) {
      pDC->FillSolidRect(cx - 3 + k * 4, cy - 2, 1, 1, c);
      pDC->FillSolidRect(cx - 2 + k * 4, cy - 1, 1, 1, c);
      pDC->FillSolidRect(cx - 1 + k * 4, cy, 1, 1, c);
      pDC->FillSolidRect(cx - 2 + k * 4, cy + 1, 1, 1, c);
      pDC->FillSolidRect(cx - 3 + k * 4, cy + 2, 1, 1, c);
    }
  }
}

void CXTPCommandBar::OnPaint() {
  CPaintDC dc(this);
  if (m_bLayoutDirty) OnRecalcLayout();
  CRect rc;
  GetClientRect(&rc);
  DrawCommandBar(&dc, rc);
}

BOOL CXTPCommandBar::OnEraseBkgnd(CDC*) { return TRUE; }

void CXTPCommandBar::OnSize(UINT nType, int cx, int cy) {
  CWnd::OnSize(nType, cx, cy);
  OnRecalcLayout();
}

void CXTPCommandBar::OnDestroy() {
  ko::xtp::ForgetBar(this);
  CWnd::OnDestroy();
}

// ---- Selection, clicks and keys ----

BOOL CXTPCommandBar::SetSelected(int nSelected, BOOL) {
  if (nSelected == m_nSelected) return FALSE;
  CXTPControl* old = GetControl(m_nSelected);
  m_nSelected = nSelected;
  if (old) old->OnSetSelected(FALSE);
  if (CXTPControl* c = GetControl(nSelected)) c->OnSetSelected(TRUE);
  return TRUE;
}

CXTPControlPopup* CXTPCommandBar::GetOpenPopup() const {
  for (int i = 0; i < GetControlCount(); ++i)
    if (auto* p = dynamic_cast<CXTPControlPopup*>(GetControl(i)); p && p->GetPopuped()) return p;
  return nullptr;
}

void CXTPCommandBar::ClosePopups() {
  if (CXTPControlPopup* open = GetOpenPopup()) open->OnSetPopup(FALSE);
}

void CXTPCommandBar::OnTrackLost() {
  if (ko::xtp::IsTracking(this)) ko::xtp::EndTracking(0);
  else SetTrackingMode(FALSE);
}

BOOL CXTPCommandBar::SetTrackingMode(int bMode, BOOL bSelectFirst, BOOL) {
  m_bTracking = bMode ? TRUE : FALSE;
  if (!bMode) {
    ClosePopups();
    SetSelected(-1);
  } else if (bSelectFirst) {
    for (int i = 0; i < GetControlCount(); ++i)
      if (Selectable(GetControl(i))) {
        SetSelected(i, TRUE);
        break;
      }
  }
  return TRUE;
}

void CXTPCommandBar::OnMouseMove(UINT nFlags, CPoint point) {
  if (!m_bTrackingMouse) {
    TRACKMOUSEEVENT tme{sizeof(TRACKMOUSEEVENT), TME_LEAVE, m_hWnd, 0};
    ::TrackMouseEvent(&tme);
    m_bTrackingMouse = TRUE;
  }
  if (m_nPressed >= 0) {
    // While a button is held, it shows pressed only when the mouse is over it.
    if (CXTPControl* c = GetControl(m_nPressed)) c->SetPressed(c->GetRect().PtInRect(point));
    return;
  }
  CXTPControl* hit = HitTest(point);
  if (hit && Selectable(hit)) {
    SetSelected(hit->GetIndex());
    hit->OnMouseMove(point);
  } else if (m_barType != xtpBarTypePopup && !ko::xtp::IsTracking(this)) {
    SetSelected(-1);
  }
}

void CXTPCommandBar::OnMouseLeave() {
  m_bTrackingMouse = FALSE;
  if (!ko::xtp::IsTracking(this) && m_nPressed < 0) SetSelected(-1);
  else if (m_barType == xtpBarTypePopup) {
    // Leaving a menu keeps the open sub-menu's item hot, else nothing.
    CXTPControl* c = GetSelectedControl();
    auto* p = dynamic_cast<CXTPControlPopup*>(c);
    if (!p || !p->GetPopuped()) SetSelected(-1);
  }
}

void CXTPCommandBar::OnLButtonDown(UINT, CPoint point) {
  CXTPControl* hit = HitTest(point);
  // A click elsewhere closes the open list of a combo.
  if (CXTPControlPopup* open = GetOpenPopup(); open && open != hit && !ko::xtp::IsTracking(this))
    open->OnSetPopup(FALSE);
  if (!hit) {
    CRect rc;
    GetClientRect(&rc);
    bool wrapped = false;
    for (int i = 0; i < GetControlCount(); ++i)
      if (GetControl(i)->GetHideFlags() & xtpHideWrap) wrapped = true;
    if (wrapped && point.x >= rc.right - kChevron - 1 && m_barType != xtpBarTypePopup) {
      // The overflow menu: the controls that did not fit.
      CXTPPopupBar* more = CXTPPopupBar::CreatePopupBar(m_pCommandBars);
      for (int i = 0; i < GetControlCount(); ++i) {
        CXTPControl* c = GetControl(i);
        if ((c->GetHideFlags() & ~DWORD(xtpHideWrap)) == 0 && (c->GetHideFlags() & xtpHideWrap)) {
          CXTPControl* clone = more->GetControls()->AddClone(c, -1, FALSE);
          clone->SetHideFlags(0);
        }
      }
      CPoint at(rc.right - kChevron - 1, rc.bottom);
      ClientToScreen(&at);
      ko::xtp::TrackPopup(more, TPM_LEFTALIGN, at.x, at.y, nullptr, GetSite(), nullptr);
      more->InternalRelease();
    }
    return;
  }
  if (!hit->GetEnabled() && hit->GetType() != xtpControlPopup) return;
  hit->OnClick(FALSE, point);
}

void CXTPCommandBar::OnLButtonUp(UINT, CPoint point) {
  if (m_nPressed >= 0) {
    int pressed = m_nPressed;
    m_nPressed = -1;
    if (::GetCapture() == m_hWnd) ::ReleaseCapture();
    if (CXTPControl* c = GetControl(pressed)) c->OnLButtonUp(point);
    return;
  }
  if (m_barType == xtpBarTypePopup) {
    CXTPControl* hit = HitTest(point);
    if (hit && hit->GetEnabled() && hit->GetType() != xtpControlPopup && hit->GetType() != xtpControlLabel &&
        hit->GetType() != xtpControlComboBox && hit->GetType() != xtpControlEdit)
      ko::xtp::ChooseControl(hit);
  }
}

void CXTPCommandBar::OnLButtonDblClk(UINT nFlags, CPoint point) { OnLButtonDown(nFlags, point); }

void CXTPCommandBar::OnRButtonDown(UINT nFlags, CPoint point) {
  if (CXTPControl* hit = HitTest(point); hit && hit->OnRButtonDown(point)) return;
  CWnd::OnRButtonDown(nFlags, point);
}

void CXTPCommandBar::OnRButtonUp(UINT nFlags, CPoint point) {
  // In a context menu tracked with the right button, the right button chooses too.
  if (m_barType == xtpBarTypePopup) {
    OnLButtonUp(nFlags, point);
    return;
  }
  CWnd::OnRButtonUp(nFlags, point);
}

int CXTPCommandBar::OnMouseActivate(CWnd*, UINT, UINT) { return MA_NOACTIVATE; }

int CXTPCommandBar::OnHookKeyDown(UINT nChar, LPARAM) {
  switch (nChar) {
    case VK_DOWN:
      return ProcessSpecialKey(m_barType == xtpBarTypePopup ? xtpKeyNext : xtpKeyPopup);
    case VK_UP:
      return ProcessSpecialKey(m_barType == xtpBarTypePopup ? xtpKeyPrev : xtpKeyPopup);
    case VK_RIGHT:
      return ProcessSpecialKey(m_barType == xtpBarTypePopup ? xtpKeyPopup : xtpKeyNext);
    case VK_LEFT:
      return ProcessSpecialKey(m_barType == xtpBarTypePopup ? xtpKeyBack : xtpKeyPrev);
    case VK_HOME:
      return ProcessSpecialKey(xtpKeyHome);
    case VK_END:
      return ProcessSpecialKey(xtpKeyEnd);
    case VK_ESCAPE:
      return ProcessSpecialKey(xtpKeyEscape);
    case VK_RETURN:
      return ProcessSpecialKey(xtpKeyReturn);
    default:
      break;
  }
  // A letter chooses the item whose mnemonic it is.
  if ((nChar >= 'A' && nChar <= 'Z') || (nChar >= '0' && nChar <= '9')) {
    for (int i = 0; i < GetControlCount(); ++i) {
      CXTPControl* c = GetControl(i);
      if (!Selectable(c)) continue;
      CString cap = c->GetCaption();
      int amp = cap.Find('&');
      if (amp >= 0 && amp + 1 < cap.GetLength() && toupper(static_cast<unsigned char>(cap[amp + 1])) == int(nChar)) {
        SetSelected(i, TRUE);
        ProcessSpecialKey(xtpKeyReturn);
        return TRUE;
      }
    }
  }
  return FALSE;
}

BOOL CXTPCommandBar::ProcessSpecialKey(XTPSpecialKey key) {
  int n = GetControlCount();
  auto step = [&](int from, int dir) {
    for (int k = 1; k <= n; ++k) {
      int i = ((from + dir * k) % n + n) % n;
      if (Selectable(GetControl(i))) return i;
    }
    return -1;
  };
  switch (key) {
    case xtpKeyNext:
    case xtpKeyPrev: {
      int i = step(m_nSelected < 0 ? (key == xtpKeyNext ? -1 : 0) : m_nSelected, key == xtpKeyNext ? 1 : -1);
      if (i < 0) return FALSE;
      CXTPControlPopup* open = GetOpenPopup();
      SetSelected(i, TRUE);
      if (open && m_barType != xtpBarTypePopup) {
        open->OnSetPopup(FALSE);
        if (auto* p = dynamic_cast<CXTPControlPopup*>(GetControl(i))) p->OnSetPopup(TRUE);
      }
      return TRUE;
    }
    case xtpKeyHome:
    case xtpKeyEnd: {
      int i = key == xtpKeyHome ? step(-1, 1) : step(n, -1);
      if (i >= 0) SetSelected(i, TRUE);
      return i >= 0;
    }
    case xtpKeyPopup: {
      auto* p = dynamic_cast<CXTPControlPopup*>(GetSelectedControl());
      if (!p) return FALSE;
      if (p->OnSetPopup(TRUE))
        if (auto* bar = dynamic_cast<CXTPPopupBar*>(p->GetCommandBar())) bar->SetTrackingMode(TRUE, TRUE, TRUE);
      return TRUE;
    }
    case xtpKeyReturn: {
      CXTPControl* c = GetSelectedControl();
      if (!c || !c->GetEnabled()) return FALSE;
      if (c->GetType() == xtpControlPopup) return ProcessSpecialKey(xtpKeyPopup);
      c->OnClick(TRUE);
      return TRUE;
    }
    case xtpKeyEscape:
    case xtpKeyBack:
      return FALSE;
  }
  return FALSE;
}

// ---- Command UI ----

void CXTPCommandBar::UpdateControls(CCmdTarget* pTarget, BOOL bDisableIfNoHndler) {
  if (!pTarget) return;
  CXTPControlCmdUI state;
  state.m_pOther = this;
  state.m_nIndexMax = UINT(GetControlCount());
  for (int i = 0; i < GetControlCount(); ++i) {
    CXTPControl* c = GetControl(i);
    if (c->GetID() <= 0 || (c->GetFlags() & xtpFlagManualUpdate)) continue;
    state.control = c;
    state.m_nID = UINT(c->GetID());
    state.m_nIndex = UINT(i);
    BOOL disable = bDisableIfNoHndler && c->GetType() != xtpControlPopup && c->GetType() != xtpControlCustom &&
                   c->GetType() != xtpControlLabel;
    state.DoUpdate(pTarget, disable);
  }
}

void CXTPCommandBar::OnUpdateCmdUI() {
  CWnd* site = GetSite();
  if (!site) return;
  // Commands without a handler are disabled when the target is a frame
  // (whose routing reaches every handler); another owner updates only what
  // it handles.
  BOOL disable = site->IsFrameWnd() && static_cast<CFrameWnd*>(site)->m_bAutoMenuEnable;
  if (m_pCommandBars && !m_pCommandBars->m_options.bDisableCommandIfNoHandler) disable = FALSE;
  UpdateControls(site, disable);
}

LRESULT CXTPCommandBar::OnIdleUpdateCmdUI(WPARAM, LPARAM) {
  if (IsWindowVisible() && m_barType != xtpBarTypePopup) OnUpdateCmdUI();
  return 0;
}

BOOL CXTPCommandBar::PreCreateWindow(CREATESTRUCT& cs) {
  if (!cs.lpszClass) cs.lpszClass = m_barType == xtpBarTypePopup ? PopupClass() : BarClass();
  return TRUE;
}

INT_PTR CXTPCommandBar::OnToolHitTest(CPoint point, TOOLINFO* pTI) const {
  CXTPControl* c = HitTest(point);
  if (!c || m_barType == xtpBarTypePopup || ko::xtp::IsTracking()) return -1;
  CString tip = c->GetTooltip();
  if (tip.IsEmpty()) tip = CXTPPaintManager::StripMnemonics(c->GetCaption());
  if (tip.IsEmpty()) return -1;
  if (pTI) {
    pTI->hwnd = m_hWnd;
    pTI->uId = UINT_PTR(c->GetID() > 0 ? c->GetID() : 0xFFFF);
    pTI->rect = c->GetRect();
    pTI->lpszText = strdup(tip);
  }
  return INT_PTR(pTI ? pTI->uId : c->GetID());
}

BOOL CXTPCommandBar::OnToolTipText(UINT, NMHDR*, LRESULT*) { return FALSE; }

// ---- CXTPToolBar ----

IMPLEMENT_DYNCREATE(CXTPToolBar, CXTPCommandBar)

BEGIN_MESSAGE_MAP(CXTPToolBar, CXTPCommandBar)
ON_WM_RBUTTONDOWN()
ON_MESSAGE(WM_SIZEPARENT, &CXTPToolBar::OnSizeParent)
END_MESSAGE_MAP()

CXTPToolBar::CXTPToolBar() { m_dwFlags = xtpFlagAlignAny | xtpFlagFloating | xtpFlagHideWrap; }

CXTPToolBar::~CXTPToolBar() {
  if (m_pDockBar) m_pDockBar->RemoveCommandBar(this);
  if (m_pCommandBars) {
    auto& v = m_pCommandBars->m_arrBars;
    v.erase(std::remove(v.begin(), v.end(), this), v.end());
    if (m_pCommandBars->m_pMenuBar == this) m_pCommandBars->m_pMenuBar = nullptr;
  }
}

BOOL CXTPToolBar::CreateToolBar(DWORD dwStyle, CWnd* pParentWnd, UINT nID) {
  m_dwStyle = dwStyle & CBRS_ALL;
  m_barPosition = xtpBarNone;
  DWORD style = (dwStyle & ~DWORD(CBRS_ALL)) | WS_CHILD | WS_CLIPSIBLINGS | WS_CLIPCHILDREN;
  if (!CWnd::Create(nullptr, m_strTitle, style, CRect(0, 0, 0, 0), pParentWnd, nID)) return FALSE;
  m_nBarID = nID;
  if (m_dwStyle & CBRS_TOOLTIPS) EnableToolTips(TRUE);
  OnRecalcLayout();
  return TRUE;
}

CSize CXTPToolBar::CalcDockingLayout(int nLength, DWORD dwMode, int) {
  CClientDC dc(this);
  BOOL horz = (dwMode & LM_HORZ) != 0;
  CSize size = LayoutControls(&dc, nLength, horz, (dwMode & LM_COMMIT) != 0);
  if ((dwMode & LM_STRETCH) || (m_dwFlags & xtpFlagStretched)) {
    if (horz) size.cx = std::max(int(size.cx), nLength);
    else size.cy = std::max(int(size.cy), nLength);
  }
  return size;
}

BOOL CXTPToolBar::SetPosition(XTPBarPosition barPosition) {
  if (m_pCommandBars && barPosition != m_barPosition &&
      (barPosition == xtpBarTop || barPosition == xtpBarBottom || barPosition == xtpBarLeft ||
       barPosition == xtpBarRight))
    return m_pCommandBars->DockCommandBar(this, barPosition);
  return CXTPCommandBar::SetPosition(barPosition);
}

void CXTPToolBar::SetVisible(BOOL bVisible) {
  CXTPCommandBar::SetVisible(bVisible);
  if (m_pCommandBars) m_pCommandBars->RecalcFrameLayout(FALSE);
}

void CXTPToolBar::OnRButtonDown(UINT nFlags, CPoint point) {
  if (CXTPControl* hit = HitTest(point); hit && hit->OnRButtonDown(point)) return;
  if (!m_bContextMenuPresent || !m_pCommandBars) return;
  // The bars of the site, checked when shown: choosing one shows or hides it.
  CXTPPopupBar* menu = CXTPPopupBar::CreatePopupBar(m_pCommandBars);
  for (int i = 0; i < m_pCommandBars->GetCount(); ++i) {
    CXTPToolBar* bar = m_pCommandBars->GetAt(i);
    if (bar->GetType() == xtpBarTypeMenuBar || !bar->IsCloseable()) continue;
    CXTPControl* c = menu->GetControls()->Add(xtpControlButton, 0xE900 + i, bar->GetTitle());
    c->SetChecked(bar->IsVisible());
    c->SetFlags(xtpFlagManualUpdate);
  }
  ClientToScreen(&point);
  UINT cmd = ko::xtp::TrackPopup(menu, TPM_RETURNCMD | TPM_NONOTIFY, point.x, point.y, nullptr, GetSite(), nullptr);
  menu->InternalRelease();
  if (cmd >= 0xE900) {
    if (CXTPToolBar* bar = m_pCommandBars->GetAt(int(cmd - 0xE900))) bar->SetVisible(!bar->IsVisible());
  }
}

LRESULT CXTPToolBar::OnSizeParent(WPARAM, LPARAM lParam) {
  // A toolbar of its own in a dialog or frame takes a row at its side.
  if (m_pDockBar || !IsWindowVisible()) return 0;
  auto* layout = reinterpret_cast<AFX_SIZEPARENTPARAMS*>(lParam);
  CRect rect(layout->rect);
  BOOL vert = (m_dwStyle & CBRS_ORIENT_VERT) != 0;
  CSize size = CalcDockingLayout(vert ? rect.Height() : rect.Width(), vert ? LM_VERTDOCK : (LM_HORZ | LM_HORZDOCK));
  if (vert) {
    size.cy = rect.Height();
    if (m_dwStyle & CBRS_ALIGN_RIGHT) {
      rect.left = rect.right - size.cx;
      layout->rect.right -= size.cx;
    } else {
      rect.right = rect.left + size.cx;
      layout->rect.left += size.cx;
    }
  } else {
    size.cx = rect.Width();
    if (m_dwStyle & CBRS_ALIGN_BOTTOM) {
      rect.top = rect.bottom - size.cy;
      layout->rect.bottom -= size.cy;
    } else {
      rect.bottom = rect.top + size.cy;
      layout->rect.top += size.cy;
    }
  }
  if (layout->hDWP) AfxRepositionWindow(layout, m_hWnd, &rect);
  return 0;
}

// ---- CXTPMenuBar ----

IMPLEMENT_DYNCREATE(CXTPMenuBar, CXTPToolBar)

CXTPMenuBar::CXTPMenuBar() {
  m_barType = xtpBarTypeMenuBar;
  m_dwFlags = xtpFlagAlignTop | xtpFlagAlignBottom | xtpFlagStretched | xtpFlagHideWrap;
  m_bCloseable = FALSE;
}

CXTPMenuBar::~CXTPMenuBar() = default;

namespace {

void FillFromTemplate(CXTPControls* controls, CXTPCommandBars* bars, const std::vector<ko::MenuTemplateItem>& items,
                      bool topLevel, CXTPCommandBar* owner) {
  bool group = false;
  for (const ko::MenuTemplateItem& item : items) {
    if (item.IsSeparator()) {
      group = true;
      continue;
    }
    CString text = item.text.c_str();
    CString shortcut;
    int tab = text.Find('\t');
    if (tab >= 0) {
      shortcut = text.Mid(tab + 1);
      text = text.Left(tab);
    }
    CXTPControl* c;
    if (item.popup) {
      auto* popup = CXTPControlPopup::CreateControlPopup(xtpControlPopup);
      CXTPPopupBar* bar = CXTPPopupBar::CreatePopupBar(bars);
      popup->SetCommandBar(bar);
      FillFromTemplate(bar->GetControls(), bars, item.children, false, owner);
      c = controls->Add(popup, int(item.id), text);
    } else {
      // The site may supply the control of a command.
      XTP_COMMANDBARS_CREATECONTROL request;
      request.nID = item.id;
      request.nIndex = controls->GetCount();
      request.strCaption = text;
      CXTPControl* made = owner ? ko::xtp::CreateControlFor(owner, request) : new CXTPControlButton;
      if (!made) continue;
      c = controls->Add(made, int(item.id), made->GetCaption().IsEmpty() ? LPCTSTR(text) : nullptr);
    }
    c->SetShortcutText(shortcut);
    if (item.state & MF_CHECKED) c->SetChecked(TRUE);
    if (item.state & (MF_GRAYED | MF_DISABLED)) c->SetEnabled(FALSE);
    if (topLevel && (item.type & MFT_RIGHTJUSTIFY)) c->SetFlags(c->GetFlags() | xtpFlagRightAlign);
    if (topLevel) c->SetStyle(xtpButtonCaption);
    if (group) c->SetBeginGroup(TRUE);
    group = false;
  }
}

}  // namespace

BOOL CXTPMenuBar::LoadMenu(CMenu* pMenu, BOOL bRemoveControls) {
  if (!pMenu || !pMenu->m_hMenu) return FALSE;
  if (bRemoveControls) m_pControls->RemoveAll();
  // Top-level items: their pop-ups as drop-down bars, captions only.
  CXTPPopupBar* all = CXTPPopupBar::CreatePopupBar(m_pCommandBars);
  ko::xtp::FillFromMenu(all, m_pCommandBars, pMenu->m_hMenu);
  for (int i = 0; i < all->GetControlCount(); ++i) {
    CXTPControl* c = m_pControls->AddClone(all->GetControl(i), -1, FALSE);
    c->SetStyle(xtpButtonCaption);
  }
  all->InternalRelease();
  m_hMenuLoaded = pMenu->m_hMenu;
  DelayLayout();
  return TRUE;
}

BOOL CXTPMenuBar::LoadMenuBar(UINT nIDResource) {
  ko::MenuTemplate tmpl;
  if (!ko::LoadMenuTemplate(nullptr, MAKEINTRESOURCE(nIDResource), &tmpl)) return FALSE;
  m_pControls->RemoveAll();
  FillFromTemplate(m_pControls, m_pCommandBars, tmpl.items, true, this);
  m_nIDResource = nIDResource;
  DelayLayout();
  return TRUE;
}

// ---- CXTPPopupBar ----

IMPLEMENT_DYNCREATE(CXTPPopupBar, CXTPCommandBar)

BEGIN_MESSAGE_MAP(CXTPPopupBar, CXTPCommandBar)
END_MESSAGE_MAP()

CXTPPopupBar::CXTPPopupBar() {
  m_barType = xtpBarTypePopup;
  m_barPosition = xtpBarPopup;
}

CXTPPopupBar::~CXTPPopupBar() = default;

CXTPPopupBar* CXTPPopupBar::CreatePopupBar(CXTPCommandBars* pCommandBars) {
  auto* bar = new CXTPPopupBar;
  bar->SetCommandBars(pCommandBars);
  return bar;
}

void CXTPPopupBar::SetDefaultItem(UINT uItem, BOOL fByPos) {
  for (int i = 0; i < GetControlCount(); ++i) {
    CXTPControl* c = GetControl(i);
    c->SetItemDefault(fByPos ? UINT(i) == uItem : UINT(c->GetID()) == uItem);
  }
}

BOOL CXTPPopupBar::Popup(CXTPControlPopup* pControlPopup, BOOL bSelectFirst) {
  m_pControlPopup = pControlPopup;
  CXTPCommandBar* parent = pControlPopup ? pControlPopup->GetParent() : nullptr;
  if (!parent || !parent->GetSafeHwnd()) return FALSE;
  CRect rc = pControlPopup->GetRect();
  parent->ClientToScreen(&rc);
  BOOL ok;
  if (parent->GetType() == xtpBarTypePopup) ok = Popup(rc.right - 2, rc.top - 2, nullptr);
  else ok = Popup(rc.left, rc.bottom, &rc);
  if (ok && bSelectFirst) SetTrackingMode(TRUE, TRUE, TRUE);
  return ok;
}

BOOL CXTPPopupBar::Popup(int x, int y, LPCRECT rcExclude) {
  // The site may fill the bar, then the command UI of the items.
  if (!m_bNoNotify) {
    if (CWnd* site = GetSite(); site && site->GetSafeHwnd())
      site->SendMessage(WM_XTP_INITCOMMANDSPOPUP, 0, reinterpret_cast<LPARAM>(this));
    OnUpdateCmdUI();
  }
  if (!m_hWnd) {
    CWnd* owner = GetSite();
    HWND hOwner = owner ? owner->GetSafeHwnd() : nullptr;
    if (hOwner) hOwner = ::GetAncestor(hOwner, GA_ROOT);
    if (!CWnd::CreateEx(WS_EX_TOOLWINDOW | WS_EX_TOPMOST, PopupClass(), "", WS_POPUP, 0, 0, 0, 0, hOwner, nullptr))
      return FALSE;
  }
  m_ptPopup = CPoint(x, y);
  m_rcExclude = rcExclude ? CRect(*rcExclude) : CRect(0, 0, 0, 0);
  UpdateLocation(CSize(0, 0));
  ShowWindow(SW_SHOWNA);
  ::SetWindowPos(m_hWnd, HWND_TOPMOST, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
  m_bTracking = TRUE;
  ko::xtp::PopupOpened(this);
  UpdateWindow();
  return TRUE;
}

void CXTPPopupBar::UpdateLocation(CSize sz) {
  if (!m_hWnd) return;
  if (sz.cx <= 0 || sz.cy <= 0) {
    CClientDC dc(this);
    sz = LayoutControls(&dc, 0, TRUE, FALSE);
  }
  // Kept on the work area: flipped above the excluded rectangle or left of
  // the point when it would run off.
  CRect work = CXTPDrawHelpers::GetWorkArea(m_ptPopup);
  int x = m_ptPopup.x, y = m_ptPopup.y;
  if (x + sz.cx > work.right) x = std::max<int>(work.left, (m_rcExclude.IsRectEmpty() ? x : m_rcExclude.right) - sz.cx);
  if (y + sz.cy > work.bottom) y = std::max<int>(work.top, (m_rcExclude.IsRectEmpty() ? y : m_rcExclude.top) - sz.cy);
  SetWindowPos(nullptr, x, y, sz.cx, sz.cy, SWP_NOZORDER | SWP_NOACTIVATE);
  CClientDC dc(this);
  LayoutControls(&dc, sz.cx, TRUE, TRUE);
  Invalidate(FALSE);
}

BOOL CXTPPopupBar::SetTrackingMode(int bMode, BOOL bSelectFirst, BOOL bKeyboard) {
  if (bMode) return CXTPCommandBar::SetTrackingMode(bMode, bSelectFirst, bKeyboard);
  ClosePopups();
  SetSelected(-1);
  m_bTracking = FALSE;
  m_bNoNotify = FALSE;
  ko::xtp::PopupClosed(this);
  if (m_hWnd) ShowWindow(SW_HIDE);
  return TRUE;
}

BOOL CXTPPopupBar::ProcessSpecialKey(XTPSpecialKey key) {
  switch (key) {
    case xtpKeyEscape:
    case xtpKeyBack: {
      // Back to the bar this pop-up hangs from; from the top a Left moves
      // along the menu bar.
      CXTPCommandBar* parent = m_pControlPopup ? m_pControlPopup->GetParent() : nullptr;
      if (parent && parent->GetType() == xtpBarTypePopup) {
        m_pControlPopup->OnSetPopup(FALSE);
        return TRUE;
      }
      if (parent && key == xtpKeyBack) return parent->ProcessSpecialKey(xtpKeyPrev);
      ko::xtp::EndTracking(0);
      return TRUE;
    }
    case xtpKeyPopup: {
      if (dynamic_cast<CXTPControlPopup*>(GetSelectedControl())) return CXTPCommandBar::ProcessSpecialKey(key);
      CXTPCommandBar* parent = m_pControlPopup ? m_pControlPopup->GetParent() : nullptr;
      if (parent && parent->GetType() != xtpBarTypePopup) return parent->ProcessSpecialKey(xtpKeyNext);
      return FALSE;
    }
    default:
      return CXTPCommandBar::ProcessSpecialKey(key);
  }
}
