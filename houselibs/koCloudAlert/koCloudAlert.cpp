#include "koCloudAlert/koCloudAlert.h"

#include "KOSObj/KOSLibLog.h"

namespace {
void NoteAbsent() { koslib::LogAbsentOnce("koCloudAlert", "CloudAlertMgr answers null (service 41 missing)"); }
}  // namespace

ICloudAlertMgr* CloudAlertMgr() {
  NoteAbsent();
  return nullptr;
}

BOOL InitCloudlAlertMgr(ZRAPPV2::IZRAppV2*, ICloudAlertURLMgr*, IAlertService*) {
  NoteAbsent();
  return FALSE;
}

void FiniCloudAlertMgr() { NoteAbsent(); }
