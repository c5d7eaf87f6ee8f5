// LMUIControl: the script search dialog of the script language.
//
// Absent in this build: the script library (LMScriptSvc) is absent, so
// there are no scripts to search. CRunLMSearchScript::DoModualSearchScriptDB
// shows no dialog, leaves the out parameter as it is and answers false.
// The first call logs once that the library is absent.
#pragma once

#include "afx.h"

namespace ZRAPPV2 {
class IZRAppV2;
}

// What to search: the application service, the search kind (2: the
// indicators of a K-line chart), a reserved value, and 1 when the script
// goes to the main chart.
class CLMUISearchScriptInParam {
 public:
  ZRAPPV2::IZRAppV2* pApp = nullptr;
  int nSearchType = 0;
  int nReserved = 0;
  int nToMain = 0;
};

// The chosen script: its group id and its GUID.
class CLMUISearchScriptOutParam {
 public:
  CString strGroupID;
  CString strScriptGUID;
};

class CRunLMSearchScript {
 public:
  static bool DoModualSearchScriptDB(HWND owner, const CLMUISearchScriptInParam& in, CLMUISearchScriptOutParam& out,
                                     const CString& text1, const CString& text2);
};
