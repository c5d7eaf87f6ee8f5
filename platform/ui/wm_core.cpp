// Window classes, the window table, creation and destruction, window data,
// relations, coordinates, enumeration and lookup.
#include <strings.h>

#include <algorithm>
#include <atomic>
#include <cstring>
#include <map>

#include "base/cp950.h"
#include "base/module.h"
#include "ipc/atoms.h"
#include "ipc/window_link.h"
#include "ui/wm_internal.h"

namespace ko::wm {
namespace {

struct NoCase {
  bool operator()(const std::string& a, const std::string& b) const { return strcasecmp(a.c_str(), b.c_str()) < 0; }
};

std::unordered_map<uintptr_t, std::unique_ptr<Window>>& Table() {
  static auto* t = new std::unordered_map<uintptr_t, std::unique_ptr<Window>>;
  return *t;
}

std::map<std::string, std::shared_ptr<WndClass>, NoCase>& Classes() {
  static auto* c = new std::map<std::string, std::shared_ptr<WndClass>, NoCase>;
  return *c;
}

// One atom table for class names and registered messages, as the system has.
std::map<std::string, ATOM, NoCase>& Atoms() {
  static auto* a = new std::map<std::string, ATOM, NoCase>;
  return *a;
}
std::map<ATOM, std::string>& AtomNames() {
  static auto* a = new std::map<ATOM, std::string>;
  return *a;
}

uintptr_t g_nextHandle = 0x10010;
HWND g_desktop = nullptr;
HWND g_messageRoot = nullptr;
int g_cascade = 0;

thread_local CreateHookFn t_createHook = nullptr;
thread_local void* t_createContext = nullptr;

ATOM AddAtom(const std::string& name) {
  auto& atoms = Atoms();
  auto it = atoms.find(name);
  if (it != atoms.end()) return it->second;
  ATOM a = ATOM(0xC000 + atoms.size());
  atoms[name] = a;
  AtomNames()[a] = name;
  return a;
}

std::string ClassKey(LPCSTR name) {
  if (!name) return std::string();
  if (IS_INTRESOURCE(name)) {
    auto it = AtomNames().find(ATOM(reinterpret_cast<ULONG_PTR>(name)));
    return it == AtomNames().end() ? std::string() : it->second;
  }
  return name;
}

std::shared_ptr<WndClass> FindClass(LPCSTR name) {
  std::string key = ClassKey(name);
  if (key.empty()) return nullptr;
  auto it = Classes().find(key);
  return it == Classes().end() ? nullptr : it->second;
}

LRESULT DesktopProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
  if (msg == WM_ERASEBKGND || msg == WM_PAINT) return 1;
  return DefWindowProc(hwnd, msg, wParam, lParam);
}

HWND NewHandle() {
  HWND h = reinterpret_cast<HWND>(g_nextHandle);
  g_nextHandle += 2;
  return h;
}

void EnsureRoots() {
  if (g_desktop) return;
  auto cls = std::make_shared<WndClass>();
  cls->name = "#32769";
  cls->atom = AddAtom(cls->name);
  cls->proc = DesktopProc;
  cls->system = true;
  Classes()[cls->name] = cls;
  auto msgCls = std::make_shared<WndClass>();
  msgCls->name = "Message";
  msgCls->atom = AddAtom(msgCls->name);
  msgCls->proc = DefWindowProc;
  msgCls->system = true;
  Classes()[msgCls->name] = msgCls;

  auto d = std::make_unique<Window>();
  d->hwnd = NewHandle();
  d->cls = cls;
  d->proc = cls->proc;
  d->style = WS_POPUP | WS_VISIBLE | WS_CLIPCHILDREN | WS_CLIPSIBLINGS;
  d->isDesktop = true;
  d->created = true;
  d->rcWindow = d->rcClient = RECT{0, 0, GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN)};
  g_desktop = d->hwnd;
  Table()[reinterpret_cast<uintptr_t>(d->hwnd)] = std::move(d);

  auto m = std::make_unique<Window>();
  m->hwnd = NewHandle();
  m->cls = msgCls;
  m->proc = msgCls->proc;
  m->style = WS_POPUP | WS_CLIPCHILDREN | WS_CLIPSIBLINGS;
  m->isMessageRoot = true;
  m->created = true;
  g_messageRoot = m->hwnd;
  Table()[reinterpret_cast<uintptr_t>(m->hwnd)] = std::move(m);
}

void Unlink(Window* w) {
  if (Window* p = Find(w->parent)) {
    auto& c = p->children;
    c.erase(std::remove(c.begin(), c.end(), w->hwnd), c.end());
  }
}

bool IsTopmostWindow(HWND h) {
  Window* w = Find(h);
  return w && (w->exStyle & WS_EX_TOPMOST);
}

// Inserts a window into its parent's z-order. New children go to the bottom
// (creation order is tab order); new top-level windows to the top of their band.
void LinkNew(Window* w) {
  Window* p = Find(w->parent);
  if (!p) return;
  auto& c = p->children;
  if (!IsTopLevel(w)) {
    c.push_back(w->hwnd);
    return;
  }
  if (w->exStyle & WS_EX_TOPMOST) {
    c.insert(c.begin(), w->hwnd);
    return;
  }
  auto it = std::find_if(c.begin(), c.end(), [](HWND h) { return !IsTopmostWindow(h); });
  c.insert(it, w->hwnd);
}

}  // namespace

std::recursive_mutex& Lock() {
  static auto* m = new std::recursive_mutex;
  return *m;
}

Window* Find(HWND hwnd) {
  EnsureRoots();
  if (!hwnd) return nullptr;
  auto& t = Table();
  auto it = t.find(reinterpret_cast<uintptr_t>(hwnd));
  return it == t.end() ? nullptr : it->second.get();
}

Window* Desktop() {
  EnsureRoots();
  return Find(g_desktop);
}

HWND DesktopHwnd() {
  Guard g(Lock());
  EnsureRoots();
  return g_desktop;
}

HWND MessageRootHwnd() {
  Guard g(Lock());
  EnsureRoots();
  return g_messageRoot;
}

bool IsTopLevel(const Window* w) {
  return w && !w->isDesktop && !w->isMessageRoot && (w->parent == g_desktop || w->parent == g_messageRoot);
}

Window* TopLevelOf(Window* w) {
  while (w && !IsTopLevel(w)) {
    if (w->isDesktop || w->isMessageRoot) return nullptr;
    w = Find(w->parent);
  }
  return w;
}

bool IsVisibleChain(const Window* w) {
  while (w) {
    if (w->isDesktop) return true;
    if (w->isMessageRoot) return false;
    if (!(w->style & WS_VISIBLE)) return false;
    w = Find(w->parent);
  }
  return false;
}

POINT ClientOrigin(const Window* w) {
  POINT pt{0, 0};
  while (w && !w->isDesktop && !w->isMessageRoot) {
    pt.x += w->rcClient.left;
    pt.y += w->rcClient.top;
    w = Find(w->parent);
  }
  return pt;
}

POINT WindowOrigin(const Window* w) {
  if (!w || w->isDesktop || w->isMessageRoot) return POINT{0, 0};
  POINT p = ClientOrigin(Find(w->parent));
  return POINT{p.x + w->rcWindow.left, p.y + w->rcWindow.top};
}

RECT ScreenWindowRect(const Window* w) {
  if (w && w->isDesktop) return w->rcWindow;
  POINT o = WindowOrigin(w);
  return RECT{o.x, o.y, o.x + (w->rcWindow.right - w->rcWindow.left), o.y + (w->rcWindow.bottom - w->rcWindow.top)};
}

RECT ScreenClientRect(const Window* w) {
  if (w && w->isDesktop) return w->rcClient;
  POINT o = ClientOrigin(w);
  return RECT{o.x, o.y, o.x + (w->rcClient.right - w->rcClient.left), o.y + (w->rcClient.bottom - w->rcClient.top)};
}

RECT ClientInWindow(const Window* w) {
  return RECT{w->rcClient.left - w->rcWindow.left, w->rcClient.top - w->rcWindow.top,
              w->rcClient.right - w->rcWindow.left, w->rcClient.bottom - w->rcWindow.top};
}

std::vector<HWND> AllWindows() {
  Guard g(Lock());
  std::vector<HWND> out;
  for (auto& [k, w] : Table())
    if (!w->isDesktop && !w->isMessageRoot) out.push_back(w->hwnd);
  return out;
}

bool IsLocalWindow(HWND hwnd) {
  Guard g(Lock());
  return Find(hwnd) != nullptr;
}

DWORD ThreadOf(HWND hwnd) {
  Guard g(Lock());
  Window* w = Find(hwnd);
  return w ? w->tid : 0;
}

void SetThreadCreateHook(CreateHookFn fn, void* context) {
  t_createHook = fn;
  t_createContext = context;
}

void SetDesktopRect(const RECT& rc);
void SetDesktopRect(const RECT& rc) {
  Guard g(Lock());
  Window* d = Desktop();
  d->rcWindow = rc;
  d->rcClient = rc;
}

// Messages sent to a window while it is being torn down.
static void SendDestroyTree(HWND hwnd) {
  SendMessage(hwnd, WM_DESTROY, 0, 0);
  std::vector<HWND> kids;
  {
    Guard g(Lock());
    if (Window* w = Find(hwnd)) kids = w->children;
  }
  for (HWND c : kids)
    if (IsWindow(c)) SendDestroyTree(c);
}

static void FreeWindow(HWND hwnd) {
  KillWindowTimers(hwnd);
  std::unique_ptr<Window> dead;
  {
    Guard g(Lock());
    Window* w = Find(hwnd);
    if (!w) return;
    SetNeedsPaint(w, false);
    Unlink(w);
    if (w->update) cairo_region_destroy(w->update);
    w->update = nullptr;
    // Owned windows outliving their owner (other threads') lose the link.
    for (auto& [k, o] : Table())
      if (o->owner == hwnd) o->owner = nullptr;
    auto it = Table().find(reinterpret_cast<uintptr_t>(hwnd));
    dead = std::move(it->second);
    Table().erase(it);
  }
  OnWindowDestroyed(hwnd);
}

void FreeWindowSilently(HWND hwnd) { FreeWindow(hwnd); }

static void NcDestroyTree(HWND hwnd) {
  std::vector<HWND> kids;
  {
    Guard g(Lock());
    if (Window* w = Find(hwnd)) kids = w->children;
  }
  for (HWND c : kids)
    if (IsWindow(c)) NcDestroyTree(c);
  bool top;
  {
    Guard g(Lock());
    top = IsTopLevel(Find(hwnd));
  }
  SendMessage(hwnd, WM_NCDESTROY, 0, 0);
  if (top) BackendDestroy(hwnd);
  FreeWindow(hwnd);
}

void MarkDestroying(HWND hwnd) {
  Guard g(Lock());
  Window* w = Find(hwnd);
  if (!w) return;
  w->destroying = true;
  for (HWND c : w->children) MarkDestroying(c);
}

}  // namespace ko::wm

using namespace ko::wm;

// ---------------------------------------------------------------------------
// Classes

static ATOM RegisterClassCommon(const WNDCLASSEX& wc) {
  if (!wc.lpszClassName || (!IS_INTRESOURCE(wc.lpszClassName) && !*wc.lpszClassName) || !wc.lpfnWndProc) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return 0;
  }
  Guard g(Lock());
  EnsureRoots();
  std::string name = ClassKey(wc.lpszClassName);
  if (name.empty() || FindClass(name.c_str())) {
    SetLastError(ERROR_CLASS_ALREADY_EXISTS);
    return 0;
  }
  auto cls = std::make_shared<WndClass>();
  cls->name = name;
  cls->atom = AddAtom(name);
  cls->style = wc.style;
  cls->proc = wc.lpfnWndProc;
  cls->clsExtra = std::max(0, wc.cbClsExtra);
  cls->wndExtra = std::max(0, wc.cbWndExtra);
  cls->instance = wc.hInstance;
  cls->icon = wc.hIcon;
  cls->iconSm = wc.hIconSm;
  cls->cursor = wc.hCursor;
  cls->background = wc.hbrBackground;
  if (wc.lpszMenuName) {
    if (IS_INTRESOURCE(wc.lpszMenuName)) cls->menuId = reinterpret_cast<ULONG_PTR>(wc.lpszMenuName);
    else cls->menuName = wc.lpszMenuName;
  }
  cls->extra.assign(size_t(cls->clsExtra), 0);
  Classes()[name] = cls;
  return cls->atom;
}

ATOM RegisterClass(const WNDCLASS* wc) {
  if (!wc) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return 0;
  }
  WNDCLASSEX ex{};
  ex.cbSize = sizeof(ex);
  ex.style = wc->style;
  ex.lpfnWndProc = wc->lpfnWndProc;
  ex.cbClsExtra = wc->cbClsExtra;
  ex.cbWndExtra = wc->cbWndExtra;
  ex.hInstance = wc->hInstance;
  ex.hIcon = wc->hIcon;
  ex.hCursor = wc->hCursor;
  ex.hbrBackground = wc->hbrBackground;
  ex.lpszMenuName = wc->lpszMenuName;
  ex.lpszClassName = wc->lpszClassName;
  return RegisterClassCommon(ex);
}

ATOM RegisterClassEx(const WNDCLASSEX* wc) {
  if (!wc) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return 0;
  }
  return RegisterClassCommon(*wc);
}

BOOL UnregisterClass(LPCSTR className, HINSTANCE) {
  Guard g(Lock());
  auto cls = FindClass(className);
  if (!cls || cls->system) {
    SetLastError(ERROR_CLASS_DOES_NOT_EXIST);
    return FALSE;
  }
  for (auto& [k, w] : Table()) {
    if (w->cls == cls) {
      SetLastError(1412);  // ERROR_CLASS_HAS_WINDOWS
      return FALSE;
    }
  }
  Classes().erase(cls->name);
  return TRUE;
}

BOOL GetClassInfoEx(HINSTANCE, LPCSTR className, WNDCLASSEX* wc) {
  Guard g(Lock());
  auto cls = FindClass(className);
  if (!cls || !wc) {
    SetLastError(ERROR_CLASS_DOES_NOT_EXIST);
    return FALSE;
  }
  wc->style = cls->style;
  wc->lpfnWndProc = cls->proc;
  wc->cbClsExtra = cls->clsExtra;
  wc->cbWndExtra = cls->wndExtra;
  wc->hInstance = cls->instance;
  wc->hIcon = cls->icon;
  wc->hIconSm = cls->iconSm;
  wc->hCursor = cls->cursor;
  wc->hbrBackground = cls->background;
  wc->lpszMenuName = cls->menuId ? reinterpret_cast<LPCSTR>(cls->menuId)
                                 : (cls->menuName.empty() ? nullptr : cls->menuName.c_str());
  wc->lpszClassName = IS_INTRESOURCE(className) ? cls->name.c_str() : className;
  return TRUE;
}

BOOL GetClassInfo(HINSTANCE instance, LPCSTR className, WNDCLASS* wc) {
  WNDCLASSEX ex{};
  if (!wc || !GetClassInfoEx(instance, className, &ex)) return FALSE;
  wc->style = ex.style;
  wc->lpfnWndProc = ex.lpfnWndProc;
  wc->cbClsExtra = ex.cbClsExtra;
  wc->cbWndExtra = ex.cbWndExtra;
  wc->hInstance = ex.hInstance;
  wc->hIcon = ex.hIcon;
  wc->hCursor = ex.hCursor;
  wc->hbrBackground = ex.hbrBackground;
  wc->lpszMenuName = ex.lpszMenuName;
  wc->lpszClassName = ex.lpszClassName;
  return TRUE;
}

int GetClassName(HWND hwnd, LPSTR buffer, int size) {
  Guard g(Lock());
  Window* w = Find(hwnd);
  if (!w || !buffer || size <= 0) {
    SetLastError(w ? ERROR_INVALID_PARAMETER : ERROR_INVALID_WINDOW_HANDLE);
    return 0;
  }
  return int(utf8_copy(buffer, size_t(size), w->cls->name));
}

ULONG_PTR GetClassLongPtr(HWND hwnd, int index) {
  Guard g(Lock());
  Window* w = Find(hwnd);
  if (!w) {
    SetLastError(ERROR_INVALID_WINDOW_HANDLE);
    return 0;
  }
  WndClass& c = *w->cls;
  if (index >= 0) {
    if (size_t(index) + sizeof(LONG_PTR) > c.extra.size()) {
      SetLastError(1413);  // ERROR_INVALID_INDEX
      return 0;
    }
    ULONG_PTR v = 0;
    std::memcpy(&v, c.extra.data() + index, sizeof(v));
    return v;
  }
  switch (index) {
    case GCLP_MENUNAME: return c.menuId ? c.menuId : reinterpret_cast<ULONG_PTR>(c.menuName.c_str());
    case GCLP_HBRBACKGROUND: return reinterpret_cast<ULONG_PTR>(c.background);
    case GCLP_HCURSOR: return reinterpret_cast<ULONG_PTR>(c.cursor);
    case GCLP_HICON: return reinterpret_cast<ULONG_PTR>(c.icon);
    case GCLP_HICONSM: return reinterpret_cast<ULONG_PTR>(c.iconSm);
    case GCLP_HMODULE: return reinterpret_cast<ULONG_PTR>(c.instance);
    case GCL_CBWNDEXTRA: return ULONG_PTR(c.wndExtra);
    case GCL_CBCLSEXTRA: return ULONG_PTR(c.clsExtra);
    case GCLP_WNDPROC: return reinterpret_cast<ULONG_PTR>(c.proc);
    case GCL_STYLE: return c.style;
    case GCW_ATOM: return c.atom;
  }
  SetLastError(1413);
  return 0;
}

DWORD GetClassLong(HWND hwnd, int index) { return DWORD(GetClassLongPtr(hwnd, index)); }
WORD GetClassWord(HWND hwnd, int index) { return WORD(GetClassLongPtr(hwnd, index)); }

ULONG_PTR SetClassLongPtr(HWND hwnd, int index, LONG_PTR value) {
  Guard g(Lock());
  Window* w = Find(hwnd);
  if (!w) {
    SetLastError(ERROR_INVALID_WINDOW_HANDLE);
    return 0;
  }
  ULONG_PTR old = GetClassLongPtr(hwnd, index);
  WndClass& c = *w->cls;
  if (index >= 0) {
    if (size_t(index) + sizeof(LONG_PTR) > c.extra.size()) {
      SetLastError(1413);
      return 0;
    }
    std::memcpy(c.extra.data() + index, &value, sizeof(value));
    return old;
  }
  switch (index) {
    case GCLP_HBRBACKGROUND: c.background = reinterpret_cast<HBRUSH>(value); break;
    case GCLP_HCURSOR: c.cursor = reinterpret_cast<HCURSOR>(value); break;
    case GCLP_HICON: c.icon = reinterpret_cast<HICON>(value); break;
    case GCLP_HICONSM: c.iconSm = reinterpret_cast<HICON>(value); break;
    case GCLP_WNDPROC: c.proc = reinterpret_cast<WNDPROC>(value); break;
    case GCL_STYLE: c.style = UINT(value); break;
    case GCLP_HMODULE: c.instance = reinterpret_cast<HINSTANCE>(value); break;
    default: SetLastError(1413); return 0;
  }
  return old;
}

DWORD SetClassLong(HWND hwnd, int index, LONG value) { return DWORD(SetClassLongPtr(hwnd, index, value)); }

namespace {
std::atomic<bool> g_sessionAtoms{false};
std::map<std::string, UINT, NoCase>& LocalMessages() {
  static auto* m = new std::map<std::string, UINT, NoCase>;
  return *m;
}
}  // namespace

namespace ko {
void EnableSessionAtoms() { g_sessionAtoms = true; }
}  // namespace ko

UINT RegisterWindowMessage(LPCSTR name) {
  if (!name || !*name) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return 0;
  }
  Guard g(Lock());
  auto& local = LocalMessages();
  auto it = local.find(name);
  if (it != local.end()) return it->second;
  // Once the program runs: the same id in every process of the user (the
  // session's atom table). Before (static initialisers) or without that
  // table: an id of this process, given out from the top of the range so
  // the two never meet.
  if (g_sessionAtoms)
    if (UINT id = ko::SessionAtom(name)) return id;
  UINT id = UINT(0xFFFF - local.size());
  local[name] = id;
  return id;
}

// ---------------------------------------------------------------------------
// Creation and destruction

namespace ko::wm {
void MinMaximizeHidden(HWND hwnd, int cmd);
void ApplyCreateVisibility(HWND hwnd, DWORD style);
}  // namespace ko::wm

HWND CreateWindowEx(DWORD exStyle, LPCSTR className, LPCSTR windowName, DWORD style, int x, int y, int width,
                    int height, HWND parent, HMENU menu, HINSTANCE instance, LPVOID param) {
  HWND hwnd;
  CREATESTRUCT cs{};
  {
    Guard g(Lock());
    EnsureRoots();
    auto cls = FindClass(className);
    if (!cls) {
      SetLastError(1407);  // ERROR_CANNOT_FIND_WND_CLASS
      return nullptr;
    }
    Window* parentWin = nullptr;
    HWND owner = nullptr;
    bool messageOnly = parent == HWND_MESSAGE;
    if (style & WS_CHILD) {
      parentWin = messageOnly ? Find(g_messageRoot) : Find(parent);
      if (!parentWin || parentWin->isDesktop) {
        if (!parentWin) {
          SetLastError(1406);  // ERROR_TLW_WITH_WSCHILD
          return nullptr;
        }
      }
    } else {
      parentWin = messageOnly ? Find(g_messageRoot) : Desktop();
      if (parent && !messageOnly) {
        Window* o = Find(parent);
        if (!o) {
          SetLastError(ERROR_INVALID_WINDOW_HANDLE);
          return nullptr;
        }
        o = TopLevelOf(o);
        owner = o ? o->hwnd : nullptr;
      }
      // Top-level windows always clip their siblings; overlapped ones always have a caption.
      style |= WS_CLIPSIBLINGS;
      if (!(style & WS_POPUP)) style |= WS_CAPTION;
    }
    if ((exStyle & WS_EX_DLGMODALFRAME) || ((style & WS_DLGFRAME) && !(style & WS_THICKFRAME)) ||
        (style & WS_THICKFRAME))
      if (!(style & WS_CHILD) || (style & WS_DLGFRAME)) exStyle |= WS_EX_WINDOWEDGE;

    bool topLevel = !(style & WS_CHILD);
    if (topLevel && !(style & WS_POPUP) && !messageOnly) {
      RECT work{0, 0, 1920, 1040};
      SystemParametersInfo(SPI_GETWORKAREA, 0, &work, 0);
      if (x == CW_USEDEFAULT) {
        int step = 26 * (g_cascade++ % 8);
        x = work.left + step;
        y = work.top + step;
      }
      if (width == CW_USEDEFAULT) {
        width = (work.right - work.left) * 3 / 4;
        height = (work.bottom - work.top) * 3 / 4;
      }
    }
    if (x == CW_USEDEFAULT) x = y = 0;
    if (width == CW_USEDEFAULT) width = height = 0;
    if (y == CW_USEDEFAULT) y = 0;
    if (height == CW_USEDEFAULT) height = 0;
    if (width < 0) width = 0;
    if (height < 0) height = 0;

    auto w = std::make_unique<Window>();
    hwnd = NewHandle();
    w->hwnd = hwnd;
    w->tid = ko::CurrentThreadId();
    w->cls = cls;
    w->proc = cls->proc;
    w->style = style & ~WS_VISIBLE;
    w->exStyle = exStyle;
    w->parent = parentWin->hwnd;
    w->owner = owner;
    w->instance = instance;
    if (style & WS_CHILD) w->id = LONG_PTR(reinterpret_cast<ULONG_PTR>(menu));
    else w->menu = menu;
    w->rcWindow = RECT{x, y, x + width, y + height};
    w->rcClient = w->rcWindow;
    w->rcNormal = topLevel ? w->rcWindow : RECT{};
    w->extra.assign(size_t(cls->wndExtra), 0);
    if (topLevel) {
      w->dpi = int(messageOnly ? GetDpiForSystem() : DpiForScreenRect(w->rcWindow));
    } else if (Window* t = TopLevelOf(parentWin)) {
      w->dpi = t->dpi;
    }
    Table()[reinterpret_cast<uintptr_t>(hwnd)] = std::move(w);

    cs.lpCreateParams = param;
    cs.hInstance = instance;
    cs.hMenu = menu;
    cs.hwndParent = (style & WS_CHILD) ? parentWin->hwnd : owner;
    cs.cx = width;
    cs.cy = height;
    cs.x = x;
    cs.y = y;
    cs.style = LONG(style);
    cs.lpszName = windowName;
    cs.lpszClass = className;
    cs.dwExStyle = exStyle;
  }
  MyQueue();
  if (t_createHook) t_createHook(hwnd, t_createContext);

  bool topLevel = !(style & WS_CHILD);
  bool resizable = (style & WS_THICKFRAME) || !(style & (WS_POPUP | WS_CHILD));
  if (resizable) {
    MINMAXINFO mmi{};
    RECT work{0, 0, 1920, 1040};
    SystemParametersInfo(SPI_GETWORKAREA, 0, &work, 0);
    RECT m = NonClientMargins(style, exStyle, false, GetDpiForSystem());
    mmi.ptMaxSize = POINT{work.right - work.left + m.left + m.right, work.bottom - work.top + m.top + m.bottom};
    mmi.ptMaxPosition = POINT{-m.left, -m.top};
    mmi.ptMinTrackSize = POINT{GetSystemMetrics(SM_CXMINTRACK), GetSystemMetrics(SM_CYMINTRACK)};
    mmi.ptMaxTrackSize = POINT{GetSystemMetrics(SM_CXMAXTRACK), GetSystemMetrics(SM_CYMAXTRACK)};
    SendMessage(hwnd, WM_GETMINMAXINFO, 0, reinterpret_cast<LPARAM>(&mmi));
    int cx = std::clamp<int>(cs.cx, std::min(mmi.ptMinTrackSize.x, mmi.ptMaxTrackSize.x), mmi.ptMaxTrackSize.x);
    int cy = std::clamp<int>(cs.cy, std::min(mmi.ptMinTrackSize.y, mmi.ptMaxTrackSize.y), mmi.ptMaxTrackSize.y);
    if (topLevel && (style & WS_CAPTION) == WS_CAPTION && !(style & WS_POPUP)) {
      cs.cx = cx;
      cs.cy = cy;
      Guard g(Lock());
      if (Window* w = Find(hwnd)) {
        w->rcWindow.right = w->rcWindow.left + cx;
        w->rcWindow.bottom = w->rcWindow.top + cy;
        w->rcClient = w->rcWindow;
        w->rcNormal = w->rcWindow;
      }
    }
  }

  LRESULT ok = SendMessage(hwnd, WM_NCCREATE, 0, reinterpret_cast<LPARAM>(&cs));
  if (!ok || !IsWindow(hwnd)) {
    if (IsWindow(hwnd)) {
      SendMessage(hwnd, WM_NCDESTROY, 0, 0);
      FreeWindow(hwnd);
    }
    SetLastError(1400);
    return nullptr;
  }
  {
    Guard g(Lock());
    Window* w = Find(hwnd);
    if (!w) return nullptr;
    w->created = true;
    LinkNew(w);
  }
  RECT rc;
  {
    Guard g(Lock());
    rc = Find(hwnd)->rcWindow;
  }
  SendMessage(hwnd, WM_NCCALCSIZE, FALSE, reinterpret_cast<LPARAM>(&rc));
  {
    Guard g(Lock());
    Window* w = Find(hwnd);
    if (!w) return nullptr;
    // The client area stays inside the window.
    rc.left = std::clamp(rc.left, w->rcWindow.left, w->rcWindow.right);
    rc.top = std::clamp(rc.top, w->rcWindow.top, w->rcWindow.bottom);
    rc.right = std::clamp(rc.right, rc.left, w->rcWindow.right);
    rc.bottom = std::clamp(rc.bottom, rc.top, w->rcWindow.bottom);
    w->rcClient = rc;
    if (IsTopLevel(w) && !w->isMessageRoot && w->parent == g_desktop) BackendCreate(hwnd);
  }

  if (SendMessage(hwnd, WM_CREATE, 0, reinterpret_cast<LPARAM>(&cs)) == -1) {
    if (IsWindow(hwnd)) DestroyWindow(hwnd);
    SetLastError(1400);
    return nullptr;
  }
  if (!IsWindow(hwnd)) return nullptr;

  bool sendSize;
  RECT client;
  {
    Guard g(Lock());
    Window* w = Find(hwnd);
    if (!(style & (WS_CHILD | WS_POPUP))) {
      // Overlapped: the size and place follow at the first ShowWindow.
      w->needSize = true;
      sendSize = false;
    } else {
      sendSize = !w->sentSizeMove;
      w->sentSizeMove = true;
    }
    client = w->rcClient;
  }
  if (sendSize) {
    SendMessage(hwnd, WM_SIZE, SIZE_RESTORED, MAKELPARAM(client.right - client.left, client.bottom - client.top));
    SendMessage(hwnd, WM_MOVE, 0, MAKELPARAM(client.left, client.top));
  }
  if (!IsWindow(hwnd)) return nullptr;

  if ((style & WS_CHILD) && !(exStyle & WS_EX_NOPARENTNOTIFY)) {
    HWND cur = hwnd;
    for (;;) {
      HWND p;
      bool goOn;
      {
        Guard g(Lock());
        Window* w = Find(cur);
        if (!w || !(w->style & WS_CHILD) || (w->exStyle & WS_EX_NOPARENTNOTIFY)) break;
        p = w->parent;
        Window* pw = Find(p);
        goOn = pw && !pw->isDesktop && !pw->isMessageRoot;
        if (!goOn) break;
      }
      LONG_PTR id;
      {
        Guard g(Lock());
        Window* w = Find(hwnd);
        id = w ? w->id : 0;
      }
      SendMessage(p, WM_PARENTNOTIFY, MAKEWPARAM(WM_CREATE, id), reinterpret_cast<LPARAM>(hwnd));
      cur = p;
    }
  }
  if (!IsWindow(hwnd)) return nullptr;
  ApplyCreateVisibility(hwnd, style);
  return IsWindow(hwnd) ? hwnd : nullptr;
}

HWND CreateWindow(LPCSTR className, LPCSTR windowName, DWORD style, int x, int y, int width, int height,
                  HWND parent, HMENU menu, HINSTANCE instance, LPVOID param) {
  return CreateWindowEx(0, className, windowName, style, x, y, width, height, parent, menu, instance, param);
}

BOOL DestroyWindow(HWND hwnd) {
  bool child;
  bool visible;
  {
    Guard g(Lock());
    Window* w = Find(hwnd);
    if (!w || w->isDesktop || w->isMessageRoot) {
      SetLastError(ERROR_INVALID_WINDOW_HANDLE);
      return FALSE;
    }
    if (w->tid != ko::CurrentThreadId()) {
      SetLastError(ERROR_ACCESS_DENIED);
      return FALSE;
    }
    if (w->destroying) return TRUE;
    child = (w->style & WS_CHILD) != 0;
    visible = (w->style & WS_VISIBLE) != 0;
  }
  if (child) {
    HWND cur = hwnd;
    for (;;) {
      HWND p;
      LONG_PTR id;
      {
        Guard g(Lock());
        Window* w = Find(cur);
        if (!w || !(w->style & WS_CHILD) || (w->exStyle & WS_EX_NOPARENTNOTIFY)) break;
        p = w->parent;
        Window* pw = Find(p);
        if (!pw || pw->isDesktop || pw->isMessageRoot) break;
        Window* self = Find(hwnd);
        id = self ? self->id : 0;
      }
      SendMessage(p, WM_PARENTNOTIFY, MAKEWPARAM(WM_DESTROY, id), reinterpret_cast<LPARAM>(hwnd));
      cur = p;
    }
    if (!IsWindow(hwnd)) return TRUE;
  }
  MarkDestroying(hwnd);
  if (visible) {
    if (child) ShowWindow(hwnd, SW_HIDE);
    else SetWindowPos(hwnd, nullptr, 0, 0, 0, 0, SWP_HIDEWINDOW | SWP_NOACTIVATE | SWP_NOZORDER | SWP_NOMOVE | SWP_NOSIZE);
  }
  if (!IsWindow(hwnd)) return TRUE;
  // Owned windows go first.
  if (!child) {
    std::vector<HWND> owned;
    {
      Guard g(Lock());
      for (auto& [k, w] : Table())
        if (w->owner == hwnd && w->tid == ko::CurrentThreadId() && !w->destroying) owned.push_back(w->hwnd);
    }
    for (HWND o : owned)
      if (IsWindow(o)) DestroyWindow(o);
  }
  OnWindowHidden(hwnd);
  SendDestroyTree(hwnd);
  if (!IsWindow(hwnd)) return TRUE;
  NcDestroyTree(hwnd);
  return TRUE;
}

BOOL IsWindow(HWND hwnd) {
  {
    Guard g(Lock());
    if (Find(hwnd)) return TRUE;
  }
  return hwnd && ko::IsRemoteWindow(hwnd);
}

BOOL IsWindowVisible(HWND hwnd) {
  Guard g(Lock());
  Window* w = Find(hwnd);
  return w && IsVisibleChain(w);
}

BOOL IsWindowEnabled(HWND hwnd) {
  Guard g(Lock());
  Window* w = Find(hwnd);
  return w && !(w->style & WS_DISABLED);
}

BOOL IsIconic(HWND hwnd) {
  Guard g(Lock());
  Window* w = Find(hwnd);
  return w && (w->style & WS_MINIMIZE);
}

BOOL IsZoomed(HWND hwnd) {
  Guard g(Lock());
  Window* w = Find(hwnd);
  return w && (w->style & WS_MAXIMIZE);
}

BOOL IsChild(HWND parent, HWND hwnd) {
  Guard g(Lock());
  Window* w = Find(hwnd);
  while (w && (w->style & WS_CHILD)) {
    if (w->parent == parent) return TRUE;
    w = Find(w->parent);
  }
  return FALSE;
}

BOOL IsWindowUnicode(HWND) { return FALSE; }

DWORD GetWindowThreadProcessId(HWND hwnd, LPDWORD processId) {
  Guard g(Lock());
  Window* w = Find(hwnd);
  if (!w && hwnd && ko::IsRemoteWindow(hwnd)) {
    if (processId) *processId = ko::RemoteWindowProcessId(hwnd);
    return 0;
  }
  if (!w) {
    SetLastError(ERROR_INVALID_WINDOW_HANDLE);
    return 0;
  }
  if (processId) *processId = DWORD(getpid());
  return w->isDesktop || w->isMessageRoot ? 0 : w->tid;
}

// ---------------------------------------------------------------------------
// Window data

namespace ko::wm {
void ApplyStyleChange(HWND hwnd, int index, DWORD oldStyle, DWORD newStyle);
}

LONG_PTR GetWindowLongPtr(HWND hwnd, int index) {
  Guard g(Lock());
  Window* w = Find(hwnd);
  if (!w) {
    SetLastError(ERROR_INVALID_WINDOW_HANDLE);
    return 0;
  }
  if (index >= 0) {
    if (size_t(index) + sizeof(LONG_PTR) > w->extra.size()) {
      if (size_t(index) + sizeof(LONG) <= w->extra.size()) {
        LONG v = 0;
        std::memcpy(&v, w->extra.data() + index, sizeof(v));
        return v;
      }
      SetLastError(1413);
      return 0;
    }
    LONG_PTR v = 0;
    std::memcpy(&v, w->extra.data() + index, sizeof(v));
    return v;
  }
  switch (index) {
    case GWLP_WNDPROC: return reinterpret_cast<LONG_PTR>(w->proc);
    case GWLP_HINSTANCE: return reinterpret_cast<LONG_PTR>(w->instance);
    case GWLP_HWNDPARENT:
      return reinterpret_cast<LONG_PTR>((w->style & WS_CHILD) ? w->parent : w->owner);
    case GWL_STYLE: return LONG_PTR(LONG(w->style));
    case GWL_EXSTYLE: return LONG_PTR(LONG(w->exStyle));
    case GWLP_USERDATA: return w->userData;
    case GWLP_ID: return w->id;
  }
  SetLastError(1413);
  return 0;
}

LONG GetWindowLong(HWND hwnd, int index) { return LONG(GetWindowLongPtr(hwnd, index)); }
WORD GetWindowWord(HWND hwnd, int index) { return WORD(GetWindowLongPtr(hwnd, index)); }

LONG_PTR SetWindowLongPtr(HWND hwnd, int index, LONG_PTR value) {
  DWORD oldStyle = 0, newStyle = 0;
  LONG_PTR old = 0;
  {
    Guard g(Lock());
    Window* w = Find(hwnd);
    if (!w) {
      SetLastError(ERROR_INVALID_WINDOW_HANDLE);
      return 0;
    }
    if (index >= 0) {
      if (size_t(index) + sizeof(LONG) > w->extra.size()) {
        SetLastError(1413);
        return 0;
      }
      size_t n = std::min(sizeof(LONG_PTR), w->extra.size() - size_t(index));
      std::memcpy(&old, w->extra.data() + index, n);
      std::memcpy(w->extra.data() + index, &value, n);
      return old;
    }
    switch (index) {
      case GWLP_WNDPROC:
        old = reinterpret_cast<LONG_PTR>(w->proc);
        w->proc = reinterpret_cast<WNDPROC>(value);
        return old;
      case GWLP_HINSTANCE:
        old = reinterpret_cast<LONG_PTR>(w->instance);
        w->instance = reinterpret_cast<HINSTANCE>(value);
        return old;
      case GWLP_USERDATA:
        old = w->userData;
        w->userData = value;
        return old;
      case GWLP_ID:
        old = w->id;
        w->id = value;
        return old;
      case GWLP_HWNDPARENT:
        if (w->style & WS_CHILD) break;
        old = reinterpret_cast<LONG_PTR>(w->owner);
        w->owner = reinterpret_cast<HWND>(value);
        return old;
      case GWL_STYLE:
      case GWL_EXSTYLE:
        oldStyle = index == GWL_STYLE ? w->style : w->exStyle;
        newStyle = DWORD(value);
        break;
      default:
        SetLastError(1413);
        return 0;
    }
  }
  if (index == GWL_STYLE || index == GWL_EXSTYLE) {
    STYLESTRUCT ss{oldStyle, newStyle};
    SendMessage(hwnd, WM_STYLECHANGING, WPARAM(index), reinterpret_cast<LPARAM>(&ss));
    {
      Guard g(Lock());
      Window* w = Find(hwnd);
      if (!w) return 0;
      if (index == GWL_STYLE) {
        // WS_CHILD cannot be toggled this way once the window exists.
        w->style = (ss.styleNew & ~DWORD(WS_CHILD)) | (w->style & WS_CHILD);
        ss.styleNew = w->style;
      } else {
        w->exStyle = ss.styleNew;
      }
    }
    ApplyStyleChange(hwnd, index, oldStyle, ss.styleNew);
    SendMessage(hwnd, WM_STYLECHANGED, WPARAM(index), reinterpret_cast<LPARAM>(&ss));
    return LONG_PTR(LONG(oldStyle));
  }
  SetLastError(1413);
  return 0;
}

LONG SetWindowLong(HWND hwnd, int index, LONG value) {
  if (index == GWL_STYLE || index == GWL_EXSTYLE) return LONG(SetWindowLongPtr(hwnd, index, LONG_PTR(DWORD(value))));
  return LONG(SetWindowLongPtr(hwnd, index, value));
}

WORD SetWindowWord(HWND hwnd, int index, WORD value) { return WORD(SetWindowLongPtr(hwnd, index, value)); }

int GetWindowTextLength(HWND hwnd) {
  if (!IsWindow(hwnd)) {
    SetLastError(ERROR_INVALID_WINDOW_HANDLE);
    return 0;
  }
  return int(SendMessage(hwnd, WM_GETTEXTLENGTH, 0, 0));
}

int GetWindowText(HWND hwnd, LPSTR buffer, int size) {
  if (!buffer || size <= 0) return 0;
  buffer[0] = 0;
  if (!IsWindow(hwnd)) {
    SetLastError(ERROR_INVALID_WINDOW_HANDLE);
    return 0;
  }
  return int(SendMessage(hwnd, WM_GETTEXT, WPARAM(size), reinterpret_cast<LPARAM>(buffer)));
}

int InternalGetWindowText(HWND hwnd, LPSTR buffer, int size) {
  Guard g(Lock());
  Window* w = Find(hwnd);
  if (!w || !buffer || size <= 0) return 0;
  return int(utf8_copy(buffer, size_t(size), w->text));
}

BOOL SetWindowText(HWND hwnd, LPCSTR text) {
  if (!IsWindow(hwnd)) {
    SetLastError(ERROR_INVALID_WINDOW_HANDLE);
    return FALSE;
  }
  return SendMessage(hwnd, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(text)) != 0;
}

BOOL SetProp(HWND hwnd, LPCSTR name, HANDLE data) {
  Guard g(Lock());
  Window* w = Find(hwnd);
  if (!w || !name) return FALSE;
  std::string key = IS_INTRESOURCE(name) ? "#" + std::to_string(reinterpret_cast<ULONG_PTR>(name)) : name;
  for (auto& p : w->props)
    if (strcasecmp(p.first.c_str(), key.c_str()) == 0) {
      p.second = data;
      return TRUE;
    }
  w->props.emplace_back(key, data);
  return TRUE;
}

HANDLE GetProp(HWND hwnd, LPCSTR name) {
  Guard g(Lock());
  Window* w = Find(hwnd);
  if (!w || !name) return nullptr;
  std::string key = IS_INTRESOURCE(name) ? "#" + std::to_string(reinterpret_cast<ULONG_PTR>(name)) : name;
  for (auto& p : w->props)
    if (strcasecmp(p.first.c_str(), key.c_str()) == 0) return p.second;
  return nullptr;
}

HANDLE RemoveProp(HWND hwnd, LPCSTR name) {
  Guard g(Lock());
  Window* w = Find(hwnd);
  if (!w || !name) return nullptr;
  std::string key = IS_INTRESOURCE(name) ? "#" + std::to_string(reinterpret_cast<ULONG_PTR>(name)) : name;
  for (auto it = w->props.begin(); it != w->props.end(); ++it)
    if (strcasecmp(it->first.c_str(), key.c_str()) == 0) {
      HANDLE h = it->second;
      w->props.erase(it);
      return h;
    }
  return nullptr;
}

int EnumPropsEx(HWND hwnd, PROPENUMPROCEX fn, LPARAM param) {
  std::vector<std::pair<std::string, HANDLE>> props;
  {
    Guard g(Lock());
    Window* w = Find(hwnd);
    if (!w || !fn) return -1;
    props = w->props;
  }
  int last = -1;
  for (auto& p : props) {
    last = fn(hwnd, p.first.data(), p.second, ULONG_PTR(param));
    if (!last) break;
  }
  return last;
}

// ---------------------------------------------------------------------------
// Relations

HWND GetParent(HWND hwnd) {
  Guard g(Lock());
  Window* w = Find(hwnd);
  if (!w) {
    SetLastError(ERROR_INVALID_WINDOW_HANDLE);
    return nullptr;
  }
  if (w->style & WS_CHILD) {
    Window* p = Find(w->parent);
    return p && !p->isDesktop && !p->isMessageRoot ? w->parent : nullptr;
  }
  if (w->style & WS_POPUP) return w->owner;
  return nullptr;
}

HWND GetAncestor(HWND hwnd, UINT flags) {
  Guard g(Lock());
  Window* w = Find(hwnd);
  if (!w || w->isDesktop) return nullptr;
  switch (flags) {
    case GA_PARENT:
      return w->parent;
    case GA_ROOT: {
      Window* t = TopLevelOf(w);
      return t ? t->hwnd : nullptr;
    }
    case GA_ROOTOWNER: {
      Window* t = TopLevelOf(w);
      while (t && t->owner) {
        Window* o = Find(t->owner);
        if (!o) break;
        t = o;
      }
      return t ? t->hwnd : nullptr;
    }
  }
  return nullptr;
}

HWND GetDesktopWindow() { return DesktopHwnd(); }

HWND GetWindow(HWND hwnd, UINT cmd) {
  Guard g(Lock());
  Window* w = Find(hwnd);
  if (!w) {
    SetLastError(ERROR_INVALID_WINDOW_HANDLE);
    return nullptr;
  }
  switch (cmd) {
    case GW_CHILD:
      return w->children.empty() ? nullptr : w->children.front();
    case GW_OWNER:
      return (w->style & WS_CHILD) ? nullptr : w->owner;
    case GW_HWNDFIRST:
    case GW_HWNDLAST:
    case GW_HWNDNEXT:
    case GW_HWNDPREV: {
      Window* p = Find(w->parent);
      if (!p) return nullptr;
      auto& c = p->children;
      if (c.empty()) return nullptr;
      if (cmd == GW_HWNDFIRST) return c.front();
      if (cmd == GW_HWNDLAST) return c.back();
      auto it = std::find(c.begin(), c.end(), hwnd);
      if (it == c.end()) return nullptr;
      if (cmd == GW_HWNDNEXT) return ++it == c.end() ? nullptr : *it;
      return it == c.begin() ? nullptr : *--it;
    }
    case GW_ENABLEDPOPUP:
      for (auto& [k, o] : Table())
        if (o->owner == hwnd && (o->style & WS_VISIBLE) && !(o->style & WS_DISABLED)) return o->hwnd;
      return nullptr;
  }
  return nullptr;
}

HWND GetNextWindow(HWND hwnd, UINT cmd) { return GetWindow(hwnd, cmd); }

HWND GetTopWindow(HWND hwnd) {
  Guard g(Lock());
  Window* w = hwnd ? Find(hwnd) : Desktop();
  if (!w || w->children.empty()) return nullptr;
  return w->children.front();
}

HWND GetLastActivePopup(HWND hwnd) {
  Guard g(Lock());
  Window* w = Find(hwnd);
  if (!w) return nullptr;
  // The most recently activated enabled, visible window owned by hwnd, else hwnd.
  HWND active = GetActiveWindow();
  Window* a = Find(active);
  while (a) {
    if (a->owner == hwnd) return a->hwnd;
    a = Find(a->owner);
  }
  for (HWND h : Desktop()->children) {
    Window* o = Find(h);
    if (o && o->owner == hwnd && (o->style & WS_VISIBLE) && !(o->style & WS_DISABLED)) return h;
  }
  return hwnd;
}

HWND GetDlgItem(HWND dialog, int id) {
  Guard g(Lock());
  Window* w = Find(dialog);
  if (!w) {
    SetLastError(ERROR_INVALID_WINDOW_HANDLE);
    return nullptr;
  }
  for (HWND c : w->children) {
    Window* cw = Find(c);
    if (cw && int(cw->id) == id) return c;
  }
  SetLastError(1421);  // ERROR_CONTROL_ID_NOT_FOUND
  return nullptr;
}

int GetDlgCtrlID(HWND hwnd) {
  Guard g(Lock());
  Window* w = Find(hwnd);
  if (!w) {
    SetLastError(ERROR_INVALID_WINDOW_HANDLE);
    return 0;
  }
  return (w->style & WS_CHILD) ? int(w->id) : 0;
}

int SetDlgCtrlID(HWND hwnd, int id) { return int(SetWindowLongPtr(hwnd, GWLP_ID, id)); }

static void CollectDescendants(Window* w, std::vector<HWND>& out) {
  for (HWND c : w->children) {
    out.push_back(c);
    if (Window* cw = Find(c)) CollectDescendants(cw, out);
  }
}

BOOL EnumChildWindows(HWND parent, WNDENUMPROC fn, LPARAM param) {
  std::vector<HWND> list;
  {
    Guard g(Lock());
    Window* w = parent ? Find(parent) : Desktop();
    if (!w || !fn) return FALSE;
    CollectDescendants(w, list);
  }
  for (HWND h : list) {
    if (!IsWindow(h)) continue;
    if (!fn(h, param)) return FALSE;
  }
  return TRUE;
}

BOOL EnumWindows(WNDENUMPROC fn, LPARAM param) {
  std::vector<HWND> list;
  {
    Guard g(Lock());
    if (!fn) return FALSE;
    list = Desktop()->children;
  }
  for (HWND h : list) {
    if (!IsWindow(h)) continue;
    if (!fn(h, param)) return FALSE;
  }
  return TRUE;
}

BOOL EnumThreadWindows(DWORD threadId, WNDENUMPROC fn, LPARAM param) {
  std::vector<HWND> list;
  {
    Guard g(Lock());
    if (!fn) return FALSE;
    for (HWND h : Desktop()->children) {
      Window* w = Find(h);
      if (w && w->tid == threadId) list.push_back(h);
    }
  }
  for (HWND h : list) {
    if (!IsWindow(h)) continue;
    if (!fn(h, param)) return FALSE;
  }
  return TRUE;
}

static bool MatchesClassAndText(Window* w, LPCSTR className, LPCSTR windowName) {
  if (className) {
    std::string key = ClassKey(className);
    if (key.empty() || strcasecmp(key.c_str(), w->cls->name.c_str()) != 0) return false;
  }
  if (windowName && w->text != windowName) return false;
  return true;
}

HWND FindWindowEx(HWND parent, HWND childAfter, LPCSTR className, LPCSTR windowName) {
  Guard g(Lock());
  Window* p = parent == HWND_MESSAGE ? Find(MessageRootHwnd()) : parent ? Find(parent) : Desktop();
  if (!p) {
    SetLastError(ERROR_INVALID_WINDOW_HANDLE);
    return nullptr;
  }
  auto& c = p->children;
  auto it = c.begin();
  if (childAfter) {
    it = std::find(c.begin(), c.end(), childAfter);
    if (it == c.end()) return nullptr;
    ++it;
  }
  for (; it != c.end(); ++it) {
    Window* w = Find(*it);
    if (w && MatchesClassAndText(w, className, windowName)) return *it;
  }
  SetLastError(ERROR_FILE_NOT_FOUND);
  return nullptr;
}

// This process's top-level windows first, then those of the user's other
// processes that publish theirs (FindWindowEx stays local).
HWND FindWindow(LPCSTR className, LPCSTR windowName) {
  if (HWND local = FindWindowEx(nullptr, nullptr, className, windowName)) return local;
  if (HWND remote = ko::FindWindowElsewhere(className, windowName)) return remote;
  SetLastError(ERROR_FILE_NOT_FOUND);
  return nullptr;
}

HWND SetParent(HWND hwnd, HWND newParent) {
  HWND old;
  bool wasVisible;
  {
    Guard g(Lock());
    Window* w = Find(hwnd);
    Window* np = newParent ? (newParent == HWND_MESSAGE ? Find(MessageRootHwnd()) : Find(newParent)) : Desktop();
    if (!w || !np || w->isDesktop) {
      SetLastError(ERROR_INVALID_WINDOW_HANDLE);
      return nullptr;
    }
    // A window cannot become its own descendant.
    for (Window* a = np; a; a = Find(a->parent))
      if (a == w) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return nullptr;
      }
    old = w->parent;
    wasVisible = (w->style & WS_VISIBLE) != 0;
  }
  if (wasVisible) ShowWindow(hwnd, SW_HIDE);
  {
    Guard g(Lock());
    Window* w = Find(hwnd);
    if (!w) return nullptr;
    Window* np = newParent ? (newParent == HWND_MESSAGE ? Find(MessageRootHwnd()) : Find(newParent)) : Desktop();
    bool wasTop = IsTopLevel(w);
    Unlink(w);
    w->parent = np->hwnd;
    np->children.insert(np->children.begin(), hwnd);
    bool nowTop = IsTopLevel(w);
    if (wasTop && !nowTop) BackendDestroy(hwnd);
    if (!wasTop && nowTop) BackendCreate(hwnd);
    if (Window* t = TopLevelOf(w)) w->dpi = t->dpi;
  }
  if (wasVisible) ShowWindow(hwnd, SW_SHOWNA);
  Guard g(Lock());
  Window* o = Find(old);
  return o && o->isDesktop ? DesktopHwnd() : old;
}

// ---------------------------------------------------------------------------
// Coordinates

BOOL GetWindowRect(HWND hwnd, LPRECT rect) {
  Guard g(Lock());
  Window* w = Find(hwnd);
  if (!w || !rect) {
    SetLastError(ERROR_INVALID_WINDOW_HANDLE);
    return FALSE;
  }
  *rect = ScreenWindowRect(w);
  return TRUE;
}

BOOL GetClientRect(HWND hwnd, LPRECT rect) {
  Guard g(Lock());
  Window* w = Find(hwnd);
  if (!w || !rect) {
    SetLastError(ERROR_INVALID_WINDOW_HANDLE);
    return FALSE;
  }
  *rect = RECT{0, 0, w->rcClient.right - w->rcClient.left, w->rcClient.bottom - w->rcClient.top};
  return TRUE;
}

BOOL GetWindowInfo(HWND hwnd, PWINDOWINFO info) {
  Guard g(Lock());
  Window* w = Find(hwnd);
  if (!w || !info) return FALSE;
  info->rcWindow = ScreenWindowRect(w);
  info->rcClient = ScreenClientRect(w);
  info->dwStyle = w->style;
  info->dwExStyle = w->exStyle;
  info->dwWindowStatus = GetActiveWindow() == hwnd ? WS_ACTIVECAPTION : 0;
  info->cxWindowBorders = UINT(info->rcClient.left - info->rcWindow.left);
  info->cyWindowBorders = UINT(info->rcWindow.bottom - info->rcClient.bottom);
  info->atomWindowType = w->cls->atom;
  info->wCreatorVersion = 0x0400;
  return TRUE;
}

BOOL ClientToScreen(HWND hwnd, LPPOINT pt) {
  Guard g(Lock());
  Window* w = Find(hwnd);
  if (!w || !pt) return FALSE;
  POINT o = ClientOrigin(w);
  pt->x += o.x;
  pt->y += o.y;
  return TRUE;
}

BOOL ScreenToClient(HWND hwnd, LPPOINT pt) {
  Guard g(Lock());
  Window* w = Find(hwnd);
  if (!w || !pt) return FALSE;
  POINT o = ClientOrigin(w);
  pt->x -= o.x;
  pt->y -= o.y;
  return TRUE;
}

int MapWindowPoints(HWND from, HWND to, LPPOINT points, UINT count) {
  Guard g(Lock());
  POINT a{0, 0}, b{0, 0};
  if (from) {
    Window* w = Find(from);
    if (!w) {
      SetLastError(ERROR_INVALID_WINDOW_HANDLE);
      return 0;
    }
    a = ClientOrigin(w);
  }
  if (to) {
    Window* w = Find(to);
    if (!w) {
      SetLastError(ERROR_INVALID_WINDOW_HANDLE);
      return 0;
    }
    b = ClientOrigin(w);
  }
  int dx = a.x - b.x, dy = a.y - b.y;
  for (UINT i = 0; i < count && points; ++i) {
    points[i].x += dx;
    points[i].y += dy;
  }
  SetLastError(0);
  return MAKELONG(WORD(dx), WORD(dy));
}

// ---------------------------------------------------------------------------
// Hit testing

namespace ko::wm {

Window* ChildAtPoint(Window* w, POINT screen, bool skipDisabled, const std::vector<HWND>& excluded) {
  for (;;) {
    Window* found = nullptr;
    for (HWND h : w->children) {
      if (std::find(excluded.begin(), excluded.end(), h) != excluded.end()) continue;
      Window* c = Find(h);
      if (!c || !(c->style & WS_VISIBLE)) continue;
      RECT r = ScreenWindowRect(c);
      if (screen.x < r.left || screen.x >= r.right || screen.y < r.top || screen.y >= r.bottom) continue;
      if (skipDisabled && (c->style & WS_DISABLED) && (c->style & WS_CHILD)) continue;
      found = c;
      break;
    }
    if (!found) return w;
    RECT cr = ScreenClientRect(found);
    if (screen.x < cr.left || screen.x >= cr.right || screen.y < cr.top || screen.y >= cr.bottom) return found;
    if (found->style & WS_DISABLED) return found;
    w = found;
  }
}

HWND HitTestPoint(POINT pt, int* hit) {
  // Geometry first, then the hit test: HTTRANSPARENT passes the point on to
  // the windows below within the same parent.
  std::vector<HWND> excluded;
  for (int guard = 0; guard < 64; ++guard) {
    HWND candidate = nullptr;
    {
      Guard g(Lock());
      Window* root = Desktop();
      Window* cur = ChildAtPoint(root, pt, true, excluded);
      if (cur == root) {
        *hit = HTNOWHERE;
        return nullptr;
      }
      candidate = cur->hwnd;
      if (cur->style & WS_DISABLED) {
        *hit = HTERROR;
        return candidate;
      }
      if (cur->tid != ko::CurrentThreadId()) {
        *hit = HTCLIENT;
        return candidate;
      }
    }
    LRESULT h = SendMessage(candidate, WM_NCHITTEST, 0, MAKELPARAM(pt.x, pt.y));
    if (h != HTTRANSPARENT) {
      *hit = int(h);
      return candidate;
    }
    excluded.push_back(candidate);
  }
  *hit = HTNOWHERE;
  return nullptr;
}

}  // namespace ko::wm

HWND WindowFromPoint(POINT pt) {
  int hit;
  return ko::wm::HitTestPoint(pt, &hit);
}

HWND ChildWindowFromPointEx(HWND parent, POINT pt, UINT flags) {
  Guard g(Lock());
  Window* w = Find(parent);
  if (!w) return nullptr;
  RECT cr{0, 0, w->rcClient.right - w->rcClient.left, w->rcClient.bottom - w->rcClient.top};
  if (!w->isDesktop && (pt.x < cr.left || pt.x >= cr.right || pt.y < cr.top || pt.y >= cr.bottom)) return nullptr;
  POINT o = ClientOrigin(w);
  POINT s{pt.x + o.x, pt.y + o.y};
  for (HWND h : w->children) {
    Window* c = Find(h);
    if (!c) continue;
    if ((flags & CWP_SKIPINVISIBLE) && !(c->style & WS_VISIBLE)) continue;
    if ((flags & CWP_SKIPDISABLED) && (c->style & WS_DISABLED)) continue;
    if ((flags & CWP_SKIPTRANSPARENT) && (c->exStyle & WS_EX_TRANSPARENT)) continue;
    RECT r = ScreenWindowRect(c);
    if (s.x >= r.left && s.x < r.right && s.y >= r.top && s.y < r.bottom) return h;
  }
  return parent;
}

HWND ChildWindowFromPoint(HWND parent, POINT pt) { return ChildWindowFromPointEx(parent, pt, CWP_ALL); }

HWND RealChildWindowFromPoint(HWND parent, POINT pt) {
  return ChildWindowFromPointEx(parent, pt, CWP_SKIPINVISIBLE | CWP_SKIPTRANSPARENT);
}

// ---------------------------------------------------------------------------
// Dialog items

BOOL SetDlgItemText(HWND dialog, int id, LPCSTR text) {
  HWND item = GetDlgItem(dialog, id);
  return item ? SetWindowText(item, text) : FALSE;
}

UINT GetDlgItemText(HWND dialog, int id, LPSTR buffer, int size) {
  if (buffer && size > 0) buffer[0] = 0;
  HWND item = GetDlgItem(dialog, id);
  return item ? UINT(GetWindowText(item, buffer, size)) : 0;
}

BOOL SetDlgItemInt(HWND dialog, int id, UINT value, BOOL isSigned) {
  char buf[32];
  if (isSigned) std::snprintf(buf, sizeof(buf), "%d", int(value));
  else std::snprintf(buf, sizeof(buf), "%u", value);
  return SetDlgItemText(dialog, id, buf);
}

UINT GetDlgItemInt(HWND dialog, int id, BOOL* translated, BOOL isSigned) {
  if (translated) *translated = FALSE;
  char buf[64];
  if (!GetDlgItemText(dialog, id, buf, sizeof(buf))) return 0;
  const char* p = buf;
  while (*p == ' ' || *p == '\t') ++p;
  bool neg = false;
  if (isSigned && (*p == '-' || *p == '+')) neg = *p++ == '-';
  if (*p < '0' || *p > '9') return 0;
  unsigned long long v = 0;
  while (*p >= '0' && *p <= '9') {
    v = v * 10 + unsigned(*p++ - '0');
    if (v > (isSigned ? 0x80000000ull : 0xFFFFFFFFull)) return 0;
  }
  while (*p == ' ' || *p == '\t') ++p;
  if (*p) return 0;
  if (isSigned && !neg && v > 0x7FFFFFFFull) return 0;
  if (translated) *translated = TRUE;
  return neg ? UINT(-int64_t(v)) : UINT(v);
}

LRESULT SendDlgItemMessage(HWND dialog, int id, UINT msg, WPARAM wParam, LPARAM lParam) {
  HWND item = GetDlgItem(dialog, id);
  return item ? SendMessage(item, msg, wParam, lParam) : 0;
}
