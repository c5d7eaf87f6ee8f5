#include "koUI/ColorPopup.h"

#include <algorithm>

#include "res/HouseLibsRes.h"

namespace {

bool IsColour(COLORREF clr) { return (clr & 0xFF000000u) == 0; }

}  // namespace

// ---- CMyXTColorPopup ----

IMPLEMENT_DYNAMIC(CMyXTColorPopup, CXTColorPopup)

BEGIN_MESSAGE_MAP(CMyXTColorPopup, CXTColorPopup)
ON_WM_PAINT()
ON_WM_KEYDOWN()
END_MESSAGE_MAP()

CMyXTColorPopup::CMyXTColorPopup(BOOL bAutoDelete, UINT nCallbackID) : CXTColorPopup(bAutoDelete, nCallbackID) {}
CMyXTColorPopup::~CMyXTColorPopup() = default;

BOOL CMyXTColorPopup::Create(CRect& rect, CWnd* pParentWnd, DWORD nColors, const COLORREF* pColors,
                             COLORREF clrColor, COLORREF clrDefault, BOOL bDefaultSelected) {
  hlres::Ensure();
  CPoint at = GetPopupOrigin(rect);
  // The toolkit's selector makes the window; the cells are laid out here.
  if (!CXTColorSelectorCtrl::Create(CRect(at, at), pParentWnd, WS_POPUP, clrColor, clrDefault, nullptr, 0))
    return FALSE;
  LayCells(int(nColors), pColors, bDefaultSelected);
  CRect rc(at, CSize(m_szSelector.cx + 2, m_szSelector.cy + 2));  // the border
  CRect work = CXTPDrawHelpers::GetWorkArea(rect);
  if (rc.bottom > work.bottom) rc.OffsetRect(0, rect.top - rc.Height() - rc.top);
  if (rc.right > work.right) rc.OffsetRect(work.right - rc.right, 0);
  if (rc.left < work.left) rc.OffsetRect(work.left - rc.left, 0);
  MoveWindow(rc);
  if (pParentWnd) pParentWnd->SendMessage(CPN_XT_DROPDOWN, WPARAM(clrColor), 0);
  ShowWindow(SW_SHOW);
  SetCapture();
  return TRUE;
}

void CMyXTColorPopup::LayCells(int nColors, const COLORREF* pColors, BOOL bDefaultSelected) {
  m_cells.clear();
  const int width = kMargin * 2 + kColumns * kCell + (kColumns - 1) * kGap;
  int y = kMargin;
  if (m_bDefaultCell) {
    COLOR_CELL def;
    def.nIndex = 0;
    def.clr = m_clrDefault;
    def.rect = CRect(kMargin, y, width - kMargin, y + kDefaultHeight);
    m_cells.push_back(def);
    y += kDefaultHeight + kGap * 2;
  }
  int count = pColors ? std::max(nColors, 0) : 0;
  for (int i = 0; i < count; ++i) {
    COLOR_CELL cell;
    cell.nIndex = i + 1;
    cell.clr = pColors[i];
    int x = kMargin + (i % kColumns) * (kCell + kGap);
    int top = y + (i / kColumns) * (kCell + kGap);
    cell.rect = CRect(x, top, x + kCell, top + kCell);
    m_cells.push_back(cell);
  }
  int rows = (count + kColumns - 1) / kColumns;
  int bottom = rows ? y + rows * (kCell + kGap) - kGap : (m_bDefaultCell ? y - kGap * 2 : y);
  m_szSelector = CSize(width, bottom + kMargin);

  m_nCurSel = -1;
  m_nHot = -1;
  bool hasDefault = m_bDefaultCell && !m_cells.empty();
  if (hasDefault && bDefaultSelected && m_bSelectDefault) {
    m_nCurSel = 0;
    return;
  }
  for (size_t i = 0; i < m_cells.size() && m_nCurSel < 0; ++i)
    if (m_cells[i].nIndex > 0 && m_cells[i].clr == m_clrColor) m_nCurSel = int(i);
  if (m_nCurSel < 0 && hasDefault && m_clrColor == m_clrDefault) m_nCurSel = 0;
}

void CMyXTColorPopup::OnKeyDown(UINT nChar, UINT nRepCnt, UINT nFlags) {
  int n = int(m_cells.size());
  if (n == 0 || (nChar != VK_LEFT && nChar != VK_RIGHT && nChar != VK_UP && nChar != VK_DOWN)) {
    CXTColorPopup::OnKeyDown(nChar, nRepCnt, nFlags);
    return;
  }
  int off = (m_bDefaultCell && m_cells[0].nIndex == 0) ? 1 : 0;  // the table starts here
  int cur = m_nHot >= 0 ? m_nHot : m_nCurSel;
  int next;
  if (cur < 0) {
    next = 0;
  } else if (nChar == VK_LEFT) {
    next = std::max(cur - 1, 0);
  } else if (nChar == VK_RIGHT) {
    next = std::min(cur + 1, n - 1);
  } else if (nChar == VK_DOWN) {
    next = cur < off ? std::min(off, n - 1) : std::min(cur + kColumns, n - 1);
  } else {  // VK_UP
    next = cur < off ? cur : (cur - kColumns >= off ? cur - kColumns : (off ? 0 : cur));
  }
  if (next != m_nHot) {
    m_nHot = next;
    Invalidate(FALSE);
  }
}

void CMyXTColorPopup::OnPaint() {
  CPaintDC dc(this);
  CRect client;
  GetClientRect(&client);
  CXTPBufferDC buffer(dc);
  buffer.FillSolidRect(&client, ::GetSysColor(COLOR_BTNFACE));
  COLORREF shadow = ::GetSysColor(COLOR_BTNSHADOW), light = ::GetSysColor(COLOR_BTNHIGHLIGHT);
  CFont* font = XTPPaintManager()->GetRegularFont();
  CFont* oldFont = font ? buffer.SelectObject(font) : nullptr;
  int oldMode = buffer.SetBkMode(TRANSPARENT);
  COLORREF oldText = buffer.SetTextColor(::GetSysColor(COLOR_BTNTEXT));
  for (size_t i = 0; i < m_cells.size(); ++i) {
    const COLOR_CELL& c = m_cells[i];
    CRect r = c.rect;
    bool cur = int(i) == m_nCurSel, hot = int(i) == m_nHot;
    if (cur) buffer.Draw3dRect(&r, shadow, light);
    else if (hot) buffer.Draw3dRect(&r, light, shadow);
    if (c.nIndex == 0) {
      if (!cur && !hot) buffer.Draw3dRect(&r, shadow, shadow);
      CRect text = r;
      if (IsColour(c.clr)) {
        CRect sw(r.left + 4, r.top + 4, r.left + 4 + (r.Height() - 8) * 2, r.bottom - 4);
        buffer.FillSolidRect(&sw, c.clr);
        buffer.Draw3dRect(&sw, shadow, shadow);
        text.left = sw.right + 2;
      }
      CString caption = hlres::String(IDS_HL_CLR_DEFAULT);
      buffer.DrawText(caption, &text, DT_SINGLELINE | DT_VCENTER | DT_CENTER | DT_NOPREFIX);
      continue;
    }
    r.DeflateRect(3, 3);
    buffer.FillSolidRect(&r, c.clr);
    buffer.Draw3dRect(&r, shadow, shadow);
  }
  buffer.SetTextColor(oldText);
  buffer.SetBkMode(oldMode);
  if (oldFont) buffer.SelectObject(oldFont);
}

// ---- CMyXTColorPopup2 ----

IMPLEMENT_DYNAMIC(CMyXTColorPopup2, CMyXTColorPopup)

CMyXTColorPopup2::CMyXTColorPopup2(BOOL bAutoDelete, UINT nCallbackID) : CMyXTColorPopup(bAutoDelete, nCallbackID) {
  m_bSelectDefault = FALSE;
}
CMyXTColorPopup2::~CMyXTColorPopup2() = default;

BOOL CMyXTColorPopup2::Create(CRect& rect, CWnd* pParentWnd, DWORD nColors, const COLORREF* pColors,
                              COLORREF clrColor, COLORREF clrDefault, BOOL bDefaultCell) {
  m_bDefaultCell = bDefaultCell;
  return CMyXTColorPopup::Create(rect, pParentWnd, nColors, pColors, clrColor, clrDefault, FALSE);
}

// ---- CMyXTColorPopup3 ----

IMPLEMENT_DYNAMIC(CMyXTColorPopup3, CMyXTColorPopup)

CMyXTColorPopup3::CMyXTColorPopup3(BOOL bAutoDelete, UINT nCallbackID) : CMyXTColorPopup(bAutoDelete, nCallbackID) {}
CMyXTColorPopup3::~CMyXTColorPopup3() = default;
