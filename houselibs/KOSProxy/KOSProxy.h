// KOSProxy: the program's proxy of the data-access session (KOSObj.h):
// registration of the application, the shared connection and
// application-initialisation states, notices, change calls and user
// information.
//
// KOSCall(name, id, code, text): code 0 asks the other applications of the
// session to close (this build runs one application per session, so there
// are none); every other code is relayed to the session's windows as
// system notice (3, record) with that code and text, which is how the
// program's own change notices (4 lists, 12 parameters, 18 connection
// state "%d %s", 20 initialised, 25 settings, ...) reach all its windows.
// The answer is 1, or 0 before KOSPInit.
//
// The connection state (0 out, 2 in) and the application-initialisation
// state (2 and 3 ready) are what the program last set; the session does
// not change them by itself. KOSGetNotify copies notice record `id` (the
// lParam of a type-3 notice; the last 256 are kept) into a 512-byte buffer
// and writes its type; FALSE for an unknown id (the type is left as it
// is). KOSGetUserInfo reads the login information numbers of KOSObj.h for
// the logged-in user (an empty or equal user text; another user's values
// are not given) into a buffer of `size` bytes (1024 when not given).
#pragma once

#include "base/wintypes.h"

BOOL KOSPInit(HWND window, int flag, LPCSTR progId);
BOOL KOSPFini();
long KOSGetNewID(LPCSTR appName);
BOOL KOSRegister(LPCSTR appName, long id);
BOOL KOSIsLogin();
BOOL KOSGetConnState(int* state);
BOOL KOSSetConnState(int state);
BOOL KOSGetAppInitState(int* state);
BOOL KOSGetNotify(long id, char* buffer, int* type);
int KOSCall(LPCSTR name, long id, long code, LPCSTR text);
// Running applications of the session with that name (empty: all).
int KOSApCount(LPCSTR name);
// Starts a program of the program folder (or an absolute one) with the
// argument; FALSE for a file that is not a program.
BOOL KOSWinExec(LPCSTR appKey, LPCSTR file, LPCSTR argument);
BOOL KOSGetHtmlHost(char* buffer260);
BOOL KOSGetUserInfo(int item, char* buffer, LPCSTR user, int size = 1024);
BOOL KOSSetUserInfo(int item, LPCSTR text, LPCSTR text2);
// Holdings of trade accounts: none in this build (the trade library is
// absent); answers 0 and leaves *out null.
int KOSGetTSAccountHolding(LPCSTR text1, LPCSTR text2, int accType, char** out);
