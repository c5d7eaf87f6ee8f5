#include "app/KocLogin.h"

#include "app/FrameMgr.h"
#include "app/KocMgr.h"
#include "app/StockMgr.h"
#include "app/koApp.h"

BOOL CKocLogin::IsActiveReport() { return theApp.m_strExcelMarker.IsEmpty() ? FALSE : TRUE; }

BOOL CKocLogin::IsConnected() { return GetConnState() != 0; }

int CKocLogin::GetConnState() {
  CMgrKos* kos = g_pKoc ? g_pKoc->GetMgrKos() : nullptr;
  return kos ? kos->GetConnState() : 0;
}

int CKocLogin::SetConnState(int state) {
  if (CMgrKos* kos = g_pKoc ? g_pKoc->GetMgrKos() : nullptr) kos->SetConnState(state);
  return 1;
}

BOOL CKocLogin::Logout(int quiet) {
  CMgrKos* kos = g_pKoc ? g_pKoc->GetMgrKos() : nullptr;
  if (!kos || !kos->Connect(FALSE, quiet)) return FALSE;
  if (CMgrRh* rh = g_pKoc->GetMgrRh()) rh->Connect(FALSE, 3);
  CUserLoginData* user = g_pKoc->GetUserProfile();
  user->LoggedIn = 0;
  user->SetForcedLogoutTime(CString());
  kos->SetConnState(0);
  return TRUE;
}

void CKocLogin::ToggleLogin(int loginFlag) {
  CMgrKos* kos = g_pKoc ? g_pKoc->GetMgrKos() : nullptr;
  if (!kos) return;
  CMgrRh* rh = g_pKoc->GetMgrRh();
  if (!IsConnected()) {
    if (rh) rh->Connect(FALSE, 3);
    kos->Connect(TRUE, loginFlag);
    if (g_pStkMgr) g_pStkMgr->RestartNewsCenter();
    return;
  }
  if (!kos->Connect(FALSE, loginFlag)) return;
  if (rh) rh->Connect(FALSE, 3);
  CUserLoginData* user = g_pKoc->GetUserProfile();
  user->LoggedIn = 0;
  user->SetForcedLogoutTime(CString());
  CFrameMgr* fm = GetFrameMgr();
  if (loginFlag == 0 && !IsActiveReport() && fm && (fm->GetLoginDlgStage() == 0 || fm->GetLoginDlgStage() == 1)) {
    user->AutoLogin = 0;
    user->TradeAutoLogin = 0;
  }
  kos->SetConnState(0);
}

BOOL CKocLogin::ShowAccountDialog() {
  if (IsActiveReport()) return TRUE;
  CMgrKos* kos = g_pKoc ? g_pKoc->GetMgrKos() : nullptr;
  return kos ? kos->AccountDialog(0, 0, 0) : FALSE;
}

BOOL CKocLogin::GetCurrentServer(CString& host, CString& path) {
  if (IsActiveReport()) return FALSE;
  CMgrKos* kos = g_pKoc ? g_pKoc->GetMgrKos() : nullptr;
  return kos ? kos->GetCurrentServer(host, path) : FALSE;
}
