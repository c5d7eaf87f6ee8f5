// MDI: the MDI client window class, DefFrameProc and DefMDIChildProc, and
// the class library's MDI frame and child frames.
#include <algorithm>
#include <map>
#include <mutex>
#include <strings.h>
#include <vector>

#include "base/module.h"
#include "ui/app.h"
#include "ui/controls.h"
#include "ui/doc.h"
#include "ui/frame.h"
#include "ui/gdi.h"
#include "ui/view.h"

namespace {

// Private message of the MDI client: a child is going away (wParam).
constexpr UINT kChildGone = WM_USER + 0x7F10;

const char kClientClass[] = "MDIClient";
constexpr int kCascadeStep = 24;

struct ClientState {
  HWND frame = nullptr;
  std::vector<HWND> children;  // activation order, most recent last
  HWND active = nullptr;
  UINT idFirstChild = 0;
  HANDLE windowMenu = nullptr;
  HMENU frameMenu = nullptr;
  bool maximized = false;
  std::map<HWND, RECT> normalRects;
};

std::mutex g_clientMutex;
std::map<HWND, ClientState>& Clients() {
  static auto* m = new std::map<HWND, ClientState>;
  return *m;
}

ClientState* State(HWND client) {
  std::lock_guard<std::mutex> lock(g_clientMutex);
  auto it = Clients().find(client);
  return it == Clients().end() ? nullptr : &it->second;
}

bool IsClient(HWND hwnd) {
  char name[32] = {0};
  return hwnd && ::GetClassName(hwnd, name, sizeof name) > 0 && strcasecmp(name, kClientClass) == 0;
}

HWND ClientOf(HWND child) {
  HWND parent = ::GetParent(child);
  return IsClient(parent) ? parent : nullptr;
}

RECT ChildRectInClient(HWND child) {
  RECT r;
  ::GetWindowRect(child, &r);
  ::MapWindowPoints(nullptr, ::GetParent(child), reinterpret_cast<LPPOINT>(&r), 2);
  return r;
}

// Fills the client with a maximised child: its client area covers the MDI
// client, its frame lies outside.
void PlaceMaximized(HWND client, HWND child) {
  RECT rc;
  ::GetClientRect(client, &rc);
  DWORD style = DWORD(::GetWindowLong(child, GWL_STYLE));
  DWORD exStyle = DWORD(::GetWindowLong(child, GWL_EXSTYLE));
  ::AdjustWindowRectEx(&rc, style, FALSE, exStyle);
  ::SetWindowPos(child, nullptr, rc.left, rc.top, rc.right - rc.left, rc.bottom - rc.top,
                 SWP_NOZORDER | SWP_NOACTIVATE);
}

void Activate(HWND client, HWND child);

void Maximize(HWND client, HWND child) {
  ClientState* st = State(client);
  if (!st || !child) return;
  DWORD style = DWORD(::GetWindowLong(child, GWL_STYLE));
  if (!(style & WS_MAXIMIZE)) {
    st->normalRects[child] = ChildRectInClient(child);
    ::SetWindowLong(child, GWL_STYLE, LONG(style | WS_MAXIMIZE));
  }
  st->maximized = true;
  PlaceMaximized(client, child);
  ::SendMessage(child, WM_SIZE, SIZE_MAXIMIZED, 0);
  RECT rc;
  ::GetClientRect(child, &rc);
  ::SendMessage(child, WM_SIZE, SIZE_MAXIMIZED, MAKELPARAM(rc.right, rc.bottom));
  if (!::IsWindowVisible(child)) ::ShowWindow(child, SW_SHOWNA);
}

void Restore(HWND client, HWND child) {
  ClientState* st = State(client);
  if (!st || !child) return;
  DWORD style = DWORD(::GetWindowLong(child, GWL_STYLE));
  if (!(style & (WS_MAXIMIZE | WS_MINIMIZE))) return;
  ::SetWindowLong(child, GWL_STYLE, LONG(style & ~(WS_MAXIMIZE | WS_MINIMIZE)));
  st->maximized = false;
  auto it = st->normalRects.find(child);
  if (it != st->normalRects.end()) {
    const RECT& r = it->second;
    ::SetWindowPos(child, nullptr, r.left, r.top, r.right - r.left, r.bottom - r.top, SWP_NOZORDER | SWP_NOACTIVATE);
  }
  RECT rc;
  ::GetClientRect(child, &rc);
  ::SendMessage(child, WM_SIZE, SIZE_RESTORED, MAKELPARAM(rc.right, rc.bottom));
}

// The activation of the system: the old child hears WM_NCACTIVATE(FALSE)
// and WM_MDIACTIVATE, the new one comes to the top and hears
// WM_NCACTIVATE(TRUE), gets the focus when the frame is active, then
// WM_MDIACTIVATE; both carry (old, new).
void Activate(HWND client, HWND child) {
  ClientState* st = State(client);
  if (!st || st->active == child) return;
  HWND old = st->active;
  bool wasMaximized = old && (::GetWindowLong(old, GWL_STYLE) & WS_MAXIMIZE);
  bool frameActive = ::GetActiveWindow() == st->frame;
  if (old && ::IsWindow(old)) {
    ::SendMessage(old, WM_NCACTIVATE, FALSE, 0);
    ::SendMessage(old, WM_MDIACTIVATE, reinterpret_cast<WPARAM>(old), reinterpret_cast<LPARAM>(child));
  }
  st = State(client);
  if (!st) return;
  st->active = child;
  if (child) {
    auto& v = st->children;
    v.erase(std::remove(v.begin(), v.end(), child), v.end());
    v.push_back(child);
    ::SetWindowPos(child, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
    if (wasMaximized && old != child) {
      Restore(client, old);
      Maximize(client, child);
    }
    if (frameActive) {
      ::SendMessage(child, WM_NCACTIVATE, TRUE, 0);
      if (::SetFocus(client) == client) ::SendMessage(client, WM_SETFOCUS, reinterpret_cast<WPARAM>(client), 0);
    }
    ::SendMessage(child, WM_MDIACTIVATE, reinterpret_cast<WPARAM>(old), reinterpret_cast<LPARAM>(child));
  }
}

void Forget(HWND client, HWND child) {
  ClientState* st = State(client);
  if (!st) return;
  auto& v = st->children;
  v.erase(std::remove(v.begin(), v.end(), child), v.end());
  st->normalRects.erase(child);
  if (st->active == child) st->active = nullptr;
  if (st->children.empty()) st->maximized = false;
}

void DestroyChild(HWND client, HWND child) {
  ClientState* st = State(client);
  if (!st) return;
  if (st->active == child) {
    HWND next = nullptr;
    for (auto it = st->children.rbegin(); it != st->children.rend(); ++it)
      if (*it != child && ::IsWindowVisible(*it)) {
        next = *it;
        break;
      }
    if (next) {
      Activate(client, next);
    } else {
      ::SendMessage(child, WM_NCACTIVATE, FALSE, 0);
      ::SendMessage(child, WM_MDIACTIVATE, reinterpret_cast<WPARAM>(child), 0);
      if ((st = State(client))) st->active = nullptr;
    }
  }
  Forget(client, child);
  ::DestroyWindow(child);
}

std::vector<HWND> ArrangeableChildren(ClientState* st, UINT how) {
  std::vector<HWND> out;
  for (HWND h : st->children) {
    if (!::IsWindowVisible(h) || ::IsIconic(h)) continue;
    if ((how & MDITILE_SKIPDISABLED) && !::IsWindowEnabled(h)) continue;
    out.push_back(h);
  }
  return out;
}

LRESULT CALLBACK ClientProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
  switch (msg) {
    case WM_CREATE: {
      auto* cs = reinterpret_cast<CREATESTRUCT*>(lParam);
      auto* ccs = static_cast<CLIENTCREATESTRUCT*>(cs->lpCreateParams);
      std::lock_guard<std::mutex> lock(g_clientMutex);
      ClientState& st = Clients()[hwnd];
      st = ClientState{};
      st.frame = ::GetParent(hwnd);
      if (ccs) {
        st.idFirstChild = ccs->idFirstChild;
        st.windowMenu = ccs->hWindowMenu;
      }
      return 0;
    }
    case WM_NCDESTROY: {
      std::lock_guard<std::mutex> lock(g_clientMutex);
      Clients().erase(hwnd);
      break;
    }
    case WM_MDICREATE: {
      auto* mcs = reinterpret_cast<MDICREATESTRUCT*>(lParam);
      ClientState* st = State(hwnd);
      if (!mcs || !st) return 0;
      RECT rc;
      ::GetClientRect(hwnd, &rc);
      int n = int(st->children.size());
      int x = mcs->x, y = mcs->y, cx = mcs->cx, cy = mcs->cy;
      if (x == CW_USEDEFAULT) {
        x = (n % 8) * kCascadeStep;
        y = (n % 8) * kCascadeStep;
      }
      if (cx == CW_USEDEFAULT || cx == 0) {
        cx = std::max(100, (rc.right - rc.left) * 3 / 4);
        cy = std::max(80, (rc.bottom - rc.top) * 3 / 4);
      }
      DWORD style = mcs->style | WS_CHILD | WS_CLIPSIBLINGS;
      if (!(::GetWindowLong(hwnd, GWL_STYLE) & MDIS_ALLCHILDSTYLES))
        style |= WS_CAPTION | WS_SYSMENU | WS_THICKFRAME | WS_MINIMIZEBOX | WS_MAXIMIZEBOX | WS_VISIBLE;
      UINT id = st->idFirstChild + UINT(n);
      HWND child = ::CreateWindowEx(WS_EX_MDICHILD, mcs->szClass, mcs->szTitle, style & ~WS_MAXIMIZE, x, y, cx, cy,
                                    hwnd, reinterpret_cast<HMENU>(UINT_PTR(id)),
                                    static_cast<HINSTANCE>(mcs->hOwner), mcs);
      if (!child) return 0;
      st = State(hwnd);
      if (!st) return 0;
      st->children.insert(st->children.begin(), child);
      if (st->maximized || (mcs->style & WS_MAXIMIZE)) Maximize(hwnd, child);
      if (::IsWindowVisible(child)) Activate(hwnd, child);
      return reinterpret_cast<LRESULT>(child);
    }
    case WM_MDIDESTROY:
      DestroyChild(hwnd, reinterpret_cast<HWND>(wParam));
      return 0;
    case kChildGone:
      Forget(hwnd, reinterpret_cast<HWND>(wParam));
      return 0;
    case WM_MDIACTIVATE: {
      HWND child = reinterpret_cast<HWND>(wParam);
      if (child && ::GetParent(child) == hwnd) Activate(hwnd, child);
      return 0;
    }
    case WM_MDIGETACTIVE: {
      ClientState* st = State(hwnd);
      HWND active = st ? st->active : nullptr;
      if (lParam) *reinterpret_cast<BOOL*>(lParam) = active && (::GetWindowLong(active, GWL_STYLE) & WS_MAXIMIZE);
      return reinterpret_cast<LRESULT>(active);
    }
    case WM_MDINEXT: {
      ClientState* st = State(hwnd);
      if (!st || st->children.empty()) return 0;
      HWND from = wParam ? reinterpret_cast<HWND>(wParam) : st->active;
      HWND next = nullptr;
      std::vector<HWND> v;
      for (HWND h : st->children)
        if (::IsWindowVisible(h) && ::IsWindowEnabled(h)) v.push_back(h);
      if (v.size() < 2) return 0;
      if (lParam) {
        // previous: the child activated before the current one
        auto it = std::find(v.begin(), v.end(), from);
        next = it == v.begin() || it == v.end() ? v.back() : *(it - 1);
      } else {
        // next: the least recently active child
        next = v.front();
      }
      if (next && next != st->active) Activate(hwnd, next);
      return 0;
    }
    case WM_MDIMAXIMIZE:
      Maximize(hwnd, reinterpret_cast<HWND>(wParam));
      return 0;
    case WM_MDIRESTORE:
      Restore(hwnd, reinterpret_cast<HWND>(wParam));
      return 0;
    case WM_MDICASCADE: {
      ClientState* st = State(hwnd);
      if (!st) return 0;
      std::vector<HWND> v = ArrangeableChildren(st, UINT(wParam));
      return CascadeWindows(hwnd, UINT(wParam), nullptr, UINT(v.size()), v.data());
    }
    case WM_MDITILE: {
      ClientState* st = State(hwnd);
      if (!st) return 0;
      std::vector<HWND> v = ArrangeableChildren(st, UINT(wParam));
      return TileWindows(hwnd, UINT(wParam), nullptr, UINT(v.size()), v.data());
    }
    case WM_MDIICONARRANGE:
      return 0;
    case WM_MDISETMENU: {
      ClientState* st = State(hwnd);
      if (!st) return 0;
      HMENU old = ::GetMenu(st->frame);
      if (wParam) {
        st->frameMenu = reinterpret_cast<HMENU>(wParam);
        if (::GetMenu(st->frame) != st->frameMenu) ::SetMenu(st->frame, st->frameMenu);
      }
      if (lParam) st->windowMenu = reinterpret_cast<HANDLE>(lParam);
      return reinterpret_cast<LRESULT>(old);
    }
    case WM_MDIREFRESHMENU: {
      ClientState* st = State(hwnd);
      return st ? reinterpret_cast<LRESULT>(st->frameMenu) : 0;
    }
    case WM_NCACTIVATE: {
      ClientState* st = State(hwnd);
      if (st && st->active) ::SendMessage(st->active, WM_NCACTIVATE, wParam, lParam);
      return 0;
    }
    case WM_SETFOCUS: {
      ClientState* st = State(hwnd);
      if (st && st->active && !::IsIconic(st->active)) ::SetFocus(st->active);
      return 0;
    }
    case WM_SIZE: {
      ClientState* st = State(hwnd);
      if (st && st->active && (::GetWindowLong(st->active, GWL_STYLE) & WS_MAXIMIZE)) PlaceMaximized(hwnd, st->active);
      break;
    }
    default:
      break;
  }
  return ::DefWindowProc(hwnd, msg, wParam, lParam);
}

void RegisterClientClass() {
  static std::once_flag once;
  std::call_once(once, [] {
    WNDCLASS wc{};
    wc.style = CS_DBLCLKS;
    wc.lpfnWndProc = &ClientProc;
    wc.hCursor = ::LoadCursor(nullptr, IDC_ARROW);
    wc.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_APPWORKSPACE + 1);
    wc.lpszClassName = kClientClass;
    ::RegisterClass(&wc);
  });
}

}  // namespace

// ---- Win32 ----

WORD CascadeWindows(HWND hwndParent, UINT, const RECT* lpRect, UINT cKids, const HWND* lpKids) {
  RECT rc;
  if (lpRect) rc = *lpRect;
  else ::GetClientRect(hwndParent, &rc);
  int w = std::max(100, (rc.right - rc.left) * 3 / 4);
  int h = std::max(80, (rc.bottom - rc.top) * 3 / 4);
  WORD n = 0;
  // The last in the list is the active one; it ends on top.
  for (UINT i = 0; i < cKids; ++i) {
    HWND child = lpKids[i];
    if (::IsZoomed(child)) {
      if (HWND client = ClientOf(child)) Restore(client, child);
    }
    int off = int(i % 8) * kCascadeStep;
    ::SetWindowPos(child, HWND_TOP, rc.left + off, rc.top + off, w, h, SWP_NOACTIVATE);
    ++n;
  }
  return n;
}

WORD TileWindows(HWND hwndParent, UINT wHow, const RECT* lpRect, UINT cKids, const HWND* lpKids) {
  if (cKids == 0) return 0;
  RECT rc;
  if (lpRect) rc = *lpRect;
  else ::GetClientRect(hwndParent, &rc);
  int width = rc.right - rc.left, height = rc.bottom - rc.top;
  // Columns and rows as the system chooses them: a near-square grid.
  int cols = 1;
  while (cols * cols < int(cKids)) ++cols;
  int rows = (int(cKids) + cols - 1) / cols;
  if (wHow & MDITILE_HORIZONTAL) std::swap(cols, rows);
  WORD n = 0;
  for (UINT i = 0; i < cKids; ++i) {
    HWND child = lpKids[cKids - 1 - i];
    if (::IsZoomed(child)) {
      if (HWND client = ClientOf(child)) Restore(client, child);
    }
    int c, r;
    if (wHow & MDITILE_HORIZONTAL) {
      r = int(i) / cols;
      c = int(i) % cols;
    } else {
      c = int(i) / rows;
      r = int(i) % rows;
    }
    int x0 = rc.left + width * c / cols, x1 = rc.left + width * (c + 1) / cols;
    int y0 = rc.top + height * r / rows, y1 = rc.top + height * (r + 1) / rows;
    ::SetWindowPos(child, nullptr, x0, y0, x1 - x0, y1 - y0, SWP_NOACTIVATE | SWP_NOZORDER);
    ++n;
  }
  return n;
}

LRESULT DefFrameProc(HWND hWnd, HWND hWndMDIClient, UINT uMsg, WPARAM wParam, LPARAM lParam) {
  switch (uMsg) {
    case WM_COMMAND:
      if (hWndMDIClient && lParam == 0) {
        if (ClientState* st = State(hWndMDIClient)) {
          UINT id = LOWORD(wParam);
          if (id >= st->idFirstChild && id < st->idFirstChild + st->children.size()) {
            for (HWND child : st->children)
              if (UINT(::GetDlgCtrlID(child)) == id) {
                Activate(hWndMDIClient, child);
                return 0;
              }
          }
        }
      }
      break;
    case WM_NCACTIVATE:
      if (hWndMDIClient) ::SendMessage(hWndMDIClient, WM_NCACTIVATE, wParam, lParam);
      break;
    case WM_SETFOCUS:
      if (hWndMDIClient) {
        ::SetFocus(hWndMDIClient);
        return 0;
      }
      break;
    case WM_SIZE:
      if (hWndMDIClient) ::MoveWindow(hWndMDIClient, 0, 0, LOWORD(lParam), HIWORD(lParam), TRUE);
      break;
    default:
      break;
  }
  return ::DefWindowProc(hWnd, uMsg, wParam, lParam);
}

LRESULT DefMDIChildProc(HWND hWnd, UINT uMsg, WPARAM wParam, LPARAM lParam) {
  HWND client = ClientOf(hWnd);
  switch (uMsg) {
    case WM_SETFOCUS:
    case WM_CHILDACTIVATE:
      if (client) {
        if (ClientState* st = State(client); st && st->active != hWnd) Activate(client, hWnd);
      }
      break;
    case WM_CLOSE:
      if (client) {
        ::SendMessage(client, WM_MDIDESTROY, reinterpret_cast<WPARAM>(hWnd), 0);
        return 0;
      }
      break;
    case WM_DESTROY:
      if (client) ::SendMessage(client, kChildGone, reinterpret_cast<WPARAM>(hWnd), 0);
      break;
    case WM_SYSCOMMAND:
      if (client) {
        switch (wParam & 0xFFF0) {
          case SC_MAXIMIZE:
            Maximize(client, hWnd);
            return 0;
          case SC_RESTORE:
            Restore(client, hWnd);
            return 0;
          case SC_CLOSE:
            ::SendMessage(hWnd, WM_CLOSE, 0, 0);
            return 0;
          case SC_NEXTWINDOW:
            ::SendMessage(client, WM_MDINEXT, 0, 0);
            return 0;
          case SC_PREVWINDOW:
            ::SendMessage(client, WM_MDINEXT, 0, 1);
            return 0;
          default:
            break;
        }
      }
      break;
    default:
      break;
  }
  return ::DefWindowProc(hWnd, uMsg, wParam, lParam);
}

// ---- CMDIFrameWnd ----

IMPLEMENT_DYNCREATE(CMDIFrameWnd, CFrameWnd)

BEGIN_MESSAGE_MAP(CMDIFrameWnd, CFrameWnd)
ON_WM_DESTROY()
ON_WM_SIZE()
ON_MESSAGE(WM_COMMANDHELP, &CMDIFrameWnd::OnCommandHelp)
ON_MESSAGE(WM_IDLEUPDATECMDUI, &CMDIFrameWnd::OnIdleUpdateCmdUI)
ON_UPDATE_COMMAND_UI(ID_WINDOW_ARRANGE, &CMDIFrameWnd::OnUpdateMDIWindowCmd)
ON_UPDATE_COMMAND_UI(ID_WINDOW_CASCADE, &CMDIFrameWnd::OnUpdateMDIWindowCmd)
ON_UPDATE_COMMAND_UI(ID_WINDOW_TILE_HORZ, &CMDIFrameWnd::OnUpdateMDIWindowCmd)
ON_UPDATE_COMMAND_UI(ID_WINDOW_TILE_VERT, &CMDIFrameWnd::OnUpdateMDIWindowCmd)
ON_COMMAND_EX(ID_WINDOW_ARRANGE, &CMDIFrameWnd::OnMDIWindowCmd)
ON_COMMAND_EX(ID_WINDOW_CASCADE, &CMDIFrameWnd::OnMDIWindowCmd)
ON_COMMAND_EX(ID_WINDOW_TILE_HORZ, &CMDIFrameWnd::OnMDIWindowCmd)
ON_COMMAND_EX(ID_WINDOW_TILE_VERT, &CMDIFrameWnd::OnMDIWindowCmd)
ON_UPDATE_COMMAND_UI(ID_WINDOW_NEW, &CMDIFrameWnd::OnUpdateMDIWindowCmd)
ON_COMMAND(ID_WINDOW_NEW, &CMDIFrameWnd::OnWindowNew)
END_MESSAGE_MAP()

CMDIFrameWnd::CMDIFrameWnd() = default;

BOOL CMDIFrameWnd::LoadFrame(UINT nIDResource, DWORD dwDefaultStyle, CWnd* pParentWnd, CCreateContext* pContext) {
  return CFrameWnd::LoadFrame(nIDResource, dwDefaultStyle, pParentWnd, pContext);
}

BOOL CMDIFrameWnd::OnCreateClient(LPCREATESTRUCT lpcs, CCreateContext*) {
  // The Window menu is the one before the last of the menu bar (Help last).
  CMenu* windowMenu = nullptr;
  if (HMENU bar = ::GetMenu(m_hWnd); bar && ::GetMenuItemCount(bar) >= 2)
    windowMenu = CMenu::FromHandle(::GetSubMenu(bar, ::GetMenuItemCount(bar) - 2));
  m_hMenuWindow = windowMenu ? windowMenu->m_hMenu : nullptr;
  return CreateClient(lpcs, windowMenu);
}

BOOL CMDIFrameWnd::CreateClient(LPCREATESTRUCT lpCreateStruct, CMenu* pWindowMenu) {
  RegisterClientClass();
  DWORD style = WS_VISIBLE | WS_CHILD | WS_CLIPCHILDREN | WS_CLIPSIBLINGS | MDIS_ALLCHILDSTYLES;
  CLIENTCREATESTRUCT ccs{};
  ccs.hWindowMenu = reinterpret_cast<HANDLE>(pWindowMenu ? m_hMenuWindow : nullptr);
  ccs.idFirstChild = AFX_IDM_FIRST_MDICHILD;
  if (lpCreateStruct && (lpCreateStruct->style & (WS_HSCROLL | WS_VSCROLL))) {
    style |= DWORD(lpCreateStruct->style) & (WS_HSCROLL | WS_VSCROLL);
    ModifyStyle(WS_HSCROLL | WS_VSCROLL, 0, SWP_NOREDRAW | SWP_FRAMECHANGED);
  }
  m_hWndMDIClient = ::CreateWindowEx(WS_EX_CLIENTEDGE, kClientClass, nullptr, style, 0, 0, 0, 0, m_hWnd,
                                     reinterpret_cast<HMENU>(UINT_PTR(AFX_IDW_PANE_FIRST)), AfxGetInstanceHandle(),
                                     &ccs);
  if (!m_hWndMDIClient) return FALSE;
  ::BringWindowToTop(m_hWndMDIClient);
  return TRUE;
}

HMENU CMDIFrameWnd::GetWindowMenuPopup(HMENU hMenuBar) {
  if (!hMenuBar) return nullptr;
  // The pop-up that holds the window commands.
  for (int i = ::GetMenuItemCount(hMenuBar) - 1; i >= 0; --i) {
    HMENU sub = ::GetSubMenu(hMenuBar, i);
    if (!sub) continue;
    for (int j = 0, n = ::GetMenuItemCount(sub); j < n; ++j) {
      UINT id = ::GetMenuItemID(sub, j);
      if (id >= AFX_IDM_WINDOW_FIRST && id <= AFX_IDM_WINDOW_LAST) return sub;
    }
  }
  return nullptr;
}

LRESULT CMDIFrameWnd::DefWindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
  return ::DefFrameProc(m_hWnd, m_hWndMDIClient, message, wParam, lParam);
}

void CMDIFrameWnd::OnDestroy() { CFrameWnd::OnDestroy(); }

void CMDIFrameWnd::OnSize(UINT nType, int, int) {
  // Not the default: it would stretch the MDI client over the bars.
  if (nType != SIZE_MINIMIZED) RecalcLayout();
}

void CMDIFrameWnd::RecalcLayout(BOOL bNotify) { CFrameWnd::RecalcLayout(bNotify); }

CMDIChildWnd* CMDIFrameWnd::MDIGetActive(BOOL* pbMaximized) const {
  if (!m_hWndMDIClient) {
    if (pbMaximized) *pbMaximized = FALSE;
    return nullptr;
  }
  HWND h = reinterpret_cast<HWND>(::SendMessage(m_hWndMDIClient, WM_MDIGETACTIVE, 0, reinterpret_cast<LPARAM>(pbMaximized)));
  return dynamic_cast<CMDIChildWnd*>(CWnd::FromHandlePermanent(h));
}

void CMDIFrameWnd::MDIActivate(CWnd* pWndActivate) {
  ::SendMessage(m_hWndMDIClient, WM_MDIACTIVATE, reinterpret_cast<WPARAM>(pWndActivate->GetSafeHwnd()), 0);
}
void CMDIFrameWnd::MDIIconArrange() { ::SendMessage(m_hWndMDIClient, WM_MDIICONARRANGE, 0, 0); }
void CMDIFrameWnd::MDIMaximize(CWnd* pWnd) {
  ::SendMessage(m_hWndMDIClient, WM_MDIMAXIMIZE, reinterpret_cast<WPARAM>(pWnd->GetSafeHwnd()), 0);
}
void CMDIFrameWnd::MDINext() { ::SendMessage(m_hWndMDIClient, WM_MDINEXT, 0, 0); }
void CMDIFrameWnd::MDIPrev() { ::SendMessage(m_hWndMDIClient, WM_MDINEXT, 0, 1); }
void CMDIFrameWnd::MDIRestore(CWnd* pWnd) {
  ::SendMessage(m_hWndMDIClient, WM_MDIRESTORE, reinterpret_cast<WPARAM>(pWnd->GetSafeHwnd()), 0);
}
CMenu* CMDIFrameWnd::MDISetMenu(CMenu*, CMenu*) { return nullptr; }
void CMDIFrameWnd::MDITile() { ::SendMessage(m_hWndMDIClient, WM_MDITILE, 0, 0); }
void CMDIFrameWnd::MDITile(int nType) { ::SendMessage(m_hWndMDIClient, WM_MDITILE, WPARAM(nType), 0); }
void CMDIFrameWnd::MDICascade() { ::SendMessage(m_hWndMDIClient, WM_MDICASCADE, 0, 0); }
void CMDIFrameWnd::MDICascade(int nType) { ::SendMessage(m_hWndMDIClient, WM_MDICASCADE, WPARAM(nType), 0); }

CMDIChildWnd* CMDIFrameWnd::CreateNewChild(CRuntimeClass* pClass, UINT nResource, HMENU hMenu, HACCEL hAccel) {
  CObject* obj = pClass->CreateObject();
  auto* frame = dynamic_cast<CMDIChildWnd*>(obj);
  if (!frame) {
    delete obj;
    return nullptr;
  }
  frame->SetHandles(hMenu, hAccel);
  CCreateContext context;
  context.m_pCurrentFrame = this;
  if (!frame->LoadFrame(nResource, WS_OVERLAPPEDWINDOW | FWS_ADDTOTITLE, nullptr, &context)) return nullptr;
  frame->InitialUpdateFrame(nullptr, TRUE);
  return frame;
}

CFrameWnd* CMDIFrameWnd::GetActiveFrame() {
  CMDIChildWnd* child = MDIGetActive();
  return child ? static_cast<CFrameWnd*>(child) : this;
}

BOOL CMDIFrameWnd::OnCmdMsg(UINT nID, int nCode, void* pExtra, AFX_CMDHANDLERINFO* pHandlerInfo) {
  if (CMDIChildWnd* child = MDIGetActive(); child && child->OnCmdMsg(nID, nCode, pExtra, pHandlerInfo)) return TRUE;
  return CFrameWnd::OnCmdMsg(nID, nCode, pExtra, pHandlerInfo);
}

BOOL CMDIFrameWnd::OnCommand(WPARAM wParam, LPARAM lParam) {
  // The active child sees the command first (its routing ends at the
  // application); then this frame's own routing.
  if (CMDIChildWnd* child = MDIGetActive();
      child && AfxCallWndProc(child, child->m_hWnd, WM_COMMAND, wParam, lParam) != 0)
    return TRUE;
  if (CFrameWnd::OnCommand(wParam, lParam)) return TRUE;
  if (lParam == 0 && (LOWORD(wParam) & 0xF000) == 0xF000) {
    DefWindowProc(WM_COMMAND, wParam, lParam);
    return TRUE;
  }
  return FALSE;
}

BOOL CMDIFrameWnd::PreTranslateMessage(MSG* pMsg) {
  if (CWnd::PreTranslateMessage(pMsg)) return TRUE;
  CMDIChildWnd* child = MDIGetActive();
  if (child && child->PreTranslateMessage(pMsg)) return TRUE;
  if (pMsg->message >= WM_KEYFIRST && pMsg->message <= WM_KEYLAST) {
    if (m_hAccelTable && ::TranslateAccelerator(m_hWnd, m_hAccelTable, pMsg)) return TRUE;
    // Ctrl+F6 and Ctrl+F4 of the MDI client.
    if (pMsg->message == WM_KEYDOWN && (::GetKeyState(VK_CONTROL) & 0x8000) && child) {
      if (pMsg->wParam == VK_F6) {
        ::SendMessage(m_hWndMDIClient, WM_MDINEXT, 0, (::GetKeyState(VK_SHIFT) & 0x8000) ? 1 : 0);
        return TRUE;
      }
      if (pMsg->wParam == VK_F4) {
        child->SendMessage(WM_SYSCOMMAND, SC_CLOSE);
        return TRUE;
      }
    }
  }
  return FALSE;
}

void CMDIFrameWnd::OnUpdateFrameTitle(BOOL bAddToTitle) {
  if ((GetStyle() & FWS_ADDTOTITLE) == 0) return;
  CMDIChildWnd* child = nullptr;
  CDocument* doc = GetActiveDocument();
  if (bAddToTitle && (child = MDIGetActive()) != nullptr && (child->GetStyle() & WS_MAXIMIZE) == 0 &&
      (doc || (doc = child->GetActiveDocument()) != nullptr)) {
    UpdateFrameTitleForDocument(doc->GetTitle());
  } else {
    CString title;
    LPCTSTR text = nullptr;
    if (child && (child->GetStyle() & WS_MAXIMIZE) == 0) {
      title = child->GetTitle();
      if (!title.IsEmpty()) text = title;
    }
    UpdateFrameTitleForDocument(text);
  }
}

void CMDIFrameWnd::OnUpdateFrameMenu(HMENU hMenuAlt) {
  CMDIChildWnd* child = MDIGetActive();
  if (child) child->OnUpdateFrameMenu(TRUE, child, hMenuAlt);
}

LRESULT CMDIFrameWnd::OnIdleUpdateCmdUI(WPARAM wParam, LPARAM lParam) {
  m_nIdleFlags &= ~idleMenu;
  return CFrameWnd::OnIdleUpdateCmdUI(wParam, lParam);
}

LRESULT CMDIFrameWnd::OnCommandHelp(WPARAM wParam, LPARAM lParam) {
  if (CMDIChildWnd* child = MDIGetActive()) return child->SendMessage(WM_COMMANDHELP, wParam, lParam);
  return CFrameWnd::OnCommandHelp(wParam, lParam);
}

void CMDIFrameWnd::OnUpdateMDIWindowCmd(CCmdUI* pCmdUI) { pCmdUI->Enable(MDIGetActive() != nullptr); }

BOOL CMDIFrameWnd::OnMDIWindowCmd(UINT nID) {
  UINT msg;
  WPARAM wParam = 0;
  switch (nID) {
    case ID_WINDOW_ARRANGE: msg = WM_MDIICONARRANGE; break;
    case ID_WINDOW_CASCADE: msg = WM_MDICASCADE; break;
    case ID_WINDOW_TILE_HORZ: wParam = MDITILE_HORIZONTAL; msg = WM_MDITILE; break;
    case ID_WINDOW_TILE_VERT: msg = WM_MDITILE; break;
    default: return FALSE;
  }
  ::SendMessage(m_hWndMDIClient, msg, wParam, 0);
  return TRUE;
}

void CMDIFrameWnd::OnWindowNew() {
  CMDIChildWnd* child = MDIGetActive();
  CDocument* doc = child ? child->GetActiveDocument() : nullptr;
  if (!doc) return;
  CDocTemplate* tmpl = doc->GetDocTemplate();
  if (!tmpl) return;
  CFrameWnd* frame = tmpl->CreateNewFrame(doc, child);
  if (frame) tmpl->InitialUpdateFrame(frame, doc);
}

// ---- CMDIChildWnd ----

IMPLEMENT_DYNCREATE(CMDIChildWnd, CFrameWnd)

BEGIN_MESSAGE_MAP(CMDIChildWnd, CFrameWnd)
ON_WM_CREATE()
ON_WM_MOUSEACTIVATE()
ON_WM_NCACTIVATE()
ON_WM_MDIACTIVATE()
ON_WM_DESTROY()
ON_WM_SIZE()
ON_WM_WINDOWPOSCHANGING()
END_MESSAGE_MAP()

CMDIChildWnd::CMDIChildWnd() = default;

void CMDIChildWnd::SetHandles(HMENU hMenu, HACCEL hAccel) {
  m_hMenuShared = hMenu;
  m_hAccelTable = hAccel;
}

BOOL CMDIChildWnd::PreCreateWindow(CREATESTRUCT& cs) {
  cs.style |= WS_CHILD;
  return CFrameWnd::PreCreateWindow(cs);
}

BOOL CMDIChildWnd::Create(LPCTSTR lpszClassName, LPCTSTR lpszWindowName, DWORD dwStyle, const RECT& rect,
                          CMDIFrameWnd* pParentWnd, CCreateContext* pContext) {
  if (!pParentWnd) {
    CWinThread* thread = AfxGetThread();
    pParentWnd = thread ? dynamic_cast<CMDIFrameWnd*>(thread->m_pMainWnd) : nullptr;
  }
  if (!pParentWnd || !::IsWindow(pParentWnd->m_hWndMDIClient)) {
    PostNcDestroy();
    return FALSE;
  }
  pParentWnd->RecalcLayout();
  CREATESTRUCT cs{};
  cs.lpszClass = lpszClassName;
  cs.lpszName = lpszWindowName;
  cs.style = LONG(dwStyle);
  if (rect.left == CW_USEDEFAULT && rect.right == 0 && rect.bottom == 0) {
    cs.x = cs.y = cs.cx = cs.cy = CW_USEDEFAULT;
  } else {
    cs.x = rect.left;
    cs.y = rect.top;
    cs.cx = rect.right - rect.left;
    cs.cy = rect.bottom - rect.top;
  }
  cs.hwndParent = pParentWnd->m_hWnd;
  cs.hInstance = AfxGetInstanceHandle();
  cs.lpCreateParams = pContext;
  if (!PreCreateWindow(cs)) {
    PostNcDestroy();
    return FALSE;
  }
  MDICREATESTRUCT mcs{};
  mcs.szClass = cs.lpszClass;
  mcs.szTitle = cs.lpszName;
  mcs.hOwner = cs.hInstance;
  mcs.x = cs.x;
  mcs.y = cs.y;
  mcs.cx = cs.cx;
  mcs.cy = cs.cy;
  mcs.style = DWORD(cs.style) & ~(WS_MAXIMIZE | WS_VISIBLE);
  mcs.lParam = reinterpret_cast<LPARAM>(cs.lpCreateParams);
  AfxHookWindowCreate(this);
  HWND h = reinterpret_cast<HWND>(::SendMessage(pParentWnd->m_hWndMDIClient, WM_MDICREATE, 0, reinterpret_cast<LPARAM>(&mcs)));
  if (!AfxUnhookWindowCreate()) PostNcDestroy();
  if (!h) return FALSE;
  if (cs.style & WS_VISIBLE) {
    ::BringWindowToTop(h);
    if (cs.style & WS_MINIMIZE) ShowWindow(SW_SHOWMINIMIZED);
    else if (cs.style & WS_MAXIMIZE) MDIMaximize();
    else ShowWindow(SW_SHOWNORMAL);
    pParentWnd->MDIActivate(this);
    ::SendMessage(pParentWnd->m_hWndMDIClient, WM_MDIREFRESHMENU, 0, 0);
  }
  return TRUE;
}

BOOL CMDIChildWnd::LoadFrame(UINT nIDResource, DWORD dwDefaultStyle, CWnd* pParentWnd, CCreateContext* pContext) {
  m_nIDHelp = nIDResource;
  CString full;
  if (full.LoadString(nIDResource)) AfxExtractSubString(m_strTitle, full, 0);
  LPCTSTR cls = GetIconWndClass(dwDefaultStyle, nIDResource);
  CString title = m_strTitle;
  auto* parent = dynamic_cast<CMDIFrameWnd*>(pParentWnd);
  // The shared menu and accelerators of the document template.
  if (pContext && pContext->m_pNewDocTemplate) {
    if (auto* tmpl = dynamic_cast<CMultiDocTemplate*>(pContext->m_pNewDocTemplate)) {
      m_hMenuShared = tmpl->m_hMenuShared;
      m_hAccelTable = tmpl->m_hAccelTable;
    }
  }
  if (!Create(cls, title, dwDefaultStyle, rectDefault, parent, pContext)) return FALSE;
  return TRUE;
}

int CMDIChildWnd::OnCreate(LPCREATESTRUCT lpcs) {
  auto* mcs = static_cast<MDICREATESTRUCT*>(lpcs->lpCreateParams);
  auto* context = mcs ? reinterpret_cast<CCreateContext*>(mcs->lParam) : nullptr;
  return OnCreateHelper(lpcs, context) ? 0 : -1;
}

CMDIFrameWnd* CMDIChildWnd::GetMDIFrame() {
  HWND client = ::GetParent(m_hWnd);
  HWND frame = client ? ::GetParent(client) : nullptr;
  return dynamic_cast<CMDIFrameWnd*>(CWnd::FromHandlePermanent(frame));
}

void CMDIChildWnd::MDIDestroy() { ::SendMessage(::GetParent(m_hWnd), WM_MDIDESTROY, reinterpret_cast<WPARAM>(m_hWnd), 0); }
void CMDIChildWnd::MDIActivate() { ::SendMessage(::GetParent(m_hWnd), WM_MDIACTIVATE, reinterpret_cast<WPARAM>(m_hWnd), 0); }
void CMDIChildWnd::MDIMaximize() { ::SendMessage(::GetParent(m_hWnd), WM_MDIMAXIMIZE, reinterpret_cast<WPARAM>(m_hWnd), 0); }
void CMDIChildWnd::MDIRestore() { ::SendMessage(::GetParent(m_hWnd), WM_MDIRESTORE, reinterpret_cast<WPARAM>(m_hWnd), 0); }

BOOL CMDIChildWnd::DestroyWindow() {
  if (!m_hWnd) return FALSE;
  CMDIFrameWnd* frame = GetMDIFrame();
  HWND hFrame = frame ? frame->m_hWnd : nullptr;
  LONG style = hFrame ? ::GetWindowLong(hFrame, GWL_STYLE) : 0;
  if (hFrame) ::SetWindowLong(hFrame, GWL_STYLE, style & ~LONG(FWS_ADDTOTITLE));
  MDIDestroy();
  if (hFrame && ::IsWindow(hFrame)) {
    ::SetWindowLong(hFrame, GWL_STYLE, style);
    frame->OnUpdateFrameTitle(TRUE);
  }
  return TRUE;
}

LRESULT CMDIChildWnd::DefWindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
  return ::DefMDIChildProc(m_hWnd, message, wParam, lParam);
}

BOOL CMDIChildWnd::PreTranslateMessage(MSG* pMsg) {
  if (CWnd::PreTranslateMessage(pMsg)) return TRUE;
  if (pMsg->message >= WM_KEYFIRST && pMsg->message <= WM_KEYLAST) {
    // A child's accelerators are translated for its MDI frame.
    HACCEL accel = GetDefaultAccelerator();
    CMDIFrameWnd* frame = GetMDIFrame();
    return accel && frame && ::TranslateAccelerator(frame->m_hWnd, accel, pMsg);
  }
  return FALSE;
}

void CMDIChildWnd::ActivateFrame(int nCmdShow) {
  BOOL visible = IsWindowVisible();
  CMDIFrameWnd* frame = GetMDIFrame();
  BOOL maximized = FALSE;
  CMDIChildWnd* active = frame ? frame->MDIGetActive(&maximized) : nullptr;
  if (nCmdShow == -1) {
    if (!visible) nCmdShow = maximized ? SW_SHOWMAXIMIZED : SW_SHOWNORMAL;
    else if (IsIconic()) nCmdShow = SW_RESTORE;
  }
  if (nCmdShow != -1 && nCmdShow != SW_HIDE) {
    if (nCmdShow == SW_SHOWMAXIMIZED) {
      ShowWindow(SW_SHOWNORMAL);
      MDIMaximize();
    } else {
      ShowWindow(nCmdShow);
    }
  } else if (nCmdShow == SW_HIDE) {
    ShowWindow(SW_HIDE);
  }
  if (nCmdShow != SW_HIDE && active != this) MDIActivate();
  if (frame && !visible) frame->OnUpdateFrameTitle(TRUE);
}

void CMDIChildWnd::OnMDIActivate(BOOL bActivate, CWnd* pActivateWnd, CWnd*) {
  CView* view = GetActiveView();
  if (!bActivate && view) view->OnActivateView(FALSE, view, view);
  OnUpdateFrameTitle(bActivate || pActivateWnd != nullptr);
  if (bActivate && view) {
    CMDIFrameWnd* frame = GetMDIFrame();
    if (frame && CWnd::GetActiveWindow() == frame) view->OnActivateView(TRUE, view, view);
  }
  OnUpdateFrameMenu(bActivate, pActivateWnd, nullptr);
}

void CMDIChildWnd::OnUpdateFrameMenu(BOOL bActivate, CWnd* pActivateWnd, HMENU hMenuAlt) {
  CMDIFrameWnd* frame = GetMDIFrame();
  if (!frame) return;
  if (!hMenuAlt && bActivate) {
    if (CDocument* doc = GetActiveDocument()) hMenuAlt = doc->GetDefaultMenu();
  }
  if (!hMenuAlt) hMenuAlt = m_hMenuShared;
  if (hMenuAlt && bActivate) {
    ::SendMessage(frame->m_hWndMDIClient, WM_MDISETMENU, reinterpret_cast<WPARAM>(hMenuAlt),
                  reinterpret_cast<LPARAM>(frame->GetWindowMenuPopup(hMenuAlt)));
  } else if (hMenuAlt && !bActivate && !pActivateWnd && frame->GetMenuDefault()) {
    // The last child goes: the frame's own menu comes back.
    ::SendMessage(frame->m_hWndMDIClient, WM_MDISETMENU, reinterpret_cast<WPARAM>(frame->GetMenuDefault()),
                  reinterpret_cast<LPARAM>(frame->GetWindowMenuPopup(frame->GetMenuDefault())));
  } else {
    ::SendMessage(frame->m_hWndMDIClient, WM_MDIREFRESHMENU, 0, 0);
  }
}

int CMDIChildWnd::OnMouseActivate(CWnd* pDesktopWnd, UINT nHitTest, UINT message) {
  int result = CFrameWnd::OnMouseActivate(pDesktopWnd, nHitTest, message);
  if (result == MA_NOACTIVATE || result == MA_NOACTIVATEANDEAT) return result;
  CMDIFrameWnd* frame = GetMDIFrame();
  if (frame && frame->MDIGetActive() != this) MDIActivate();
  return result;
}

BOOL CMDIChildWnd::OnNcActivate(BOOL bActive) { return CFrameWnd::OnNcActivate(bActive); }

void CMDIChildWnd::OnWindowPosChanging(LPWINDOWPOS lpWndPos) { CFrameWnd::OnWindowPosChanging(lpWndPos); }

void CMDIChildWnd::OnDestroy() { CFrameWnd::OnDestroy(); }

void CMDIChildWnd::OnSize(UINT nType, int cx, int cy) {
  CFrameWnd::OnSize(nType, cx, cy);
  if (CMDIFrameWnd* frame = GetMDIFrame()) frame->DelayUpdateFrameTitle();
}

void CMDIChildWnd::OnUpdateFrameTitle(BOOL bAddToTitle) {
  if (CMDIFrameWnd* frame = GetMDIFrame()) frame->OnUpdateFrameTitle(bAddToTitle);
  if ((GetStyle() & FWS_ADDTOTITLE) == 0) return;
  if (!bAddToTitle) return;
  CDocument* doc = GetActiveDocument();
  CString text = doc ? doc->GetTitle() : m_strTitle;
  if (m_nWindow > 0) {
    char n[16];
    std::snprintf(n, sizeof n, ":%d", m_nWindow);
    text += n;
  }
  CString current;
  GetWindowText(current);
  if (current != text) SetWindowText(text);
}
