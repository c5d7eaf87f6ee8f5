#include "ZRRTD/ZRRTD.h"

#include "KOSObj/KOSLibLog.h"

namespace {
void NoteAbsent() { koslib::LogAbsentOnce("ZRRTD", "no RTD server is registered"); }
}  // namespace

int ZRRTDInit(HINSTANCE, const char*, const char*, const char*, const char*) {
  NoteAbsent();
  return 1;
}

int ZRRTDProcessCmdLine(const char*, int*, int*) {
  NoteAbsent();
  return 1;
}

int ZRRTDRegisterClassFactory() {
  NoteAbsent();
  return 1;
}

void ZRRTDFini() { NoteAbsent(); }
void OnZRRTDNotify(unsigned int, long) { NoteAbsent(); }
void SetZRRTDTitleMgr(CKOTitleMgr*) { NoteAbsent(); }
