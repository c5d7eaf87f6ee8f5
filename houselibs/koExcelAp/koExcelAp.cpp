#include "koExcelAp/koExcelAp.h"

#include "KOSObj/KOSLibLog.h"

namespace {
void NoteAbsent() { koslib::LogAbsentOnce("koExcelAp", "no spreadsheet link; exports are not made"); }
}  // namespace

BOOL InitExcelServer(int, int) {
  NoteAbsent();
  return FALSE;
}

void FiniExcelServer() { NoteAbsent(); }
void fnSetZRAppV2(IZRAppV2*) { NoteAbsent(); }

int DDEQuote(const char*, const char*, const char*) {
  NoteAbsent();
  return 0;
}

int DDETABLE(const char*, const char*, const CString*, int, int, const int*) {
  NoteAbsent();
  return 0;
}
