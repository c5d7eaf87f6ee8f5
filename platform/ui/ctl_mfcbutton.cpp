// CMFCButton.
#include "ui/ctl_mfcbutton.h"

#include <algorithm>

#include "base/module.h"
#include "ui/ctl_internal.h"
#include "ui/paintdc.h"
#include "ui/tooltip.h"

namespace {

constexpr int kImageGap = 4;  // between the image and the text
constexpr int kMargin = 4;    // inside the border

SIZE BitmapSize(HBITMAP bmp) {
  BITMAP bm{};
  if (!bmp || !::GetObject(bmp, sizeof(bm), &bm)) return SIZE{0, 0};
  return SIZE{bm.bmWidth, bm.bmHeight};
}

SIZE IconSize(HICON icon) {
  ICONINFO ii{};
  if (!icon || !::GetIconInfo(icon, &ii)) return SIZE{0, 0};
  SIZE s = BitmapSize(ii.hbmColor ? ii.hbmColor : ii.hbmMask);
  if (!ii.hbmColor) s.cy /= 2;
  if (ii.hbmColor) ::DeleteObject(ii.hbmColor);
  if (ii.hbmMask) ::DeleteObject(ii.hbmMask);
  return s;
}

COLORREF Lighter(COLORREF c) {
  return RGB((GetRValue(c) + 255) / 2, (GetGValue(c) + 255) / 2, (GetBValue(c) + 255) / 2);
}

}  // namespace

IMPLEMENT_DYNCREATE(CMFCButton, CButton)

BEGIN_MESSAGE_MAP(CMFCButton, CButton)
ON_WM_MOUSEMOVE()
ON_WM_MOUSELEAVE()
ON_WM_LBUTTONDOWN()
ON_WM_LBUTTONUP()
ON_WM_LBUTTONDBLCLK()
ON_WM_CANCELMODE()
ON_WM_SETCURSOR()
ON_WM_ERASEBKGND()
ON_MESSAGE(BM_SETCHECK, &CMFCButton::OnSetCheck)
ON_MESSAGE(BM_GETCHECK, &CMFCButton::OnGetCheck)
END_MESSAGE_MAP()

void CMFCButton::Images::Clear() {
  if (autoDestroy) {
    for (HICON h : {icon, iconHot, iconDisabled})
      if (h) ::DestroyIcon(h);
    for (HBITMAP b : {bitmap, bitmapHot, bitmapDisabled})
      if (b) ::DeleteObject(b);
  }
  *this = Images{};
}

CMFCButton::~CMFCButton() {
  m_images.Clear();
  m_checkedImages.Clear();
  if (m_pToolTip) {
    if (m_pToolTip->m_hWnd) m_pToolTip->DestroyWindow();
    delete m_pToolTip;
  }
}

void CMFCButton::PreSubclassWindow() {
  // The kind of button is remembered; the control itself becomes owner-drawn.
  UINT kind = GetStyle() & BS_TYPEMASK;
  m_bCheckButton = kind == BS_CHECKBOX || kind == BS_AUTOCHECKBOX || kind == BS_3STATE || kind == BS_AUTO3STATE;
  m_bRadioButton = kind == BS_RADIOBUTTON || kind == BS_AUTORADIOBUTTON;
  m_bAutoCheck = kind == BS_AUTOCHECKBOX || kind == BS_AUTORADIOBUTTON || kind == BS_AUTO3STATE;
  ModifyStyle(BS_TYPEMASK, BS_OWNERDRAW);
  CButton::PreSubclassWindow();
}

BOOL CMFCButton::PreTranslateMessage(MSG* pMsg) {
  if (m_pToolTip && m_pToolTip->m_hWnd && pMsg->message >= WM_MOUSEFIRST && pMsg->message <= WM_MOUSELAST)
    m_pToolTip->RelayEvent(pMsg);
  return CButton::PreTranslateMessage(pMsg);
}

void CMFCButton::SetFaceColor(COLORREF crFace, BOOL bRedraw) {
  m_clrFace = crFace;
  if (bRedraw && m_hWnd) {
    Invalidate();
    UpdateWindow();
  }
}

void CMFCButton::SetImage(HICON hIcon, BOOL bAutoDestroy, HICON hIconHot, HICON hIconDisabled, BOOL) {
  m_images.Clear();
  m_images.icon = hIcon;
  m_images.iconHot = hIconHot;
  m_images.iconDisabled = hIconDisabled;
  m_images.autoDestroy = bAutoDestroy;
  if (m_hWnd) Invalidate();
}

void CMFCButton::SetImage(HBITMAP hBitmap, BOOL bAutoDestroy, HBITMAP hBitmapHot, BOOL, HBITMAP hBitmapDisabled) {
  m_images.Clear();
  m_images.bitmap = hBitmap;
  m_images.bitmapHot = hBitmapHot;
  m_images.bitmapDisabled = hBitmapDisabled;
  m_images.autoDestroy = bAutoDestroy;
  if (m_hWnd) Invalidate();
}

void CMFCButton::SetImage(UINT uiBmpResId, UINT uiBmpHotResId, UINT uiBmpDsblResID) {
  HINSTANCE inst = AfxGetResourceHandle();
  auto load = [&](UINT id) { return id ? ::LoadBitmap(inst, MAKEINTRESOURCE(id)) : nullptr; };
  SetImage(load(uiBmpResId), TRUE, load(uiBmpHotResId), TRUE, load(uiBmpDsblResID));
}

void CMFCButton::SetCheckedImage(HICON hIcon, BOOL bAutoDestroy, HICON hIconHot, HICON hIconDisabled, BOOL) {
  m_checkedImages.Clear();
  m_checkedImages.icon = hIcon;
  m_checkedImages.iconHot = hIconHot;
  m_checkedImages.iconDisabled = hIconDisabled;
  m_checkedImages.autoDestroy = bAutoDestroy;
  if (m_hWnd) Invalidate();
}

void CMFCButton::SetCheckedImage(UINT uiBmpResId, UINT uiBmpHotResId, UINT uiBmpDsblResID) {
  HINSTANCE inst = AfxGetResourceHandle();
  auto load = [&](UINT id) { return id ? ::LoadBitmap(inst, MAKEINTRESOURCE(id)) : nullptr; };
  m_checkedImages.Clear();
  m_checkedImages.bitmap = load(uiBmpResId);
  m_checkedImages.bitmapHot = load(uiBmpHotResId);
  m_checkedImages.bitmapDisabled = load(uiBmpDsblResID);
  m_checkedImages.autoDestroy = TRUE;
  if (m_hWnd) Invalidate();
}

void CMFCButton::SetTooltip(LPCTSTR lpszToolTipText) {
  if (!lpszToolTipText || !*lpszToolTipText) {
    if (m_pToolTip) {
      if (m_pToolTip->m_hWnd) m_pToolTip->DestroyWindow();
      delete m_pToolTip;
      m_pToolTip = nullptr;
    }
    return;
  }
  if (!m_pToolTip) {
    m_pToolTip = new CToolTipCtrl;
    m_pToolTip->Create(this);
    m_pToolTip->AddTool(this, lpszToolTipText);
    m_pToolTip->Activate(TRUE);
  } else {
    m_pToolTip->UpdateTipText(lpszToolTipText, this);
  }
}

void CMFCButton::SetMouseCursorHand() { m_hCursor = ::LoadCursor(nullptr, IDC_HAND); }

CSize CMFCButton::GetImageSize() const {
  const Images& im = (m_bChecked && (m_checkedImages.icon || m_checkedImages.bitmap)) ? m_checkedImages : m_images;
  SIZE s = im.icon ? IconSize(im.icon) : BitmapSize(im.bitmap);
  return CSize(s.cx, s.cy);
}

CSize CMFCButton::SizeToContent(BOOL bCalcOnly) {
  CString text;
  GetWindowText(text);
  CClientDC dc(this);
  CFont* old = dc.SelectObject(GetFont());
  CSize t = text.IsEmpty() ? CSize(0, 0) : dc.GetTextExtent(text);
  dc.SelectObject(old);
  CSize img = GetImageSize();
  CSize size;
  if (m_bTopImage) {
    size.cx = std::max(t.cx, img.cx);
    size.cy = t.cy + img.cy + (img.cy && t.cy ? kImageGap : 0);
  } else {
    size.cx = t.cx + img.cx + (img.cx && t.cx ? kImageGap : 0);
    size.cy = std::max(t.cy, img.cy);
  }
  size.cx += 2 * kMargin + 4;
  size.cy += 2 * kMargin + 4;
  if (!bCalcOnly && m_hWnd) SetWindowPos(nullptr, 0, 0, size.cx, size.cy, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
  return size;
}

// ---- drawing ----

void CMFCButton::DrawItem(LPDRAWITEMSTRUCT lpDIS) {
  CDC* pDC = CDC::FromHandle(lpDIS->hDC);
  CRect rect = lpDIS->rcItem;
  UINT state = lpDIS->itemState;
  m_bPushed = (state & ODS_SELECTED) != 0;
  int saved = pDC->SaveDC();
  if (m_bTransparent) OnDrawParentBackground(pDC, rect);
  else OnFillBackground(pDC, rect);
  OnDrawBorder(pDC, rect, state);
  CRect inner = rect;
  inner.DeflateRect(kMargin - 2, kMargin - 2);
  if (IsPressed() && m_nFlatStyle != BUTTONSTYLE_NOBORDERS) inner.OffsetRect(1, 1);
  OnDraw(pDC, inner, state);
  if ((state & ODS_FOCUS) && m_bDrawFocus) OnDrawFocusRect(pDC, rect);
  pDC->RestoreDC(saved);
}

void CMFCButton::OnFillBackground(CDC* pDC, const CRect& rectClient) {
  COLORREF face = m_clrFace == COLORREF(-1) ? ::GetSysColor(COLOR_BTNFACE) : m_clrFace;
  if (m_bChecked && m_bHighlightChecked && !IsPressed()) face = Lighter(face);
  pDC->FillSolidRect(&rectClient, face);
}

void CMFCButton::OnDrawParentBackground(CDC* pDC, CRect rectClient) {
  // What the parent shows under the button: its control-colour brush.
  CWnd* parent = GetParent();
  HBRUSH brush = parent ? reinterpret_cast<HBRUSH>(parent->SendMessage(WM_CTLCOLORBTN, reinterpret_cast<WPARAM>(pDC->m_hDC),
                                                                        reinterpret_cast<LPARAM>(m_hWnd)))
                        : nullptr;
  ::FillRect(pDC->m_hDC, &rectClient, brush ? brush : ::GetSysColorBrush(COLOR_BTNFACE));
}

void CMFCButton::OnDrawBorder(CDC* pDC, CRect& rectClient, UINT uiState) {
  bool down = IsPressed() || (m_bChecked && (m_bCheckButton || m_bRadioButton));
  COLORREF light = ::GetSysColor(COLOR_BTNHIGHLIGHT), shadow = ::GetSysColor(COLOR_BTNSHADOW),
           dark = ::GetSysColor(COLOR_3DDKSHADOW);
  switch (m_nFlatStyle) {
    case BUTTONSTYLE_NOBORDERS:
      return;
    case BUTTONSTYLE_FLAT:
      // Only under the mouse or pressed.
      if (!m_bHighlighted && !down) return;
      pDC->Draw3dRect(&rectClient, down ? shadow : light, down ? light : shadow);
      break;
    case BUTTONSTYLE_SEMIFLAT:
      pDC->Draw3dRect(&rectClient, down ? shadow : light, down ? light : shadow);
      break;
    case BUTTONSTYLE_3D:
      if (down) {
        pDC->Draw3dRect(&rectClient, dark, light);
        CRect in = rectClient;
        in.DeflateRect(1, 1);
        pDC->Draw3dRect(&in, shadow, ::GetSysColor(COLOR_BTNFACE));
      } else {
        pDC->Draw3dRect(&rectClient, light, dark);
        CRect in = rectClient;
        in.DeflateRect(1, 1);
        pDC->Draw3dRect(&in, ::GetSysColor(COLOR_BTNFACE), shadow);
      }
      rectClient.DeflateRect(1, 1);
      break;
  }
  rectClient.DeflateRect(1, 1);
  (void)uiState;
}

void CMFCButton::DrawImage(CDC* pDC, const CRect& r, UINT uiState) const {
  const Images& im = (m_bChecked && (m_checkedImages.icon || m_checkedImages.bitmap)) ? m_checkedImages : m_images;
  bool disabled = (uiState & ODS_DISABLED) != 0;
  if (im.icon) {
    HICON icon = disabled && im.iconDisabled ? im.iconDisabled : (m_bHighlighted && im.iconHot ? im.iconHot : im.icon);
    ::DrawIconEx(pDC->m_hDC, r.left, r.top, icon, r.Width(), r.Height(), 0, nullptr, DI_NORMAL);
    return;
  }
  HBITMAP bmp = disabled && im.bitmapDisabled ? im.bitmapDisabled : (m_bHighlighted && im.bitmapHot ? im.bitmapHot : im.bitmap);
  if (!bmp) return;
  HDC mem = ::CreateCompatibleDC(pDC->m_hDC);
  HGDIOBJ old = ::SelectObject(mem, bmp);
  ::BitBlt(pDC->m_hDC, r.left, r.top, r.Width(), r.Height(), mem, 0, 0, SRCCOPY);
  ::SelectObject(mem, old);
  ::DeleteDC(mem);
}

void CMFCButton::OnDraw(CDC* pDC, const CRect& rect, UINT uiState) {
  CString text;
  GetWindowText(text);
  CFont* oldFont = pDC->SelectObject(GetFont());
  CSize img = GetImageSize();
  CSize t = text.IsEmpty() ? CSize(0, 0) : pDC->GetTextExtent(text);
  int gap = img.cx && t.cx ? kImageGap : 0;
  CRect textRect = rect;
  if (img.cx > 0) {
    CRect ir;
    if (m_bTopImage) {
      int total = img.cy + gap + t.cy;
      int top = rect.top + (rect.Height() - total) / 2;
      ir = CRect(rect.CenterPoint().x - img.cx / 2, top, rect.CenterPoint().x - img.cx / 2 + img.cx, top + img.cy);
      textRect.top = ir.bottom + gap;
    } else {
      int total = img.cx + gap + t.cx;
      int left = m_nAlignStyle == ALIGN_LEFT ? rect.left : m_nAlignStyle == ALIGN_RIGHT ? rect.right - total
                                                                                        : rect.left + (rect.Width() - total) / 2;
      int y = rect.top + (rect.Height() - img.cy) / 2;
      if (m_bRightImage) {
        ir = CRect(left + t.cx + gap, y, left + t.cx + gap + img.cx, y + img.cy);
        textRect = CRect(left, rect.top, left + t.cx, rect.bottom);
      } else {
        ir = CRect(left, y, left + img.cx, y + img.cy);
        textRect = CRect(ir.right + gap, rect.top, ir.right + gap + t.cx, rect.bottom);
      }
    }
    DrawImage(pDC, ir, uiState);
  }
  if (!text.IsEmpty()) {
    UINT align = img.cx > 0 && !m_bTopImage ? DT_LEFT
                 : m_nAlignStyle == ALIGN_LEFT ? DT_LEFT
                 : m_nAlignStyle == ALIGN_RIGHT ? DT_RIGHT
                                                : DT_CENTER;
    UINT flags = DT_SINGLELINE | (m_bTopImage ? DT_TOP : DT_VCENTER) | align;
    if ((GetStyle() & BS_MULTILINE)) flags = (flags & ~UINT(DT_SINGLELINE)) | DT_WORDBREAK;
    OnDrawText(pDC, textRect, text, flags, uiState);
  }
  pDC->SelectObject(oldFont);
}

void CMFCButton::OnDrawText(CDC* pDC, const CRect& rect, const CString& strText, UINT uiDTFlags, UINT uiState) {
  COLORREF color = m_clrText == COLORREF(-1) ? ::GetSysColor(COLOR_BTNTEXT) : m_clrText;
  if (m_bHighlighted && m_clrTextHot != COLORREF(-1)) color = m_clrTextHot;
  if ((uiState & ODS_DISABLED) && m_bGrayDisabled) color = ::GetSysColor(COLOR_GRAYTEXT);
  pDC->SetBkMode(TRANSPARENT);
  pDC->SetTextColor(color);
  CRect r = rect;
  pDC->DrawText(strText, &r, uiDTFlags);
}

void CMFCButton::OnDrawFocusRect(CDC* pDC, const CRect& rectClient) {
  CRect r = rectClient;
  r.DeflateRect(3, 3);
  pDC->DrawFocusRect(&r);
}

// ---- the mouse ----

void CMFCButton::OnMouseMove(UINT nFlags, CPoint point) {
  CRect rc;
  GetClientRect(&rc);
  bool inside = rc.PtInRect(point) != 0;
  if (inside != bool(m_bHighlighted)) {
    m_bHighlighted = inside;
    Invalidate();
  }
  if (inside && !m_bTracking) {
    TRACKMOUSEEVENT tme{sizeof(tme), TME_LEAVE, m_hWnd, 0};
    m_bTracking = ::TrackMouseEvent(&tme);
  }
  CButton::OnMouseMove(nFlags, point);
}

void CMFCButton::OnMouseLeave() {
  m_bTracking = FALSE;
  if (m_bHighlighted) {
    m_bHighlighted = FALSE;
    Invalidate();
  }
  Default();
}

void CMFCButton::OnLButtonDown(UINT nFlags, CPoint point) {
  m_bClickedInside = TRUE;
  m_bWasDblClk = FALSE;
  if (m_bResponseOnButtonDown) {
    // The command goes at once; the button does not stay down.
    if (GetFocus() != this) SetFocus();
    GetParent()->SendMessage(WM_COMMAND, MAKEWPARAM(GetDlgCtrlID(), BN_CLICKED), reinterpret_cast<LPARAM>(m_hWnd));
    return;
  }
  CButton::OnLButtonDown(nFlags, point);
}

void CMFCButton::OnLButtonDblClk(UINT nFlags, CPoint point) {
  m_bWasDblClk = TRUE;
  CButton::OnLButtonDblClk(nFlags, point);
}

void CMFCButton::OnLButtonUp(UINT nFlags, CPoint point) {
  CRect rc;
  GetClientRect(&rc);
  bool click = m_bClickedInside && rc.PtInRect(point) && !m_bResponseOnButtonDown;
  m_bClickedInside = FALSE;
  if (click && m_bAutoCheck) {
    if (m_bCheckButton) m_bChecked = !m_bChecked;
    else if (m_bRadioButton && !m_bChecked) {
      m_bChecked = TRUE;
      UncheckRadioSiblings();
    }
    Invalidate();
  }
  CButton::OnLButtonUp(nFlags, point);
}

void CMFCButton::UncheckRadioSiblings() {
  // The other radio buttons of the group (up to the next WS_GROUP).
  CWnd* parent = GetParent();
  if (!parent) return;
  HWND first = m_hWnd;
  while (!(::GetWindowLong(first, GWL_STYLE) & WS_GROUP)) {
    HWND prev = ::GetWindow(first, GW_HWNDPREV);
    if (!prev) break;
    first = prev;
  }
  for (HWND h = first; h; h = ::GetWindow(h, GW_HWNDNEXT)) {
    if (h != first && (::GetWindowLong(h, GWL_STYLE) & WS_GROUP)) break;
    if (h == m_hWnd) continue;
    if (auto* other = dynamic_cast<CMFCButton*>(CWnd::FromHandlePermanent(h)); other && other->m_bRadioButton && other->m_bChecked) {
      other->m_bChecked = FALSE;
      other->Invalidate();
    }
  }
}

void CMFCButton::OnCancelMode() {
  m_bClickedInside = FALSE;
  m_bHighlighted = FALSE;
  Invalidate();
  CButton::OnCancelMode();
}

BOOL CMFCButton::OnSetCursor(CWnd* pWnd, UINT nHitTest, UINT message) {
  if (m_hCursor && nHitTest == HTCLIENT) {
    ::SetCursor(m_hCursor);
    return TRUE;
  }
  return CButton::OnSetCursor(pWnd, nHitTest, message);
}

BOOL CMFCButton::OnEraseBkgnd(CDC*) { return TRUE; }

LRESULT CMFCButton::OnSetCheck(WPARAM fCheck, LPARAM) {
  // Only check boxes and radio buttons keep a check.
  if ((m_bCheckButton || m_bRadioButton) && bool(m_bChecked) != (fCheck != BST_UNCHECKED)) {
    m_bChecked = fCheck != BST_UNCHECKED;
    if (m_bRadioButton && m_bChecked) UncheckRadioSiblings();
    Invalidate();
  }
  return 0;
}

LRESULT CMFCButton::OnGetCheck(WPARAM, LPARAM) { return m_bChecked ? BST_CHECKED : BST_UNCHECKED; }
