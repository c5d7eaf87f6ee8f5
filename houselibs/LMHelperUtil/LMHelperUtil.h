// LMHelperUtil: the script helpers (language, preset groups, the compiler
// launcher and the argument and plot lists of script texts).
//
// Absent in this build:
//   LMHelper_SetLang                 keeps nothing
//   LMHelper_PresetGroup_SetInfo     FALSE: the preset group is not taken
//   InitLMCompiler                   FALSE: no compiler is started
//   LMHelper_DisvokeLMCompiler       nothing to end
//   LMHelper_CreateZRScriptArgList   null: the text gives no list
//   LMHelper_CreateZRScriptPlotList  null: the text gives no list
// The first call logs once that the library is absent.
#pragma once

#include "base/wintypes.h"

class IZRScriptArgList;
class IZRScriptPlotList;

void LMHelper_SetLang(const char* lang);
BOOL LMHelper_PresetGroup_SetInfo(const char* appId, const char* userIdFull, const char* preset);
BOOL InitLMCompiler();
void LMHelper_DisvokeLMCompiler();
IZRScriptArgList* LMHelper_CreateZRScriptArgList(const char* text);
IZRScriptPlotList* LMHelper_CreateZRScriptPlotList(const char* text, bool flag);
