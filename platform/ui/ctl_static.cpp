// The static control.
#include "ui/ctl_static.h"

#include "ui/ctl_internal.h"

namespace ko::ctl {
namespace {

struct StaticState {
  HFONT font = nullptr;
  HANDLE image = nullptr;  // icon, cursor or bitmap
  UINT imageType = IMAGE_ICON;
};

SIZE ImageSize(HANDLE image, UINT type) {
  SIZE s{0, 0};
  if (!image) return s;
  if (type == IMAGE_BITMAP) {
    BITMAP bm{};
    ::GetObject(image, sizeof(bm), &bm);
    s.cx = bm.bmWidth;
    s.cy = bm.bmHeight;
  } else {
    ICONINFO ii{};
    if (::GetIconInfo(static_cast<HICON>(image), &ii)) {
      BITMAP bm{};
      ::GetObject(ii.hbmColor ? ii.hbmColor : ii.hbmMask, sizeof(bm), &bm);
      s.cx = bm.bmWidth;
      s.cy = ii.hbmColor ? bm.bmHeight : bm.bmHeight / 2;
      if (ii.hbmColor) ::DeleteObject(ii.hbmColor);
      if (ii.hbmMask) ::DeleteObject(ii.hbmMask);
    }
  }
  return s;
}

HANDLE SetImage(HWND hwnd, StaticState* s, HANDLE image, UINT type) {
  HANDLE old = s->image;
  s->image = image;
  s->imageType = type;
  DWORD style = DWORD(::GetWindowLong(hwnd, GWL_STYLE));
  DWORD kind = style & SS_TYPEMASK;
  if (image && (kind == SS_ICON || kind == SS_BITMAP) && !(style & (SS_CENTERIMAGE | SS_REALSIZECONTROL))) {
    SIZE sz = ImageSize(image, type);
    ::SetWindowPos(hwnd, nullptr, 0, 0, sz.cx, sz.cy, SWP_NOACTIVATE | SWP_NOMOVE | SWP_NOZORDER);
  }
  ::InvalidateRect(hwnd, nullptr, TRUE);
  return old;
}

void PaintImage(HDC hdc, StaticState* s, const RECT& rc, bool center) {
  if (!s->image) return;
  SIZE sz = ImageSize(s->image, s->imageType);
  int x = rc.left, y = rc.top;
  if (center) {
    x = rc.left + (rc.right - rc.left - sz.cx) / 2;
    y = rc.top + (rc.bottom - rc.top - sz.cy) / 2;
  }
  if (s->imageType == IMAGE_BITMAP) {
    HDC mem = ::CreateCompatibleDC(hdc);
    HGDIOBJ old = ::SelectObject(mem, s->image);
    ::BitBlt(hdc, x, y, sz.cx, sz.cy, mem, 0, 0, SRCCOPY);
    ::SelectObject(mem, old);
    ::DeleteDC(mem);
  } else {
    ::DrawIconEx(hdc, x, y, static_cast<HICON>(s->image), 0, 0, 0, nullptr, DI_NORMAL);
  }
}

void Paint(HWND hwnd, HDC hdc, StaticState* s) {
  DWORD style = DWORD(::GetWindowLong(hwnd, GWL_STYLE));
  DWORD kind = style & SS_TYPEMASK;
  RECT rc;
  ::GetClientRect(hwnd, &rc);
  bool disabled = !::IsWindowEnabled(hwnd);
  if (kind == SS_OWNERDRAW) {
    DRAWITEMSTRUCT dis{};
    dis.CtlType = ODT_STATIC;
    dis.CtlID = UINT(::GetDlgCtrlID(hwnd));
    dis.itemAction = ODA_DRAWENTIRE;
    dis.itemState = disabled ? ODS_DISABLED : 0;
    dis.hwndItem = hwnd;
    dis.hDC = hdc;
    dis.rcItem = rc;
    CtlColor(hwnd, hdc, WM_CTLCOLORSTATIC);
    if (HWND parent = ::GetParent(hwnd)) ::SendMessage(parent, WM_DRAWITEM, dis.CtlID, reinterpret_cast<LPARAM>(&dis));
    return;
  }
  switch (kind) {
    case SS_BLACKRECT: FillSolid(hdc, rc, ::GetSysColor(COLOR_3DDKSHADOW)); return;
    case SS_GRAYRECT: FillSolid(hdc, rc, ::GetSysColor(COLOR_3DSHADOW)); return;
    case SS_WHITERECT: FillSolid(hdc, rc, ::GetSysColor(COLOR_3DHIGHLIGHT)); return;
    case SS_BLACKFRAME: FrameSolid(hdc, rc, ::GetSysColor(COLOR_3DDKSHADOW)); return;
    case SS_GRAYFRAME: FrameSolid(hdc, rc, ::GetSysColor(COLOR_3DSHADOW)); return;
    case SS_WHITEFRAME: FrameSolid(hdc, rc, ::GetSysColor(COLOR_3DHIGHLIGHT)); return;
    case SS_ETCHEDHORZ: {
      RECT r = rc;
      ::DrawEdge(hdc, &r, EDGE_ETCHED, BF_TOP);
      return;
    }
    case SS_ETCHEDVERT: {
      RECT r = rc;
      ::DrawEdge(hdc, &r, EDGE_ETCHED, BF_LEFT);
      return;
    }
    case SS_ETCHEDFRAME: {
      RECT r = rc;
      ::DrawEdge(hdc, &r, EDGE_ETCHED, BF_RECT);
      return;
    }
    default:
      break;
  }
  HBRUSH br = CtlColor(hwnd, hdc, WM_CTLCOLORSTATIC);
  COLORREF textColor = ::GetTextColor(hdc);
  if (kind != SS_SIMPLE) ::FillRect(hdc, &rc, br);
  if (style & SS_SUNKEN) ::DrawEdge(hdc, &rc, BDR_SUNKENOUTER, BF_RECT | BF_ADJUST);
  if (kind == SS_ICON || kind == SS_BITMAP) {
    PaintImage(hdc, s, rc, (style & SS_CENTERIMAGE) != 0);
    return;
  }
  std::string text = WindowText(hwnd);
  if (text.empty()) return;
  UINT format = DT_EXPANDTABS;
  switch (kind) {
    case SS_CENTER: format |= DT_CENTER | DT_WORDBREAK; break;
    case SS_RIGHT: format |= DT_RIGHT | DT_WORDBREAK; break;
    case SS_SIMPLE: format |= DT_LEFT | DT_SINGLELINE; break;
    case SS_LEFTNOWORDWRAP: format |= DT_LEFT; break;
    default: format |= DT_LEFT | DT_WORDBREAK; break;
  }
  if (style & SS_NOPREFIX) format |= DT_NOPREFIX;
  if (style & SS_CENTERIMAGE) {
    format &= ~UINT(DT_WORDBREAK);
    format |= DT_SINGLELINE | DT_VCENTER;
  }
  switch (style & SS_ELLIPSISMASK) {
    case SS_ENDELLIPSIS: format |= DT_END_ELLIPSIS | DT_SINGLELINE; format &= ~UINT(DT_WORDBREAK); break;
    case SS_PATHELLIPSIS: format |= DT_PATH_ELLIPSIS | DT_SINGLELINE; format &= ~UINT(DT_WORDBREAK); break;
    case SS_WORDELLIPSIS: format |= DT_WORD_ELLIPSIS | DT_SINGLELINE; format &= ~UINT(DT_WORDBREAK); break;
  }
  DrawTextIn(hdc, s->font, text, rc, format, disabled ? ::GetSysColor(COLOR_GRAYTEXT) : textColor);
}

LRESULT CALLBACK StaticProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
  StaticState* s = State<StaticState>(hwnd);
  if (!s) {
    if (msg == WM_NCCREATE) SetState(hwnd, new StaticState);
    return ::DefWindowProc(hwnd, msg, wParam, lParam);
  }
  DWORD style = DWORD(::GetWindowLong(hwnd, GWL_STYLE));
  switch (msg) {
    case WM_NCDESTROY:
      SetState(hwnd, nullptr);
      delete s;
      return ::DefWindowProc(hwnd, msg, wParam, lParam);
    case WM_NCHITTEST:
      return (style & SS_NOTIFY) ? HTCLIENT : HTTRANSPARENT;
    case WM_GETDLGCODE:
      return DLGC_STATIC;
    case WM_ERASEBKGND:
      return 1;
    case WM_PAINT: {
      PAINTSTRUCT ps;
      HDC hdc = ::BeginPaint(hwnd, &ps);
      Paint(hwnd, hdc, s);
      ::EndPaint(hwnd, &ps);
      return 0;
    }
    case WM_ENABLE:
      if (style & SS_NOTIFY) NotifyCommand(hwnd, wParam ? STN_ENABLE : STN_DISABLE);
      ::InvalidateRect(hwnd, nullptr, TRUE);
      return 0;
    case WM_SETTEXT: {
      DWORD kind = style & SS_TYPEMASK;
      if (kind == SS_ICON || kind == SS_BITMAP) return TRUE;
      LRESULT r = ::DefWindowProc(hwnd, msg, wParam, lParam);
      ::InvalidateRect(hwnd, nullptr, TRUE);
      return r;
    }
    case WM_SETFONT:
      s->font = reinterpret_cast<HFONT>(wParam);
      if (LOWORD(lParam)) ::InvalidateRect(hwnd, nullptr, TRUE);
      return 0;
    case WM_GETFONT:
      return reinterpret_cast<LRESULT>(s->font);
    case WM_LBUTTONDOWN:
    case WM_NCLBUTTONDOWN:
      if (style & SS_NOTIFY) NotifyCommand(hwnd, STN_CLICKED);
      return 0;
    case WM_LBUTTONDBLCLK:
    case WM_NCLBUTTONDBLCLK:
      if (style & SS_NOTIFY) NotifyCommand(hwnd, STN_DBLCLK);
      return 0;
    case STM_SETICON:
      return reinterpret_cast<LRESULT>(SetImage(hwnd, s, reinterpret_cast<HANDLE>(wParam), IMAGE_ICON));
    case STM_GETICON:
      return s->imageType != IMAGE_BITMAP ? reinterpret_cast<LRESULT>(s->image) : 0;
    case STM_SETIMAGE:
      return reinterpret_cast<LRESULT>(SetImage(hwnd, s, reinterpret_cast<HANDLE>(lParam), UINT(wParam)));
    case STM_GETIMAGE:
      return UINT(wParam) == s->imageType || (wParam != IMAGE_BITMAP && s->imageType != IMAGE_BITMAP)
                 ? reinterpret_cast<LRESULT>(s->image)
                 : 0;
  }
  return ::DefWindowProc(hwnd, msg, wParam, lParam);
}

}  // namespace

void RegisterStaticClass() { RegisterControlClass(WC_STATIC, StaticProc, CS_DBLCLKS | CS_PARENTDC); }

}  // namespace ko::ctl

IMPLEMENT_DYNAMIC(CStatic, CWnd)

BOOL CStatic::Create(LPCTSTR lpszText, DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID) {
  ko::ctl::RegisterClasses();
  return CWnd::Create(WC_STATIC, lpszText, dwStyle, rect, pParentWnd, nID);
}

void CStatic::DrawItem(LPDRAWITEMSTRUCT lpDrawItemStruct) {
  // A class that makes the static owner-drawn draws it; this one draws its text.
  ko::ctl::DrawTextIn(lpDrawItemStruct->hDC, reinterpret_cast<HFONT>(::SendMessage(m_hWnd, WM_GETFONT, 0, 0)),
                      ko::ctl::WindowText(m_hWnd), lpDrawItemStruct->rcItem, DT_LEFT | DT_WORDBREAK,
                      ::GetTextColor(lpDrawItemStruct->hDC));
}

BOOL CStatic::OnChildNotify(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* pResult) {
  if (message != WM_DRAWITEM) return CWnd::OnChildNotify(message, wParam, lParam, pResult);
  DrawItem(reinterpret_cast<LPDRAWITEMSTRUCT>(lParam));
  return TRUE;
}
