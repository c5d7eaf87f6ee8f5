#include "app/MgrKos.h"

#include "app/AppLog.h"

#include <cstring>

#include "base/cp950.h"
#include "koUrlSchemeMgr/koUrlSchemeMgr.h"

int CMgrKos::GetRHSInfo(RHSInfo& info) { return KOSGetRHSInfo(info); }

BOOL CMgrKos::GetKosHost(CString& host, CString& name) {
  if (m_nKosIndex < 0) {
    host = m_strFixedHost;
    return !host.IsEmpty();
  }
  char* records = nullptr;
  int count = KOSGetKOSInfo(&records);
  BOOL found = m_nKosIndex < count;
  CUrlSchemeMgr::GetInstance().SetDefaultProtocol(found ? m_nKosIndex : 0);
  if (found) {
    const auto* entry = reinterpret_cast<const KOSHostInfo*>(records) + m_nKosIndex;
    host = CString(entry->host, int(strnlen(entry->host, sizeof(entry->host))));
    name = ko::Cp950ToUtf8(std::string_view(entry->name, strnlen(entry->name, sizeof(entry->name)))).c_str();
  }
  delete[] records;
  return found;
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
