// koSimK: simulated K-line data and its dialog.
//
// Absent in this build: SimK::ShowSimKDlg shows no dialog and answers
// FALSE. The first call logs once that the library is absent.
#pragma once

#include "base/wintypes.h"

class CKOSymbolListMgr;
class CSymbolTableMgr;

namespace SimK {
BOOL ShowSimKDlg(const char* text, CKOSymbolListMgr* lists, CSymbolTableMgr* tables);
}  // namespace SimK
