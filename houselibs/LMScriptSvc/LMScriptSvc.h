// LMScriptSvc: the script language's service and compiler (service 8).
//
// Absent in this build: LMGetScriptSvc answers null, so service 8 is
// missing ("Get SVC_LMScriptService fail!" on the caller's side) and no
// script indicator, alert or strategy can be bound; InitLMScriptSvc and
// FiniLMScriptSvc have nothing to start or end. The first call logs once
// that the library is absent. The interfaces come with the library's
// behaviour.
#pragma once

class ILMScriptSvc;
class ILMScriptSvcEvent;
class ILMCompileSvcCallback;

void InitLMScriptSvc();
void FiniLMScriptSvc();
// (application id, full user id)
ILMScriptSvc* LMGetScriptSvc(const char* appId, const char* userIdFull);
