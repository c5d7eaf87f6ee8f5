// Pumping, time, input and inspection for window tests.
#include "testkit/testkit.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <sstream>

#include "backend/backend.h"
#include "ui/input.h"
#include "ui/modal.h"
#include "ui/wm_internal.h"

namespace kotest {
namespace {

int g_lastQuit = -1;

// Pumps, then moves the clock from one due timer to the next while the next
// is due by `limit`, pumping after each step.
void RunTimersUntil(ko::VirtualClock& clk, uint64_t limit) {
  pump();
  for (;;) {
    uint64_t now = clk.TickMs();
    uint64_t due;
    if (!ko::wm::NextTimerDueAfter(now, &due) || due > limit) break;
    clk.Advance(due - now);
    pump();
  }
}

}  // namespace

std::shared_ptr<ko::VirtualClock> virtual_clock() {
  return std::dynamic_pointer_cast<ko::VirtualClock>(ko::GetClockPtr());
}

int last_quit_code() { return g_lastQuit; }

int pump(int cap) {
  int n = 0;
  MSG m;
  while (PeekMessage(&m, nullptr, 0, 0, PM_REMOVE)) {
    if (m.message == WM_QUIT) {
      g_lastQuit = int(m.wParam);
      break;
    }
    ko::ProcessMessage(&m);
    if (++n >= cap) {
      ADD_FAILURE() << "pump: still busy after " << cap << " messages (last: " << message_name(m.message) << ")";
      break;
    }
  }
  ko::ThreadIdle(0);
  return n;
}

void advance(uint64_t ms) {
  auto clk = virtual_clock();
  if (!clk) {
    ADD_FAILURE() << "advance: the clock is not virtual";
    return;
  }
  uint64_t target = clk->TickMs() + ms;
  RunTimersUntil(*clk, target);
  uint64_t now = clk->TickMs();
  if (now < target) clk->Advance(target - now);
  pump();
}

uint64_t run_until_idle(uint64_t capMs) {
  auto clk = virtual_clock();
  if (!clk) {
    ADD_FAILURE() << "run_until_idle: the clock is not virtual";
    return 0;
  }
  uint64_t start = clk->TickMs();
  uint64_t limit = start + capMs;
  RunTimersUntil(*clk, limit);
  return clk->TickMs() - start;
}

bool pump_until(const std::function<bool()>& pred, int timeoutMs) {
  auto start = std::chrono::steady_clock::now();
  for (;;) {
    pump();
    if (pred()) return true;
    auto elapsed = std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - start);
    if (elapsed.count() >= timeoutMs) return false;
    MsgWaitForMultipleObjects(0, nullptr, FALSE, DWORD(std::min<int64_t>(50, timeoutMs - elapsed.count())), QS_ALLINPUT);
  }
}

// ---- Input ----

POINT to_screen(HWND hwnd, int x, int y) {
  POINT p{x, y};
  ClientToScreen(hwnd, &p);
  return p;
}

void move(HWND hwnd, int x, int y) {
  ko::InjectMouseMove(to_screen(hwnd, x, y));
  pump();
}

void mouse_down(HWND hwnd, int x, int y, Button button) {
  ko::InjectMouseButton(ko::MouseButton(button), true, to_screen(hwnd, x, y));
  pump();
}

void mouse_up(HWND hwnd, int x, int y, Button button) {
  ko::InjectMouseButton(ko::MouseButton(button), false, to_screen(hwnd, x, y));
  pump();
}

void click(HWND hwnd, int x, int y, Button button) {
  POINT p = to_screen(hwnd, x, y);
  ko::InjectMouseMove(p);
  pump();
  ko::InjectMouseButton(ko::MouseButton(button), true, p);
  pump();
  ko::InjectMouseButton(ko::MouseButton(button), false, p);
  pump();
}

void double_click(HWND hwnd, int x, int y, Button button) {
  click(hwnd, x, y, button);
  click(hwnd, x, y, button);
}

void drag(HWND hwnd, POINT from, POINT to, Button button, int steps) {
  mouse_down(hwnd, from.x, from.y, button);
  steps = std::max(1, steps);
  for (int i = 1; i <= steps; ++i) {
    int x = from.x + (to.x - from.x) * i / steps;
    int y = from.y + (to.y - from.y) * i / steps;
    // Coordinates are taken relative to the window as it was at the start.
    ko::InjectMouseMove(to_screen(hwnd, x, y));
    pump();
  }
  mouse_up(hwnd, to.x, to.y, button);
}

void key_down(UINT vk) {
  ko::InjectKey(WORD(vk), true);
  pump();
}

void key_up(UINT vk) {
  ko::InjectKey(WORD(vk), false);
  pump();
}

void key(UINT vk, unsigned mods) {
  if (mods & kCtrl) ko::InjectKey(VK_CONTROL, true);
  if (mods & kShift) ko::InjectKey(VK_SHIFT, true);
  if (mods & kAlt) ko::InjectKey(VK_MENU, true);
  ko::InjectKey(WORD(vk), true);
  ko::InjectKey(WORD(vk), false);
  if (mods & kAlt) ko::InjectKey(VK_MENU, false);
  if (mods & kShift) ko::InjectKey(VK_SHIFT, false);
  if (mods & kCtrl) ko::InjectKey(VK_CONTROL, false);
  pump();
}

namespace {

std::vector<uint32_t> Decode(const std::string& s) {
  std::vector<uint32_t> out;
  for (size_t i = 0; i < s.size();) {
    unsigned char c = static_cast<unsigned char>(s[i]);
    int len = c < 0x80 ? 1 : (c >> 5) == 6 ? 2 : (c >> 4) == 14 ? 3 : 4;
    uint32_t cp = len == 1 ? c : len == 2 ? (c & 0x1F) : len == 3 ? (c & 0x0F) : (c & 0x07);
    for (int k = 1; k < len && i + size_t(k) < s.size(); ++k) cp = (cp << 6) | (static_cast<unsigned char>(s[i + k]) & 0x3F);
    out.push_back(cp);
    i += size_t(len);
  }
  return out;
}

}  // namespace

void type_text(const std::string& utf8) {
  for (uint32_t cp : Decode(utf8)) {
    SHORT vk = cp < 0x80 ? VkKeyScan(CHAR(cp)) : SHORT(-1);
    if (vk == -1 || (cp < 0x20 && cp != '\r' && cp != '\t' && cp != '\b' && cp != 0x1B)) {
      ko::InjectCharacter(cp);
    } else {
      unsigned mods = ((vk >> 8) & 1) ? kShift : kNone;
      if ((vk >> 8) & 2) mods |= kCtrl;
      if (mods & kCtrl) ko::InjectKey(VK_CONTROL, true);
      if (mods & kShift) ko::InjectKey(VK_SHIFT, true);
      ko::InjectKey(WORD(vk & 0xFF), true);
      ko::InjectKey(WORD(vk & 0xFF), false);
      if (mods & kShift) ko::InjectKey(VK_SHIFT, false);
      if (mods & kCtrl) ko::InjectKey(VK_CONTROL, false);
    }
    pump();
  }
}

void wheel(HWND hwnd, int x, int y, int delta) {
  ko::InjectMouseWheel(delta, to_screen(hwnd, x, y));
  pump();
}

void context_menu(HWND hwnd, int x, int y) { click(hwnd, x, y, kRight); }

void context_menu_key() { key(VK_F10, kShift); }

namespace {

HWND VisibleToolTip() {
  HWND found = nullptr;
  EnumWindows(
      [](HWND h, LPARAM p) -> BOOL {
        char cls[64];
        GetClassName(h, cls, sizeof(cls));
        if (std::string(cls) == TOOLTIPS_CLASS && IsWindowVisible(h)) {
          *reinterpret_cast<HWND*>(p) = h;
          return FALSE;
        }
        return TRUE;
      },
      reinterpret_cast<LPARAM>(&found));
  return found;
}

}  // namespace

std::string hover(HWND hwnd, int x, int y, uint64_t maxWaitMs) {
  move(hwnd, x, y);
  for (uint64_t waited = 0; waited <= maxWaitMs; waited += 50) {
    if (HWND tip = VisibleToolTip()) {
      char text[1024] = {};
      InternalGetWindowText(tip, text, sizeof(text));
      return text;
    }
    advance(50);
  }
  return std::string();
}

// ---- Inspecting ----

namespace {

COLORREF ReadPixel(cairo_surface_t* s, int x, int y) {
  if (!s || x < 0 || y < 0 || x >= cairo_image_surface_get_width(s) || y >= cairo_image_surface_get_height(s))
    return CLR_INVALID;
  cairo_surface_flush(s);
  const unsigned char* row = cairo_image_surface_get_data(s) + y * cairo_image_surface_get_stride(s);
  uint32_t v = reinterpret_cast<const uint32_t*>(row)[x];
  return RGB((v >> 16) & 0xFF, (v >> 8) & 0xFF, v & 0xFF);
}

}  // namespace

COLORREF pixel(HWND hwnd, int x, int y) {
  HWND top = GetAncestor(hwnd, GA_ROOT);
  if (!top) return CLR_INVALID;
  POINT p = to_screen(hwnd, x, y);
  RECT tr;
  GetWindowRect(top, &tr);
  return ReadPixel(ko::CurrentBackend().Surface(top), p.x - tr.left, p.y - tr.top);
}

COLORREF screen_pixel(int x, int y) {
  cairo_surface_t* s = ko::ComposeScreen();
  RECT screen = ko::CurrentBackend().ScreenRect();
  COLORREF c = ReadPixel(s, x - screen.left, y - screen.top);
  cairo_surface_destroy(s);
  return c;
}

bool snapshot(HWND hwnd, const std::string& path) {
  HWND top = GetAncestor(hwnd, GA_ROOT);
  cairo_surface_t* s = top ? ko::CurrentBackend().Surface(top) : nullptr;
  if (!s) return false;
  cairo_surface_flush(s);
  RECT wr, tr;
  GetWindowRect(hwnd, &wr);
  GetWindowRect(top, &tr);
  int w = std::max(1, int(wr.right - wr.left)), h = std::max(1, int(wr.bottom - wr.top));
  cairo_surface_t* out = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, w, h);
  cairo_t* cr = cairo_create(out);
  cairo_set_operator(cr, CAIRO_OPERATOR_SOURCE);
  cairo_set_source_surface(cr, s, tr.left - wr.left, tr.top - wr.top);
  cairo_paint(cr);
  cairo_destroy(cr);
  bool ok = cairo_surface_write_to_png(out, path.c_str()) == CAIRO_STATUS_SUCCESS;
  cairo_surface_destroy(out);
  return ok;
}

bool snapshot_screen(const std::string& path) {
  cairo_surface_t* s = ko::ComposeScreen();
  bool ok = cairo_surface_write_to_png(s, path.c_str()) == CAIRO_STATUS_SUCCESS;
  cairo_surface_destroy(s);
  return ok;
}

namespace {

void Tree(HWND h, int depth, std::ostringstream& out) {
  char cls[128] = {}, text[256] = {};
  GetClassName(h, cls, sizeof(cls));
  InternalGetWindowText(h, text, sizeof(text));
  RECT r;
  GetWindowRect(h, &r);
  HWND parent = GetAncestor(h, GA_PARENT);
  if (parent && parent != GetDesktopWindow()) MapWindowPoints(nullptr, parent, reinterpret_cast<LPPOINT>(&r), 2);
  DWORD style = DWORD(GetWindowLong(h, GWL_STYLE));
  char line[700];
  std::snprintf(line, sizeof(line), "%*s%p \"%s\" id=%d \"%s\" (%d,%d)-(%d,%d)%s%s%s%s%s\n", depth * 2, "",
                static_cast<void*>(h), cls, (style & WS_CHILD) ? GetDlgCtrlID(h) : 0, text, int(r.left), int(r.top),
                int(r.right), int(r.bottom), (style & WS_VISIBLE) ? " visible" : " hidden",
                (style & WS_DISABLED) ? " disabled" : "", GetFocus() == h ? " focus" : "",
                GetActiveWindow() == h ? " active" : "", IsIconic(h) ? " minimized" : IsZoomed(h) ? " maximized" : "");
  out << line;
  for (HWND c = GetWindow(h, GW_CHILD); c; c = GetWindow(c, GW_HWNDNEXT)) Tree(c, depth + 1, out);
}

}  // namespace

std::string window_tree(HWND root) {
  std::ostringstream out;
  if (root) {
    Tree(root, 0, out);
  } else {
    for (HWND h = GetTopWindow(nullptr); h; h = GetWindow(h, GW_HWNDNEXT)) Tree(h, 0, out);
  }
  return out.str();
}

}  // namespace kotest
