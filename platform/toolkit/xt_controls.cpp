// CXTButton and the anchored resizing of CXTResize and CXTResizeDialog.
#include "toolkit/xt_controls.h"

#include <algorithm>
#include <cmath>

#include "toolkit/xt_registry.h"
#include "toolkit/xtp_paint.h"
#include "ui/gdi.h"
#include "ui/paintdc.h"

// ---- CXTButton ----

IMPLEMENT_DYNAMIC(CXTButton, CButton)

BEGIN_MESSAGE_MAP(CXTButton, CButton)
ON_WM_CREATE()
ON_WM_MOUSEMOVE()
ON_WM_MOUSELEAVE()
ON_WM_ERASEBKGND()
END_MESSAGE_MAP()

CXTButton::CXTButton() : m_sizeImage(0, 0), m_ptImage(0, 0), m_ptText(0, 0) {}

CXTButton::~CXTButton() { ResetImage(); }

void CXTButton::ResetImage() {
  if (m_hIcon) ::DestroyIcon(m_hIcon);
  if (m_hIconHot) ::DestroyIcon(m_hIconHot);
  if (m_hBitmap) ::DeleteObject(m_hBitmap);
  m_hIcon = m_hIconHot = nullptr;
  m_hBitmap = nullptr;
  m_sizeImage = CSize(0, 0);
}

// The button draws itself: owner-drawn, remembering a check box or radio
// button as a toggle.
void CXTButton::PreSubclassWindow() {
  CButton::PreSubclassWindow();
  UINT type = UINT(GetStyle()) & BS_TYPEMASK;
  if (type == BS_OWNERDRAW) return;
  m_bCheckBox = type == BS_CHECKBOX || type == BS_AUTOCHECKBOX || type == BS_RADIOBUTTON ||
                type == BS_AUTORADIOBUTTON || type == BS_3STATE || type == BS_AUTO3STATE;
  ModifyStyle(BS_TYPEMASK, BS_OWNERDRAW, 0);
}

int CXTButton::OnCreate(LPCREATESTRUCT lpcs) {
  if (CButton::OnCreate(lpcs) == -1) return -1;
  UINT type = UINT(GetStyle()) & BS_TYPEMASK;
  if (type != BS_OWNERDRAW) {
    m_bCheckBox = type == BS_CHECKBOX || type == BS_AUTOCHECKBOX || type == BS_RADIOBUTTON ||
                  type == BS_AUTORADIOBUTTON || type == BS_3STATE || type == BS_AUTO3STATE;
    ModifyStyle(BS_TYPEMASK, BS_OWNERDRAW, 0);
  }
  return 0;
}

DWORD CXTButton::SetXButtonStyle(DWORD dwxStyle, BOOL bRedraw) {
  DWORD old = m_dwxStyle;
  m_dwxStyle = dwxStyle;
  if (bRedraw && m_hWnd) Invalidate();
  return old;
}

BOOL CXTButton::SetIcon(CSize size, HICON hIcon, HICON hIconHot, BOOL bRedraw) {
  ResetImage();
  m_hIcon = hIcon ? ::CopyIcon(hIcon) : nullptr;
  m_hIconHot = hIconHot ? ::CopyIcon(hIconHot) : nullptr;
  m_sizeImage = m_hIcon ? size : CSize(0, 0);
  if (bRedraw && m_hWnd) Invalidate();
  return m_hIcon != nullptr || !hIcon;
}

BOOL CXTButton::SetIcon(CSize size, UINT nID, UINT nHotID, BOOL bRedraw) {
  HINSTANCE inst = AfxFindResourceHandle(MAKEINTRESOURCE(nID), MAKEINTRESOURCE(RT_GROUP_ICON));
  auto load = [&](UINT id) {
    return id ? static_cast<HICON>(::LoadImage(inst, MAKEINTRESOURCE(id), IMAGE_ICON, size.cx, size.cy, 0)) : nullptr;
  };
  HICON icon = load(nID), hot = load(nHotID);
  BOOL ok = icon && SetIcon(size, icon, hot, bRedraw);
  if (icon) ::DestroyIcon(icon);
  if (hot) ::DestroyIcon(hot);
  return ok;
}

BOOL CXTButton::SetBitmap(CSize size, HBITMAP hBitmap, BOOL bRedraw) {
  ResetImage();
  if (hBitmap) m_hBitmap = static_cast<HBITMAP>(::CopyImage(hBitmap, IMAGE_BITMAP, 0, 0, 0));
  m_sizeImage = m_hBitmap ? size : CSize(0, 0);
  if (bRedraw && m_hWnd) Invalidate();
  return m_hBitmap != nullptr;
}

BOOL CXTButton::SetBitmap(CSize size, UINT nID, BOOL bRedraw) {
  HINSTANCE inst = AfxFindResourceHandle(MAKEINTRESOURCE(nID), MAKEINTRESOURCE(RT_BITMAP));
  HBITMAP bmp = ::LoadBitmap(inst, MAKEINTRESOURCE(nID));
  if (!bmp) return FALSE;
  BOOL ok = SetBitmap(size, bmp, bRedraw);
  ::DeleteObject(bmp);
  return ok;
}

int CXTButton::SetBorderGap(int nGap) {
  int old = m_nBorderGap;
  m_nBorderGap = nGap;
  if (m_hWnd) Invalidate();
  return old;
}

int CXTButton::SetImageGap(int nGap) {
  int old = m_nImageGap;
  m_nImageGap = nGap;
  if (m_hWnd) Invalidate();
  return old;
}

void CXTButton::SetButtonPoints(CPoint ptImage, CPoint ptText, BOOL bRedraw) {
  m_ptImage = ptImage;
  m_ptText = ptText;
  m_bUserPoints = !(ptImage == CPoint(0, 0) && ptText == CPoint(0, 0));
  if (bRedraw && m_hWnd) Invalidate();
}

CPoint CXTButton::GetImagePoint() const {
  if (m_bUserPoints || !m_hWnd) return m_ptImage;
  CClientDC dc(const_cast<CXTButton*>(this));
  CRect rc;
  GetClientRect(&rc);
  CPoint image, text;
  CSize size;
  Layout(&dc, rc, &image, &text, &size);
  return image;
}

CPoint CXTButton::GetTextPoint() const {
  if (m_bUserPoints || !m_hWnd) return m_ptText;
  CClientDC dc(const_cast<CXTButton*>(this));
  CRect rc;
  GetClientRect(&rc);
  CPoint image, text;
  CSize size;
  Layout(&dc, rc, &image, &text, &size);
  return text;
}

DWORD CXTButton::SetTextAlignment(DWORD dwTextAlign) {
  DWORD old = m_dwTextAlign;
  m_dwTextAlign = dwTextAlign & (BS_LEFT | BS_CENTER | BS_RIGHT);
  if (m_hWnd) Invalidate();
  return old;
}

void CXTButton::SetColorFace(COLORREF clrFace) {
  m_clrFace = clrFace;
  if (m_hWnd) Invalidate();
}

void CXTButton::SetColorText(COLORREF clrText) {
  m_clrText = clrText;
  if (m_hWnd) Invalidate();
}

COLORREF CXTButton::GetColorFace() const { return m_clrFace == CLR_DEFAULT ? ::GetSysColor(COLOR_BTNFACE) : m_clrFace; }

COLORREF CXTButton::GetColorText() const {
  return m_clrText == CLR_DEFAULT ? ::GetSysColor(COLOR_BTNTEXT) : m_clrText;
}

BOOL CXTButton::IsChecked() const { return m_bCheckBox && GetCheck() != BST_UNCHECKED; }

void CXTButton::Layout(CDC* pDC, CRect rc, CPoint* image, CPoint* text, CSize* textSize) const {
  CString caption;
  GetWindowText(caption);
  CFont* font = GetFont();
  CFont* old = font ? pDC->SelectObject(font) : nullptr;
  CSize ts = caption.IsEmpty() ? CSize(0, 0) : pDC->GetTextExtent(caption);
  if (old) pDC->SelectObject(old);
  *textSize = ts;
  rc.DeflateRect(m_nBorderGap, m_nBorderGap);
  CSize img = m_sizeImage;
  bool hasImage = img.cx > 0 && img.cy > 0;
  if (m_dwxStyle & BS_XT_TWOROWS) {
    // Image above, text below, both centred.
    int total = img.cy + (hasImage && ts.cy ? m_nImageGap : 0) + ts.cy;
    int top = rc.top + (rc.Height() - total) / 2;
    *image = CPoint(rc.left + (rc.Width() - img.cx) / 2, top);
    *text = CPoint(rc.left + (rc.Width() - ts.cx) / 2, top + img.cy + (hasImage ? m_nImageGap : 0));
    return;
  }
  int total = img.cx + (hasImage && ts.cx ? m_nImageGap : 0) + ts.cx;
  int left;
  if (m_dwTextAlign == BS_LEFT) left = rc.left;
  else if (m_dwTextAlign == BS_RIGHT) left = rc.right - total;
  else left = rc.left + (rc.Width() - total) / 2;
  *image = CPoint(left, rc.top + (rc.Height() - img.cy) / 2);
  *text = CPoint(left + img.cx + (hasImage && ts.cx ? m_nImageGap : 0), rc.top + (rc.Height() - ts.cy) / 2);
}

void CXTButton::DrawItem(LPDRAWITEMSTRUCT lpDIS) {
  CDC* pDC = CDC::FromHandle(lpDIS->hDC);
  CRect rc(lpDIS->rcItem);
  BOOL pressed = (lpDIS->itemState & ODS_SELECTED) != 0;
  BOOL disabled = (lpDIS->itemState & ODS_DISABLED) != 0;
  BOOL focused = (lpDIS->itemState & ODS_FOCUS) != 0;
  BOOL checked = IsChecked();
  BOOL flat = (m_dwxStyle & (BS_XT_FLAT | BS_XT_XPFLAT)) != 0;

  COLORREF face = GetColorFace();
  if ((m_dwxStyle & BS_XT_XPFLAT) && (m_bHot || pressed) && !disabled) face = ::GetSysColor(COLOR_HIGHLIGHT);
  else if ((m_dwxStyle & BS_XT_HILITEPRESSED) && (pressed || checked)) face = ::GetSysColor(COLOR_3DHILIGHT);
  pDC->FillSolidRect(&rc, face);

  // The border: raised, sunken when pressed or checked; flat styles only
  // when the mouse is over it (or pressed); semi-flat a thin line.
  COLORREF light = ::GetSysColor(COLOR_3DHILIGHT), dark = ::GetSysColor(COLOR_3DSHADOW);
  if (pressed || checked) {
    pDC->Draw3dRect(&rc, dark, light);
  } else if (flat) {
    if (m_bHot && !disabled) pDC->Draw3dRect(&rc, light, dark);
  } else if (m_dwxStyle & BS_XT_SEMIFLAT) {
    pDC->Draw3dRect(&rc, dark, dark);
  } else {
    pDC->Draw3dRect(&rc, light, ::GetSysColor(COLOR_3DDKSHADOW));
    CRect in = rc;
    in.DeflateRect(1, 1);
    pDC->Draw3dRect(&in, face, dark);
  }

  CPoint image, text;
  CSize ts;
  Layout(pDC, rc, &image, &text, &ts);
  if (m_bUserPoints) {
    image = m_ptImage;
    text = m_ptText;
  }
  if (pressed) {
    image.Offset(1, 1);
    text.Offset(1, 1);
  }
  if (m_hIcon) {
    HICON icon = m_bHot && m_hIconHot ? m_hIconHot : m_hIcon;
    if (disabled) {
      // Drawn grey, as the toolkit's images are.
      CXTPImageManagerIcon grey(0, m_sizeImage.cx, m_sizeImage.cy);
      grey.SetIcon(::CopyIcon(icon));
      grey.Draw(pDC, image, m_sizeImage, xtpImageDisabled);
    } else {
      ::DrawIconEx(pDC->m_hDC, image.x, image.y, icon, m_sizeImage.cx, m_sizeImage.cy, 0, nullptr, DI_NORMAL);
    }
  } else if (m_hBitmap) {
    CDC mem;
    mem.CreateCompatibleDC(pDC);
    BITMAP bm{};
    ::GetObject(m_hBitmap, sizeof bm, &bm);
    HGDIOBJ old = ::SelectObject(mem.m_hDC, m_hBitmap);
    pDC->StretchBlt(image.x, image.y, m_sizeImage.cx, m_sizeImage.cy, &mem, 0, 0, bm.bmWidth, bm.bmHeight, SRCCOPY);
    ::SelectObject(mem.m_hDC, old);
  }
  CString caption;
  GetWindowText(caption);
  if (!caption.IsEmpty()) {
    CFont* font = GetFont();
    CFont* oldFont = font ? pDC->SelectObject(font) : nullptr;
    pDC->SetBkMode(TRANSPARENT);
    pDC->SetTextColor(disabled ? ::GetSysColor(COLOR_GRAYTEXT)
                               : ((m_dwxStyle & BS_XT_XPFLAT) && m_bHot ? ::GetSysColor(COLOR_HIGHLIGHTTEXT)
                                                                        : GetColorText()));
    CRect tr(text, ts);
    pDC->DrawText(caption, &tr, DT_SINGLELINE | DT_NOCLIP);
    if (oldFont) pDC->SelectObject(oldFont);
  }
  if (focused && (m_dwxStyle & BS_XT_SHOWFOCUS)) {
    CRect fr = rc;
    fr.DeflateRect(3, 3);
    pDC->DrawFocusRect(&fr);
  }
}

void CXTButton::OnMouseMove(UINT nFlags, CPoint point) {
  if (!m_bHot) {
    m_bHot = TRUE;
    TRACKMOUSEEVENT tme{sizeof(TRACKMOUSEEVENT), TME_LEAVE, m_hWnd, 0};
    ::TrackMouseEvent(&tme);
    Invalidate(FALSE);
  }
  CButton::OnMouseMove(nFlags, point);
}

void CXTButton::OnMouseLeave() {
  m_bHot = FALSE;
  Invalidate(FALSE);
}

BOOL CXTButton::OnEraseBkgnd(CDC*) { return TRUE; }

// ---- CXTResize ----

CXTResize::CXTResize(CWnd* pWnd, UINT nFlags)
    : m_pWnd(pWnd), m_nFlags(nFlags), m_szMin(0, 0), m_szMax(0, 0), m_szInitWindow(0, 0) {}

CXTResize::~CXTResize() = default;

BOOL CXTResize::SetResize(CWnd* pWnd, const XT_RESIZEPOINT& rpTopLeft, const XT_RESIZEPOINT& rpBottomRight) {
  if (!m_pWnd || !m_pWnd->GetSafeHwnd() || !pWnd || !pWnd->GetSafeHwnd()) return FALSE;
  Item item;
  item.hwnd = pWnd->m_hWnd;
  item.nID = pWnd->GetDlgCtrlID();
  item.topLeft = rpTopLeft;
  item.bottomRight = rpBottomRight;
  ::GetWindowRect(item.hwnd, &item.rcInit);
  m_pWnd->ScreenToClient(&item.rcInit);
  CRect client;
  m_pWnd->GetClientRect(&client);
  item.sizeParent = client.Size();
  for (Item& it : m_items) {
    if (it.hwnd == item.hwnd) {
      it = item;
      return TRUE;
    }
  }
  m_items.push_back(item);
  return TRUE;
}

BOOL CXTResize::SetResize(int nID, const XT_RESIZEPOINT& rpTopLeft, const XT_RESIZEPOINT& rpBottomRight) {
  if (!m_pWnd || !m_pWnd->GetSafeHwnd()) return FALSE;
  return SetResize(m_pWnd->GetDlgItem(nID), rpTopLeft, rpBottomRight);
}

BOOL CXTResize::SetResize(int nID, XT_RESIZE left, XT_RESIZE top, XT_RESIZE right, XT_RESIZE bottom) {
  return SetResize(nID, XT_RESIZEPOINT(left, top), XT_RESIZEPOINT(right, bottom));
}

BOOL CXTResize::RemoveResize(int nID) {
  auto it = std::find_if(m_items.begin(), m_items.end(), [&](const Item& i) { return i.nID == nID; });
  if (it == m_items.end()) return FALSE;
  m_items.erase(it);
  return TRUE;
}

void CXTResize::RemoveAllControls() { m_items.clear(); }

void CXTResize::SetMinSize(CSize size) { m_szMin = size; }

void CXTResize::SetMaxSize(CSize size) { m_szMax = size; }

void CXTResize::Init() {
  if (!m_pWnd || !m_pWnd->GetSafeHwnd()) return;
  CRect rc;
  m_pWnd->GetWindowRect(&rc);
  m_szInitWindow = rc.Size();
  if (!(m_nFlags & xtResizeNoMinsize) && m_szMin == CSize(0, 0)) m_szMin = m_szInitWindow;
  if (!(m_nFlags & xtResizeNoClipChildren)) m_pWnd->ModifyStyle(0, WS_CLIPCHILDREN);
  m_bInit = TRUE;
}

void CXTResize::Size() {
  if (!m_pWnd || !m_pWnd->GetSafeHwnd() || m_items.empty()) return;
  CRect client;
  m_pWnd->GetClientRect(&client);
  HDWP dwp = ::BeginDeferWindowPos(int(m_items.size()));
  for (const Item& it : m_items) {
    if (!::IsWindow(it.hwnd)) continue;
    int dx = client.Width() - it.sizeParent.cx, dy = client.Height() - it.sizeParent.cy;
    if (m_nFlags & xtResizeNoHorizontal) dx = 0;
    if (m_nFlags & xtResizeNoVertical) dy = 0;
    CRect r(it.rcInit.left + int(std::lround(dx * it.topLeft.x)), it.rcInit.top + int(std::lround(dy * it.topLeft.y)),
            it.rcInit.right + int(std::lround(dx * it.bottomRight.x)),
            it.rcInit.bottom + int(std::lround(dy * it.bottomRight.y)));
    dwp = ::DeferWindowPos(dwp, it.hwnd, nullptr, r.left, r.top, r.Width(), r.Height(), SWP_NOZORDER | SWP_NOACTIVATE);
  }
  ::EndDeferWindowPos(dwp);
  if (!(m_nFlags & xtResizeNoSizeIcon)) m_pWnd->InvalidateRect(SizeIconRect(), FALSE);
}

void CXTResize::GetMinMaxInfo(MINMAXINFO* pMMI) const {
  if (m_szMin.cx > 0) pMMI->ptMinTrackSize.x = m_szMin.cx;
  if (m_szMin.cy > 0) pMMI->ptMinTrackSize.y = m_szMin.cy;
  if (m_szMax.cx > 0) pMMI->ptMaxTrackSize.x = m_szMax.cx;
  if (m_szMax.cy > 0) pMMI->ptMaxTrackSize.y = m_szMax.cy;
  if (m_bInit && (m_nFlags & xtResizeNoHorizontal)) pMMI->ptMinTrackSize.x = pMMI->ptMaxTrackSize.x = m_szInitWindow.cx;
  if (m_bInit && (m_nFlags & xtResizeNoVertical)) pMMI->ptMinTrackSize.y = pMMI->ptMaxTrackSize.y = m_szInitWindow.cy;
}

CRect CXTResize::SizeIconRect() const {
  CRect client;
  m_pWnd->GetClientRect(&client);
  int cx = ::GetSystemMetrics(SM_CXVSCROLL), cy = ::GetSystemMetrics(SM_CYHSCROLL);
  return CRect(client.right - cx, client.bottom - cy, client.right, client.bottom);
}

void CXTResize::DrawSizeIcon(CDC* pDC) const {
  if ((m_nFlags & xtResizeNoSizeIcon) || !m_pWnd || m_pWnd->IsZoomed()) return;
  // Three diagonal ridges in the corner.
  CRect r = SizeIconRect();
  COLORREF light = ::GetSysColor(COLOR_3DHILIGHT), dark = ::GetSysColor(COLOR_3DSHADOW);
  for (int k = 0; k < 3; ++k) {
    int off = 4 + k * 4;
    for (int i = 0; i < off; ++i) {
      pDC->SetPixel(r.right - off + i, r.bottom - 1 - i, dark);
      pDC->SetPixel(r.right - off + i + 1, r.bottom - 1 - i, light);
    }
  }
}

void CXTResize::AutoLoadPlacement(LPCTSTR pszSection) {
  m_strSection = pszSection ? pszSection : "";
  if (!m_strSection.IsEmpty()) LoadPlacement(m_strSection);
}

BOOL CXTResize::LoadPlacement(LPCTSTR pszSection) {
  CXTWindowPos pos;
  return m_pWnd && pos.LoadWindowPos(m_pWnd, "Placement", pszSection);
}

BOOL CXTResize::SavePlacement(LPCTSTR pszSection) {
  if (!m_pWnd || !m_pWnd->GetSafeHwnd()) return FALSE;
  CXTWindowPos pos;
  pos.SaveWindowPos(m_pWnd, "Placement", pszSection);
  return TRUE;
}

// ---- CXTResizeDialog ----

IMPLEMENT_DYNAMIC(CXTResizeDialog, CDialog)

BEGIN_MESSAGE_MAP(CXTResizeDialog, CDialog)
ON_WM_SIZE()
ON_WM_GETMINMAXINFO()
ON_WM_PAINT()
ON_WM_NCHITTEST()
ON_WM_DESTROY()
END_MESSAGE_MAP()

CXTResizeDialog::CXTResizeDialog() : CXTResize(this, 0) {}

CXTResizeDialog::CXTResizeDialog(UINT nIDTemplate, CWnd* pParentWnd, UINT nFlags)
    : CDialog(nIDTemplate, pParentWnd), CXTResize(this, nFlags) {}

CXTResizeDialog::CXTResizeDialog(LPCTSTR lpszTemplateName, CWnd* pParentWnd, UINT nFlags)
    : CDialog(lpszTemplateName, pParentWnd), CXTResize(this, nFlags) {}

BOOL CXTResizeDialog::OnInitDialog() {
  BOOL r = CDialog::OnInitDialog();
  Init();
  return r;
}

void CXTResizeDialog::OnSize(UINT nType, int cx, int cy) {
  CDialog::OnSize(nType, cx, cy);
  if (nType != SIZE_MINIMIZED && m_bInit) Size();
}

void CXTResizeDialog::OnGetMinMaxInfo(MINMAXINFO* lpMMI) {
  CDialog::OnGetMinMaxInfo(lpMMI);
  GetMinMaxInfo(lpMMI);
}

void CXTResizeDialog::OnPaint() {
  CPaintDC dc(this);
  if (!(GetStyle() & WS_CHILD)) DrawSizeIcon(&dc);
}

LRESULT CXTResizeDialog::OnNcHitTest(CPoint point) {
  LRESULT hit = CDialog::OnNcHitTest(point);
  // The size grip sizes the dialog at its corner.
  if (hit == HTCLIENT && !HasFlag(xtResizeNoSizeIcon) && !(GetStyle() & WS_CHILD) && !IsZoomed()) {
    CPoint pt = point;
    ScreenToClient(&pt);
    if (SizeIconRect().PtInRect(pt)) return HTBOTTOMRIGHT;
  }
  return hit;
}

void CXTResizeDialog::OnDestroy() {
  if (!m_strSection.IsEmpty()) SavePlacement(m_strSection);
  CDialog::OnDestroy();
}
