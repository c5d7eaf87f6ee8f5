#include "ui/wnd.h"

#include <cstdio>
#include <map>
#include <mutex>
#include <set>
#include <string>
#include <vector>

#include "base/module.h"
#include "base/thread.h"
#include "ui/modal.h"
#include "ui/gdi.h"
#include "ui/tooltip.h"
#include "ui/wm_internal.h"

namespace ko {

WndThreadState& GetWndThreadState() {
  thread_local WndThreadState state;
  return state;
}

}  // namespace ko

namespace {

// The window object waiting for its handle in CreateEx on this thread.
thread_local CWnd* t_creating = nullptr;

// Temporary window objects made by FromHandle for windows without a permanent one.
struct TempMap {
  std::map<HWND, CWnd*> map;
  ~TempMap() {
    auto all = std::move(map);
    for (auto& [h, w] : all) {
      w->m_hWnd = nullptr;
      delete w;
    }
  }
};
thread_local TempMap t_temps;

std::map<HWND, CWnd*>& Temps() { return t_temps.map; }

void SetPermanent(HWND hwnd, CWnd* wnd) {
  ko::wm::Guard g(ko::wm::Lock());
  if (ko::wm::Window* w = ko::wm::Find(hwnd)) w->object = wnd;
}

void CreateHook(HWND hwnd, void*) {
  CWnd* wnd = t_creating;
  if (!wnd) return;
  t_creating = nullptr;
  ko::wm::SetThreadCreateHook(nullptr, nullptr);
  wnd->Attach(hwnd);
  wnd->PreSubclassWindow();
  WNDPROC old = reinterpret_cast<WNDPROC>(::SetWindowLongPtr(hwnd, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&AfxWndProc)));
  if (old != &AfxWndProc) *wnd->GetSuperWndProcAddr() = old;
}

void HookWindowCreate(CWnd* wnd) {
  t_creating = wnd;
  ko::wm::SetThreadCreateHook(&CreateHook, nullptr);
}

bool UnhookWindowCreate() {
  ko::wm::SetThreadCreateHook(nullptr, nullptr);
  if (t_creating) {
    t_creating = nullptr;
    return false;
  }
  return true;
}

}  // namespace

void AfxHookWindowCreate(CWnd* pWnd) { HookWindowCreate(pWnd); }
BOOL AfxUnhookWindowCreate() { return UnhookWindowCreate() ? TRUE : FALSE; }

// ---------------------------------------------------------------------------
// Window procedure

LRESULT AfxCallWndProc(CWnd* pWnd, HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
  ko::WndThreadState& state = ko::GetWndThreadState();
  MSG saved = state.lastSentMsg;
  state.lastSentMsg = MSG{hwnd, msg, wParam, lParam, 0, {0, 0}};
  LRESULT r = pWnd->WindowProc(msg, wParam, lParam);
  state.lastSentMsg = saved;
  return r;
}

LRESULT AfxWndProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
  CWnd* pWnd = CWnd::FromHandlePermanent(hwnd);
  if (!pWnd || pWnd->m_hWnd != hwnd) return ::DefWindowProc(hwnd, msg, wParam, lParam);
  return AfxCallWndProc(pWnd, hwnd, msg, wParam, lParam);
}

const MSG* AfxGetCurrentMessage() { return &ko::GetWndThreadState().lastSentMsg; }

namespace {
std::mutex g_classMutex;
std::set<std::string>& ClassNames() {
  static auto* s = new std::set<std::string>;
  return *s;
}
}  // namespace

LPCTSTR AfxRegisterWndClass(UINT nClassStyle, HCURSOR hCursor, HBRUSH hbrBackground, HICON hIcon) {
  char name[128];
  HINSTANCE inst = AfxGetInstanceHandle();
  if (!hCursor && !hbrBackground && !hIcon)
    std::snprintf(name, sizeof(name), "Afx:%p:%x", static_cast<void*>(inst), nClassStyle);
  else
    std::snprintf(name, sizeof(name), "Afx:%p:%x:%p:%p:%p", static_cast<void*>(inst), nClassStyle,
                  static_cast<void*>(hCursor), static_cast<void*>(hbrBackground), static_cast<void*>(hIcon));
  std::lock_guard<std::mutex> lock(g_classMutex);
  auto it = ClassNames().find(name);
  if (it != ClassNames().end()) return it->c_str();
  WNDCLASS wc{};
  if (!::GetClassInfo(inst, name, &wc)) {
    wc.style = nClassStyle;
    wc.lpfnWndProc = ::DefWindowProc;
    wc.hInstance = inst;
    wc.hIcon = hIcon;
    wc.hCursor = hCursor;
    wc.hbrBackground = hbrBackground;
    wc.lpszClassName = name;
    if (!::RegisterClass(&wc)) return nullptr;
  }
  return ClassNames().insert(name).first->c_str();
}

BOOL AfxRegisterClass(WNDCLASS* lpWndClass) {
  WNDCLASS existing{};
  if (::GetClassInfo(lpWndClass->hInstance, lpWndClass->lpszClassName, &existing)) return TRUE;
  return ::RegisterClass(lpWndClass) != 0;
}

// ---------------------------------------------------------------------------
// CWnd basics

IMPLEMENT_DYNCREATE(CWnd, CCmdTarget)

CWnd::CWnd() = default;

CWnd::CWnd(HWND hwnd) : m_hWnd(hwnd) {}

CWnd::~CWnd() {
  if (m_hWnd && !m_temporary && FromHandlePermanent(m_hWnd) == this) {
    // As the class library does: a window outliving its object is destroyed.
    DestroyWindow();
  }
  if (m_hWnd && m_temporary) {
    auto& t = Temps();
    auto it = t.find(m_hWnd);
    if (it != t.end() && it->second == this) t.erase(it);
  }
}

CWnd* CWnd::FromHandlePermanent(HWND hwnd) {
  if (!hwnd) return nullptr;
  ko::wm::Guard g(ko::wm::Lock());
  ko::wm::Window* w = ko::wm::Find(hwnd);
  return w ? static_cast<CWnd*>(w->object) : nullptr;
}

CWnd* CWnd::FromHandle(HWND hwnd) {
  if (!hwnd) return nullptr;
  if (CWnd* p = FromHandlePermanent(hwnd)) return p;
  auto& t = Temps();
  auto it = t.find(hwnd);
  if (it != t.end()) return it->second;
  CWnd* temp = new CWnd;
  temp->m_hWnd = hwnd;
  temp->m_temporary = true;
  t[hwnd] = temp;
  return temp;
}

void CWnd::DeleteTempMap() {
  // Temporary objects go once their window is gone, so a pointer held
  // across messages stays valid while its window lives.
  auto& t = Temps();
  for (auto it = t.begin(); it != t.end();) {
    if (!::IsWindow(it->first) || FromHandlePermanent(it->first)) {
      CWnd* p = it->second;
      it = t.erase(it);
      p->m_hWnd = nullptr;
      delete p;
    } else {
      ++it;
    }
  }
}

BOOL CWnd::Attach(HWND hwnd) {
  if (!hwnd || FromHandlePermanent(hwnd)) return FALSE;
  m_hWnd = hwnd;
  SetPermanent(hwnd, this);
  // A temporary object for the same window is no longer the answer.
  auto& t = Temps();
  auto it = t.find(hwnd);
  if (it != t.end()) {
    it->second->m_hWnd = nullptr;
    delete it->second;
    t.erase(it);
  }
  return TRUE;
}

HWND CWnd::Detach() {
  HWND h = m_hWnd;
  if (h && FromHandlePermanent(h) == this) SetPermanent(h, nullptr);
  m_hWnd = nullptr;
  return h;
}

WNDPROC* CWnd::GetSuperWndProcAddr() { return &m_pfnSuper; }

void CWnd::PreSubclassWindow() {}

BOOL CWnd::SubclassWindow(HWND hwnd) {
  if (!Attach(hwnd)) return FALSE;
  PreSubclassWindow();
  WNDPROC old = reinterpret_cast<WNDPROC>(::SetWindowLongPtr(hwnd, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&AfxWndProc)));
  if (old != &AfxWndProc) *GetSuperWndProcAddr() = old;
  return TRUE;
}

BOOL CWnd::SubclassDlgItem(UINT nID, CWnd* pParent) {
  HWND item = ::GetDlgItem(pParent->GetSafeHwnd(), int(nID));
  return item ? SubclassWindow(item) : FALSE;
}

HWND CWnd::UnsubclassWindow() {
  WNDPROC* super = GetSuperWndProcAddr();
  if (*super) ::SetWindowLongPtr(m_hWnd, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(*super));
  *super = nullptr;
  return Detach();
}

BOOL CWnd::PreCreateWindow(CREATESTRUCT& cs) {
  if (!cs.lpszClass) {
    static const char kClass[] = "AfxWnd";
    WNDCLASS wc{};
    if (!::GetClassInfo(AfxGetInstanceHandle(), kClass, &wc)) {
      wc.style = CS_DBLCLKS | CS_HREDRAW | CS_VREDRAW;
      wc.lpfnWndProc = ::DefWindowProc;
      wc.hInstance = AfxGetInstanceHandle();
      wc.hCursor = ::LoadCursor(nullptr, IDC_ARROW);
      wc.lpszClassName = kClass;
      ::RegisterClass(&wc);
    }
    cs.lpszClass = kClass;
  }
  return TRUE;
}

BOOL CWnd::CreateEx(DWORD dwExStyle, LPCTSTR lpszClassName, LPCTSTR lpszWindowName, DWORD dwStyle, int x, int y,
                    int nWidth, int nHeight, HWND hWndParent, HMENU nIDorHMenu, LPVOID lpParam) {
  CREATESTRUCT cs{};
  cs.dwExStyle = dwExStyle;
  cs.lpszClass = lpszClassName;
  cs.lpszName = lpszWindowName;
  cs.style = LONG(dwStyle);
  cs.x = x;
  cs.y = y;
  cs.cx = nWidth;
  cs.cy = nHeight;
  cs.hwndParent = hWndParent;
  cs.hMenu = nIDorHMenu;
  cs.hInstance = AfxGetInstanceHandle();
  cs.lpCreateParams = lpParam;
  if (!PreCreateWindow(cs)) {
    PostNcDestroy();
    return FALSE;
  }
  HookWindowCreate(this);
  HWND h = ::CreateWindowEx(cs.dwExStyle, cs.lpszClass, cs.lpszName, DWORD(cs.style), cs.x, cs.y, cs.cx, cs.cy,
                            cs.hwndParent, cs.hMenu, cs.hInstance, cs.lpCreateParams);
  if (!UnhookWindowCreate()) PostNcDestroy();
  return h != nullptr;
}

BOOL CWnd::CreateEx(DWORD dwExStyle, LPCTSTR lpszClassName, LPCTSTR lpszWindowName, DWORD dwStyle, const RECT& rect,
                    CWnd* pParentWnd, UINT nID, LPVOID lpParam) {
  return CreateEx(dwExStyle, lpszClassName, lpszWindowName, dwStyle, rect.left, rect.top, rect.right - rect.left,
                  rect.bottom - rect.top, pParentWnd->GetSafeHwnd(), reinterpret_cast<HMENU>(UINT_PTR(nID)), lpParam);
}

BOOL CWnd::Create(LPCTSTR lpszClassName, LPCTSTR lpszWindowName, DWORD dwStyle, const RECT& rect, CWnd* pParentWnd,
                  UINT nID, CCreateContext* pContext) {
  return CreateEx(0, lpszClassName, lpszWindowName, dwStyle | WS_CHILD, rect, pParentWnd, nID,
                  static_cast<LPVOID>(pContext));
}

BOOL CWnd::DestroyWindow() {
  if (!m_hWnd) return FALSE;
  HWND h = m_hWnd;
  bool permanent = FromHandlePermanent(h) == this;
  BOOL r = ::DestroyWindow(h);
  // A window without a permanent object leaves this one attached; let go.
  if (!permanent && m_hWnd == h) Detach();
  return r;
}

void CWnd::PostNcDestroy() {}

void CWnd::CalcWindowRect(LPRECT lpClientRect, UINT nAdjustType) {
  DWORD exStyle = GetExStyle();
  if (nAdjustType == 0) exStyle &= ~DWORD(WS_EX_CLIENTEDGE);
  ::AdjustWindowRectEx(lpClientRect, GetStyle(), FALSE, exStyle);
}

// ---------------------------------------------------------------------------
// Message map and dispatch

BEGIN_MESSAGE_MAP(CWnd, CCmdTarget)
ON_WM_DRAWITEM()
ON_WM_MEASUREITEM()
ON_WM_CTLCOLOR()
ON_WM_COMPAREITEM()
ON_WM_ENTERIDLE()
ON_WM_HSCROLL()
ON_WM_VSCROLL()
ON_WM_DELETEITEM()
ON_WM_CHARTOITEM()
ON_WM_VKEYTOITEM()
ON_WM_NCDESTROY()
ON_WM_PARENTNOTIFY()
ON_WM_SYSCOLORCHANGE()
ON_WM_SETTINGCHANGE()
ON_MESSAGE(WM_DISPLAYCHANGE, &CWnd::OnDisplayChange)
ON_MESSAGE(WM_CTLCOLORSTATIC, &CWnd::OnNTCtlColor)
ON_MESSAGE(WM_CTLCOLOREDIT, &CWnd::OnNTCtlColor)
ON_MESSAGE(WM_CTLCOLORBTN, &CWnd::OnNTCtlColor)
ON_MESSAGE(WM_CTLCOLORLISTBOX, &CWnd::OnNTCtlColor)
ON_MESSAGE(WM_CTLCOLORDLG, &CWnd::OnNTCtlColor)
ON_MESSAGE(WM_CTLCOLORMSGBOX, &CWnd::OnNTCtlColor)
ON_MESSAGE(WM_CTLCOLORSCROLLBAR, &CWnd::OnNTCtlColor)
END_MESSAGE_MAP()

LRESULT CWnd::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
  LRESULT result = 0;
  if (!OnWndMsg(message, wParam, lParam, &result)) result = DefWindowProc(message, wParam, lParam);
  return result;
}

LRESULT CWnd::DefWindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
  if (m_pfnSuper) return ::CallWindowProc(m_pfnSuper, m_hWnd, message, wParam, lParam);
  WNDPROC* super = GetSuperWndProcAddr();
  if (super && *super) return ::CallWindowProc(*super, m_hWnd, message, wParam, lParam);
  return ::DefWindowProc(m_hWnd, message, wParam, lParam);
}

LRESULT CWnd::Default() {
  const MSG& m = ko::GetWndThreadState().lastSentMsg;
  return DefWindowProc(m.message, m.wParam, m.lParam);
}

const MSG* CWnd::GetCurrentMessage() { return &ko::GetWndThreadState().lastSentMsg; }

namespace {

CPoint PointOf(LPARAM lParam) { return CPoint(GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)); }

// A click on a disabled window brings its enabled popup (a modal dialog) forward.
bool HandleSetCursorError(CWnd* wnd, short hitTest, UINT mouseMsg) {
  if (hitTest != HTERROR ||
      !(mouseMsg == WM_LBUTTONDOWN || mouseMsg == WM_MBUTTONDOWN || mouseMsg == WM_RBUTTONDOWN))
    return false;
  CWnd* top = wnd->GetTopLevelParent();
  if (!top) return false;
  CWnd* popup = top->GetLastActivePopup();
  if (popup && popup != CWnd::GetForegroundWindow() && popup->IsWindowEnabled()) {
    popup->SetForegroundWindow();
    return true;
  }
  return false;
}

}  // namespace

#define KO_CALL(type) (this->*reinterpret_cast<type>(e->pfn))

BOOL CWnd::OnWndMsg(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* pResult) {
  LRESULT lResult = 0;
  if (message == WM_COMMAND) {
    if (!OnCommand(wParam, lParam)) return FALSE;
    if (pResult) *pResult = 1;
    return TRUE;
  }
  if (message == WM_NOTIFY) {
    auto* nmhdr = reinterpret_cast<NMHDR*>(lParam);
    if (nmhdr && nmhdr->hwndFrom && OnNotify(wParam, lParam, &lResult)) {
      if (pResult) *pResult = lResult;
      return TRUE;
    }
    return FALSE;
  }
  if (message == WM_SETCURSOR && HandleSetCursorError(this, short(LOWORD(lParam)), HIWORD(lParam))) {
    if (pResult) *pResult = 1;
    return TRUE;
  }

  const AFX_MSGMAP_ENTRY* e = nullptr;
  if (message < 0xC000) {
    for (const AFX_MSGMAP* map = GetMessageMap(); map && !e; map = map->pfnGetBaseMap ? map->pfnGetBaseMap() : nullptr)
      e = FindMessageEntry(map->lpEntries, message, 0, 0);
    if (!e) return FALSE;
  } else {
    for (const AFX_MSGMAP* map = GetMessageMap(); map && !e; map = map->pfnGetBaseMap ? map->pfnGetBaseMap() : nullptr) {
      for (const AFX_MSGMAP_ENTRY* x = map->lpEntries; x->nSig != AfxSig_end; ++x) {
        if (x->nMessage == 0xC000 && *reinterpret_cast<const UINT*>(x->nSig) == message) {
          e = x;
          break;
        }
      }
    }
    if (!e) return FALSE;
    lResult = KO_CALL(LRESULT (CWnd::*)(WPARAM, LPARAM))(wParam, lParam);
    if (pResult) *pResult = lResult;
    return TRUE;
  }

  switch (e->nSig) {
    case AfxSig_l_w_l:
      lResult = KO_CALL(LRESULT (CWnd::*)(WPARAM, LPARAM))(wParam, lParam);
      break;
    case AfxSig_v_w_l:
      KO_CALL(void (CWnd::*)(WPARAM, LPARAM))(wParam, lParam);
      break;
    case AfxSig_v_v:
      KO_CALL(void (CWnd::*)())();
      break;
    case AfxSig_b_v:
      lResult = KO_CALL(BOOL (CWnd::*)())();
      break;
    case AfxSig_l_v:
      lResult = KO_CALL(LRESULT (CWnd::*)())();
      break;
    case AfxSig_u_v:
      lResult = KO_CALL(UINT (CWnd::*)())();
      break;
    case AfxSig_h_v:
      lResult = reinterpret_cast<LRESULT>(KO_CALL(HCURSOR (CWnd::*)())());
      break;
    case AfxSig_i_CREATE:
      lResult = KO_CALL(int (CWnd::*)(LPCREATESTRUCT))(reinterpret_cast<LPCREATESTRUCT>(lParam));
      break;
    case AfxSig_b_CREATE:
      lResult = KO_CALL(BOOL (CWnd::*)(LPCREATESTRUCT))(reinterpret_cast<LPCREATESTRUCT>(lParam));
      break;
    case AfxSig_v_u_ii:
      KO_CALL(void (CWnd::*)(UINT, int, int))(UINT(wParam), GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam));
      break;
    case AfxSig_v_ii:
      KO_CALL(void (CWnd::*)(int, int))(GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam));
      break;
    case AfxSig_v_u_W_b:
      KO_CALL(void (CWnd::*)(UINT, CWnd*, BOOL))(LOWORD(wParam), FromHandle(reinterpret_cast<HWND>(lParam)),
                                                 HIWORD(wParam));
      break;
    case AfxSig_v_W:
      KO_CALL(void (CWnd::*)(CWnd*))(FromHandle(reinterpret_cast<HWND>(message == WM_CAPTURECHANGED ? lParam : LPARAM(wParam))));
      break;
    case AfxSig_v_b:
      KO_CALL(void (CWnd::*)(BOOL))(BOOL(wParam));
      break;
    case AfxSig_b_b:
      lResult = KO_CALL(BOOL (CWnd::*)(BOOL))(BOOL(wParam));
      break;
    case AfxSig_v_b_u:
      KO_CALL(void (CWnd::*)(BOOL, UINT))(BOOL(wParam), UINT(lParam));
      break;
    case AfxSig_v_b_dw:
      KO_CALL(void (CWnd::*)(BOOL, DWORD))(BOOL(wParam), DWORD(lParam));
      break;
    case AfxSig_v_u_s:
      KO_CALL(void (CWnd::*)(UINT, LPCTSTR))(UINT(wParam), reinterpret_cast<LPCTSTR>(lParam));
      break;
    case AfxSig_v_s:
      KO_CALL(void (CWnd::*)(LPCTSTR))(reinterpret_cast<LPCTSTR>(lParam));
      break;
    case AfxSig_b_W_u_u:
      lResult = KO_CALL(BOOL (CWnd::*)(CWnd*, UINT, UINT))(FromHandle(reinterpret_cast<HWND>(wParam)),
                                                           UINT(short(LOWORD(lParam))), HIWORD(lParam));
      break;
    case AfxSig_i_W_u_u:
      lResult = KO_CALL(int (CWnd::*)(CWnd*, UINT, UINT))(FromHandle(reinterpret_cast<HWND>(wParam)),
                                                          UINT(short(LOWORD(lParam))), HIWORD(lParam));
      break;
    case AfxSig_v_MINMAX:
      KO_CALL(void (CWnd::*)(MINMAXINFO*))(reinterpret_cast<MINMAXINFO*>(lParam));
      break;
    case AfxSig_v_i_DRAW:
      KO_CALL(void (CWnd::*)(int, LPDRAWITEMSTRUCT))(int(wParam), reinterpret_cast<LPDRAWITEMSTRUCT>(lParam));
      lResult = TRUE;
      break;
    case AfxSig_v_i_MEASURE:
      KO_CALL(void (CWnd::*)(int, LPMEASUREITEMSTRUCT))(int(wParam), reinterpret_cast<LPMEASUREITEMSTRUCT>(lParam));
      lResult = TRUE;
      break;
    case AfxSig_v_i_DELETE:
      KO_CALL(void (CWnd::*)(int, LPDELETEITEMSTRUCT))(int(wParam), reinterpret_cast<LPDELETEITEMSTRUCT>(lParam));
      lResult = TRUE;
      break;
    case AfxSig_i_i_COMPARE:
      lResult = KO_CALL(int (CWnd::*)(int, LPCOMPAREITEMSTRUCT))(int(wParam), reinterpret_cast<LPCOMPAREITEMSTRUCT>(lParam));
      break;
    case AfxSig_i_u_W_u:
      lResult = KO_CALL(int (CWnd::*)(UINT, CListBox*, UINT))(
          LOWORD(wParam), reinterpret_cast<CListBox*>(FromHandle(reinterpret_cast<HWND>(lParam))), HIWORD(wParam));
      break;
    case AfxSig_v_POS:
      KO_CALL(void (CWnd::*)(WINDOWPOS*))(reinterpret_cast<WINDOWPOS*>(lParam));
      break;
    case AfxSig_b_W_COPY:
      lResult = KO_CALL(BOOL (CWnd::*)(CWnd*, COPYDATASTRUCT*))(FromHandle(reinterpret_cast<HWND>(wParam)),
                                                                 reinterpret_cast<COPYDATASTRUCT*>(lParam));
      break;
    case AfxSig_v_W_p:
      KO_CALL(void (CWnd::*)(CWnd*, CPoint))(FromHandle(reinterpret_cast<HWND>(wParam)), PointOf(lParam));
      break;
    case AfxSig_v_i_STYLE:
      KO_CALL(void (CWnd::*)(int, LPSTYLESTRUCT))(int(wParam), reinterpret_cast<LPSTYLESTRUCT>(lParam));
      break;
    case AfxSig_v_b_NCCALC:
      KO_CALL(void (CWnd::*)(BOOL, NCCALCSIZE_PARAMS*))(BOOL(wParam), reinterpret_cast<NCCALCSIZE_PARAMS*>(lParam));
      break;
    case AfxSig_l_p:
      lResult = KO_CALL(LRESULT (CWnd::*)(CPoint))(PointOf(lParam));
      break;
    case AfxSig_v_u_p:
      KO_CALL(void (CWnd::*)(UINT, CPoint))(UINT(wParam), PointOf(lParam));
      break;
    case AfxSig_v_u_u_p:
      KO_CALL(void (CWnd::*)(UINT, UINT, CPoint))(LOWORD(wParam), HIWORD(wParam), PointOf(lParam));
      lResult = TRUE;
      break;
    case AfxSig_b_u_s_p:
      lResult = KO_CALL(BOOL (CWnd::*)(UINT, short, CPoint))(LOWORD(wParam), short(HIWORD(wParam)), PointOf(lParam));
      break;
    case AfxSig_v_u_s_p:
      KO_CALL(void (CWnd::*)(UINT, short, CPoint))(LOWORD(wParam), short(HIWORD(wParam)), PointOf(lParam));
      break;
    case AfxSig_v_u_u_u:
      KO_CALL(void (CWnd::*)(UINT, UINT, UINT))(UINT(wParam), LOWORD(lParam), HIWORD(lParam));
      break;
    case AfxSig_v_u_l:
      KO_CALL(void (CWnd::*)(UINT, LPARAM))(UINT(wParam), lParam);
      break;
    case AfxSig_v_up:
      KO_CALL(void (CWnd::*)(UINT_PTR))(UINT_PTR(wParam));
      break;
    case AfxSig_v_u_u_SB:
      KO_CALL(void (CWnd::*)(UINT, UINT, CScrollBar*))(
          LOWORD(wParam), HIWORD(wParam), reinterpret_cast<CScrollBar*>(FromHandle(reinterpret_cast<HWND>(lParam))));
      break;
    case AfxSig_v_u_W:
      KO_CALL(void (CWnd::*)(UINT, CWnd*))(UINT(wParam), FromHandle(reinterpret_cast<HWND>(lParam)));
      break;
    case AfxSig_v_b_W_W:
      KO_CALL(void (CWnd::*)(BOOL, CWnd*, CWnd*))(reinterpret_cast<HWND>(lParam) == m_hWnd,
                                                  FromHandle(reinterpret_cast<HWND>(lParam)),
                                                  FromHandle(reinterpret_cast<HWND>(wParam)));
      break;
    case AfxSig_v_u_RECT:
      KO_CALL(void (CWnd::*)(UINT, LPRECT))(UINT(wParam), reinterpret_cast<LPRECT>(lParam));
      lResult = TRUE;
      break;
    case AfxSig_v_DRAW:
      KO_CALL(void (CWnd::*)(LPDRAWITEMSTRUCT))(reinterpret_cast<LPDRAWITEMSTRUCT>(lParam));
      lResult = TRUE;
      break;
    case AfxSig_v_MEASURE:
      KO_CALL(void (CWnd::*)(LPMEASUREITEMSTRUCT))(reinterpret_cast<LPMEASUREITEMSTRUCT>(lParam));
      lResult = TRUE;
      break;
    case AfxSig_v_DELETE:
      KO_CALL(void (CWnd::*)(LPDELETEITEMSTRUCT))(reinterpret_cast<LPDELETEITEMSTRUCT>(lParam));
      lResult = TRUE;
      break;
    case AfxSig_i_COMPARE:
      lResult = KO_CALL(int (CWnd::*)(LPCOMPAREITEMSTRUCT))(reinterpret_cast<LPCOMPAREITEMSTRUCT>(lParam));
      break;
    case AfxSig_i_u_u:
      lResult = KO_CALL(int (CWnd::*)(UINT, UINT))(LOWORD(wParam), HIWORD(wParam));
      break;
    case AfxSig_v_u_u:
      KO_CALL(void (CWnd::*)(UINT, UINT))(LOWORD(wParam), HIWORD(wParam));
      break;
    default:
      if (e->nSig > AfxSig_max) {
        BOOL handled = TRUE;
        lResult = reinterpret_cast<ko::MsgThunk>(e->nSig)(this, e->pfn, message, wParam, lParam, &handled);
        if (!handled) return FALSE;
        break;
      }
      return FALSE;
  }
  if (pResult) *pResult = lResult;
  return TRUE;
}

#undef KO_CALL

BOOL CWnd::OnCommand(WPARAM wParam, LPARAM lParam) {
  UINT nID = LOWORD(wParam);
  HWND hWndCtrl = reinterpret_cast<HWND>(lParam);
  int nCode = HIWORD(wParam);
  if (!hWndCtrl) {
    if (nID == 0) return FALSE;
    // A command that became disabled is not routed.
    CTestCmdUI state;
    state.m_nID = nID;
    OnCmdMsg(nID, int(CN_UPDATE_COMMAND_UI), &state, nullptr);
    if (!state.m_bEnabled) return TRUE;
    nCode = CN_COMMAND;
  } else {
    if (ko::GetWndThreadState().lockoutNotifyWindow == m_hWnd) return TRUE;
    if (ReflectLastMsg(hWndCtrl)) return TRUE;
    if (nID == 0) return FALSE;
  }
  return OnCmdMsg(nID, nCode, nullptr, nullptr);
}

BOOL CWnd::OnNotify(WPARAM, LPARAM lParam, LRESULT* pResult) {
  auto* nmhdr = reinterpret_cast<NMHDR*>(lParam);
  HWND hWndCtrl = nmhdr->hwndFrom;
  UINT nID = UINT(::GetDlgCtrlID(hWndCtrl));
  int nCode = int(nmhdr->code);
  if (ReflectLastMsg(hWndCtrl, pResult)) return TRUE;
  AFX_NOTIFY notify{pResult, nmhdr};
  return OnCmdMsg(nID, MAKELONG(nCode, WM_NOTIFY), &notify, nullptr);
}

BOOL CWnd::ReflectLastMsg(HWND hWndChild, LRESULT* pResult) {
  CWnd* child = FromHandlePermanent(hWndChild);
  if (!child) return FALSE;
  return child->SendChildNotifyLastMsg(pResult);
}

BOOL CWnd::SendChildNotifyLastMsg(LRESULT* pResult) {
  const MSG& m = ko::GetWndThreadState().lastSentMsg;
  return OnChildNotify(m.message, m.wParam, m.lParam, pResult);
}

BOOL CWnd::OnChildNotify(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* pResult) {
  return ReflectChildNotify(message, wParam, lParam, pResult);
}

BOOL CWnd::ReflectChildNotify(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* pResult) {
  switch (message) {
    case WM_HSCROLL:
    case WM_VSCROLL:
    case WM_PARENTNOTIFY:
    case WM_DRAWITEM:
    case WM_MEASUREITEM:
    case WM_DELETEITEM:
    case WM_VKEYTOITEM:
    case WM_CHARTOITEM:
    case WM_COMPAREITEM:
      return CWnd::OnWndMsg(WM_REFLECT_BASE + message, wParam, lParam, pResult);
    case WM_COMMAND: {
      int nCode = HIWORD(wParam);
      if (CWnd::OnCmdMsg(0, MAKELONG(nCode, WM_REFLECT_BASE + WM_COMMAND), nullptr, nullptr)) {
        if (pResult) *pResult = 1;
        return TRUE;
      }
      break;
    }
    case WM_NOTIFY: {
      auto* nmhdr = reinterpret_cast<NMHDR*>(lParam);
      AFX_NOTIFY notify{pResult, nmhdr};
      return CWnd::OnCmdMsg(0, MAKELONG(int(nmhdr->code), WM_REFLECT_BASE + WM_NOTIFY), &notify, nullptr);
    }
    default:
      if (message >= WM_CTLCOLORMSGBOX && message <= WM_CTLCOLORSTATIC) {
        AFX_CTLCOLOR ctl{nullptr, reinterpret_cast<HDC>(wParam), message - WM_CTLCOLORMSGBOX};
        LRESULT r = 0;
        BOOL handled = CWnd::OnWndMsg(WM_REFLECT_BASE + WM_CTLCOLOR, 0, reinterpret_cast<LPARAM>(&ctl), &r);
        if (pResult) *pResult = r;
        if (!r) handled = FALSE;
        return handled;
      }
      break;
  }
  return FALSE;
}

BOOL CWnd::PreTranslateMessage(MSG* pMsg) {
  if (m_nFlags & (WF_TOOLTIPS | WF_TRACKINGTOOLTIPS)) FilterToolTipMessage(pMsg);
  return FALSE;
}

BOOL CWnd::WalkPreTranslateTree(HWND hWndStop, MSG* pMsg) {
  for (HWND h = pMsg->hwnd; h; h = ::GetParent(h)) {
    CWnd* w = FromHandlePermanent(h);
    if (w && w->PreTranslateMessage(pMsg)) return TRUE;
    if (h == hWndStop) break;
  }
  return FALSE;
}

// ---------------------------------------------------------------------------
// Modal loops

BOOL CWnd::ContinueModal() { return (m_nFlags & WF_CONTINUEMODAL) != 0; }

void CWnd::EndModalLoop(int nResult) {
  m_nModalResult = nResult;
  if (m_nFlags & WF_CONTINUEMODAL) {
    m_nFlags &= ~UINT(WF_CONTINUEMODAL);
    PostMessage(WM_NULL);
  }
}

int CWnd::RunModalLoop(DWORD dwFlags) {
  bool idle = true;
  LONG idleCount = 0;
  bool showIdle = (dwFlags & MLF_SHOWONIDLE) && !(GetStyle() & WS_VISIBLE);
  HWND hWndParent = ::GetParent(m_hWnd);
  HWND self = m_hWnd;
  m_nFlags |= WF_MODALLOOP | WF_CONTINUEMODAL;
  MSG msg;
  for (;;) {
    while (idle && !::PeekMessage(&msg, nullptr, 0, 0, PM_NOREMOVE)) {
      if (showIdle) {
        ShowWindow(SW_SHOWNORMAL);
        UpdateWindow();
        showIdle = false;
      }
      if (!(dwFlags & MLF_NOIDLEMSG) && hWndParent && idleCount == 0)
        ::SendMessage(hWndParent, WM_ENTERIDLE, MSGF_DIALOGBOX, reinterpret_cast<LPARAM>(self));
      if ((dwFlags & MLF_NOKICKIDLE) || !SendMessage(WM_KICKIDLE, MSGF_DIALOGBOX, idleCount++)) idle = false;
      if (!::IsWindow(self) || !ContinueModal()) goto ExitModal;
    }
    if (!::PeekMessage(&msg, nullptr, 0, 0, PM_NOREMOVE)) {
      ko::ThreadIdle(0);
      if (!ko::RunModalWaitHook(self)) {
        m_nModalResult = -1;
        goto ExitModal;
      }
      if (!::IsWindow(self) || !ContinueModal()) goto ExitModal;
    }
    do {
      if (!ko::PumpMessage(&msg)) {
        ::PostQuitMessage(int(msg.wParam));
        m_nFlags &= ~UINT(WF_MODALLOOP | WF_CONTINUEMODAL);
        return -1;
      }
      if (showIdle && (msg.message == 0x118 || msg.message == WM_SYSKEYDOWN)) {
        ShowWindow(SW_SHOWNORMAL);
        UpdateWindow();
        showIdle = false;
      }
      if (!::IsWindow(self) || !ContinueModal()) goto ExitModal;
      if (msg.message != WM_MOUSEMOVE && msg.message != WM_NCMOUSEMOVE && msg.message != WM_PAINT &&
          msg.message != 0x0118) {
        idle = true;
        idleCount = 0;
      }
    } while (::PeekMessage(&msg, nullptr, 0, 0, PM_NOREMOVE));
  }
ExitModal:
  m_nFlags &= ~UINT(WF_MODALLOOP | WF_CONTINUEMODAL);
  return m_nModalResult;
}

// ---------------------------------------------------------------------------
// Relations and helpers

void CWnd::GetWindowText(CString& rString) const {
  int n = ::GetWindowTextLength(m_hWnd);
  std::string buf(size_t(n) + 1, '\0');
  int got = ::GetWindowText(m_hWnd, buf.data(), n + 1);
  buf.resize(size_t(got));
  rString = CString(buf);
}

int CWnd::GetDlgItemText(int nID, CString& rString) const {
  rString.Empty();
  HWND item = ::GetDlgItem(m_hWnd, nID);
  if (!item) return 0;
  CWnd tmp(item);
  tmp.GetWindowText(rString);
  tmp.m_hWnd = nullptr;
  return rString.GetLength();
}

CWnd* CWnd::GetOwner() const {
  if (m_hWndOwner) return FromHandle(m_hWndOwner);
  return GetParent();
}

CWnd* CWnd::GetParentOwner() const {
  HWND h = m_hWnd;
  HWND t;
  while ((::GetWindowLong(h, GWL_STYLE) & WS_CHILD) && (t = ::GetParent(h)) != nullptr) h = t;
  return FromHandle(h);
}

static HWND ParentOrOwner(HWND h) {
  if (::GetWindowLong(h, GWL_STYLE) & WS_CHILD) return ::GetParent(h);
  return ::GetWindow(h, GW_OWNER);
}

CWnd* CWnd::GetTopLevelParent() const {
  if (!GetSafeHwnd()) return nullptr;
  HWND h = m_hWnd;
  HWND t;
  while ((t = ParentOrOwner(h)) != nullptr) h = t;
  return FromHandle(h);
}

CWnd* CWnd::GetTopLevelOwner() const {
  if (!GetSafeHwnd()) return nullptr;
  HWND h = m_hWnd;
  HWND t;
  while ((t = ::GetWindow(h, GW_OWNER)) != nullptr) h = t;
  return FromHandle(h);
}

CWnd* CWnd::EnsureTopLevelParent() const { return GetTopLevelParent(); }

BOOL CWnd::IsTopParentActive() const {
  CWnd* top = EnsureTopLevelParent();
  return top && GetForegroundWindow() == top->GetLastActivePopup();
}

CWnd* CWnd::GetDescendantWindow(HWND hWnd, int nID, BOOL bOnlyPerm) {
  HWND direct = ::GetDlgItem(hWnd, nID);
  if (direct && ::GetTopWindow(direct)) {
    // A child with children of its own: look deeper first, as MFC does.
    if (CWnd* w = GetDescendantWindow(direct, nID, bOnlyPerm)) return w;
  }
  if (direct) {
    CWnd* w = bOnlyPerm ? FromHandlePermanent(direct) : FromHandle(direct);
    if (w) return w;
  }
  for (HWND c = ::GetTopWindow(hWnd); c; c = ::GetWindow(c, GW_HWNDNEXT)) {
    if (CWnd* w = GetDescendantWindow(c, nID, bOnlyPerm)) return w;
  }
  return nullptr;
}

CWnd* CWnd::GetDescendantWindow(int nID, BOOL bOnlyPerm) const { return GetDescendantWindow(m_hWnd, nID, bOnlyPerm); }

void CWnd::SendMessageToDescendants(HWND hWnd, UINT message, WPARAM wParam, LPARAM lParam, BOOL bDeep, BOOL bOnlyPerm) {
  for (HWND c = ::GetTopWindow(hWnd); c; c = ::GetWindow(c, GW_HWNDNEXT)) {
    if (bOnlyPerm) {
      if (CWnd* w = FromHandlePermanent(c)) AfxCallWndProc(w, c, message, wParam, lParam);
    } else {
      ::SendMessage(c, message, wParam, lParam);
    }
    if (bDeep && ::GetTopWindow(c)) SendMessageToDescendants(c, message, wParam, lParam, bDeep, bOnlyPerm);
  }
}

void CWnd::SendMessageToDescendants(UINT message, WPARAM wParam, LPARAM lParam, BOOL bDeep, BOOL bOnlyPerm) {
  SendMessageToDescendants(m_hWnd, message, wParam, lParam, bDeep, bOnlyPerm);
}

BOOL CWnd::ModifyStyle(HWND hWnd, DWORD dwRemove, DWORD dwAdd, UINT nFlags) {
  DWORD style = DWORD(::GetWindowLong(hWnd, GWL_STYLE));
  DWORD fresh = (style & ~dwRemove) | dwAdd;
  if (style == fresh) return FALSE;
  ::SetWindowLong(hWnd, GWL_STYLE, LONG(fresh));
  if (nFlags) ::SetWindowPos(hWnd, nullptr, 0, 0, 0, 0, SWP_NOSIZE | SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE | nFlags);
  return TRUE;
}

BOOL CWnd::ModifyStyleEx(HWND hWnd, DWORD dwRemove, DWORD dwAdd, UINT nFlags) {
  DWORD style = DWORD(::GetWindowLong(hWnd, GWL_EXSTYLE));
  DWORD fresh = (style & ~dwRemove) | dwAdd;
  if (style == fresh) return FALSE;
  ::SetWindowLong(hWnd, GWL_EXSTYLE, LONG(fresh));
  if (nFlags) ::SetWindowPos(hWnd, nullptr, 0, 0, 0, 0, SWP_NOSIZE | SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE | nFlags);
  return TRUE;
}

BOOL CWnd::ModifyStyle(DWORD dwRemove, DWORD dwAdd, UINT nFlags) { return ModifyStyle(m_hWnd, dwRemove, dwAdd, nFlags); }
BOOL CWnd::ModifyStyleEx(DWORD dwRemove, DWORD dwAdd, UINT nFlags) { return ModifyStyleEx(m_hWnd, dwRemove, dwAdd, nFlags); }

void CWnd::ClientToScreen(LPRECT lpRect) const {
  ::ClientToScreen(m_hWnd, reinterpret_cast<LPPOINT>(lpRect));
  ::ClientToScreen(m_hWnd, reinterpret_cast<LPPOINT>(lpRect) + 1);
}

void CWnd::ScreenToClient(LPRECT lpRect) const {
  ::ScreenToClient(m_hWnd, reinterpret_cast<LPPOINT>(lpRect));
  ::ScreenToClient(m_hWnd, reinterpret_cast<LPPOINT>(lpRect) + 1);
}

const CWnd CWnd::wndTop(HWND_TOP);
const CWnd CWnd::wndBottom(HWND_BOTTOM);
const CWnd CWnd::wndTopMost(HWND_TOPMOST);
const CWnd CWnd::wndNoTopMost(HWND_NOTOPMOST);

BOOL CWnd::SetWindowPos(const CWnd* pWndInsertAfter, int x, int y, int cx, int cy, UINT nFlags) {
  return ::SetWindowPos(m_hWnd, pWndInsertAfter ? pWndInsertAfter->m_hWnd : nullptr, x, y, cx, cy, nFlags);
}

void CWnd::CenterWindow(CWnd* pAlternateOwner) {
  DWORD style = GetStyle();
  HWND center = pAlternateOwner ? pAlternateOwner->m_hWnd : nullptr;
  if (!center) center = (style & WS_CHILD) ? ::GetParent(m_hWnd) : ::GetWindow(m_hWnd, GW_OWNER);
  CRect rcDlg;
  GetWindowRect(&rcDlg);
  CRect rcArea, rcCenter;
  if (!(style & WS_CHILD)) {
    MONITORINFO mi{};
    mi.cbSize = sizeof(mi);
    HMONITOR mon = center ? ::MonitorFromWindow(center, MONITOR_DEFAULTTONEAREST)
                          : ::MonitorFromWindow(m_hWnd, MONITOR_DEFAULTTOPRIMARY);
    ::GetMonitorInfo(mon, &mi);
    rcArea = mi.rcWork;
    if (center && ::IsWindowVisible(center) && !::IsIconic(center)) ::GetWindowRect(center, &rcCenter);
    else rcCenter = rcArea;
  } else {
    HWND parent = ::GetParent(m_hWnd);
    ::GetClientRect(parent, &rcArea);
    ::GetClientRect(center, &rcCenter);
    ::MapWindowPoints(center, parent, reinterpret_cast<LPPOINT>(&rcCenter), 2);
  }
  int left = (rcCenter.left + rcCenter.right) / 2 - rcDlg.Width() / 2;
  int top = (rcCenter.top + rcCenter.bottom) / 2 - rcDlg.Height() / 2;
  if (left + rcDlg.Width() > rcArea.right) left = rcArea.right - rcDlg.Width();
  if (left < rcArea.left) left = rcArea.left;
  if (top + rcDlg.Height() > rcArea.bottom) top = rcArea.bottom - rcDlg.Height();
  if (top < rcArea.top) top = rcArea.top;
  ::SetWindowPos(m_hWnd, nullptr, left, top, -1, -1, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
}

CPoint CWnd::GetCaretPos() {
  POINT p{};
  ::GetCaretPos(&p);
  return CPoint(p);
}

// ---------------------------------------------------------------------------
// Default handlers

#define KO_DEFAULT_V(sig) \
  void CWnd::sig { Default(); }
#define KO_DEFAULT_R(type, sig) \
  type CWnd::sig { return type(Default()); }

KO_DEFAULT_R(int, OnCreate(LPCREATESTRUCT))
KO_DEFAULT_R(BOOL, OnNcCreate(LPCREATESTRUCT))
KO_DEFAULT_V(OnDestroy())
KO_DEFAULT_V(OnMove(int, int))
KO_DEFAULT_V(OnSize(UINT, int, int))
KO_DEFAULT_V(OnActivate(UINT, CWnd*, BOOL))
KO_DEFAULT_V(OnActivateApp(BOOL, DWORD))
KO_DEFAULT_V(OnSetFocus(CWnd*))
KO_DEFAULT_V(OnKillFocus(CWnd*))
KO_DEFAULT_V(OnEnable(BOOL))
KO_DEFAULT_V(OnPaint())
KO_DEFAULT_V(OnClose())
KO_DEFAULT_R(BOOL, OnQueryEndSession())
KO_DEFAULT_R(BOOL, OnQueryOpen())
KO_DEFAULT_V(OnEndSession(BOOL))
KO_DEFAULT_R(BOOL, OnEraseBkgnd(CDC*))
KO_DEFAULT_V(OnIconEraseBkgnd(CDC*))
KO_DEFAULT_V(OnShowWindow(BOOL, UINT))
KO_DEFAULT_V(OnWinIniChange(LPCTSTR))
KO_DEFAULT_V(OnFontChange())
KO_DEFAULT_V(OnTimeChange())
KO_DEFAULT_V(OnCancelMode())
KO_DEFAULT_R(BOOL, OnSetCursor(CWnd*, UINT, UINT))
KO_DEFAULT_R(int, OnMouseActivate(CWnd*, UINT, UINT))
KO_DEFAULT_V(OnChildActivate())
KO_DEFAULT_V(OnGetMinMaxInfo(MINMAXINFO*))
KO_DEFAULT_V(OnWindowPosChanging(WINDOWPOS*))
KO_DEFAULT_V(OnWindowPosChanged(WINDOWPOS*))
KO_DEFAULT_R(BOOL, OnCopyData(CWnd*, COPYDATASTRUCT*))
KO_DEFAULT_V(OnContextMenu(CWnd*, CPoint))
KO_DEFAULT_V(OnStyleChanging(int, LPSTYLESTRUCT))
KO_DEFAULT_V(OnStyleChanged(int, LPSTYLESTRUCT))
KO_DEFAULT_V(OnNcCalcSize(BOOL, NCCALCSIZE_PARAMS*))
KO_DEFAULT_R(LRESULT, OnNcHitTest(CPoint))
KO_DEFAULT_V(OnNcPaint())
KO_DEFAULT_R(BOOL, OnNcActivate(BOOL))
KO_DEFAULT_R(UINT, OnGetDlgCode())
KO_DEFAULT_V(OnNcMouseMove(UINT, CPoint))
KO_DEFAULT_V(OnNcMouseHover(UINT, CPoint))
KO_DEFAULT_V(OnNcMouseLeave())
KO_DEFAULT_V(OnNcLButtonDown(UINT, CPoint))
KO_DEFAULT_V(OnNcLButtonUp(UINT, CPoint))
KO_DEFAULT_V(OnNcLButtonDblClk(UINT, CPoint))
KO_DEFAULT_V(OnNcRButtonDown(UINT, CPoint))
KO_DEFAULT_V(OnNcRButtonUp(UINT, CPoint))
KO_DEFAULT_V(OnNcRButtonDblClk(UINT, CPoint))
KO_DEFAULT_V(OnNcMButtonDown(UINT, CPoint))
KO_DEFAULT_V(OnNcMButtonUp(UINT, CPoint))
KO_DEFAULT_V(OnNcMButtonDblClk(UINT, CPoint))
KO_DEFAULT_V(OnKeyDown(UINT, UINT, UINT))
KO_DEFAULT_V(OnKeyUp(UINT, UINT, UINT))
KO_DEFAULT_V(OnChar(UINT, UINT, UINT))
KO_DEFAULT_V(OnDeadChar(UINT, UINT, UINT))
KO_DEFAULT_V(OnSysKeyDown(UINT, UINT, UINT))
KO_DEFAULT_V(OnSysKeyUp(UINT, UINT, UINT))
KO_DEFAULT_V(OnSysChar(UINT, UINT, UINT))
KO_DEFAULT_V(OnSysDeadChar(UINT, UINT, UINT))
KO_DEFAULT_V(OnSysCommand(UINT, LPARAM))
KO_DEFAULT_V(OnTimer(UINT_PTR))
KO_DEFAULT_V(OnEnterIdle(UINT, CWnd*))
KO_DEFAULT_V(OnMouseMove(UINT, CPoint))
KO_DEFAULT_V(OnMouseHover(UINT, CPoint))
KO_DEFAULT_V(OnMouseLeave())
KO_DEFAULT_R(BOOL, OnMouseWheel(UINT, short, CPoint))
KO_DEFAULT_V(OnMouseHWheel(UINT, short, CPoint))
KO_DEFAULT_V(OnLButtonDown(UINT, CPoint))
KO_DEFAULT_V(OnLButtonUp(UINT, CPoint))
KO_DEFAULT_V(OnLButtonDblClk(UINT, CPoint))
KO_DEFAULT_V(OnRButtonDown(UINT, CPoint))
KO_DEFAULT_V(OnRButtonUp(UINT, CPoint))
KO_DEFAULT_V(OnRButtonDblClk(UINT, CPoint))
KO_DEFAULT_V(OnMButtonDown(UINT, CPoint))
KO_DEFAULT_V(OnMButtonUp(UINT, CPoint))
KO_DEFAULT_V(OnMButtonDblClk(UINT, CPoint))
KO_DEFAULT_V(OnXButtonDown(UINT, UINT, CPoint))
KO_DEFAULT_V(OnXButtonUp(UINT, UINT, CPoint))
KO_DEFAULT_V(OnXButtonDblClk(UINT, UINT, CPoint))
KO_DEFAULT_V(OnMDIActivate(BOOL, CWnd*, CWnd*))
KO_DEFAULT_V(OnSizing(UINT, LPRECT))
KO_DEFAULT_V(OnMoving(UINT, LPRECT))
KO_DEFAULT_V(OnCaptureChanged(CWnd*))
KO_DEFAULT_V(OnEnterSizeMove())
KO_DEFAULT_V(OnExitSizeMove())
KO_DEFAULT_V(OnEnterMenuLoop(BOOL))
KO_DEFAULT_V(OnExitMenuLoop(BOOL))
KO_DEFAULT_R(LRESULT, OnThemeChanged())
KO_DEFAULT_V(OnPrint(CDC*, UINT))
KO_DEFAULT_V(OnPrintClient(CDC*, UINT))

#undef KO_DEFAULT_V
#undef KO_DEFAULT_R

HCURSOR CWnd::OnQueryDragIcon() { return reinterpret_cast<HCURSOR>(Default()); }

void CWnd::OnNcDestroy() {
  // The main window of a thread takes the thread's loop with it.
  if (CWinThread* thread = AfxGetThread()) {
    if (thread->m_pMainWnd == this) {
      ::PostQuitMessage(0);
      thread->m_pMainWnd = nullptr;
    }
    if (thread->m_pActiveWnd == this) thread->m_pActiveWnd = nullptr;
  }
  // Tooltips of this window go with it.
  ko::WndThreadState& state = ko::GetWndThreadState();
  if ((m_nFlags & WF_TOOLTIPS) && state.toolTip && state.toolTip->GetSafeHwnd()) {
    TOOLINFO ti{};
    ti.cbSize = sizeof(ti);
    ti.uFlags = TTF_IDISHWND;
    ti.hwnd = m_hWnd;
    ti.uId = reinterpret_cast<UINT_PTR>(m_hWnd);
    state.toolTip->SendMessage(TTM_DELTOOL, 0, reinterpret_cast<LPARAM>(&ti));
  }
  if (state.lastHit == this) {
    state.lastHit = nullptr;
    state.lastHitId = -1;
  }
  Default();
  if (reinterpret_cast<WNDPROC>(::GetWindowLongPtr(m_hWnd, GWLP_WNDPROC)) == &AfxWndProc) {
    WNDPROC super = *GetSuperWndProcAddr();
    if (super) ::SetWindowLongPtr(m_hWnd, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(super));
  }
  Detach();
  PostNcDestroy();
}

HBRUSH CWnd::OnCtlColor(CDC*, CWnd* pWnd, UINT) {
  LRESULT r = 0;
  if (pWnd && pWnd->m_hWnd && pWnd->SendChildNotifyLastMsg(&r)) return reinterpret_cast<HBRUSH>(r);
  return reinterpret_cast<HBRUSH>(Default());
}

LRESULT CWnd::OnNTCtlColor(WPARAM wParam, LPARAM lParam) {
  AFX_CTLCOLOR ctl{reinterpret_cast<HWND>(lParam), reinterpret_cast<HDC>(wParam),
                   ko::GetWndThreadState().lastSentMsg.message - WM_CTLCOLORMSGBOX};
  return WindowProc(WM_CTLCOLOR, 0, reinterpret_cast<LPARAM>(&ctl));
}

void CWnd::OnDrawItem(int, LPDRAWITEMSTRUCT lpDIS) {
  if (lpDIS->CtlType != ODT_MENU && ReflectLastMsg(lpDIS->hwndItem)) return;
  Default();
}

void CWnd::OnMeasureItem(int, LPMEASUREITEMSTRUCT lpMIS) {
  if (lpMIS->CtlType != ODT_MENU) {
    CWnd* child = GetDescendantWindow(int(lpMIS->CtlID), TRUE);
    if (child && child->SendChildNotifyLastMsg()) return;
  }
  Default();
}

void CWnd::OnDeleteItem(int, LPDELETEITEMSTRUCT lpDIS) {
  if (ReflectLastMsg(lpDIS->hwndItem)) return;
  Default();
}

int CWnd::OnCompareItem(int, LPCOMPAREITEMSTRUCT lpCIS) {
  LRESULT r;
  if (ReflectLastMsg(lpCIS->hwndItem, &r)) return int(r);
  return int(Default());
}

int CWnd::OnCharToItem(UINT, CListBox* pListBox, UINT) {
  LRESULT r;
  if (pListBox && ReflectLastMsg(reinterpret_cast<CWnd*>(pListBox)->m_hWnd, &r)) return int(r);
  return int(Default());
}

int CWnd::OnVKeyToItem(UINT, CListBox* pListBox, UINT) {
  LRESULT r;
  if (pListBox && ReflectLastMsg(reinterpret_cast<CWnd*>(pListBox)->m_hWnd, &r)) return int(r);
  return int(Default());
}

void CWnd::OnHScroll(UINT, UINT, CScrollBar* pScrollBar) {
  if (pScrollBar && ReflectLastMsg(reinterpret_cast<CWnd*>(pScrollBar)->m_hWnd)) return;
  Default();
}

void CWnd::OnVScroll(UINT, UINT, CScrollBar* pScrollBar) {
  if (pScrollBar && ReflectLastMsg(reinterpret_cast<CWnd*>(pScrollBar)->m_hWnd)) return;
  Default();
}

void CWnd::OnParentNotify(UINT message, LPARAM lParam) {
  if ((LOWORD(message) == WM_CREATE || LOWORD(message) == WM_DESTROY) &&
      ReflectLastMsg(reinterpret_cast<HWND>(lParam)))
    return;
  Default();
}

// Top-level windows pass system-wide notices on to their descendants.
void CWnd::OnSysColorChange() {
  if (!(GetStyle() & WS_CHILD)) {
    const MSG* m = GetCurrentMessage();
    SendMessageToDescendants(m->message, m->wParam, m->lParam, TRUE, TRUE);
  }
  Default();
}

void CWnd::OnSettingChange(UINT, LPCTSTR) {
  if (!(GetStyle() & WS_CHILD)) {
    const MSG* m = GetCurrentMessage();
    SendMessageToDescendants(m->message, m->wParam, m->lParam, TRUE, TRUE);
  }
  Default();
}

LRESULT CWnd::OnDisplayChange(WPARAM, LPARAM) {
  if (!(GetStyle() & WS_CHILD)) {
    const MSG* m = GetCurrentMessage();
    SendMessageToDescendants(m->message, m->wParam, m->lParam, TRUE, TRUE);
  }
  return Default();
}

// ---------------------------------------------------------------------------
// Tooltips

BOOL CWnd::EnableToolTips(BOOL bEnable) {
  BOOL old = (m_nFlags & WF_TOOLTIPS) != 0;
  if (bEnable) {
    m_nFlags |= WF_TOOLTIPS;
  } else {
    m_nFlags &= ~UINT(WF_TOOLTIPS);
    CancelToolTips();
  }
  return old;
}

BOOL CWnd::EnableTrackingToolTips(BOOL bEnable) {
  BOOL old = (m_nFlags & WF_TRACKINGTOOLTIPS) != 0;
  if (bEnable) m_nFlags |= WF_TRACKINGTOOLTIPS;
  else m_nFlags &= ~UINT(WF_TRACKINGTOOLTIPS);
  return old;
}

void CWnd::CancelToolTips(BOOL) {
  CToolTipCtrl* tip = ko::GetWndThreadState().toolTip;
  if (tip && tip->GetSafeHwnd()) tip->SendMessage(TTM_ACTIVATE, FALSE);
}

INT_PTR CWnd::OnToolHitTest(CPoint point, TOOLINFO* pTI) const {
  // The child under the point (hidden ones aside; disabled ones count).
  HWND hit = nullptr;
  for (HWND c = ::GetTopWindow(m_hWnd); c; c = ::GetWindow(c, GW_HWNDNEXT)) {
    if (!(::GetWindowLong(c, GWL_STYLE) & WS_VISIBLE)) continue;
    if (LOWORD(::GetDlgCtrlID(c)) == 0xFFFF) continue;
    RECT r;
    ::GetWindowRect(c, &r);
    ::MapWindowPoints(nullptr, m_hWnd, reinterpret_cast<LPPOINT>(&r), 2);
    if (::PtInRect(&r, point)) {
      hit = c;
      break;
    }
  }
  if (!hit) return -1;
  INT_PTR id = ::GetDlgCtrlID(hit);
  if (pTI && pTI->cbSize >= TTTOOLINFO_V1_SIZE) {
    pTI->hwnd = m_hWnd;
    pTI->uId = reinterpret_cast<UINT_PTR>(hit);
    pTI->uFlags |= TTF_IDISHWND;
    pTI->lpszText = LPSTR_TEXTCALLBACK;
    if (!(::SendMessage(hit, WM_GETDLGCODE, 0, 0) & DLGC_BUTTON)) pTI->uFlags |= TTF_NOTBUTTON | TTF_CENTERTIP;
  }
  return id;
}

void CWnd::FilterToolTipMessage(MSG* pMsg) {
  UINT message = pMsg->message;
  ko::WndThreadState& state = ko::GetWndThreadState();
  bool mouse = message == WM_MOUSEMOVE || message == WM_NCMOUSEMOVE || message == WM_LBUTTONUP ||
               message == WM_RBUTTONUP || message == WM_MBUTTONUP;
  if (mouse && ::GetKeyState(VK_LBUTTON) >= 0 && ::GetKeyState(VK_RBUTTON) >= 0 && ::GetKeyState(VK_MBUTTON) >= 0) {
    // Only the innermost window with tooltips handles them.
    CWnd* owner = FromHandle(pMsg->hwnd);
    while (owner && !(owner->m_nFlags & (WF_TOOLTIPS | WF_TRACKINGTOOLTIPS))) owner = owner->GetParent();
    if (owner != this) return;
    CToolTipCtrl* tip = state.toolTip;
    CWnd* parentOwner = GetParentOwner();
    if (tip && tip->GetOwner() != parentOwner) {
      tip->DestroyWindow();
      delete tip;
      state.toolTip = tip = nullptr;
      state.hasLastInfo = false;
      state.lastHit = nullptr;
      state.lastHitId = -1;
    }
    if (!tip) {
      tip = new CToolTipCtrl;
      if (!tip->Create(parentOwner, TTS_ALWAYSTIP)) {
        delete tip;
        return;
      }
      tip->SendMessage(TTM_ACTIVATE, FALSE);
      state.toolTip = tip;
    }
    CPoint point = pMsg->pt;
    ::ScreenToClient(m_hWnd, &point);
    TOOLINFO hitInfo{};
    hitInfo.cbSize = TTTOOLINFO_V1_SIZE;
    INT_PTR nHit = OnToolHitTest(point, &hitInfo);
    CWnd* hitWnd = nHit == -1 ? nullptr : this;
    if (state.lastHitId != nHit || state.lastHit != hitWnd) {
      if (nHit != -1) {
        TOOLINFO ti = hitInfo;
        ti.cbSize = sizeof(TOOLINFO);
        ti.uFlags &= ~UINT(TTF_NOTBUTTON | TTF_ALWAYSTIP);
        if (m_nFlags & WF_TRACKINGTOOLTIPS) ti.uFlags |= TTF_TRACK;
        tip->SendMessage(TTM_ADDTOOL, 0, reinterpret_cast<LPARAM>(&ti));
        if ((hitInfo.uFlags & TTF_ALWAYSTIP) || IsTopParentActive()) {
          tip->SendMessage(TTM_ACTIVATE, TRUE);
          if (m_nFlags & WF_TRACKINGTOOLTIPS) tip->SendMessage(TTM_TRACKACTIVATE, TRUE, reinterpret_cast<LPARAM>(&ti));
          ::SetWindowPos(tip->m_hWnd, HWND_TOP, 0, 0, 0, 0, SWP_NOACTIVATE | SWP_NOSIZE | SWP_NOMOVE | SWP_NOOWNERZORDER);
        }
      } else {
        tip->SendMessage(TTM_ACTIVATE, FALSE);
      }
      tip->RelayEvent(pMsg);
      if (state.hasLastInfo) tip->SendMessage(TTM_DELTOOL, 0, reinterpret_cast<LPARAM>(&state.lastInfo));
      state.lastHit = hitWnd;
      state.lastHitId = nHit;
      state.lastInfo = hitInfo;
      state.lastInfo.cbSize = sizeof(TOOLINFO);
      state.hasLastInfo = nHit != -1;
    } else if (nHit != -1) {
      tip->RelayEvent(pMsg);
    }
    if (hitInfo.lpszText != LPSTR_TEXTCALLBACK && !hitInfo.hinst && hitInfo.lpszText) free(hitInfo.lpszText);
  } else if (m_nFlags & (WF_TOOLTIPS | WF_TRACKINGTOOLTIPS)) {
    CWnd* owner = FromHandle(pMsg->hwnd);
    while (owner && owner != this && !(owner->m_nFlags & (WF_TOOLTIPS | WF_TRACKINGTOOLTIPS))) owner = owner->GetParent();
    if (owner != this) return;
    bool keys = (message >= WM_KEYFIRST && message <= WM_KEYLAST);
    bool buttons = message == WM_LBUTTONDOWN || message == WM_LBUTTONDBLCLK || message == WM_RBUTTONDOWN ||
                   message == WM_RBUTTONDBLCLK || message == WM_MBUTTONDOWN || message == WM_MBUTTONDBLCLK ||
                   message == WM_NCLBUTTONDOWN || message == WM_NCLBUTTONDBLCLK || message == WM_NCRBUTTONDOWN ||
                   message == WM_NCRBUTTONDBLCLK || message == WM_NCMBUTTONDOWN || message == WM_NCMBUTTONDBLCLK;
    if (!(m_nFlags & WF_TRACKINGTOOLTIPS) && (keys || buttons)) CancelToolTips(keys);
  }
}
