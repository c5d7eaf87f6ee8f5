#include "koZRSymbolAlertMgr/koZRSymbolAlertMgr.h"

#include "KOSObj/KOSLibLog.h"

namespace {
void NoteAbsent() { koslib::LogAbsentOnce("koZRSymbolAlertMgr", "GetIZRSymbolAlertMgr answers null"); }
}  // namespace

IZRSymbolAlertMgr* GetIZRSymbolAlertMgr() {
  NoteAbsent();
  return nullptr;
}

BOOL InitZRSymbolAlertMgr(IZRSymbolAlertData*, IZRAppV2*) {
  NoteAbsent();
  return FALSE;
}

void FiniZRSymbolAlertMgr() { NoteAbsent(); }
