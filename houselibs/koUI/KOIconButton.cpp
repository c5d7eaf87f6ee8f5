#include "koUI/KOIconButton.h"

#include <algorithm>

#include "koUtil/BitmapUtil.h"

namespace {

HICON CellIcon(UINT id, int cw, int ch, int w, int h, int index, COLORREF transparent) {
  if (w <= 0 || h <= 0) return nullptr;
  HBITMAP bmp = CBitmapUtil::GetResizedBitmap(id, cw, ch, w, h, index);
  if (!bmp) return nullptr;
  CBitmap b;
  b.Attach(bmp);
  return CBitmapUtil::HICONFromCBitmap(b, false, transparent);
}

COLORREF Shade(COLORREF c, int num, int den) {
  return RGB(GetRValue(c) * num / den, GetGValue(c) * num / den, GetBValue(c) * num / den);
}

void DrawIconAt(CDC* pDC, HICON icon, CPoint pt, CSize size, BOOL disabled) {
  if (!icon) return;
  if (disabled) {
    CXTPImageManagerIcon grey(0, size.cx, size.cy);
    grey.SetIcon(::CopyIcon(icon));
    grey.Draw(pDC, pt, size, xtpImageDisabled);
  } else {
    ::DrawIconEx(pDC->m_hDC, pt.x, pt.y, icon, size.cx, size.cy, 0, nullptr, DI_NORMAL);
  }
}

}  // namespace

// ---- CKOIconButton ----

IMPLEMENT_DYNAMIC(CKOIconButton, CXTButton)

BEGIN_MESSAGE_MAP(CKOIconButton, CXTButton)
ON_WM_LBUTTONUP()
ON_WM_MOUSEACTIVATE()
END_MESSAGE_MAP()

CKOIconButton::CKOIconButton() = default;

CKOIconButton::~CKOIconButton() {
  if (m_hActive) ::DestroyIcon(m_hActive);
  if (m_hNormal) ::DestroyIcon(m_hNormal);
}

BOOL CKOIconButton::SetBitmap(UINT nBitmapID, int nCellWidth, int nCellHeight, int nIndex, COLORREF clrTransparent) {
  return SetBitmap2(nBitmapID, nCellWidth, nCellHeight, nCellWidth, nCellHeight, nIndex, clrTransparent);
}

BOOL CKOIconButton::SetBitmap2(UINT nBitmapID, int nCellWidth, int nCellHeight, int nWidth, int nHeight, int nIndex,
                               COLORREF clrTransparent) {
  HICON icon = CellIcon(nBitmapID, nCellWidth, nCellHeight, nWidth, nHeight, nIndex, clrTransparent);
  if (!icon) return FALSE;
  BOOL ok = SetIcon2(CSize(nWidth, nHeight), icon);
  ::DestroyIcon(icon);
  return ok;
}

BOOL CKOIconButton::SetIcon2(CSize size, HICON hIcon) { return SetActiveIcon(size, nullptr, size, hIcon); }

BOOL CKOIconButton::SetActiveIcon(CSize sizeActive, HICON hActive, CSize sizeNormal, HICON hNormal) {
  if (m_hActive) ::DestroyIcon(m_hActive);
  if (m_hNormal) ::DestroyIcon(m_hNormal);
  m_hActive = hActive ? ::CopyIcon(hActive) : nullptr;
  m_hNormal = hNormal ? ::CopyIcon(hNormal) : nullptr;
  m_sizeActive = sizeActive;
  return CXTButton::SetIcon(sizeNormal, hNormal, hActive, TRUE);
}

void CKOIconButton::SetUseActiveIcon(BOOL bUse) {
  m_bUseActive = bUse;
  if (m_hWnd) Invalidate();
}

void CKOIconButton::SetStyle(int nStyle) {
  m_nStyle = nStyle;
  if (m_hWnd) Invalidate();
}

void CKOIconButton::SetShowOption(int nOption, BOOL bRedraw) {
  m_nShowOption = nOption;
  if (bRedraw && m_hWnd) Invalidate();
}

BOOL CKOIconButton::AdjustBtnSize(UINT nBitmapID, CSize sizeCell, CSize sizeButton, int nIndex, int nOption) {
  int side = std::max<LONG>(1, std::min(sizeButton.cx, sizeButton.cy) - 6);
  BOOL ok = SetBitmap2(nBitmapID, sizeCell.cx, sizeCell.cy, side, side, nIndex, RGB(192, 192, 192));
  SetShowOption(nOption, TRUE);
  return ok;
}

void CKOIconButton::SetCheck(int nCheck) {
  if (m_hWnd)
    SendMessage(BM_SETCHECK, WPARAM(nCheck));
  else
    m_nCheck = nCheck;
}

HICON CKOIconButton::CurrentIcon(BOOL hot) const {
  HICON normal = m_hNormal ? m_hNormal : m_hIcon;
  if (m_bUseActive && m_hActive && (hot || m_nCheck)) return m_hActive;
  return normal;
}

void CKOIconButton::DrawItem(LPDRAWITEMSTRUCT lpDIS) {
  CDC* pDC = CDC::FromHandle(lpDIS->hDC);
  CRect rc(lpDIS->rcItem);
  BOOL pressed = (lpDIS->itemState & ODS_SELECTED) != 0;
  BOOL disabled = (lpDIS->itemState & ODS_DISABLED) != 0;
  HICON icon = CurrentIcon(m_bHot);
  CSize size = icon == m_hActive && m_hActive ? m_sizeActive : m_sizeImage;
  DrawButton(pDC, rc, pressed, disabled, m_bHot, icon, size);
}

void CKOIconButton::DrawButton(CDC* pDC, CRect rc, BOOL pressed, BOOL disabled, BOOL hot, HICON icon, CSize size) {
  BOOL down = pressed || m_nCheck;
  COLORREF face = GetColorFace();
  if (m_nStyle == 2 && down) face = Shade(face, 5, 6);
  if ((m_dwxStyle & BS_XT_XPFLAT) && (hot || pressed) && !disabled) face = ::GetSysColor(COLOR_HIGHLIGHT);
  pDC->FillSolidRect(&rc, face);
  COLORREF light = ::GetSysColor(COLOR_3DHILIGHT), dark = ::GetSysColor(COLOR_3DSHADOW);
  BOOL flat = m_nStyle == 1 || (m_dwxStyle & (BS_XT_FLAT | BS_XT_XPFLAT));
  if (m_nStyle != 2) {
    if (down)
      pDC->Draw3dRect(&rc, dark, light);
    else if (flat)
      ;  // a flat button shows a border only under the mouse
    else if (m_dwxStyle & BS_XT_SEMIFLAT)
      pDC->Draw3dRect(&rc, dark, dark);
    else
      pDC->Draw3dRect(&rc, light, ::GetSysColor(COLOR_3DDKSHADOW));
    if (flat && hot && !down && !disabled) pDC->Draw3dRect(&rc, light, dark);
  }

  CString caption;
  if (m_hWnd) GetWindowText(caption);
  bool showText = m_nShowOption != 2 && !caption.IsEmpty();
  CPoint image, text;
  CSize ts(0, 0);
  if (showText && m_hWnd) {
    CSize keep = m_sizeImage;
    m_sizeImage = icon ? size : CSize(0, 0);
    Layout(pDC, rc, &image, &text, &ts);
    m_sizeImage = keep;
  } else {
    image = CPoint(rc.left + (rc.Width() - size.cx) / 2, rc.top + (rc.Height() - size.cy) / 2);
  }
  if (pressed) {
    image.Offset(1, 1);
    text.Offset(1, 1);
  }
  DrawIconAt(pDC, icon, image, size, disabled);
  if (showText) {
    CFont* font = GetFont();
    CFont* oldFont = font ? pDC->SelectObject(font) : nullptr;
    int oldMode = pDC->SetBkMode(TRANSPARENT);
    COLORREF oldColour = pDC->SetTextColor(disabled ? ::GetSysColor(COLOR_GRAYTEXT) : GetColorText());
    CRect tr(text, ts);
    pDC->DrawText(caption, &tr, DT_SINGLELINE | DT_NOCLIP);
    pDC->SetTextColor(oldColour);
    pDC->SetBkMode(oldMode);
    if (oldFont) pDC->SelectObject(oldFont);
  }
}

void CKOIconButton::Printing(CDC* pDC, UINT nBitmapID, int nCellWidth, int nCellHeight, int nIndex) {
  Printing2(pDC, nBitmapID, nCellWidth, nCellHeight, nCellWidth, nCellHeight, nIndex);
}

void CKOIconButton::Printing2(CDC* pDC, UINT nBitmapID, int nCellWidth, int nCellHeight, int nWidth, int nHeight,
                              int nIndex) {
  if (!pDC || !pDC->GetSafeHdc() || !m_hWnd) return;
  CRect rc;
  GetClientRect(&rc);
  HICON icon = CellIcon(nBitmapID, nCellWidth, nCellHeight, nWidth, nHeight, nIndex, RGB(192, 192, 192));
  DrawButton(pDC, rc, FALSE, !IsWindowEnabled(), FALSE, icon, CSize(nWidth, nHeight));
  if (icon) ::DestroyIcon(icon);
}

void CKOIconButton::OnLButtonUp(UINT nFlags, CPoint point) { CXTButton::OnLButtonUp(nFlags, point); }

int CKOIconButton::OnMouseActivate(CWnd* pDesktopWnd, UINT nHitTest, UINT message) {
  if (m_bNoFocus) return MA_NOACTIVATE;
  return CXTButton::OnMouseActivate(pDesktopWnd, nHitTest, message);
}

LRESULT CKOIconButton::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case BM_SETCHECK:
      if (m_nCheck != int(wParam)) {
        m_nCheck = int(wParam);
        Invalidate();
      }
      return 0;
    case BM_GETCHECK:
      return m_nCheck;
    case WM_LBUTTONDOWN:
    case WM_LBUTTONDBLCLK:
      // The button holds the focus while pressed (taking it away cancels a
      // press); the window that had it gets it back when the press ends.
      if (::GetFocus() != m_hWnd) m_hFocusBefore = ::GetFocus();
      return CXTButton::WindowProc(message, wParam, lParam);
    case WM_LBUTTONUP:
    case WM_CAPTURECHANGED: {
      LRESULT r = CXTButton::WindowProc(message, wParam, lParam);
      HWND before = m_hFocusBefore;
      if (message == WM_LBUTTONUP) m_hFocusBefore = nullptr;
      if (message == WM_LBUTTONUP && m_bNoFocus && ::GetFocus() == m_hWnd && before && ::IsWindow(before))
        ::SetFocus(before);
      return r;
    }
    default:
      return CXTButton::WindowProc(message, wParam, lParam);
  }
}

// ---- CKOTwoStateBtn ----

IMPLEMENT_DYNAMIC(CKOTwoStateBtn, CKOIconButton)

BOOL CKOTwoStateBtn::InitBitmapByIdx(UINT nBitmapID, CSize sizeCell, CSize sizeDrawn, int nFirst, bool bAutoCheck) {
  HICON off = CellIcon(nBitmapID, sizeCell.cx, sizeCell.cy, sizeDrawn.cx, sizeDrawn.cy, nFirst, RGB(192, 192, 192));
  HICON on = CellIcon(nBitmapID, sizeCell.cx, sizeCell.cy, sizeDrawn.cx, sizeDrawn.cy, nFirst + 1,
                      RGB(192, 192, 192));
  BOOL ok = off && on;
  if (ok) SetActiveIcon(sizeDrawn, on, sizeDrawn, off);
  if (off) ::DestroyIcon(off);
  if (on) ::DestroyIcon(on);
  m_bAutoCheck = bAutoCheck;
  return ok;
}

BOOL CKOTwoStateBtn::InitBitmapByIdx(UINT nBitmapID, CSize sizeDrawn, int nFirst) {
  CBitmap probe;
  if (!probe.LoadBitmap(nBitmapID) || sizeDrawn.cy <= 0) return FALSE;
  CSize full = CBitmapUtil::GetSize(probe);
  CSize cell(std::max<LONG>(1, sizeDrawn.cx * full.cy / sizeDrawn.cy), full.cy);
  return InitBitmapByIdx(nBitmapID, cell, sizeDrawn, nFirst, false);
}

BOOL CKOTwoStateBtn::InitBitmapByColorStyle(UINT nBitmapID, CSize size, int nColorStyle) {
  return InitBitmapByIdx(nBitmapID, size, size, 2 * std::max(0, nColorStyle), false);
}

HICON CKOTwoStateBtn::CurrentIcon(BOOL) const { return m_nCheck ? m_hActive : m_hNormal; }

void CKOTwoStateBtn::Printing(CDC* pDC) {
  if (!pDC || !pDC->GetSafeHdc() || !m_hWnd) return;
  CRect rc;
  GetClientRect(&rc);
  HICON icon = CurrentIcon(FALSE);
  DrawButton(pDC, rc, FALSE, !IsWindowEnabled(), FALSE, icon, icon == m_hActive ? m_sizeActive : m_sizeImage);
}

LRESULT CKOTwoStateBtn::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_LBUTTONUP && m_bAutoCheck && ::GetCapture() == m_hWnd) {
    CRect rc;
    GetClientRect(&rc);
    if (rc.PtInRect(CPoint(GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)))) SetCheck(m_nCheck ? 0 : 1);
  }
  return CKOIconButton::WindowProc(message, wParam, lParam);
}

// ---- CKOTwoStateTextBtn ----

IMPLEMENT_DYNAMIC(CKOTwoStateTextBtn, CKOIconButton)

CKOTwoStateTextBtn::CKOTwoStateTextBtn() {
  m_face[0] = ::GetSysColor(COLOR_BTNFACE);
  m_face[1] = ::GetSysColor(COLOR_HIGHLIGHT);
  m_text[0] = ::GetSysColor(COLOR_BTNTEXT);
  m_text[1] = ::GetSysColor(COLOR_HIGHLIGHTTEXT);
  m_border[0] = ::GetSysColor(COLOR_3DSHADOW);
  m_border[1] = ::GetSysColor(COLOR_3DDKSHADOW);
}

void CKOTwoStateTextBtn::SetTowStateFaceColor(DWORD clrNormal, DWORD clrChecked) {
  m_face[0] = clrNormal;
  m_face[1] = clrChecked;
  if (m_hWnd) Invalidate();
}

void CKOTwoStateTextBtn::SetTwoStateTextColor(DWORD clrNormal, DWORD clrChecked) {
  m_text[0] = clrNormal;
  m_text[1] = clrChecked;
  if (m_hWnd) Invalidate();
}

void CKOTwoStateTextBtn::SetTowStateBorderColor(DWORD clrNormal, DWORD clrChecked) {
  m_border[0] = clrNormal;
  m_border[1] = clrChecked;
  if (m_hWnd) Invalidate();
}

void CKOTwoStateTextBtn::DrawButton(CDC* pDC, CRect rc, BOOL pressed, BOOL disabled, BOOL, HICON, CSize) {
  int k = (m_nCheck || pressed) ? 1 : 0;
  pDC->FillSolidRect(&rc, m_face[k]);
  pDC->Draw3dRect(&rc, m_border[k], m_border[k]);
  CString caption;
  if (m_hWnd) GetWindowText(caption);
  if (caption.IsEmpty()) return;
  CFont* font = GetFont();
  CFont* oldFont = font ? pDC->SelectObject(font) : nullptr;
  int oldMode = pDC->SetBkMode(TRANSPARENT);
  COLORREF oldColour = pDC->SetTextColor(disabled ? ::GetSysColor(COLOR_GRAYTEXT) : m_text[k]);
  pDC->DrawText(caption, &rc, DT_SINGLELINE | DT_CENTER | DT_VCENTER | DT_NOPREFIX);
  pDC->SetTextColor(oldColour);
  pDC->SetBkMode(oldMode);
  if (oldFont) pDC->SelectObject(oldFont);
}

// ---- CKOModeIcon ----

IMPLEMENT_DYNAMIC(CKOModeIcon, CKOIconButton)

CKOModeIcon::CKOModeIcon() { m_nShowOption = 2; }

BOOL CKOModeIcon::Create(LPCTSTR, LPCTSTR lpszWindowName, DWORD dwStyle, const RECT& rect, CWnd* pParentWnd,
                         UINT nID, CCreateContext*) {
  return CButton::Create(lpszWindowName ? lpszWindowName : "", dwStyle | BS_PUSHBUTTON, rect, pParentWnd, nID);
}

BOOL CKOModeIcon::SetImage(CImageList* pList, int nIndex, CSize size) {
  if (!pList || !pList->GetSafeHandle()) return FALSE;
  HICON icon = pList->ExtractIcon(nIndex);
  if (!icon) return FALSE;
  BOOL ok = SetIcon2(size, icon);
  ::DestroyIcon(icon);
  return ok;
}

void CKOModeIcon::DrawButton(CDC* pDC, CRect rc, BOOL pressed, BOOL disabled, BOOL hot, HICON icon, CSize size) {
  pDC->FillSolidRect(&rc, ::GetSysColor(COLOR_WINDOW));
  CPoint pt(rc.left + (rc.Width() - size.cx) / 2, rc.top + (rc.Height() - size.cy) / 2);
  if (pressed) pt.Offset(1, 1);
  DrawIconAt(pDC, icon, pt, size, disabled);
  COLORREF frame = ::GetSysColor(COLOR_HIGHLIGHT);
  if (m_nCheck) {
    CRect r = rc;
    pDC->Draw3dRect(&r, frame, frame);
    r.DeflateRect(1, 1);
    pDC->Draw3dRect(&r, frame, frame);
  } else if (hot && !disabled) {
    pDC->Draw3dRect(&rc, ::GetSysColor(COLOR_3DSHADOW), ::GetSysColor(COLOR_3DSHADOW));
  }
}

// ---- CKotButtonTheme ----

COLORREF CKotButtonTheme::clrBack = RGB(236, 240, 246);
COLORREF CKotButtonTheme::clrBackPushed = RGB(180, 198, 228);
COLORREF CKotButtonTheme::clrBackHilite = RGB(210, 222, 242);
COLORREF CKotButtonTheme::clrChecked = RGB(196, 212, 238);
COLORREF CKotButtonTheme::clrBack2 = RGB(244, 244, 244);
COLORREF CKotButtonTheme::clrBackPushed2 = RGB(200, 200, 200);
COLORREF CKotButtonTheme::clrBackHilite2 = RGB(224, 224, 224);
COLORREF CKotButtonTheme::clrChecked2 = RGB(212, 212, 212);
