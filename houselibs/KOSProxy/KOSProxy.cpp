#include "KOSProxy/KOSProxy.h"

#include <unistd.h>

#include <algorithm>
#include <cstring>
#include <string>

#include "KOSObj/KOSLibLog.h"
#include "KOSObj/KOSSession.h"
#include "base/paths.h"
#include "base/process.h"

namespace {

void CopyOut(const std::string& value, char* buffer, int maxChars) {
  if (!buffer) return;
  size_t n = std::min(value.size(), size_t(maxChars > 0 ? maxChars : 0));
  while (n > 0 && n < value.size() && (static_cast<unsigned char>(value[n]) & 0xC0) == 0x80) --n;
  memcpy(buffer, value.data(), n);
  buffer[n] = '\0';
}

}  // namespace

BOOL KOSPInit(HWND window, int, LPCSTR progId) {
  if (!progId || !*progId) return FALSE;
  kos::SetProxyWindow(window);
  return TRUE;
}

BOOL KOSPFini() {
  kos::StopProxy();
  return TRUE;
}

long KOSGetNewID(LPCSTR appName) { return kos::NewAppId(appName); }

BOOL KOSRegister(LPCSTR appName, long id) { return kos::RegisterApp(appName, id) ? TRUE : FALSE; }

BOOL KOSIsLogin() { return kos::IsLoggedIn() ? TRUE : FALSE; }

BOOL KOSGetConnState(int* state) {
  if (!state) return FALSE;
  *state = kos::ConnState();
  return TRUE;
}

BOOL KOSSetConnState(int state) {
  kos::SetConnState(state);
  return TRUE;
}

BOOL KOSGetAppInitState(int* state) {
  if (!state) return FALSE;
  *state = kos::AppInitState();
  return TRUE;
}

BOOL KOSGetNotify(long id, char* buffer, int* type) {
  KOSNotify record;
  int t;
  if (!kos::GetNotice(id, &record, &t)) return FALSE;
  if (buffer) memcpy(buffer, &record, sizeof record);
  if (type) *type = t;
  return TRUE;
}

int KOSCall(LPCSTR name, long id, long code, LPCSTR text) {
  if (!kos::ProxyStarted()) return 0;
  if (code == 0) {
    // Close the other applications of the session: this build runs one.
    koslib::Log()(64).Write("KOSCall 0 from %s %ld: no other application to close", name ? name : "", id);
    return 1;
  }
  kos::PostSystemNotice(int(code), text);
  return 1;
}

int KOSApCount(LPCSTR name) { return kos::AppCount(name); }

BOOL KOSWinExec(LPCSTR, LPCSTR file, LPCSTR argument) {
  if (!file || !*file) return FALSE;
  std::string path = ko::IsAbsolutePath(file) ? ko::HostPath(file) : ko::HostPath(ko::JoinPath(ko::HomeFolder(), file));
  if (access(path.c_str(), X_OK) != 0 || PathIsDirectory(path.c_str())) return FALSE;
  std::string commandLine = "\"" + path + "\"";
  if (argument && *argument) commandLine += std::string(" ") + argument;
  STARTUPINFOA startup;
  memset(&startup, 0, sizeof startup);
  startup.cb = sizeof startup;
  PROCESS_INFORMATION info;
  memset(&info, 0, sizeof info);
  if (!CreateProcessA(path.c_str(), commandLine.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr, &startup, &info))
    return FALSE;
  CloseHandle(info.hThread);
  CloseHandle(info.hProcess);
  return TRUE;
}

BOOL KOSGetHtmlHost(char* buffer260) {
  CopyOut("127.0.0.1", buffer260, 259);
  return buffer260 ? TRUE : FALSE;
}

BOOL KOSGetUserInfo(int item, char* buffer, LPCSTR user, int size) {
  std::string value;
  bool found = kos::LoginItem(item, "", user, &value);
  CopyOut(found ? value : std::string(), buffer, size - 1);
  return found ? TRUE : FALSE;
}

BOOL KOSSetUserInfo(int item, LPCSTR text, LPCSTR) {
  kos::SetSessionItem(item, text, false);
  return TRUE;
}

int KOSGetTSAccountHolding(LPCSTR, LPCSTR, int, char** out) {
  if (out) *out = nullptr;
  return 0;
}
