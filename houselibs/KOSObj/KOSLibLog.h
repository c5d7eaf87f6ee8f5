// The log of the session-side libraries (KOSObj, KOSProxy, the news centre
// and the services that may be absent): one KOLog channel "KOLib" in the
// "Log" folder of the program folder, daily files, lines prefixed "KOLib".
//
// LogAbsentOnce writes, once per library and process, that a library is
// absent by design and how it answers ("GetIZRSymbolAlertMgr answers
// null", ...). Secrets never reach this log.
#pragma once

#include "KOLog/KOLog.h"

namespace koslib {

CKOLog& Log();
void LogAbsentOnce(const char* library, const char* answer);
// True once LogAbsentOnce has run for the library (for tests).
bool WasAbsentLogged(const char* library);

}  // namespace koslib
