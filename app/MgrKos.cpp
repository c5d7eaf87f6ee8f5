#include "app/MgrKos.h"

#include "KOSProxy/KOSProxy.h"
#include "RHProxy/RHProxy.h"
#include "app/AppLog.h"
#include "app/Config.h"
#include "app/FrameMgr.h"
#include "app/KocLogin.h"
#include "app/KocMgr.h"
#include "app/koApp.h"
#include "koCommon/koCommon.h"
#include "koUrlSchemeMgr/koUrlSchemeMgr.h"
#include "core/config/LoginInfo.h"
#include "trade/UserLoginData.h"

BOOL CMgrKos::InitPre(int* ok) {
  CMgrObj::InitPre(ok);
  KOSInit(AfxGetInstanceHandle(), "{KO-SESSION}", "ko");
  const CKocMgr* koc = g_pKoc;
  KOSInitData2(koc->GetVersionText(), koc->GetLocalIP(), CKocLogin::IsActiveReport(), koc->GetClientVersionText(),
               koc->GetMacList(), koc->GetMachineSerials(), koc->GetHostName(), "", koc->GetDeviceKind());
  return TRUE;
}

BOOL CMgrKos::InitPos(CWnd* parent) {
  if (!CMgrObj::InitPos(parent)) return FALSE;
  KOSPInit(GetWindow(), 0, "ko");
  KOSSetNotify(GetWindow());
  return TRUE;
}

void CMgrKos::TermPre() {
  KOSSetNotify(nullptr);
  KOSPFini();
  CMgrObj::TermPre();
}

void CMgrKos::TermPos() {
  KOSFini();
  CMgrObj::TermPos();
}

#include <cstring>

#include "base/cp950.h"
#include "koUrlSchemeMgr/koUrlSchemeMgr.h"

int CMgrKos::GetRHSInfo(RHSInfo& info) { return KOSGetRHSInfo(info); }

BOOL CMgrKos::GetKosHost(CString& host, CString& name) {
  if (m_nServerIndex < 0) {
    host = m_strServerText;
    return !host.IsEmpty();
  }
  char* records = nullptr;
  int count = KOSGetKOSInfo(&records);
  BOOL found = m_nServerIndex < count;
  CUrlSchemeMgr::GetInstance().SetDefaultProtocol(found ? m_nServerIndex : 0);
  if (found) {
    const auto* entry = reinterpret_cast<const KOSHostInfo*>(records) + m_nServerIndex;
    host = CString(entry->host, int(strnlen(entry->host, sizeof(entry->host))));
    name = ko::Cp950ToUtf8(std::string_view(entry->name, strnlen(entry->name, sizeof(entry->name)))).c_str();
  }
  delete[] records;
  return found;
}

int CMgrKos::GetConnState() const {
  int state = 0;
  KOSGetConnState(&state);
  return state;
}

void CMgrKos::SetConnState(int state) {
  if (state == GetConnState()) return;
  KOSSetConnState(state);
  if (CFrameMgr* fm = GetFrameMgr()) fm->ShowConnState(state, CString());
}

BOOL CMgrKos::Connect(BOOL on, int loginFlag) {
  if (on) {
    GetKOLog()(KOLOG_INFO).Write("CMgrKos::Connect login %d", loginFlag);
    return KOSCall("", -1, 3, "") != 0;
  }
  if (loginFlag == 0 && KOSIsLogin()) {
    CString ask;
    ask.LoadString(37024);
    if (ShowAppMessage(nullptr, ask, MB_YESNO) != IDYES) return FALSE;
  }
  if (KOSIsLogin()) KOSLogout(GetWindow());
  if (CKocLogin::IsActiveReport()) SetConnState(0);
  return TRUE;
}

BOOL CMgrKos::GetCurrentServer(CString& host, CString& path) {
  CPtrArray servers;
  if (CLoginInfo* info = g_pKoc->GetLoginInfo()) info->GetServerList(&servers);
  if (m_nServerIndex < 0) {
    host = m_strServerText;
    path = "ruridu";
    return host.IsEmpty() ? FALSE : TRUE;
  }
  if (m_nServerIndex >= servers.GetSize()) return FALSE;
  const auto* entry = static_cast<const KosServerEntry*>(servers[m_nServerIndex]);
  host = entry->IP;
  path = entry->Path;
  CUrlSchemeMgr::GetInstance().SetDefaultProtocol(m_nServerIndex);
  return TRUE;
}

BOOL CMgrKos::AccountDialog(int, int, int) {
  // The account dialog is an object of the application service, which
  // comes with the plug-in hosting.
  CFrameMgr* fm = GetFrameMgr();
  if (!fm || !fm->GetAppService()) return FALSE;
  return FALSE;
}

void CMgrKos::GetLastErrorText(CString& text) {
  text = KOSLastError();
}

int CMgrRh::HandleChangeServerGroup(BOOL useDefault, const CString& target) {
  char old[128] = {};
  KOSGetLoginInfo(29, old, 127);
  GetKOLog()(KOLOG_INFO).Write("CMgrRh::HandleChangeServerGroup - old group %s", old);
  BOOL ok = useDefault ? KOSServerGroupDefault() : KOSServerGroupNext(target);
  if (!ok) {
    char all[1024] = {};
    KOSGetLoginInfo(49, all, 1023);
    GetKOLog()(KOLOG_INFO).Write("CMgrRh::HandleChangeServerGroup - no server group to swap: %s (%s)",
                                 target.GetString(), all);
    return 0;
  }
  char now[128] = {};
  KOSGetLoginInfo(29, now, 127);
  GetKOLog()(KOLOG_INFO).Write("CMgrRh::HandleChangeServerGroup - new group %s", now);
  return 1;
}

void CMgrRh::SetLangCode(const CString& code) {
  m_strLangCode = code;
  m_strLangCode.MakeUpper();
  if (m_strLangCode.IsEmpty()) m_strLangCode = "TW";
}

BOOL CMgrRh::Connect(BOOL on, int flags) {
  GetKOLog()(KOLOG_INFO).Write("CMgrRh::Connect %d %d", on, flags);
  return TRUE;
}

CMgrAlert::CMgrAlert() : CKoAlertMgr(FALSE) {}

BOOL CMgrAlert::InitPos(CWnd* parent) {
  GetKOLog()(KOLOG_INFO).Write("%s::InitPos", Name());
  if (!Init(g_pConfig->GetUserDataPath() + "\\", theApp.GetAppString("APPID"), parent,
            g_pConfig->GetUserPath() + "\\Sound\\")) {
    m_strError = "CMgrAlert: the alert manager could not start";
    return FALSE;
  }
  return TRUE;
}

void CMgrAlert::TermPre() {
  GetKOLog()(KOLOG_INFO).Write("%s::TermPre", Name());
  Fini();
}
