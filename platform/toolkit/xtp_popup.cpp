// The pop-up (notification) control, its items and its paint manager.
#include "toolkit/xtp_popup.h"

#include <algorithm>

#include "base/clock.h"
#include "ui/gdi.h"
#include "ui/paintdc.h"

namespace {

HICON CopyOrNull(HICON icon) { return icon ? ::CopyIcon(icon) : nullptr; }

void DestroyIfAny(HICON& icon) {
  if (icon) ::DestroyIcon(icon);
  icon = nullptr;
}

CSize IconSize(HICON icon) {
  ICONINFO info{};
  if (!icon || !::GetIconInfo(icon, &info)) return CSize(0, 0);
  BITMAP bm{};
  HBITMAP bmp = info.hbmColor ? info.hbmColor : info.hbmMask;
  CSize size(0, 0);
  if (bmp && ::GetObject(bmp, sizeof bm, &bm)) size = CSize(bm.bmWidth, info.hbmColor ? bm.bmHeight : bm.bmHeight / 2);
  if (info.hbmColor) ::DeleteObject(info.hbmColor);
  if (info.hbmMask) ::DeleteObject(info.hbmMask);
  return size;
}

}  // namespace

// ---- CXTPPopupItem ----

IMPLEMENT_DYNAMIC(CXTPPopupItem, CCmdTarget)

CXTPPopupItem::CXTPPopupItem(LPRECT rcItem, LPCTSTR lpszCaption, COLORREF clrBackground, COLORREF clrBorder,
                             const wchar_t* lpszCaptionW)
    : m_rcItem(rcItem ? CRect(*rcItem) : CRect(0, 0, 0, 0)),
      m_strCaption(lpszCaption ? lpszCaption : ""),
      m_clrBackground(clrBackground),
      m_clrBorder(clrBorder) {
  if (m_strCaption.IsEmpty() && lpszCaptionW && *lpszCaptionW) m_strCaption = CString(lpszCaptionW);
}

CXTPPopupItem::~CXTPPopupItem() {
  DestroyIfAny(m_hIcon);
  DestroyIfAny(m_hIconSelected);
  DestroyIfAny(m_hIconPressed);
}

void CXTPPopupItem::SetRect(CRect rcItem) {
  m_rcItem = rcItem;
  RedrawControl();
}

void CXTPPopupItem::SetCaption(LPCTSTR lpszCaption) {
  m_strCaption = lpszCaption ? lpszCaption : "";
  RedrawControl();
}

void CXTPPopupItem::SetTextColor(COLORREF clrText) {
  m_clrText = clrText;
  m_bTextColorSet = TRUE;
  RedrawControl();
}

void CXTPPopupItem::SetTextFont(CFont* pFont) {
  LOGFONT lf{};
  if (!pFont || !pFont->GetSafeHandle() || !pFont->GetLogFont(&lf)) {
    m_bOwnFont = FALSE;
  } else {
    m_lfText = lf;
    m_bOwnFont = TRUE;
  }
  RebuildFont();
  RedrawControl();
}

void CXTPPopupItem::SetTextFont(PLOGFONT pLogFont) {
  m_bOwnFont = pLogFont != nullptr;
  if (pLogFont) m_lfText = *pLogFont;
  RebuildFont();
  RedrawControl();
}

void CXTPPopupItem::RebuildFont() { m_fntText.DeleteObject(); }

CFont* CXTPPopupItem::GetTextFont() {
  if (!m_fntText.GetSafeHandle()) {
    LOGFONT lf{};
    if (m_bOwnFont) {
      lf = m_lfText;
    } else if (m_pControl && m_pControl->GetPaintManager()) {
      m_pControl->GetPaintManager()->GetTextFont()->GetLogFont(&lf);
    } else {
      ::GetObject(::GetStockObject(DEFAULT_GUI_FONT), sizeof lf, &lf);
    }
    if (m_bBold) lf.lfWeight = FW_BOLD;
    m_fntText.CreateFontIndirect(&lf);
  }
  return &m_fntText;
}

void CXTPPopupItem::SetBold(BOOL bBold) {
  m_bBold = bBold;
  RebuildFont();
  RedrawControl();
}

void CXTPPopupItem::SetTextAlignment(int nAlign) {
  m_nAlign = nAlign;
  RedrawControl();
}

void CXTPPopupItem::SetHyperLink(BOOL bHyperLink) {
  m_bHyperLink = bHyperLink;
  RedrawControl();
}

void CXTPPopupItem::SetButton(BOOL bButton) {
  m_bButton = bButton;
  RedrawControl();
}

void CXTPPopupItem::SetIcon(HICON hIcon, XTPPopupItemIcon itemIcon) {
  HICON* slot = itemIcon == xtpPopupItemIconSelected ? &m_hIconSelected
                : itemIcon == xtpPopupItemIconPressed ? &m_hIconPressed
                                                      : &m_hIcon;
  DestroyIfAny(*slot);
  *slot = CopyOrNull(hIcon);
  RedrawControl();
}

HICON CXTPPopupItem::GetIcon(XTPPopupItemIcon itemIcon) const {
  if (itemIcon == xtpPopupItemIconSelected) return m_hIconSelected;
  if (itemIcon == xtpPopupItemIconPressed) return m_hIconPressed;
  return m_hIcon;
}

void CXTPPopupItem::CalculateHeight() {
  CClientDC dc(nullptr);
  CFont* old = dc.SelectObject(GetTextFont());
  CRect rc(0, 0, std::max(m_rcItem.Width(), 1), 0);
  int flags = (m_nAlign & ~(DT_VCENTER | DT_BOTTOM)) | DT_CALCRECT;
  dc.DrawText(m_strCaption, &rc, UINT(flags));
  dc.SelectObject(old);
  m_rcItem.bottom = m_rcItem.top + rc.Height();
  RedrawControl();
}

BOOL CXTPPopupItem::IsSelected() const { return m_pControl && m_pControl->m_pSelected == this; }
BOOL CXTPPopupItem::IsPressed() const { return m_pControl && m_pControl->m_pPressed == this; }

void CXTPPopupItem::RedrawControl() {
  if (m_pControl) m_pControl->RedrawControl();
}

void CXTPPopupItem::Draw(CDC* pDC) {
  if (m_pControl && m_pControl->GetPaintManager()) m_pControl->GetPaintManager()->DrawItem(pDC, this);
}

// ---- CXTPPopupPaintManager ----

CXTPPopupPaintManager::CXTPPopupPaintManager() { RefreshMetrics(); }

CXTPPopupPaintManager::~CXTPPopupPaintManager() = default;

void CXTPPopupPaintManager::RefreshMetrics() {
  LOGFONT lf{};
  XTPPaintManager()->m_fontRegular.GetLogFont(&lf);
  m_fntText.DeleteObject();
  m_fntText.CreateFontIndirect(&lf);
}

void CXTPPopupPaintManager::DrawBackground(CDC* pDC, CXTPPopupControl*, CRect rcClient) {
  pDC->FillSolidRect(&rcClient, m_clrBackground);
  CBrush frame(m_clrFrame);
  pDC->FrameRect(&rcClient, &frame);
}

void CXTPPopupPaintManager::DrawItem(CDC* pDC, CXTPPopupItem* pItem) {
  CRect rc = pItem->GetRect();
  if (pItem->GetBackgroundColor() != COLORREF(-1)) pDC->FillSolidRect(&rc, pItem->GetBackgroundColor());
  if (pItem->GetBorderColor() != COLORREF(-1)) {
    CBrush border(pItem->GetBorderColor());
    pDC->FrameRect(&rc, &border);
  }
  HICON icon = pItem->GetIcon();
  if (pItem->IsPressed() && pItem->GetIcon(xtpPopupItemIconPressed)) icon = pItem->GetIcon(xtpPopupItemIconPressed);
  else if (pItem->IsSelected() && pItem->GetIcon(xtpPopupItemIconSelected))
    icon = pItem->GetIcon(xtpPopupItemIconSelected);
  if (icon) {
    // At its own size from the top-left corner; centred in a rectangle
    // large enough to hold it.
    CSize size = IconSize(icon);
    CPoint pt = rc.TopLeft();
    if (rc.Width() > size.cx) pt.x += (rc.Width() - size.cx) / 2;
    if (rc.Height() > size.cy) pt.y += (rc.Height() - size.cy) / 2;
    ::DrawIconEx(pDC->GetSafeHdc(), pt.x, pt.y, icon, size.cx, size.cy, 0, nullptr, DI_NORMAL);
  }
  if (pItem->GetCaption().IsEmpty()) return;
  COLORREF text = pItem->GetTextColor();
  if (pItem->IsHyperLink() && pItem->IsSelected()) text = m_clrHyperLinkHot;
  else if (pItem->IsHyperLink() && !pItem->m_bTextColorSet) text = m_clrHyperLink;
  CFont underlined;
  CFont* font = pItem->GetTextFont();
  if (pItem->IsHyperLink() && pItem->IsSelected()) {
    LOGFONT lf{};
    font->GetLogFont(&lf);
    lf.lfUnderline = TRUE;
    underlined.CreateFontIndirect(&lf);
    font = &underlined;
  }
  CFont* old = pDC->SelectObject(font);
  int oldMode = pDC->SetBkMode(TRANSPARENT);
  COLORREF oldText = pDC->SetTextColor(text);
  pDC->DrawText(pItem->GetCaption(), &rc, UINT(pItem->GetTextAlignment()));
  pDC->SetTextColor(oldText);
  pDC->SetBkMode(oldMode);
  pDC->SelectObject(old);
}

// ---- CXTPPopupControl ----

IMPLEMENT_DYNAMIC(CXTPPopupControl, CWnd)

BEGIN_MESSAGE_MAP(CXTPPopupControl, CWnd)
ON_WM_PAINT()
ON_WM_ERASEBKGND()
ON_WM_TIMER()
ON_WM_MOUSEMOVE()
ON_WM_MOUSELEAVE()
ON_WM_LBUTTONDOWN()
ON_WM_LBUTTONUP()
ON_WM_CAPTURECHANGED()
ON_WM_MOUSEACTIVATE()
ON_WM_DESTROY()
END_MESSAGE_MAP()

CXTPPopupControl::CXTPPopupControl() : m_pPaintManager(new CXTPPopupPaintManager) {}

CXTPPopupControl::~CXTPPopupControl() {
  // Gone without a notice: the owner is deleting it.
  if (m_hWnd) DestroyWindow();
  for (CXTPPopupItem* item : m_arrItems) delete item;
  m_arrItems.clear();
  delete m_pPaintManager;
}

CXTPPopupItem* CXTPPopupControl::AddItem(CXTPPopupItem* pItem) {
  if (!pItem) return nullptr;
  pItem->m_pControl = this;
  pItem->m_nIndex = int(m_arrItems.size());
  pItem->RebuildFont();
  m_arrItems.push_back(pItem);
  RedrawControl();
  return pItem;
}

void CXTPPopupControl::RemoveItem(CXTPPopupItem* pItem) {
  auto it = std::find(m_arrItems.begin(), m_arrItems.end(), pItem);
  if (it == m_arrItems.end()) return;
  RemoveItem(int(it - m_arrItems.begin()));
}

void CXTPPopupControl::RemoveItem(int nIndex) {
  if (nIndex < 0 || nIndex >= GetItemCount()) return;
  CXTPPopupItem* item = m_arrItems[size_t(nIndex)];
  if (m_pSelected == item) m_pSelected = nullptr;
  if (m_pPressed == item) m_pPressed = nullptr;
  m_arrItems.erase(m_arrItems.begin() + nIndex);
  for (size_t i = 0; i < m_arrItems.size(); ++i) m_arrItems[i]->m_nIndex = int(i);
  delete item;
  RedrawControl();
}

void CXTPPopupControl::RemoveAllItems() {
  m_pSelected = m_pPressed = nullptr;
  std::vector<CXTPPopupItem*> items;
  items.swap(m_arrItems);
  for (CXTPPopupItem* item : items) delete item;
  RedrawControl();
}

CXTPPopupItem* CXTPPopupControl::GetItem(int nIndex) const {
  return nIndex >= 0 && nIndex < GetItemCount() ? m_arrItems[size_t(nIndex)] : nullptr;
}

CXTPPopupItem* CXTPPopupControl::HitTest(CPoint pt) const {
  for (auto it = m_arrItems.rbegin(); it != m_arrItems.rend(); ++it)
    if ((*it)->GetRect().PtInRect(pt)) return *it;
  return nullptr;
}

void CXTPPopupControl::SetTheme(CXTPPopupPaintManager* pPaintManager) {
  if (pPaintManager == m_pPaintManager) return;
  delete m_pPaintManager;
  m_pPaintManager = pPaintManager ? pPaintManager : new CXTPPopupPaintManager;
  for (CXTPPopupItem* item : m_arrItems) item->RebuildFont();
  RedrawControl();
}

void CXTPPopupControl::SetTheme(XTPPopupTheme theme) {
  SetTheme(new CXTPPopupPaintManager);
  m_theme = theme;
}

void CXTPPopupControl::RedrawControl() {
  if (m_hWnd) Invalidate(FALSE);
}

void CXTPPopupControl::SetPopupSize(CSize sz) {
  m_szPopup = sz;
  if (m_hWnd) MoveWindow(PopupRect());
}

void CXTPPopupControl::SetPopupPos(CPoint ptPopup) {
  m_ptPopup = ptPopup;
  m_bPosSet = TRUE;
  if (m_hWnd) MoveWindow(PopupRect());
}

CPoint CXTPPopupControl::GetPopupPos() const {
  return m_bPosSet ? m_ptPopup : CXTPDrawHelpers::GetWorkArea().BottomRight();
}

CRect CXTPPopupControl::PopupRect() const {
  CPoint pos = GetPopupPos();
  return CRect(pos.x - m_szPopup.cx, pos.y - m_szPopup.cy, pos.x, pos.y);
}

void CXTPPopupControl::Notify(WPARAM code, LPARAM lParam) {
  if (m_hwndParent && ::IsWindow(m_hwndParent)) ::SendMessage(m_hwndParent, XTPWM_POPUPCONTROL_NOTIFY, code, lParam);
}

BOOL CXTPPopupControl::Create(CWnd* pParentWnd) {
  m_pSelected = m_pPressed = nullptr;
  m_bHover = m_bDragging = FALSE;
  m_nStepTimer = 0;
  LPCTSTR cls = AfxRegisterWndClass(CS_HREDRAW | CS_VREDRAW, ::LoadCursor(nullptr, IDC_ARROW));
  return CreateEx(WS_EX_TOPMOST | WS_EX_TOOLWINDOW, cls, "", WS_POPUP, PopupRect(), pParentWnd, 0);
}

BOOL CXTPPopupControl::Show(CWnd* pParent) {
  if (m_hWnd) {
    m_hwndParent = pParent ? pParent->GetSafeHwnd() : m_hwndParent;
    MoveWindow(PopupRect());
    RedrawControl();
    if (m_popupState == xtpPopupStateCollapsing) {
      OnExpanding(TRUE);
    } else if (m_popupState == xtpPopupStateShow) {
      RestartShowDelay();
    }
    return TRUE;
  }
  m_hwndParent = pParent ? pParent->GetSafeHwnd() : nullptr;
  if (!Create(pParent) || !m_hWnd) return FALSE;
  OnExpanding(FALSE);
  return TRUE;
}

void CXTPPopupControl::StopTimers() {
  if (m_nStepTimer && m_hWnd) KillTimer(m_nStepTimer);
  m_nStepTimer = 0;
}

void CXTPPopupControl::StartStep(UINT_PTR id, int ms) {
  StopTimers();
  m_dwStepStart = ::GetTickCount();
  if (!m_hWnd) return;
  m_nStepTimer = id;
  SetTimer(id, UINT(std::max(ms, 0)), nullptr);
}

void CXTPPopupControl::OnExpanding(BOOL bUpdateCurrent) {
  // Coming back from a collapse, the way back takes as long as the
  // collapse had run.
  int ms = m_nAnimateDelay;
  if (bUpdateCurrent && m_popupState == xtpPopupStateCollapsing)
    ms = std::min(int(::GetTickCount() - m_dwStepStart), m_nAnimateDelay);
  SetPopupState(xtpPopupStateExpanding);
  UpdateState(TRUE);
  if (m_hWnd && m_popupState == xtpPopupStateExpanding) StartStep(TID_EXPANDING, ms);
}

void CXTPPopupControl::OnShow() {
  SetPopupState(xtpPopupStateShow);
  UpdateState(TRUE);
  if (m_hWnd && m_popupState == xtpPopupStateShow) RestartShowDelay();
}

void CXTPPopupControl::RestartShowDelay() {
  StopTimers();
  // The show delay runs while the mouse is elsewhere; 0 keeps it open.
  if (m_nShowDelay > 0 && !m_bHover) StartStep(TID_SHOWDELAY, m_nShowDelay);
}

void CXTPPopupControl::OnCollapsing() {
  SetPopupState(xtpPopupStateCollapsing);
  UpdateState(FALSE);
}

void CXTPPopupControl::UpdateState(BOOL bInit) {
  if (bInit && m_hWnd) {
    SetWindowPos(&CWnd::wndTopMost, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE | SWP_SHOWWINDOW);
    RedrawControl();
  }
  Notify(XTP_PCN_STATECHANGED, reinterpret_cast<LPARAM>(this));
}

void CXTPPopupControl::Hide() {
  if (!m_hWnd || m_popupState == xtpPopupStateClosed || m_popupState == xtpPopupStateCollapsing) return;
  StopTimers();
  OnCollapsing();
  if (m_hWnd && m_popupState == xtpPopupStateCollapsing) StartStep(TID_COLLAPSING, m_nAnimateDelay);
}

void CXTPPopupControl::Close() {
  if (!m_hWnd && m_popupState == xtpPopupStateClosed) return;
  StopTimers();
  if (m_hWnd) DestroyWindow();
  m_popupState = xtpPopupStateClosed;
  // Last: the owner may delete the control here.
  HWND parent = m_hwndParent;
  LPARAM self = reinterpret_cast<LPARAM>(this);
  if (parent && ::IsWindow(parent)) ::SendMessage(parent, XTPWM_POPUPCONTROL_NOTIFY, XTP_PCN_STATECHANGED, self);
}

void CXTPPopupControl::OnTimer(UINT_PTR nIDEvent) {
  if (nIDEvent != m_nStepTimer) {
    CWnd::OnTimer(nIDEvent);
    return;
  }
  StopTimers();
  switch (nIDEvent) {
    case TID_EXPANDING:
      OnShow();
      break;
    case TID_SHOWDELAY:
      Hide();
      break;
    case TID_COLLAPSING:
      Close();  // may delete this
      break;
    default:
      break;
  }
}

void CXTPPopupControl::SetHover(BOOL bHover) {
  if (m_bHover == bHover) return;
  m_bHover = bHover;
  if (bHover) {
    TRACKMOUSEEVENT tme{sizeof(TRACKMOUSEEVENT), TME_LEAVE, m_hWnd, 0};
    ::TrackMouseEvent(&tme);
    if (m_popupState == xtpPopupStateShow && m_nStepTimer == TID_SHOWDELAY) StopTimers();
    else if (m_popupState == xtpPopupStateCollapsing) OnExpanding(TRUE);
  } else if (m_popupState == xtpPopupStateShow && !m_bDragging) {
    RestartShowDelay();
  }
}

void CXTPPopupControl::SetSelected(CXTPPopupItem* pItem) {
  if (m_pSelected == pItem) return;
  m_pSelected = pItem;
  RedrawControl();
}

void CXTPPopupControl::OnMouseMove(UINT, CPoint point) {
  if (m_bDragging) {
    CPoint screen = point;
    ClientToScreen(&screen);
    SetPopupPos(m_ptDragStart + (screen - m_ptDrag));
    return;
  }
  SetHover(TRUE);
  CXTPPopupItem* hit = HitTest(point);
  if (hit && !hit->IsHyperLink() && !hit->IsButton()) hit = nullptr;
  if (m_pPressed && hit != m_pPressed) hit = nullptr;
  SetSelected(hit);
}

void CXTPPopupControl::OnMouseLeave() {
  SetSelected(nullptr);
  if (!m_bDragging && !m_pPressed) SetHover(FALSE);
}

void CXTPPopupControl::OnLButtonDown(UINT, CPoint point) {
  CXTPPopupItem* hit = HitTest(point);
  if (hit && (hit->IsHyperLink() || hit->IsButton())) {
    m_pPressed = hit;
    SetSelected(hit);
    SetCapture();
    RedrawControl();
    return;
  }
  if (m_bAllowMove) {
    m_bDragging = TRUE;
    m_ptDrag = point;
    ClientToScreen(&m_ptDrag);
    m_ptDragStart = GetPopupPos();
    SetCapture();
  }
}

void CXTPPopupControl::OnLButtonUp(UINT, CPoint point) {
  if (m_bDragging) {
    m_bDragging = FALSE;
    if (::GetCapture() == m_hWnd) ::ReleaseCapture();
    CRect rc;
    GetClientRect(&rc);
    if (!rc.PtInRect(point)) SetHover(FALSE);
    return;
  }
  CXTPPopupItem* pressed = m_pPressed;
  if (!pressed) return;
  m_pPressed = nullptr;
  if (::GetCapture() == m_hWnd) ::ReleaseCapture();
  RedrawControl();
  if (HitTest(point) != pressed) return;
  // Last: the owner may close or delete the control here.
  Notify(XTP_PCN_ITEMCLICK, reinterpret_cast<LPARAM>(pressed));
}

void CXTPPopupControl::OnCaptureChanged(CWnd* pWnd) {
  if (pWnd != this) {
    m_bDragging = FALSE;
    if (m_pPressed) {
      m_pPressed = nullptr;
      RedrawControl();
    }
  }
  CWnd::OnCaptureChanged(pWnd);
}

int CXTPPopupControl::OnMouseActivate(CWnd*, UINT, UINT) { return MA_NOACTIVATE; }

BOOL CXTPPopupControl::OnEraseBkgnd(CDC*) { return TRUE; }

void CXTPPopupControl::OnPaint() {
  CPaintDC dc(this);
  CRect rc;
  GetClientRect(&rc);
  CXTPBufferDC buffer(dc);
  if (m_pPaintManager) m_pPaintManager->DrawBackground(&buffer, this, rc);
  for (CXTPPopupItem* item : m_arrItems) item->Draw(&buffer);
}

void CXTPPopupControl::OnDestroy() {
  // Destroyed from outside: closed without a notice.
  StopTimers();
  m_popupState = xtpPopupStateClosed;
  m_bHover = m_bDragging = FALSE;
  m_pSelected = m_pPressed = nullptr;
  CWnd::OnDestroy();
}
