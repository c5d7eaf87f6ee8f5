// koMessageObj: the message object of the message centre: start-up,
// authorisation and the connections to message servers.
//
// Message servers are reached over the network, which this build does not
// use: a connection is recorded (RHMsgAddConnectInfo), and RHMsgConnect
// answers TRUE and reports through the relay (koMessageRelay.h) that the
// server is not connected: relay notice kind 0 naming the server, status
// 200. RHMsgDisconnect and RHMsgRemoveConnectInfo forget it again. The
// message symbols of the relay therefore carry no items.
#pragma once

#include <string>
#include <vector>

#include "base/wintypes.h"

BOOL RHMsgInit(HINSTANCE instance, LPCSTR folder, LPCSTR clsid, LPCSTR progId);
// Handles no command line of its own: TRUE, the flags untouched.
BOOL RHMsgProcessCmdLine(LPCSTR commandLine, int* pContinue, int* pServerStart);
BOOL RHMsgInitData(LPCSTR appId);
BOOL RHMsgRegisterClassFactory();
void RHMsgSetAuth(LPCSTR key);
BOOL RHMsgAddConnectInfo(LPCSTR name, LPCSTR address, LPCSTR address2, int port);
BOOL RHMsgConnect(LPCSTR name, int mode);
BOOL RHMsgDisconnect(LPCSTR name);
BOOL RHMsgRemoveConnectInfo(LPCSTR name);
void RHMsgFiniData();
void RHMsgFini();

// The recorded connections (name, connected), for the relay and tests.
std::vector<std::pair<std::string, bool>> RHMsgConnections();
