// The program's log channels. CkoApp::InitLogs binds them to their files in
// the program folder's "\Log" folder at start-up; lines written before
// that are dropped.
#pragma once

#include "KOLog/KOLog.h"
#include "afx.h"

// The main log ("KO"), used by most of the program.
CKOLog& GetKOLog();
// The trade-server log ("TS").
CKOLog& GetTSLog();
// The script editor log ("LMIDE").
CKOLog& GetLMIDELog();
// The back-test service log ("BTSvc").
CKOLog& GetBTSvcLog();
// The script trade log ("LMTrade").
CKOLog& GetLMTradeLog();
// The web trade log ("WTrade"), written by the plug-ins' trade-log helper.
CKOLog& GetWTradeLog();

// Log levels used with the channels.
const int KOLOG_ERROR = 8;
const int KOLOG_WARNING = 16;
const int KOLOG_INFO = 64;

// The installed Internet Explorer version (HKEY_LOCAL_MACHINE
// "SOFTWARE\Microsoft\Internet Explorer" "Version"); 1 when the key opened.
int GetIEVersion(CString& version);
// Runs a command line hidden, its output and errors into a pipe, and
// returns what it printed (empty when it could not be started).
CString RunAndCaptureOutput(const CString& commandLine);
