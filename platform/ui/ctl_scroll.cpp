// Scroll bars: the control and the standard scroll bars of windows.
//
// Tracking is not a nested loop: the scroll bar (or, for a window's bars, a
// hidden tracker window) takes the mouse capture and follows the mouse
// messages, so that the window itself sees none of them.
#include "ui/ctl_scroll.h"

#include <algorithm>
#include <map>
#include <mutex>

#include "ui/ctl_internal.h"
#include "ui/ui_hooks.h"

namespace ko::ctl {
namespace {

constexpr int kMinThumb = 8;
constexpr UINT_PTR kRepeatTimer = 0x5342;
constexpr UINT kFirstDelay = 200;
constexpr UINT kRepeatDelay = 50;

struct BarInfo {
  int min = 0;
  int max = 100;
  UINT page = 0;
  int pos = 0;
  int trackPos = 0;
  UINT arrows = ESB_ENABLE_BOTH;
  bool tracking = false;
};

enum Hit { kNone, kTopArrow, kTopPage, kThumb, kBottomPage, kBottomArrow };

struct Geometry {
  int arrow = 0;
  int thumbPos = 0;
  int thumbSize = 0;
  int length = 0;
};

int MaxPos(const BarInfo& b) { return b.max - std::max<int>(int(b.page) - 1, 0); }

Geometry Compute(const BarInfo& b, int length, int thickness, bool disabled) {
  Geometry g;
  g.length = length;
  g.arrow = std::min(thickness, length / 2);
  int pixels = length - 2 * g.arrow;
  if (b.page) {
    g.thumbSize = MulDiv(pixels, int(b.page), b.max - b.min + 1);
    if (g.thumbSize < kMinThumb) g.thumbSize = kMinThumb;
  } else {
    g.thumbSize = thickness;
  }
  if (pixels - g.thumbSize < 0 || disabled || (b.arrows & ESB_DISABLE_BOTH) == ESB_DISABLE_BOTH || b.min >= b.max) {
    g.thumbPos = g.thumbSize = 0;
  } else {
    int maxPos = MaxPos(b);
    int value = b.tracking ? b.trackPos : b.pos;
    g.thumbPos = g.arrow + (b.min >= maxPos ? 0 : MulDiv(pixels - g.thumbSize, value - b.min, maxPos - b.min));
  }
  return g;
}

Hit HitOf(const Geometry& g, int v) {
  if (v < 0 || v >= g.length) return kNone;
  if (v < g.arrow) return kTopArrow;
  if (v >= g.length - g.arrow) return kBottomArrow;
  if (!g.thumbSize) return v < g.length / 2 ? kTopPage : kBottomPage;
  if (v < g.thumbPos) return kTopPage;
  if (v >= g.thumbPos + g.thumbSize) return kBottomPage;
  return kThumb;
}

void Normalize(BarInfo& b) {
  if (b.max < b.min) b.max = b.min;
  UINT range = UINT(b.max - b.min + 1);
  if (b.page > range) b.page = range;
  b.pos = std::clamp(b.pos, b.min, std::max(b.min, MaxPos(b)));
}

// ---- Drawing ----

void DrawBar(HDC hdc, const RECT& r, bool vertical, const BarInfo& b, bool disabled, HBRUSH trough, int pressed) {
  int length = vertical ? r.bottom - r.top : r.right - r.left;
  int thickness = vertical ? r.right - r.left : r.bottom - r.top;
  if (length <= 0 || thickness <= 0) return;
  Geometry g = Compute(b, length, thickness, disabled);
  auto part = [&](int from, int to) {
    return vertical ? RECT{r.left, r.top + from, r.right, r.top + to} : RECT{r.left + from, r.top, r.left + to, r.bottom};
  };
  RECT troughRect = part(g.arrow, length - g.arrow);
  ::FillRect(hdc, &troughRect, trough ? trough : ::GetSysColorBrush(COLOR_SCROLLBAR));
  if (pressed == kTopPage && g.thumbSize) {
    RECT p = part(g.arrow, g.thumbPos);
    FillSolid(hdc, p, ::GetSysColor(COLOR_3DDKSHADOW));
  } else if (pressed == kBottomPage && g.thumbSize) {
    RECT p = part(g.thumbPos + g.thumbSize, length - g.arrow);
    FillSolid(hdc, p, ::GetSysColor(COLOR_3DDKSHADOW));
  }
  RECT a1 = part(0, g.arrow), a2 = part(length - g.arrow, length);
  bool topDisabled = disabled || (b.arrows & ESB_DISABLE_LEFT) || b.min >= b.max;
  bool bottomDisabled = disabled || (b.arrows & ESB_DISABLE_RIGHT) || b.min >= b.max;
  DrawButtonFrame(hdc, a1, pressed == kTopArrow, false);
  DrawArrow(hdc, a1, vertical ? 0 : 2, topDisabled);
  DrawButtonFrame(hdc, a2, pressed == kBottomArrow, false);
  DrawArrow(hdc, a2, vertical ? 1 : 3, bottomDisabled);
  if (g.thumbSize) {
    RECT t = part(g.thumbPos, g.thumbPos + g.thumbSize);
    DrawButtonFrame(hdc, t, false, false);
  }
}

// ---- Tracking ----

struct Track {
  bool active = false;
  HWND owner = nullptr;   // the window holding the capture
  HWND target = nullptr;  // receives WM_HSCROLL / WM_VSCROLL
  HWND control = nullptr; // lParam of the notifications (scroll-bar controls)
  int bar = SB_CTL;
  bool vertical = true;
  RECT barRect{};         // in the owner's client coordinates
  Hit hit = kNone;
  int grab = 0;           // offset of the mouse in the thumb
  bool over = false;
};

thread_local Track t_track;

BarInfo* InfoFor(HWND hwnd, int bar);
void Redraw(HWND hwnd, int bar);

void SendScroll(const Track& t, UINT code, int pos) {
  ::SendMessage(t.target, t.vertical ? WM_VSCROLL : WM_HSCROLL, MAKEWPARAM(code, WORD(pos)),
                reinterpret_cast<LPARAM>(t.control));
}

int AxisOf(const Track& t, POINT pt) { return t.vertical ? pt.y - t.barRect.top : pt.x - t.barRect.left; }

HWND BarWindow(const Track& t) { return t.control ? t.control : t.target; }

Geometry TrackGeometry(const Track& t, BarInfo* b) {
  int length = t.vertical ? t.barRect.bottom - t.barRect.top : t.barRect.right - t.barRect.left;
  int thickness = t.vertical ? t.barRect.right - t.barRect.left : t.barRect.bottom - t.barRect.top;
  return Compute(*b, length, thickness, !::IsWindowEnabled(BarWindow(t)));
}

// One step of an arrow or page press; false once the thumb reached the mouse.
bool Step(Track& t, POINT pt) {
  BarInfo* b = InfoFor(BarWindow(t), t.bar);
  if (!b) return false;
  Geometry g = TrackGeometry(t, b);
  Hit now = HitOf(g, AxisOf(t, pt));
  bool inside = ::PtInRect(&t.barRect, pt) != 0;
  if (!inside || now != t.hit) return true;  // wait for the mouse to come back
  switch (t.hit) {
    case kTopArrow: SendScroll(t, SB_LINEUP, 0); break;
    case kBottomArrow: SendScroll(t, SB_LINEDOWN, 0); break;
    case kTopPage: SendScroll(t, SB_PAGEUP, 0); break;
    case kBottomPage: SendScroll(t, SB_PAGEDOWN, 0); break;
    default: return false;
  }
  return true;
}

void StartTrack(HWND owner, HWND target, HWND control, int bar, bool vertical, const RECT& barRect, POINT pt) {
  BarInfo* b = InfoFor(control ? control : target, bar);
  if (!b) return;
  Track& t = t_track;
  t = Track{};
  t.owner = owner;
  t.target = target;
  t.control = control;
  t.bar = bar;
  t.vertical = vertical;
  t.barRect = barRect;
  Geometry g = TrackGeometry(t, b);
  t.hit = HitOf(g, AxisOf(t, pt));
  if (t.hit == kNone) return;
  bool topDisabled = (b->arrows & ESB_DISABLE_LEFT) || b->min >= b->max;
  bool bottomDisabled = (b->arrows & ESB_DISABLE_RIGHT) || b->min >= b->max;
  if ((t.hit == kTopArrow && topDisabled) || (t.hit == kBottomArrow && bottomDisabled)) return;
  if ((t.hit == kTopPage || t.hit == kBottomPage) && b->min >= b->max) return;
  t.active = true;
  ::SetCapture(owner);
  if (t.hit == kThumb) {
    t.grab = AxisOf(t, pt) - g.thumbPos;
    b->tracking = true;
    b->trackPos = b->pos;
  } else {
    Step(t, pt);
    ::SetTimer(owner, kRepeatTimer, kFirstDelay, nullptr);
  }
  Redraw(BarWindow(t), t.bar);
}

void MoveTrack(POINT pt) {
  Track& t = t_track;
  if (!t.active || t.hit != kThumb) return;
  BarInfo* b = InfoFor(BarWindow(t), t.bar);
  if (!b) return;
  Geometry g = TrackGeometry(t, b);
  int pixels = g.length - 2 * g.arrow - g.thumbSize;
  int thumb = std::clamp(AxisOf(t, pt) - t.grab, g.arrow, g.arrow + std::max(0, pixels));
  int maxPos = MaxPos(*b);
  int pos = pixels > 0 ? b->min + MulDiv(thumb - g.arrow, maxPos - b->min, pixels) : b->min;
  pos = std::clamp(pos, b->min, std::max(b->min, maxPos));
  if (pos != b->trackPos) {
    b->trackPos = pos;
    Redraw(BarWindow(t), t.bar);
    SendScroll(t, SB_THUMBTRACK, pos);
  }
}

void EndTrack() {
  Track& t = t_track;
  if (!t.active) return;
  t.active = false;
  ::KillTimer(t.owner, kRepeatTimer);
  if (::GetCapture() == t.owner) ::ReleaseCapture();
  BarInfo* b = InfoFor(BarWindow(t), t.bar);
  if (t.hit == kThumb && b) {
    int pos = b->trackPos;
    SendScroll(t, SB_THUMBPOSITION, pos);
    if ((b = InfoFor(BarWindow(t), t.bar))) b->tracking = false;
  }
  SendScroll(t, SB_ENDSCROLL, 0);
  if (::IsWindow(BarWindow(t))) Redraw(BarWindow(t), t.bar);
  t.hit = kNone;
}

void RepeatTrack() {
  Track& t = t_track;
  if (!t.active || t.hit == kThumb) return;
  POINT pt;
  ::GetCursorPos(&pt);
  ::ScreenToClient(t.owner, &pt);
  ::SetTimer(t.owner, kRepeatTimer, kRepeatDelay, nullptr);
  Step(t, pt);
  Redraw(BarWindow(t), t.bar);
}

// ---- The control ----

struct ScrollState {
  BarInfo info;
};

bool VerticalControl(HWND h) { return (::GetWindowLong(h, GWL_STYLE) & SBS_VERT) != 0; }

void PaintControl(HWND hwnd, HDC hdc, ScrollState* s) {
  RECT rc;
  ::GetClientRect(hwnd, &rc);
  HBRUSH br = CtlColor(hwnd, hdc, WM_CTLCOLORSCROLLBAR);
  int pressed = (t_track.active && t_track.control == hwnd) ? t_track.hit : kNone;
  DrawBar(hdc, rc, VerticalControl(hwnd), s->info, !::IsWindowEnabled(hwnd), br, pressed);
}

LRESULT SetInfoOn(BarInfo& b, LPCSCROLLINFO si) {
  if (!si) return b.pos;
  if (si->fMask & SIF_RANGE) {
    b.min = si->nMin;
    b.max = si->nMax;
  }
  if (si->fMask & SIF_PAGE) b.page = si->nPage;
  if (si->fMask & SIF_POS) b.pos = si->nPos;
  Normalize(b);
  return b.pos;
}

BOOL GetInfoFrom(const BarInfo& b, LPSCROLLINFO si) {
  if (!si) return FALSE;
  if (si->fMask & SIF_RANGE) {
    si->nMin = b.min;
    si->nMax = b.max;
  }
  if (si->fMask & SIF_PAGE) si->nPage = b.page;
  if (si->fMask & SIF_POS) si->nPos = b.pos;
  if (si->fMask & SIF_TRACKPOS) si->nTrackPos = b.tracking ? b.trackPos : b.pos;
  return (si->fMask & SIF_ALL) != 0;
}

LRESULT CALLBACK ScrollProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
  ScrollState* s = State<ScrollState>(hwnd);
  if (!s) {
    if (msg == WM_NCCREATE) SetState(hwnd, new ScrollState);
    return ::DefWindowProc(hwnd, msg, wParam, lParam);
  }
  switch (msg) {
    case WM_NCDESTROY:
      if (t_track.active && t_track.control == hwnd) t_track.active = false;
      SetState(hwnd, nullptr);
      delete s;
      return ::DefWindowProc(hwnd, msg, wParam, lParam);
    case WM_ERASEBKGND:
      return 1;
    case WM_PAINT: {
      PAINTSTRUCT ps;
      HDC hdc = ::BeginPaint(hwnd, &ps);
      PaintControl(hwnd, hdc, s);
      ::EndPaint(hwnd, &ps);
      return 0;
    }
    case WM_ENABLE:
      ::InvalidateRect(hwnd, nullptr, TRUE);
      return 0;
    case WM_GETDLGCODE:
      return DLGC_WANTARROWS;
    case WM_LBUTTONDOWN:
    case WM_LBUTTONDBLCLK: {
      if ((::GetWindowLong(hwnd, GWL_STYLE) & WS_TABSTOP) && ::GetFocus() != hwnd) ::SetFocus(hwnd);
      RECT rc;
      ::GetClientRect(hwnd, &rc);
      StartTrack(hwnd, ::GetParent(hwnd), hwnd, SB_CTL, VerticalControl(hwnd), rc,
                 POINT{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)});
      return 0;
    }
    case WM_MOUSEMOVE:
      if (t_track.active && t_track.owner == hwnd) MoveTrack(POINT{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)});
      return 0;
    case WM_LBUTTONUP:
      if (t_track.active && t_track.owner == hwnd) EndTrack();
      return 0;
    case WM_CAPTURECHANGED:
      if (t_track.active && t_track.owner == hwnd && reinterpret_cast<HWND>(lParam) != hwnd) EndTrack();
      return 0;
    case WM_TIMER:
      if (wParam == kRepeatTimer) {
        RepeatTrack();
        return 0;
      }
      return ::DefWindowProc(hwnd, msg, wParam, lParam);
    case WM_KEYDOWN: {
      UINT code;
      switch (wParam) {
        case VK_UP:
        case VK_LEFT: code = SB_LINEUP; break;
        case VK_DOWN:
        case VK_RIGHT: code = SB_LINEDOWN; break;
        case VK_PRIOR: code = SB_PAGEUP; break;
        case VK_NEXT: code = SB_PAGEDOWN; break;
        case VK_HOME: code = SB_TOP; break;
        case VK_END: code = SB_BOTTOM; break;
        default: return 0;
      }
      HWND parent = ::GetParent(hwnd);
      UINT m = VerticalControl(hwnd) ? WM_VSCROLL : WM_HSCROLL;
      ::SendMessage(parent, m, code, reinterpret_cast<LPARAM>(hwnd));
      ::SendMessage(parent, m, SB_ENDSCROLL, reinterpret_cast<LPARAM>(hwnd));
      return 0;
    }
    case SBM_SETPOS: {
      int old = s->info.pos;
      s->info.pos = int(wParam);
      Normalize(s->info);
      if (lParam) ::InvalidateRect(hwnd, nullptr, TRUE);
      return old;
    }
    case SBM_GETPOS:
      return s->info.pos;
    case SBM_SETRANGE:
    case SBM_SETRANGEREDRAW: {
      int old = s->info.pos;
      s->info.min = int(wParam);
      s->info.max = int(lParam);
      Normalize(s->info);
      if (msg == SBM_SETRANGEREDRAW) ::InvalidateRect(hwnd, nullptr, TRUE);
      return old;
    }
    case SBM_GETRANGE:
      if (wParam) *reinterpret_cast<int*>(wParam) = s->info.min;
      if (lParam) *reinterpret_cast<int*>(lParam) = s->info.max;
      return 0;
    case SBM_ENABLE_ARROWS: {
      UINT old = s->info.arrows;
      s->info.arrows = UINT(wParam);
      ::InvalidateRect(hwnd, nullptr, TRUE);
      return old != s->info.arrows;
    }
    case SBM_SETSCROLLINFO: {
      LRESULT r = SetInfoOn(s->info, reinterpret_cast<LPCSCROLLINFO>(lParam));
      if (wParam) ::InvalidateRect(hwnd, nullptr, TRUE);
      return r;
    }
    case SBM_GETSCROLLINFO:
      return GetInfoFrom(s->info, reinterpret_cast<LPSCROLLINFO>(lParam));
    case SBM_GETSCROLLBARINFO: {
      auto* info = reinterpret_cast<PSCROLLBARINFO>(lParam);
      if (!info) return FALSE;
      RECT rc;
      ::GetWindowRect(hwnd, &rc);
      info->rcScrollBar = rc;
      bool vertical = VerticalControl(hwnd);
      Geometry g = Compute(s->info, vertical ? rc.bottom - rc.top : rc.right - rc.left,
                           vertical ? rc.right - rc.left : rc.bottom - rc.top, !::IsWindowEnabled(hwnd));
      info->dxyLineButton = g.arrow;
      info->xyThumbTop = g.thumbPos;
      info->xyThumbBottom = g.thumbPos + g.thumbSize;
      for (DWORD& st : info->rgstate) st = 0;
      if (!::IsWindowEnabled(hwnd)) info->rgstate[0] = STATE_SYSTEM_UNAVAILABLE;
      return TRUE;
    }
  }
  return ::DefWindowProc(hwnd, msg, wParam, lParam);
}

// ---- Standard scroll bars of windows ----

struct WindowBars {
  BarInfo vert;
  BarInfo horz;
};

std::mutex g_barsMutex;
std::map<HWND, WindowBars>& Bars() {
  static auto* m = new std::map<HWND, WindowBars>;
  return *m;
}

BarInfo* WindowBar(HWND hwnd, int bar, bool create) {
  std::lock_guard<std::mutex> lock(g_barsMutex);
  auto& m = Bars();
  auto it = m.find(hwnd);
  if (it == m.end()) {
    if (!create) return nullptr;
    if (m.size() > 256) {
      for (auto i = m.begin(); i != m.end();) i = ::IsWindow(i->first) ? std::next(i) : m.erase(i);
    }
    it = m.emplace(hwnd, WindowBars{}).first;
  }
  return bar == SB_VERT ? &it->second.vert : &it->second.horz;
}

BarInfo* InfoFor(HWND hwnd, int bar) {
  if (bar == SB_CTL) {
    ScrollState* s = State<ScrollState>(hwnd);
    char cls[16] = {};
    ::GetClassName(hwnd, cls, sizeof(cls));
    return (s && AsciiLower(cls) == "scrollbar") ? &s->info : nullptr;
  }
  return WindowBar(hwnd, bar, true);
}

// The bar's rectangle in window coordinates (of the window DC).
bool BarRectInWindow(HWND hwnd, int bar, RECT* out) {
  DWORD style = DWORD(::GetWindowLong(hwnd, GWL_STYLE));
  if (bar == SB_VERT && !(style & WS_VSCROLL)) return false;
  if (bar == SB_HORZ && !(style & WS_HSCROLL)) return false;
  RECT wr, cr;
  ::GetWindowRect(hwnd, &wr);
  ::GetClientRect(hwnd, &cr);
  POINT origin{0, 0};
  ::ClientToScreen(hwnd, &origin);
  int cx = origin.x - wr.left, cy = origin.y - wr.top;
  if (bar == SB_VERT)
    *out = RECT{cx + cr.right, cy, cx + cr.right + ::GetSystemMetrics(SM_CXVSCROLL), cy + cr.bottom};
  else
    *out = RECT{cx, cy + cr.bottom, cx + cr.right, cy + cr.bottom + ::GetSystemMetrics(SM_CYHSCROLL)};
  return true;
}

void PaintWindowBars(HWND hwnd, HDC hdc, const RECT* vertical, const RECT* horizontal);

void Redraw(HWND hwnd, int bar) {
  if (bar == SB_CTL) {
    ::InvalidateRect(hwnd, nullptr, TRUE);
    return;
  }
  // A window's bar is drawn at once on its window DC, as the system does.
  RECT r;
  if (!::IsWindowVisible(hwnd) || !BarRectInWindow(hwnd, bar, &r)) return;
  HDC hdc = ::GetWindowDC(hwnd);
  if (!hdc) return;
  if (bar == SB_VERT) PaintWindowBars(hwnd, hdc, &r, nullptr);
  else PaintWindowBars(hwnd, hdc, nullptr, &r);
  ::ReleaseDC(hwnd, hdc);
}

void PaintWindowBars(HWND hwnd, HDC hdc, const RECT* vertical, const RECT* horizontal) {
  bool disabled = !::IsWindowEnabled(hwnd);
  if (vertical) {
    BarInfo* b = WindowBar(hwnd, SB_VERT, true);
    int pressed = (t_track.active && !t_track.control && t_track.target == hwnd && t_track.bar == SB_VERT) ? t_track.hit : kNone;
    DrawBar(hdc, *vertical, true, *b, disabled, nullptr, pressed);
  }
  if (horizontal) {
    BarInfo* b = WindowBar(hwnd, SB_HORZ, true);
    int pressed = (t_track.active && !t_track.control && t_track.target == hwnd && t_track.bar == SB_HORZ) ? t_track.hit : kNone;
    DrawBar(hdc, *horizontal, false, *b, disabled, nullptr, pressed);
  }
}

// The hidden window that holds the capture while a window's bar is tracked.
LRESULT CALLBACK TrackerProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
  switch (msg) {
    case WM_MOUSEMOVE:
      if (t_track.active && t_track.owner == hwnd) MoveTrack(POINT{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)});
      return 0;
    case WM_LBUTTONUP:
      if (t_track.active && t_track.owner == hwnd) {
        EndTrack();
        ::DestroyWindow(hwnd);
      }
      return 0;
    case WM_CAPTURECHANGED:
      if (t_track.active && t_track.owner == hwnd && reinterpret_cast<HWND>(lParam) != hwnd) {
        EndTrack();
        ::PostMessage(hwnd, WM_CLOSE, 0, 0);
      }
      return 0;
    case WM_TIMER:
      if (wParam == kRepeatTimer) RepeatTrack();
      return 0;
  }
  return ::DefWindowProc(hwnd, msg, wParam, lParam);
}

void TrackWindowBar(HWND hwnd, int bar, POINT screen) {
  RECT inWindow;
  if (!BarRectInWindow(hwnd, bar, &inWindow)) return;
  RECT wr;
  ::GetWindowRect(hwnd, &wr);
  // The tracker covers the screen origin, so its client coordinates are screen ones.
  HWND tracker = ::CreateWindowEx(WS_EX_TOOLWINDOW, "ko.ScrollTracker", "", WS_POPUP, 0, 0, 0, 0, nullptr, nullptr,
                                  nullptr, nullptr);
  if (!tracker) return;
  POINT origin{0, 0};
  ::ClientToScreen(tracker, &origin);
  RECT bar_{inWindow.left + wr.left - origin.x, inWindow.top + wr.top - origin.y, inWindow.right + wr.left - origin.x,
            inWindow.bottom + wr.top - origin.y};
  POINT pt{screen.x - origin.x, screen.y - origin.y};
  StartTrack(tracker, hwnd, nullptr, bar, bar == SB_VERT, bar_, pt);
  if (!t_track.active) ::DestroyWindow(tracker);
}

void UpdateVisibility(HWND hwnd, int bar, const BarInfo& b, bool disableNoScroll) {
  // A window's bar shows only while its range needs it.
  bool needed = b.max > b.min && (b.page == 0 || int(b.page) <= b.max - b.min);
  DWORD flag = bar == SB_VERT ? WS_VSCROLL : WS_HSCROLL;
  DWORD style = DWORD(::GetWindowLong(hwnd, GWL_STYLE));
  bool shown = (style & flag) != 0;
  if (disableNoScroll) needed = needed || shown;
  if (needed != shown) ::ShowScrollBar(hwnd, bar, needed);
}

}  // namespace

bool ScrollDefWindowProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam, LRESULT* result) {
  if (msg == WM_NCLBUTTONDOWN || msg == WM_NCLBUTTONDBLCLK) {
    if (wParam == HTVSCROLL || wParam == HTHSCROLL) {
      TrackWindowBar(hwnd, wParam == HTVSCROLL ? SB_VERT : SB_HORZ, POINT{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)});
      *result = 0;
      return true;
    }
  }
  return false;
}

void PaintScrollBarsNonClient(HWND hwnd, HDC hdc, const RECT* vertical, const RECT* horizontal) {
  PaintWindowBars(hwnd, hdc, vertical, horizontal);
}

void RegisterScrollBarClass() {
  RegisterControlClass(WC_SCROLLBAR, ScrollProc, CS_DBLCLKS | CS_PARENTDC);
  RegisterControlClass("ko.ScrollTracker", TrackerProc, 0);
}

}  // namespace ko::ctl

using ko::ctl::BarInfo;

int SetScrollInfo(HWND hwnd, int nBar, LPCSCROLLINFO info, BOOL redraw) {
  ko::ctl::RegisterClasses();
  if (!info) return 0;
  if (nBar == SB_CTL) return int(::SendMessage(hwnd, SBM_SETSCROLLINFO, redraw, reinterpret_cast<LPARAM>(info)));
  if (nBar != SB_VERT && nBar != SB_HORZ) return 0;
  BarInfo* b = ko::ctl::WindowBar(hwnd, nBar, true);
  int pos = int(ko::ctl::SetInfoOn(*b, info));
  if (info->fMask & (SIF_RANGE | SIF_PAGE)) ko::ctl::UpdateVisibility(hwnd, nBar, *b, (info->fMask & SIF_DISABLENOSCROLL) != 0);
  if (redraw) ko::ctl::Redraw(hwnd, nBar);
  return pos;
}

BOOL GetScrollInfo(HWND hwnd, int nBar, LPSCROLLINFO info) {
  if (!info) return FALSE;
  if (nBar == SB_CTL) return BOOL(::SendMessage(hwnd, SBM_GETSCROLLINFO, 0, reinterpret_cast<LPARAM>(info)));
  if (nBar != SB_VERT && nBar != SB_HORZ) return FALSE;
  BarInfo* b = ko::ctl::WindowBar(hwnd, nBar, true);
  return ko::ctl::GetInfoFrom(*b, info);
}

int SetScrollPos(HWND hwnd, int nBar, int pos, BOOL redraw) {
  SCROLLINFO si{sizeof(si), SIF_POS, 0, 0, 0, pos, 0};
  int old = GetScrollPos(hwnd, nBar);
  SetScrollInfo(hwnd, nBar, &si, redraw);
  return old;
}

int GetScrollPos(HWND hwnd, int nBar) {
  SCROLLINFO si{sizeof(si), SIF_POS, 0, 0, 0, 0, 0};
  GetScrollInfo(hwnd, nBar, &si);
  return si.nPos;
}

BOOL SetScrollRange(HWND hwnd, int nBar, int minPos, int maxPos, BOOL redraw) {
  SCROLLINFO si{sizeof(si), SIF_RANGE, minPos, maxPos, 0, 0, 0};
  SetScrollInfo(hwnd, nBar, &si, redraw);
  return TRUE;
}

BOOL GetScrollRange(HWND hwnd, int nBar, LPINT minPos, LPINT maxPos) {
  SCROLLINFO si{sizeof(si), SIF_RANGE, 0, 0, 0, 0, 0};
  GetScrollInfo(hwnd, nBar, &si);
  if (minPos) *minPos = si.nMin;
  if (maxPos) *maxPos = si.nMax;
  return TRUE;
}

BOOL ShowScrollBar(HWND hwnd, int nBar, BOOL show) {
  ko::ctl::RegisterClasses();
  if (nBar == SB_CTL) return ::ShowWindow(hwnd, show ? SW_SHOW : SW_HIDE) || TRUE;
  DWORD flags = nBar == SB_VERT ? WS_VSCROLL : nBar == SB_HORZ ? WS_HSCROLL : (WS_VSCROLL | WS_HSCROLL);
  DWORD style = DWORD(::GetWindowLong(hwnd, GWL_STYLE));
  DWORD fresh = show ? (style | flags) : (style & ~flags);
  if (fresh != style) {
    ::SetWindowLong(hwnd, GWL_STYLE, LONG(fresh));
    ::SetWindowPos(hwnd, nullptr, 0, 0, 0, 0, SWP_NOSIZE | SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE | SWP_FRAMECHANGED);
  }
  return TRUE;
}

BOOL EnableScrollBar(HWND hwnd, UINT nBar, UINT arrows) {
  if (nBar == SB_CTL) return BOOL(::SendMessage(hwnd, SBM_ENABLE_ARROWS, arrows, 0));
  for (int bar : {int(SB_HORZ), int(SB_VERT)}) {
    if (nBar != SB_BOTH && int(nBar) != bar) continue;
    ko::ctl::WindowBar(hwnd, bar, true)->arrows = arrows;
    ko::ctl::Redraw(hwnd, bar);
  }
  return TRUE;
}

BOOL GetScrollBarInfo(HWND hwnd, LONG idObject, PSCROLLBARINFO info) {
  if (!info) return FALSE;
  if (idObject == OBJID_CLIENT) return BOOL(::SendMessage(hwnd, SBM_GETSCROLLBARINFO, 0, reinterpret_cast<LPARAM>(info)));
  int bar = idObject == OBJID_VSCROLL ? SB_VERT : SB_HORZ;
  RECT r;
  for (DWORD& st : info->rgstate) st = 0;
  if (!ko::ctl::BarRectInWindow(hwnd, bar, &r)) {
    info->rgstate[0] = STATE_SYSTEM_INVISIBLE;
    return TRUE;
  }
  RECT wr;
  ::GetWindowRect(hwnd, &wr);
  ::OffsetRect(&r, wr.left, wr.top);
  info->rcScrollBar = r;
  BarInfo* b = ko::ctl::WindowBar(hwnd, bar, true);
  bool vertical = bar == SB_VERT;
  ko::ctl::Geometry g = ko::ctl::Compute(*b, vertical ? r.bottom - r.top : r.right - r.left,
                                         vertical ? r.right - r.left : r.bottom - r.top, !::IsWindowEnabled(hwnd));
  info->dxyLineButton = g.arrow;
  info->xyThumbTop = g.thumbPos;
  info->xyThumbBottom = g.thumbPos + g.thumbSize;
  return TRUE;
}

// ---- CScrollBar and the scroll members of CWnd ----

IMPLEMENT_DYNAMIC(CScrollBar, CWnd)

BOOL CScrollBar::Create(DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID) {
  ko::ctl::RegisterClasses();
  return CWnd::Create(WC_SCROLLBAR, nullptr, dwStyle, rect, pParentWnd, nID);
}

BOOL CScrollBar::GetScrollInfo(LPSCROLLINFO lpScrollInfo, UINT nMask) {
  lpScrollInfo->cbSize = sizeof(*lpScrollInfo);
  lpScrollInfo->fMask = nMask;
  return ::GetScrollInfo(m_hWnd, SB_CTL, lpScrollInfo);
}

int CScrollBar::GetScrollLimit() {
  SCROLLINFO si{sizeof(si), SIF_RANGE | SIF_PAGE, 0, 0, 0, 0, 0};
  ::GetScrollInfo(m_hWnd, SB_CTL, &si);
  return si.nMax - std::max<int>(int(si.nPage) - 1, 0);
}

CScrollBar* CWnd::GetScrollBarCtrl(int) const { return nullptr; }

int CWnd::GetScrollPos(int nBar) const {
  if (CScrollBar* bar = GetScrollBarCtrl(nBar)) return bar->GetScrollPos();
  return ::GetScrollPos(m_hWnd, nBar);
}

int CWnd::SetScrollPos(int nBar, int nPos, BOOL bRedraw) {
  if (CScrollBar* bar = GetScrollBarCtrl(nBar)) return bar->SetScrollPos(nPos, bRedraw);
  return ::SetScrollPos(m_hWnd, nBar, nPos, bRedraw);
}

void CWnd::GetScrollRange(int nBar, LPINT lpMinPos, LPINT lpMaxPos) const {
  if (CScrollBar* bar = GetScrollBarCtrl(nBar)) bar->GetScrollRange(lpMinPos, lpMaxPos);
  else ::GetScrollRange(m_hWnd, nBar, lpMinPos, lpMaxPos);
}

void CWnd::SetScrollRange(int nBar, int nMinPos, int nMaxPos, BOOL bRedraw) {
  if (CScrollBar* bar = GetScrollBarCtrl(nBar)) bar->SetScrollRange(nMinPos, nMaxPos, bRedraw);
  else ::SetScrollRange(m_hWnd, nBar, nMinPos, nMaxPos, bRedraw);
}

void CWnd::ShowScrollBar(UINT nBar, BOOL bShow) { ::ShowScrollBar(m_hWnd, int(nBar), bShow); }

void CWnd::EnableScrollBarCtrl(int nBar, BOOL bEnable) {
  if (nBar == SB_BOTH) {
    EnableScrollBarCtrl(SB_HORZ, bEnable);
    EnableScrollBarCtrl(SB_VERT, bEnable);
    return;
  }
  if (CScrollBar* bar = GetScrollBarCtrl(nBar)) bar->EnableWindow(bEnable);
  else ::ShowScrollBar(m_hWnd, nBar, bEnable);
}

BOOL CWnd::SetScrollInfo(int nBar, tagSCROLLINFO* lpScrollInfo, BOOL bRedraw) {
  if (!lpScrollInfo) return FALSE;
  lpScrollInfo->cbSize = sizeof(SCROLLINFO);
  if (CScrollBar* bar = GetScrollBarCtrl(nBar)) {
    ::SetScrollInfo(bar->m_hWnd, SB_CTL, lpScrollInfo, bRedraw);
    return TRUE;
  }
  ::SetScrollInfo(m_hWnd, nBar, lpScrollInfo, bRedraw);
  return TRUE;
}

BOOL CWnd::GetScrollInfo(int nBar, tagSCROLLINFO* lpScrollInfo, UINT nMask) {
  if (!lpScrollInfo) return FALSE;
  lpScrollInfo->cbSize = sizeof(SCROLLINFO);
  lpScrollInfo->fMask = nMask;
  if (CScrollBar* bar = GetScrollBarCtrl(nBar)) return ::GetScrollInfo(bar->m_hWnd, SB_CTL, lpScrollInfo);
  return ::GetScrollInfo(m_hWnd, nBar, lpScrollInfo);
}

int CWnd::GetScrollLimit(int nBar) {
  if (CScrollBar* bar = GetScrollBarCtrl(nBar)) return bar->GetScrollLimit();
  SCROLLINFO si{sizeof(si), SIF_RANGE | SIF_PAGE, 0, 0, 0, 0, 0};
  ::GetScrollInfo(m_hWnd, nBar, &si);
  return si.nMax - std::max<int>(int(si.nPage) - 1, 0);
}

BOOL CWnd::EnableScrollBar(int nSBFlags, UINT nArrowFlags) {
  return ::EnableScrollBar(m_hWnd, UINT(nSBFlags), nArrowFlags);
}

int CWnd::ScrollWindowEx(int dx, int dy, LPCRECT lpRectScroll, LPCRECT lpRectClip, CRgn* prgnUpdate,
                         LPRECT lpRectUpdate, UINT flags) {
  return ::ScrollWindowEx(m_hWnd, dx, dy, lpRectScroll, lpRectClip,
                          static_cast<HRGN>(prgnUpdate->GetSafeHandle()),
                          lpRectUpdate, flags);
}
