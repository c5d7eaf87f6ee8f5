// Colour selector, colour pop-up and colour button.
#include "toolkit/xt_colorpicker.h"

#include <algorithm>

#include "toolkit/xtp_paint.h"
#include "ui/gdi.h"
#include "ui/paintdc.h"

namespace {

constexpr int kCell = 18;     // a colour cell, with its frame
constexpr int kGap = 2;
constexpr int kMargin = 4;
constexpr int kDefaultHeight = 22;

const COLORREF kStandard[40] = {
    RGB(0, 0, 0),       RGB(153, 51, 0),    RGB(51, 51, 0),     RGB(0, 51, 0),      RGB(0, 51, 102),
    RGB(0, 0, 128),     RGB(51, 51, 153),   RGB(51, 51, 51),    RGB(128, 0, 0),     RGB(255, 102, 0),
    RGB(128, 128, 0),   RGB(0, 128, 0),     RGB(0, 128, 128),   RGB(0, 0, 255),     RGB(102, 102, 153),
    RGB(128, 128, 128), RGB(255, 0, 0),     RGB(255, 153, 0),   RGB(153, 204, 0),   RGB(51, 153, 102),
    RGB(51, 204, 204),  RGB(51, 102, 255),  RGB(128, 0, 128),   RGB(153, 153, 153), RGB(255, 0, 255),
    RGB(255, 204, 0),   RGB(255, 255, 0),   RGB(0, 255, 0),     RGB(0, 255, 255),   RGB(0, 204, 255),
    RGB(153, 51, 102),  RGB(192, 192, 192), RGB(255, 153, 204), RGB(255, 204, 153), RGB(255, 255, 153),
    RGB(204, 255, 204), RGB(204, 255, 255), RGB(153, 204, 255), RGB(204, 153, 255), RGB(255, 255, 255),
};

}  // namespace

// ---- CXTColorSelectorCtrl ----

IMPLEMENT_DYNAMIC(CXTColorSelectorCtrl, CWnd)

BEGIN_MESSAGE_MAP(CXTColorSelectorCtrl, CWnd)
ON_WM_PAINT()
ON_WM_ERASEBKGND()
ON_WM_LBUTTONUP()
ON_WM_MOUSEMOVE()
END_MESSAGE_MAP()

CXTColorSelectorCtrl::CXTColorSelectorCtrl() = default;
CXTColorSelectorCtrl::~CXTColorSelectorCtrl() = default;

const COLORREF* CXTColorSelectorCtrl::StandardColors() { return kStandard; }

void CXTColorSelectorCtrl::BuildCells(const COLORREF* pColors, DWORD dwPopup) {
  m_cells.clear();
  int count = (dwPopup & CPS_XT_64COLORS) ? 64 : 40;
  if (!pColors) {
    pColors = kStandard;
    count = 40;
  }
  int width = kMargin * 2 + 8 * kCell + 7 * kGap;
  int y = kMargin;
  if (!(dwPopup & CPS_XT_NOFILL)) {
    COLOR_CELL def;
    def.nIndex = 0;
    def.clr = m_clrDefault;
    def.rect = CRect(kMargin, y, width - kMargin, y + kDefaultHeight);
    m_cells.push_back(def);
    y += kDefaultHeight + kGap * 2;
  }
  for (int i = 0; i < count; ++i) {
    COLOR_CELL cell;
    cell.nIndex = i + 1;
    cell.clr = pColors[i];
    int x = kMargin + (i % 8) * (kCell + kGap);
    int top = y + (i / 8) * (kCell + kGap);
    cell.rect = CRect(x, top, x + kCell, top + kCell);
    m_cells.push_back(cell);
  }
  m_szSelector = CSize(width, y + ((count + 7) / 8) * (kCell + kGap) - kGap + kMargin);
  // The current colour's cell: a table colour first, else the default cell.
  m_nCurSel = -1;
  for (size_t i = 0; i < m_cells.size() && m_nCurSel < 0; ++i)
    if (m_cells[i].nIndex > 0 && m_cells[i].clr == m_clrColor) m_nCurSel = int(i);
  if (m_nCurSel < 0 && !m_cells.empty() && m_cells[0].nIndex == 0 && m_clrColor == m_clrDefault) m_nCurSel = 0;
}

BOOL CXTColorSelectorCtrl::Create(CRect rect, CWnd* pParentWnd, DWORD dwStyle, COLORREF clrColor,
                                  COLORREF clrDefault, const COLORREF* pColors, DWORD dwPopup) {
  m_clrColor = clrColor;
  m_clrDefault = clrDefault;
  m_hWndNotify = pParentWnd ? pParentWnd->GetSafeHwnd() : nullptr;
  BuildCells(pColors, dwPopup);
  CRect rc(rect.TopLeft(), m_szSelector);
  LPCTSTR cls = AfxRegisterWndClass(0, ::LoadCursor(nullptr, IDC_ARROW));
  if (dwStyle & WS_POPUP) {
    rc.InflateRect(0, 0, 2, 2);  // room for the border
    return CreateEx(WS_EX_TOOLWINDOW | WS_EX_TOPMOST, cls, "", dwStyle | WS_BORDER, rc, pParentWnd, 0);
  }
  return CWnd::Create(cls, "", dwStyle | WS_CHILD, rc, pParentWnd, 0);
}

BOOL CXTColorSelectorCtrl::GetCurSel(COLOR_CELL* pColorCell) const {
  if (m_nCurSel < 0 || m_nCurSel >= int(m_cells.size())) return FALSE;
  if (pColorCell) *pColorCell = m_cells[size_t(m_nCurSel)];
  return TRUE;
}

const COLOR_CELL* CXTColorSelectorCtrl::GetCell(int nIndex) const {
  for (const COLOR_CELL& c : m_cells)
    if (c.nIndex == nIndex) return &c;
  return nullptr;
}

int CXTColorSelectorCtrl::HitCell(CPoint point) const {
  for (size_t i = 0; i < m_cells.size(); ++i)
    if (m_cells[i].rect.PtInRect(point)) return int(i);
  return -1;
}

void CXTColorSelectorCtrl::OnMouseMove(UINT, CPoint point) {
  int hot = HitCell(point);
  if (hot == m_nHot) return;
  m_nHot = hot;
  Invalidate(FALSE);
}

void CXTColorSelectorCtrl::OnLButtonUp(UINT, CPoint point) {
  int cell = HitCell(point);
  if (cell >= 0) EndSelection(cell);
}

void CXTColorSelectorCtrl::EndSelection(int nCell) {
  if (nCell < 0) return;
  m_nCurSel = nCell;
  m_clrColor = m_cells[size_t(nCell)].clr;
  Invalidate(FALSE);
  if (m_hWndNotify && ::IsWindow(m_hWndNotify)) {
    ::SendMessage(m_hWndNotify, CPN_XT_SELCHANGE, WPARAM(m_clrColor), 0);
    ::SendMessage(m_hWndNotify, CPN_XT_SELENDOK, WPARAM(m_clrColor), 0);
  }
}

BOOL CXTColorSelectorCtrl::OnEraseBkgnd(CDC*) { return TRUE; }

void CXTColorSelectorCtrl::OnPaint() {
  CPaintDC dc(this);
  CRect client;
  GetClientRect(&client);
  CXTPBufferDC buffer(dc);
  buffer.FillSolidRect(&client, ::GetSysColor(COLOR_BTNFACE));
  COLORREF shadow = ::GetSysColor(COLOR_BTNSHADOW), light = ::GetSysColor(COLOR_BTNHIGHLIGHT);
  for (size_t i = 0; i < m_cells.size(); ++i) {
    const COLOR_CELL& c = m_cells[i];
    CRect r = c.rect;
    if (int(i) == m_nCurSel) buffer.Draw3dRect(&r, shadow, light);
    else if (int(i) == m_nHot) buffer.Draw3dRect(&r, light, shadow);
    r.DeflateRect(3, 3);
    buffer.FillSolidRect(&r, c.clr);
    buffer.Draw3dRect(&r, shadow, shadow);
  }
}

// ---- CXTColorPopup ----

IMPLEMENT_DYNAMIC(CXTColorPopup, CXTColorSelectorCtrl)

BEGIN_MESSAGE_MAP(CXTColorPopup, CXTColorSelectorCtrl)
ON_WM_KEYDOWN()
ON_WM_KILLFOCUS()
ON_WM_LBUTTONDOWN()
END_MESSAGE_MAP()

CXTColorPopup::CXTColorPopup(BOOL bAutoDelete, UINT nCallbackID)
    : m_bAutoDelete(bAutoDelete), m_nCallbackID(nCallbackID) {}

CXTColorPopup::~CXTColorPopup() = default;

BOOL CXTColorPopup::Create(CRect& rect, CWnd* pParentWnd, DWORD dwPopup, const COLORREF* pColors,
                           COLORREF clrColor, COLORREF clrDefault, BOOL bDefaultSelected) {
  CRect at(rect.left, rect.bottom, rect.left, rect.bottom);
  if (!CXTColorSelectorCtrl::Create(at, pParentWnd, WS_POPUP, clrColor, clrDefault, pColors, dwPopup)) return FALSE;
  if (bDefaultSelected && !m_cells.empty() && m_cells[0].nIndex == 0) m_nCurSel = 0;
  // Kept on the work area.
  CRect rc;
  GetWindowRect(&rc);
  CRect work = CXTPDrawHelpers::GetWorkArea(rect);
  if (rc.bottom > work.bottom) rc.OffsetRect(0, rect.top - rc.Height() - rc.top);
  if (rc.right > work.right) rc.OffsetRect(work.right - rc.right, 0);
  MoveWindow(rc);
  if (pParentWnd) pParentWnd->SendMessage(CPN_XT_DROPDOWN, WPARAM(clrColor), 0);
  ShowWindow(SW_SHOW);
  SetCapture();
  return TRUE;
}

void CXTColorPopup::EndSelection(int nCell) {
  if (m_bEnding) return;
  m_bEnding = TRUE;
  HWND parent = m_hWndNotify && ::IsWindow(m_hWndNotify) ? m_hWndNotify : nullptr;
  if (nCell >= 0) {
    CXTColorSelectorCtrl::EndSelection(nCell);
  } else if (parent) {
    ::SendMessage(parent, CPN_XT_SELENDCANCEL, WPARAM(m_clrColor), 0);
  }
  if (::GetCapture() == m_hWnd) ::ReleaseCapture();
  if (parent && ::IsWindow(parent)) ::SendMessage(parent, CPN_XT_CLOSEUP, WPARAM(m_clrColor), 0);
  DestroyWindow();  // may delete this
}

void CXTColorPopup::OnLButtonDown(UINT, CPoint point) {
  // Held by the capture: a press outside leaves without a pick.
  CRect client;
  GetClientRect(&client);
  if (!client.PtInRect(point)) EndSelection(-1);
}

void CXTColorPopup::OnKeyDown(UINT nChar, UINT, UINT) {
  if (nChar == VK_ESCAPE) EndSelection(-1);
  else if (nChar == VK_RETURN && m_nHot >= 0) EndSelection(m_nHot);
}

void CXTColorPopup::OnKillFocus(CWnd* pNewWnd) {
  CWnd::OnKillFocus(pNewWnd);
  if (!m_bEnding && m_hWnd) EndSelection(-1);
}

void CXTColorPopup::PostNcDestroy() {
  if (m_bAutoDelete) delete this;
}

// ---- CXTColorPicker ----

IMPLEMENT_DYNAMIC(CXTColorPicker, CButton)

BEGIN_MESSAGE_MAP(CXTColorPicker, CButton)
ON_WM_CREATE()
ON_WM_LBUTTONUP()
ON_MESSAGE(XTWM_COLORPICKER_SHOWPOPUP, &CXTColorPicker::OnShowPopup)
ON_MESSAGE(CPN_XT_SELCHANGE, &CXTColorPicker::OnSelChange)
ON_MESSAGE(CPN_XT_SELENDOK, &CXTColorPicker::OnSelEndOK)
ON_MESSAGE(CPN_XT_SELENDCANCEL, &CXTColorPicker::OnSelEndCancel)
END_MESSAGE_MAP()

CXTColorPicker::CXTColorPicker() = default;
CXTColorPicker::~CXTColorPicker() = default;

void CXTColorPicker::PreSubclassWindow() {
  CButton::PreSubclassWindow();
  ModifyStyle(BS_TYPEMASK, BS_OWNERDRAW, 0);
}

int CXTColorPicker::OnCreate(LPCREATESTRUCT lpcs) {
  if (CButton::OnCreate(lpcs) == -1) return -1;
  if ((GetStyle() & BS_TYPEMASK) != BS_OWNERDRAW) ModifyStyle(BS_TYPEMASK, BS_OWNERDRAW, 0);
  return 0;
}

void CXTColorPicker::SetColor(COLORREF clr) {
  m_clrColor = clr;
  if (m_hWnd) Invalidate(FALSE);
}

void CXTColorPicker::ModifyCPStyle(DWORD dwRemove, DWORD dwAdd) {
  m_dwPopup = (m_dwPopup & ~dwRemove) | dwAdd;
  if (m_hWnd) Invalidate(FALSE);
}

void CXTColorPicker::SetColors(const COLORREF* pColors, int nCount) {
  m_colors.assign(pColors, pColors + std::max(nCount, 0));
}

void CXTColorPicker::OnLButtonUp(UINT nFlags, CPoint point) {
  bool wasDown = ::GetCapture() == m_hWnd;
  CButton::OnLButtonUp(nFlags, point);
  CRect client;
  GetClientRect(&client);
  if (wasDown && client.PtInRect(point) && IsWindowEnabled()) SendMessage(XTWM_COLORPICKER_SHOWPOPUP);
}

LRESULT CXTColorPicker::OnShowPopup(WPARAM, LPARAM) {
  CRect rc;
  GetWindowRect(&rc);
  auto* popup = new CXTColorPopup(TRUE);
  DWORD style = m_dwPopup;
  const COLORREF* table = nullptr;
  if (m_colors.size() >= 64) {
    table = m_colors.data();
    style |= CPS_XT_64COLORS;
  } else if (m_colors.size() >= 40) {
    table = m_colors.data();
    style &= ~DWORD(CPS_XT_64COLORS);
  }
  if (!popup->Create(rc, this, style, table, m_clrColor, m_clrDefault)) {
    delete popup;
    return 0;
  }
  popup->SetFocus();
  return 1;
}

void CXTColorPicker::NotifyParent(UINT code) {
  CWnd* parent = GetParent();
  if (parent) parent->SendMessage(WM_COMMAND, MAKEWPARAM(GetDlgCtrlID(), code), reinterpret_cast<LPARAM>(m_hWnd));
}

LRESULT CXTColorPicker::OnSelChange(WPARAM wParam, LPARAM) {
  SetColor(COLORREF(wParam));
  NotifyParent(CPN_XT_SELCHANGE);
  return 1;
}

LRESULT CXTColorPicker::OnSelEndOK(WPARAM wParam, LPARAM) {
  SetColor(COLORREF(wParam));
  NotifyParent(CPN_XT_SELENDOK);
  return 1;
}

LRESULT CXTColorPicker::OnSelEndCancel(WPARAM, LPARAM) {
  NotifyParent(CPN_XT_SELENDCANCEL);
  return 1;
}

void CXTColorPicker::DrawItem(LPDRAWITEMSTRUCT lpDrawItemStruct) {
  CDC* dc = CDC::FromHandle(lpDrawItemStruct->hDC);
  CRect rc = lpDrawItemStruct->rcItem;
  bool pressed = (lpDrawItemStruct->itemState & ODS_SELECTED) != 0;
  bool disabled = (lpDrawItemStruct->itemState & ODS_DISABLED) != 0;
  dc->FillSolidRect(&rc, ::GetSysColor(COLOR_BTNFACE));
  dc->DrawEdge(&rc, pressed ? EDGE_SUNKEN : EDGE_RAISED, BF_RECT);
  // The colour, and the drop arrow at the right.
  int arrowW = 12;
  CRect swatch(rc.left + 4, rc.top + 4, rc.right - 4 - arrowW, rc.bottom - 4);
  if (!swatch.IsRectEmpty()) {
    dc->FillSolidRect(&swatch, disabled ? ::GetSysColor(COLOR_BTNFACE) : m_clrColor);
    dc->Draw3dRect(&swatch, ::GetSysColor(COLOR_BTNSHADOW), ::GetSysColor(COLOR_BTNSHADOW));
  }
  if (m_dwPopup & CPS_XT_SHOWHEXVALUE) {
    CString text;
    text.Format("#%02X%02X%02X", GetRValue(m_clrColor), GetGValue(m_clrColor), GetBValue(m_clrColor));
    int old = dc->SetBkMode(TRANSPARENT);
    COLORREF ink = (GetRValue(m_clrColor) * 3 + GetGValue(m_clrColor) * 6 + GetBValue(m_clrColor)) > 1280
                       ? RGB(0, 0, 0)
                       : RGB(255, 255, 255);
    COLORREF oldText = dc->SetTextColor(ink);
    dc->DrawText(text, &swatch, DT_SINGLELINE | DT_VCENTER | DT_CENTER);
    dc->SetTextColor(oldText);
    dc->SetBkMode(old);
  }
  int cx = rc.right - 4 - arrowW / 2, cy = rc.top + rc.Height() / 2;
  CXTPDrawHelpers::Triangle(dc, CPoint(cx - 3, cy - 1), CPoint(cx + 3, cy - 1), CPoint(cx, cy + 2),
                            ::GetSysColor(disabled ? COLOR_GRAYTEXT : COLOR_BTNTEXT));
}

void DDX_XTColorPicker(CDataExchange* pDX, int nIDC, COLORREF& value) {
  HWND hwnd = pDX->PrepareCtrl(nIDC);
  auto* picker = dynamic_cast<CXTColorPicker*>(CWnd::FromHandlePermanent(hwnd));
  if (!picker) return;  // not bound to a colour button: nothing to exchange
  if (pDX->m_bSaveAndValidate) value = picker->GetColor();
  else picker->SetColor(value);
}
