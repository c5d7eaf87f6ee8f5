// Input: the system queue, cooking of raw events into messages (hit test,
// WM_SETCURSOR, mouse activation, double clicks, key messages), key state,
// TranslateMessage, TrackMouseEvent, the cursor and keyboard helpers.
#include <algorithm>
#include <cstring>
#include <map>
#include <mutex>

#include "base/clock.h"
#include "ui/input.h"
#include "ui/wm_internal.h"

namespace ko::wm {

HWND ForegroundWindow();
POINT CursorPos();

namespace {

// Guarded by ko::WaitLock().
POINT g_cursor{0, 0};
BYTE g_async[256];
RECT g_clip{};
bool g_clipped = false;
UINT g_doubleClickTime = 500;
HCURSOR g_cursorHandle = nullptr;
int g_cursorShow = 0;

struct LastClick {
  HWND hwnd = nullptr;
  UINT message = 0;
  DWORD time = 0;
  POINT pt{};
  bool valid = false;
} g_lastClick;

struct Tracking {
  HWND hwnd = nullptr;
  DWORD flags = 0;
  DWORD hoverTime = 0;
  RECT hoverRect{};
  UINT_PTR hoverTimer = 0;
};
std::map<DWORD, Tracking>& Tracks() {
  static auto* t = new std::map<DWORD, Tracking>;
  return *t;
}

bool IsDown(BYTE s) { return (s & 0x80) != 0; }

WORD MkFlags(const BYTE* state) {
  WORD mk = 0;
  if (IsDown(state[VK_LBUTTON])) mk |= MK_LBUTTON;
  if (IsDown(state[VK_RBUTTON])) mk |= MK_RBUTTON;
  if (IsDown(state[VK_MBUTTON])) mk |= MK_MBUTTON;
  if (IsDown(state[VK_XBUTTON1])) mk |= MK_XBUTTON1;
  if (IsDown(state[VK_XBUTTON2])) mk |= MK_XBUTTON2;
  if (IsDown(state[VK_SHIFT])) mk |= MK_SHIFT;
  if (IsDown(state[VK_CONTROL])) mk |= MK_CONTROL;
  return mk;
}

void SetKey(BYTE* state, int vk, bool down) {
  if (down) {
    if (!IsDown(state[vk])) state[vk] ^= 0x01;
    state[vk] |= 0x80;
  } else {
    state[vk] &= ~0x80;
  }
}

// Keeps the generic and the side-specific modifier keys in step.
void SetKeyWithSides(BYTE* state, int vk, bool down) {
  SetKey(state, vk, down);
  auto pair = [&](int generic, int left, int right) {
    if (vk == generic) SetKey(state, left, down);
    if (vk == left || vk == right) SetKey(state, generic, down || IsDown(state[vk == left ? right : left]));
  };
  pair(VK_SHIFT, VK_LSHIFT, VK_RSHIFT);
  pair(VK_CONTROL, VK_LCONTROL, VK_RCONTROL);
  pair(VK_MENU, VK_LMENU, VK_RMENU);
}

const UINT kButtonDown[] = {WM_LBUTTONDOWN, WM_RBUTTONDOWN, WM_MBUTTONDOWN, WM_XBUTTONDOWN, WM_XBUTTONDOWN};
const UINT kButtonUp[] = {WM_LBUTTONUP, WM_RBUTTONUP, WM_MBUTTONUP, WM_XBUTTONUP, WM_XBUTTONUP};
const int kButtonVk[] = {VK_LBUTTON, VK_RBUTTON, VK_MBUTTON, VK_XBUTTON1, VK_XBUTTON2};

bool IsButtonDown(UINT m) {
  return m == WM_LBUTTONDOWN || m == WM_RBUTTONDOWN || m == WM_MBUTTONDOWN || m == WM_XBUTTONDOWN;
}

// The thread that receives a mouse event at a point (WaitLock not held).
DWORD MouseTargetThread(POINT pt) {
  {
    std::lock_guard<std::mutex> lock(ko::WaitLock());
    HWND fg = ForegroundWindow();
    // Capture of the foreground thread wins.
    for (DWORD tid : {fg ? ThreadOf(fg) : 0}) {
      if (ThreadQueue* q = QueueOf(tid); q && q->capture) return tid;
    }
  }
  Guard g(Lock());
  Window* w = ChildAtPoint(Desktop(), pt, true);
  if (w && !w->isDesktop) return w->tid;
  return 0;
}

DWORD KeyTargetThread() {
  HWND fg = ForegroundWindow();
  if (fg) return ThreadOf(fg);
  return 0;
}

void PushRaw(DWORD tid, const RawInput& r) {
  if (!tid) return;
  std::lock_guard<std::mutex> lock(ko::WaitLock());
  ThreadQueue* q = QueueOf(tid);
  if (!q) return;
  q->raw.push_back(r);
  q->changed |= r.kind == RawInput::Key ? QS_KEY : r.message == WM_MOUSEMOVE ? QS_MOUSEMOVE : QS_MOUSEBUTTON;
  ko::NotifyWaiters();
}

RawInput MakeRaw(RawInput::Kind kind, UINT message) {
  RawInput r;
  r.kind = kind;
  r.message = message;
  r.time = GetTickCount();
  std::lock_guard<std::mutex> lock(ko::WaitLock());
  r.pt = g_cursor;
  r.altDown = IsDown(g_async[VK_MENU]);
  r.ctrlDown = IsDown(g_async[VK_CONTROL]);
  return r;
}

// Posts WM_MOUSELEAVE (or WM_NCMOUSELEAVE) when the cursor is no longer over
// the tracked part of the tracked window. Returns true when one was posted.
bool CheckLeave(DWORD tid, POINT pt) {
  Tracking t;
  {
    std::lock_guard<std::mutex> lock(ko::WaitLock());
    auto it = Tracks().find(tid);
    if (it == Tracks().end() || !it->second.hwnd || !(it->second.flags & TME_LEAVE)) return false;
    t = it->second;
  }
  bool inside;
  {
    Guard g(Lock());
    Window* w = Find(t.hwnd);
    if (!w) return false;
    Window* under = ChildAtPoint(Desktop(), pt, false);
    RECT cr = ScreenClientRect(w);
    bool inClient = pt.x >= cr.left && pt.x < cr.right && pt.y >= cr.top && pt.y < cr.bottom;
    if (t.flags & TME_NONCLIENT) inside = under == w && !inClient;
    else inside = under == w && inClient;
  }
  if (inside) return false;
  {
    std::lock_guard<std::mutex> lock(ko::WaitLock());
    auto& tr = Tracks()[tid];
    if (tr.hoverTimer) {
      UINT_PTR id = tr.hoverTimer;
      tr.hoverTimer = 0;
      tr = Tracking{};
      (void)id;
    } else {
      tr = Tracking{};
    }
  }
  KillSystemTimer(t.hoverTimer);
  PostMessage(t.hwnd, (t.flags & TME_NONCLIENT) ? WM_NCMOUSELEAVE : WM_MOUSELEAVE, 0, 0);
  return true;
}

void StartHoverTimer(DWORD tid);

void HoverFired(DWORD tid) {
  Tracking t;
  {
    std::lock_guard<std::mutex> lock(ko::WaitLock());
    auto it = Tracks().find(tid);
    if (it == Tracks().end() || !(it->second.flags & TME_HOVER)) return;
    t = it->second;
    it->second.flags &= ~DWORD(TME_HOVER);
    it->second.hoverTimer = 0;
    if (!(it->second.flags & TME_LEAVE)) it->second = Tracking{};
  }
  KillSystemTimer(t.hoverTimer);
  POINT pt = CursorPos();
  if (!IsWindow(t.hwnd)) return;
  POINT client = pt;
  WORD mk;
  {
    std::lock_guard<std::mutex> lock(ko::WaitLock());
    ThreadQueue* q = QueueOf(tid);
    mk = q ? MkFlags(q->keyState) : 0;
  }
  if (t.flags & TME_NONCLIENT) {
    int hit = int(SendMessage(t.hwnd, WM_NCHITTEST, 0, MAKELPARAM(pt.x, pt.y)));
    PostMessage(t.hwnd, WM_NCMOUSEHOVER, WPARAM(hit), MAKELPARAM(pt.x, pt.y));
  } else {
    ScreenToClient(t.hwnd, &client);
    PostMessage(t.hwnd, WM_MOUSEHOVER, mk, MAKELPARAM(client.x, client.y));
  }
}

void StartHoverTimer(DWORD tid) {
  Tracking t;
  {
    std::lock_guard<std::mutex> lock(ko::WaitLock());
    t = Tracks()[tid];
  }
  if (t.hoverTimer) KillSystemTimer(t.hoverTimer);
  auto idBox = std::make_shared<UINT_PTR>(0);
  UINT_PTR id = AddSystemTimer(t.hwnd, t.hoverTime, [tid, idBox] {
    // One shot, whatever became of the tracking.
    KillSystemTimer(*idBox);
    HoverFired(tid);
  });
  *idBox = id;
  POINT pt = CursorPos();
  UINT w = 4, h = 4;
  SystemParametersInfo(SPI_GETMOUSEHOVERWIDTH, 0, &w, 0);
  SystemParametersInfo(SPI_GETMOUSEHOVERHEIGHT, 0, &h, 0);
  std::lock_guard<std::mutex> lock(ko::WaitLock());
  auto& tr = Tracks()[tid];
  tr.hoverTimer = id;
  tr.hoverRect = RECT{pt.x - LONG(w / 2), pt.y - LONG(h / 2), pt.x + LONG(w / 2), pt.y + LONG(h / 2)};
}

void MoveRestartsHover(DWORD tid, POINT pt) {
  bool restart = false;
  {
    std::lock_guard<std::mutex> lock(ko::WaitLock());
    auto it = Tracks().find(tid);
    if (it == Tracks().end() || !(it->second.flags & TME_HOVER)) return;
    const RECT& r = it->second.hoverRect;
    restart = pt.x < r.left || pt.x > r.right || pt.y < r.top || pt.y > r.bottom;
  }
  if (restart) StartHoverTimer(tid);
}

UINT ClientToNc(UINT m) {
  if (m == WM_MOUSEMOVE) return WM_NCMOUSEMOVE;
  if (m >= WM_LBUTTONDOWN && m <= WM_MBUTTONDBLCLK) return m - WM_LBUTTONDOWN + WM_NCLBUTTONDOWN;
  if (m >= WM_XBUTTONDOWN && m <= WM_XBUTTONDBLCLK) return m - WM_XBUTTONDOWN + WM_NCXBUTTONDOWN;
  return m;
}

bool InFilter(const MSG& m, HWND filter, UINT min, UINT max) {
  if (filter && m.hwnd != filter && !IsChild(filter, m.hwnd)) return false;
  if (min == 0 && max == 0) return true;
  if (min <= max) return m.message >= min && m.message <= max;
  return m.message >= min || m.message <= max;
}

bool TakeCooked(ThreadQueue& q, MSG* out, HWND filter, UINT min, UINT max, bool remove) {
  std::lock_guard<std::mutex> lock(ko::WaitLock());
  for (auto it = q.cooked.begin(); it != q.cooked.end(); ++it) {
    if (!InFilter(*it, filter, min, max)) continue;
    *out = *it;
    if (remove) q.cooked.erase(it);
    return true;
  }
  return false;
}

// Turns the first raw event into a message (or drops it). Returns false when
// nothing was cooked.
bool CookOne(ThreadQueue& q, bool* retry) {
  RawInput r;
  {
    std::lock_guard<std::mutex> lock(ko::WaitLock());
    if (q.raw.empty()) return false;
    r = q.raw.front();
  }
  auto popFront = [&] {
    std::lock_guard<std::mutex> lock(ko::WaitLock());
    if (!q.raw.empty()) q.raw.pop_front();
  };
  auto pushCooked = [&](const MSG& m) {
    std::lock_guard<std::mutex> lock(ko::WaitLock());
    q.cooked.push_back(m);
  };
  BYTE state[256];
  HWND capture, focus, active;
  {
    std::lock_guard<std::mutex> lock(ko::WaitLock());
    std::memcpy(state, q.keyState, sizeof(state));
    capture = q.capture;
    focus = q.focus;
    active = q.active;
  }

  if (r.kind == RawInput::Key) {
    popFront();
    HWND target = focus ? focus : active;
    if (!target || !IsWindow(target)) {
      *retry = true;
      return true;
    }
    bool sys = !focus || (r.altDown && !r.ctrlDown) || r.vk == VK_F10 || r.vk == VK_MENU || r.vk == VK_LMENU ||
               r.vk == VK_RMENU;
    UINT message = r.message == WM_KEYDOWN ? (sys ? WM_SYSKEYDOWN : WM_KEYDOWN) : (sys ? WM_SYSKEYUP : WM_KEYUP);
    bool up = r.message == WM_KEYUP;
    LPARAM lp = 1 | (LPARAM(r.scan & 0xFF) << 16) | (r.extended ? (LPARAM(1) << 24) : 0);
    if (r.altDown && !r.ctrlDown) lp |= LPARAM(1) << 29;
    if (up || IsDown(state[r.vk])) lp |= LPARAM(1) << 30;
    if (up) lp |= LPARAM(1) << 31;
    if (r.vk == VK_PACKET) lp |= LPARAM(r.ch) << 32;
    pushCooked(MSG{target, message, r.vk, lp, r.time, r.pt});
    return true;
  }

  // Mouse.
  if (r.message == WM_MOUSEWHEEL || r.message == WM_MOUSEHWHEEL) {
    popFront();
    HWND target = focus ? focus : active;
    if (!target || !IsWindow(target)) {
      *retry = true;
      return true;
    }
    pushCooked(MSG{target, r.message, MAKEWPARAM(MkFlags(state), WORD(short(r.wheel))), MAKELPARAM(r.pt.x, r.pt.y),
                   r.time, r.pt});
    return true;
  }
  if (!r.leaveChecked) {
    {
      std::lock_guard<std::mutex> lock(ko::WaitLock());
      if (!q.raw.empty()) q.raw.front().leaveChecked = true;
    }
    if (CheckLeave(q.tid, r.pt)) {
      *retry = true;
      return true;
    }
  }
  HWND hwnd;
  int hit;
  if (capture && IsWindow(capture)) {
    hwnd = capture;
    hit = HTCLIENT;
  } else {
    capture = nullptr;
    hwnd = HitTestPoint(r.pt, &hit);
  }
  if (!hwnd) {
    popFront();
    *retry = true;
    return true;
  }
  DWORD owner = ThreadOf(hwnd);
  if (owner != q.tid) {
    // Belongs to another thread: hand the event over.
    popFront();
    PushRaw(owner, r);
    *retry = true;
    return true;
  }
  popFront();
  if (r.message == WM_MOUSEMOVE) MoveRestartsHover(q.tid, r.pt);

  UINT clientMsg = r.message;
  bool client = hit == HTCLIENT;
  if (IsButtonDown(r.message) && hit != HTERROR) {
    bool dbl = false;
    UINT clsStyle = UINT(GetClassLong(hwnd, GCL_STYLE));
    {
      std::lock_guard<std::mutex> lock(ko::WaitLock());
      int cx = GetSystemMetrics(SM_CXDOUBLECLK) / 2, cy = GetSystemMetrics(SM_CYDOUBLECLK) / 2;
      if (g_lastClick.valid && g_lastClick.hwnd == hwnd && g_lastClick.message == r.message &&
          r.time - g_lastClick.time <= g_doubleClickTime && std::abs(r.pt.x - g_lastClick.pt.x) <= cx &&
          std::abs(r.pt.y - g_lastClick.pt.y) <= cy) {
        dbl = true;
        g_lastClick.valid = false;
      } else {
        g_lastClick = LastClick{hwnd, r.message, r.time, r.pt, true};
      }
    }
    if (dbl && (!client || (clsStyle & CS_DBLCLKS))) clientMsg = r.message + 2;
  }
  UINT message = client ? clientMsg : ClientToNc(clientMsg);

  bool eat = false;
  if (IsButtonDown(r.message) && hit != HTERROR && hwnd != active) {
    HWND top = GetAncestor(hwnd, GA_ROOT);
    LRESULT ma = SendMessage(hwnd, WM_MOUSEACTIVATE, reinterpret_cast<WPARAM>(top), MAKELPARAM(hit, r.message));
    switch (ma) {
      case MA_NOACTIVATEANDEAT:
        eat = true;
        break;
      case MA_NOACTIVATE:
        break;
      case MA_ACTIVATEANDEAT:
        eat = true;
        [[fallthrough]];
      default:
        if (top && IsWindow(top) && GetActiveWindow() != top &&
            !(GetWindowLong(top, GWL_EXSTYLE) & WS_EX_NOACTIVATE))
          ActivateWindow(top, WA_CLICKACTIVE, true);
        break;
    }
    if (!IsWindow(hwnd)) {
      *retry = true;
      return true;
    }
  }
  if (!capture) SendMessage(hwnd, WM_SETCURSOR, reinterpret_cast<WPARAM>(hwnd), MAKELPARAM(hit, clientMsg));
  if (eat || hit == HTERROR || !IsWindow(hwnd)) {
    *retry = true;
    return true;
  }
  WPARAM wp;
  LPARAM lp;
  WORD mk = MkFlags(state);
  // The button of this message counts as down for a press and up for a release.
  auto buttonIndex = [&](UINT m) {
    for (int i = 0; i < 5; ++i)
      if (m == kButtonDown[i] || m == kButtonDown[i] + 2 || m == kButtonUp[i]) return i;
    return -1;
  };
  int bi = r.message == WM_XBUTTONDOWN || r.message == WM_XBUTTONUP ? (r.wheel == XBUTTON2 ? 4 : 3) : buttonIndex(r.message);
  if (bi >= 0) {
    const WORD mkBits[] = {MK_LBUTTON, MK_RBUTTON, MK_MBUTTON, MK_XBUTTON1, MK_XBUTTON2};
    if (IsButtonDown(r.message)) mk |= mkBits[bi];
    else mk &= ~mkBits[bi];
  }
  if (client) {
    POINT c = r.pt;
    ScreenToClient(hwnd, &c);
    wp = mk;
    if (r.message == WM_XBUTTONDOWN || r.message == WM_XBUTTONUP) wp = MAKEWPARAM(mk, WORD(r.wheel));
    lp = MAKELPARAM(c.x, c.y);
  } else {
    wp = WPARAM(hit);
    if (r.message == WM_XBUTTONDOWN || r.message == WM_XBUTTONUP) wp = MAKEWPARAM(hit, WORD(r.wheel));
    lp = MAKELPARAM(r.pt.x, r.pt.y);
  }
  pushCooked(MSG{hwnd, message, wp, lp, r.time, r.pt});
  return true;
}

}  // namespace

POINT CursorPos() {
  std::lock_guard<std::mutex> lock(ko::WaitLock());
  return g_cursor;
}

bool CookInput(ThreadQueue& q, MSG* out, HWND filter, UINT min, UINT max, bool remove, bool* retry) {
  *retry = false;
  if (TakeCooked(q, out, filter, min, max, remove)) return true;
  {
    std::lock_guard<std::mutex> lock(ko::WaitLock());
    if (!q.cooked.empty()) return false;
  }
  bool localRetry = false;
  if (!CookOne(q, &localRetry)) return false;
  if (TakeCooked(q, out, filter, min, max, remove)) return true;
  *retry = true;
  return false;
}

void OnInputRemoved(ThreadQueue& q, const MSG& m) {
  std::lock_guard<std::mutex> lock(ko::WaitLock());
  switch (m.message) {
    case WM_KEYDOWN:
    case WM_SYSKEYDOWN:
      SetKeyWithSides(q.keyState, int(m.wParam & 0xFF), true);
      break;
    case WM_KEYUP:
    case WM_SYSKEYUP:
      SetKeyWithSides(q.keyState, int(m.wParam & 0xFF), false);
      break;
    case WM_LBUTTONDOWN: case WM_LBUTTONDBLCLK: case WM_NCLBUTTONDOWN: case WM_NCLBUTTONDBLCLK:
      SetKey(q.keyState, VK_LBUTTON, true);
      break;
    case WM_LBUTTONUP: case WM_NCLBUTTONUP:
      SetKey(q.keyState, VK_LBUTTON, false);
      break;
    case WM_RBUTTONDOWN: case WM_RBUTTONDBLCLK: case WM_NCRBUTTONDOWN: case WM_NCRBUTTONDBLCLK:
      SetKey(q.keyState, VK_RBUTTON, true);
      break;
    case WM_RBUTTONUP: case WM_NCRBUTTONUP:
      SetKey(q.keyState, VK_RBUTTON, false);
      break;
    case WM_MBUTTONDOWN: case WM_MBUTTONDBLCLK: case WM_NCMBUTTONDOWN: case WM_NCMBUTTONDBLCLK:
      SetKey(q.keyState, VK_MBUTTON, true);
      break;
    case WM_MBUTTONUP: case WM_NCMBUTTONUP:
      SetKey(q.keyState, VK_MBUTTON, false);
      break;
  }
}

void QueueSyntheticMouseMove() {
  RawInput r = MakeRaw(RawInput::Mouse, WM_MOUSEMOVE);
  r.synthetic = true;
  PushRaw(MouseTargetThread(r.pt) ? MouseTargetThread(r.pt) : ko::CurrentThreadId(), r);
}

void OnWindowDestroyed(HWND hwnd) {
  std::vector<UINT_PTR> timers;
  {
    std::lock_guard<std::mutex> lock(ko::WaitLock());
    for (auto& [tid, q] : std::map<DWORD, int>{}) (void)tid, (void)q;
    for (auto& [tid, t] : Tracks())
      if (t.hwnd == hwnd) {
        timers.push_back(t.hoverTimer);
        t = Tracking{};
      }
    if (g_lastClick.hwnd == hwnd) g_lastClick.valid = false;
  }
  for (UINT_PTR id : timers)
    if (id) KillSystemTimer(id);
  void ClearWindowReferences(HWND);
  ClearWindowReferences(hwnd);
}

}  // namespace ko::wm

using namespace ko::wm;

namespace ko {

void InjectMouseMove(POINT screen) {
  {
    std::lock_guard<std::mutex> lock(ko::WaitLock());
    if (g_clipped) {
      screen.x = std::clamp<LONG>(screen.x, g_clip.left, g_clip.right - 1);
      screen.y = std::clamp<LONG>(screen.y, g_clip.top, g_clip.bottom - 1);
    }
    if (screen.x == g_cursor.x && screen.y == g_cursor.y) return;
    g_cursor = screen;
  }
  RawInput r = MakeRaw(RawInput::Mouse, WM_MOUSEMOVE);
  PushRaw(MouseTargetThread(screen), r);
}

void InjectMouseButton(MouseButton button, bool down, POINT screen) {
  InjectMouseMove(screen);
  {
    std::lock_guard<std::mutex> lock(ko::WaitLock());
    SetKey(g_async, kButtonVk[button], down);
  }
  RawInput r = MakeRaw(RawInput::Mouse, down ? kButtonDown[button] : kButtonUp[button]);
  if (button == kXButton1) r.wheel = XBUTTON1;
  if (button == kXButton2) r.wheel = XBUTTON2;
  PushRaw(MouseTargetThread(r.pt), r);
}

void InjectMouseWheel(int delta, POINT screen, bool horizontal) {
  InjectMouseMove(screen);
  RawInput r = MakeRaw(RawInput::Mouse, horizontal ? WM_MOUSEHWHEEL : WM_MOUSEWHEEL);
  r.wheel = delta;
  DWORD tid = KeyTargetThread();
  PushRaw(tid ? tid : MouseTargetThread(r.pt), r);
}

void InjectKey(WORD vk, bool down, bool extended) {
  RawInput r = MakeRaw(RawInput::Key, down ? WM_KEYDOWN : WM_KEYUP);
  {
    std::lock_guard<std::mutex> lock(ko::WaitLock());
    SetKeyWithSides(g_async, vk & 0xFF, down);
    r.altDown = IsDown(g_async[VK_MENU]);
    r.ctrlDown = IsDown(g_async[VK_CONTROL]);
  }
  r.vk = vk;
  r.scan = WORD(MapVirtualKey(vk, MAPVK_VK_TO_VSC));
  r.extended = extended || vk == VK_INSERT || vk == VK_DELETE || vk == VK_HOME || vk == VK_END || vk == VK_PRIOR ||
               vk == VK_NEXT || vk == VK_LEFT || vk == VK_RIGHT || vk == VK_UP || vk == VK_DOWN ||
               vk == VK_RCONTROL || vk == VK_RMENU || vk == VK_DIVIDE || vk == VK_APPS;
  PushRaw(KeyTargetThread() ? KeyTargetThread() : ko::CurrentThreadId(), r);
}

void InjectCharacter(uint32_t codepoint) {
  for (bool down : {true, false}) {
    RawInput r = MakeRaw(RawInput::Key, down ? WM_KEYDOWN : WM_KEYUP);
    r.vk = VK_PACKET;
    r.ch = codepoint;
    PushRaw(KeyTargetThread() ? KeyTargetThread() : ko::CurrentThreadId(), r);
  }
}

void ResetInputState() {
  std::vector<UINT_PTR> timers;
  {
    std::lock_guard<std::mutex> lock(ko::WaitLock());
    for (auto& [tid, t] : Tracks())
      if (t.hoverTimer) timers.push_back(t.hoverTimer);
  }
  for (UINT_PTR id : timers) KillSystemTimer(id);
  std::lock_guard<std::mutex> lock(ko::WaitLock());
  g_lastClick = LastClick{};
  std::memset(g_async, 0, sizeof(g_async));
  if (ThreadQueue* q = QueueOf(ko::CurrentThreadId())) {
    std::memset(q->keyState, 0, sizeof(q->keyState));
    q->raw.clear();
    q->cooked.clear();
  }
  Tracks().clear();
}

}  // namespace ko

// ---- Keyboard ----

SHORT GetKeyState(int vk) {
  ThreadQueue& q = MyQueue();
  std::lock_guard<std::mutex> lock(ko::WaitLock());
  BYTE s = q.keyState[vk & 0xFF];
  return SHORT((IsDown(s) ? 0xFF80 : 0) | (s & 1));
}

SHORT GetAsyncKeyState(int vk) {
  std::lock_guard<std::mutex> lock(ko::WaitLock());
  return IsDown(g_async[vk & 0xFF]) ? SHORT(0x8000) : 0;
}

BOOL GetKeyboardState(PBYTE state) {
  if (!state) return FALSE;
  ThreadQueue& q = MyQueue();
  std::lock_guard<std::mutex> lock(ko::WaitLock());
  std::memcpy(state, q.keyState, 256);
  return TRUE;
}

BOOL SetKeyboardState(PBYTE state) {
  if (!state) return FALSE;
  ThreadQueue& q = MyQueue();
  std::lock_guard<std::mutex> lock(ko::WaitLock());
  std::memcpy(q.keyState, state, 256);
  return TRUE;
}

namespace {

// US keyboard: scan codes of the virtual keys.
struct ScanEntry {
  BYTE vk;
  BYTE scan;
};
const ScanEntry kScan[] = {
    {VK_ESCAPE, 0x01}, {'1', 0x02}, {'2', 0x03}, {'3', 0x04}, {'4', 0x05}, {'5', 0x06}, {'6', 0x07}, {'7', 0x08},
    {'8', 0x09}, {'9', 0x0A}, {'0', 0x0B}, {VK_OEM_MINUS, 0x0C}, {VK_OEM_PLUS, 0x0D}, {VK_BACK, 0x0E},
    {VK_TAB, 0x0F}, {'Q', 0x10}, {'W', 0x11}, {'E', 0x12}, {'R', 0x13}, {'T', 0x14}, {'Y', 0x15}, {'U', 0x16},
    {'I', 0x17}, {'O', 0x18}, {'P', 0x19}, {VK_OEM_4, 0x1A}, {VK_OEM_6, 0x1B}, {VK_RETURN, 0x1C},
    {VK_CONTROL, 0x1D}, {VK_LCONTROL, 0x1D}, {VK_RCONTROL, 0x1D}, {'A', 0x1E}, {'S', 0x1F}, {'D', 0x20},
    {'F', 0x21}, {'G', 0x22}, {'H', 0x23}, {'J', 0x24}, {'K', 0x25}, {'L', 0x26}, {VK_OEM_1, 0x27},
    {VK_OEM_7, 0x28}, {VK_OEM_3, 0x29}, {VK_SHIFT, 0x2A}, {VK_LSHIFT, 0x2A}, {VK_OEM_5, 0x2B}, {'Z', 0x2C},
    {'X', 0x2D}, {'C', 0x2E}, {'V', 0x2F}, {'B', 0x30}, {'N', 0x31}, {'M', 0x32}, {VK_OEM_COMMA, 0x33},
    {VK_OEM_PERIOD, 0x34}, {VK_OEM_2, 0x35}, {VK_RSHIFT, 0x36}, {VK_MULTIPLY, 0x37}, {VK_MENU, 0x38},
    {VK_LMENU, 0x38}, {VK_RMENU, 0x38}, {VK_SPACE, 0x39}, {VK_CAPITAL, 0x3A}, {VK_F1, 0x3B}, {VK_F2, 0x3C},
    {VK_F3, 0x3D}, {VK_F4, 0x3E}, {VK_F5, 0x3F}, {VK_F6, 0x40}, {VK_F7, 0x41}, {VK_F8, 0x42}, {VK_F9, 0x43},
    {VK_F10, 0x44}, {VK_NUMLOCK, 0x45}, {VK_SCROLL, 0x46}, {VK_HOME, 0x47}, {VK_NUMPAD7, 0x47}, {VK_UP, 0x48},
    {VK_NUMPAD8, 0x48}, {VK_PRIOR, 0x49}, {VK_NUMPAD9, 0x49}, {VK_SUBTRACT, 0x4A}, {VK_LEFT, 0x4B},
    {VK_NUMPAD4, 0x4B}, {VK_NUMPAD5, 0x4C}, {VK_RIGHT, 0x4D}, {VK_NUMPAD6, 0x4D}, {VK_ADD, 0x4E}, {VK_END, 0x4F},
    {VK_NUMPAD1, 0x4F}, {VK_DOWN, 0x50}, {VK_NUMPAD2, 0x50}, {VK_NEXT, 0x51}, {VK_NUMPAD3, 0x51},
    {VK_INSERT, 0x52}, {VK_NUMPAD0, 0x52}, {VK_DELETE, 0x53}, {VK_DECIMAL, 0x53}, {VK_F11, 0x57},
    {VK_F12, 0x58}, {VK_LWIN, 0x5B}, {VK_RWIN, 0x5C}, {VK_APPS, 0x5D}, {VK_DIVIDE, 0x35},
};

const char kShiftDigits[] = ")!@#$%^&*(";

struct OemChar {
  BYTE vk;
  char plain;
  char shifted;
};
const OemChar kOem[] = {
    {VK_OEM_1, ';', ':'}, {VK_OEM_PLUS, '=', '+'}, {VK_OEM_COMMA, ',', '<'}, {VK_OEM_MINUS, '-', '_'},
    {VK_OEM_PERIOD, '.', '>'}, {VK_OEM_2, '/', '?'}, {VK_OEM_3, '`', '~'}, {VK_OEM_4, '[', '{'},
    {VK_OEM_5, '\\', '|'}, {VK_OEM_6, ']', '}'}, {VK_OEM_7, '\'', '"'},
};

// The character a key gives with a key state (US layout); 0 for none.
uint32_t KeyToChar(UINT vk, const BYTE* state) {
  bool shift = IsDown(state[VK_SHIFT]);
  bool ctrl = IsDown(state[VK_CONTROL]);
  bool alt = IsDown(state[VK_MENU]);
  bool caps = (state[VK_CAPITAL] & 1) != 0;
  if (ctrl && alt) return 0;
  if (vk >= 'A' && vk <= 'Z') {
    if (ctrl) return vk - 'A' + 1;
    bool upper = shift != caps;
    return upper ? vk : vk + 32;
  }
  if (ctrl) {
    switch (vk) {
      case VK_RETURN: return '\n';
      case VK_BACK: return 0x7F;
      case VK_ESCAPE: return 0x1B;
      case VK_SPACE: return ' ';
      case VK_OEM_4: return 0x1B;
      case VK_OEM_5: return 0x1C;
      case VK_OEM_6: return 0x1D;
      case '2': return shift ? 0 : 0;
      case '6': return shift ? 0x1E : 0;
      case VK_OEM_MINUS: return shift ? 0x1F : 0;
    }
    return 0;
  }
  if (vk >= '0' && vk <= '9') return shift ? uint32_t(kShiftDigits[vk - '0']) : vk;
  if (vk >= VK_NUMPAD0 && vk <= VK_NUMPAD9) return '0' + (vk - VK_NUMPAD0);
  switch (vk) {
    case VK_SPACE: return ' ';
    case VK_RETURN: return '\r';
    case VK_BACK: return '\b';
    case VK_TAB: return '\t';
    case VK_ESCAPE: return 0x1B;
    case VK_MULTIPLY: return '*';
    case VK_ADD: return '+';
    case VK_SUBTRACT: return '-';
    case VK_DECIMAL: return '.';
    case VK_DIVIDE: return '/';
  }
  for (auto& o : kOem)
    if (o.vk == vk) return uint32_t(shift ? o.shifted : o.plain);
  return 0;
}

}  // namespace

BOOL TranslateMessage(const MSG* msg) {
  if (!msg || (msg->message != WM_KEYDOWN && msg->message != WM_SYSKEYDOWN)) return FALSE;
  uint32_t ch;
  if (msg->wParam == VK_PACKET) {
    ch = uint32_t(uint64_t(msg->lParam) >> 32);
  } else {
    BYTE state[256];
    GetKeyboardState(state);
    if (msg->message == WM_SYSKEYDOWN && IsDown(state[VK_MENU])) {
      // Alt+key gives the key's own character as WM_SYSCHAR.
      BYTE plain[256];
      std::memcpy(plain, state, sizeof(plain));
      plain[VK_MENU] = plain[VK_LMENU] = plain[VK_RMENU] = 0;
      ch = KeyToChar(UINT(msg->wParam), plain);
    } else {
      ch = KeyToChar(UINT(msg->wParam), state);
    }
  }
  if (!ch) return FALSE;
  UINT charMsg = msg->message == WM_SYSKEYDOWN ? WM_SYSCHAR : WM_CHAR;
  LPARAM lp = msg->lParam & 0xFFFFFFFF;
  return PostInternal(ko::CurrentThreadId(), MSG{msg->hwnd, charMsg, ch, lp, msg->time, msg->pt});
}

UINT MapVirtualKey(UINT code, UINT mapType) {
  switch (mapType) {
    case MAPVK_VK_TO_VSC:
      for (auto& e : kScan)
        if (e.vk == code) return e.scan;
      return 0;
    case MAPVK_VSC_TO_VK:
    case MAPVK_VSC_TO_VK_EX:
      for (auto& e : kScan)
        if (e.scan == code) return e.vk;
      return 0;
    case MAPVK_VK_TO_CHAR: {
      BYTE none[256] = {};
      uint32_t c = KeyToChar(code, none);
      if (code >= 'A' && code <= 'Z') return code;
      return c;
    }
  }
  return 0;
}

SHORT VkKeyScan(CHAR ch) {
  unsigned char c = static_cast<unsigned char>(ch);
  if (c >= 'a' && c <= 'z') return SHORT(c - 32);
  if (c >= 'A' && c <= 'Z') return SHORT(0x100 | c);
  if (c >= '0' && c <= '9') return SHORT(c);
  for (int i = 0; i < 10; ++i)
    if (kShiftDigits[i] == ch) return SHORT(0x100 | ('0' + i));
  switch (c) {
    case ' ': return VK_SPACE;
    case '\r': return VK_RETURN;
    case '\n': return SHORT(0x200 | VK_RETURN);
    case '\t': return VK_TAB;
    case '\b': return VK_BACK;
    case 0x1B: return VK_ESCAPE;
  }
  for (auto& o : kOem) {
    if (o.plain == ch) return o.vk;
    if (o.shifted == ch) return SHORT(0x100 | o.vk);
  }
  return -1;
}

UINT SendInput(UINT count, LPINPUT inputs, int size) {
  if (!inputs || size != int(sizeof(INPUT))) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return 0;
  }
  for (UINT i = 0; i < count; ++i) {
    const INPUT& in = inputs[i];
    if (in.type == INPUT_KEYBOARD) {
      if (in.ki.dwFlags & KEYEVENTF_UNICODE) {
        if (!(in.ki.dwFlags & KEYEVENTF_KEYUP)) ko::InjectCharacter(in.ki.wScan);
      } else {
        ko::InjectKey(in.ki.wVk, !(in.ki.dwFlags & KEYEVENTF_KEYUP), (in.ki.dwFlags & KEYEVENTF_EXTENDEDKEY) != 0);
      }
    } else if (in.type == INPUT_MOUSE) {
      POINT pt = CursorPos();
      if (in.mi.dwFlags & MOUSEEVENTF_MOVE) {
        if (in.mi.dwFlags & MOUSEEVENTF_ABSOLUTE) {
          int w = GetSystemMetrics(SM_CXSCREEN), h = GetSystemMetrics(SM_CYSCREEN);
          pt = POINT{LONG(int64_t(in.mi.dx) * w / 65536), LONG(int64_t(in.mi.dy) * h / 65536)};
        } else {
          pt = POINT{pt.x + in.mi.dx, pt.y + in.mi.dy};
        }
        ko::InjectMouseMove(pt);
      }
      struct Map {
        DWORD flag;
        ko::MouseButton b;
        bool down;
      };
      const Map maps[] = {{MOUSEEVENTF_LEFTDOWN, ko::kLeftButton, true},   {MOUSEEVENTF_LEFTUP, ko::kLeftButton, false},
                          {MOUSEEVENTF_RIGHTDOWN, ko::kRightButton, true}, {MOUSEEVENTF_RIGHTUP, ko::kRightButton, false},
                          {MOUSEEVENTF_MIDDLEDOWN, ko::kMiddleButton, true}, {MOUSEEVENTF_MIDDLEUP, ko::kMiddleButton, false}};
      for (auto& m : maps)
        if (in.mi.dwFlags & m.flag) ko::InjectMouseButton(m.b, m.down, pt);
      if (in.mi.dwFlags & MOUSEEVENTF_XDOWN)
        ko::InjectMouseButton(in.mi.mouseData == XBUTTON2 ? ko::kXButton2 : ko::kXButton1, true, pt);
      if (in.mi.dwFlags & MOUSEEVENTF_XUP)
        ko::InjectMouseButton(in.mi.mouseData == XBUTTON2 ? ko::kXButton2 : ko::kXButton1, false, pt);
      if (in.mi.dwFlags & MOUSEEVENTF_WHEEL) ko::InjectMouseWheel(int(int32_t(in.mi.mouseData)), pt);
      if (in.mi.dwFlags & MOUSEEVENTF_HWHEEL) ko::InjectMouseWheel(int(int32_t(in.mi.mouseData)), pt, true);
    }
  }
  return count;
}

// ---- Mouse and cursor ----

BOOL GetCursorPos(LPPOINT pt) {
  if (!pt) return FALSE;
  *pt = CursorPos();
  return TRUE;
}

BOOL SetCursorPos(int x, int y) {
  ko::InjectMouseMove(POINT{x, y});
  return TRUE;
}

BOOL ClipCursor(const RECT* rect) {
  {
    std::lock_guard<std::mutex> lock(ko::WaitLock());
    g_clipped = rect != nullptr;
    if (rect) g_clip = *rect;
  }
  if (rect) {
    POINT p = CursorPos();
    POINT c{std::clamp<LONG>(p.x, rect->left, rect->right - 1), std::clamp<LONG>(p.y, rect->top, rect->bottom - 1)};
    if (c.x != p.x || c.y != p.y) ko::InjectMouseMove(c);
  }
  return TRUE;
}

BOOL GetClipCursor(LPRECT rect) {
  if (!rect) return FALSE;
  std::lock_guard<std::mutex> lock(ko::WaitLock());
  if (g_clipped) {
    *rect = g_clip;
  } else {
    *rect = RECT{GetSystemMetrics(SM_XVIRTUALSCREEN), GetSystemMetrics(SM_YVIRTUALSCREEN),
                 GetSystemMetrics(SM_XVIRTUALSCREEN) + GetSystemMetrics(SM_CXVIRTUALSCREEN),
                 GetSystemMetrics(SM_YVIRTUALSCREEN) + GetSystemMetrics(SM_CYVIRTUALSCREEN)};
  }
  return TRUE;
}

namespace ko::wm {
void BackendSetCursor(HCURSOR cursor);
}

HCURSOR SetCursor(HCURSOR cursor) {
  HCURSOR old;
  {
    std::lock_guard<std::mutex> lock(ko::WaitLock());
    old = g_cursorHandle;
    g_cursorHandle = cursor;
  }
  if (old != cursor) BackendSetCursor(cursor);
  return old;
}

HCURSOR GetCursor() {
  std::lock_guard<std::mutex> lock(ko::WaitLock());
  return g_cursorHandle;
}

int ShowCursor(BOOL show) {
  std::lock_guard<std::mutex> lock(ko::WaitLock());
  g_cursorShow += show ? 1 : -1;
  return g_cursorShow;
}

UINT GetDoubleClickTime() {
  std::lock_guard<std::mutex> lock(ko::WaitLock());
  return g_doubleClickTime;
}

BOOL SetDoubleClickTime(UINT ms) {
  std::lock_guard<std::mutex> lock(ko::WaitLock());
  g_doubleClickTime = ms ? ms : 500;
  return TRUE;
}

BOOL DragDetect(HWND hwnd, POINT pt) {
  // Follows the mouse until the button comes up or it leaves the drag rectangle.
  int cx = GetSystemMetrics(SM_CXDRAG), cy = GetSystemMetrics(SM_CYDRAG);
  RECT r{pt.x - cx, pt.y - cy, pt.x + cx + 1, pt.y + cy + 1};
  SetCapture(hwnd);
  BOOL result = FALSE;
  for (;;) {
    MSG m;
    if (!PeekMessage(&m, nullptr, WM_MOUSEFIRST, WM_MOUSELAST, PM_REMOVE)) {
      if (!PeekMessage(&m, nullptr, WM_KEYFIRST, WM_KEYLAST, PM_REMOVE)) {
        MsgWaitForMultipleObjects(0, nullptr, FALSE, INFINITE, QS_MOUSE | QS_KEY);
        continue;
      }
      if (m.message == WM_KEYDOWN && m.wParam == VK_ESCAPE) break;
      continue;
    }
    if (m.message == WM_LBUTTONUP || m.message == WM_RBUTTONUP) break;
    if (m.message == WM_MOUSEMOVE) {
      POINT s = m.pt;
      if (s.x < r.left || s.x >= r.right || s.y < r.top || s.y >= r.bottom) {
        result = TRUE;
        break;
      }
    }
  }
  if (GetCapture() == hwnd) ReleaseCapture();
  return result;
}

BOOL TrackMouseEvent(LPTRACKMOUSEEVENT tme) {
  if (!tme || tme->cbSize != sizeof(TRACKMOUSEEVENT)) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  DWORD tid = ko::CurrentThreadId();
  MyQueue();
  if (tme->dwFlags & TME_QUERY) {
    std::lock_guard<std::mutex> lock(ko::WaitLock());
    auto it = Tracks().find(tid);
    if (it == Tracks().end() || !it->second.hwnd) {
      tme->dwFlags = 0;
      tme->hwndTrack = nullptr;
      tme->dwHoverTime = 0;
    } else {
      tme->dwFlags = it->second.flags;
      tme->hwndTrack = it->second.hwnd;
      tme->dwHoverTime = it->second.hoverTime;
    }
    return TRUE;
  }
  if (!IsWindow(tme->hwndTrack)) {
    SetLastError(ERROR_INVALID_WINDOW_HANDLE);
    return FALSE;
  }
  DWORD flags = tme->dwFlags & (TME_HOVER | TME_LEAVE | TME_NONCLIENT);
  if (tme->dwFlags & TME_CANCEL) {
    UINT_PTR kill = 0;
    {
      std::lock_guard<std::mutex> lock(ko::WaitLock());
      auto& t = Tracks()[tid];
      if (t.hwnd == tme->hwndTrack) {
        t.flags &= ~(flags & (TME_HOVER | TME_LEAVE));
        if (flags & TME_HOVER) {
          kill = t.hoverTimer;
          t.hoverTimer = 0;
        }
        if (!(t.flags & (TME_HOVER | TME_LEAVE))) t = Tracking{};
      }
    }
    if (kill) KillSystemTimer(kill);
    return TRUE;
  }
  // The cursor must be over the window (its client area, or its frame with TME_NONCLIENT).
  POINT pt = CursorPos();
  bool over;
  {
    Guard g(Lock());
    Window* w = Find(tme->hwndTrack);
    Window* under = ChildAtPoint(Desktop(), pt, false);
    RECT cr = ScreenClientRect(w);
    bool inClient = pt.x >= cr.left && pt.x < cr.right && pt.y >= cr.top && pt.y < cr.bottom;
    over = under == w && ((flags & TME_NONCLIENT) ? !inClient : inClient);
  }
  if (!over) {
    if (flags & TME_LEAVE)
      PostMessage(tme->hwndTrack, (flags & TME_NONCLIENT) ? WM_NCMOUSELEAVE : WM_MOUSELEAVE, 0, 0);
    return TRUE;
  }
  UINT_PTR oldTimer = 0;
  bool hover;
  {
    std::lock_guard<std::mutex> lock(ko::WaitLock());
    auto& t = Tracks()[tid];
    if (t.hwnd != tme->hwndTrack) {
      oldTimer = t.hoverTimer;
      t = Tracking{};
      t.hwnd = tme->hwndTrack;
    }
    t.flags |= flags;
    hover = (flags & TME_HOVER) != 0;
    if (hover) {
      DWORD ht = tme->dwHoverTime;
      if (ht == HOVER_DEFAULT || ht == 0) {
        UINT v = 400;
        SystemParametersInfo(SPI_GETMOUSEHOVERTIME, 0, &v, 0);
        ht = v;
      }
      t.hoverTime = ht;
    }
  }
  if (oldTimer) KillSystemTimer(oldTimer);
  if (hover) StartHoverTimer(tid);
  return TRUE;
}

BOOL _TrackMouseEvent(LPTRACKMOUSEEVENT tme) { return TrackMouseEvent(tme); }

namespace ko::wm {

// Forgets a destroyed window in the focus, activation and capture fields.
void ClearWindowReferences(HWND hwnd) {
  void ClearForegroundIf(HWND);
  ClearForegroundIf(hwnd);
  std::lock_guard<std::mutex> lock(ko::WaitLock());
  for (DWORD tid : {ko::CurrentThreadId()}) {
    if (ThreadQueue* q = QueueOf(tid)) {
      if (q->focus == hwnd) q->focus = nullptr;
      if (q->active == hwnd) q->active = nullptr;
      if (q->capture == hwnd) q->capture = nullptr;
      auto& c = q->cooked;
      c.erase(std::remove_if(c.begin(), c.end(), [&](const MSG& m) { return m.hwnd == hwnd; }), c.end());
      auto& p = q->posted;
      p.erase(std::remove_if(p.begin(), p.end(), [&](const MSG& m) { return m.hwnd == hwnd; }), p.end());
    }
  }
}

}  // namespace ko::wm
