#include "LMUIControl/LMUIControl.h"

#include "KOSObj/KOSLibLog.h"

bool CRunLMSearchScript::DoModualSearchScriptDB(HWND, const CLMUISearchScriptInParam&, CLMUISearchScriptOutParam&,
                                                const CString&, const CString&) {
  koslib::LogAbsentOnce("LMUIControl", "no script to search");
  return false;
}
