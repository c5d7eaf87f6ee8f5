#include "ZRSymbolAlertData/ZRSymbolAlertData.h"

#include "KOSObj/KOSLibLog.h"

namespace {
void NoteAbsent() { koslib::LogAbsentOnce("ZRSymbolAlertData", "GetIZRSymbolAlertData answers null (service 18 missing)"); }
}  // namespace

IZRSymbolAlertData* GetIZRSymbolAlertData() {
  NoteAbsent();
  return nullptr;
}

IZRSymbolAlertDataHandle* GetIZRSymbolAlertDataHandle() {
  NoteAbsent();
  return nullptr;
}

BOOL InitZRSymbolAlertData(IZRAppV2*, void*, void*, IAlertMgr*, ICloudAlertMgr*, void*, bool) {
  NoteAbsent();
  return FALSE;
}

void LogoutZRSymbolAlertData() { NoteAbsent(); }
void FinitZRSymbolAlertData() { NoteAbsent(); }
