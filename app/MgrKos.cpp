#include "app/MgrKos.h"

#include "app/AppLog.h"

int CMgrKos::GetRHSInfo(RHSInfo& info) { return KOSGetRHSInfo(info); }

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
