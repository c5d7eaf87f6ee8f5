// The tab manager, its items and paint manager, and the tab control window.
#include "toolkit/xtp_tabcontrol.h"

#include <algorithm>

#include "toolkit/xtp_paint.h"
#include "ui/ctl_commctrl.h"
#include "ui/image.h"
#include "ui/paintdc.h"

// ---- CXTPTabManagerItem ----

IMPLEMENT_DYNAMIC(CXTPTabManagerItem, CCmdTarget)

CXTPTabManagerItem::CXTPTabManagerItem() = default;
CXTPTabManagerItem::~CXTPTabManagerItem() = default;

void CXTPTabManagerItem::SetCaption(LPCTSTR lpszCaption) {
  m_strCaption = lpszCaption ? lpszCaption : "";
  if (m_pTabManager) m_pTabManager->OnItemsChanged();
}

void CXTPTabManagerItem::SetHandle(HWND hWnd) {
  m_hWnd = hWnd;
  if (m_pTabManager) m_pTabManager->OnItemsChanged();
}

void CXTPTabManagerItem::SetImageIndex(int nImage) {
  m_nImage = nImage;
  if (m_pTabManager) m_pTabManager->OnItemsChanged();
}

void CXTPTabManagerItem::SetVisible(BOOL bVisible) {
  if (m_bVisible == bVisible) return;
  m_bVisible = bVisible;
  if (!m_pTabManager) return;
  if (!bVisible && IsSelected()) {
    // The next visible item, else the one before.
    CXTPTabManagerItem* next = nullptr;
    for (int i = m_nIndex + 1; i < m_pTabManager->GetItemCount() && !next; ++i)
      if (m_pTabManager->GetItem(i)->IsVisible()) next = m_pTabManager->GetItem(i);
    for (int i = m_nIndex - 1; i >= 0 && !next; --i)
      if (m_pTabManager->GetItem(i)->IsVisible()) next = m_pTabManager->GetItem(i);
    m_pTabManager->SetSelectedItem(next);
  }
  m_pTabManager->OnItemsChanged();
}

void CXTPTabManagerItem::SetEnabled(BOOL bEnabled) {
  m_bEnabled = bEnabled;
  if (m_pTabManager) m_pTabManager->RedrawControl();
}

BOOL CXTPTabManagerItem::IsSelected() const { return m_pTabManager && m_pTabManager->GetSelectedItem() == this; }
BOOL CXTPTabManagerItem::IsHighlighted() const { return m_pTabManager && m_pTabManager->GetHighlighted() == this; }
BOOL CXTPTabManagerItem::IsPressed() const { return m_pTabManager && m_pTabManager->GetPressed() == this; }

void CXTPTabManagerItem::Select() {
  if (m_pTabManager) m_pTabManager->SetSelectedItem(this);
}

void CXTPTabManagerItem::Remove() {
  if (m_pTabManager) m_pTabManager->DeleteItem(m_nIndex);
}

// ---- CXTPTabPaintManager ----

CXTPTabPaintManager::CXTPTabPaintManager() { SetFontIndirect(nullptr, TRUE); }
CXTPTabPaintManager::~CXTPTabPaintManager() = default;

void CXTPTabPaintManager::RefreshMetrics() {
  CClientDC dc(nullptr);
  CFont* old = dc.SelectObject(&m_fntNormal);
  TEXTMETRIC tm{};
  dc.GetTextMetrics(&tm);
  dc.SelectObject(old);
  m_nItemHeight = tm.tmHeight + 8;
}

void CXTPTabPaintManager::SetFontIndirect(LOGFONT* pLogFont, BOOL bUseStandardFont) {
  LOGFONT lf{};
  if (pLogFont && !bUseStandardFont) lf = *pLogFont;
  else XTPPaintManager()->m_fontRegular.GetLogFont(&lf);
  m_fntNormal.DeleteObject();
  m_fntNormal.CreateFontIndirect(&lf);
  RefreshMetrics();
}

int CXTPTabPaintManager::GetItemHeight() { return m_nItemHeight; }

int CXTPTabPaintManager::GetItemWidth(CDC* pDC, CXTPTabManagerItem* pItem) {
  CFont* old = pDC->SelectObject(&m_fntNormal);
  CSize text = pDC->GetTextExtent(pItem->GetCaption());
  pDC->SelectObject(old);
  return text.cx + 12 + m_rcButtonMargin.left + m_rcButtonMargin.right;
}

void CXTPTabPaintManager::DrawTabControl(CXTPTabManager* pTabManager, CDC* pDC, CRect rcControl) {
  pDC->FillSolidRect(&rcControl, m_colorSet.m_clrHeaderFace);
  CRect header = pTabManager->GetHeaderRect();
  // The line under (or over) the strip that the selected item breaks.
  bool bottom = m_position == xtpTabPositionBottom;
  int lineY = bottom ? header.top : header.bottom - 1;
  CPen frame(PS_SOLID, 1, m_colorSet.m_clrFrameBorder);
  CPen* oldPen = pDC->SelectObject(&frame);
  pDC->MoveTo(rcControl.left, lineY);
  pDC->LineTo(rcControl.right, lineY);
  pDC->SelectObject(oldPen);
  for (int i = 0; i < pTabManager->GetItemCount(); ++i) {
    CXTPTabManagerItem* item = pTabManager->GetItem(i);
    if (item->IsVisible() && !item->IsSelected()) DrawItem(pDC, item);
  }
  if (CXTPTabManagerItem* sel = pTabManager->GetSelectedItem(); sel && sel->IsVisible()) DrawItem(pDC, sel);
}

void CXTPTabPaintManager::DrawItem(CDC* pDC, CXTPTabManagerItem* pItem) {
  CRect rc = pItem->GetRect();
  if (rc.IsRectEmpty()) return;
  bool bottom = m_position == xtpTabPositionBottom;
  COLORREF face = pItem->IsSelected()      ? m_colorSet.m_clrButtonSelected
                  : pItem->IsPressed()     ? m_colorSet.m_clrButtonPressed
                  : pItem->IsHighlighted() ? m_colorSet.m_clrButtonHighlighted
                                           : m_colorSet.m_clrButtonNormal;
  CRect fill = rc;
  if (pItem->IsSelected()) {
    if (bottom) fill.top -= 1;
    else fill.bottom += 1;
  }
  pDC->FillSolidRect(&fill, face);
  CPen frame(PS_SOLID, 1, m_colorSet.m_clrFrameBorder);
  CPen* oldPen = pDC->SelectObject(&frame);
  int open = bottom ? rc.top : rc.bottom - 1;
  int closed = bottom ? rc.bottom - 1 : rc.top;
  pDC->MoveTo(rc.left, open);
  pDC->LineTo(rc.left, closed);
  pDC->LineTo(rc.right - 1, closed);
  pDC->LineTo(rc.right - 1, open + (bottom ? -1 : 1));
  pDC->SelectObject(oldPen);

  LOGFONT lf{};
  m_fntNormal.GetLogFont(&lf);
  CFont bold;
  CFont* font = &m_fntNormal;
  if (m_bBoldSelected && pItem->IsSelected()) {
    lf.lfWeight = FW_BOLD;
    bold.CreateFontIndirect(&lf);
    font = &bold;
  }
  CFont* old = pDC->SelectObject(font);
  int oldMode = pDC->SetBkMode(TRANSPARENT);
  COLORREF oldText = pDC->SetTextColor(pItem->IsEnabled() ? m_colorSet.m_clrText : m_colorSet.m_clrTextDisabled);
  CRect text = rc;
  pDC->DrawText(pItem->GetCaption(), &text, DT_SINGLELINE | DT_VCENTER | DT_CENTER | DT_NOPREFIX);
  pDC->SetTextColor(oldText);
  pDC->SetBkMode(oldMode);
  pDC->SelectObject(old);
}

// ---- CXTPTabManager ----

CXTPTabManager::CXTPTabManager() : m_pPaintManager(new CXTPTabPaintManager) {
  for (UINT id : {UINT(xtpTabNavigateButtonLeft), UINT(xtpTabNavigateButtonRight), UINT(xtpTabNavigateButtonClose)})
    m_arrNavigateButtons.emplace_back(id);
  m_arrNavigateButtons.back().SetFlags(xtpTabNavigateButtonNone);
}

CXTPTabManager::~CXTPTabManager() {
  for (CXTPTabManagerItem* item : m_arrItems) delete item;
}

void CXTPTabManager::Renumber() {
  for (size_t i = 0; i < m_arrItems.size(); ++i) m_arrItems[i]->m_nIndex = int(i);
}

CXTPTabManagerItem* CXTPTabManager::AddItem(int nItem, CXTPTabManagerItem* pItem) {
  if (!pItem) return nullptr;
  nItem = std::clamp(nItem < 0 ? GetItemCount() : nItem, 0, GetItemCount());
  pItem->m_pTabManager = this;
  m_arrItems.insert(m_arrItems.begin() + nItem, pItem);
  Renumber();
  if (pItem->m_hWnd && ::IsWindow(pItem->m_hWnd) && !pItem->IsSelected()) ::ShowWindow(pItem->m_hWnd, SW_HIDE);
  OnItemsChanged();
  return pItem;
}

CXTPTabManagerItem* CXTPTabManager::InsertItem(int nItem, LPCTSTR lpszItem, HWND hwndChild, int nImage) {
  auto* item = new CXTPTabManagerItem;
  item->m_strCaption = lpszItem ? lpszItem : "";
  item->m_hWnd = hwndChild;
  item->m_nImage = nImage;
  return AddItem(nItem, item);
}

void CXTPTabManager::DeleteItem(int nItem) {
  CXTPTabManagerItem* item = GetItem(nItem);
  if (!item) return;
  if (m_pHighlighted == item) m_pHighlighted = nullptr;
  if (m_pPressed == item) m_pPressed = nullptr;
  bool wasSelected = m_pSelected == item;
  m_arrItems.erase(m_arrItems.begin() + nItem);
  Renumber();
  if (wasSelected) {
    m_pSelected = nullptr;
    if (item->m_hWnd && ::IsWindow(item->m_hWnd)) ::ShowWindow(item->m_hWnd, SW_HIDE);
    SetSelectedItem(GetItem(std::min(nItem, GetItemCount() - 1)));
  }
  delete item;
  OnItemsChanged();
}

void CXTPTabManager::DeleteAllItems() {
  for (CXTPTabManagerItem* item : m_arrItems) {
    if (item->m_hWnd && ::IsWindow(item->m_hWnd)) ::ShowWindow(item->m_hWnd, SW_HIDE);
    delete item;
  }
  m_arrItems.clear();
  m_pSelected = m_pHighlighted = m_pPressed = nullptr;
  OnItemsChanged();
}

CXTPTabManagerItem* CXTPTabManager::GetItem(int nIndex) const {
  return nIndex >= 0 && nIndex < GetItemCount() ? m_arrItems[size_t(nIndex)] : nullptr;
}

CXTPTabManagerItem* CXTPTabManager::FindItemByHandle(HWND hwnd) const {
  for (CXTPTabManagerItem* item : m_arrItems)
    if (item->m_hWnd == hwnd) return item;
  return nullptr;
}

void CXTPTabManager::SetSelectedItem(CXTPTabManagerItem* pItem) {
  if (pItem && (pItem->m_pTabManager != this || !pItem->IsVisible())) return;
  m_pSelected = pItem;
  ShowSelectedWindow();
  RedrawControl();
}

void CXTPTabManager::ShowSelectedWindow() {
  for (CXTPTabManagerItem* item : m_arrItems)
    if (item != m_pSelected && item->m_hWnd && ::IsWindow(item->m_hWnd)) ::ShowWindow(item->m_hWnd, SW_HIDE);
  if (m_pSelected && m_pSelected->m_hWnd && ::IsWindow(m_pSelected->m_hWnd)) {
    CRect rc = m_rcClient;
    HWND parent = ::GetParent(m_pSelected->m_hWnd);
    if (CWnd* self = dynamic_cast<CWnd*>(this); self && self->m_hWnd && parent != self->m_hWnd)
      ::MapWindowPoints(self->m_hWnd, parent, reinterpret_cast<POINT*>(&rc), 2);
    ::SetWindowPos(m_pSelected->m_hWnd, HWND_TOP, rc.left, rc.top, rc.Width(), rc.Height(),
                   SWP_NOACTIVATE | SWP_SHOWWINDOW);
  }
}

CXTPTabManagerItem* CXTPTabManager::HitTest(CPoint point) const {
  for (CXTPTabManagerItem* item : m_arrItems)
    if (item->IsVisible() && item->m_rcItem.PtInRect(point)) return item;
  return nullptr;
}

void CXTPTabManager::SetPaintManager(CXTPTabPaintManager* pPaintManager) {
  m_pPaintManager.reset(pPaintManager ? pPaintManager : new CXTPTabPaintManager);
  OnItemsChanged();
}

CXTPTabManagerNavigateButton* CXTPTabManager::FindNavigateButton(UINT nID) {
  for (auto& b : m_arrNavigateButtons)
    if (b.GetID() == nID) return &b;
  return nullptr;
}

void CXTPTabManager::OnItemsChanged() {
  Reposition();
  RedrawControl();
}

void CXTPTabManager::Reposition() {
  CRect rc = GetControlRect();
  CXTPTabPaintManager* pm = GetPaintManager();
  int height = pm->GetItemHeight() + pm->m_rcHeaderMargin.top + pm->m_rcHeaderMargin.bottom;
  bool bottom = pm->GetPosition() == xtpTabPositionBottom;
  m_rcHeader = rc;
  m_rcClient = rc;
  if (bottom) {
    m_rcHeader.top = std::max(rc.top, rc.bottom - height);
    m_rcClient.bottom = m_rcHeader.top;
  } else {
    m_rcHeader.bottom = std::min(rc.bottom, rc.top + height);
    m_rcClient.top = m_rcHeader.bottom;
  }
  CClientDC dc(nullptr);
  int x = m_rcHeader.left + pm->m_rcHeaderMargin.left + 2;
  int top = m_rcHeader.top + pm->m_rcHeaderMargin.top;
  for (CXTPTabManagerItem* item : m_arrItems) {
    if (!item->IsVisible()) {
      item->m_rcItem.SetRectEmpty();
      continue;
    }
    int w = pm->GetItemWidth(&dc, item);
    item->m_rcItem = CRect(x, top, x + w, top + pm->GetItemHeight());
    x += w + pm->m_nItemGap;
  }
  ShowSelectedWindow();
}

void CXTPTabManager::OnItemClick(CXTPTabManagerItem* pItem) {
  if (!pItem || pItem == m_pSelected || !pItem->IsEnabled()) return;
  if (NotifyOwner(TCN_SELCHANGING)) return;
  SetSelectedItem(pItem);
  NotifyOwner(TCN_SELCHANGE);
}

// ---- CXTPTabControl ----

IMPLEMENT_DYNAMIC(CXTPTabControl, CWnd)

BEGIN_MESSAGE_MAP(CXTPTabControl, CWnd)
ON_WM_PAINT()
ON_WM_ERASEBKGND()
ON_WM_SIZE()
ON_WM_LBUTTONDOWN()
ON_WM_LBUTTONUP()
ON_WM_MOUSEMOVE()
ON_WM_MOUSELEAVE()
ON_WM_CAPTURECHANGED()
END_MESSAGE_MAP()

CXTPTabControl::CXTPTabControl() = default;

CXTPTabControl::~CXTPTabControl() {
  if (m_hWnd) DestroyWindow();
}

BOOL CXTPTabControl::Create(DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID) {
  LPCTSTR cls = AfxRegisterWndClass(CS_DBLCLKS, ::LoadCursor(nullptr, IDC_ARROW));
  if (!CWnd::Create(cls, nullptr, dwStyle | WS_CHILD, rect, pParentWnd, nID)) return FALSE;
  OnItemsChanged();
  return TRUE;
}

void CXTPTabControl::RedrawControl() {
  if (m_hWnd) Invalidate(FALSE);
}

CRect CXTPTabControl::GetControlRect() const {
  CRect rc(0, 0, 0, 0);
  if (m_hWnd) CWnd::GetClientRect(&rc);
  return rc;
}

BOOL CXTPTabControl::NotifyOwner(UINT code) {
  CWnd* owner = GetOwner();
  if (!owner || !owner->m_hWnd) return FALSE;
  NMHDR hdr{};
  hdr.hwndFrom = m_hWnd;
  hdr.idFrom = UINT_PTR(GetDlgCtrlID());
  hdr.code = code;
  return owner->SendMessage(WM_NOTIFY, hdr.idFrom, reinterpret_cast<LPARAM>(&hdr)) != 0;
}

void CXTPTabControl::OnPaint() {
  CPaintDC dc(this);
  CRect rc = GetControlRect();
  CXTPBufferDC buffer(dc);
  GetPaintManager()->DrawTabControl(this, &buffer, rc);
}

BOOL CXTPTabControl::OnEraseBkgnd(CDC*) { return TRUE; }

void CXTPTabControl::OnSize(UINT nType, int cx, int cy) {
  CWnd::OnSize(nType, cx, cy);
  OnItemsChanged();
}

void CXTPTabControl::OnLButtonDown(UINT, CPoint point) {
  CXTPTabManagerItem* item = HitTest(point);
  if (!item || !item->IsEnabled()) return;
  m_pPressed = item;
  SetCapture();
  RedrawControl();
}

void CXTPTabControl::OnLButtonUp(UINT, CPoint point) {
  CXTPTabManagerItem* pressed = m_pPressed;
  m_pPressed = nullptr;
  if (::GetCapture() == m_hWnd) ::ReleaseCapture();
  RedrawControl();
  if (pressed && HitTest(point) == pressed) OnItemClick(pressed);
}

void CXTPTabControl::OnMouseMove(UINT, CPoint point) {
  CXTPTabManagerItem* hot = GetPaintManager()->m_bHotTracking ? HitTest(point) : nullptr;
  if (hot == m_pHighlighted) return;
  if (!m_pHighlighted) {
    TRACKMOUSEEVENT tme{sizeof(TRACKMOUSEEVENT), TME_LEAVE, m_hWnd, 0};
    ::TrackMouseEvent(&tme);
  }
  m_pHighlighted = hot;
  RedrawControl();
}

void CXTPTabControl::OnMouseLeave() {
  m_pHighlighted = nullptr;
  RedrawControl();
}

void CXTPTabControl::OnCaptureChanged(CWnd* pWnd) {
  if (pWnd != this && m_pPressed) {
    m_pPressed = nullptr;
    RedrawControl();
  }
  CWnd::OnCaptureChanged(pWnd);
}
