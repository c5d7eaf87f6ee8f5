#include "KoAlert/KoAlert.h"

#include "KOSObj/KOSLibLog.h"
#include "ui/user32.h"

void CKoAlertMgr::NoteAbsent() {
  koslib::LogAbsentOnce("KoAlert", "no alert conditions; alert dialogs are not shown and nothing triggers");
}

CKoAlertMgr::CKoAlertMgr(BOOL) {}

CKoAlertMgr::~CKoAlertMgr() { Fini(); }

void CKoAlertMgr::OrderFromAlert(const char*, char, double, int) { NoteAbsent(); }

BOOL CKoAlertMgr::Init(const char* dataFolder, const char* appId, CWnd*, const char* soundFolder) {
  m_dataFolder = dataFolder ? dataFolder : "";
  m_soundFolder = soundFolder ? soundFolder : "";
  m_appId = appId ? appId : "";
  NoteAbsent();
  if (m_hWnd) return TRUE;
  return CreateEx(0, AfxRegisterWndClass(0), "KoAlert", 0, 0, 0, 0, 0, HWND_MESSAGE, nullptr);
}

void CKoAlertMgr::Fini() {
  if (m_hWnd) DestroyWindow();
}

void CKoAlertMgr::ResetFolder(const char* dataFolder, const char* soundFolder) {
  m_dataFolder = dataFolder ? dataFolder : "";
  m_soundFolder = soundFolder ? soundFolder : "";
}

BOOL CKoAlertMgr::AddAlertHistDlg(IZRAppV2*) {
  NoteAbsent();
  return FALSE;
}

BOOL CKoAlertMgr::RemoveAlertHistDlg(IZRAppV2*) {
  NoteAbsent();
  return FALSE;
}

void CKoAlertMgr::CloseAlertHistory() { NoteAbsent(); }

BOOL CKoAlertMgr::SetupAlert(const char*, IAlertMgr*, const char*, int, CWnd*, bool) {
  NoteAbsent();
  return FALSE;
}

BOOL CKoAlertMgr::AlertHistory(const char*, IAlertMgr*, CWnd*) {
  NoteAbsent();
  return FALSE;
}

BOOL CKoAlertMgr::AlertHistPreTranslateMessage(MSG*) { return FALSE; }

LRESULT CKoAlertMgr::OnRHSDataNotify(WPARAM, LPARAM) { return 0; }

BOOL CKoAlertMgr::FilterAlertMsg(MSG*) { return FALSE; }

void CKoAlertMgr::AlertIdleProc() {}

void CKoAlertMgr::OnColorSetChange() { NoteAbsent(); }
void CKoAlertMgr::AlertParamUpdate() { NoteAbsent(); }
void CKoAlertMgr::RemoveDelisting() { NoteAbsent(); }
void CKoAlertMgr::GetNewStockKey() { NoteAbsent(); }

int CKoAlertMgr::GetAlertMap(const CString&, const char*) {
  NoteAbsent();
  return 0;
}

int CKoAlertMgr::MergerAlert(const CString&) {
  NoteAbsent();
  return 0;
}

std::map<CString, CString> CKoAlertMgr::GetAlertInfoMap() {
  return {{"symboln", "0"}, {"rules", "0"}};
}
