#include "LMPollingSessionSvc/LMPollingSessionSvc.h"

#include "KOSObj/KOSLibLog.h"

namespace {
void NoteAbsent() {
  koslib::LogAbsentOnce("LMPollingSessionSvc", "GetLMPollingSessionSvc answers null (service 42 missing)");
}
}  // namespace

void InitLMPollingSessionSvc() { NoteAbsent(); }
void FiniLMPollingSessionSvc() { NoteAbsent(); }

ILMPollingSessionSvc* GetLMPollingSessionSvc(const char*, const char*) {
  NoteAbsent();
  return nullptr;
}
