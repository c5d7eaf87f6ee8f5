#include "LMHelperUtil/LMHelperUtil.h"

#include "KOSObj/KOSLibLog.h"

namespace {
void NoteAbsent() {
  koslib::LogAbsentOnce("LMHelperUtil", "no compiler; preset groups refused; script texts give no argument or plot lists");
}
}  // namespace

void LMHelper_SetLang(const char*) { NoteAbsent(); }

BOOL LMHelper_PresetGroup_SetInfo(const char*, const char*, const char*) {
  NoteAbsent();
  return FALSE;
}

BOOL InitLMCompiler() {
  NoteAbsent();
  return FALSE;
}

void LMHelper_DisvokeLMCompiler() { NoteAbsent(); }

IZRScriptArgList* LMHelper_CreateZRScriptArgList(const char*) {
  NoteAbsent();
  return nullptr;
}

IZRScriptPlotList* LMHelper_CreateZRScriptPlotList(const char*, bool) {
  NoteAbsent();
  return nullptr;
}
