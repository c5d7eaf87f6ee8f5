// CFrameWnd, and the frame helpers of CWnd (parent frames, bar layout,
// dialog control updates).
#include "ui/frame.h"

#include <algorithm>
#include <cstring>

#include "base/module.h"
#include "ui/app.h"
#include "ui/controls.h"
#include "ui/doc.h"
#include "ui/gdi.h"
#include "ui/modal.h"
#include "ui/resource_formats.h"
#include "ui/view.h"

namespace {

const char kFrameClass[] = "AfxFrameOrView";

LPCTSTR FrameClass() {
  WNDCLASS wc{};
  if (!::GetClassInfo(AfxGetInstanceHandle(), kFrameClass, &wc)) {
    wc.style = CS_DBLCLKS | CS_HREDRAW | CS_VREDRAW;
    wc.lpfnWndProc = ::DefWindowProc;
    wc.hInstance = AfxGetInstanceHandle();
    wc.hCursor = ::LoadCursor(nullptr, IDC_ARROW);
    wc.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_WINDOW + 1);
    wc.lpszClassName = kFrameClass;
    ::RegisterClass(&wc);
  }
  return kFrameClass;
}

}  // namespace

LPCTSTR AfxFrameOrViewClass() { return FrameClass(); }


// ---- CFrameWnd ----

IMPLEMENT_DYNCREATE(CFrameWnd, CWnd)

const CRect CFrameWnd::rectDefault(CW_USEDEFAULT, CW_USEDEFAULT, 0, 0);

BEGIN_MESSAGE_MAP(CFrameWnd, CWnd)
ON_WM_CREATE()
ON_WM_DESTROY()
ON_WM_CLOSE()
ON_WM_SIZE()
ON_WM_SETFOCUS()
ON_WM_ACTIVATE()
ON_WM_NCACTIVATE()
ON_WM_ERASEBKGND()
ON_WM_ENTERIDLE()
ON_WM_INITMENUPOPUP()
ON_WM_MENUSELECT()
ON_MESSAGE(WM_SETMESSAGESTRING, &CFrameWnd::OnSetMessageString)
ON_MESSAGE(WM_POPMESSAGESTRING, &CFrameWnd::OnPopMessageString)
ON_MESSAGE(WM_IDLEUPDATECMDUI, &CFrameWnd::OnIdleUpdateCmdUI)
ON_MESSAGE(WM_COMMANDHELP, &CFrameWnd::OnCommandHelp)
ON_UPDATE_COMMAND_UI(ID_VIEW_STATUS_BAR, &CFrameWnd::OnUpdateControlBarMenu)
ON_COMMAND_EX(ID_VIEW_STATUS_BAR, &CFrameWnd::OnBarCheck)
ON_UPDATE_COMMAND_UI(ID_VIEW_TOOLBAR, &CFrameWnd::OnUpdateControlBarMenu)
ON_COMMAND_EX(ID_VIEW_TOOLBAR, &CFrameWnd::OnBarCheck)
ON_UPDATE_COMMAND_UI(ID_INDICATOR_CAPS, &CFrameWnd::OnUpdateKeyIndicator)
ON_UPDATE_COMMAND_UI(ID_INDICATOR_NUM, &CFrameWnd::OnUpdateKeyIndicator)
ON_UPDATE_COMMAND_UI(ID_INDICATOR_SCRL, &CFrameWnd::OnUpdateKeyIndicator)
END_MESSAGE_MAP()

CFrameWnd::CFrameWnd() : m_rectBorder(0, 0, 0, 0), m_pFloatingFrameClass(RUNTIME_CLASS(CMiniDockFrameWnd)) {}

CFrameWnd::~CFrameWnd() = default;

BOOL CFrameWnd::PreCreateWindow(CREATESTRUCT& cs) {
  if (!cs.lpszClass) cs.lpszClass = FrameClass();
  if (cs.style & FWS_ADDTOTITLE) cs.style |= FWS_PREFIXTITLE;
  cs.dwExStyle |= WS_EX_CLIENTEDGE;
  return TRUE;
}

BOOL CFrameWnd::Create(LPCTSTR lpszClassName, LPCTSTR lpszWindowName, DWORD dwStyle, const RECT& rect,
                       CWnd* pParentWnd, LPCTSTR lpszMenuName, DWORD dwExStyle, CCreateContext* pContext) {
  HMENU hMenu = nullptr;
  if (lpszMenuName) {
    // The menu of the resource: without it the frame is not made.
    HINSTANCE inst = AfxFindResourceHandle(lpszMenuName, MAKEINTRESOURCE(RT_MENU));
    hMenu = inst ? ::LoadMenu(inst, lpszMenuName) : nullptr;
    if (!hMenu) {
      PostNcDestroy();
      return FALSE;
    }
  }
  m_strTitle = lpszWindowName;
  int x = rect.left, y = rect.top, cx, cy;
  if (rect.left == CW_USEDEFAULT && rect.right == 0 && rect.bottom == 0) {
    cx = CW_USEDEFAULT;
    cy = CW_USEDEFAULT;
  } else {
    cx = rect.right - rect.left;
    cy = rect.bottom - rect.top;
  }
  if (!CreateEx(dwExStyle, lpszClassName, lpszWindowName, dwStyle, x, y, cx, cy, pParentWnd->GetSafeHwnd(), hMenu,
                static_cast<LPVOID>(pContext))) {
    if (hMenu) ::DestroyMenu(hMenu);
    return FALSE;
  }
  return TRUE;
}

LPCTSTR CFrameWnd::GetIconWndClass(DWORD dwDefaultStyle, UINT nIDResource) {
  HINSTANCE inst = AfxFindResourceHandle(MAKEINTRESOURCE(nIDResource), MAKEINTRESOURCE(RT_GROUP_ICON));
  HICON icon = inst ? ::LoadIcon(inst, MAKEINTRESOURCE(nIDResource)) : nullptr;
  if (!icon) return nullptr;
  CREATESTRUCT cs{};
  cs.style = LONG(dwDefaultStyle);
  PreCreateWindow(cs);
  WNDCLASS wc{};
  if (cs.lpszClass && ::GetClassInfo(AfxGetInstanceHandle(), cs.lpszClass, &wc) && wc.hIcon != icon)
    return AfxRegisterWndClass(wc.style, wc.hCursor, wc.hbrBackground, icon);
  return nullptr;
}

BOOL CFrameWnd::LoadFrame(UINT nIDResource, DWORD dwDefaultStyle, CWnd* pParentWnd, CCreateContext* pContext) {
  m_nIDHelp = nIDResource;
  CString full;
  if (full.LoadString(nIDResource)) AfxExtractSubString(m_strTitle, full, 0);
  LPCTSTR cls = GetIconWndClass(dwDefaultStyle, nIDResource);
  CString title = m_strTitle;
  if (!Create(cls, title, dwDefaultStyle, rectDefault, pParentWnd, MAKEINTRESOURCE(nIDResource), 0, pContext))
    return FALSE;
  m_hMenuDefault = ::GetMenu(m_hWnd);
  LoadAccelTable(MAKEINTRESOURCE(nIDResource));
  if (!pContext) SendMessageToDescendants(WM_INITIALUPDATE, 0, 0, TRUE, TRUE);
  return TRUE;
}

void CFrameWnd::LoadAccelTable(LPCTSTR lpszResourceName) {
  HINSTANCE inst = AfxFindResourceHandle(lpszResourceName, MAKEINTRESOURCE(RT_ACCELERATOR));
  m_hAccelTable = inst ? ::LoadAccelerators(inst, lpszResourceName) : nullptr;
}

HACCEL CFrameWnd::GetDefaultAccelerator() {
  HACCEL accel = m_hAccelTable;
  if (CDocument* doc = GetActiveDocument())
    if (HACCEL docAccel = doc->GetDefaultAccel()) accel = docAccel;
  return accel;
}

BOOL CFrameWnd::PreTranslateMessage(MSG* pMsg) {
  if (CWnd::PreTranslateMessage(pMsg)) return TRUE;
  if (pMsg->message >= WM_KEYFIRST && pMsg->message <= WM_KEYLAST) {
    // The accelerators of the frame (an MDI child's are its frame's turn).
    HACCEL accel = GetDefaultAccelerator();
    return accel && ::TranslateAccelerator(m_hWnd, accel, pMsg);
  }
  return FALSE;
}

int CFrameWnd::OnCreate(LPCREATESTRUCT lpcs) {
  return OnCreateHelper(lpcs, static_cast<CCreateContext*>(lpcs->lpCreateParams)) ? 0 : -1;
}

BOOL CFrameWnd::OnCreateHelper(LPCREATESTRUCT lpcs, CCreateContext* pContext) {
  if (CWnd::OnCreate(lpcs) == -1) return FALSE;
  if (!OnCreateClient(lpcs, pContext)) return FALSE;
  PostMessage(WM_SETMESSAGESTRING, AFX_IDS_IDLEMESSAGE);
  RecalcLayout();
  return TRUE;
}

BOOL CFrameWnd::OnCreateClient(LPCREATESTRUCT, CCreateContext* pContext) {
  if (pContext && pContext->m_pNewViewClass) {
    if (!CreateView(pContext, AFX_IDW_PANE_FIRST)) return FALSE;
  }
  return TRUE;
}

CWnd* CFrameWnd::CreateView(CCreateContext* pContext, UINT nID) {
  CObject* obj = pContext->m_pNewViewClass->CreateObject();
  CWnd* view = dynamic_cast<CWnd*>(obj);
  if (!view) {
    delete obj;
    return nullptr;
  }
  if (!view->Create(nullptr, nullptr, WS_CHILD | WS_VISIBLE | WS_BORDER, CRect(0, 0, 0, 0), this, nID, pContext))
    return nullptr;  // the view deleted itself
  if (view->GetExStyle() & WS_EX_CLIENTEDGE) ModifyStyleEx(WS_EX_CLIENTEDGE, 0, SWP_FRAMECHANGED);
  return view;
}

void CFrameWnd::OnDestroy() {
  // Bars go with the frame; their objects stay with their owners.
  CWnd::OnDestroy();
}

void CFrameWnd::PostNcDestroy() { delete this; }

void CFrameWnd::OnClose() {
  if (m_lpfnCloseProc) {
    m_lpfnCloseProc(this);
    return;
  }
  CDocument* doc = GetActiveDocument();
  if (doc && !doc->CanCloseFrame(this)) return;
  CWinApp* app = AfxGetApp();
  if (app && app->m_pMainWnd == this) {
    if (!doc && !app->SaveAllModified()) return;
    app->HideApplication();
    app->CloseAllDocuments(FALSE);
    if (!app->m_pMainWnd) {
      ::PostQuitMessage(0);
      return;
    }
  }
  if (doc && doc->m_bAutoDelete) {
    BOOL otherFrame = FALSE;
    POSITION pos = doc->GetFirstViewPosition();
    while (pos) {
      CView* view = doc->GetNextView(pos);
      if (view->GetParentFrame() != this) {
        otherFrame = TRUE;
        break;
      }
    }
    if (!otherFrame) {
      doc->OnCloseDocument();
      return;
    }
    doc->PreCloseFrame(this);
  }
  DestroyWindow();
}

void CFrameWnd::OnSize(UINT nType, int cx, int cy) {
  CWnd::OnSize(nType, cx, cy);
  if (nType != SIZE_MINIMIZED) RecalcLayout();
}

void CFrameWnd::OnSetFocus(CWnd* pOldWnd) {
  if (m_pViewActive && m_pViewActive->GetSafeHwnd()) m_pViewActive->SetFocus();
  else CWnd::OnSetFocus(pOldWnd);
}

void CFrameWnd::OnActivate(UINT nState, CWnd* pWndOther, BOOL bMinimized) {
  CWnd::OnActivate(nState, pWndOther, bMinimized);
  CFrameWnd* topLevel = (GetStyle() & WS_CHILD) ? this : GetTopLevelFrame();
  CWnd* active = nState == WA_INACTIVE ? pWndOther : this;
  BOOL stay = active && (topLevel == active || topLevel == active->GetTopLevelFrame());
  if (topLevel) {
    topLevel->m_nFlags &= ~WF_STAYACTIVE;
    if (stay) topLevel->m_nFlags |= WF_STAYACTIVE;
  }
  CView* view = GetActiveView();
  if (!view) {
    if (CFrameWnd* frame = GetActiveFrame()) view = frame->GetActiveView();
  }
  if (view) {
    if (nState != WA_INACTIVE && !bMinimized) view->OnActivateView(TRUE, view, view);
    view->OnActivateFrame(nState, this);
  }
}

BOOL CFrameWnd::OnNcActivate(BOOL bActive) {
  if (m_nFlags & WF_STAYACTIVE) bActive = TRUE;
  if (!IsWindowEnabled()) bActive = FALSE;
  return CWnd::OnNcActivate(bActive);
}

BOOL CFrameWnd::OnEraseBkgnd(CDC* pDC) {
  if (m_pViewActive) return TRUE;
  return CWnd::OnEraseBkgnd(pDC);
}

void CFrameWnd::OnEnterIdle(UINT nWhy, CWnd* pWho) {
  CWnd::OnEnterIdle(nWhy, pWho);
  if (nWhy != 2 /* MSGF_MENU */ || m_nIDTracking == m_nIDLastMessage) return;
  SetMessageText(m_nIDTracking);
}

// ---- Menus ----

// menu.h declares it in ko, menu_track.cpp defines it in ko::menu.
namespace ko::menu {
HMENU TrackedMenu();
}

void CFrameWnd::OnInitMenuPopup(CMenu* pMenu, UINT, BOOL bSysMenu) {
  if (bSysMenu || !pMenu) return;
  // Every item of the pop-up asks its command's update handler; a pop-up
  // item goes by the first item of its sub-menu and is never disabled.
  CCmdUI state;
  state.m_pMenu = pMenu;
  if (ko::menu::TrackedMenu() == pMenu->m_hMenu) {
    state.m_pParentMenu = pMenu;
  } else if (HMENU bar = ::GetMenu(GetTopLevelParent()->GetSafeHwnd())) {
    for (int i = 0, n = ::GetMenuItemCount(bar); i < n; ++i)
      if (::GetSubMenu(bar, i) == pMenu->m_hMenu) {
        state.m_pParentMenu = CMenu::FromHandle(bar);
        break;
      }
  }
  state.m_nIndexMax = pMenu->GetMenuItemCount();
  for (state.m_nIndex = 0; state.m_nIndex < state.m_nIndexMax; state.m_nIndex++) {
    state.m_nID = pMenu->GetMenuItemID(int(state.m_nIndex));
    if (state.m_nID == 0) continue;
    if (state.m_nID == UINT(-1)) {
      state.m_pSubMenu = pMenu->GetSubMenu(int(state.m_nIndex));
      if (!state.m_pSubMenu || (state.m_nID = state.m_pSubMenu->GetMenuItemID(0)) == 0 || state.m_nID == UINT(-1))
        continue;
      state.DoUpdate(this, FALSE);
    } else {
      state.m_pSubMenu = nullptr;
      state.DoUpdate(this, m_bAutoMenuEnable && state.m_nID < 0xF000);
    }
    // Items an update handler added or removed.
    UINT count = pMenu->GetMenuItemCount();
    if (count < state.m_nIndexMax) {
      state.m_nIndex -= state.m_nIndexMax - count;
      while (state.m_nIndex < count && pMenu->GetMenuItemID(int(state.m_nIndex)) == state.m_nID) state.m_nIndex++;
    }
    state.m_nIndexMax = count;
  }
}

void CFrameWnd::OnMenuSelect(UINT nItemID, UINT nFlags, HMENU hSysMenu) {
  // The status line shows the highlighted item's prompt, the idle text when the menu closes.
  if (nFlags == 0xFFFF && !hSysMenu) m_nIDTracking = AFX_IDS_IDLEMESSAGE;
  else if (nItemID == 0 || (nFlags & (MF_SEPARATOR | MF_POPUP))) m_nIDTracking = 0;
  else m_nIDTracking = nItemID;
  if (m_nIDTracking != m_nIDLastMessage) SetMessageText(m_nIDTracking);
}

// ---- Views and documents ----

CDocument* CFrameWnd::GetActiveDocument() {
  CView* view = GetActiveView();
  return view ? view->GetDocument() : nullptr;
}

void CFrameWnd::SetActiveView(CView* pViewNew, BOOL bNotify) {
  CView* old = m_pViewActive;
  if (pViewNew == old) return;
  m_pViewActive = nullptr;
  if (old) old->OnActivateView(FALSE, pViewNew, old);
  if (m_pViewActive) return;  // the old view chose another
  m_pViewActive = pViewNew;
  if (pViewNew && bNotify) pViewNew->OnActivateView(TRUE, pViewNew, old);
}

CFrameWnd* CFrameWnd::GetActiveFrame() { return this; }

void CFrameWnd::ActivateFrame(int nCmdShow) {
  if (nCmdShow == -1) {
    if (!IsWindowVisible()) nCmdShow = SW_SHOWNORMAL;
    else if (IsIconic()) nCmdShow = SW_RESTORE;
  }
  auto bringToTop = [this](int cmd) {
    if (cmd != SW_HIDE && cmd != SW_MINIMIZE && cmd != SW_SHOWMINNOACTIVE && cmd != SW_SHOWNA &&
        cmd != SW_SHOWNOACTIVATE)
      BringWindowToTop();
  };
  bringToTop(nCmdShow);
  if (nCmdShow != -1) {
    ShowWindow(nCmdShow);
    bringToTop(nCmdShow);
  }
}

void CFrameWnd::InitialUpdateFrame(CDocument* pDoc, BOOL bMakeVisible) {
  CView* view = nullptr;
  if (!GetActiveView()) {
    CWnd* wnd = GetDescendantWindow(AFX_IDW_PANE_FIRST, TRUE);
    if (wnd && wnd->IsKindOf(RUNTIME_CLASS(CView))) {
      view = static_cast<CView*>(wnd);
      SetActiveView(view, FALSE);
    }
  }
  if (bMakeVisible) {
    SendMessageToDescendants(WM_INITIALUPDATE, 0, 0, TRUE, TRUE);
    if (view) view->OnActivateFrame(WA_INACTIVE, this);
    int nCmdShow = -1;
    CWinApp* app = AfxGetApp();
    if (app && app->m_pMainWnd == this) {
      nCmdShow = app->m_nCmdShow;
      app->m_nCmdShow = -1;
    }
    ActivateFrame(nCmdShow);
    if (view) view->OnActivateView(TRUE, view, view);
  }
  if (pDoc) pDoc->UpdateFrameCounts();
  OnUpdateFrameTitle(TRUE);
}

// ---- Title and menu ----

void CFrameWnd::OnUpdateFrameTitle(BOOL bAddToTitle) {
  if ((GetStyle() & FWS_ADDTOTITLE) == 0) return;
  CDocument* doc = GetActiveDocument();
  if (bAddToTitle && doc) UpdateFrameTitleForDocument(doc->GetTitle());
  else UpdateFrameTitleForDocument(nullptr);
}

void CFrameWnd::UpdateFrameTitleForDocument(LPCTSTR lpszDocName) {
  CString text;
  char number[16];
  std::snprintf(number, sizeof number, ":%d", m_nWindow);
  if (GetStyle() & FWS_PREFIXTITLE) {
    if (lpszDocName) {
      text += lpszDocName;
      if (m_nWindow > 0) text += number;
      text += " - ";
    }
    text += m_strTitle;
  } else {
    text += m_strTitle;
    if (lpszDocName) {
      text += " - ";
      text += lpszDocName;
      if (m_nWindow > 0) text += number;
    }
  }
  CString current;
  GetWindowText(current);
  if (current != text) SetWindowText(text);
}

void CFrameWnd::OnUpdateFrameMenu(HMENU) {}

void CFrameWnd::DelayUpdateFrameMenu(HMENU hMenuAlt) {
  m_hMenuAlt = hMenuAlt;
  m_nIdleFlags |= idleMenu;
}

// ---- Routing ----

BOOL CFrameWnd::OnCmdMsg(UINT nID, int nCode, void* pExtra, AFX_CMDHANDLERINFO* pHandlerInfo) {
  if (CView* view = GetActiveView(); view && view->OnCmdMsg(nID, nCode, pExtra, pHandlerInfo)) return TRUE;
  if (CWnd::OnCmdMsg(nID, nCode, pExtra, pHandlerInfo)) return TRUE;
  if (CWinApp* app = AfxGetApp(); app && app->OnCmdMsg(nID, nCode, pExtra, pHandlerInfo)) return TRUE;
  return FALSE;
}

BOOL CFrameWnd::OnCommand(WPARAM wParam, LPARAM lParam) {
  HWND ctrl = reinterpret_cast<HWND>(lParam);
  UINT nID = LOWORD(wParam);
  // A command from a menu or accelerator clears the message line.
  if (!ctrl && nID != 0) SendMessage(WM_SETMESSAGESTRING, AFX_IDS_IDLEMESSAGE);
  return CWnd::OnCommand(wParam, lParam);
}

// ---- Layout ----

void CFrameWnd::RecalcLayout(BOOL bNotify) {
  if (m_bInRecalcLayout) return;
  m_bInRecalcLayout = TRUE;
  m_nIdleFlags &= ~(idleLayout | idleNotify);
  if (GetStyle() & FWS_SNAPTOBARS) {
    CRect rect(0, 0, 32767, 32767);
    RepositionBars(0, 0xFFFF, AFX_IDW_PANE_FIRST, reposQuery, &rect, &rect, FALSE);
    RepositionBars(0, 0xFFFF, AFX_IDW_PANE_FIRST, reposExtra, &m_rectBorder, &rect, TRUE);
    CalcWindowRect(&rect);
    SetWindowPos(nullptr, 0, 0, rect.Width(), rect.Height(), SWP_NOACTIVATE | SWP_NOMOVE | SWP_NOZORDER);
  } else {
    RepositionBars(0, 0xFFFF, AFX_IDW_PANE_FIRST, reposExtra, &m_rectBorder);
  }
  m_bInRecalcLayout = FALSE;
}

void CFrameWnd::DelayRecalcLayout(BOOL bNotify) { m_nIdleFlags |= idleLayout | (bNotify ? idleNotify : 0); }

LRESULT CFrameWnd::OnIdleUpdateCmdUI(WPARAM, LPARAM) {
  if (m_nIdleFlags & idleMenu) {
    m_nIdleFlags &= ~idleMenu;
    OnUpdateFrameMenu(m_hMenuAlt);
  }
  if (m_nIdleFlags & idleTitle) OnUpdateFrameTitle(TRUE);
  if (m_nIdleFlags & idleLayout) {
    RecalcLayout(m_nIdleFlags & idleNotify);
    UpdateWindow();
  }
  if (m_nIDTracking != m_nIDLastMessage) SetMessageText(m_nIDTracking);
  m_nIdleFlags = 0;
  return 0;
}

// ---- Control bars ----

void CFrameWnd::AddControlBar(CControlBar* pBar) {
  if (!m_listControlBars.Find(pBar)) m_listControlBars.AddTail(pBar);
}

void CFrameWnd::RemoveControlBar(CControlBar* pBar) {
  if (POSITION pos = m_listControlBars.Find(pBar)) m_listControlBars.RemoveAt(pos);
}

CControlBar* CFrameWnd::GetControlBar(UINT nID) {
  if (nID == 0) return nullptr;
  POSITION pos = m_listControlBars.GetHeadPosition();
  while (pos) {
    auto* bar = static_cast<CControlBar*>(m_listControlBars.GetNext(pos));
    if (UINT(bar->GetDlgCtrlID()) == nID) return bar;
  }
  return nullptr;
}

void CFrameWnd::ShowControlBar(CControlBar* pBar, BOOL bShow, BOOL bDelay) {
  if (!pBar) return;
  CFrameWnd* frame = pBar->GetDockingFrame();
  if (!frame) frame = this;
  if (bDelay) {
    pBar->DelayShow(bShow);
    frame->DelayRecalcLayout();
  } else {
    pBar->SetWindowPos(nullptr, 0, 0, 0, 0,
                       SWP_NOZORDER | SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE |
                           (bShow ? SWP_SHOWWINDOW : SWP_HIDEWINDOW));
    pBar->DelayShow(bShow);
    if (bShow || !pBar->IsFloating()) frame->RecalcLayout(FALSE);
  }
  if (pBar->IsFloating()) {
    int visible = pBar->m_pDockBar ? pBar->m_pDockBar->GetDockedVisibleCount() : (bShow ? 1 : 0);
    if (visible == 1 && bShow) {
      frame->m_nShowDelay = UINT(-1);
      if (bDelay) {
        frame->m_nShowDelay = SW_SHOWNA;
        frame->RecalcLayout(FALSE);
      } else {
        frame->ShowWindow(SW_SHOWNA);
      }
    } else if (visible == 0) {
      frame->m_nShowDelay = UINT(-1);
      if (bDelay) frame->m_nShowDelay = SW_HIDE;
      else frame->ShowWindow(SW_HIDE);
    } else if (!bDelay) {
      frame->RecalcLayout(FALSE);
    }
  }
}

namespace {
const DWORD kDockBarMap[4][2] = {
    {AFX_IDW_DOCKBAR_TOP, CBRS_TOP},
    {AFX_IDW_DOCKBAR_BOTTOM, CBRS_BOTTOM},
    {AFX_IDW_DOCKBAR_LEFT, CBRS_LEFT},
    {AFX_IDW_DOCKBAR_RIGHT, CBRS_RIGHT},
};
}  // namespace

void CFrameWnd::EnableDocking(DWORD dwDockStyle) {
  m_pFloatingFrameClass = RUNTIME_CLASS(CMiniDockFrameWnd);
  for (const auto& side : kDockBarMap) {
    if (side[1] & dwDockStyle & CBRS_ALIGN_ANY) {
      if (!GetControlBar(side[0])) {
        auto* dock = new CDockBar;
        dock->m_bAutoDelete = TRUE;
        dock->Create(this, WS_CLIPSIBLINGS | WS_CLIPCHILDREN | WS_CHILD | WS_VISIBLE | side[1], side[0]);
      }
    }
  }
}

void CFrameWnd::DockControlBar(CControlBar* pBar, UINT nDockBarID, LPCRECT lpRect) {
  CDockBar* dock = nDockBarID ? static_cast<CDockBar*>(GetControlBar(nDockBarID)) : nullptr;
  DockControlBar(pBar, dock, lpRect);
}

void CFrameWnd::DockControlBar(CControlBar* pBar, CDockBar* pDockBar, LPCRECT lpRect) {
  if (!pBar) return;
  if (!pDockBar) {
    for (const auto& side : kDockBarMap) {
      if ((side[1] & CBRS_ALIGN_ANY) == (pBar->m_dwStyle & CBRS_ALIGN_ANY)) {
        pDockBar = static_cast<CDockBar*>(GetControlBar(side[0]));
        break;
      }
    }
  }
  if (!pDockBar) return;
  pDockBar->DockControlBar(pBar, lpRect);
}

void CFrameWnd::FloatControlBar(CControlBar* pBar, CPoint point, DWORD dwStyle) {
  if (!pBar) return;
  if (pBar->m_pDockBar && pBar->m_pDockBar->m_bFloating && pBar->m_pDockBar->GetDockedCount() == 1 &&
      (dwStyle & pBar->m_pDockBar->m_dwStyle & CBRS_ALIGN_ANY) != 0) {
    auto* frame = static_cast<CMiniDockFrameWnd*>(pBar->m_pDockBar->GetParent());
    frame->SetWindowPos(nullptr, point.x, point.y, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
    frame->RecalcLayout(TRUE);
    frame->UpdateWindow();
    return;
  }
  if (pBar->m_dwStyle & CBRS_SIZE_DYNAMIC) {
    dwStyle |= CBRS_SIZE_DYNAMIC;
    if (dwStyle & CBRS_ORIENT_VERT) {
      dwStyle &= ~CBRS_ALIGN_ANY;
      dwStyle |= CBRS_ALIGN_TOP;
    }
  }
  CRuntimeClass* cls = m_pFloatingFrameClass ? m_pFloatingFrameClass : RUNTIME_CLASS(CMiniDockFrameWnd);
  CObject* obj = cls->CreateObject();
  auto* frame = dynamic_cast<CMiniDockFrameWnd*>(obj);
  if (!frame) {
    delete obj;
    return;
  }
  if (!frame->Create(this, dwStyle)) return;
  frame->SetWindowPos(nullptr, point.x, point.y, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
  frame->m_wndDockBar.DockControlBar(pBar);
  frame->RecalcLayout(TRUE);
  if (::GetWindowLong(pBar->m_hWnd, GWL_STYLE) & WS_VISIBLE) {
    frame->ShowWindow(SW_SHOWNA);
    frame->UpdateWindow();
  }
}

void CFrameWnd::OnUpdateControlBarMenu(CCmdUI* pCmdUI) {
  CControlBar* bar = GetControlBar(pCmdUI->m_nID);
  if (bar) {
    pCmdUI->SetCheck((bar->GetStyle() & WS_VISIBLE) != 0);
    return;
  }
  pCmdUI->ContinueRouting();
}

BOOL CFrameWnd::OnBarCheck(UINT nID) {
  CControlBar* bar = GetControlBar(nID);
  if (!bar) return FALSE;
  ShowControlBar(bar, (bar->GetStyle() & WS_VISIBLE) == 0, FALSE);
  return TRUE;
}

void CFrameWnd::OnUpdateKeyIndicator(CCmdUI* pCmdUI) {
  UINT vk;
  if (pCmdUI->m_nID == ID_INDICATOR_CAPS) vk = VK_CAPITAL;
  else if (pCmdUI->m_nID == ID_INDICATOR_NUM) vk = VK_NUMLOCK;
  else if (pCmdUI->m_nID == ID_INDICATOR_SCRL) vk = VK_SCROLL;
  else {
    pCmdUI->ContinueRouting();
    return;
  }
  pCmdUI->Enable(::GetKeyState(int(vk)) & 1);
}

// ---- Message line ----

CWnd* CFrameWnd::GetMessageBar() { return GetDescendantWindow(AFX_IDW_STATUS_BAR, TRUE); }

void CFrameWnd::SetMessageText(LPCTSTR lpszText) {
  SendMessage(WM_SETMESSAGESTRING, 0, reinterpret_cast<LPARAM>(lpszText));
}

void CFrameWnd::SetMessageText(UINT nID) { SendMessage(WM_SETMESSAGESTRING, WPARAM(nID)); }

void CFrameWnd::GetMessageString(UINT nID, CString& rMessage) const {
  CString s;
  if (nID == AFX_IDS_IDLEMESSAGE) s = ko::FrameworkString(nID);
  else s.LoadString(nID);
  int nl = s.Find('\n');
  if (nl >= 0) s = s.Left(nl);
  rMessage = s;
}

LRESULT CFrameWnd::OnSetMessageString(WPARAM wParam, LPARAM lParam) {
  UINT last = m_nIDLastMessage;
  m_nFlags &= ~WF_NOPOPMSG;
  if (CWnd* bar = GetMessageBar()) {
    CString message;
    LPCTSTR text = nullptr;
    if (lParam) {
      text = reinterpret_cast<LPCTSTR>(lParam);
    } else if (wParam) {
      GetMessageString(UINT(wParam), message);
      text = message;
    }
    bar->SetWindowText(text ? text : "");
    if (CFrameWnd* owner = bar->GetParentFrame()) {
      owner->m_nIDLastMessage = UINT(wParam);
      owner->m_nIDTracking = UINT(wParam);
    }
  }
  m_nIDLastMessage = UINT(wParam);
  m_nIDTracking = UINT(wParam);
  return last;
}

LRESULT CFrameWnd::OnPopMessageString(WPARAM wParam, LPARAM lParam) {
  if (m_nFlags & WF_NOPOPMSG) return 0;
  return SendMessage(WM_SETMESSAGESTRING, wParam, lParam);
}

LRESULT CFrameWnd::OnCommandHelp(WPARAM, LPARAM) { return FALSE; }

LRESULT CFrameWnd::OnSetText(WPARAM, LPARAM) { return Default(); }

// ---- Print preview ----

void CFrameWnd::OnSetPreviewMode(BOOL bPreview, CPrintPreviewState* pState) {
  // The first 32 bars swap their shown state with the state's: a preview
  // shows what the state says (the status bar), the end brings back what was.
  DWORD old = 0;
  POSITION pos = m_listControlBars.GetHeadPosition();
  while (pos) {
    auto* bar = static_cast<CControlBar*>(m_listControlBars.GetNext(pos));
    UINT id = UINT(bar->GetDlgCtrlID()) & 0xFFFF;
    if (id < AFX_IDW_CONTROLBAR_FIRST || id > AFX_IDW_CONTROLBAR_FIRST + 31) continue;
    DWORD mask = 1u << (id - AFX_IDW_CONTROLBAR_FIRST);
    if (bar->IsVisible()) old |= mask;
    if (!bar->IsDockBar() || id != AFX_IDW_DOCKBAR_FLOAT) ShowControlBar(bar, (pState->dwStates & mask) != 0, TRUE);
  }
  pState->dwStates = old;
  if (bPreview) {
    m_lpfnCloseProc = pState->lpfnCloseProc;
    m_bPreviewMode = TRUE;
    m_pPreviewState = pState;
    // The main pane hides and gives its id to the preview view.
    HWND pane = ::GetDlgItem(m_hWnd, int(pState->nIDMainPane));
    if (pane) ::ShowWindow(pane, SW_HIDE);
    pState->hMenu = ::GetMenu(m_hWnd);
    if (pState->hMenu) {
      Invalidate();
      ::SetMenu(m_hWnd, nullptr);
      m_nIdleFlags &= ~idleMenu;
    }
    pState->hAccelTable = m_hAccelTable;
    m_hAccelTable = nullptr;
    if (pState->nIDMainPane != AFX_IDW_PANE_FIRST) pane = ::GetDlgItem(m_hWnd, AFX_IDW_PANE_FIRST);
    if (pane) ::SetDlgCtrlID(pane, AFX_IDW_PANE_SAVE);
  } else {
    m_lpfnCloseProc = nullptr;
    m_bPreviewMode = FALSE;
    m_pPreviewState = nullptr;
    HWND saved = ::GetDlgItem(m_hWnd, AFX_IDW_PANE_SAVE);
    if (saved) {
      if (HWND temp = ::GetDlgItem(m_hWnd, AFX_IDW_PANE_FIRST)) ::SetDlgCtrlID(temp, AFX_IDW_PANE_SAVE);
      ::SetDlgCtrlID(saved, AFX_IDW_PANE_FIRST);
    }
    if (pState->hMenu) {
      Invalidate();
      ::SetMenu(m_hWnd, pState->hMenu);
    }
    RecalcLayout();
    HWND pane = ::GetDlgItem(m_hWnd, int(pState->nIDMainPane));
    if (pane) ::ShowWindow(pane, SW_SHOW);
    m_hAccelTable = pState->hAccelTable;
  }
}
