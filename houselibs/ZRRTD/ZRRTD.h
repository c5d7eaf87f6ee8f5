// ZRRTD: the real-time-data (RTD) server through which spreadsheets
// subscribe to quotes.
//
// Absent in this build (no COM servers on this system): ZRRTDInit and
// ZRRTDRegisterClassFactory answer 1 so that start-up goes on, but no
// server is registered and no client can subscribe; ZRRTDProcessCmdLine
// handles no command line (answers 1, the flags untouched); OnZRRTDNotify
// has no client to feed; SetZRRTDTitleMgr keeps nothing; ZRRTDFini has
// nothing to end. The first call logs once that the library is absent.
#pragma once

#include "base/wintypes.h"

class CKOTitleMgr;

int ZRRTDInit(HINSTANCE instance, const char* folder, const char* clsid, const char* progId, const char* appId);
int ZRRTDProcessCmdLine(const char* commandLine, int* pContinue, int* pServerStart);
int ZRRTDRegisterClassFactory();
void ZRRTDFini();
void OnZRRTDNotify(unsigned int type, long data);
void SetZRRTDTitleMgr(CKOTitleMgr* titles);
