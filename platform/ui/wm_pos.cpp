// Window positions and states: SetWindowPos, ShowWindow, minimise/maximise,
// placement, z-order; activation, focus, capture and enabling.
#include <algorithm>
#include <atomic>

#include "base/clock.h"
#include "ui/wm_internal.h"

namespace ko::wm {

void CheckDpiAfterMove(HWND hwnd);
void QueueSyntheticMouseMove();

namespace {

std::atomic<HWND> g_foreground{nullptr};

bool RectEq(const RECT& a, const RECT& b) {
  return a.left == b.left && a.top == b.top && a.right == b.right && a.bottom == b.bottom;
}

void Relink(Window* w, HWND after) {
  Window* p = Find(w->parent);
  if (!p) return;
  auto& c = p->children;
  c.erase(std::remove(c.begin(), c.end(), w->hwnd), c.end());
  auto topmost = [](HWND h) {
    Window* x = Find(h);
    return x && (x->exStyle & WS_EX_TOPMOST);
  };
  bool top = IsTopLevel(w);
  if (after == HWND_TOPMOST) {
    if (top) w->exStyle |= WS_EX_TOPMOST;
    after = HWND_TOP;
  } else if (after == HWND_NOTOPMOST) {
    if (top) w->exStyle &= ~DWORD(WS_EX_TOPMOST);
    after = HWND_TOP;
  }
  if (after == HWND_TOP) {
    auto it = c.begin();
    if (top && !(w->exStyle & WS_EX_TOPMOST)) it = std::find_if(c.begin(), c.end(), [&](HWND h) { return !topmost(h); });
    c.insert(it, w->hwnd);
  } else if (after == HWND_BOTTOM) {
    if (top && (w->exStyle & WS_EX_TOPMOST)) {
      auto it = std::find_if(c.begin(), c.end(), [&](HWND h) { return !topmost(h); });
      c.insert(it, w->hwnd);
    } else {
      c.push_back(w->hwnd);
    }
  } else {
    auto it = std::find(c.begin(), c.end(), after);
    if (it == c.end()) c.insert(c.begin(), w->hwnd);
    else c.insert(it + 1, w->hwnd);
  }
}

// Next window to activate when `leaving` is hidden or destroyed.
HWND NextActivationCandidate(HWND leaving) {
  Guard g(Lock());
  Window* w = Find(leaving);
  DWORD tid = w ? w->tid : ko::CurrentThreadId();
  if (w && w->owner) {
    Window* o = Find(w->owner);
    if (o && (o->style & WS_VISIBLE) && !(o->style & WS_DISABLED) && !o->destroying) return o->hwnd;
  }
  for (HWND h : Desktop()->children) {
    if (h == leaving) continue;
    Window* c = Find(h);
    if (!c || c->tid != tid || c->destroying) continue;
    if (!(c->style & WS_VISIBLE) || (c->style & WS_DISABLED) || (c->exStyle & (WS_EX_NOACTIVATE | WS_EX_TOOLWINDOW)))
      continue;
    return h;
  }
  return nullptr;
}

void SendActivateApp(DWORD tid, bool active, DWORD otherTid) {
  std::vector<HWND> list;
  {
    Guard g(Lock());
    for (HWND h : Desktop()->children) {
      Window* c = Find(h);
      if (c && c->tid == tid) list.push_back(h);
    }
  }
  for (HWND h : list)
    if (IsWindow(h)) SendMessage(h, WM_ACTIVATEAPP, active, LPARAM(otherTid));
}

ThreadQueue* QueueLocked(DWORD tid) { return QueueOf(tid); }

HWND GetThreadField(DWORD tid, HWND ThreadQueue::*field) {
  std::lock_guard<std::mutex> lock(ko::WaitLock());
  ThreadQueue* q = QueueLocked(tid);
  return q ? q->*field : nullptr;
}

void SetThreadField(DWORD tid, HWND ThreadQueue::*field, HWND value) {
  std::lock_guard<std::mutex> lock(ko::WaitLock());
  if (ThreadQueue* q = QueueLocked(tid)) q->*field = value;
}

bool InSubtree(HWND root, HWND h) { return h && (h == root || IsChild(root, h)); }

}  // namespace

// Activation. `how` is WA_ACTIVE or WA_CLICKACTIVE; hwnd nullptr deactivates.
void ActivateWindow(HWND hwnd, int how, bool) {
  HWND old = g_foreground;
  if (old && !IsWindow(old)) old = nullptr;
  if (old == hwnd) {
    if (hwnd) SetThreadField(ThreadOf(hwnd), &ThreadQueue::active, hwnd);
    return;
  }
  DWORD oldTid = old ? ThreadOf(old) : 0;
  DWORD newTid = hwnd ? ThreadOf(hwnd) : 0;
  if (old) {
    if (!SendMessage(old, WM_NCACTIVATE, FALSE, reinterpret_cast<LPARAM>(hwnd)) && hwnd) return;
    SendMessage(old, WM_ACTIVATE, MAKEWPARAM(WA_INACTIVE, IsIconic(old) ? 1 : 0), reinterpret_cast<LPARAM>(hwnd));
    SetThreadField(oldTid, &ThreadQueue::active, nullptr);
    if (oldTid != newTid) {
      SendActivateApp(oldTid, false, newTid);
      HWND f = GetThreadField(oldTid, &ThreadQueue::focus);
      if (f && oldTid == ko::CurrentThreadId() && !hwnd) {
        SetThreadField(oldTid, &ThreadQueue::focus, nullptr);
        if (IsWindow(f)) SendMessage(f, WM_KILLFOCUS, 0, 0);
      }
    }
  }
  g_foreground = hwnd;
  if (!hwnd || !IsWindow(hwnd)) return;
  SetThreadField(newTid, &ThreadQueue::active, hwnd);
  {
    Guard g(Lock());
    Window* w = Find(hwnd);
    if (w && IsTopLevel(w)) {
      // The activated window comes to the top of its band.
      Relink(w, HWND_TOP);
    }
  }
  if (oldTid != newTid) SendActivateApp(newTid, true, oldTid);
  if (!IsWindow(hwnd)) return;
  SendMessage(hwnd, WM_NCACTIVATE, TRUE, reinterpret_cast<LPARAM>(old));
  SendMessage(hwnd, WM_ACTIVATE, MAKEWPARAM(how, IsIconic(hwnd) ? 1 : 0), reinterpret_cast<LPARAM>(old));
}

HWND ForegroundWindow() { return g_foreground; }
void ClearForegroundIf(HWND hwnd) {
  HWND expected = hwnd;
  g_foreground.compare_exchange_strong(expected, nullptr);
}

// Minimise, maximise or restore geometry. Returns the new window rectangle
// (parent coordinates) and adjusts the style; false when nothing changes.
bool MinMaximize(HWND hwnd, int cmd, RECT* out) {
  RECT normal;
  DWORD style;
  bool top;
  {
    Guard g(Lock());
    Window* w = Find(hwnd);
    if (!w) return false;
    style = w->style;
    top = IsTopLevel(w);
    if (!(style & (WS_MINIMIZE | WS_MAXIMIZE))) w->rcNormal = w->rcWindow;
    normal = w->rcNormal;
  }
  switch (cmd) {
    case SW_MINIMIZE:
    case SW_SHOWMINIMIZED:
    case SW_SHOWMINNOACTIVE:
    case SW_FORCEMINIMIZE: {
      if (style & WS_MINIMIZE) return false;
      Guard g(Lock());
      Window* w = Find(hwnd);
      w->style |= WS_MINIMIZE;
      if (style & WS_MAXIMIZE) {
        w->style &= ~DWORD(WS_MAXIMIZE);
        w->ptMaxPos = POINT{1, 1};  // restore to maximised
      } else {
        w->ptMaxPos = POINT{-1, -1};
      }
      int cx = GetSystemMetrics(SM_CXMINIMIZED), cy = GetSystemMetrics(SM_CYMINIMIZED);
      *out = top ? RECT{-32000, -32000, -32000 + cx, -32000 + cy} : RECT{0, 0, cx, cy};
      return true;
    }
    case SW_MAXIMIZE: {
      if ((style & WS_MAXIMIZE) && !(style & WS_MINIMIZE)) return false;
      MINMAXINFO mmi{};
      RECT area;
      RECT m;
      {
        Guard g(Lock());
        Window* w = Find(hwnd);
        m = NonClientMargins(w->style, w->exStyle, w->menu && top, UINT(w->dpi));
        if (top) {
          MONITORINFO mi{};
          mi.cbSize = sizeof(mi);
          RECT sr = ScreenWindowRect(w);
          GetMonitorInfo(MonitorFromRect(&sr, MONITOR_DEFAULTTONEAREST), &mi);
          area = mi.rcWork;
        } else {
          Window* p = Find(w->parent);
          area = RECT{0, 0, p->rcClient.right - p->rcClient.left, p->rcClient.bottom - p->rcClient.top};
        }
      }
      int borderX = (style & WS_THICKFRAME) ? m.left : 0;
      int borderY = (style & WS_THICKFRAME) ? m.bottom : 0;
      if (!top) {
        borderX = m.left;
        borderY = m.bottom;
      }
      mmi.ptMaxSize = POINT{area.right - area.left + 2 * borderX, area.bottom - area.top + 2 * borderY};
      mmi.ptMaxPosition = POINT{area.left - borderX, area.top - borderY};
      mmi.ptMinTrackSize = POINT{GetSystemMetrics(SM_CXMINTRACK), GetSystemMetrics(SM_CYMINTRACK)};
      mmi.ptMaxTrackSize = POINT{GetSystemMetrics(SM_CXMAXTRACK), GetSystemMetrics(SM_CYMAXTRACK)};
      SendMessage(hwnd, WM_GETMINMAXINFO, 0, reinterpret_cast<LPARAM>(&mmi));
      Guard g(Lock());
      Window* w = Find(hwnd);
      if (!w) return false;
      w->style = (w->style & ~DWORD(WS_MINIMIZE)) | WS_MAXIMIZE;
      *out = RECT{mmi.ptMaxPosition.x, mmi.ptMaxPosition.y, mmi.ptMaxPosition.x + mmi.ptMaxSize.x,
                  mmi.ptMaxPosition.y + mmi.ptMaxSize.y};
      return true;
    }
    case SW_RESTORE:
    case SW_SHOWNORMAL:
    case SW_SHOWDEFAULT:
    case SW_SHOWNOACTIVATE: {
      if (!(style & (WS_MINIMIZE | WS_MAXIMIZE))) return false;
      if (style & WS_MINIMIZE) {
        if (!SendMessage(hwnd, WM_QUERYOPEN, 0, 0)) return false;
        bool toMax;
        {
          Guard g(Lock());
          Window* w = Find(hwnd);
          if (!w) return false;
          toMax = w->ptMaxPos.x == 1 && cmd == SW_RESTORE;
          w->ptMaxPos = POINT{-1, -1};
          if (!toMax) w->style &= ~DWORD(WS_MINIMIZE);
        }
        if (toMax) return MinMaximize(hwnd, SW_MAXIMIZE, out);
      }
      Guard g(Lock());
      Window* w = Find(hwnd);
      if (!w) return false;
      w->style &= ~DWORD(WS_MINIMIZE | WS_MAXIMIZE);
      *out = normal;
      return true;
    }
  }
  return false;
}

void MinMaximizeHidden(HWND hwnd, int cmd) {
  RECT r;
  if (MinMaximize(hwnd, cmd, &r))
    SetWindowPos(hwnd, nullptr, r.left, r.top, r.right - r.left, r.bottom - r.top,
                 SWP_NOZORDER | SWP_NOACTIVATE | SWP_FRAMECHANGED);
}

void ApplyCreateVisibility(HWND hwnd, DWORD style) {
  if (style & WS_MINIMIZE) {
    if (style & WS_VISIBLE) ShowWindow(hwnd, SW_SHOWMINIMIZED);
    else MinMaximizeHidden(hwnd, SW_MINIMIZE);
  } else if (style & WS_MAXIMIZE) {
    if (style & WS_VISIBLE) ShowWindow(hwnd, SW_SHOWMAXIMIZED);
    else MinMaximizeHidden(hwnd, SW_MAXIMIZE);
  } else if (style & WS_VISIBLE) {
    ShowWindow(hwnd, SW_SHOW);
  }
}

void ApplyStyleChange(HWND hwnd, int index, DWORD oldStyle, DWORD newStyle) {
  if (index != GWL_STYLE) return;
  if ((oldStyle ^ newStyle) & WS_VISIBLE) {
    bool top;
    {
      Guard g(Lock());
      Window* w = Find(hwnd);
      if (!w) return;
      top = IsTopLevel(w);
      if (!(newStyle & WS_VISIBLE)) ValidateTree(w);
    }
    if (top) BackendShow(hwnd, (newStyle & WS_VISIBLE) != 0);
    if (!(newStyle & WS_VISIBLE)) OnWindowHidden(hwnd);
  }
}

}  // namespace ko::wm

using namespace ko::wm;

BOOL SetWindowPos(HWND hwnd, HWND insertAfter, int x, int y, int cx, int cy, UINT flags) {
  WINDOWPOS wp{hwnd, insertAfter, x, y, cx, cy, flags};
  RECT oldWindow, oldClient;
  bool top, wasVisible, child;
  {
    Guard g(Lock());
    Window* w = Find(hwnd);
    if (!w || w->isDesktop || w->isMessageRoot) {
      SetLastError(ERROR_INVALID_WINDOW_HANDLE);
      return FALSE;
    }
    oldWindow = w->rcWindow;
    oldClient = w->rcClient;
    top = IsTopLevel(w);
    child = (w->style & WS_CHILD) != 0;
    wasVisible = (w->style & WS_VISIBLE) != 0;
    if (wp.cx < 0) wp.cx = 0;
    if (wp.cy < 0) wp.cy = 0;
    if (wp.cx == oldWindow.right - oldWindow.left && wp.cy == oldWindow.bottom - oldWindow.top) wp.flags |= SWP_NOSIZE;
    if (wp.x == oldWindow.left && wp.y == oldWindow.top) wp.flags |= SWP_NOMOVE;
    if (wasVisible) wp.flags &= ~UINT(SWP_SHOWWINDOW);
    else wp.flags &= ~UINT(SWP_HIDEWINDOW);
    if (child) wp.flags |= SWP_NOACTIVATE;
    if (insertAfter == hwnd) wp.flags |= SWP_NOZORDER;
    if (wp.flags & SWP_NOSIZE) {
      wp.cx = oldWindow.right - oldWindow.left;
      wp.cy = oldWindow.bottom - oldWindow.top;
    }
    if (wp.flags & SWP_NOMOVE) {
      wp.x = oldWindow.left;
      wp.y = oldWindow.top;
    }
  }
  if (!(wp.flags & SWP_NOSENDCHANGING)) {
    SendMessage(hwnd, WM_WINDOWPOSCHANGING, 0, reinterpret_cast<LPARAM>(&wp));
    if (!IsWindow(hwnd)) return FALSE;
    if (wp.flags & SWP_NOSIZE) {
      wp.cx = oldWindow.right - oldWindow.left;
      wp.cy = oldWindow.bottom - oldWindow.top;
    }
    if (wp.flags & SWP_NOMOVE) {
      wp.x = oldWindow.left;
      wp.y = oldWindow.top;
    }
  }
  RECT newWindow{wp.x, wp.y, wp.x + std::max(0, wp.cx), wp.y + std::max(0, wp.cy)};
  bool sized = newWindow.right - newWindow.left != oldWindow.right - oldWindow.left ||
               newWindow.bottom - newWindow.top != oldWindow.bottom - oldWindow.top;
  RECT newClient;
  if (sized || (wp.flags & SWP_FRAMECHANGED)) {
    NCCALCSIZE_PARAMS p{};
    p.rgrc[0] = newWindow;
    p.rgrc[1] = oldWindow;
    p.rgrc[2] = oldClient;
    WINDOWPOS copy = wp;
    p.lppos = &copy;
    SendMessage(hwnd, WM_NCCALCSIZE, TRUE, reinterpret_cast<LPARAM>(&p));
    if (!IsWindow(hwnd)) return FALSE;
    newClient = p.rgrc[0];
    newClient.left = std::clamp(newClient.left, newWindow.left, newWindow.right);
    newClient.top = std::clamp(newClient.top, newWindow.top, newWindow.bottom);
    newClient.right = std::clamp(newClient.right, newClient.left, newWindow.right);
    newClient.bottom = std::clamp(newClient.bottom, newClient.top, newWindow.bottom);
  } else {
    int dx = newWindow.left - oldWindow.left, dy = newWindow.top - oldWindow.top;
    newClient = RECT{oldClient.left + dx, oldClient.top + dy, oldClient.right + dx, oldClient.bottom + dy};
  }
  if (newClient.right - newClient.left == oldClient.right - oldClient.left &&
      newClient.bottom - newClient.top == oldClient.bottom - oldClient.top)
    wp.flags |= SWP_NOCLIENTSIZE;
  if (newClient.left == oldClient.left && newClient.top == oldClient.top) wp.flags |= SWP_NOCLIENTMOVE;

  bool show = (wp.flags & SWP_SHOWWINDOW) != 0;
  bool hide = (wp.flags & SWP_HIDEWINDOW) != 0;
  bool moved = !(wp.flags & SWP_NOMOVE) && !RectEq(newWindow, oldWindow);
  HWND parent = nullptr;
  RECT screenOld{}, screenNew{};
  UINT clsStyle = 0;
  {
    Guard g(Lock());
    Window* w = Find(hwnd);
    if (!w) return FALSE;
    parent = w->parent;
    clsStyle = w->cls->style;
    screenOld = ScreenWindowRect(w);
    w->rcWindow = newWindow;
    w->rcClient = newClient;
    w->sentSizeMove = true;
    if (!(wp.flags & SWP_NOZORDER)) Relink(w, wp.hwndInsertAfter);
    if (show) w->style |= WS_VISIBLE;
    if (hide) w->style &= ~DWORD(WS_VISIBLE);
    screenNew = ScreenWindowRect(w);
    if (hide) ValidateTree(w);
  }
  if (top) {
    if (sized || moved) BackendMove(hwnd, screenNew);
    if (show) BackendShow(hwnd, true);
    if (hide) BackendShow(hwnd, false);
  }

  // What needs repainting.
  bool visibleNow = IsWindowVisible(hwnd) != 0;
  if (!(wp.flags & SWP_NOREDRAW)) {
    if (show && visibleNow) {
      InvalidateWindowArea(hwnd, nullptr, true, true, true);
    } else if (visibleNow && (sized || (wp.flags & SWP_FRAMECHANGED))) {
      RECT all{0, 0, newWindow.right - newWindow.left, newWindow.bottom - newWindow.top};
      bool hredraw = (clsStyle & CS_HREDRAW) && newWindow.right - newWindow.left != oldWindow.right - oldWindow.left;
      bool vredraw = (clsStyle & CS_VREDRAW) && newWindow.bottom - newWindow.top != oldWindow.bottom - oldWindow.top;
      if (!top || hredraw || vredraw || (wp.flags & SWP_FRAMECHANGED)) {
        InvalidateWindowArea(hwnd, &all, true, true, true);
      } else {
        // The old contents stay; the frame and the uncovered strips are redrawn.
        InvalidateWindowArea(hwnd, nullptr, false, true, false);
        int ow = oldClient.right - oldClient.left, oh = oldClient.bottom - oldClient.top;
        int nw = newClient.right - newClient.left, nh = newClient.bottom - newClient.top;
        RECT cw;
        {
          Guard g(Lock());
          Window* w = Find(hwnd);
          cw = w ? ClientInWindow(w) : RECT{};
        }
        if (nw > ow) {
          RECT r{cw.left + ow, cw.top, cw.right, cw.bottom};
          InvalidateWindowArea(hwnd, &r, true, false, true);
        }
        if (nh > oh) {
          RECT r{cw.left, cw.top + oh, cw.right, cw.bottom};
          InvalidateWindowArea(hwnd, &r, true, false, true);
        }
      }
    } else if (visibleNow && moved && !top) {
      InvalidateWindowArea(hwnd, nullptr, true, true, true);
    }
    // Whatever the window uncovered in its parent.
    if (!top && (hide || ((moved || sized) && (wasVisible || visibleNow)))) {
      if (IsWindowVisible(parent)) {
        RECT inParent;
        {
          Guard g(Lock());
          Window* p = Find(parent);
          POINT po = WindowOrigin(p);
          inParent = RECT{screenOld.left - po.x, screenOld.top - po.y, screenOld.right - po.x, screenOld.bottom - po.y};
        }
        if (hide || wasVisible) InvalidateWindowArea(parent, &inParent, true, false, true);
      }
    }
  }

  if (hide) {
    OnWindowHidden(hwnd);
    if (top && ForegroundWindow() == hwnd && !(wp.flags & SWP_NOACTIVATE)) {
      HWND next = NextActivationCandidate(hwnd);
      ActivateWindow(next, WA_ACTIVE, true);
    } else if (top && ForegroundWindow() == hwnd) {
      HWND next = NextActivationCandidate(hwnd);
      ActivateWindow(next, WA_ACTIVE, true);
    }
  }
  if (!(wp.flags & SWP_NOREDRAW) && visibleNow && !(wp.flags & SWP_DEFERERASE)) {
    EraseNow(hwnd, true);
    if (!top && parent) EraseNow(parent, true);
  } else if (hide && !top && parent && IsWindowVisible(parent) && !(wp.flags & SWP_DEFERERASE)) {
    EraseNow(parent, true);
  }
  if (top && visibleNow && !(wp.flags & SWP_NOACTIVATE) && IsWindow(hwnd)) {
    DWORD st = DWORD(GetWindowLong(hwnd, GWL_EXSTYLE));
    if (!(st & WS_EX_NOACTIVATE)) ActivateWindow(hwnd, WA_ACTIVE, true);
  }
  if (!IsWindow(hwnd)) return TRUE;
  SendMessage(hwnd, WM_WINDOWPOSCHANGED, 0, reinterpret_cast<LPARAM>(&wp));
  if (top && (moved || sized) && IsWindow(hwnd)) CheckDpiAfterMove(hwnd);
  return TRUE;
}

BOOL MoveWindow(HWND hwnd, int x, int y, int width, int height, BOOL repaint) {
  return SetWindowPos(hwnd, nullptr, x, y, width, height,
                      SWP_NOZORDER | SWP_NOACTIVATE | (repaint ? 0 : SWP_NOREDRAW));
}

BOOL ShowWindow(HWND hwnd, int cmd) {
  bool wasVisible, child, top;
  DWORD style;
  {
    Guard g(Lock());
    Window* w = Find(hwnd);
    if (!w || w->isDesktop) {
      SetLastError(ERROR_INVALID_WINDOW_HANDLE);
      return FALSE;
    }
    wasVisible = (w->style & WS_VISIBLE) != 0;
    child = (w->style & WS_CHILD) != 0;
    top = IsTopLevel(w);
    style = w->style;
  }
  bool minimizing = cmd == SW_MINIMIZE || cmd == SW_SHOWMINNOACTIVE || cmd == SW_FORCEMINIMIZE || cmd == SW_SHOWMINIMIZED;
  if (minimizing && !(style & WS_MINIMIZE) && InSubtree(hwnd, GetFocus())) SetFocus(nullptr);
  UINT swp = SWP_NOSIZE | SWP_NOMOVE;
  bool showFlag = cmd != SW_HIDE;
  RECT r{};
  bool geometry = false;
  switch (cmd) {
    case SW_HIDE:
      if (!wasVisible) return FALSE;
      swp |= SWP_HIDEWINDOW | SWP_NOACTIVATE | SWP_NOZORDER;
      break;
    case SW_SHOWMINNOACTIVE:
    case SW_MINIMIZE:
    case SW_FORCEMINIMIZE:
      swp |= SWP_NOACTIVATE | SWP_NOZORDER;
      [[fallthrough]];
    case SW_SHOWMINIMIZED:
      swp |= SWP_SHOWWINDOW | SWP_FRAMECHANGED;
      if (MinMaximize(hwnd, cmd, &r)) geometry = true;
      else swp |= SWP_NOSIZE | SWP_NOMOVE;
      break;
    case SW_SHOWMAXIMIZED:
      swp |= SWP_SHOWWINDOW | SWP_FRAMECHANGED;
      if (MinMaximize(hwnd, SW_MAXIMIZE, &r)) geometry = true;
      break;
    case SW_SHOWNA:
      swp |= SWP_SHOWWINDOW | SWP_NOACTIVATE | SWP_NOZORDER;
      break;
    case SW_SHOW:
      swp |= SWP_SHOWWINDOW;
      if (child) swp |= SWP_NOACTIVATE | SWP_NOZORDER;
      break;
    case SW_SHOWNOACTIVATE:
      swp |= SWP_NOACTIVATE | SWP_NOZORDER;
      [[fallthrough]];
    case SW_SHOWNORMAL:
    case SW_SHOWDEFAULT:
    case SW_RESTORE:
      swp |= SWP_SHOWWINDOW;
      if (style & (WS_MINIMIZE | WS_MAXIMIZE)) {
        swp |= SWP_FRAMECHANGED;
        if (MinMaximize(hwnd, cmd == SW_SHOWNOACTIVATE ? SW_SHOWNOACTIVATE : SW_RESTORE, &r)) geometry = true;
      }
      if (child) swp |= SWP_NOACTIVATE | SWP_NOZORDER;
      break;
    default:
      SetLastError(ERROR_INVALID_PARAMETER);
      return FALSE;
  }
  if (geometry) swp &= ~UINT(SWP_NOSIZE | SWP_NOMOVE);
  if (showFlag != wasVisible) {
    SendMessage(hwnd, WM_SHOWWINDOW, showFlag, 0);
    if (!IsWindow(hwnd)) return wasVisible;
  }
  if (top && (style & WS_EX_NOACTIVATE)) swp |= SWP_NOACTIVATE;
  SetWindowPos(hwnd, HWND_TOP, r.left, r.top, r.right - r.left, r.bottom - r.top, swp);
  if (!IsWindow(hwnd)) return wasVisible;
  // The first showing of an overlapped window tells it its size and place.
  bool needSize = false;
  WPARAM sizeKind = SIZE_RESTORED;
  RECT client{};
  {
    Guard g(Lock());
    Window* w = Find(hwnd);
    if (w && w->needSize) {
      w->needSize = false;
      w->sentSizeMove = true;
      needSize = true;
      if (w->style & WS_MAXIMIZE) sizeKind = SIZE_MAXIMIZED;
      else if (w->style & WS_MINIMIZE) sizeKind = SIZE_MINIMIZED;
      client = w->rcClient;
    }
  }
  if (needSize) {
    SendMessage(hwnd, WM_SIZE, sizeKind, MAKELPARAM(client.right - client.left, client.bottom - client.top));
    if (!IsWindow(hwnd)) return wasVisible;
    SendMessage(hwnd, WM_MOVE, 0, MAKELPARAM(client.left, client.top));
    if (!IsWindow(hwnd)) return wasVisible;
  }
  if ((cmd == SW_MINIMIZE || cmd == SW_SHOWMINNOACTIVE || cmd == SW_FORCEMINIMIZE) && top &&
      ForegroundWindow() == hwnd) {
    // Minimising gives the activation to the next window.
    ActivateWindow(NextActivationCandidate(hwnd), WA_ACTIVE, true);
  }
  if (cmd == SW_HIDE) {
    HWND focus = GetFocus();
    if (InSubtree(hwnd, focus)) {
      if (child) SetFocus(GetAncestor(hwnd, GA_PARENT));
      else if (GetActiveWindow() != hwnd) SetFocus(nullptr);
    }
  }
  return wasVisible;
}

BOOL ShowOwnedPopups(HWND owner, BOOL show) {
  std::vector<HWND> list;
  {
    Guard g(Lock());
    for (HWND h : Desktop()->children) {
      Window* w = Find(h);
      if (w && w->owner == owner) list.push_back(h);
    }
  }
  for (HWND h : list) ShowWindow(h, show ? SW_SHOWNA : SW_HIDE);
  return TRUE;
}

BOOL BringWindowToTop(HWND hwnd) {
  return SetWindowPos(hwnd, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);
}

BOOL CloseWindow(HWND hwnd) {
  ShowWindow(hwnd, SW_MINIMIZE);
  return TRUE;
}

BOOL OpenIcon(HWND hwnd) {
  ShowWindow(hwnd, SW_RESTORE);
  return TRUE;
}

struct HDWP__ {
  std::vector<WINDOWPOS> list;
};

HDWP BeginDeferWindowPos(int count) {
  auto* d = new HDWP__;
  if (count > 0) d->list.reserve(size_t(count));
  return d;
}

HDWP DeferWindowPos(HDWP dwp, HWND hwnd, HWND insertAfter, int x, int y, int cx, int cy, UINT flags) {
  if (!dwp || !IsWindow(hwnd)) {
    delete dwp;
    SetLastError(ERROR_INVALID_WINDOW_HANDLE);
    return nullptr;
  }
  for (auto& p : dwp->list)
    if (p.hwnd == hwnd) {
      p = WINDOWPOS{hwnd, insertAfter, x, y, cx, cy, flags};
      return dwp;
    }
  dwp->list.push_back(WINDOWPOS{hwnd, insertAfter, x, y, cx, cy, flags});
  return dwp;
}

BOOL EndDeferWindowPos(HDWP dwp) {
  if (!dwp) return FALSE;
  std::vector<WINDOWPOS> list = std::move(dwp->list);
  delete dwp;
  for (auto& p : list)
    if (IsWindow(p.hwnd)) SetWindowPos(p.hwnd, p.hwndInsertAfter, p.x, p.y, p.cx, p.cy, p.flags);
  return TRUE;
}

static POINT WorkspaceOffset(Window* w) {
  if (!IsTopLevel(w) || (w->exStyle & WS_EX_TOOLWINDOW)) return POINT{0, 0};
  RECT work{};
  SystemParametersInfo(SPI_GETWORKAREA, 0, &work, 0);
  return POINT{work.left, work.top};
}

BOOL GetWindowPlacement(HWND hwnd, WINDOWPLACEMENT* wp) {
  Guard g(Lock());
  Window* w = Find(hwnd);
  if (!w || !wp) return FALSE;
  wp->length = sizeof(WINDOWPLACEMENT);
  wp->flags = (w->style & WS_MINIMIZE) && w->ptMaxPos.x == 1 ? WPF_RESTORETOMAXIMIZED : 0;
  wp->showCmd = (w->style & WS_MINIMIZE) ? SW_SHOWMINIMIZED : (w->style & WS_MAXIMIZE) ? SW_SHOWMAXIMIZED : SW_SHOWNORMAL;
  wp->ptMinPosition = POINT{-1, -1};
  wp->ptMaxPosition = POINT{-1, -1};
  RECT n = (w->style & (WS_MINIMIZE | WS_MAXIMIZE)) ? w->rcNormal : w->rcWindow;
  POINT off = WorkspaceOffset(w);
  wp->rcNormalPosition = RECT{n.left - off.x, n.top - off.y, n.right - off.x, n.bottom - off.y};
  return TRUE;
}

BOOL SetWindowPlacement(HWND hwnd, const WINDOWPLACEMENT* wp) {
  if (!wp) return FALSE;
  RECT n;
  {
    Guard g(Lock());
    Window* w = Find(hwnd);
    if (!w) return FALSE;
    POINT off = WorkspaceOffset(w);
    n = RECT{wp->rcNormalPosition.left + off.x, wp->rcNormalPosition.top + off.y, wp->rcNormalPosition.right + off.x,
             wp->rcNormalPosition.bottom + off.y};
    if (w->style & (WS_MINIMIZE | WS_MAXIMIZE)) {
      w->rcNormal = n;
    }
  }
  if (!(GetWindowLong(hwnd, GWL_STYLE) & (WS_MINIMIZE | WS_MAXIMIZE)))
    SetWindowPos(hwnd, nullptr, n.left, n.top, n.right - n.left, n.bottom - n.top, SWP_NOZORDER | SWP_NOACTIVATE);
  {
    Guard g(Lock());
    if (Window* w = Find(hwnd)) w->rcNormal = n;
  }
  ShowWindow(hwnd, int(wp->showCmd));
  return TRUE;
}

BOOL EnableWindow(HWND hwnd, BOOL enable) {
  bool wasDisabled;
  {
    Guard g(Lock());
    Window* w = Find(hwnd);
    if (!w) {
      SetLastError(ERROR_INVALID_WINDOW_HANDLE);
      return FALSE;
    }
    wasDisabled = (w->style & WS_DISABLED) != 0;
  }
  if (enable && wasDisabled) {
    {
      Guard g(Lock());
      if (Window* w = Find(hwnd)) w->style &= ~DWORD(WS_DISABLED);
    }
    SendMessage(hwnd, WM_ENABLE, TRUE, 0);
  } else if (!enable && !wasDisabled) {
    SendMessage(hwnd, WM_CANCELMODE, 0, 0);
    {
      Guard g(Lock());
      if (Window* w = Find(hwnd)) w->style |= WS_DISABLED;
    }
    HWND focus = GetFocus();
    if (InSubtree(hwnd, focus)) SetFocus(nullptr);
    if (GetCapture() == hwnd) ReleaseCapture();
    SendMessage(hwnd, WM_ENABLE, FALSE, 0);
  }
  return wasDisabled;
}

// ---- Focus, activation, capture ----

HWND GetFocus() { return GetThreadField(ko::CurrentThreadId(), &ThreadQueue::focus); }
HWND GetActiveWindow() { return GetThreadField(ko::CurrentThreadId(), &ThreadQueue::active); }
HWND GetForegroundWindow() { return ForegroundWindow(); }
HWND GetCapture() { return GetThreadField(ko::CurrentThreadId(), &ThreadQueue::capture); }

HWND SetFocus(HWND hwnd) {
  MyQueue();
  DWORD me = ko::CurrentThreadId();
  HWND previous = GetFocus();
  if (hwnd) {
    HWND top = nullptr;
    {
      Guard g(Lock());
      Window* w = Find(hwnd);
      if (!w) {
        SetLastError(ERROR_INVALID_WINDOW_HANDLE);
        return nullptr;
      }
      if (w->tid != me) {
        SetLastError(ERROR_ACCESS_DENIED);
        return nullptr;
      }
      for (Window* a = w; a && !a->isDesktop && !a->isMessageRoot; a = Find(a->parent)) {
        if (a->style & (WS_MINIMIZE | WS_DISABLED)) return nullptr;
        top = a->hwnd;
      }
    }
    if (hwnd == previous) return previous;
    if (top && top != GetActiveWindow()) {
      ActivateWindow(top, WA_ACTIVE, false);
      if (!IsWindow(hwnd)) return nullptr;
      if (GetActiveWindow() != top) return nullptr;
      previous = GetFocus();
      if (previous == hwnd) return previous;
    }
  } else if (!previous) {
    return nullptr;
  }
  SetThreadField(me, &ThreadQueue::focus, hwnd);
  if (previous && IsWindow(previous)) SendMessage(previous, WM_KILLFOCUS, reinterpret_cast<WPARAM>(hwnd), 0);
  if (GetFocus() != hwnd) return previous;
  if (hwnd) SendMessage(hwnd, WM_SETFOCUS, reinterpret_cast<WPARAM>(previous), 0);
  return previous;
}

HWND SetActiveWindow(HWND hwnd) {
  HWND old = GetActiveWindow();
  if (hwnd) {
    Guard g(Lock());
    Window* w = Find(hwnd);
    if (!w || !IsTopLevel(w)) return nullptr;
  }
  ActivateWindow(hwnd, WA_ACTIVE, true);
  return old;
}

BOOL SetForegroundWindow(HWND hwnd) {
  HWND top = GetAncestor(hwnd, GA_ROOT);
  if (!top) return FALSE;
  ActivateWindow(top, WA_ACTIVE, true);
  return TRUE;
}

HWND SetCapture(HWND hwnd) {
  MyQueue();
  DWORD me = ko::CurrentThreadId();
  HWND old = GetCapture();
  if (hwnd && ThreadOf(hwnd) != me) return old;
  SetThreadField(me, &ThreadQueue::capture, hwnd);
  if (old && old != hwnd && IsWindow(old))
    SendMessage(old, WM_CAPTURECHANGED, 0, reinterpret_cast<LPARAM>(hwnd));
  return old;
}

BOOL ReleaseCapture() {
  HWND old = GetCapture();
  if (!old) return TRUE;
  SetThreadField(ko::CurrentThreadId(), &ThreadQueue::capture, nullptr);
  if (IsWindow(old)) SendMessage(old, WM_CAPTURECHANGED, 0, 0);
  QueueSyntheticMouseMove();
  return TRUE;
}

namespace ko::wm {

// Focus, capture and activation leave a window that is hidden or destroyed.
void OnWindowHidden(HWND hwnd) {
  DWORD tid = ThreadOf(hwnd);
  HWND cap = GetThreadField(tid, &ThreadQueue::capture);
  if (cap && InSubtree(hwnd, cap) && tid == ko::CurrentThreadId()) ReleaseCapture();
}

}  // namespace ko::wm
