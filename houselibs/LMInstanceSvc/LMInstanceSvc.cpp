#include "LMInstanceSvc/LMInstanceSvc.h"

#include "KOSObj/KOSLibLog.h"

namespace {
void NoteAbsent() { koslib::LogAbsentOnce("LMInstanceSvc", "LMGetInstanceSvc answers null (service 11 missing)"); }
}  // namespace

void InitLMInstanceSvc(const char*, const char*) { NoteAbsent(); }
void FiniLMInstanceSvc() { NoteAbsent(); }

ILMInstanceSvc* LMGetInstanceSvc() {
  NoteAbsent();
  return nullptr;
}
