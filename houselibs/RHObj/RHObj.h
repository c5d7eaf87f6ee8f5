// RHObj: the push object's lifecycle and connections. The simulated market
// is the server: connecting always succeeds and the push channel follows
// the platform clock.
//
// Connect order: RHInit, RHProcessCmdLine, RHInitData,
// RHRegisterClassFactory; RHSInit and RHSetAuth (RHProxy); RHDBConnect,
// RHRTConnect. A real-time connection sends, to the RHSInit window, push
// status 100 (notice 0), a reset (notice 54) and one exchange notice
// (notice 1) per subscribed exchange; a disconnect sends status 109.
#pragma once

#include "afx.h"

struct ConnectionInfo {
  CString strPushHost;
  CString strPullHost;
  int nPort = 0;
  int nDataMode = 0;
  int nRTVersion = 0;
  int nDetectTime = 0;
  CString strAppVersion;
  int nReserved = 0;
  CString strExchKey;
};

int RHInit(HINSTANCE instance, const char* folder, const char* clsid, const char* progId);
// 0 when the command line was the library's own (registration switches
// "/RHRegister" and "/RHUnregister"): the caller stops; *continueFlag is
// then cleared and *result holds 0.
int RHProcessCmdLine(const char* cmdLine, int* continueFlag, int* result);
int RHInitData(const char* dataSet, const char* version, const char* region, const char* flag);
int RHRegisterClassFactory();
void RHSetAuth(const char* key, const char* exchanges, const char* news, const char* appId);
int RHRTConnect(const ConnectionInfo* info);
void RHRTDisconnect();
int RHDBConnect(const char* host);
void RHDBDisconnect();
void RHSetPullFreq(int exch, int frequency);
// Non-zero while the push channel pulls over HTTP (never here).
int RHRTGetPullState();
// Bytes, frames (notices), errors and the time (Taipei seconds of the day)
// of the last frame.
void RHGetFrameSummary(unsigned* bytes, unsigned* frames, unsigned* errors, int* lastTime);
int RHRefreshBegin(const char* server, const char* key, const char* dataSet);
int RHRefreshSetting(int id, const void* value, int count);
int RHRefreshEnd();
void RHRefreshAbort();
void RHServerOK();
void RHFiniData();
void RHFini();

namespace RHObj {
bool IsInit();
bool IsRTConnected();
bool IsDBConnected();
// The key, exchange list, news list and application id of RHSetAuth.
CString GetAuthKey();
CString GetAppID();
int GetPullFrequency(int exch);
}  // namespace RHObj
