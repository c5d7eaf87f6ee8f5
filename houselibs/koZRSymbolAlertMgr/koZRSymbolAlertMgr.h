// koZRSymbolAlertMgr: the symbol alert manager (alert marks beside symbols
// and the alert inspector's list).
//
// Absent in this build: GetIZRSymbolAlertMgr answers null, which every
// caller treats as "no alert marks"; InitZRSymbolAlertMgr keeps nothing and
// answers FALSE, FiniZRSymbolAlertMgr has nothing to end. The first call
// logs once that the library is absent. The interface comes with the
// library's behaviour.
#pragma once

#include "base/wintypes.h"

class IZRSymbolAlertMgr;
class IZRSymbolAlertData;
namespace ZRAPPV2 {
class IZRAppV2;
}
using ZRAPPV2::IZRAppV2;

IZRSymbolAlertMgr* GetIZRSymbolAlertMgr();
BOOL InitZRSymbolAlertMgr(IZRSymbolAlertData* data, IZRAppV2* app);
void FiniZRSymbolAlertMgr();
