// The frame helpers of CWnd: parent frames, the bar layout of
// WM_SIZEPARENT and the command UI of dialog controls.
#include "ui/frame.h"

void AFXAPI AfxRepositionWindow(AFX_SIZEPARENTPARAMS* lpLayout, HWND hWnd, LPCRECT lpRect) {
  HWND parent = ::GetParent(hWnd);
  if (!parent) return;
  if (lpLayout && !lpLayout->hDWP) return;
  CRect old;
  ::GetWindowRect(hWnd, &old);
  ::MapWindowPoints(nullptr, parent, reinterpret_cast<LPPOINT>(&old), 2);
  if (old == CRect(*lpRect)) return;
  if (lpLayout)
    lpLayout->hDWP = ::DeferWindowPos(lpLayout->hDWP, hWnd, nullptr, lpRect->left, lpRect->top,
                                      lpRect->right - lpRect->left, lpRect->bottom - lpRect->top,
                                      SWP_NOACTIVATE | SWP_NOZORDER);
  else
    ::SetWindowPos(hWnd, nullptr, lpRect->left, lpRect->top, lpRect->right - lpRect->left,
                   lpRect->bottom - lpRect->top, SWP_NOACTIVATE | SWP_NOZORDER);
}

// ---- CWnd's frame helpers ----

BOOL CWnd::IsFrameWnd() const { return FALSE; }

CFrameWnd* CWnd::GetParentFrame() const {
  if (!GetSafeHwnd()) return nullptr;
  for (CWnd* p = GetParent(); p; p = p->GetParent())
    if (p->IsFrameWnd()) return static_cast<CFrameWnd*>(p);
  return nullptr;
}

CFrameWnd* CWnd::GetTopLevelFrame() const {
  if (!GetSafeHwnd()) return nullptr;
  CFrameWnd* frame = IsFrameWnd() ? static_cast<CFrameWnd*>(const_cast<CWnd*>(this)) : GetParentFrame();
  if (frame)
    while (CFrameWnd* up = frame->GetParentFrame()) frame = up;
  return frame;
}

void CWnd::RepositionBars(UINT nIDFirst, UINT nIDLast, UINT nIDLeftOver, UINT nFlags, LPRECT lpRectParam,
                          LPCRECT lpRectClient, BOOL bStretch) {
  AFX_SIZEPARENTPARAMS layout{};
  HWND leftOver = nullptr;
  layout.bStretch = bStretch;
  if (lpRectClient) layout.rect = *lpRectClient;
  else ::GetClientRect(m_hWnd, &layout.rect);
  UINT mode = nFlags & ~UINT(reposNoPosLeftOver);
  layout.hDWP = mode != reposQuery ? ::BeginDeferWindowPos(8) : nullptr;
  for (HWND child = ::GetTopWindow(m_hWnd); child; child = ::GetWindow(child, GW_HWNDNEXT)) {
    UINT id = UINT(::GetDlgCtrlID(child)) & 0xFFFF;
    CWnd* wnd = CWnd::FromHandlePermanent(child);
    if (id == nIDLeftOver) leftOver = child;
    else if (id >= nIDFirst && id <= nIDLast && wnd)
      ::SendMessage(child, WM_SIZEPARENT, 0, reinterpret_cast<LPARAM>(&layout));
  }
  if (mode == reposQuery) {
    if (lpRectParam) {
      if (bStretch) *lpRectParam = layout.rect;
      else *lpRectParam = RECT{0, 0, layout.sizeTotal.cx, layout.sizeTotal.cy};
    }
    return;
  }
  if (nIDLeftOver != 0 && leftOver) {
    if (mode == reposExtra && lpRectParam) {
      layout.rect.left += lpRectParam->left;
      layout.rect.top += lpRectParam->top;
      layout.rect.right -= lpRectParam->right;
      layout.rect.bottom -= lpRectParam->bottom;
    }
    if (!(nFlags & reposNoPosLeftOver)) {
      CWnd* wnd = CWnd::FromHandle(leftOver);
      wnd->CalcWindowRect(&layout.rect);
      AfxRepositionWindow(&layout, leftOver, &layout.rect);
    }
  }
  if (layout.hDWP) ::EndDeferWindowPos(layout.hDWP);
}

void CWnd::UpdateDialogControls(CCmdTarget* pTarget, BOOL bDisableIfNoHndler) {
  CCmdUI state;
  CWnd wndTemp;
  for (HWND child = ::GetTopWindow(m_hWnd); child; child = ::GetWindow(child, GW_HWNDNEXT)) {
    wndTemp.m_hWnd = child;
    state.m_nID = UINT(::GetDlgCtrlID(child)) & 0xFFFF;
    state.m_pOther = &wndTemp;
    if (CWnd* wnd = CWnd::FromHandlePermanent(child)) {
      if (wnd->CWnd::OnCmdMsg(0, MAKELONG(0xFFFF, WM_COMMAND + WM_REFLECT_BASE), &state, nullptr)) continue;
    }
    if (CWnd::OnCmdMsg(state.m_nID, int(CN_UPDATE_COMMAND_UI), &state, nullptr)) continue;
    BOOL disable = bDisableIfNoHndler;
    if (disable) {
      if ((wndTemp.SendMessage(WM_GETDLGCODE) & DLGC_BUTTON) == 0) {
        disable = FALSE;
      } else {
        UINT style = UINT(wndTemp.GetStyle() & 0x0F);
        if (style == BS_AUTOCHECKBOX || style == 0x6 /* BS_AUTO3STATE */ || style == 0x7 /* BS_GROUPBOX */ ||
            style == 0x9 /* BS_AUTORADIOBUTTON */)
          disable = FALSE;
      }
    }
    state.DoUpdate(pTarget, disable);
  }
  wndTemp.m_hWnd = nullptr;
}

