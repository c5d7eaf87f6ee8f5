// The X11 presenter: top-level windows as X windows, presenting, and X
// events to the window system.
//
// Presenting: each X window has a server-side pixmap as its background; the
// window's damaged surface pixels are put into the pixmap and the window is
// cleared from it, so exposures are repainted by the server alone. The
// screen overlay (XOR layer) is folded into the pixels as they are put.
#include "backend/x11_internal.h"

#include <X11/XKBlib.h>
#include <X11/Xatom.h>
#include <X11/Xcursor/Xcursor.h>
#include <X11/extensions/Xrandr.h>
#include <arpa/inet.h>
#include <unistd.h>

#include <algorithm>
#include <clocale>
#include <cstdio>
#include <cstring>

#include "ui/image.h"

namespace ko::x11 {

namespace {

constexpr long kEventMask = StructureNotifyMask | FocusChangeMask | PropertyChangeMask | ButtonPressMask |
                            ButtonReleaseMask | PointerMotionMask | KeyPressMask | KeyReleaseMask |
                            EnterWindowMask | LeaveWindowMask;

int IgnoreErrors(Display*, XErrorEvent*) { return 0; }

bool SameRect(const RECT& a, const RECT& b) {
  return a.left == b.left && a.top == b.top && a.right == b.right && a.bottom == b.bottom;
}

std::vector<uint32_t> DecodeUtf8(const std::string& s) {
  std::vector<uint32_t> out;
  for (size_t i = 0; i < s.size();) {
    unsigned char c = static_cast<unsigned char>(s[i]);
    int n = c < 0x80 ? 1 : (c >> 5) == 6 ? 2 : (c >> 4) == 14 ? 3 : (c >> 3) == 30 ? 4 : 0;
    if (n == 0 || i + n > s.size()) {
      ++i;
      continue;
    }
    uint32_t cp = n == 1 ? c : c & (0x7F >> n);
    for (int k = 1; k < n; ++k) cp = (cp << 6) | (static_cast<unsigned char>(s[i + k]) & 0x3F);
    out.push_back(cp);
    i += n;
  }
  return out;
}

bool IsUtf8Locale() {
  const char* l = std::setlocale(LC_CTYPE, nullptr);
  if (!l) return false;
  std::string s = l;
  for (auto& c : s) c = char(std::tolower(static_cast<unsigned char>(c)));
  return s.find("utf-8") != std::string::npos || s.find("utf8") != std::string::npos;
}

}  // namespace

struct X11Backend::Atoms {
  Atom wmProtocols, wmDeleteWindow, wmState, netWmPing, netWmName, utf8String, netWmState, netWmStateMaxVert,
      netWmStateMaxHorz, netWmStateModal, netWmWindowType, netWmWindowTypeNormal, netWmWindowTypeDialog,
      motifWmHints, netWmPid, netSupportingWmCheck, netSupported, netWmMoveResize, netWorkarea,
      netCurrentDesktop, resourceManager, wake;
};

X11Backend* Current() { return dynamic_cast<X11Backend*>(&CurrentBackend()); }

// ---- Connection ----

bool X11Backend::Open(const char* display, std::string* error) {
  auto fail = [&](const std::string& why) {
    if (error) *error = why;
    return false;
  };
  XInitThreads();
  m_dpy = XOpenDisplay(display);
  if (!m_dpy) return fail(std::string("cannot open display ") + (display ? display : "(DISPLAY)"));
  XSetErrorHandler(IgnoreErrors);
  m_screen = DefaultScreen(m_dpy);
  m_root = RootWindow(m_dpy, m_screen);
  XVisualInfo vi{};
  if (!XMatchVisualInfo(m_dpy, m_screen, 24, TrueColor, &vi) || vi.red_mask != 0xFF0000 || vi.green_mask != 0xFF00 ||
      vi.blue_mask != 0xFF)
    return fail("the display has no 24-bit TrueColor visual");
  m_visual = vi.visual;
  m_depth = 24;
  m_colormap = m_visual == DefaultVisual(m_dpy, m_screen) ? DefaultColormap(m_dpy, m_screen)
                                                           : XCreateColormap(m_dpy, m_root, m_visual, AllocNone);
  Pixmap probe = XCreatePixmap(m_dpy, m_root, 1, 1, m_depth);
  m_gc = XCreateGC(m_dpy, probe, 0, nullptr);
  XFreePixmap(m_dpy, probe);

  const char* names[] = {"WM_PROTOCOLS", "WM_DELETE_WINDOW", "WM_STATE", "_NET_WM_PING", "_NET_WM_NAME",
                         "UTF8_STRING", "_NET_WM_STATE", "_NET_WM_STATE_MAXIMIZED_VERT",
                         "_NET_WM_STATE_MAXIMIZED_HORZ", "_NET_WM_STATE_MODAL", "_NET_WM_WINDOW_TYPE",
                         "_NET_WM_WINDOW_TYPE_NORMAL", "_NET_WM_WINDOW_TYPE_DIALOG", "_MOTIF_WM_HINTS",
                         "_NET_WM_PID", "_NET_SUPPORTING_WM_CHECK", "_NET_SUPPORTED", "_NET_WM_MOVERESIZE",
                         "_NET_WORKAREA", "_NET_CURRENT_DESKTOP", "RESOURCE_MANAGER", "_KO_WAKE"};
  constexpr int kCount = sizeof(names) / sizeof(names[0]);
  static_assert(kCount * sizeof(Atom) == sizeof(Atoms));
  m_atoms = std::make_unique<Atoms>();
  XInternAtoms(m_dpy, const_cast<char**>(names), kCount, False, reinterpret_cast<Atom*>(m_atoms.get()));

  m_helper = XCreateSimpleWindow(m_dpy, m_root, -10, -10, 1, 1, 0, 0, 0);
  XSelectInput(m_dpy, m_helper, PropertyChangeMask);
  XSelectInput(m_dpy, m_root, PropertyChangeMask);
  XkbSetDetectableAutoRepeat(m_dpy, True, nullptr);
  int randrError = 0;
  m_haveRandr = XRRQueryExtension(m_dpy, &m_randrEvent, &randrError);
  if (m_haveRandr)
    XRRSelectInput(m_dpy, m_root, RRScreenChangeNotifyMask | RRCrtcChangeNotifyMask | RROutputChangeNotifyMask);
  DetectWm();

  // Input methods answer in the locale's encoding; ask in UTF-8.
  std::string oldLocale = std::setlocale(LC_CTYPE, nullptr) ? std::setlocale(LC_CTYPE, nullptr) : "C";
  if (!IsUtf8Locale() && !(std::setlocale(LC_CTYPE, "") && IsUtf8Locale())) std::setlocale(LC_CTYPE, "C.UTF-8");
  if (XSupportsLocale()) {
    XSetLocaleModifiers("");
    m_im = XOpenIM(m_dpy, nullptr, nullptr, nullptr);
    if (!m_im) {
      XSetLocaleModifiers("@im=none");
      m_im = XOpenIM(m_dpy, nullptr, nullptr, nullptr);
    }
  }
  std::setlocale(LC_CTYPE, oldLocale.c_str());
  if (m_im) {
    XIMStyles* styles = nullptr;
    if (!XGetIMValues(m_im, XNQueryInputStyle, &styles, nullptr) && styles) {
      for (XIMStyle want : {XIMStyle(XIMPreeditNothing | XIMStatusNothing), XIMStyle(XIMPreeditNone | XIMStatusNone)}) {
        for (int i = 0; i < styles->count_styles && !m_imStyle; ++i)
          if (styles->supported_styles[i] == want) m_imStyle = want;
      }
      XFree(styles);
    }
    if (!m_imStyle) {
      XCloseIM(m_im);
      m_im = nullptr;
    }
  }
  m_mainTid = CurrentThreadId();
  InitClipboard();
  XFlush(m_dpy);
  return true;
}

void X11Backend::DetectWm() {
  bool wm = false, moveResize = false;
  Atom type;
  int format;
  unsigned long n, after;
  unsigned char* data = nullptr;
  if (XGetWindowProperty(m_dpy, m_root, m_atoms->netSupportingWmCheck, 0, 1, False, XA_WINDOW, &type, &format, &n,
                         &after, &data) == Success &&
      data && n == 1) {
    ::Window check = *reinterpret_cast<::Window*>(data);
    XFree(data);
    data = nullptr;
    if (XGetWindowProperty(m_dpy, check, m_atoms->netSupportingWmCheck, 0, 1, False, XA_WINDOW, &type, &format, &n,
                           &after, &data) == Success &&
        data && n == 1)
      wm = *reinterpret_cast<::Window*>(data) == check;
  }
  if (data) XFree(data);
  data = nullptr;
  if (wm && XGetWindowProperty(m_dpy, m_root, m_atoms->netSupported, 0, 4096, False, XA_ATOM, &type, &format, &n,
                               &after, &data) == Success &&
      data) {
    auto* atoms = reinterpret_cast<Atom*>(data);
    for (unsigned long i = 0; i < n; ++i)
      if (atoms[i] == m_atoms->netWmMoveResize) moveResize = true;
  }
  if (data) XFree(data);
  std::lock_guard<std::mutex> lock(m_mutex);
  m_haveWm = wm;
  m_wmMoveResize = moveResize;
}

void X11Backend::Start() { m_reader = std::thread([this] { ReaderLoop(); }); }

X11Backend::~X11Backend() {
  if (!m_dpy) return;
  if (m_reader.joinable()) {
    m_quit = true;
    Wake();
    m_reader.join();
  }
  ShutdownClipboard();
  for (auto& [h, w] : m_wins) {
    if (w.xic) XDestroyIC(w.xic);
    if (w.xid) XDestroyWindow(m_dpy, w.xid);
    if (w.pixmap) XFreePixmap(m_dpy, w.pixmap);
    if (w.damage) cairo_region_destroy(w.damage);
  }
  for (XIC ic : m_deadIcs) XDestroyIC(ic);
  if (m_im) XCloseIM(m_im);
  for (auto& [h, c] : m_cursors)
    if (c) XFreeCursor(m_dpy, c);
  if (m_helper) XDestroyWindow(m_dpy, m_helper);
  if (m_gc) XFreeGC(m_dpy, m_gc);
  if (m_overlayShown) cairo_surface_destroy(m_overlayShown);
  XCloseDisplay(m_dpy);
}

void X11Backend::Wake() {
  XEvent ev{};
  ev.xclient.type = ClientMessage;
  ev.xclient.window = m_helper;
  ev.xclient.message_type = m_atoms->wake;
  ev.xclient.format = 32;
  XSendEvent(m_dpy, m_helper, False, NoEventMask, &ev);
  XFlush(m_dpy);
}

bool X11Backend::Sync() {
  XSync(m_dpy, False);
  return true;
}

// ---- Window table ----

XWin* X11Backend::Find(HWND hwnd) {
  auto it = m_wins.find(hwnd);
  return it == m_wins.end() ? nullptr : &it->second;
}

XWin* X11Backend::FindX(::Window xid) {
  auto it = m_byX.find(xid);
  return it == m_byX.end() ? nullptr : Find(it->second);
}

::Window X11Backend::XWindowOf(HWND hwnd) {
  std::lock_guard<std::mutex> lock(m_mutex);
  XWin* w = Find(hwnd);
  return w ? w->xid : 0;
}

void X11Backend::NewPixmap(XWin& w, int width, int height) {
  width = std::max(1, width);
  height = std::max(1, height);
  if (w.pixmap) XFreePixmap(m_dpy, w.pixmap);
  w.pixmap = XCreatePixmap(m_dpy, w.xid, width, height, m_depth);
  w.pw = width;
  w.ph = height;
  XSetForeground(m_dpy, m_gc, 0xFFFFFF);
  XFillRectangle(m_dpy, w.pixmap, m_gc, 0, 0, width, height);
  XSetWindowBackgroundPixmap(m_dpy, w.xid, w.pixmap);
  cairo_rectangle_int_t all{0, 0, width, height};
  cairo_region_union_rectangle(w.damage, &all);
}

void X11Backend::SetTitleLocked(XWin& w, const std::string& title) {
  XChangeProperty(m_dpy, w.xid, m_atoms->netWmName, m_atoms->utf8String, 8, PropModeReplace,
                  reinterpret_cast<const unsigned char*>(title.data()), int(title.size()));
  XTextProperty tp{};
  char* list[] = {const_cast<char*>(title.c_str())};
  if (Xutf8TextListToTextProperty(m_dpy, list, 1, XStdICCTextStyle, &tp) >= Success) {
    XSetWMName(m_dpy, w.xid, &tp);
    XFree(tp.value);
  }
}

void X11Backend::CreateWindow(HWND hwnd, const RECT& rect) {
  m_mem->CreateWindow(hwnd, rect);
  char title[1024] = {};
  InternalGetWindowText(hwnd, title, sizeof(title));
  DWORD tid = GetWindowThreadProcessId(hwnd, nullptr);
  std::lock_guard<std::mutex> lock(m_mutex);
  XWin& w = m_wins[hwnd];
  w.hwnd = hwnd;
  w.tid = tid;
  w.rect = rect;
  RECT xr{rect.left + m_origin.x, rect.top + m_origin.y, rect.right + m_origin.x, rect.bottom + m_origin.y};
  int width = std::max<int>(1, rect.right - rect.left), height = std::max<int>(1, rect.bottom - rect.top);
  if (w.xid) {
    XMoveResizeWindow(m_dpy, w.xid, xr.left, xr.top, width, height);
    w.xrect = xr;
    XFlush(m_dpy);
    return;
  }
  if (!w.damage) w.damage = cairo_region_create();
  XSetWindowAttributes a{};
  a.background_pixmap = None;
  a.border_pixel = 0;
  a.colormap = m_colormap;
  a.event_mask = kEventMask;
  a.bit_gravity = NorthWestGravity;
  w.xid = XCreateWindow(m_dpy, m_root, xr.left, xr.top, width, height, 0, m_depth, InputOutput, m_visual,
                        CWBackPixmap | CWBorderPixel | CWColormap | CWEventMask | CWBitGravity, &a);
  w.xrect = xr;
  w.parent = m_root;
  m_byX[w.xid] = hwnd;
  Atom protocols[] = {m_atoms->wmDeleteWindow, m_atoms->netWmPing};
  XSetWMProtocols(m_dpy, w.xid, protocols, 2);
  XClassHint cls{const_cast<char*>("ko"), const_cast<char*>("Ko")};
  XSetClassHint(m_dpy, w.xid, &cls);
  long pid = long(getpid());
  XChangeProperty(m_dpy, w.xid, m_atoms->netWmPid, XA_CARDINAL, 32, PropModeReplace,
                  reinterpret_cast<unsigned char*>(&pid), 1);
  // The window system draws the frame: no decorations from the window manager.
  long motif[5] = {2, 0, 0, 0, 0};
  XChangeProperty(m_dpy, w.xid, m_atoms->motifWmHints, m_atoms->motifWmHints, 32, PropModeReplace,
                  reinterpret_cast<unsigned char*>(motif), 5);
  XSizeHints size{};
  size.flags = USPosition | USSize;
  size.x = xr.left;
  size.y = xr.top;
  size.width = width;
  size.height = height;
  XSetWMNormalHints(m_dpy, w.xid, &size);
  SetTitleLocked(w, title);
  XFlush(m_dpy);
}

void X11Backend::DestroyWindow(HWND hwnd) {
  {
    std::lock_guard<std::mutex> lock(m_mutex);
    auto it = m_wins.find(hwnd);
    if (it != m_wins.end()) {
      XWin& w = it->second;
      if (w.xic) m_deadIcs.push_back(w.xic);  // input contexts are the reader's
      m_byX.erase(w.xid);
      XDestroyWindow(m_dpy, w.xid);
      if (w.pixmap) XFreePixmap(m_dpy, w.pixmap);
      if (w.damage) cairo_region_destroy(w.damage);
      m_wins.erase(it);
      XFlush(m_dpy);
    }
  }
  Wake();
  m_mem->DestroyWindow(hwnd);
}

void X11Backend::ShowWindow(HWND hwnd, bool show) {
  DWORD style = DWORD(GetWindowLong(hwnd, GWL_STYLE));
  HWND owner = GetWindow(hwnd, GW_OWNER);
  HWND ownerTop = owner ? GetAncestor(owner, GA_ROOT) : nullptr;
  bool ownerEnabled = owner && IsWindowEnabled(owner);
  bool iconic = IsIconic(hwnd), zoomed = IsZoomed(hwnd);
  m_mem->ShowWindow(hwnd, show);
  std::lock_guard<std::mutex> lock(m_mutex);
  XWin* w = Find(hwnd);
  if (!w) return;
  w->visible = show;
  if (!show) {
    if (w->mapped) {
      if (w->overrideRedirect) XUnmapWindow(m_dpy, w->xid);
      else XWithdrawWindow(m_dpy, w->xid, m_screen);
      w->mapped = false;
    }
    XFlush(m_dpy);
    return;
  }
  if (w->mapped) return;
  // Pop-ups without a caption (menus, tooltips, drop-downs) are the
  // program's own business; the rest is managed.
  bool overrideRedirect = (style & WS_POPUP) && (style & WS_CAPTION) != WS_CAPTION;
  if (overrideRedirect != w->overrideRedirect) {
    XSetWindowAttributes a{};
    a.override_redirect = overrideRedirect;
    XChangeWindowAttributes(m_dpy, w->xid, CWOverrideRedirect, &a);
    w->overrideRedirect = overrideRedirect;
  }
  if (!overrideRedirect) {
    XWin* ow = ownerTop ? Find(ownerTop) : nullptr;
    if (ow) XSetTransientForHint(m_dpy, w->xid, ow->xid);
    else XDeleteProperty(m_dpy, w->xid, XA_WM_TRANSIENT_FOR);
    Atom type = ow ? m_atoms->netWmWindowTypeDialog : m_atoms->netWmWindowTypeNormal;
    XChangeProperty(m_dpy, w->xid, m_atoms->netWmWindowType, XA_ATOM, 32, PropModeReplace,
                    reinterpret_cast<unsigned char*>(&type), 1);
    std::vector<Atom> state;
    if (ow && !ownerEnabled) state.push_back(m_atoms->netWmStateModal);
    if (zoomed) {
      state.push_back(m_atoms->netWmStateMaxVert);
      state.push_back(m_atoms->netWmStateMaxHorz);
    }
    XChangeProperty(m_dpy, w->xid, m_atoms->netWmState, XA_ATOM, 32, PropModeReplace,
                    reinterpret_cast<unsigned char*>(state.data()), int(state.size()));
    XWMHints hints{};
    hints.flags = InputHint | StateHint;
    hints.input = True;
    hints.initial_state = iconic ? IconicState : NormalState;
    XSetWMHints(m_dpy, w->xid, &hints);
  }
  cairo_surface_t* s = m_mem->Surface(hwnd);
  int sw = s ? cairo_image_surface_get_width(s) : 1, sh = s ? cairo_image_surface_get_height(s) : 1;
  if (!w->pixmap || w->pw != sw || w->ph != sh) NewPixmap(*w, sw, sh);
  PresentLocked(*w);
  if (m_cursor) XDefineCursor(m_dpy, w->xid, m_cursor);
  w->zoomed = zoomed;
  w->iconic = iconic;
  // Without a window manager nobody shows a minimised window.
  if (!(iconic && !m_haveWm)) {
    if (overrideRedirect) XMapRaised(m_dpy, w->xid);
    else XMapWindow(m_dpy, w->xid);
    w->mapped = true;
  }
  XFlush(m_dpy);
}

void X11Backend::MoveWindow(HWND hwnd, const RECT& rect) {
  bool iconic = IsIconic(hwnd), zoomed = IsZoomed(hwnd);
  m_mem->MoveWindow(hwnd, rect);
  std::lock_guard<std::mutex> lock(m_mutex);
  XWin* w = Find(hwnd);
  if (!w) return;
  w->rect = rect;
  if (iconic) {
    if (!w->iconic && w->mapped) {
      if (m_haveWm) {
        XIconifyWindow(m_dpy, w->xid, m_screen);
      } else {
        XUnmapWindow(m_dpy, w->xid);
        w->mapped = false;
      }
    }
    w->iconic = true;
    XFlush(m_dpy);
    return;
  }
  int width = std::max<int>(1, rect.right - rect.left), height = std::max<int>(1, rect.bottom - rect.top);
  if (w->pixmap && (w->pw != width || w->ph != height)) NewPixmap(*w, width, height);
  RECT xr{rect.left + m_origin.x, rect.top + m_origin.y, rect.left + m_origin.x + width, rect.top + m_origin.y + height};
  if (!SameRect(xr, w->xrect)) {
    XMoveResizeWindow(m_dpy, w->xid, xr.left, xr.top, width, height);
    w->xrect = xr;
    if (!w->overrideRedirect) {
      w->requested.push_back(xr);
      if (w->requested.size() > 16) w->requested.pop_front();
    }
  }
  if (w->visible && !w->mapped) {
    XMapWindow(m_dpy, w->xid);
    w->mapped = true;
  } else if (w->iconic && w->visible && m_haveWm) {
    XMapWindow(m_dpy, w->xid);  // back from the window manager's icon
  }
  w->iconic = false;
  if (m_haveWm && !w->overrideRedirect && zoomed != w->zoomed)
    SendNetWmState(*w, zoomed, m_atoms->netWmStateMaxVert, m_atoms->netWmStateMaxHorz);
  w->zoomed = zoomed;
  PresentLocked(*w);
  XFlush(m_dpy);
}

void X11Backend::SendNetWmState(XWin& w, bool add, Atom a1, Atom a2) {
  if (!w.mapped) return;
  XEvent ev{};
  ev.xclient.type = ClientMessage;
  ev.xclient.window = w.xid;
  ev.xclient.message_type = m_atoms->netWmState;
  ev.xclient.format = 32;
  ev.xclient.data.l[0] = add ? 1 : 0;
  ev.xclient.data.l[1] = long(a1);
  ev.xclient.data.l[2] = long(a2);
  ev.xclient.data.l[3] = 1;
  XSendEvent(m_dpy, m_root, False, SubstructureRedirectMask | SubstructureNotifyMask, &ev);
}

void X11Backend::SetTitle(HWND hwnd, const std::string& title) {
  m_mem->SetTitle(hwnd, title);
  std::lock_guard<std::mutex> lock(m_mutex);
  if (XWin* w = Find(hwnd)) {
    SetTitleLocked(*w, title);
    XFlush(m_dpy);
  }
}

// ---- Presenting ----

void X11Backend::Invalidate(HWND hwnd, const RECT& rect) {
  if (!hwnd) {
    OverlayChanged();
    return;
  }
  std::lock_guard<std::mutex> lock(m_mutex);
  XWin* w = Find(hwnd);
  if (!w) return;
  cairo_rectangle_int_t r{rect.left, rect.top, rect.right - rect.left, rect.bottom - rect.top};
  if (r.width > 0 && r.height > 0) cairo_region_union_rectangle(w->damage, &r);
}

void X11Backend::Present(HWND hwnd) {
  if (!hwnd) return;
  std::lock_guard<std::mutex> lock(m_mutex);
  if (XWin* w = Find(hwnd)) {
    PresentLocked(*w);
    XFlush(m_dpy);
  }
}

void X11Backend::PresentLocked(XWin& w) {
  if (!w.pixmap || cairo_region_is_empty(w.damage)) return;
  cairo_surface_t* s = m_mem->Surface(w.hwnd);
  if (!s) return;
  cairo_surface_flush(s);
  int sw = std::min(cairo_image_surface_get_width(s), w.pw);
  int sh = std::min(cairo_image_surface_get_height(s), w.ph);
  int stride = cairo_image_surface_get_stride(s);
  unsigned char* data = cairo_image_surface_get_data(s);
  cairo_rectangle_int_t bounds{0, 0, sw, sh};
  cairo_region_intersect_rectangle(w.damage, &bounds);
  // The overlay, where it is not black, is XORed over the window's pixels.
  cairo_surface_t* overlay = m_overlayActive ? m_mem->ScreenOverlay() : nullptr;
  RECT screen = m_mem->ScreenRect();
  std::vector<uint32_t> mixed;
  int n = cairo_region_num_rectangles(w.damage);
  for (int i = 0; i < n; ++i) {
    cairo_rectangle_int_t r;
    cairo_region_get_rectangle(w.damage, i, &r);
    XImage* img;
    int srcX = r.x, srcY = r.y;
    if (overlay) {
      cairo_surface_flush(overlay);
      mixed.assign(size_t(r.width) * r.height, 0);
      int ow = cairo_image_surface_get_width(overlay), oh = cairo_image_surface_get_height(overlay);
      int ostride = cairo_image_surface_get_stride(overlay);
      unsigned char* od = cairo_image_surface_get_data(overlay);
      for (int y = 0; y < r.height; ++y) {
        auto* src = reinterpret_cast<uint32_t*>(data + size_t(r.y + y) * stride) + r.x;
        uint32_t* dst = &mixed[size_t(y) * r.width];
        int oy = w.rect.top + r.y + y - screen.top;
        for (int x = 0; x < r.width; ++x) {
          int ox = w.rect.left + r.x + x - screen.left;
          uint32_t o = (oy >= 0 && oy < oh && ox >= 0 && ox < ow)
                           ? reinterpret_cast<uint32_t*>(od + size_t(oy) * ostride)[ox]
                           : 0;
          dst[x] = (src[x] ^ o) & 0x00FFFFFFu;
        }
      }
      img = XCreateImage(m_dpy, m_visual, m_depth, ZPixmap, 0, reinterpret_cast<char*>(mixed.data()), r.width,
                         r.height, 32, r.width * 4);
      srcX = srcY = 0;
    } else {
      img = XCreateImage(m_dpy, m_visual, m_depth, ZPixmap, 0, reinterpret_cast<char*>(data), sw, sh, 32, stride);
    }
    if (!img) continue;
    img->byte_order = htonl(1) == 1 ? MSBFirst : LSBFirst;
    XPutImage(m_dpy, w.pixmap, m_gc, img, srcX, srcY, r.x, r.y, r.width, r.height);
    img->data = nullptr;
    XDestroyImage(img);
    if (w.mapped) XClearArea(m_dpy, w.xid, r.x, r.y, r.width, r.height, False);
  }
  cairo_region_destroy(w.damage);
  w.damage = cairo_region_create();
}

void X11Backend::OverlayChanged() {
  cairo_surface_t* overlay = m_mem->ScreenOverlay();
  RECT screen = m_mem->ScreenRect();
  cairo_surface_flush(overlay);
  int ow = cairo_image_surface_get_width(overlay), oh = cairo_image_surface_get_height(overlay);
  int ostride = cairo_image_surface_get_stride(overlay);
  unsigned char* od = cairo_image_surface_get_data(overlay);
  std::lock_guard<std::mutex> lock(m_mutex);
  if (!m_overlayShown || cairo_image_surface_get_width(m_overlayShown) != ow ||
      cairo_image_surface_get_height(m_overlayShown) != oh) {
    if (m_overlayShown) cairo_surface_destroy(m_overlayShown);
    m_overlayShown = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, ow, oh);
    cairo_t* cr = cairo_create(m_overlayShown);
    cairo_set_source_rgb(cr, 0, 0, 0);
    cairo_paint(cr);
    cairo_destroy(cr);
  }
  cairo_surface_flush(m_overlayShown);
  unsigned char* shown = cairo_image_surface_get_data(m_overlayShown);
  int sstride = cairo_image_surface_get_stride(m_overlayShown);
  // The changed box, and whether anything is drawn at all.
  int x0 = ow, y0 = oh, x1 = -1, y1 = -1;
  bool active = false;
  for (int y = 0; y < oh; ++y) {
    auto* a = reinterpret_cast<uint32_t*>(od + size_t(y) * ostride);
    auto* b = reinterpret_cast<uint32_t*>(shown + size_t(y) * sstride);
    for (int x = 0; x < ow; ++x) {
      if (a[x] & 0xFFFFFF) active = true;
      if ((a[x] ^ b[x]) & 0xFFFFFF) {
        x0 = std::min(x0, x);
        x1 = std::max(x1, x);
        y0 = std::min(y0, y);
        y1 = std::max(y1, y);
      }
    }
    std::memcpy(b, a, size_t(ow) * 4);
  }
  cairo_surface_mark_dirty(m_overlayShown);
  m_overlayActive = active;
  if (x1 < 0) return;
  RECT changed{screen.left + x0, screen.top + y0, screen.left + x1 + 1, screen.top + y1 + 1};
  for (auto& [h, w] : m_wins) {
    if (!w.mapped) continue;
    RECT part;
    if (!IntersectRect(&part, &changed, &w.rect)) continue;
    cairo_rectangle_int_t r{part.left - w.rect.left, part.top - w.rect.top, part.right - part.left,
                            part.bottom - part.top};
    cairo_region_union_rectangle(w.damage, &r);
    PresentLocked(w);
  }
  XFlush(m_dpy);
}

void X11Backend::DisplayChanged(const RECT& virtualScreen) {
  m_mem->DisplayChanged(virtualScreen);
  std::lock_guard<std::mutex> lock(m_mutex);
  if (m_overlayShown) {
    cairo_surface_destroy(m_overlayShown);
    m_overlayShown = nullptr;
  }
  m_overlayActive = false;
}

// ---- Pointer ----

void X11Backend::SetCapture(HWND hwnd) {
  HWND top = hwnd ? GetAncestor(hwnd, GA_ROOT) : nullptr;
  std::lock_guard<std::mutex> lock(m_mutex);
  XWin* w = top ? Find(top) : nullptr;
  if (w && w->mapped)
    XGrabPointer(m_dpy, w->xid, True, ButtonPressMask | ButtonReleaseMask | PointerMotionMask | EnterWindowMask |
                                          LeaveWindowMask,
                 GrabModeAsync, GrabModeAsync, None, None, CurrentTime);
  else
    XUngrabPointer(m_dpy, CurrentTime);
  XFlush(m_dpy);
}

void X11Backend::SetCursor(HCURSOR cursor) {
  Cursor xc = 0;
  bool known;
  {
    std::lock_guard<std::mutex> lock(m_mutex);
    auto it = m_cursors.find(cursor);
    known = it != m_cursors.end();
    if (known) xc = it->second;
  }
  if (!known && cursor) {
    int width = 0, height = 0;
    std::vector<uint32_t> argb;
    POINT hot{0, 0};
    if (IconPixels(reinterpret_cast<HICON>(cursor), width, height, argb, &hot) && width > 0 && height > 0 &&
        argb.size() >= size_t(width) * height) {
      std::lock_guard<std::mutex> lock(m_mutex);
      if (XcursorImage* img = XcursorImageCreate(width, height)) {
        img->xhot = std::clamp<int>(hot.x, 0, width - 1);
        img->yhot = std::clamp<int>(hot.y, 0, height - 1);
        std::memcpy(img->pixels, argb.data(), size_t(width) * height * 4);
        xc = XcursorImageLoadCursor(m_dpy, img);
        XcursorImageDestroy(img);
      }
      if (m_cursors.size() > 64) {
        for (auto& [h, c] : m_cursors)
          if (c && c != m_cursor) XFreeCursor(m_dpy, c);
        std::erase_if(m_cursors, [&](auto& e) { return e.second != m_cursor; });
      }
      m_cursors[cursor] = xc;
    }
  }
  std::lock_guard<std::mutex> lock(m_mutex);
  m_cursor = xc;
  for (auto& [h, w] : m_wins) {
    if (xc) XDefineCursor(m_dpy, w.xid, xc);
    else XUndefineCursor(m_dpy, w.xid);
  }
  XFlush(m_dpy);
}

void X11Backend::StartWmDrag(HWND hwnd, int hit, POINT screen) {
  static const struct {
    int hit;
    long dir;
  } kDirs[] = {{HTCAPTION, 8}, {HTTOPLEFT, 0}, {HTTOP, 1},    {HTTOPRIGHT, 2},   {HTRIGHT, 3},
               {HTBOTTOMRIGHT, 4}, {HTBOTTOM, 5}, {HTBOTTOMLEFT, 6}, {HTLEFT, 7}};
  long dir = -1;
  for (auto& d : kDirs)
    if (d.hit == hit) dir = d.dir;
  std::lock_guard<std::mutex> lock(m_mutex);
  XWin* w = Find(hwnd);
  if (!w || dir < 0 || !m_wmMoveResize) return;
  XUngrabPointer(m_dpy, CurrentTime);
  XEvent ev{};
  ev.xclient.type = ClientMessage;
  ev.xclient.window = w->xid;
  ev.xclient.message_type = m_atoms->netWmMoveResize;
  ev.xclient.format = 32;
  ev.xclient.data.l[0] = screen.x + m_origin.x;
  ev.xclient.data.l[1] = screen.y + m_origin.y;
  ev.xclient.data.l[2] = dir;
  ev.xclient.data.l[3] = Button1;
  ev.xclient.data.l[4] = 1;
  XSendEvent(m_dpy, m_root, False, SubstructureRedirectMask | SubstructureNotifyMask, &ev);
  XFlush(m_dpy);
}

// ---- Screen ----

void X11Backend::ApplyScreen() {
  ScreenInfo info = ReadScreen(m_dpy, m_screen, m_haveRandr);
  {
    std::lock_guard<std::mutex> lock(m_mutex);
    m_origin = info.origin;
  }
  SetMonitors(info.monitors);
}

void X11Backend::ScreenChanged() {
  if (m_screenPending.exchange(true)) return;
  bool queued = RunOnThread(m_mainTid, [] {
    if (X11Backend* b = Current()) {
      b->m_screenPending = false;
      b->ApplyScreen();
    }
  });
  if (!queued) m_screenPending = false;
}

// ---- Events ----

void X11Backend::ReaderLoop() {
  for (;;) {
    XEvent ev;
    XNextEvent(m_dpy, &ev);
    if (m_quit) break;
    if (ev.type == KeyPress || ev.type == FocusIn) {
      std::lock_guard<std::mutex> lock(m_mutex);
      if (XWin* w = FindX(ev.xany.window)) EnsureIc(*w);
    }
    if (XFilterEvent(&ev, None)) continue;
    Handle(ev);
    if (!XPending(m_dpy)) Idle();
  }
}

void X11Backend::EnsureIc(XWin& w) {
  if (w.xic || !m_im) return;
  w.xic = XCreateIC(m_im, XNInputStyle, m_imStyle, XNClientWindow, w.xid, XNFocusWindow, w.xid, nullptr);
  if (!w.xic) return;
  unsigned long filter = 0;
  if (!XGetICValues(w.xic, XNFilterEvents, &filter, nullptr) && filter)
    XSelectInput(m_dpy, w.xid, kEventMask | long(filter));
}

void X11Backend::Idle() {
  // Focus left our windows without coming back to another of them.
  if (m_focusLost && !m_focus) {
    HWND lost = m_focusLost;
    DWORD tid = GetWindowThreadProcessId(lost, nullptr);
    if (tid)
      RunOnThread(tid, [] {
        HWND fg = GetForegroundWindow();
        if (fg && GetWindowThreadProcessId(fg, nullptr) == CurrentThreadId()) SetActiveWindow(nullptr);
      });
  }
  m_focusLost = nullptr;
  std::vector<XIC> dead;
  {
    std::lock_guard<std::mutex> lock(m_mutex);
    dead.swap(m_deadIcs);
  }
  for (XIC ic : dead) XDestroyIC(ic);
}

void X11Backend::Handle(XEvent& ev) {
  if (m_haveRandr && (ev.type == m_randrEvent + RRScreenChangeNotify || ev.type == m_randrEvent + RRNotify)) {
    if (ev.type == m_randrEvent + RRScreenChangeNotify) XRRUpdateConfiguration(&ev);
    ScreenChanged();
    return;
  }
  if (HandleSelectionEvent(ev)) return;
  switch (ev.type) {
    case ButtonPress:
    case ButtonRelease:
      OnButton(ev.xbutton, ev.type == ButtonPress);
      break;
    case MotionNotify: {
      XEvent later;
      while (XCheckTypedWindowEvent(m_dpy, ev.xmotion.window, MotionNotify, &later)) ev = later;
      POINT pt;
      {
        std::lock_guard<std::mutex> lock(m_mutex);
        XWin* w = FindX(ev.xmotion.window);
        if (!w) break;
        pt = ToScreen(*w, ev.xmotion.x, ev.xmotion.y);
      }
      InjectMouseMove(pt);
      break;
    }
    case EnterNotify:
    case LeaveNotify: {
      XCrossingEvent& c = ev.xcrossing;
      if (c.mode != NotifyNormal || (ev.type == LeaveNotify && c.detail == NotifyInferior)) break;
      POINT pt;
      {
        std::lock_guard<std::mutex> lock(m_mutex);
        XWin* w = FindX(c.window);
        if (!w) break;
        pt = ev.type == EnterNotify ? ToScreen(*w, c.x, c.y) : POINT{c.x_root - m_origin.x, c.y_root - m_origin.y};
      }
      InjectMouseMove(pt);
      break;
    }
    case KeyPress:
    case KeyRelease:
      OnKey(ev.xkey, ev.type == KeyPress);
      break;
    case FocusIn:
    case FocusOut:
      OnFocus(ev.xfocus, ev.type == FocusIn);
      break;
    case ConfigureNotify:
      OnConfigure(ev.xconfigure);
      break;
    case ReparentNotify: {
      std::lock_guard<std::mutex> lock(m_mutex);
      if (XWin* w = FindX(ev.xreparent.window)) w->parent = ev.xreparent.parent;
      break;
    }
    case PropertyNotify:
      OnProperty(ev.xproperty);
      break;
    case MappingNotify:
      XRefreshKeyboardMapping(&ev.xmapping);
      break;
    case ClientMessage:
      OnClientMessage(ev.xclient);
      break;
  }
}

void X11Backend::SyncModifiers(unsigned state, WORD pressing) {
  static const struct {
    unsigned mask;
    WORD vk;
  } kMods[] = {{ShiftMask, VK_SHIFT}, {ControlMask, VK_CONTROL}, {Mod1Mask, VK_MENU}};
  for (auto& m : kMods) {
    if (m.vk == pressing) continue;
    bool want = (state & m.mask) != 0;
    bool have = GetAsyncKeyState(m.vk) < 0;
    if (want != have) InjectKey(m.vk, want);
  }
}

void X11Backend::OnButton(XButtonEvent& e, bool press) {
  HWND hwnd;
  POINT pt;
  bool managed;
  DWORD tid;
  bool wmDrag;
  {
    std::lock_guard<std::mutex> lock(m_mutex);
    XWin* w = FindX(e.window);
    if (!w) return;
    hwnd = w->hwnd;
    pt = ToScreen(*w, e.x, e.y);
    managed = !w->overrideRedirect;
    tid = w->tid;
    wmDrag = m_haveWm && m_wmMoveResize;
  }
  SyncModifiers(e.state, 0);
  switch (e.button) {
    case Button1: InjectMouseButton(kLeftButton, press, pt); break;
    case Button2: InjectMouseButton(kMiddleButton, press, pt); break;
    case Button3: InjectMouseButton(kRightButton, press, pt); break;
    case 8: InjectMouseButton(kXButton1, press, pt); break;
    case 9: InjectMouseButton(kXButton2, press, pt); break;
    case Button4: if (press) InjectMouseWheel(WHEEL_DELTA, pt); break;
    case Button5: if (press) InjectMouseWheel(-WHEEL_DELTA, pt); break;
    case 6: if (press) InjectMouseWheel(-WHEEL_DELTA, pt, true); break;
    case 7: if (press) InjectMouseWheel(WHEEL_DELTA, pt, true); break;
  }
  if (press && e.button == Button1 && managed && wmDrag) {
    // Caption and border drags go to the window manager, which moves and
    // sizes the window; its ConfigureNotify events bring the result back.
    RunOnThread(tid, [hwnd, pt] {
      if (!IsWindow(hwnd) || IsZoomed(hwnd) || GetAsyncKeyState(VK_LBUTTON) >= 0) return;
      LRESULT hit = SendMessage(hwnd, WM_NCHITTEST, 0, MAKELPARAM(pt.x, pt.y));
      if (hit != HTCAPTION && (hit < HTLEFT || hit > HTBOTTOMRIGHT)) return;
      InjectMouseButton(kLeftButton, false, pt);
      if (X11Backend* b = Current()) b->StartWmDrag(hwnd, int(hit), pt);
    });
  }
}

void X11Backend::OnKey(XKeyEvent& e, bool press) {
  XIC ic;
  {
    std::lock_guard<std::mutex> lock(m_mutex);
    XWin* w = FindX(e.window);
    if (!w) return;
    ic = w->xic;
  }
  // The key's own virtual key: the unshifted symbol of its group (the
  // keypad follows Num Lock).
  KeySym shifted = NoSymbol;
  char latin[32];
  int latinLen = XLookupString(&e, latin, sizeof(latin), &shifted, nullptr);
  int group = (e.state >> 13) & 3;
  KeySym base = XkbKeycodeToKeysym(m_dpy, KeyCode(e.keycode), group, 0);
  if (base == NoSymbol) base = XkbKeycodeToKeysym(m_dpy, KeyCode(e.keycode), 0, 0);
  KeyInfo k = VirtualKeyOf(IsKeypadKey(base) ? shifted : base, e.keycode);
  if (!k.vk && shifted != NoSymbol) k = VirtualKeyOf(shifted, e.keycode);
  SyncModifiers(e.state, k.vk);

  if (!press) {
    // Releases of keys the input method took (or that went down elsewhere) stay out.
    if (m_keysDown.erase(e.keycode) && k.vk) InjectKey(k.vk, false, k.extended);
    return;
  }
  std::string text;
  if (ic) {
    char buf[64];
    KeySym ks = NoSymbol;
    Status status = 0;
    int n = Xutf8LookupString(ic, &e, buf, sizeof(buf), &ks, &status);
    if (status == XBufferOverflow) {
      std::vector<char> big(size_t(n) + 1);
      n = Xutf8LookupString(ic, &e, big.data(), n, &ks, &status);
      if (status == XLookupChars || status == XLookupBoth) text.assign(big.data(), size_t(std::max(n, 0)));
    } else if (status == XLookupChars || status == XLookupBoth) {
      text.assign(buf, size_t(std::max(n, 0)));
    }
  } else {
    for (int i = 0; i < latinLen; ++i) {
      unsigned char c = static_cast<unsigned char>(latin[i]);
      if (c < 0x80) {
        text += char(c);
      } else {
        text += char(0xC0 | (c >> 6));
        text += char(0x80 | (c & 0x3F));
      }
    }
  }
  std::vector<uint32_t> chars = DecodeUtf8(text);
  bool shift = e.state & ShiftMask, caps = e.state & LockMask, ctrl = e.state & ControlMask;
  bool alt = e.state & Mod1Mask;
  if (k.vk && (chars.empty() || alt || (chars.size() == 1 && TranslatesTo(k.vk, chars[0], shift, caps, ctrl)))) {
    InjectKey(k.vk, true, k.extended);
    m_keysDown.insert(e.keycode);
    return;
  }
  // Text the key would not give on a US keyboard, and input method results:
  // characters of their own.
  for (uint32_t c : chars) InjectCharacter(c);
}

void X11Backend::OnFocus(XFocusChangeEvent& e, bool in) {
  if (e.mode == NotifyGrab || e.mode == NotifyUngrab) return;
  if (e.detail == NotifyPointer || e.detail == NotifyPointerRoot || e.detail == NotifyDetailNone) return;
  if (!in && e.detail == NotifyInferior) return;
  HWND hwnd;
  XIC ic;
  DWORD tid;
  {
    std::lock_guard<std::mutex> lock(m_mutex);
    XWin* w = FindX(e.window);
    if (!w) return;
    hwnd = w->hwnd;
    ic = w->xic;
    tid = w->tid;
  }
  if (!in) {
    if (ic) XUnsetICFocus(ic);
    if (m_focus == hwnd) m_focus = nullptr;
    m_focusLost = hwnd;
    return;
  }
  if (ic) XSetICFocus(ic);
  m_focus = hwnd;
  m_focusLost = nullptr;
  RunOnThread(tid, [hwnd] {
    if (!IsWindow(hwnd)) return;
    HWND target = hwnd;
    // A window disabled by its modal dialog hands activation to the dialog.
    if (!IsWindowEnabled(target)) {
      HWND popup = GetLastActivePopup(target);
      if (!popup || popup == target || !IsWindowEnabled(popup) || !IsWindowVisible(popup)) return;
      target = popup;
    }
    if (GetForegroundWindow() != target) SetForegroundWindow(target);
  });
}

void X11Backend::OnConfigure(XConfigureEvent& e) {
  HWND hwnd;
  DWORD tid;
  RECT r;
  {
    std::lock_guard<std::mutex> lock(m_mutex);
    XWin* w = FindX(e.window);
    if (!w || w->overrideRedirect || w->iconic) return;
    int x = e.x, y = e.y;
    if (!e.send_event && w->parent && w->parent != m_root) {
      ::Window child;
      XTranslateCoordinates(m_dpy, w->xid, m_root, 0, 0, &x, &y, &child);
    }
    r = RECT{x, y, x + e.width, y + e.height};
    // Our own requests coming back.
    for (auto it = w->requested.begin(); it != w->requested.end(); ++it) {
      if (SameRect(*it, r)) {
        w->requested.erase(w->requested.begin(), it + 1);
        return;
      }
    }
    if (SameRect(r, w->xrect)) return;
    w->xrect = r;
    hwnd = w->hwnd;
    tid = w->tid;
    OffsetRect(&r, -m_origin.x, -m_origin.y);
  }
  RunOnThread(tid, [hwnd, r] {
    if (IsWindow(hwnd) && !IsIconic(hwnd))
      SetWindowPos(hwnd, nullptr, r.left, r.top, r.right - r.left, r.bottom - r.top, SWP_NOZORDER | SWP_NOACTIVATE);
  });
}

void X11Backend::OnProperty(XPropertyEvent& e) {
  if (e.window == m_root) {
    if (e.atom == m_atoms->netWorkarea || e.atom == m_atoms->resourceManager || e.atom == m_atoms->netCurrentDesktop) {
      ScreenChanged();
    } else if (e.atom == m_atoms->netSupportingWmCheck || e.atom == m_atoms->netSupported) {
      DetectWm();
    }
    return;
  }
  if (e.atom != m_atoms->wmState && e.atom != m_atoms->netWmState) return;
  HWND hwnd;
  {
    std::lock_guard<std::mutex> lock(m_mutex);
    XWin* w = FindX(e.window);
    if (!w || w->overrideRedirect) return;
    hwnd = w->hwnd;
  }
  Atom type;
  int format;
  unsigned long n = 0, after;
  unsigned char* data = nullptr;
  bool iconic = false, maximized = false;
  bool haveWmState = false;
  if (e.atom == m_atoms->wmState) {
    if (XGetWindowProperty(m_dpy, e.window, m_atoms->wmState, 0, 2, False, m_atoms->wmState, &type, &format, &n,
                           &after, &data) == Success &&
        data && n >= 1) {
      haveWmState = true;
      iconic = reinterpret_cast<long*>(data)[0] == IconicState;
    }
  } else if (XGetWindowProperty(m_dpy, e.window, m_atoms->netWmState, 0, 64, False, XA_ATOM, &type, &format, &n,
                                &after, &data) == Success &&
             data) {
    bool vert = false, horz = false;
    for (unsigned long i = 0; i < n; ++i) {
      Atom a = reinterpret_cast<Atom*>(data)[i];
      vert = vert || a == m_atoms->netWmStateMaxVert;
      horz = horz || a == m_atoms->netWmStateMaxHorz;
    }
    maximized = vert && horz;
  }
  if (data) XFree(data);
  UINT command = 0;
  {
    std::lock_guard<std::mutex> lock(m_mutex);
    XWin* w = FindX(e.window);
    if (!w) return;
    if (e.atom == m_atoms->wmState) {
      if (!haveWmState) return;
      if (iconic && !w->iconic) command = SC_MINIMIZE;
      if (!iconic && w->iconic) command = SC_RESTORE;
      w->iconic = iconic;
    } else {
      if (maximized && !w->zoomed) command = SC_MAXIMIZE;
      if (!maximized && w->zoomed && !w->iconic) command = SC_RESTORE;
      w->zoomed = maximized;
    }
  }
  if (command) PostMessage(hwnd, WM_SYSCOMMAND, command, 0);
}

void X11Backend::OnClientMessage(XClientMessageEvent& e) {
  if (e.window == m_helper && e.message_type == m_atoms->wake) return;  // handled when idle
  if (e.message_type != m_atoms->wmProtocols || e.format != 32) return;
  Atom protocol = Atom(e.data.l[0]);
  if (protocol == m_atoms->netWmPing) {
    XEvent reply{};
    reply.xclient = e;
    reply.xclient.window = m_root;
    XSendEvent(m_dpy, m_root, False, SubstructureRedirectMask | SubstructureNotifyMask, &reply);
    XFlush(m_dpy);
    return;
  }
  if (protocol != m_atoms->wmDeleteWindow) return;
  HWND hwnd;
  {
    std::lock_guard<std::mutex> lock(m_mutex);
    XWin* w = FindX(e.window);
    if (!w) return;
    hwnd = w->hwnd;
  }
  // The close button: as the system menu's Close.
  PostMessage(hwnd, WM_SYSCOMMAND, SC_CLOSE, 0);
}

}  // namespace ko::x11

namespace ko {

bool InstallX11Backend(const char* display, std::string* error) {
  auto b = std::make_unique<x11::X11Backend>();
  if (!b->Open(display, error)) return false;
  x11::X11Backend* raw = b.get();
  b->Start();
  SetBackend(std::move(b));
  raw->ConnectClipboard();
  raw->ApplyScreen();
  return true;
}

unsigned long X11WindowOf(HWND hwnd) {
  x11::X11Backend* b = x11::Current();
  return b ? b->XWindowOf(hwnd) : 0;
}

bool X11Sync() {
  x11::X11Backend* b = x11::Current();
  return b && b->Sync();
}

}  // namespace ko
