// koDDE: the DDE server through which spreadsheets read quotes.
//
// Absent in this build (no DDE on this system): InitDDEServer answers 1 so
// that start-up goes on, but no server is published and no client can
// connect; OnDDEDSNotify has no client to feed; SetZRDDETitleMgr keeps
// nothing; FiniDDEServer has nothing to end. The first call logs once that
// the library is absent.
#pragma once

class CKOTitleMgr;

// (application id, service name, flags) -> 1
int InitDDEServer(const char* appId, const char* service, unsigned long flags);
void FiniDDEServer();
void OnDDEDSNotify(unsigned int type, long data);
void SetZRDDETitleMgr(CKOTitleMgr* titles);
