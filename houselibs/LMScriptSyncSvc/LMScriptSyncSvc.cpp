#include "LMScriptSyncSvc/LMScriptSyncSvc.h"

#include "KOSObj/KOSLibLog.h"

namespace {
void NoteAbsent() { koslib::LogAbsentOnce("LMScriptSyncSvc", "LMGetScriptSyncSvc answers null (service 27 missing)"); }
}  // namespace

void InitLMScriptSyncSvc() { NoteAbsent(); }
void FiniLMScriptSyncSvc() { NoteAbsent(); }

ILMScriptSyncSvc* LMGetScriptSyncSvc() {
  NoteAbsent();
  return nullptr;
}
