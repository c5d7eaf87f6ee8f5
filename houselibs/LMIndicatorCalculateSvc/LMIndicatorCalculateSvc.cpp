#include "LMIndicatorCalculateSvc/LMIndicatorCalculateSvc.h"

#include "KOSObj/KOSLibLog.h"

namespace {
void NoteAbsent() {
  koslib::LogAbsentOnce("LMIndicatorCalculateSvc", "LM_GetIndicatorCalculateSvc answers null (service 15 missing)");
}
}  // namespace

void LM_InitIndicatorCalculateSvc() { NoteAbsent(); }
void LM_FiniIndicatorCalculateSvc() { NoteAbsent(); }

ILMIndicatorCalculateSvc* LM_GetIndicatorCalculateSvc(const char*, const char*) {
  NoteAbsent();
  return nullptr;
}
