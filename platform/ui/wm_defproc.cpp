// DefWindowProc and the fixed non-client model: frame and caption sizes from
// the system metrics, hit testing, and the default answers to messages.
#include <algorithm>
#include <cstring>

#include <atomic>

#include "base/cp950.h"
#include "base/module.h"
#include "ui/ui_hooks.h"
#include "ui/wm_internal.h"

namespace ko::wm {

void DefPaintNonClient(HWND hwnd);
LRESULT DefEraseBackground(HWND hwnd, HDC hdc);
LRESULT DefCtlColor(HWND hwnd, UINT msg, HDC hdc);
LRESULT DefPrint(HWND hwnd, HDC hdc, LPARAM flags);
void DefSetCursor(HWND hwnd, int hit);

RECT NonClientMargins(DWORD style, DWORD exStyle, bool menu, UINT dpi) {
  int b = 0;
  if (exStyle & WS_EX_CLIENTEDGE) b += GetSystemMetricsForDpi(SM_CXEDGE, dpi);
  if (exStyle & WS_EX_STATICEDGE) b += GetSystemMetricsForDpi(SM_CXBORDER, dpi);
  if (style & WS_THICKFRAME) {
    b += GetSystemMetricsForDpi(SM_CXSIZEFRAME, dpi) + GetSystemMetricsForDpi(SM_CXPADDEDBORDER, dpi);
  } else if ((style & WS_DLGFRAME) || (exStyle & WS_EX_DLGMODALFRAME)) {
    b += GetSystemMetricsForDpi(SM_CXFIXEDFRAME, dpi);
  } else if (style & WS_BORDER) {
    b += GetSystemMetricsForDpi(SM_CXBORDER, dpi);
  }
  int top = b;
  if ((style & WS_CAPTION) == WS_CAPTION)
    top += GetSystemMetricsForDpi((exStyle & WS_EX_TOOLWINDOW) ? SM_CYSMCAPTION : SM_CYCAPTION, dpi);
  if (menu) top += GetSystemMetricsForDpi(SM_CYMENU, dpi);
  return RECT{b, top, b, b};
}

namespace {

// Client rectangle (parent coordinates) of a window rectangle.
RECT CalcClient(Window* w, const RECT& rc) {
  if (w->style & WS_MINIMIZE) return RECT{rc.left, rc.top, rc.left, rc.top};
  RECT m = NonClientMargins(w->style, w->exStyle, w->menu && IsTopLevel(w), UINT(w->dpi));
  RECT c{rc.left + m.left, rc.top + m.top, rc.right - m.right, rc.bottom - m.bottom};
  if (w->style & WS_VSCROLL) c.right -= GetSystemMetricsForDpi(SM_CXVSCROLL, UINT(w->dpi));
  if (w->style & WS_HSCROLL) c.bottom -= GetSystemMetricsForDpi(SM_CYHSCROLL, UINT(w->dpi));
  if (c.right < c.left) c.right = c.left;
  if (c.bottom < c.top) c.bottom = c.top;
  return c;
}

LRESULT HitTest(HWND hwnd, POINT pt) {
  Guard g(Lock());
  Window* w = Find(hwnd);
  if (!w) return HTNOWHERE;
  RECT wr = ScreenWindowRect(w);
  if (pt.x < wr.left || pt.x >= wr.right || pt.y < wr.top || pt.y >= wr.bottom) return HTNOWHERE;
  RECT cr = ScreenClientRect(w);
  if (pt.x >= cr.left && pt.x < cr.right && pt.y >= cr.top && pt.y < cr.bottom) return HTCLIENT;
  if (w->style & WS_MINIMIZE) return HTCAPTION;
  UINT dpi = UINT(w->dpi);
  int frame = 0;
  if (w->style & WS_THICKFRAME) {
    frame = GetSystemMetricsForDpi(SM_CXSIZEFRAME, dpi) + GetSystemMetricsForDpi(SM_CXPADDEDBORDER, dpi);
    bool left = pt.x < wr.left + frame, right = pt.x >= wr.right - frame;
    bool top = pt.y < wr.top + frame, bottom = pt.y >= wr.bottom - frame;
    int corner = GetSystemMetricsForDpi(SM_CYCAPTION, dpi);
    if (top) return pt.x < wr.left + corner ? HTTOPLEFT : pt.x >= wr.right - corner ? HTTOPRIGHT : HTTOP;
    if (bottom) return pt.x < wr.left + corner ? HTBOTTOMLEFT : pt.x >= wr.right - corner ? HTBOTTOMRIGHT : HTBOTTOM;
    if (left) return pt.y < wr.top + corner ? HTTOPLEFT : pt.y >= wr.bottom - corner ? HTBOTTOMLEFT : HTLEFT;
    if (right) return pt.y < wr.top + corner ? HTTOPRIGHT : pt.y >= wr.bottom - corner ? HTBOTTOMRIGHT : HTRIGHT;
  } else {
    RECT m = NonClientMargins(w->style, w->exStyle & ~DWORD(WS_EX_CLIENTEDGE | WS_EX_STATICEDGE), false, dpi);
    frame = m.left;
    if (pt.x < wr.left + frame || pt.x >= wr.right - frame || pt.y < wr.top + frame || pt.y >= wr.bottom - frame)
      return HTBORDER;
  }
  int y = pt.y - wr.top - frame;
  if ((w->style & WS_CAPTION) == WS_CAPTION) {
    int cap = GetSystemMetricsForDpi((w->exStyle & WS_EX_TOOLWINDOW) ? SM_CYSMCAPTION : SM_CYCAPTION, dpi);
    if (y < cap) return HTCAPTION;
    y -= cap;
  }
  if (w->menu && IsTopLevel(w) && y < GetSystemMetricsForDpi(SM_CYMENU, dpi)) return HTMENU;
  if ((w->style & WS_VSCROLL) && pt.x >= cr.right && pt.y < cr.bottom + ((w->style & WS_HSCROLL) ? 0 : 1) &&
      pt.y >= cr.top)
    return HTVSCROLL;
  if ((w->style & WS_HSCROLL) && pt.y >= cr.bottom && pt.x < cr.right && pt.x >= cr.left) return HTHSCROLL;
  if ((w->style & WS_VSCROLL) && (w->style & WS_HSCROLL) && pt.x >= cr.right && pt.y >= cr.bottom) return HTSIZE;
  return HTBORDER;
}

bool IsChildWindow(HWND hwnd) { return (GetWindowLong(hwnd, GWL_STYLE) & WS_CHILD) != 0; }

HWND RealParent(HWND hwnd) {
  Guard g(Lock());
  Window* w = Find(hwnd);
  if (!w || !(w->style & WS_CHILD)) return nullptr;
  Window* p = Find(w->parent);
  return p && !p->isDesktop && !p->isMessageRoot ? p->hwnd : nullptr;
}

}  // namespace

}  // namespace ko::wm

using namespace ko::wm;

namespace {
std::atomic<ko::DefWindowProcHook> g_defHook{nullptr};
}  // namespace

void ko::SetDefWindowProcHook(DefWindowProcHook hook) { g_defHook = hook; }

BOOL AdjustWindowRectExForDpi(LPRECT rect, DWORD style, BOOL menu, DWORD exStyle, UINT dpi) {
  if (!rect) return FALSE;
  // Overlapped windows always have a caption.
  if (!(style & (WS_POPUP | WS_CHILD))) style |= WS_CAPTION;
  RECT m = NonClientMargins(style, exStyle, menu != 0, dpi);
  rect->left -= m.left;
  rect->top -= m.top;
  rect->right += m.right;
  rect->bottom += m.bottom;
  return TRUE;
}

BOOL AdjustWindowRectEx(LPRECT rect, DWORD style, BOOL menu, DWORD exStyle) {
  return AdjustWindowRectExForDpi(rect, style, menu, exStyle, 96);
}

BOOL AdjustWindowRect(LPRECT rect, DWORD style, BOOL menu) { return AdjustWindowRectEx(rect, style, menu, 0); }

LRESULT CallWindowProc(WNDPROC proc, HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
  if (!proc) return 0;
  return proc(hwnd, msg, wParam, lParam);
}

LRESULT DefWindowProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
  if (ko::DefWindowProcHook hook = g_defHook.load()) {
    LRESULT result = 0;
    if (hook(hwnd, msg, wParam, lParam, &result)) return result;
  }
  switch (msg) {
    case WM_NCCREATE: {
      auto* cs = reinterpret_cast<CREATESTRUCT*>(lParam);
      if (cs && cs->lpszName && !IS_INTRESOURCE(cs->lpszName)) {
        Guard g(Lock());
        if (Window* w = Find(hwnd)) w->text = cs->lpszName;
      }
      return TRUE;
    }
    case WM_NCCALCSIZE: {
      Guard g(Lock());
      Window* w = Find(hwnd);
      if (!w || !lParam) return 0;
      RECT* r = reinterpret_cast<RECT*>(lParam);  // rgrc[0] for both forms
      *r = CalcClient(w, *r);
      return 0;
    }
    case WM_NCHITTEST:
      return HitTest(hwnd, POINT{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)});
    case WM_NCPAINT:
      DefPaintNonClient(hwnd);
      return 0;
    case WM_NCACTIVATE:
      // The frame shows the new state at once.
      {
        Guard g(Lock());
        if (Window* w = Find(hwnd)) w->ncActive = wParam != 0;
      }
      if (IsWindowVisible(hwnd)) DefPaintNonClient(hwnd);
      return TRUE;
    case WM_SETTEXT: {
      const char* t = reinterpret_cast<const char*>(lParam);
      std::string text = t ? t : "";
      bool caption = false, top = false;
      {
        Guard g(Lock());
        Window* w = Find(hwnd);
        if (!w) return FALSE;
        w->text = text;
        top = IsTopLevel(w);
        caption = top && (w->style & WS_CAPTION) == WS_CAPTION;
      }
      if (top) BackendSetText(hwnd, text);
      if (caption && IsWindowVisible(hwnd)) DefPaintNonClient(hwnd);
      return TRUE;
    }
    case WM_GETTEXT: {
      char* buf = reinterpret_cast<char*>(lParam);
      if (!buf || wParam == 0) return 0;
      Guard g(Lock());
      Window* w = Find(hwnd);
      if (!w) return 0;
      return LRESULT(utf8_copy(buf, size_t(wParam), w->text));  // whole characters
    }
    case WM_GETTEXTLENGTH: {
      Guard g(Lock());
      Window* w = Find(hwnd);
      return w ? LRESULT(w->text.size()) : 0;
    }
    case WM_CLOSE:
      DestroyWindow(hwnd);
      return 0;
    case WM_PAINT: {
      PAINTSTRUCT ps;
      BeginPaint(hwnd, &ps);
      EndPaint(hwnd, &ps);
      return 0;
    }
    case WM_ERASEBKGND:
    case WM_ICONERASEBKGND:
      return DefEraseBackground(hwnd, reinterpret_cast<HDC>(wParam));
    case WM_PRINT:
      return DefPrint(hwnd, reinterpret_cast<HDC>(wParam), lParam);
    case WM_CTLCOLORMSGBOX:
    case WM_CTLCOLOREDIT:
    case WM_CTLCOLORLISTBOX:
    case WM_CTLCOLORBTN:
    case WM_CTLCOLORDLG:
    case WM_CTLCOLORSCROLLBAR:
    case WM_CTLCOLORSTATIC:
      return DefCtlColor(hwnd, msg, reinterpret_cast<HDC>(wParam));
    case WM_SETCURSOR: {
      if (IsChildWindow(hwnd)) {
        if (HWND p = RealParent(hwnd))
          if (SendMessage(p, WM_SETCURSOR, wParam, lParam)) return TRUE;
      }
      int hit = short(LOWORD(lParam));
      UINT mouseMsg = HIWORD(lParam);
      (void)mouseMsg;
      if (hit == HTERROR) return FALSE;
      if (hit == HTCLIENT) {
        HCURSOR c = reinterpret_cast<HCURSOR>(GetClassLongPtr(hwnd, GCLP_HCURSOR));
        if (c) {
          SetCursor(c);
          return TRUE;
        }
        return FALSE;
      }
      DefSetCursor(hwnd, hit);
      return TRUE;
    }
    case WM_MOUSEACTIVATE: {
      if (IsChildWindow(hwnd)) {
        if (HWND p = RealParent(hwnd)) {
          LRESULT r = SendMessage(p, WM_MOUSEACTIVATE, wParam, lParam);
          if (r) return r;
        }
      }
      return MA_ACTIVATE;
    }
    case WM_ACTIVATE:
      if (LOWORD(wParam) != WA_INACTIVE && !IsIconic(hwnd)) {
        if (GetActiveWindow() == hwnd) SetFocus(hwnd);
      }
      return 0;
    case WM_WINDOWPOSCHANGING: {
      auto* wp = reinterpret_cast<WINDOWPOS*>(lParam);
      if (!wp || (wp->flags & SWP_NOSIZE)) return 0;
      DWORD style = DWORD(GetWindowLong(hwnd, GWL_STYLE));
      if ((style & WS_MINIMIZE) || (style & WS_MAXIMIZE)) return 0;
      if ((style & WS_THICKFRAME) || !(style & (WS_POPUP | WS_CHILD))) {
        MINMAXINFO mmi{};
        mmi.ptMinTrackSize = POINT{GetSystemMetrics(SM_CXMINTRACK), GetSystemMetrics(SM_CYMINTRACK)};
        mmi.ptMaxTrackSize = POINT{GetSystemMetrics(SM_CXMAXTRACK), GetSystemMetrics(SM_CYMAXTRACK)};
        RECT work{0, 0, 1920, 1040};
        SystemParametersInfo(SPI_GETWORKAREA, 0, &work, 0);
        mmi.ptMaxSize = POINT{work.right - work.left, work.bottom - work.top};
        SendMessage(hwnd, WM_GETMINMAXINFO, 0, reinterpret_cast<LPARAM>(&mmi));
        if (style & WS_CHILD) return 0;
        wp->cx = std::clamp<int>(wp->cx, std::min(mmi.ptMinTrackSize.x, mmi.ptMaxTrackSize.x), mmi.ptMaxTrackSize.x);
        wp->cy = std::clamp<int>(wp->cy, std::min(mmi.ptMinTrackSize.y, mmi.ptMaxTrackSize.y), mmi.ptMaxTrackSize.y);
      }
      return 0;
    }
    case WM_WINDOWPOSCHANGED: {
      auto* wp = reinterpret_cast<WINDOWPOS*>(lParam);
      if (!wp) return 0;
      RECT client;
      DWORD style;
      {
        Guard g(Lock());
        Window* w = Find(hwnd);
        if (!w) return 0;
        client = w->rcClient;
        style = w->style;
      }
      if (!(wp->flags & SWP_NOCLIENTMOVE)) SendMessage(hwnd, WM_MOVE, 0, MAKELPARAM(client.left, client.top));
      if (!(wp->flags & SWP_NOCLIENTSIZE) || (wp->flags & SWP_STATECHANGED)) {
        WPARAM type = (style & WS_MINIMIZE) ? SIZE_MINIMIZED : (style & WS_MAXIMIZE) ? SIZE_MAXIMIZED : SIZE_RESTORED;
        SendMessage(hwnd, WM_SIZE, type, MAKELPARAM(client.right - client.left, client.bottom - client.top));
      }
      return 0;
    }
    case WM_CONTEXTMENU:
      if (IsChildWindow(hwnd))
        if (HWND p = RealParent(hwnd)) SendMessage(p, WM_CONTEXTMENU, wParam, lParam);
      return 0;
    case WM_MOUSEWHEEL:
    case WM_MOUSEHWHEEL:
      if (IsChildWindow(hwnd))
        if (HWND p = RealParent(hwnd)) return SendMessage(p, msg, wParam, lParam);
      return 0;
    case WM_RBUTTONUP: {
      POINT pt{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)};
      ClientToScreen(hwnd, &pt);
      SendMessage(hwnd, WM_CONTEXTMENU, reinterpret_cast<WPARAM>(hwnd), MAKELPARAM(pt.x, pt.y));
      return 0;
    }
    case WM_NCRBUTTONUP:
      if (wParam != HTCAPTION && wParam != HTSYSMENU)
        SendMessage(hwnd, WM_CONTEXTMENU, reinterpret_cast<WPARAM>(hwnd), lParam);
      return 0;
    case WM_KEYUP:
    case WM_SYSKEYUP:
      if (wParam == VK_APPS) SendMessage(hwnd, WM_CONTEXTMENU, reinterpret_cast<WPARAM>(hwnd), LPARAM(-1));
      return 0;
    case WM_SYSKEYDOWN:
      if (wParam == VK_F4 && (HIWORD(lParam) & KF_ALTDOWN)) {
        HWND top = GetAncestor(hwnd, GA_ROOT);
        if (top) PostMessage(top, WM_SYSCOMMAND, SC_CLOSE, 0);
      } else if (wParam == VK_F10 && GetKeyState(VK_SHIFT) < 0) {
        SendMessage(hwnd, WM_CONTEXTMENU, reinterpret_cast<WPARAM>(hwnd), LPARAM(-1));
      }
      return 0;
    case WM_SYSCOMMAND:
      switch (wParam & 0xFFF0) {
        case SC_CLOSE:
          if (!(GetClassLong(hwnd, GCL_STYLE) & CS_NOCLOSE)) SendMessage(hwnd, WM_CLOSE, 0, 0);
          return 0;
        case SC_MINIMIZE:
          ShowWindow(hwnd, SW_MINIMIZE);
          return 0;
        case SC_MAXIMIZE:
          ShowWindow(hwnd, SW_MAXIMIZE);
          return 0;
        case SC_RESTORE:
          ShowWindow(hwnd, SW_RESTORE);
          return 0;
      }
      return 0;
    case WM_NCLBUTTONDBLCLK:
      if (wParam == HTCAPTION && (GetWindowLong(hwnd, GWL_STYLE) & WS_MAXIMIZEBOX) &&
          (GetWindowLong(hwnd, GWL_STYLE) & WS_THICKFRAME))
        SendMessage(hwnd, WM_SYSCOMMAND, IsZoomed(hwnd) ? SC_RESTORE : SC_MAXIMIZE, lParam);
      return 0;
    case WM_CANCELMODE:
      if (GetCapture() == hwnd) ReleaseCapture();
      return 0;
    case WM_SETREDRAW: {
      bool top;
      {
        Guard g(Lock());
        Window* w = Find(hwnd);
        if (!w) return 0;
        top = IsTopLevel(w);
        if (wParam) {
          if (w->redrawOff) w->style |= WS_VISIBLE;
          w->redrawOff = false;
        } else if (w->style & WS_VISIBLE) {
          // The window stays on the screen but cannot be painted.
          w->style &= ~DWORD(WS_VISIBLE);
          w->redrawOff = true;
          ValidateTree(w);
        }
      }
      (void)top;
      return 0;
    }
    case WM_GETICON: {
      Guard g(Lock());
      Window* w = Find(hwnd);
      if (!w) return 0;
      return reinterpret_cast<LRESULT>(wParam == ICON_BIG ? w->iconBig : w->iconSmall);
    }
    case WM_SETICON: {
      Guard g(Lock());
      Window* w = Find(hwnd);
      if (!w) return 0;
      HICON& slot = wParam == ICON_BIG ? w->iconBig : w->iconSmall;
      HICON old = slot;
      slot = reinterpret_cast<HICON>(lParam);
      return reinterpret_cast<LRESULT>(old);
    }
    case WM_QUERYDRAGICON:
      return LRESULT(GetClassLongPtr(hwnd, GCLP_HICON));
    case WM_QUERYENDSESSION:
    case WM_QUERYOPEN:
      return TRUE;
    case WM_NOTIFYFORMAT:
      return 1;  // NFR_ANSI: text is UTF-8
    case WM_GETMINMAXINFO:
    case WM_SHOWWINDOW:
    case WM_GETDLGCODE:
      return 0;
  }
  return 0;
}
