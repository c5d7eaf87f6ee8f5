#include "koDDE/koDDE.h"

#include "KOSObj/KOSLibLog.h"

namespace {
void NoteAbsent() { koslib::LogAbsentOnce("koDDE", "no DDE server is published"); }
}  // namespace

int InitDDEServer(const char*, const char*, unsigned long) {
  NoteAbsent();
  return 1;
}

void FiniDDEServer() { NoteAbsent(); }
void OnDDEDSNotify(unsigned int, long) { NoteAbsent(); }
void SetZRDDETitleMgr(CKOTitleMgr*) { NoteAbsent(); }
