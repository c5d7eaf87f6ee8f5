// Internals of the X11 presenter, shared by its source files.
//
// Threads: the window system's threads call the Backend methods (create,
// show, move, present ...) and send requests; one reader thread takes every
// X event and turns it into the window system's input (Inject*), posted
// messages, or tasks run on the window's own thread. The reader never waits
// for a window system thread, so the backend can always be shut down.
//
// Locking: m_mutex guards the window table. The window system may call in
// with its own lock held, so window system calls are made before m_mutex is
// taken, never while it is held.
#pragma once

#include <cairo.h>

#include <atomic>
#include <condition_variable>
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "backend/backend.h"
#include "backend/x11.h"
#include "base/handle.h"
#include "ui/input.h"
#include "ui/monitors.h"
#include "ui/user32.h"

#include <X11/Xlib.h>
#include <X11/Xutil.h>

namespace ko::x11 {

// The virtual key of a key, and whether it is an extended key.
struct KeyInfo {
  WORD vk = 0;
  bool extended = false;
};
KeyInfo VirtualKeyOf(KeySym ks, unsigned keycode);
// Whether TranslateMessage makes `ch` from the key `vk` in that modifier state.
bool TranslatesTo(WORD vk, uint32_t ch, bool shift, bool caps, bool ctrl);

// Monitors of the X screen: RandR monitors (else the screen), work areas from
// _NET_WORKAREA, DPI from Xft.dpi (else the screen's size). Coordinates stay
// in X root coordinates; `origin` is the primary monitor's top-left corner.
struct ScreenInfo {
  std::vector<MonitorDesc> monitors;
  POINT origin{0, 0};
};
ScreenInfo ReadScreen(Display* dpy, int screen, bool haveRandr);
// The DPI of an Xft.dpi line in resource text; 0 when there is none.
UINT XftDpi(const std::string& resources);

// Runs fn on thread tid at its next look into its queue (as sent messages
// are handled); false when that thread has no queue.
bool RunOnThread(DWORD tid, std::function<void()> fn);

struct XWin {
  HWND hwnd = nullptr;
  ::Window xid = 0;
  ::Window parent = 0;        // the window manager's frame, or the root
  Pixmap pixmap = 0;          // the presented pixels; the window's background
  int pw = 0, ph = 0;
  RECT rect{};                // window system rectangle (screen coordinates)
  RECT xrect{};               // X geometry last asked for or reported (root coordinates)
  std::deque<RECT> requested; // geometries asked for and not yet reported back
  cairo_region_t* damage = nullptr;
  bool visible = false;       // the window system shows it
  bool mapped = false;
  bool overrideRedirect = false;
  bool iconic = false;
  bool zoomed = false;
  DWORD tid = 0;
  XIC xic = nullptr;          // reader thread only
};

class X11Backend : public Backend {
 public:
  X11Backend() = default;
  ~X11Backend() override;
  bool Open(const char* display, std::string* error);
  void Start();

  const char* Name() const override { return "x11"; }
  void CreateWindow(HWND hwnd, const RECT& rect) override;
  void DestroyWindow(HWND hwnd) override;
  void ShowWindow(HWND hwnd, bool show) override;
  void MoveWindow(HWND hwnd, const RECT& rect) override;
  void SetTitle(HWND hwnd, const std::string& title) override;
  cairo_surface_t* Surface(HWND hwnd) override { return m_mem->Surface(hwnd); }
  void Invalidate(HWND hwnd, const RECT& rect) override;
  void Present(HWND hwnd) override;
  void SetCapture(HWND hwnd) override;
  void SetCursor(HCURSOR cursor) override;
  cairo_surface_t* ScreenOverlay() override { return m_mem->ScreenOverlay(); }
  RECT ScreenRect() override { return m_mem->ScreenRect(); }
  void DisplayChanged(const RECT& virtualScreen) override;

  // Monitors of the X screen to the window system (call on a window system thread).
  void ApplyScreen();
  ::Window XWindowOf(HWND hwnd);
  bool Sync();
  // Hands a caption or border drag to the window manager.
  void StartWmDrag(HWND hwnd, int hit, POINT screen);

  // Clipboard (x11_clipboard.cpp).
  void InitClipboard();
  void ConnectClipboard();
  bool HandleSelectionEvent(XEvent& ev);

 private:
  friend class X11Clipboard;
  struct Atoms;

  void ReaderLoop();
  void Handle(XEvent& ev);
  void OnButton(XButtonEvent& e, bool press);
  void OnKey(XKeyEvent& e, bool press);
  void OnConfigure(XConfigureEvent& e);
  void OnProperty(XPropertyEvent& e);
  void OnClientMessage(XClientMessageEvent& e);
  void OnFocus(XFocusChangeEvent& e, bool in);
  void SyncModifiers(unsigned state, WORD pressing);
  void EnsureIc(XWin& w);
  void Wake();
  void Idle();
  void ScreenChanged();
  void DetectWm();
  void OverlayChanged();
  void ShutdownClipboard();

  // m_mutex held.
  XWin* Find(HWND hwnd);
  XWin* FindX(::Window xid);
  void PresentLocked(XWin& w);
  void SetTitleLocked(XWin& w, const std::string& title);
  void NewPixmap(XWin& w, int width, int height);
  void SendNetWmState(XWin& w, bool add, Atom a1, Atom a2);
  POINT ToScreen(const XWin& w, int x, int y) const {
    return POINT{w.rect.left + x, w.rect.top + y};
  }

  std::unique_ptr<Backend> m_mem = CreateHeadlessBackend();
  Display* m_dpy = nullptr;
  int m_screen = 0;
  ::Window m_root = 0;
  ::Window m_helper = 0;
  Visual* m_visual = nullptr;
  int m_depth = 24;
  Colormap m_colormap = 0;
  GC m_gc = nullptr;
  XIM m_im = nullptr;
  XIMStyle m_imStyle = 0;
  bool m_haveRandr = false;
  int m_randrEvent = 0;
  bool m_haveWm = false;
  bool m_wmMoveResize = false;
  POINT m_origin{0, 0};
  DWORD m_mainTid = 0;
  std::unique_ptr<Atoms> m_atoms;

  std::mutex m_mutex;
  std::map<HWND, XWin> m_wins;
  std::map<::Window, HWND> m_byX;
  std::vector<XIC> m_deadIcs;
  std::map<HCURSOR, Cursor> m_cursors;
  Cursor m_cursor = 0;
  cairo_surface_t* m_overlayShown = nullptr;  // overlay as last presented
  bool m_overlayActive = false;               // something is drawn on the overlay
  std::atomic<bool> m_screenPending{false};

  // Reader thread state.
  std::thread m_reader;
  std::atomic<bool> m_quit{false};
  HWND m_focus = nullptr;
  HWND m_focusLost = nullptr;
  std::set<unsigned> m_keysDown;  // keys passed on as virtual keys

  // Clipboard.
  std::shared_ptr<class X11Clipboard> m_clipboard;
};

X11Backend* Current();

}  // namespace ko::x11
