// The session shared by KOSObj and KOSProxy (not for the program).
#pragma once

#include <string>

#include "KOSObj/KOSObj.h"

namespace kos {

// Posts one notice to a window (a null window is skipped).
void Post(HWND window, WPARAM type, LPARAM argument);
// Posts any message to a window (a null window is skipped); false when it
// could not be posted.
bool PostMessageTo(HWND window, UINT message, WPARAM wParam, LPARAM lParam);

// The windows that receive system notices.
void SetProxyWindow(HWND window);
// A system notice (3, record) to the notice windows; the record's id.
long PostSystemNotice(int code, const char* text);
bool GetNotice(long id, KOSNotify* record, int* type);

bool IsLoggedIn();
int ConnState();
void SetConnState(int state);
int AppInitState();
long NewAppId(const char* name);
bool RegisterApp(const char* name, long id);
int AppCount(const char* name);
std::string AppName();
bool ProxyStarted();
void StopProxy();
// Item of the logged-in user (`user` empty or the user's id).
bool LoginItem(int item, const char* key, const char* user, std::string* value);
void SetSessionItem(int item, const char* text, bool persist);

}  // namespace kos
