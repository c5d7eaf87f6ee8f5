// Command bar controls and their collections.
#include <algorithm>

#include "toolkit/xtp_commandbars.h"
#include "toolkit/xtp_controls_edit.h"
#include "toolkit/xtp_track.h"
#include "ui/menu.h"

// ---- CXTPControl ----

IMPLEMENT_DYNCREATE(CXTPControl, CCmdTarget)

CXTPControl::CXTPControl() = default;

CXTPControl::~CXTPControl() {
  if (m_hCustomIcon) ::DestroyIcon(m_hCustomIcon);
  ko::xtp::ForgetControl(this);
}

void CXTPControl::SetID(int nId) { m_nId = nId; }

void CXTPControl::SetCaption(LPCTSTR lpszCaption) {
  CString caption = lpszCaption ? lpszCaption : "";
  if (caption == m_strCaption) return;
  m_strCaption = caption;
  if (m_pParent) m_pParent->DelayLayout();
}

void CXTPControl::SetCaption(UINT nIDString) {
  CString s, part;
  if (!s.LoadString(nIDString)) return;
  SetCaption(AfxExtractSubString(part, s, 1) && !part.IsEmpty() ? part : s);
}

void CXTPControl::SetEnabled(BOOL bEnabled) {
  bEnabled = bEnabled ? TRUE : FALSE;
  if (m_bEnabled == bEnabled) return;
  m_bEnabled = bEnabled;
  RedrawParent();
}

void CXTPControl::SetChecked(BOOL bChecked) {
  bChecked = bChecked ? TRUE : FALSE;
  if (m_bChecked == bChecked) return;
  m_bChecked = bChecked;
  RedrawParent();
}

void CXTPControl::SetPressed(BOOL bPressed) {
  if (m_bPressed == bPressed) return;
  m_bPressed = bPressed;
  RedrawParent();
}

BOOL CXTPControl::OnSetSelected(int bSelected) {
  BOOL b = bSelected ? TRUE : FALSE;
  if (m_bSelected == b) return FALSE;
  m_bSelected = b;
  RedrawParent();
  return TRUE;
}

void CXTPControl::SetVisible(BOOL bVisible) { SetHideFlag(xtpHideGeneric, !bVisible); }

void CXTPControl::SetHideFlags(DWORD dwFlags) {
  if (m_dwHideFlags == dwFlags) return;
  m_dwHideFlags = dwFlags;
  if (m_pParent) m_pParent->DelayLayout();
}

BOOL CXTPControl::SetHideFlag(XTPControlHideFlags dwFlag, BOOL bSet) {
  DWORD flags = bSet ? (m_dwHideFlags | DWORD(dwFlag)) : (m_dwHideFlags & ~DWORD(dwFlag));
  if (flags == m_dwHideFlags) return FALSE;
  SetHideFlags(flags);
  return TRUE;
}

void CXTPControl::SetBeginGroup(BOOL bBeginGroup) {
  if (m_bBeginGroup == bBeginGroup) return;
  m_bBeginGroup = bBeginGroup;
  if (m_pParent) m_pParent->DelayLayout();
}

void CXTPControl::SetStyle(XTPButtonStyle buttonStyle) {
  if (m_buttonStyle == buttonStyle) return;
  m_buttonStyle = buttonStyle;
  if (m_pParent) m_pParent->DelayLayout();
}

void CXTPControl::SetIconId(int nId) {
  m_nIconId = nId;
  RedrawParent();
}

void CXTPControl::SetWidth(int nWidth) {
  if (m_nWidth == nWidth) return;
  m_nWidth = nWidth;
  if (m_pParent) m_pParent->DelayLayout();
}

void CXTPControl::SetCustomIcon(HICON hIcon) {
  if (m_hCustomIcon) ::DestroyIcon(m_hCustomIcon);
  m_hCustomIcon = hIcon ? ::CopyIcon(hIcon) : nullptr;
  RedrawParent();
}

int CXTPControl::GetIndex() const { return m_pControls ? m_pControls->IndexOf(this) : -1; }

BOOL CXTPControl::IsFocused() const { return ko::xtp::FocusedControl() == this; }

void CXTPControl::SetFocused(BOOL bFocused) {
  HWND own = GetFocusHwnd();
  if (bFocused) {
    if (own && ::IsWindowEnabled(own)) {
      if (::GetFocus() != own) ::SetFocus(own);  // its window tells OnSetFocus
    } else if (!own) {
      ko::xtp::SetFocusedControl(this);
    }
    return;
  }
  if (!IsFocused()) return;
  ko::xtp::SetFocusedControl(nullptr);
  if (own && ::GetFocus() == own) {
    HWND back = m_hwndFocusReturn && ::IsWindow(m_hwndFocusReturn) && m_hwndFocusReturn != own ? m_hwndFocusReturn
                                                                                              : nullptr;
    if (!back && m_pParent)
      if (CWnd* site = m_pParent->GetSite()) back = site->GetSafeHwnd();
    ::SetFocus(back);
  }
}

CXTPCommandBars* CXTPControl::GetCommandBars() const {
  if (m_pParent && m_pParent->GetCommandBars()) return m_pParent->GetCommandBars();
  return m_pControls ? m_pControls->GetCommandBars() : nullptr;
}

CXTPImageManagerIcon* CXTPControl::GetImage(int nWidth) const {
  if (m_hCustomIcon) {
    static thread_local std::map<const CXTPControl*, std::unique_ptr<CXTPImageManagerIcon>> custom;
    auto& icon = custom[this];
    if (!icon || icon->GetIcon() != m_hCustomIcon) {
      icon = std::make_unique<CXTPImageManagerIcon>(UINT(m_nId), nWidth, nWidth);
      icon->SetIcon(::CopyIcon(m_hCustomIcon));
    }
    return icon.get();
  }
  CXTPImageManager* images = m_pParent ? m_pParent->GetImageManager() : nullptr;
  if (!images) {
    CXTPCommandBars* bars = GetCommandBars();
    images = bars ? bars->GetImageManager() : XTPImageManager();
  }
  int id = GetIconId();
  return id > 0 ? images->GetImage(UINT(id), nWidth) : nullptr;
}

void CXTPControl::Draw(CDC* pDC) {
  CXTPPaintManager* pm = m_pParent ? m_pParent->GetPaintManager() : XTPPaintManager();
  pm->DrawControl(pDC, this, TRUE);
}

CSize CXTPControl::GetSize(CDC* pDC) {
  CXTPPaintManager* pm = m_pParent ? m_pParent->GetPaintManager() : XTPPaintManager();
  return pm->DrawControl(pDC, this, FALSE);
}

void CXTPControl::RedrawParent(BOOL) {
  if (m_pParent && m_pParent->GetSafeHwnd()) m_pParent->InvalidateRect(&m_rcControl, FALSE);
}

void CXTPControl::OnMouseMove(CPoint) {}

void CXTPControl::OnClick(BOOL bKeyboard, CPoint) {
  if (!m_bEnabled || !m_pParent) return;
  if (bKeyboard || m_pParent->GetType() == xtpBarTypePopup) {
    // A menu item: the menus close, then the command runs.
    ko::xtp::ChooseControl(this);
    return;
  }
  // A toolbar button runs when the mouse goes up over it.
  m_pParent->m_nPressed = GetIndex();
  SetPressed(TRUE);
  m_pParent->SetCapture();
}

void CXTPControl::OnLButtonUp(CPoint point) {
  BOOL inside = m_rcControl.PtInRect(point);
  SetPressed(FALSE);
  if (inside && m_bEnabled) OnExecute();
}

void CXTPControl::OnExecute() {
  if (!m_bEnabled || !m_pParent) return;
  if (NotifySite(CBN_XTP_EXECUTE)) return;
  if (m_nId <= 0) return;
  CWnd* site = m_pParent->GetSite();
  if (site && site->GetSafeHwnd()) site->SendMessage(WM_COMMAND, MAKEWPARAM(m_nId, 0), 0);
}

LRESULT CXTPControl::NotifySite(UINT nCode) {
  CWnd* site = m_pParent ? m_pParent->GetSite() : nullptr;
  if (!site || !site->GetSafeHwnd()) return 0;
  NMXTPCONTROL nm{};
  nm.hdr.hwndFrom = m_pParent->GetSafeHwnd();
  nm.hdr.idFrom = UINT_PTR(m_nId);
  nm.hdr.code = nCode;
  nm.pControl = this;
  // The site routes WM_NOTIFY by the sender's window id: while it handles
  // it, the bar carries the control's id.
  HWND bar = m_pParent->GetSafeHwnd();
  LONG_PTR barId = bar ? ::GetWindowLongPtr(bar, GWLP_ID) : 0;
  if (bar) ::SetWindowLongPtr(bar, GWLP_ID, m_nId);
  LRESULT r = site->SendMessage(WM_NOTIFY, WPARAM(m_nId), reinterpret_cast<LPARAM>(&nm));
  if (bar && ::IsWindow(bar)) ::SetWindowLongPtr(bar, GWLP_ID, barId);
  return r;
}

void CXTPControl::Copy(CXTPControl* p, BOOL) {
  m_controlType = p->m_controlType;
  m_nId = p->m_nId;
  m_nIconId = p->m_nIconId;
  m_strCaption = p->m_strCaption;
  m_strTooltip = p->m_strTooltip;
  m_strDescription = p->m_strDescription;
  m_strShortcutText = p->m_strShortcutText;
  m_strParameter = p->m_strParameter;
  m_bEnabled = p->m_bEnabled;
  m_bChecked = p->m_bChecked;
  m_dwHideFlags = p->m_dwHideFlags;
  m_bBeginGroup = p->m_bBeginGroup;
  m_dwFlags = p->m_dwFlags;
  m_buttonStyle = p->m_buttonStyle;
  m_nTag = p->m_nTag;
  m_bTemporary = p->m_bTemporary;
  m_bDefaultItem = p->m_bDefaultItem;
  m_nWidth = p->m_nWidth;
  m_nHeight = p->m_nHeight;
  if (p->m_hCustomIcon) SetCustomIcon(p->m_hCustomIcon);
}

CXTPControl* CXTPControl::Clone(BOOL bRecursive) {
  CObject* obj = GetRuntimeClass()->CreateObject();
  auto* clone = dynamic_cast<CXTPControl*>(obj);
  if (!clone) {
    delete obj;
    clone = new CXTPControlButton;
  }
  clone->Copy(this, bRecursive);
  return clone;
}

// ---- Simple controls ----

IMPLEMENT_DYNCREATE(CXTPControlButton, CXTPControl)
CXTPControlButton::CXTPControlButton() { m_controlType = xtpControlButton; }

IMPLEMENT_DYNCREATE(CXTPControlLabel, CXTPControl)
CXTPControlLabel::CXTPControlLabel() { m_controlType = xtpControlLabel; }

IMPLEMENT_DYNCREATE(CXTPControlStatic, CXTPControlLabel)

IMPLEMENT_DYNCREATE(CXTPControlCheckBox, CXTPControlButton)
CXTPControlCheckBox::CXTPControlCheckBox() { m_controlType = xtpControlCheckBox; }

// ---- CXTPControlPopup ----

IMPLEMENT_DYNCREATE(CXTPControlPopup, CXTPControlButton)

CXTPControlPopup::CXTPControlPopup() { m_controlType = xtpControlPopup; }

CXTPControlPopup::~CXTPControlPopup() {
  if (m_pCommandBar) {
    if (auto* popup = dynamic_cast<CXTPPopupBar*>(m_pCommandBar); popup && popup->m_pControlPopup == this)
      popup->m_pControlPopup = nullptr;
    m_pCommandBar->InternalRelease();
  }
}

CXTPControlPopup* CXTPControlPopup::CreateControlPopup(XTPControlType controlType) {
  auto* p = new CXTPControlPopup;
  p->m_controlType = controlType;
  return p;
}

void CXTPControlPopup::SetCommandBar(CXTPCommandBar* pBar) {
  if (pBar == m_pCommandBar) return;
  if (m_pCommandBar) m_pCommandBar->InternalRelease();
  m_pCommandBar = pBar;
  if (auto* popup = dynamic_cast<CXTPPopupBar*>(pBar)) popup->m_pControlPopup = this;
  if (pBar && !pBar->GetCommandBars()) pBar->SetCommandBars(GetCommandBars());
}

void CXTPControlPopup::SetCommandBar(CMenu* pMenu) {
  CXTPPopupBar* bar = CXTPPopupBar::CreatePopupBar(GetCommandBars());
  if (pMenu && pMenu->m_hMenu) ko::xtp::FillFromMenu(bar, GetCommandBars(), pMenu->m_hMenu);
  SetCommandBar(bar);
}

BOOL CXTPControlPopup::OnSetPopup(BOOL bPopup) {
  if (bPopup == m_bPopup) return TRUE;
  if (bPopup) {
    auto* popup = dynamic_cast<CXTPPopupBar*>(m_pCommandBar);
    if (!popup || !m_bEnabled) return FALSE;
    m_bPopup = TRUE;
    RedrawParent();
    if (!popup->Popup(this, FALSE)) {
      m_bPopup = FALSE;
      RedrawParent();
      return FALSE;
    }
    return TRUE;
  }
  m_bPopup = FALSE;
  if (auto* popup = dynamic_cast<CXTPPopupBar*>(m_pCommandBar)) popup->SetTrackingMode(FALSE);
  RedrawParent();
  return TRUE;
}

void CXTPControlPopup::OnClick(BOOL bKeyboard, CPoint) {
  if (!m_bEnabled || !m_pParent) return;
  if (m_bPopup) {
    // A second click on an open menu (or combo list) of a bar closes it.
    if (m_pParent->GetType() == xtpBarTypePopup) return;
    if (ko::xtp::IsTracking(m_pParent)) ko::xtp::EndTracking(0);
    else OnSetPopup(FALSE);
    return;
  }
  m_pParent->SetSelected(GetIndex(), bKeyboard);
  if (m_pParent->GetType() == xtpBarTypePopup) {
    OnSetPopup(TRUE);
    return;
  }
  // The list of a combo with an edit field drops while the field keeps the
  // keyboard; typing goes on.
  if (auto* combo = dynamic_cast<CXTPControlComboBox*>(this); combo && combo->GetDropDownListStyle()) {
    OnSetPopup(TRUE);
    return;
  }
  // From a menu bar or toolbar: the pop-up is tracked until a choice or a
  // click elsewhere.
  ko::xtp::TrackFromBar(m_pParent, this);
}

void CXTPControlPopup::OnMouseMove(CPoint) {
  if (!m_pParent || !m_bEnabled) return;
  // Hovering over another item of a bar with an open pop-up opens this one.
  if (ko::xtp::IsTracking(m_pParent) && !m_bPopup) {
    if (CXTPControlPopup* open = m_pParent->GetOpenPopup()) open->OnSetPopup(FALSE);
    OnSetPopup(TRUE);
  }
}

void CXTPControlPopup::Copy(CXTPControl* pControl, BOOL bRecursive) {
  CXTPControlButton::Copy(pControl, bRecursive);
  auto* other = dynamic_cast<CXTPControlPopup*>(pControl);
  if (!other || !other->m_pCommandBar) return;
  if (bRecursive) {
    CXTPPopupBar* bar = CXTPPopupBar::CreatePopupBar(other->m_pCommandBar->GetCommandBars());
    bar->GetControls()->Copy(other->m_pCommandBar->GetControls(), TRUE);
    SetCommandBar(bar);
  } else {
    other->m_pCommandBar->InternalAddRef();
    SetCommandBar(other->m_pCommandBar);
  }
}

void CXTPControlPopup::OnRemoved() {
  if (m_bPopup) OnSetPopup(FALSE);
}

// ---- CXTPControlCustom ----

IMPLEMENT_DYNCREATE(CXTPControlCustom, CXTPControlButton)

CXTPControlCustom::CXTPControlCustom() : m_rcBorders(0, 0, 0, 0) { m_controlType = xtpControlCustom; }

CXTPControlCustom::~CXTPControlCustom() = default;

CXTPControlCustom* CXTPControlCustom::CreateControlCustom(CWnd* pWndChild) {
  auto* c = new CXTPControlCustom;
  c->SetControl(pWndChild);
  return c;
}

void CXTPControlCustom::SetControl(CWnd* pWnd) {
  m_hwndControl = pWnd->GetSafeHwnd();
  if (m_hwndControl) {
    RECT r;
    ::GetWindowRect(m_hwndControl, &r);
    m_szControl = CSize(r.right - r.left, r.bottom - r.top);
    if (m_pParent && m_pParent->GetSafeHwnd() && ::GetParent(m_hwndControl) != m_pParent->m_hWnd)
      ::SetParent(m_hwndControl, m_pParent->m_hWnd);
  }
  if (m_pParent) m_pParent->DelayLayout();
}

void CXTPControlCustom::SetBorders(int cxRBorder, int cyTBorder, int cxLBorder, int cyBBorder) {
  m_rcBorders = CRect(cxLBorder, cyTBorder, cxRBorder, cyBBorder);
  if (m_pParent) m_pParent->DelayLayout();
}

CSize CXTPControlCustom::GetSize(CDC*) {
  return CSize(m_szControl.cx + m_rcBorders.left + m_rcBorders.right,
               m_szControl.cy + m_rcBorders.top + m_rcBorders.bottom);
}

void CXTPControlCustom::Draw(CDC*) {}

void CXTPControlCustom::OnRecalcLayout() {
  if (!m_hwndControl || !::IsWindow(m_hwndControl) || !m_pParent || !m_pParent->GetSafeHwnd()) return;
  if (::GetParent(m_hwndControl) != m_pParent->m_hWnd) ::SetParent(m_hwndControl, m_pParent->m_hWnd);
  if (!IsVisible() || m_rcControl.IsRectEmpty()) {
    ::ShowWindow(m_hwndControl, SW_HIDE);
    return;
  }
  CRect r = m_rcControl;
  r.left += m_rcBorders.left;
  r.top += m_rcBorders.top;
  r.right -= m_rcBorders.right;
  r.bottom -= m_rcBorders.bottom;
  if (m_nVerticalOption == 1) {
    int y = r.top + (r.Height() - m_szControl.cy) / 2;
    r = CRect(r.left, y, r.left + m_szControl.cx, y + m_szControl.cy);
  }
  ::SetWindowPos(m_hwndControl, nullptr, r.left, r.top, r.Width(), r.Height(),
                 SWP_NOZORDER | SWP_NOACTIVATE | SWP_SHOWWINDOW);
}

void CXTPControlCustom::SetEnabled(BOOL bEnabled) {
  CXTPControlButton::SetEnabled(bEnabled);
  if (m_hwndControl && ::IsWindow(m_hwndControl)) ::EnableWindow(m_hwndControl, bEnabled);
}

void CXTPControlCustom::Copy(CXTPControl* pControl, BOOL bRecursive) {
  CXTPControlButton::Copy(pControl, bRecursive);
  if (auto* other = dynamic_cast<CXTPControlCustom*>(pControl)) {
    m_szControl = other->m_szControl;
    m_rcBorders = other->m_rcBorders;
    m_nVerticalOption = other->m_nVerticalOption;
  }
}

void CXTPControlCustom::OnRemoved() {
  if (m_hwndControl && ::IsWindow(m_hwndControl)) ::ShowWindow(m_hwndControl, SW_HIDE);
}

// ---- CXTPControls ----

IMPLEMENT_DYNCREATE(CXTPControls, CCmdTarget)

CXTPControls::CXTPControls() = default;

CXTPControls::~CXTPControls() { RemoveAll(); }

void CXTPControls::SetParent(CXTPCommandBar* pParent) {
  m_pParent = pParent;
  for (CXTPControl* c : m_arrControls) c->m_pParent = pParent;
}

namespace ko::xtp {
CXTPControl* NewControl(XTPControlType type) {
  switch (type) {
    case xtpControlPopup:
    case xtpControlButtonPopup:
    case xtpControlSplitButtonPopup:
      return CXTPControlPopup::CreateControlPopup(type);
    case xtpControlComboBox:
      return new CXTPControlComboBox;
    case xtpControlEdit:
      return new CXTPControlEdit;
    case xtpControlCustom:
      return new CXTPControlCustom;
    case xtpControlLabel:
      return new CXTPControlLabel;
    case xtpControlCheckBox:
      return new CXTPControlCheckBox;
    case xtpControlButton:
    default:
      return new CXTPControlButton;
  }
}
}  // namespace ko::xtp

CXTPControl* CXTPControls::Add(XTPControlType controlType, int nId, LPCTSTR strParameter, int nBefore,
                               BOOL bTemporary) {
  CXTPControl* c = ko::xtp::NewControl(controlType);
  if (!c) return nullptr;
  if (auto* popup = dynamic_cast<CXTPControlPopup*>(c); popup && !popup->GetCommandBar())
    popup->SetCommandBar(CXTPPopupBar::CreatePopupBar(m_pCommandBars));
  return Add(c, nId, strParameter, nBefore, bTemporary);
}

CXTPControl* CXTPControls::Add(CXTPControl* pControl, int nId, LPCTSTR strParameter, int nBefore, BOOL bTemporary) {
  if (!pControl) return nullptr;
  if (nId != 0) pControl->m_nId = nId;
  if (strParameter && *strParameter) {
    pControl->m_strParameter = strParameter;
    pControl->m_strCaption = strParameter;
  } else if (pControl->m_strCaption.IsEmpty() && pControl->m_nId > 0) {
    // "status text\ntooltip": the tooltip part names the control.
    CString s;
    if (s.LoadString(UINT(pControl->m_nId))) {
      CString description, tip;
      AfxExtractSubString(description, s, 0);
      AfxExtractSubString(tip, s, 1);
      pControl->m_strDescription = description;
      if (pControl->m_strTooltip.IsEmpty()) pControl->m_strTooltip = tip;
      pControl->m_strCaption = tip.IsEmpty() ? description : tip;
    }
  }
  pControl->m_bTemporary = bTemporary;
  return InsertAt(pControl, nBefore);
}

CXTPControl* CXTPControls::InsertAt(CXTPControl* pControl, int nBefore) {
  if (nBefore < 0 || nBefore > GetCount()) nBefore = GetCount();
  m_arrControls.insert(m_arrControls.begin() + nBefore, pControl);
  pControl->m_pControls = this;
  pControl->m_pParent = m_pParent;
  if (auto* popup = dynamic_cast<CXTPControlPopup*>(pControl); popup && popup->GetCommandBar() &&
                                                                !popup->GetCommandBar()->GetCommandBars())
    popup->GetCommandBar()->SetCommandBars(m_pCommandBars);
  pControl->OnAdded();
  if (m_pParent) m_pParent->DelayLayout();
  return pControl;
}

CXTPControl* CXTPControls::AddClone(CXTPControl* pClone, int nBefore, BOOL bRecursive) {
  if (!pClone) return nullptr;
  return InsertAt(pClone->Clone(bRecursive), nBefore);
}

void CXTPControls::Remove(CXTPControl* pControl) {
  auto it = std::find(m_arrControls.begin(), m_arrControls.end(), pControl);
  if (it == m_arrControls.end()) return;
  m_arrControls.erase(it);
  pControl->OnRemoved();
  if (m_pParent) {
    if (m_pParent->m_nSelected >= GetCount()) m_pParent->m_nSelected = -1;
    m_pParent->DelayLayout();
  }
  delete pControl;
}

void CXTPControls::Remove(int nIndex) {
  if (CXTPControl* c = GetAt(nIndex)) Remove(c);
}

void CXTPControls::RemoveAll() {
  std::vector<CXTPControl*> all;
  all.swap(m_arrControls);
  for (CXTPControl* c : all) {
    c->OnRemoved();
    delete c;
  }
  if (m_pParent) {
    m_pParent->m_nSelected = -1;
    m_pParent->DelayLayout();
  }
}

CXTPControl* CXTPControls::SetControlType(int nIndex, XTPControlType type) {
  return SetControlType(GetAt(nIndex), type);
}

CXTPControl* CXTPControls::SetControlType(CXTPControl* pControl, XTPControlType type) {
  int index = IndexOf(pControl);
  if (index < 0) return nullptr;
  if (pControl->GetType() == type) return pControl;
  CXTPControl* replacement = ko::xtp::NewControl(type);
  if (!replacement) return pControl;
  replacement->CXTPControl::Copy(pControl, FALSE);
  replacement->m_controlType = type;
  if (auto* popup = dynamic_cast<CXTPControlPopup*>(replacement); popup && !popup->GetCommandBar())
    popup->SetCommandBar(CXTPPopupBar::CreatePopupBar(m_pCommandBars));
  Remove(pControl);
  return InsertAt(replacement, index);
}

CXTPControl* CXTPControls::GetAt(int nIndex) const {
  return nIndex >= 0 && nIndex < GetCount() ? m_arrControls[size_t(nIndex)] : nullptr;
}

int CXTPControls::IndexOf(const CXTPControl* pControl) const {
  auto it = std::find(m_arrControls.begin(), m_arrControls.end(), pControl);
  return it == m_arrControls.end() ? -1 : int(it - m_arrControls.begin());
}

int CXTPControls::GetVisibleCount() const {
  return int(std::count_if(m_arrControls.begin(), m_arrControls.end(), [](CXTPControl* c) { return c->IsVisible(); }));
}

CXTPControl* CXTPControls::GetVisibleAt(int nIndex) const {
  for (CXTPControl* c : m_arrControls)
    if (c->IsVisible() && nIndex-- == 0) return c;
  return nullptr;
}

CXTPControl* CXTPControls::GetFirst() const { return m_arrControls.empty() ? nullptr : m_arrControls.front(); }

void CXTPControls::GetNext(CXTPControl*& pControl) const {
  int i = IndexOf(pControl);
  pControl = i >= 0 ? GetAt(i + 1) : nullptr;
}

CXTPControl* CXTPControls::FindControl(int nId) const { return FindControl(xtpControlError, nId, FALSE, FALSE); }

CXTPControl* CXTPControls::FindControl(XTPControlType type, int nId, BOOL bVisible, BOOL bRecursive) const {
  for (CXTPControl* c : m_arrControls) {
    if (bVisible && !c->IsVisible()) continue;
    if (c->GetID() == nId && (type == xtpControlError || c->GetType() == type)) return c;
  }
  if (!bRecursive) return nullptr;
  for (CXTPControl* c : m_arrControls) {
    if (bVisible && !c->IsVisible()) continue;
    auto* popup = dynamic_cast<CXTPControlPopup*>(c);
    if (popup && popup->GetCommandBar())
      if (CXTPControl* found = popup->GetCommandBar()->GetControls()->FindControl(type, nId, bVisible, TRUE))
        return found;
  }
  return nullptr;
}

void CXTPControls::Copy(CXTPControls* pControls, BOOL bRecursive) {
  RemoveAll();
  if (!pControls) return;
  for (CXTPControl* c : pControls->m_arrControls) AddClone(c, -1, bRecursive);
}
