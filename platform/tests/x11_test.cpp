// The X11 presenter on a virtual X server (Xvfb) started by the tests on a
// free display: real X windows, real X input through XTest, what the server
// shows compared pixel by pixel with the headless backend, and the window
// manager's side of things sent as a window manager sends it. There is no
// window manager on the server, so no decorations: the X window is exactly
// the window's rectangle, frame included.
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "backend/backend.h"
#include "backend/x11.h"
#include "base/handle.h"
#include "base/memory.h"
#include "shell/clipboard.h"
#include "testkit/test_env.h"
#include "testkit/testkit.h"
#include "ui/gdi.h"
#include "ui/image.h"
#include "ui/input.h"
#include "ui/monitors.h"
#include "ui/user32.h"

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/XTest.h>
#include <X11/extensions/Xfixes.h>
#include <X11/keysym.h>

namespace {

constexpr int kButtonId = 101;
constexpr int kCapMs = 20000;  // only guards against hangs

// ---- The virtual X server ----

std::string FindProgram(const char* name) {
  const char* path = std::getenv("PATH");
  std::string dirs = path ? path : "/usr/bin:/bin";
  dirs += ":/usr/bin";
  size_t start = 0;
  while (start <= dirs.size()) {
    size_t end = dirs.find(':', start);
    if (end == std::string::npos) end = dirs.size();
    std::string candidate = dirs.substr(start, end - start) + "/" + name;
    if (access(candidate.c_str(), X_OK) == 0) return candidate;
    start = end + 1;
  }
  return {};
}

struct Xvfb {
  pid_t pid = -1;
  bool missing = false;
  std::string display;
  std::string problem;

  void Start() {
    std::string program = FindProgram("Xvfb");
    if (program.empty()) {
      missing = true;
      problem = "Xvfb is not installed (scripts/setup installs it)";
      return;
    }
    int fds[2];
    if (pipe(fds) != 0) {
      problem = "no pipe";
      return;
    }
    pid = fork();
    if (pid == 0) {
      close(fds[0]);
      int null = open("/dev/null", O_RDWR);
      dup2(null, 0);
      dup2(null, 1);
      dup2(null, 2);
      std::string fd = std::to_string(fds[1]);
      // -displayfd: the server picks a free display number and writes it here.
      execl(program.c_str(), "Xvfb", "-displayfd", fd.c_str(), "-screen", "0", "1920x1080x24", "-dpi", "96",
            "-nolisten", "tcp", "-noreset", static_cast<char*>(nullptr));
      _exit(127);
    }
    close(fds[1]);
    std::string number;
    auto start = std::chrono::steady_clock::now();
    while (number.find('\n') == std::string::npos) {
      auto left = kCapMs - std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - start).count();
      pollfd p{fds[0], POLLIN, 0};
      if (left <= 0 || poll(&p, 1, int(left)) <= 0) break;
      char buf[32];
      ssize_t n = read(fds[0], buf, sizeof(buf));
      if (n <= 0) break;
      number.append(buf, size_t(n));
    }
    close(fds[0]);
    if (number.find('\n') == std::string::npos) {
      problem = "Xvfb did not start";
      Stop();
      return;
    }
    display = ":" + number.substr(0, number.find('\n'));
  }

  void Stop() {
    if (pid > 0) {
      kill(pid, SIGTERM);
      int status;
      waitpid(pid, &status, 0);
    }
    pid = -1;
  }
};

Xvfb g_server;

// ---- A main window with a button ----

struct Scene {
  int clicks = 0;
  bool quitOnDestroy = false;
  bool pressed = false;
  std::vector<uint32_t> chars;
  std::vector<std::pair<WPARAM, bool>> keys;  // key, shift down then
  std::vector<WPARAM> sizes;
  std::vector<UINT> activations;
} g;

LRESULT FrameProc(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp) {
  switch (msg) {
    case WM_COMMAND:
      if (LOWORD(wp) == kButtonId && HIWORD(wp) == BN_CLICKED) ++g.clicks;
      return 0;
    case WM_CHAR:
      g.chars.push_back(uint32_t(wp));
      return 0;
    case WM_KEYDOWN:
      g.keys.emplace_back(wp, GetKeyState(VK_SHIFT) < 0);
      return 0;
    case WM_SIZE:
      g.sizes.push_back(wp);
      return 0;
    case WM_ACTIVATE:
      g.activations.push_back(LOWORD(wp));
      break;
    case WM_PAINT: {
      PAINTSTRUCT ps;
      HDC dc = BeginPaint(hwnd, &ps);
      RECT rc;
      GetClientRect(hwnd, &rc);
      HBRUSH back = CreateSolidBrush(RGB(228, 236, 246));
      FillRect(dc, &rc, back);
      DeleteObject(back);
      SetBkMode(dc, TRANSPARENT);
      RECT text{16, 8, rc.right, 36};
      DrawText(dc, "台積電 2330 成交 1,085.00", -1, &text, DT_LEFT | DT_SINGLELINE);
      EndPaint(hwnd, &ps);
      return 0;
    }
    case WM_DESTROY:
      if (g.quitOnDestroy) PostQuitMessage(0);
      return 0;
  }
  return DefWindowProc(hwnd, msg, wp, lp);
}

LRESULT ButtonProc(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp) {
  switch (msg) {
    case WM_PAINT: {
      PAINTSTRUCT ps;
      HDC dc = BeginPaint(hwnd, &ps);
      RECT rc;
      GetClientRect(hwnd, &rc);
      HBRUSH face = CreateSolidBrush(g.pressed ? RGB(160, 180, 210) : RGB(240, 240, 240));
      FillRect(dc, &rc, face);
      DeleteObject(face);
      HBRUSH edge = CreateSolidBrush(RGB(90, 90, 90));
      FrameRect(dc, &rc, edge);
      DeleteObject(edge);
      SetBkMode(dc, TRANSPARENT);
      DrawText(dc, "下單 Buy", -1, &rc, DT_CENTER | DT_VCENTER | DT_SINGLELINE);
      EndPaint(hwnd, &ps);
      return 0;
    }
    case WM_LBUTTONDOWN:
      SetCapture(hwnd);
      g.pressed = true;
      InvalidateRect(hwnd, nullptr, FALSE);
      return 0;
    case WM_LBUTTONUP:
      if (GetCapture() == hwnd) {
        ReleaseCapture();
        g.pressed = false;
        InvalidateRect(hwnd, nullptr, FALSE);
        RECT rc;
        GetClientRect(hwnd, &rc);
        POINT pt{GET_X_LPARAM(lp), GET_Y_LPARAM(lp)};
        if (PtInRect(&rc, pt))
          SendMessage(GetParent(hwnd), WM_COMMAND, MAKEWPARAM(kButtonId, BN_CLICKED), reinterpret_cast<LPARAM>(hwnd));
      }
      return 0;
  }
  return DefWindowProc(hwnd, msg, wp, lp);
}

// A window that takes double clicks, shows the I-beam and counts the wheel.
struct Pointer {
  std::vector<UINT> buttons;
  std::vector<int> wheel;
} p;

LRESULT PaneProc(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp) {
  switch (msg) {
    case WM_SETCURSOR:
      if (LOWORD(lp) == HTCLIENT) {
        SetCursor(LoadCursor(nullptr, IDC_IBEAM));
        return TRUE;
      }
      break;
    case WM_LBUTTONDOWN:
    case WM_LBUTTONUP:
    case WM_LBUTTONDBLCLK:
      p.buttons.push_back(msg);
      return 0;
    case WM_MOUSEWHEEL:
      p.wheel.push_back(short(HIWORD(wp)));
      return 0;
  }
  return DefWindowProc(hwnd, msg, wp, lp);
}

void RegisterClasses() {
  static bool done = false;
  if (done) return;
  done = true;
  WNDCLASS wc{};
  wc.lpfnWndProc = FrameProc;
  wc.lpszClassName = "X11TestFrame";
  wc.hCursor = LoadCursor(nullptr, IDC_ARROW);
  RegisterClass(&wc);
  wc.lpfnWndProc = ButtonProc;
  wc.lpszClassName = "X11TestButton";
  RegisterClass(&wc);
  wc.lpfnWndProc = PaneProc;
  wc.lpszClassName = "X11TestPane";
  wc.style = CS_DBLCLKS;
  RegisterClass(&wc);
}

HWND MakeFrame(int x, int y, const char* title = "報價 — 台積電") {
  HWND f = CreateWindowEx(0, "X11TestFrame", title, WS_OVERLAPPEDWINDOW | WS_CLIPCHILDREN, x, y, 520, 340, nullptr,
                          nullptr, nullptr, nullptr);
  CreateWindowEx(0, "X11TestButton", "", WS_CHILD | WS_VISIBLE, 40, 60, 140, 36, f,
                 reinterpret_cast<HMENU>(kButtonId), nullptr, nullptr);
  ShowWindow(f, SW_SHOW);
  UpdateWindow(f);
  kotest::pump();
  return f;
}

std::vector<uint32_t> SurfacePixels(HWND top, int* w, int* h) {
  cairo_surface_t* s = ko::CurrentBackend().Surface(top);
  cairo_surface_flush(s);
  *w = cairo_image_surface_get_width(s);
  *h = cairo_image_surface_get_height(s);
  std::vector<uint32_t> out;
  for (int y = 0; y < *h; ++y) {
    auto* row = reinterpret_cast<uint32_t*>(cairo_image_surface_get_data(s) + y * cairo_image_surface_get_stride(s));
    for (int x = 0; x < *w; ++x) out.push_back(row[x] & 0xFFFFFF);
  }
  return out;
}

// ---- The test's own X client ----

class X11Test : public ::testing::Test {
 protected:
  static void SetUpTestSuite() { g_server.Start(); }
  static void TearDownTestSuite() { g_server.Stop(); }

  void SetUp() override {
    if (g_server.missing) GTEST_SKIP() << g_server.problem;
    ASSERT_FALSE(g_server.display.empty()) << g_server.problem;
    m_x = XOpenDisplay(g_server.display.c_str());
    ASSERT_NE(m_x, nullptr);
    m_root = DefaultRootWindow(m_x);
    g = Scene{};
    p = Pointer{};
    RegisterClasses();
    // No cursor chosen yet: a cursor an earlier test chose would count as
    // already shown and never reach the new X11 backend.
    SetCursor(nullptr);
  }

  void TearDown() override {
    if (!m_x) return;
    std::vector<HWND> tops;
    EnumThreadWindows(
        GetCurrentThreadId(),
        [](HWND h, LPARAM list) {
          reinterpret_cast<std::vector<HWND>*>(list)->push_back(h);
          return TRUE;
        },
        reinterpret_cast<LPARAM>(&tops));
    for (HWND h : tops)
      if (IsWindow(h)) DestroyWindow(h);
    kotest::pump();
    ko::SetBackend(ko::CreateHeadlessBackend());
    ko::ResetMonitors();
    ko::ResetInputState();
    XDeleteProperty(m_x, m_root, AtomOf("RESOURCE_MANAGER"));
    XDeleteProperty(m_x, m_root, AtomOf("_NET_WORKAREA"));
    XCloseDisplay(m_x);
  }

  bool Install() {
    std::string error;
    bool ok = ko::InstallX11Backend(g_server.display.c_str(), &error);
    EXPECT_TRUE(ok) << error;
    return ok;
  }

  ::Atom AtomOf(const char* name) { return XInternAtom(m_x, name, False); }

  // What the X server shows in a window, as RGB.
  std::vector<uint32_t> Grab(::Window w, int width, int height) {
    XImage* img = XGetImage(m_x, w, 0, 0, width, height, AllPlanes, ZPixmap);
    std::vector<uint32_t> out;
    if (!img) return out;
    for (int y = 0; y < height; ++y)
      for (int x = 0; x < width; ++x) out.push_back(uint32_t(XGetPixel(img, x, y)) & 0xFFFFFF);
    XDestroyImage(img);
    return out;
  }

  static int Differences(const std::vector<uint32_t>& a, const std::vector<uint32_t>& b) {
    if (a.size() != b.size()) return -1;
    int n = 0;
    for (size_t i = 0; i < a.size(); ++i) n += a[i] != b[i];
    return n;
  }

  std::string Utf8Property(::Window w, const char* name) {
    ::Atom type;
    int format;
    unsigned long n = 0, after;
    unsigned char* data = nullptr;
    std::string out;
    if (XGetWindowProperty(m_x, w, AtomOf(name), 0, 1024, False, AnyPropertyType, &type, &format, &n, &after, &data) ==
            Success &&
        data)
      out.assign(reinterpret_cast<char*>(data), n);
    if (data) XFree(data);
    return out;
  }

  std::vector<::Atom> AtomsProperty(::Window w, const char* name) {
    ::Atom type;
    int format;
    unsigned long n = 0, after;
    unsigned char* data = nullptr;
    std::vector<::Atom> out;
    if (XGetWindowProperty(m_x, w, AtomOf(name), 0, 64, False, AnyPropertyType, &type, &format, &n, &after, &data) ==
            Success &&
        data && format == 32)
      out.assign(reinterpret_cast<::Atom*>(data), reinterpret_cast<::Atom*>(data) + n);
    if (data) XFree(data);
    return out;
  }

  // Waits for an event of the test's own connection.
  bool WaitX(const std::function<bool(XEvent&)>& match) {
    auto start = std::chrono::steady_clock::now();
    for (;;) {
      while (XPending(m_x)) {
        XEvent ev;
        XNextEvent(m_x, &ev);
        if (match(ev)) return true;
      }
      auto left = kCapMs - std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - start).count();
      if (left <= 0) return false;
      pollfd p{ConnectionNumber(m_x), POLLIN, 0};
      poll(&p, 1, int(left));
    }
  }

  // Real pointer moves and clicks at a point of an X window.
  void MoveTo(::Window w, int x, int y) {
    int rx, ry;
    ::Window child;
    XTranslateCoordinates(m_x, w, m_root, x, y, &rx, &ry, &child);
    XTestFakeMotionEvent(m_x, DefaultScreen(m_x), rx, ry, CurrentTime);
    XFlush(m_x);
  }
  void Click(::Window w, int x, int y, unsigned button = 1) {
    MoveTo(w, x, y);
    XTestFakeButtonEvent(m_x, button, True, CurrentTime);
    XTestFakeButtonEvent(m_x, button, False, CurrentTime);
    XFlush(m_x);
  }

  void Key(KeySym ks, bool down) {
    XTestFakeKeyEvent(m_x, XKeysymToKeycode(m_x, ks), down, CurrentTime);
    XFlush(m_x);
  }

  // As a window manager sends it.
  void SendClientMessage(::Window w, ::Atom type, long l0, long l1 = 0) {
    XEvent ev{};
    ev.xclient.type = ClientMessage;
    ev.xclient.window = w;
    ev.xclient.message_type = type;
    ev.xclient.format = 32;
    ev.xclient.data.l[0] = l0;
    ev.xclient.data.l[1] = l1;
    XSendEvent(m_x, w, False, NoEventMask, &ev);
    XFlush(m_x);
  }

  void SetCardinals(::Window w, const char* name, const char* typeName, std::vector<long> values) {
    XChangeProperty(m_x, w, AtomOf(name), AtomOf(typeName), 32, PropModeReplace,
                    reinterpret_cast<unsigned char*>(values.data()), int(values.size()));
    XFlush(m_x);
  }

  void SetAtoms(::Window w, const char* name, std::vector<::Atom> values) {
    XChangeProperty(m_x, w, AtomOf(name), XA_ATOM, 32, PropModeReplace, reinterpret_cast<unsigned char*>(values.data()),
                    int(values.size()));
    XFlush(m_x);
  }

  void SetResources(const std::string& text) {
    XChangeProperty(m_x, m_root, AtomOf("RESOURCE_MANAGER"), XA_STRING, 8, PropModeReplace,
                    reinterpret_cast<const unsigned char*>(text.data()), int(text.size()));
    XFlush(m_x);
  }

  Display* m_x = nullptr;
  ::Window m_root = 0;
};

// Ends a message loop that would otherwise hang.
class LoopGuard {
 public:
  LoopGuard() : m_tid(GetCurrentThreadId()) {
    m_thread = std::thread([this] {
      std::unique_lock<std::mutex> lock(m_mutex);
      if (!m_cv.wait_for(lock, std::chrono::milliseconds(kCapMs), [&] { return m_done; }))
        PostThreadMessage(m_tid, WM_QUIT, 99, 0);
    });
  }
  ~LoopGuard() {
    {
      std::lock_guard<std::mutex> lock(m_mutex);
      m_done = true;
    }
    m_cv.notify_all();
    m_thread.join();
  }

 private:
  DWORD m_tid;
  std::mutex m_mutex;
  std::condition_variable m_cv;
  bool m_done = false;
  std::thread m_thread;
};

TEST_F(X11Test, ButtonClickedByXPointerShowsHeadlessPixelsAndWmCloseEndsTheLoop) {
  // The same window under the headless backend first, as its snapshot.
  HWND frame = MakeFrame(120, 90);
  std::string png = (kotest::KoHome() / "headless-frame.png").string();
  ASSERT_TRUE(kotest::snapshot(frame, png));
  DestroyWindow(frame);
  kotest::pump();
  cairo_surface_t* snap = cairo_image_surface_create_from_png(png.c_str());
  ASSERT_EQ(cairo_surface_status(snap), CAIRO_STATUS_SUCCESS);
  int hw = cairo_image_surface_get_width(snap), hh = cairo_image_surface_get_height(snap);
  std::vector<uint32_t> headless;
  for (int y = 0; y < hh; ++y)
    for (int x = 0; x < hw; ++x)
      headless.push_back(reinterpret_cast<uint32_t*>(cairo_image_surface_get_data(snap) +
                                                     y * cairo_image_surface_get_stride(snap))[x] & 0xFFFFFF);
  cairo_surface_destroy(snap);

  ASSERT_TRUE(Install());
  frame = MakeFrame(120, 90);
  ASSERT_TRUE(ko::X11Sync());
  ::Window xid = ko::X11WindowOf(frame);
  ASSERT_NE(xid, 0u);
  XSelectInput(m_x, xid, StructureNotifyMask);
  RECT wr;
  GetWindowRect(frame, &wr);
  XWindowAttributes at;
  ASSERT_TRUE(XGetWindowAttributes(m_x, xid, &at));
  EXPECT_EQ(at.map_state, IsViewable);
  EXPECT_EQ(at.x, wr.left);
  EXPECT_EQ(at.y, wr.top);
  ASSERT_EQ(at.width, hw);
  ASSERT_EQ(at.height, hh);
  EXPECT_EQ(Utf8Property(xid, "_NET_WM_NAME"), "報價 — 台積電");
  EXPECT_EQ(Differences(Grab(xid, hw, hh), headless), 0);

  // The button's middle, in the X window (the whole window rectangle).
  HWND button = GetDlgItem(frame, kButtonId);
  RECT br;
  GetWindowRect(button, &br);
  Click(xid, (br.left + br.right) / 2 - wr.left, (br.top + br.bottom) / 2 - wr.top);
  ASSERT_TRUE(kotest::pump_until([] { return g.clicks == 1; }, kCapMs));
  kotest::pump();
  ASSERT_TRUE(ko::X11Sync());
  int sw, sh;
  EXPECT_EQ(Differences(Grab(xid, hw, hh), SurfacePixels(frame, &sw, &sh)), 0);

  // The window manager's close: WM_SYSCOMMAND(SC_CLOSE), WM_CLOSE, WM_DESTROY,
  // and the message loop ends with PostQuitMessage's code.
  kotest::MessageRecorder rec({frame});
  g.quitOnDestroy = true;
  SendClientMessage(xid, AtomOf("WM_PROTOCOLS"), long(AtomOf("WM_DELETE_WINDOW")), CurrentTime);
  MSG m{};
  {
    LoopGuard guard;
    while (GetMessage(&m, nullptr, 0, 0)) {
      TranslateMessage(&m);
      DispatchMessage(&m);
    }
  }
  EXPECT_EQ(m.wParam, 0u);
  EXPECT_FALSE(IsWindow(frame));
  std::vector<UINT> want{WM_SYSCOMMAND, WM_CLOSE, WM_DESTROY};
  size_t next = 0;
  for (UINT id : rec.ids())
    if (next < want.size() && id == want[next]) ++next;
  EXPECT_EQ(next, want.size()) << rec.dump();
  EXPECT_TRUE(WaitX([&](XEvent& ev) { return ev.type == DestroyNotify && ev.xdestroywindow.window == xid; }));
}

TEST_F(X11Test, XKeyboardGivesVirtualKeysModifierStateAndText) {
  ASSERT_TRUE(Install());
  HWND a = MakeFrame(60, 60, "A");
  HWND b = MakeFrame(700, 60, "B");
  ASSERT_EQ(GetForegroundWindow(), b);
  ASSERT_TRUE(ko::X11Sync());
  // The X focus (given as a window manager gives it) activates the window.
  XSetInputFocus(m_x, ko::X11WindowOf(a), RevertToParent, CurrentTime);
  XFlush(m_x);
  ASSERT_TRUE(kotest::pump_until([&] { return GetForegroundWindow() == a && GetFocus() == a; }, kCapMs));

  // A key whose symbol no US key gives: a character of its own.
  int minCode, maxCode;
  XDisplayKeycodes(m_x, &minCode, &maxCode);
  KeyCode spare = 0;
  for (int k = maxCode; k >= minCode && !spare; --k) {
    int n;
    KeySym* syms = XGetKeyboardMapping(m_x, KeyCode(k), 1, &n);
    bool empty = true;
    for (int i = 0; i < n; ++i) empty = empty && syms[i] == NoSymbol;
    XFree(syms);
    if (empty) spare = KeyCode(k);
  }
  ASSERT_NE(spare, 0);
  KeySym bao = 0x1000000 + 0x5831;  // 報
  XChangeKeyboardMapping(m_x, spare, 1, &bao, 1);
  XSync(m_x, False);

  Key(XK_a, true);
  Key(XK_a, false);
  Key(XK_Shift_L, true);
  Key(XK_1, true);
  Key(XK_1, false);
  Key(XK_Shift_L, false);
  XTestFakeKeyEvent(m_x, spare, True, CurrentTime);
  XTestFakeKeyEvent(m_x, spare, False, CurrentTime);
  Key(XK_Left, true);
  Key(XK_Left, false);
  XFlush(m_x);
  ASSERT_TRUE(kotest::pump_until([] { return g.chars.size() >= 3 && !g.keys.empty() && g.keys.back().first == VK_LEFT; },
                                 kCapMs));
  EXPECT_EQ(g.chars, (std::vector<uint32_t>{'a', '!', 0x5831}));
  std::vector<std::pair<WPARAM, bool>> keys = g.keys;
  EXPECT_EQ(keys, (std::vector<std::pair<WPARAM, bool>>{
                      {'A', false}, {VK_SHIFT, true}, {'1', true}, {VK_PACKET, false}, {VK_LEFT, false}}));
  EXPECT_GE(GetKeyState(VK_SHIFT), 0);

  KeySym none = NoSymbol;
  XChangeKeyboardMapping(m_x, spare, 1, &none, 1);
  XSync(m_x, False);
}

TEST_F(X11Test, WindowManagerStateMovesAndSizesReachTheWindow) {
  ASSERT_TRUE(Install());
  HWND frame = MakeFrame(100, 100);
  ASSERT_TRUE(ko::X11Sync());
  ::Window xid = ko::X11WindowOf(frame);

  // Moved and sized from outside (a window manager's configure).
  g.sizes.clear();
  XMoveResizeWindow(m_x, xid, 300, 200, 640, 400);
  XFlush(m_x);
  ASSERT_TRUE(kotest::pump_until(
      [&] {
        RECT r;
        GetWindowRect(frame, &r);
        return r.left == 300 && r.top == 200 && r.right == 940 && r.bottom == 600;
      },
      kCapMs));
  EXPECT_EQ(g.sizes, std::vector<WPARAM>{SIZE_RESTORED});
  // The surface follows, and the server shows it.
  kotest::pump();
  ASSERT_TRUE(ko::X11Sync());
  int sw, sh;
  std::vector<uint32_t> pixels = SurfacePixels(frame, &sw, &sh);
  EXPECT_EQ(sw, 640);
  EXPECT_EQ(Differences(Grab(xid, sw, sh), pixels), 0);

  // Minimised and restored through WM_STATE, maximised through _NET_WM_STATE.
  g.sizes.clear();
  SetCardinals(xid, "WM_STATE", "WM_STATE", {IconicState, 0});
  ASSERT_TRUE(kotest::pump_until([&] { return IsIconic(frame) != FALSE; }, kCapMs));
  SetCardinals(xid, "WM_STATE", "WM_STATE", {NormalState, 0});
  ASSERT_TRUE(kotest::pump_until([&] { return !IsIconic(frame); }, kCapMs));
  SetAtoms(xid, "_NET_WM_STATE", {AtomOf("_NET_WM_STATE_MAXIMIZED_VERT"), AtomOf("_NET_WM_STATE_MAXIMIZED_HORZ")});
  ASSERT_TRUE(kotest::pump_until([&] { return IsZoomed(frame) != FALSE; }, kCapMs));
  SetAtoms(xid, "_NET_WM_STATE", {});
  ASSERT_TRUE(kotest::pump_until([&] { return !IsZoomed(frame); }, kCapMs));
  EXPECT_EQ(g.sizes, (std::vector<WPARAM>{SIZE_MINIMIZED, SIZE_RESTORED, SIZE_MAXIMIZED, SIZE_RESTORED}));

  // Minimised by the program with no window manager to show it: unmapped.
  ShowWindow(frame, SW_MINIMIZE);
  kotest::pump();
  ASSERT_TRUE(ko::X11Sync());
  XWindowAttributes at;
  XGetWindowAttributes(m_x, xid, &at);
  EXPECT_EQ(at.map_state, IsUnmapped);
  ShowWindow(frame, SW_RESTORE);
  kotest::pump();
  ASSERT_TRUE(ko::X11Sync());
  XGetWindowAttributes(m_x, xid, &at);
  EXPECT_EQ(at.map_state, IsViewable);
  EXPECT_EQ(at.x, 300);
  EXPECT_EQ(at.width, 640);
}

TEST_F(X11Test, PopupsAreOverrideRedirectAndOwnedDialogsTransient) {
  ASSERT_TRUE(Install());
  HWND frame = MakeFrame(100, 100);
  HWND menu = CreateWindowEx(WS_EX_TOOLWINDOW, "X11TestFrame", "", WS_POPUP | WS_BORDER, 150, 150, 120, 200, frame,
                             nullptr, nullptr, nullptr);
  ShowWindow(menu, SW_SHOWNOACTIVATE);
  HWND dialog = CreateWindowEx(WS_EX_DLGMODALFRAME, "X11TestFrame", "設定", WS_POPUP | WS_CAPTION | WS_SYSMENU, 200,
                               200, 300, 200, frame, nullptr, nullptr, nullptr);
  EnableWindow(frame, FALSE);
  ShowWindow(dialog, SW_SHOW);
  kotest::pump();
  ASSERT_TRUE(ko::X11Sync());
  ::Window fx = ko::X11WindowOf(frame), mx = ko::X11WindowOf(menu), dx = ko::X11WindowOf(dialog);
  XWindowAttributes at;
  XGetWindowAttributes(m_x, mx, &at);
  EXPECT_TRUE(at.override_redirect);
  EXPECT_EQ(at.map_state, IsViewable);
  XGetWindowAttributes(m_x, dx, &at);
  EXPECT_FALSE(at.override_redirect);
  ::Window transientFor = 0;
  ASSERT_TRUE(XGetTransientForHint(m_x, dx, &transientFor));
  EXPECT_EQ(transientFor, fx);
  EXPECT_EQ(AtomsProperty(dx, "_NET_WM_WINDOW_TYPE"), std::vector<::Atom>{AtomOf("_NET_WM_WINDOW_TYPE_DIALOG")});
  EXPECT_EQ(AtomsProperty(dx, "_NET_WM_STATE"), std::vector<::Atom>{AtomOf("_NET_WM_STATE_MODAL")});
  EXPECT_EQ(AtomsProperty(fx, "_NET_WM_WINDOW_TYPE"), std::vector<::Atom>{AtomOf("_NET_WM_WINDOW_TYPE_NORMAL")});
  std::vector<::Atom> protocols = AtomsProperty(fx, "WM_PROTOCOLS");
  EXPECT_NE(std::find(protocols.begin(), protocols.end(), AtomOf("WM_DELETE_WINDOW")), protocols.end());
  // The X focus on the disabled owner goes to its dialog.
  XSetInputFocus(m_x, fx, RevertToParent, CurrentTime);
  XFlush(m_x);
  SetActiveWindow(nullptr);
  ASSERT_TRUE(kotest::pump_until([&] { return GetForegroundWindow() == dialog; }, kCapMs));
  // Hidden: unmapped.
  ShowWindow(menu, SW_HIDE);
  kotest::pump();
  ASSERT_TRUE(ko::X11Sync());
  XGetWindowAttributes(m_x, mx, &at);
  EXPECT_EQ(at.map_state, IsUnmapped);
}

TEST_F(X11Test, MonitorsWorkAreaAndDpiComeFromTheXServer) {
  SetResources("Xft.antialias:\t1\nXft.dpi:\t120\n");
  SetCardinals(m_root, "_NET_WORKAREA", "CARDINAL", {0, 32, 1920, 1048});
  ASSERT_TRUE(Install());
  std::vector<ko::MonitorDesc> mons = ko::GetMonitors();
  ASSERT_EQ(mons.size(), 1u);
  RECT screen{0, 0, 1920, 1080}, work{0, 32, 1920, 1080};
  EXPECT_TRUE(EqualRect(&mons[0].rect, &screen));
  EXPECT_TRUE(EqualRect(&mons[0].work, &work));
  EXPECT_EQ(mons[0].dpi, 120u);
  EXPECT_EQ(GetDpiForSystem(), 120u);
  // Changes on the server reach the window system.
  SetResources("Xft.dpi:\t144\n");
  ASSERT_TRUE(kotest::pump_until([] { return ko::GetMonitors()[0].dpi == 144; }, kCapMs));
}

TEST_F(X11Test, PointerDoubleClicksWheelAndCursor) {
  ASSERT_TRUE(Install());
  HWND pane = CreateWindowEx(0, "X11TestPane", "pane", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 200, 150, 400, 300, nullptr,
                             nullptr, nullptr, nullptr);
  kotest::pump();
  ASSERT_TRUE(ko::X11Sync());
  ::Window xid = ko::X11WindowOf(pane);
  RECT wr, cr;
  GetWindowRect(pane, &wr);
  GetClientRect(pane, &cr);
  POINT mid{(cr.left + cr.right) / 2, (cr.top + cr.bottom) / 2};
  ClientToScreen(pane, &mid);
  int x = mid.x - wr.left, y = mid.y - wr.top;

  // Over the client area the window asks for the I-beam; the server shows
  // the platform's I-beam pixels.
  MoveTo(m_root, 0, 0);
  MoveTo(xid, x, y);
  HCURSOR ibeam = LoadCursor(nullptr, IDC_IBEAM);
  ASSERT_TRUE(kotest::pump_until([&] { return GetCursor() == ibeam; }, kCapMs));
  ASSERT_TRUE(ko::X11Sync());
  int cw = 0, ch = 0;
  std::vector<uint32_t> pixels;
  POINT hot{};
  ASSERT_TRUE(ko::IconPixels(reinterpret_cast<HICON>(ibeam), cw, ch, pixels, &hot));
  XFixesCursorImage* shown = XFixesGetCursorImage(m_x);
  ASSERT_NE(shown, nullptr);
  EXPECT_EQ(int(shown->width), cw);
  EXPECT_EQ(int(shown->height), ch);
  EXPECT_EQ(int(shown->xhot), hot.x);
  EXPECT_EQ(int(shown->yhot), hot.y);
  int same = 0;
  for (int i = 0; i < cw * ch && shown->width == unsigned(cw) && shown->height == unsigned(ch); ++i)
    same += uint32_t(shown->pixels[i]) == pixels[size_t(i)];
  EXPECT_EQ(same, cw * ch);
  XFree(shown);

  // Two clicks in a row: the window system makes the second a double click.
  Click(xid, x, y);
  Click(xid, x, y);
  ASSERT_TRUE(kotest::pump_until([] { return p.buttons.size() >= 4; }, kCapMs));
  EXPECT_EQ(p.buttons, (std::vector<UINT>{WM_LBUTTONDOWN, WM_LBUTTONUP, WM_LBUTTONDBLCLK, WM_LBUTTONUP}));
  // Wheel buttons: a notch away from the user, two towards.
  Click(xid, x, y, 4);
  Click(xid, x, y, 5);
  Click(xid, x, y, 5);
  ASSERT_TRUE(kotest::pump_until([] { return p.wheel.size() >= 3; }, kCapMs));
  EXPECT_EQ(p.wheel, (std::vector<int>{120, -120, -120}));
}

TEST_F(X11Test, ScreenOverlayIsXoredOverTheWindows) {
  ASSERT_TRUE(Install());
  HWND frame = MakeFrame(100, 100);
  ASSERT_TRUE(ko::X11Sync());
  ::Window xid = ko::X11WindowOf(frame);
  int w, h;
  std::vector<uint32_t> plain = SurfacePixels(frame, &w, &h);
  // A tracker's rectangle drawn on the screen DC, across the window's edge.
  HDC screen = GetDC(nullptr);
  PatBlt(screen, 50, 150, 200, 60, DSTINVERT);
  ReleaseDC(nullptr, screen);
  ASSERT_TRUE(ko::X11Sync());
  std::vector<uint32_t> shown = Grab(xid, w, h);
  ASSERT_EQ(shown.size(), plain.size());
  int inverted = 0, other = 0;
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      bool inside = x + 100 >= 50 && x + 100 < 250 && y + 100 >= 150 && y + 100 < 210;
      size_t i = size_t(y) * w + x;
      if (inside) inverted += shown[i] == (plain[i] ^ 0xFFFFFF);
      else other += shown[i] != plain[i];
    }
  EXPECT_EQ(inverted, 150 * 60);
  EXPECT_EQ(other, 0);
  // Drawn again: gone.
  screen = GetDC(nullptr);
  PatBlt(screen, 50, 150, 200, 60, DSTINVERT);
  ReleaseDC(nullptr, screen);
  ASSERT_TRUE(ko::X11Sync());
  EXPECT_EQ(Differences(Grab(xid, w, h), plain), 0);
}

TEST_F(X11Test, ClipboardTextTravelsThroughTheClipboardSelection) {
  ASSERT_TRUE(Install());
  HWND frame = MakeFrame(100, 100);
  ::Window mine = XCreateSimpleWindow(m_x, m_root, 0, 0, 1, 1, 0, 0, 0);
  ::Atom clipboard = AtomOf("CLIPBOARD"), utf8 = AtomOf("UTF8_STRING"), prop = AtomOf("TEST_PASTE");

  // The program copies; another client pastes.
  std::string copied = "台積電\t1,085.00";
  ASSERT_TRUE(OpenClipboard(frame));
  EmptyClipboard();
  HGLOBAL block = GlobalAlloc(GMEM_MOVEABLE, copied.size() + 1);
  std::memcpy(GlobalLock(block), copied.c_str(), copied.size() + 1);
  GlobalUnlock(block);
  SetClipboardData(CF_TEXT, block);
  CloseClipboard();
  ASSERT_TRUE(ko::X11Sync());  // the selection is ours before the other client asks
  XConvertSelection(m_x, clipboard, utf8, prop, mine, CurrentTime);
  XFlush(m_x);
  ASSERT_TRUE(WaitX([&](XEvent& ev) { return ev.type == SelectionNotify && ev.xselection.requestor == mine; }));
  EXPECT_EQ(Utf8Property(mine, "TEST_PASTE"), copied);

  // Another client copies; the program pastes.
  std::string theirs = "鴻海 2317 成交";
  XSetSelectionOwner(m_x, clipboard, mine, CurrentTime);
  XFlush(m_x);
  std::atomic<bool> stop{false};
  std::thread server([&] {
    // Answers selection requests while the program pastes.
    Display* d = m_x;
    while (!stop) {
      while (XPending(d)) {
        XEvent ev;
        XNextEvent(d, &ev);
        if (ev.type != SelectionRequest) continue;
        XSelectionRequestEvent& r = ev.xselectionrequest;
        XEvent reply{};
        reply.xselection.type = SelectionNotify;
        reply.xselection.requestor = r.requestor;
        reply.xselection.selection = r.selection;
        reply.xselection.target = r.target;
        reply.xselection.time = r.time;
        reply.xselection.property = None;
        if (r.target == utf8) {
          XChangeProperty(d, r.requestor, r.property, utf8, 8, PropModeReplace,
                          reinterpret_cast<const unsigned char*>(theirs.data()), int(theirs.size()));
          reply.xselection.property = r.property;
        }
        XSendEvent(d, r.requestor, False, NoEventMask, &reply);
        XFlush(d);
      }
      pollfd p{ConnectionNumber(d), POLLIN, 0};
      poll(&p, 1, 20);
    }
  });
  std::string pasted;
  bool gotIt = kotest::pump_until(
      [&] {
        if (!OpenClipboard(frame)) return false;
        HANDLE h = GetClipboardData(CF_TEXT);
        if (h) pasted = static_cast<const char*>(GlobalLock(h));
        if (h) GlobalUnlock(h);
        CloseClipboard();
        return pasted == theirs;
      },
      kCapMs);
  stop = true;
  server.join();
  EXPECT_TRUE(gotIt) << pasted;
  XDestroyWindow(m_x, mine);
}

}  // namespace
