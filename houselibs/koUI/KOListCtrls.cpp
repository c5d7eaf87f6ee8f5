#include "koUI/KOListCtrls.h"

#include <algorithm>
#include <cstdlib>

namespace {

// The selection and face colours of an owner-drawn item.
void ItemColours(const DRAWITEMSTRUCT* dis, COLORREF* back, COLORREF* text) {
  bool selected = (dis->itemState & ODS_SELECTED) != 0;
  bool disabled = (dis->itemState & ODS_DISABLED) != 0;
  *back = ::GetSysColor(selected ? COLOR_HIGHLIGHT : COLOR_WINDOW);
  *text = disabled ? ::GetSysColor(COLOR_GRAYTEXT) : ::GetSysColor(selected ? COLOR_HIGHLIGHTTEXT : COLOR_WINDOWTEXT);
}

int FontHeight(CWnd* wnd) {
  CClientDC dc(wnd);
  CFont* font = wnd->GetFont();
  CFont* old = font ? dc.SelectObject(font) : nullptr;
  TEXTMETRIC tm{};
  dc.GetTextMetrics(&tm);
  if (old) dc.SelectObject(old);
  return tm.tmHeight > 0 ? int(tm.tmHeight) : 16;
}

CString ItemText(CWnd* wnd, bool combo, int index) {
  CString text;
  if (index < 0) return text;
  if (combo)
    static_cast<CComboBox*>(wnd)->GetLBText(index, text);
  else
    static_cast<CListBox*>(wnd)->GetText(index, text);
  return text;
}

}  // namespace

// ---- CCheckListBoxOwnCtrl ----

IMPLEMENT_DYNAMIC(CCheckListBoxOwnCtrl, CCheckListBox)

void CCheckListBoxOwnCtrl::MeasureItem(LPMEASUREITEMSTRUCT lpMIS) { lpMIS->itemHeight = UINT(FontHeight(this) + 4); }

void CCheckListBoxOwnCtrl::DrawItem(LPDRAWITEMSTRUCT lpDIS) {
  // The check list draws the box; the row's text is drawn here, beside it.
  int index = int(lpDIS->itemID);
  CDC* dc = CDC::FromHandle(lpDIS->hDC);
  CRect rc(lpDIS->rcItem);
  if (index < 0 || index >= GetCount()) {
    dc->FillSolidRect(&rc, ::GetSysColor(COLOR_WINDOW));
    return;
  }
  BOOL enabled = IsEnabled(index) && IsWindowEnabled();
  COLORREF back, text;
  ItemColours(lpDIS, &back, &text);
  if (!enabled) text = ::GetSysColor(COLOR_GRAYTEXT);
  dc->FillSolidRect(&rc, back);
  CRect tr = rc;
  tr.left += 3;
  CString s;
  GetText(index, s);
  CFont* font = GetFont();
  CFont* oldFont = font ? dc->SelectObject(font) : nullptr;
  int mode = dc->SetBkMode(TRANSPARENT);
  COLORREF oldText = dc->SetTextColor(text);
  dc->DrawText(s, &tr, DT_SINGLELINE | DT_VCENTER | DT_NOPREFIX | DT_END_ELLIPSIS);
  dc->SetTextColor(oldText);
  dc->SetBkMode(mode);
  if (oldFont) dc->SelectObject(oldFont);
  if (lpDIS->itemState & ODS_FOCUS) dc->DrawFocusRect(&rc);
}

// ---- Line width and style combos ----

IMPLEMENT_DYNAMIC(CKoLineWidthComboBox, CComboBox)
IMPLEMENT_DYNAMIC(CKoLineStyleComboBox, CComboBox)

namespace {
void DrawLineEntry(CComboBox* combo, LPDRAWITEMSTRUCT lpDIS, int penStyle, int width, const CString& label) {
  CDC* dc = CDC::FromHandle(lpDIS->hDC);
  CRect rc(lpDIS->rcItem);
  COLORREF back, text;
  ItemColours(lpDIS, &back, &text);
  dc->FillSolidRect(&rc, back);
  if (int(lpDIS->itemID) < 0) return;
  CRect tr = rc;
  tr.left += 3;
  tr.right = tr.left + 16;
  CFont* font = combo->GetFont();
  CFont* oldFont = font ? dc->SelectObject(font) : nullptr;
  int mode = dc->SetBkMode(TRANSPARENT);
  COLORREF oldText = dc->SetTextColor(text);
  dc->DrawText(label, &tr, DT_SINGLELINE | DT_VCENTER | DT_NOPREFIX);
  dc->SetTextColor(oldText);
  dc->SetBkMode(mode);
  if (oldFont) dc->SelectObject(oldFont);
  CPen pen(penStyle, width, text);
  CPen* old = dc->SelectObject(&pen);
  int y = (rc.top + rc.bottom) / 2;
  dc->MoveTo(tr.right + 4, y);
  dc->LineTo(rc.right - 6, y);
  dc->SelectObject(old);
}
}  // namespace

int CKoLineWidthComboBox::GetWidthAt(int index) {
  int w = std::atoi(ItemText(this, true, index));
  return w > 0 ? w : 1;
}

void CKoLineWidthComboBox::MeasureItem(LPMEASUREITEMSTRUCT lpMIS) {
  lpMIS->itemHeight = UINT(std::max(FontHeight(this) + 4, 12));
}

void CKoLineWidthComboBox::DrawItem(LPDRAWITEMSTRUCT lpDIS) {
  int index = int(lpDIS->itemID);
  DrawLineEntry(this, lpDIS, PS_SOLID, index >= 0 ? GetWidthAt(index) : 1, ItemText(this, true, index));
}

int CKoLineStyleComboBox::GetStyleAt(int index) {
  if (index < 0 || index >= GetCount()) return PS_SOLID;
  DWORD_PTR data = GetItemData(index);
  int style = data ? int(data) : index;
  return std::clamp(style, int(PS_SOLID), int(PS_DASHDOTDOT));
}

void CKoLineStyleComboBox::MeasureItem(LPMEASUREITEMSTRUCT lpMIS) {
  lpMIS->itemHeight = UINT(std::max(FontHeight(this) + 4, 12));
}

void CKoLineStyleComboBox::DrawItem(LPDRAWITEMSTRUCT lpDIS) {
  int index = int(lpDIS->itemID);
  DrawLineEntry(this, lpDIS, GetStyleAt(index), 1, CString());
}

// ---- CKOCustomizeComboBox ----

IMPLEMENT_DYNAMIC(CKOCustomizeComboBox, CComboBox)

BEGIN_MESSAGE_MAP(CKOCustomizeComboBox, CComboBox)
ON_WM_PAINT()
END_MESSAGE_MAP()

void CKOCustomizeComboBox::SetComboBackClr(COLORREF c) {
  m_clrBack = c;
  if (m_hWnd) Invalidate();
}
void CKOCustomizeComboBox::SetComboForeClr(COLORREF c) {
  m_clrFore = c;
  if (m_hWnd) Invalidate();
}
void CKOCustomizeComboBox::SetComboBorderClr(COLORREF c) {
  m_clrBorder = c;
  if (m_hWnd) Invalidate();
}

void CKOCustomizeComboBox::SetCurSelString(int index) {
  m_strShown = ItemText(this, true, index);
  if (m_hWnd) Invalidate();
}

void CKOCustomizeComboBox::MeasureItem(LPMEASUREITEMSTRUCT lpMIS) {
  lpMIS->itemHeight = UINT(FontHeight(this) + 4);
}

void CKOCustomizeComboBox::DrawItem(LPDRAWITEMSTRUCT lpDIS) {
  CDC* dc = CDC::FromHandle(lpDIS->hDC);
  CRect rc(lpDIS->rcItem);
  bool selected = (lpDIS->itemState & ODS_SELECTED) != 0;
  dc->FillSolidRect(&rc, selected ? m_clrFore : m_clrBack);
  int index = int(lpDIS->itemID);
  if (index < 0) return;
  CString s = ItemText(this, true, index);
  CFont* font = GetFont();
  CFont* oldFont = font ? dc->SelectObject(font) : nullptr;
  int mode = dc->SetBkMode(TRANSPARENT);
  COLORREF old = dc->SetTextColor(selected ? m_clrBack : m_clrFore);
  rc.left += 3;
  dc->DrawText(s, &rc, DT_SINGLELINE | DT_VCENTER | DT_NOPREFIX | DT_END_ELLIPSIS);
  dc->SetTextColor(old);
  dc->SetBkMode(mode);
  if (oldFont) dc->SelectObject(oldFont);
}

void CKOCustomizeComboBox::DrawFace(CDC* pDC, CRect rc) {
  pDC->FillSolidRect(&rc, m_clrBack);
  pDC->Draw3dRect(&rc, m_clrBorder, m_clrBorder);
  int arrow = rc.Height();
  CRect ar(rc.right - arrow, rc.top, rc.right, rc.bottom);
  ar.DeflateRect(arrow / 3, arrow * 2 / 5);
  POINT pts[3] = {{ar.left, ar.top}, {ar.right, ar.top}, {(ar.left + ar.right) / 2, ar.bottom}};
  CPen pen(PS_SOLID, 1, m_clrFore);
  CBrush brush(m_clrFore);
  CPen* op = pDC->SelectObject(&pen);
  CBrush* ob = pDC->SelectObject(&brush);
  pDC->Polygon(pts, 3);
  pDC->SelectObject(ob);
  pDC->SelectObject(op);
  CRect tr = rc;
  tr.DeflateRect(4, 0);
  tr.right -= arrow;
  CFont* font = GetFont();
  CFont* oldFont = font ? pDC->SelectObject(font) : nullptr;
  int mode = pDC->SetBkMode(TRANSPARENT);
  COLORREF old = pDC->SetTextColor(IsWindowEnabled() ? m_clrFore : ::GetSysColor(COLOR_GRAYTEXT));
  pDC->DrawText(m_strShown, &tr, DT_SINGLELINE | DT_VCENTER | DT_NOPREFIX | DT_END_ELLIPSIS);
  pDC->SetTextColor(old);
  pDC->SetBkMode(mode);
  if (oldFont) pDC->SelectObject(oldFont);
}

void CKOCustomizeComboBox::OnPaint() {
  CPaintDC dc(this);
  CRect rc;
  GetClientRect(&rc);
  DrawFace(&dc, rc);
}

void CKOCustomizeComboBox::Printing(CDC* pDC, int cut) {
  if (!pDC || !m_hWnd) return;
  CRect rc;
  GetClientRect(&rc);
  rc.OffsetRect(0, -std::max(0, cut));
  DrawFace(pDC, rc);
}

BOOL CKOCustomizeComboBox::OnChildNotify(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* pResult) {
  if (message == WM_COMMAND) {
    UINT code = HIWORD(wParam);
    if (code == CBN_SELCHANGE || code == CBN_SELENDOK) SetCurSelString(GetCurSel());
    CWnd* owner = GetOwner();
    // The owner's own reflection of this notice comes back here: not again.
    if (m_bNotifyOwner && !m_bForwarding && owner && owner != GetParent() &&
        (code == CBN_SELCHANGE || code == CBN_SELENDOK || code == CBN_CLOSEUP)) {
      m_bForwarding = TRUE;
      owner->SendMessage(WM_COMMAND, wParam, lParam);
      m_bForwarding = FALSE;
      return FALSE;
    }
    if (m_bForwarding) return FALSE;
  }
  return CComboBox::OnChildNotify(message, wParam, lParam, pResult);
}

// ---- CNumIndexListBox ----

IMPLEMENT_DYNAMIC(CNumIndexListBox, CListBox)

void CNumIndexListBox::MeasureItem(LPMEASUREITEMSTRUCT lpMIS) { lpMIS->itemHeight = UINT(FontHeight(this) + 2); }

void CNumIndexListBox::DrawItem(LPDRAWITEMSTRUCT lpDIS) {
  CDC* dc = CDC::FromHandle(lpDIS->hDC);
  CRect rc(lpDIS->rcItem);
  COLORREF back, text;
  ItemColours(lpDIS, &back, &text);
  dc->FillSolidRect(&rc, back);
  int index = int(lpDIS->itemID);
  if (index < 0 || index >= GetCount()) return;
  CString s;
  s.Format("%d. %s", index + 1, ItemText(this, false, index).GetString());
  CFont* font = GetFont();
  CFont* oldFont = font ? dc->SelectObject(font) : nullptr;
  int mode = dc->SetBkMode(TRANSPARENT);
  COLORREF old = dc->SetTextColor(text);
  rc.left += 2;
  dc->DrawText(s, &rc, DT_SINGLELINE | DT_VCENTER | DT_NOPREFIX | DT_END_ELLIPSIS);
  dc->SetTextColor(old);
  dc->SetBkMode(mode);
  if (oldFont) dc->SelectObject(oldFont);
  if (lpDIS->itemState & ODS_FOCUS) dc->DrawFocusRect(&lpDIS->rcItem);
}

// ---- CDropDelListBox ----

IMPLEMENT_DYNAMIC(CDropDelListBox, CListBox)

BEGIN_MESSAGE_MAP(CDropDelListBox, CListBox)
ON_WM_KEYDOWN()
ON_WM_LBUTTONDOWN()
ON_WM_LBUTTONUP()
ON_WM_MOUSEMOVE()
ON_WM_CAPTURECHANGED()
END_MESSAGE_MAP()

BOOL CDropDelListBox::DeleteEntry(int index) {
  if (index < 0 || index >= GetCount()) return FALSE;
  CString text;
  GetText(index, text);
  if (text == " ") return FALSE;  // a free slot
  DeleteString(UINT(index));
  if (GetCount() > 0) SetCurSel(std::min(index, GetCount() - 1));
  if (CWnd* parent = GetParent()) parent->SendMessage(DDLN_DELETED, WPARAM(index), 0);
  return TRUE;
}

void CDropDelListBox::OnKeyDown(UINT nChar, UINT nRepCnt, UINT nFlags) {
  if (nChar == VK_DELETE) {
    DeleteEntry(GetCurSel());
    return;
  }
  CListBox::OnKeyDown(nChar, nRepCnt, nFlags);
}

void CDropDelListBox::OnLButtonDown(UINT nFlags, CPoint point) {
  CListBox::OnLButtonDown(nFlags, point);
  BOOL outside = TRUE;
  UINT item = ItemFromPoint(point, outside);
  m_nDragged = outside ? -1 : int(item);
  m_bOutside = FALSE;
  if (m_nDragged >= 0 && ::GetCapture() != m_hWnd) SetCapture();
}

void CDropDelListBox::OnMouseMove(UINT nFlags, CPoint point) {
  if (m_nDragged >= 0 && ::GetCapture() == m_hWnd) {
    CRect rc;
    GetClientRect(&rc);
    m_bOutside = !rc.PtInRect(point);
    ::SetCursor(::LoadCursor(nullptr, m_bOutside ? IDC_NO : IDC_ARROW));
    return;
  }
  CListBox::OnMouseMove(nFlags, point);
}

void CDropDelListBox::OnLButtonUp(UINT nFlags, CPoint point) {
  int dragged = m_nDragged;
  bool drop = m_bOutside && dragged >= 0;
  m_nDragged = -1;
  m_bOutside = FALSE;
  if (::GetCapture() == m_hWnd) ::ReleaseCapture();
  CListBox::OnLButtonUp(nFlags, point);
  if (drop) DeleteEntry(dragged);
}

void CDropDelListBox::OnCaptureChanged(CWnd* pWnd) {
  if (pWnd != this) {
    m_nDragged = -1;
    m_bOutside = FALSE;
  }
  CListBox::OnCaptureChanged(pWnd);
}

// ---- CSearchEditCtrl ----

IMPLEMENT_DYNAMIC(CSearchEditCtrl, CEdit)

BEGIN_MESSAGE_MAP(CSearchEditCtrl, CEdit)
ON_WM_PAINT()
END_MESSAGE_MAP()


void CSearchEditCtrl::ReInit() {
  SetWindowTextA("", false);
  SetModify(FALSE);
}

void CSearchEditCtrl::SetWindowTextA(LPCTSTR text, bool bNotify) {
  if (!m_hWnd) return;
  if (bNotify) {
    CWnd::SetWindowText(text);
    return;
  }
  // The parent does not hear of this change.
  CWnd* parent = GetParent();
  HWND lock = parent ? parent->m_hWnd : nullptr;
  ko::GetWndThreadState().lockoutNotifyWindow = lock;
  CWnd::SetWindowText(text);
  ko::GetWndThreadState().lockoutNotifyWindow = nullptr;
}

void CSearchEditCtrl::OnPaint() {
  Default();  // the edit paints itself
  CClientDC dc(this);
  CRect rc;
  GetClientRect(&rc);
  // The magnifier at the right edge.
  int side = std::min<LONG>(rc.Height() - 4, 14);
  if (side >= 6) {
    int cx = rc.right - side / 2 - 4, cy = rc.top + rc.Height() / 2 - 1;
    int rad = side / 3;
    CPen pen(PS_SOLID, 2, RGB(110, 110, 110));
    CPen* old = dc.SelectObject(&pen);
    CBrush* oldBrush = static_cast<CBrush*>(dc.SelectStockObject(NULL_BRUSH));
    dc.Ellipse(cx - rad, cy - rad, cx + rad, cy + rad);
    dc.MoveTo(cx + rad - 1, cy + rad - 1);
    dc.LineTo(cx + rad + 3, cy + rad + 3);
    dc.SelectObject(oldBrush);
    dc.SelectObject(old);
  }
  if (GetWindowTextLength() == 0 && !m_strCue.IsEmpty() && ::GetFocus() != m_hWnd) {
    CFont* font = GetFont();
    CFont* oldFont = font ? dc.SelectObject(font) : nullptr;
    dc.SetBkMode(TRANSPARENT);
    dc.SetTextColor(::GetSysColor(COLOR_GRAYTEXT));
    CRect tr = rc;
    tr.left += 2;
    tr.right -= side + 6;
    dc.DrawText(m_strCue, &tr, DT_SINGLELINE | DT_VCENTER | DT_NOPREFIX | DT_END_ELLIPSIS);
    if (oldFont) dc.SelectObject(oldFont);
  }
}

// ---- CPopupEdit ----

IMPLEMENT_DYNAMIC(CPopupEdit, CEdit)

BEGIN_MESSAGE_MAP(CPopupEdit, CEdit)
ON_WM_CTLCOLOR_REFLECT()
END_MESSAGE_MAP()

CPopupEdit::CPopupEdit() : m_clrBack(RGB(255, 255, 255)), m_clrText(RGB(0, 0, 0)) {
  m_brush.CreateSolidBrush(m_clrBack);
}

CPopupEdit::~CPopupEdit() = default;

void CPopupEdit::SetBkColor(COLORREF c) {
  m_clrBack = c;
  m_brush.DeleteObject();
  m_brush.CreateSolidBrush(c);
  if (m_hWnd) Invalidate();
}

void CPopupEdit::SetTextColor(COLORREF c) {
  m_clrText = c;
  if (m_hWnd) Invalidate();
}

void CPopupEdit::SetEditFont(const LOGFONT& lf) {
  m_font.DeleteObject();
  if (m_font.CreateFontIndirect(&lf) && m_hWnd) SetFont(&m_font);
}

HBRUSH CPopupEdit::CtlColor(CDC* pDC, UINT) {
  pDC->SetTextColor(m_clrText);
  pDC->SetBkColor(m_clrBack);
  return m_brush;
}
