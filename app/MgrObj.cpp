#include "app/MgrObj.h"

#include "app/AppLog.h"

BOOL CMgrObj::InitPre(int*) {
  GetKOLog()(KOLOG_INFO).Write("%s::InitPre", Name());
  return TRUE;
}

BOOL CMgrObj::InitPos(CWnd* parent) {
  GetKOLog()(KOLOG_INFO).Write("%s::InitPos", Name());
  return CreateHiddenWindow(parent);
}

void CMgrObj::TermPre() {
  GetKOLog()(KOLOG_INFO).Write("%s::TermPre", Name());
  DestroyHiddenWindow();
}

void CMgrObj::TermPos() { GetKOLog()(KOLOG_INFO).Write("%s::TermPos", Name()); }

BOOL CMgrObj::CreateHiddenWindow(CWnd* parent) {
  if (m_wnd.GetSafeHwnd()) return TRUE;
  HWND owner = parent ? parent->GetSafeHwnd() : nullptr;
  if (!owner) {
    m_strError.Format("%s: no parent window", Name());
    return FALSE;
  }
  LPCTSTR cls = AfxRegisterWndClass(0);
  if (!m_wnd.CreateEx(0, cls, Name(), WS_CHILD, 0, 0, 0, 0, owner, nullptr)) {
    m_strError.Format("%s: the manager window could not be made", Name());
    return FALSE;
  }
  return TRUE;
}

void CMgrObj::DestroyHiddenWindow() {
  if (m_wnd.GetSafeHwnd()) m_wnd.DestroyWindow();
}
