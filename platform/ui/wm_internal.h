// Internal state of the window manager, shared by its source files.
//
// Locking: the window table and classes are guarded by Lock() (recursive);
// thread queues and timers by ko::WaitLock(). Lock() is always taken before
// WaitLock(), never after, and neither is held while a window procedure runs.
#pragma once

#include <cairo.h>

#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <unordered_map>
#include <vector>

#include "base/handle.h"
#include "ui/dc_target.h"
#include "ui/user32.h"

namespace ko::wm {

std::recursive_mutex& Lock();
using Guard = std::lock_guard<std::recursive_mutex>;

struct WndClass {
  std::string name;
  ATOM atom = 0;
  UINT style = 0;
  WNDPROC proc = nullptr;
  int clsExtra = 0;
  int wndExtra = 0;
  HINSTANCE instance = nullptr;
  HICON icon = nullptr;
  HICON iconSm = nullptr;
  HCURSOR cursor = nullptr;
  HBRUSH background = nullptr;
  std::string menuName;
  ULONG_PTR menuId = 0;  // integer menu resource name
  std::vector<char> extra;
  bool system = false;
};

struct Window {
  HWND hwnd = nullptr;
  DWORD tid = 0;
  std::shared_ptr<WndClass> cls;
  WNDPROC proc = nullptr;
  DWORD style = 0;
  DWORD exStyle = 0;
  HWND parent = nullptr;  // the desktop (or the message root) for top-level windows
  HWND owner = nullptr;
  std::vector<HWND> children;  // z-order, front is the top
  LONG_PTR id = 0;
  LONG_PTR userData = 0;
  HINSTANCE instance = nullptr;
  std::string text;
  RECT rcWindow{};  // in the parent's client coordinates
  RECT rcClient{};  // in the parent's client coordinates
  std::vector<std::pair<std::string, HANDLE>> props;
  std::vector<char> extra;
  void* object = nullptr;  // the permanent CWnd
  HMENU menu = nullptr;    // menu bar of a top-level window
  HICON iconBig = nullptr;
  HICON iconSmall = nullptr;
  RECT rcNormal{};         // restored position while minimised or maximised
  POINT ptMaxPos{-1, -1};
  int dpi = 96;            // top-level windows
  bool hasDpiOverride = false;
  // Painting: the update region is in window coordinates (non-client included).
  cairo_region_t* update = nullptr;
  bool erase = false;
  bool frameDirty = false;
  bool internalPaint = false;
  bool needsPaint = false;  // counted in the thread queue's paintCount
  // Life cycle.
  bool created = false;     // WM_NCCREATE returned
  bool destroying = false;
  bool sentSizeMove = false;
  // An overlapped window gets its first WM_SIZE and WM_MOVE from the first
  // ShowWindow, not from its creation.
  bool needSize = false;
  bool redrawOff = false;   // WM_SETREDRAW FALSE
  bool ncActive = false;    // the frame shows the active state (WM_NCACTIVATE)
  bool isDesktop = false;
  bool isMessageRoot = false;
};

// Window table (Lock() held). Find returns nullptr for unknown or destroyed handles.
Window* Find(HWND hwnd);
Window* Desktop();
HWND DesktopHwnd();
HWND MessageRootHwnd();
bool IsTopLevel(const Window* w);
Window* TopLevelOf(Window* w);
// Visible with all ancestors visible.
bool IsVisibleChain(const Window* w);
// Screen position of a window's client origin and window origin.
POINT ClientOrigin(const Window* w);
POINT WindowOrigin(const Window* w);
RECT ScreenWindowRect(const Window* w);
RECT ScreenClientRect(const Window* w);
// Client rectangle relative to the window's own top-left corner.
RECT ClientInWindow(const Window* w);
std::vector<HWND> AllWindows();
// Deepest visible child of `w` under a screen point, by geometry alone (no
// messages). `skipDisabled` passes over disabled child windows; `excluded`
// lists windows to pass over as if they were not there.
Window* ChildAtPoint(Window* w, POINT screen, bool skipDisabled, const std::vector<HWND>& excluded = {});
// The window under a screen point by hit testing (WM_NCHITTEST, passing
// HTTRANSPARENT on to the windows below), with its hit code in *hit.
HWND HitTestPoint(POINT pt, int* hit);

// Removes a window from the table without messages (its thread ended).
void FreeWindowSilently(HWND hwnd);

// DPI of the monitor a screen rectangle is mostly on.
UINT DpiForScreenRect(const RECT& r);

// The non-client model: frame thickness of a style at a DPI.
RECT NonClientMargins(DWORD style, DWORD exStyle, bool menu, UINT dpi);

// ---- Thread queues ----
struct SentMsg {
  MSG msg{};
  LRESULT result = 0;
  bool done = false;
  bool replied = false;
  bool notify = false;     // SendNotifyMessage: nobody waits
  bool callbackDelivery = false;  // a SendMessageCallback result coming back
  SENDASYNCPROC callback = nullptr;
  ULONG_PTR callbackData = 0;
  DWORD senderTid = 0;
};

struct RawInput {
  enum Kind { Mouse, Key } kind = Mouse;
  UINT message = 0;  // client-area form: WM_MOUSEMOVE, WM_LBUTTONDOWN, ..., WM_MOUSEWHEEL; WM_KEYDOWN/WM_KEYUP
  POINT pt{};        // screen position
  int wheel = 0;
  WORD vk = 0;
  WORD scan = 0;
  bool extended = false;
  uint32_t ch = 0;   // VK_PACKET character
  DWORD time = 0;
  bool altDown = false;
  bool ctrlDown = false;
  bool leaveChecked = false;
  bool synthetic = false;  // generated after a capture change
};

struct Timer {
  HWND hwnd = nullptr;
  UINT_PTR id = 0;
  UINT period = 0;
  TIMERPROC proc = nullptr;
  uint64_t due = 0;
  DWORD tid = 0;
  bool signalled = false;
  std::function<void()> system;  // internal timers run this instead of posting WM_TIMER
};

struct ThreadQueue {
  DWORD tid = 0;
  std::deque<MSG> posted;
  std::deque<std::shared_ptr<SentMsg>> incoming;
  std::deque<RawInput> raw;
  std::deque<MSG> cooked;
  bool quit = false;
  int quitCode = 0;
  DWORD changed = 0;
  int paintCount = 0;
  std::vector<std::shared_ptr<SentMsg>> handling;  // sends from other threads being processed
  MSG current{};
  BYTE keyState[256]{};
  bool alive = true;
  HWND focus = nullptr;
  HWND active = nullptr;
  HWND capture = nullptr;
};

// The calling thread's queue, created on first use.
ThreadQueue& MyQueue();
// Another thread's queue (WaitLock held by the caller); nullptr when it has none.
ThreadQueue* QueueOf(DWORD tid);
// Wakes waiters after a change to a queue (takes WaitLock).
void Wake(DWORD tid, DWORD qsBits);
// Adds or removes a window from its thread's paint count (Lock() held).
void SetNeedsPaint(Window* w, bool needs);
// Posts a message without the IsWindow check (internal use).
bool PostInternal(DWORD tid, const MSG& m);
// Runs a window procedure on the calling thread with the bookkeeping of a send.
LRESULT CallWindowProcOf(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam);
DWORD ThreadOf(HWND hwnd);
// A window of this process (IsWindow also accepts other processes' windows).
bool IsLocalWindow(HWND hwnd);

// Timers (WaitLock held for the *Locked forms).
UINT_PTR AddSystemTimer(HWND hwnd, UINT period, std::function<void()> fn);
void KillSystemTimer(UINT_PTR id);
void KillWindowTimers(HWND hwnd);
// Kills the calling thread's timers that belong to no window.
void KillThreadTimers();
// Earliest due time over all timers; false when there is none.
bool NextTimerDue(uint64_t* due, DWORD tid = 0);
// Earliest due time after `now` over all timers; false when there is none.
bool NextTimerDueAfter(uint64_t now, uint64_t* due, DWORD tid = 0);

// Painting helpers.
void ValidateTree(Window* w);
void InvalidateWindowArea(HWND hwnd, const RECT* rcWindowCoords, bool erase, bool frame, bool children);
// Adds a region (window coordinates, client part only) to a window's update region (Lock() held).
void InvalidateRegionLocked(Window* w, cairo_region_t* area, bool erase, bool children);
// Sends WM_NCPAINT and WM_ERASEBKGND now to the windows of this subtree that need them.
void EraseNow(HWND hwnd, bool children);
// Visible region of a window in its top-level surface's pixels (Lock() held).
cairo_region_t* VisibleRegion(const Window* w, bool client, bool clipChildren, bool clipSiblings);

// Input state on window changes (Lock() not held).
void OnWindowHidden(HWND hwnd);
void OnWindowDestroyed(HWND hwnd);
// Focus and activation internals.
void ActivateWindow(HWND hwnd, int how, bool setFocus);

// Backend notifications for top-level windows (Lock() held or not).
void BackendCreate(HWND hwnd);
void BackendDestroy(HWND hwnd);
void BackendShow(HWND hwnd, bool show);
void BackendMove(HWND hwnd, const RECT& screenRect);
void BackendSetText(HWND hwnd, const std::string& text);
cairo_surface_t* BackendSurface(HWND topLevel);
// The screen overlay as a drawing target.
DrawTarget DisplayTargetNow();
void InstallDisplayTarget();


// Creation hook: called for every new window right after its handle exists,
// before any message (the class library attaches its window object here).
using CreateHookFn = void (*)(HWND hwnd, void* context);
void SetThreadCreateHook(CreateHookFn fn, void* context);

}  // namespace ko::wm
