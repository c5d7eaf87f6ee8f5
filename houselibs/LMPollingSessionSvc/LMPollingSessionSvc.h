// LMPollingSessionSvc: the script polling-session service (service 42).
//
// Absent in this build: GetLMPollingSessionSvc answers null (service 42
// missing); InitLMPollingSessionSvc and FiniLMPollingSessionSvc have
// nothing to start or end. The first call logs once that the library is
// absent.
#pragma once

class ILMPollingSessionSvc;

void InitLMPollingSessionSvc();
void FiniLMPollingSessionSvc();
// (application id, full user id)
ILMPollingSessionSvc* GetLMPollingSessionSvc(const char* appId, const char* userIdFull);
