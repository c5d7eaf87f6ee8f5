#include "koWebEngineCtl/koWebEngineCtl.h"

#include <atomic>

#include "KOSObj/KOSLibLog.h"

namespace {
std::atomic<int> g_loadingLimit{0};
void NoteAbsent() { koslib::LogAbsentOnce("koWebEngineCtl", "no browser engine; CreatekoWebEngineCtl answers null"); }
}  // namespace

BOOL InitkoWebEngineCtl(const char*, const CStringArray&, const char*, BOOL, int) {
  NoteAbsent();
  return FALSE;
}

void FinikoWebEngineCtl() { NoteAbsent(); }

bool IsBrowserShutDown() { return true; }

void SetLoadingTimeLimit(int seconds) { g_loadingLimit = seconds; }
int GetLoadingTimeLimit() { return g_loadingLimit; }

IZRWebCtrl* CreatekoWebEngineCtl(HWND, CHtmlExternal*, const char*, const char*, bool, COLORREF) {
  NoteAbsent();
  return nullptr;
}

IZRWebCtrl* GetZRWebByID(int) {
  NoteAbsent();
  return nullptr;
}
