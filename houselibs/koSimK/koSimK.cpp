#include "koSimK/koSimK.h"

#include "KOSObj/KOSLibLog.h"

namespace SimK {

BOOL ShowSimKDlg(const char*, CKOSymbolListMgr*, CSymbolTableMgr*) {
  koslib::LogAbsentOnce("koSimK", "no simulated K-line dialog");
  return FALSE;
}

}  // namespace SimK
