#include "koUI/ColorListCtrl.h"

#include <cctype>

#include "koUI/ColorPopup.h"

namespace {

bool IsColour(COLORREF clr) { return (clr & 0xFF000000u) == 0; }

}  // namespace

IMPLEMENT_DYNAMIC(CColorListCtrl, CXTListCtrl)

BEGIN_MESSAGE_MAP(CColorListCtrl, CXTListCtrl)
ON_NOTIFY_REFLECT(NM_CUSTOMDRAW, &CColorListCtrl::OnCustomDraw)
ON_NOTIFY_REFLECT_EX(NM_CLICK, &CColorListCtrl::OnClick)
ON_MESSAGE(CPN_XT_SELENDOK, &CColorListCtrl::OnSelEndOK)
END_MESSAGE_MAP()

CColorListCtrl::CColorListCtrl() = default;
CColorListCtrl::~CColorListCtrl() = default;

void CColorListCtrl::SetColorColumn(int nCol, BOOL bColor) {
  if (nCol < 0) return;
  if (bColor) m_colorColumns.insert(nCol);
  else m_colorColumns.erase(nCol);
  if (m_hWnd) Invalidate(FALSE);
}

BOOL CColorListCtrl::SetColorItem(int nItem, int nSubItem, COLORREF clr) {
  if (!m_hWnd || nItem < 0 || nItem >= GetItemCount() || nSubItem < 0) return FALSE;
  return SetItemText(nItem, nSubItem, ColorToText(clr));
}

void CColorListCtrl::SetSelectColors(int nCount, const COLORREF* pColors, COLORREF clrDefault) {
  m_palette.assign(pColors, pColors + (pColors && nCount > 0 ? nCount : 0));
  m_clrPaletteDefault = clrDefault;
  m_bPaletteSet = TRUE;
}

BOOL CColorListCtrl::GetSelectColors(int, int, int& nCount, const COLORREF*& pColors, COLORREF& clrDefault) {
  if (m_bPaletteSet) {
    nCount = int(m_palette.size());
    pColors = m_palette.empty() ? nullptr : m_palette.data();
    clrDefault = m_clrPaletteDefault;
  } else {
    nCount = 40;
    pColors = CXTColorSelectorCtrl::StandardColors();
    clrDefault = COLORREF(-1);
  }
  return TRUE;
}

CString CColorListCtrl::ColorToText(COLORREF clr) {
  CString text;
  if (IsColour(clr)) text.Format("%02X%02X%02X", GetRValue(clr), GetGValue(clr), GetBValue(clr));
  return text;
}

COLORREF CColorListCtrl::TextToColor(const CString& strText) {
  std::string s = strText.str();
  if (s.size() != 6) return COLORREF(-1);
  for (char c : s)
    if (!std::isxdigit(static_cast<unsigned char>(c))) return COLORREF(-1);
  unsigned long v = std::stoul(s, nullptr, 16);
  return RGB((v >> 16) & 0xFF, (v >> 8) & 0xFF, v & 0xFF);
}

BOOL CColorListCtrl::GetColorItem(int nItem, int nSubItem, COLORREF& clr) {
  if (!m_hWnd || !IsColorColumn(nSubItem) || nItem < 0 || nItem >= GetItemCount()) return FALSE;
  COLORREF v = TextToColor(GetItemText(nItem, nSubItem));
  if (!IsColour(v)) return FALSE;
  clr = v;
  return TRUE;
}

BOOL CColorListCtrl::GetDisplayItemRect(int nItem, int nSubItem, CRect& rect) const {
  if (!m_hWnd || nItem < 0 || nItem >= GetItemCount() || nSubItem < 0) return FALSE;
  if (!GetSubItemRect(nItem, nSubItem, LVIR_BOUNDS, rect)) return FALSE;
  if (nSubItem == 0) rect.right = rect.left + GetColumnWidth(0);
  return TRUE;
}

void CColorListCtrl::ShowSelectColorUI(int nItem, int nSubItem) {
  if (!IsColorColumn(nSubItem)) return;
  int count = 0;
  const COLORREF* colours = nullptr;
  COLORREF def = COLORREF(-1);
  if (!GetSelectColors(nItem, nSubItem, count, colours, def)) return;
  CRect rc;
  if (!GetDisplayItemRect(nItem, nSubItem, rc)) return;
  rc.DeflateRect(1, 1);
  ClientToScreen(&rc);
  COLORREF current = def;
  GetColorItem(nItem, nSubItem, current);
  m_nSelItem = nItem;
  m_nSelSubItem = nSubItem;
  auto* popup = new CMyXTColorPopup2(TRUE, 0);
  if (!popup->Create(rc, this, DWORD(count), colours, current, def, TRUE)) {
    delete popup;
    return;
  }
  popup->SetFocus();
}

BOOL CColorListCtrl::OnClick(NMHDR* pNMHDR, LRESULT* pResult) {
  auto* act = reinterpret_cast<NMITEMACTIVATE*>(pNMHDR);
  *pResult = 0;
  if (act->iItem >= 0 && IsColorColumn(act->iSubItem)) ShowSelectColorUI(act->iItem, act->iSubItem);
  return FALSE;  // the parent hears of the click too
}

LRESULT CColorListCtrl::OnSelEndOK(WPARAM wParam, LPARAM) {
  if (m_nSelItem < 0 || m_nSelSubItem < 0) return 0;
  SetColorItem(m_nSelItem, m_nSelSubItem, COLORREF(wParam));
  if (CWnd* parent = GetParent())
    parent->SendMessage(WM_COMMAND, MAKEWPARAM(GetDlgCtrlID(), CPN_XT_SELENDOK), reinterpret_cast<LPARAM>(m_hWnd));
  return 1;
}

void CColorListCtrl::AdjustRowHeight() {
  if (!m_hWnd) return;
  CClientDC dc(this);
  CFont* font = GetFont();
  CFont* old = font ? dc.SelectObject(font) : nullptr;
  TEXTMETRIC tm{};
  dc.GetTextMetrics(&tm);
  if (old) dc.SelectObject(old);
  int h = (tm.tmHeight > 0 ? int(tm.tmHeight) : 16) + 6;
  m_rowImages.DeleteImageList();
  m_rowImages.Create(1, h, ILC_COLOR24, 1, 0);
  SetImageList(&m_rowImages, LVSIL_SMALL);
  Invalidate(FALSE);
}

void CColorListCtrl::OnCustomDraw(NMHDR* pNMHDR, LRESULT* pResult) {
  auto* cd = reinterpret_cast<NMLVCUSTOMDRAW*>(pNMHDR);
  *pResult = CDRF_DODEFAULT;
  switch (cd->nmcd.dwDrawStage) {
    case CDDS_PREPAINT:
      *pResult = CDRF_NOTIFYITEMDRAW;
      return;
    case CDDS_ITEMPREPAINT:
      *pResult = CDRF_NOTIFYSUBITEMDRAW;
      return;
    case CDDS_ITEMPREPAINT | CDDS_SUBITEM:
      break;
    default:
      return;
  }
  if (!IsColorColumn(cd->iSubItem)) return;
  int item = int(cd->nmcd.dwItemSpec);
  CDC* dc = CDC::FromHandle(cd->nmcd.hdc);
  CRect cell(cd->nmcd.rc);
  bool selected = (GetItemState(item, LVIS_SELECTED) & LVIS_SELECTED) != 0;
  dc->FillSolidRect(&cell, ::GetSysColor(COLOR_WINDOW));
  CString text = GetItemText(item, cd->iSubItem);
  COLORREF clr = TextToColor(text);
  CRect box = cell;
  box.DeflateRect(3, 2, 3, 3);
  if (IsColour(clr) && !box.IsRectEmpty()) {
    dc->FillSolidRect(&box, clr);
    dc->Draw3dRect(&box, RGB(0, 0, 0), RGB(0, 0, 0));
  } else if (!text.IsEmpty()) {
    int oldMode = dc->SetBkMode(TRANSPARENT);
    COLORREF oldText = dc->SetTextColor(::GetSysColor(COLOR_WINDOWTEXT));
    dc->DrawText(text, &box, DT_SINGLELINE | DT_VCENTER | DT_CENTER | DT_NOPREFIX);
    dc->SetTextColor(oldText);
    dc->SetBkMode(oldMode);
  }
  if (selected) {
    CRect frame = cell;
    frame.DeflateRect(1, 0, 1, 1);
    dc->Draw3dRect(&frame, ::GetSysColor(COLOR_HIGHLIGHT), ::GetSysColor(COLOR_HIGHLIGHT));
  }
  *pResult = CDRF_SKIPDEFAULT;
}
