// LMScriptSyncSvc: synchronisation of the user's scripts with the cloud
// (service 27).
//
// Absent in this build: LMGetScriptSyncSvc answers null, so service 27 is
// missing and the frame manager's script-sync login is skipped;
// InitLMScriptSyncSvc and FiniLMScriptSyncSvc have nothing to start or
// end. The first call logs once that the library is absent.
#pragma once

class ILMScriptSyncSvc;
class ILMScriptSyncSvcEvent;

void InitLMScriptSyncSvc();
void FiniLMScriptSyncSvc();
ILMScriptSyncSvc* LMGetScriptSyncSvc();
