// The program's log channels. CkoApp::InitLogs binds them to their files in
// the program folder's "\Log" folder at start-up; lines written before
// that are dropped.
#pragma once

#include "KOLog/KOLog.h"

// The main log ("KO"), used by most of the program.
CKOLog& GetKOLog();
// The web trade log ("WTrade"), written by the plug-ins' trade-log helper.
CKOLog& GetWTradeLog();

// Log levels used with the channels.
const int KOLOG_ERROR = 8;
const int KOLOG_INFO = 64;
