#include "LMScriptSvc/LMScriptSvc.h"

#include "KOSObj/KOSLibLog.h"

namespace {
void NoteAbsent() { koslib::LogAbsentOnce("LMScriptSvc", "LMGetScriptSvc answers null (service 8 missing)"); }
}  // namespace

void InitLMScriptSvc() { NoteAbsent(); }
void FiniLMScriptSvc() { NoteAbsent(); }

ILMScriptSvc* LMGetScriptSvc(const char*, const char*) {
  NoteAbsent();
  return nullptr;
}
