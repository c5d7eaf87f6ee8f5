// LMInstanceSvc: the script instance service (service 11).
//
// Absent in this build: LMGetInstanceSvc answers null (service 11
// missing); InitLMInstanceSvc and FiniLMInstanceSvc have nothing to start
// or end. The first call logs once that the library is absent.
#pragma once

class ILMInstanceSvc;

// (application id, full user id)
void InitLMInstanceSvc(const char* appId, const char* userIdFull);
void FiniLMInstanceSvc();
ILMInstanceSvc* LMGetInstanceSvc();
