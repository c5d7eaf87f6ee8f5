#include "ui/cmdtarget.h"

#include "ui/wnd.h"

IMPLEMENT_DYNAMIC(CCmdTarget, CObject)

const AFX_MSGMAP* CCmdTarget::GetThisMessageMap() {
  static const AFX_MSGMAP_ENTRY entries[] = {{0, 0, 0, 0, AfxSig_end, nullptr}};
  static const AFX_MSGMAP map = {nullptr, &entries[0]};
  return &map;
}

const AFX_MSGMAP* CCmdTarget::GetMessageMap() const { return GetThisMessageMap(); }

const AFX_MSGMAP_ENTRY* CCmdTarget::FindMessageEntry(const AFX_MSGMAP_ENTRY* e, UINT nMsg, UINT nCode, UINT nID) {
  for (; e->nSig != AfxSig_end; ++e) {
    if (e->nMessage == nMsg && e->nCode == nCode && nID >= e->nID && nID <= e->nLastID) return e;
  }
  return nullptr;
}

BOOL CCmdTarget::DispatchCmdMsg(CCmdTarget* target, UINT nID, int nCode, AFX_PMSG pfn, void* pExtra, UINT_PTR nSig,
                                AFX_CMDHANDLERINFO* pHandlerInfo) {
  if (pHandlerInfo) {
    pHandlerInfo->pTarget = target;
    pHandlerInfo->pmf = pfn;
    return TRUE;
  }
  BOOL result = TRUE;
  if (nCode == int(CN_UPDATE_COMMAND_UI)) {
    auto* ui = static_cast<CCmdUI*>(pExtra);
    ui->m_bContinueRouting = FALSE;
    (target->*reinterpret_cast<void (CCmdTarget::*)(CCmdUI*)>(pfn))(ui);
    return !ui->m_bContinueRouting;
  }
  auto* notify = static_cast<AFX_NOTIFY*>(pExtra);
  switch (nSig) {
    case AfxSigCmd_v:
      (target->*pfn)();
      break;
    case AfxSigCmd_b:
      result = (target->*reinterpret_cast<BOOL (CCmdTarget::*)()>(pfn))();
      break;
    case AfxSigCmd_RANGE:
      (target->*reinterpret_cast<void (CCmdTarget::*)(UINT)>(pfn))(nID);
      break;
    case AfxSigCmd_EX:
      result = (target->*reinterpret_cast<BOOL (CCmdTarget::*)(UINT)>(pfn))(nID);
      break;
    case AfxSigCmdUI: {
      // An update handler reached through a command code (a range map): route as update.
      auto* ui = static_cast<CCmdUI*>(pExtra);
      if (!ui) return FALSE;
      ui->m_bContinueRouting = FALSE;
      (target->*reinterpret_cast<void (CCmdTarget::*)(CCmdUI*)>(pfn))(ui);
      result = !ui->m_bContinueRouting;
      break;
    }
    case AfxSigNotify_v:
      if (!notify) return FALSE;
      (target->*reinterpret_cast<void (CCmdTarget::*)(NMHDR*, LRESULT*)>(pfn))(notify->pNMHDR, notify->pResult);
      break;
    case AfxSigNotify_b:
      if (!notify) return FALSE;
      result = (target->*reinterpret_cast<BOOL (CCmdTarget::*)(NMHDR*, LRESULT*)>(pfn))(notify->pNMHDR, notify->pResult);
      break;
    case AfxSigNotify_RANGE:
      if (!notify) return FALSE;
      (target->*reinterpret_cast<void (CCmdTarget::*)(UINT, NMHDR*, LRESULT*)>(pfn))(nID, notify->pNMHDR,
                                                                                    notify->pResult);
      break;
    case AfxSigNotify_EX:
      if (!notify) return FALSE;
      result = (target->*reinterpret_cast<BOOL (CCmdTarget::*)(UINT, NMHDR*, LRESULT*)>(pfn))(nID, notify->pNMHDR,
                                                                                            notify->pResult);
      break;
    default:
      if (nSig > AfxSig_max) {
        BOOL handled = TRUE;
        LRESULT r = reinterpret_cast<ko::MsgThunk>(nSig)(target, pfn, WM_COMMAND, nID,
                                                          reinterpret_cast<LPARAM>(pExtra), &handled);
        result = handled && r != 0;
        break;
      }
      return FALSE;
  }
  return result;
}

BOOL CCmdTarget::OnCmdMsg(UINT nID, int nCode, void* pExtra, AFX_CMDHANDLERINFO* pHandlerInfo) {
  UINT nMsg = 0;
  UINT code = UINT(nCode);
  if (code != CN_UPDATE_COMMAND_UI) {
    nMsg = HIWORD(code);
    code = LOWORD(code);
  }
  if (nMsg == 0) nMsg = WM_COMMAND;
  for (const AFX_MSGMAP* map = GetMessageMap(); map; map = map->pfnGetBaseMap ? map->pfnGetBaseMap() : nullptr) {
    const AFX_MSGMAP_ENTRY* e = FindMessageEntry(map->lpEntries, nMsg, code, nID);
    if (e) {
      int dispatchCode = code == CN_UPDATE_COMMAND_UI ? int(CN_UPDATE_COMMAND_UI) : int(code);
      return DispatchCmdMsg(this, nID, dispatchCode, e->pfn, pExtra, e->nSig, pHandlerInfo);
    }
  }
  return FALSE;
}


// ---- CCmdUI ----

namespace {
ko::CmdUIMenuOps g_menuOps;
}

void ko::SetCmdUIMenuOps(const CmdUIMenuOps& ops) { g_menuOps = ops; }

CCmdUI::CCmdUI() = default;

void CCmdUI::Enable(BOOL bOn) {
  if (m_pMenu) {
    if (g_menuOps.enable) g_menuOps.enable(this, bOn);
  } else if (m_pOther) {
    // A disabled control gives up the focus to the next one.
    if (!bOn && ::GetFocus() == m_pOther->m_hWnd) {
      if (CWnd* parent = m_pOther->GetParent()) parent->SendMessage(WM_NEXTDLGCTL, 0, FALSE);
    }
    m_pOther->EnableWindow(bOn);
  }
  m_bEnableChanged = TRUE;
}

void CCmdUI::SetCheck(int nCheck) {
  if (m_pMenu) {
    if (g_menuOps.check) g_menuOps.check(this, nCheck);
  } else if (m_pOther) {
    // Buttons only.
    if (m_pOther->SendMessage(WM_GETDLGCODE) & DLGC_BUTTON) m_pOther->SendMessage(BM_SETCHECK, WPARAM(nCheck));
  }
}

void CCmdUI::SetRadio(BOOL bOn) {
  if (m_pMenu && g_menuOps.radio) g_menuOps.radio(this, bOn);
  else SetCheck(bOn ? 1 : 0);
}

void CCmdUI::SetText(LPCTSTR lpszText) {
  if (m_pMenu) {
    if (g_menuOps.text) g_menuOps.text(this, lpszText);
  } else if (m_pOther) {
    CString current;
    m_pOther->GetWindowText(current);
    if (current != CString(lpszText ? lpszText : "")) m_pOther->SetWindowText(lpszText);
  }
}

BOOL CCmdUI::DoUpdate(CCmdTarget* pTarget, BOOL bDisableIfNoHndler) {
  if (m_nID == 0 || LOWORD(m_nID) == 0xFFFF) return TRUE;
  m_bEnableChanged = FALSE;
  BOOL result = pTarget->OnCmdMsg(m_nID, int(CN_UPDATE_COMMAND_UI), this, nullptr);
  if (bDisableIfNoHndler && !m_bEnableChanged) {
    AFX_CMDHANDLERINFO info{nullptr, nullptr};
    BOOL handler = pTarget->OnCmdMsg(m_nID, CN_COMMAND, this, &info);
    Enable(handler);
  }
  return result;
}
