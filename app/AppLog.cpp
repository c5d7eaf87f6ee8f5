#include "app/AppLog.h"

CKOLog& GetKOLog() {
  static CKOLog log;
  return log;
}

CKOLog& GetTSLog() {
  static CKOLog log;
  return log;
}

CKOLog& GetLMIDELog() {
  static CKOLog log;
  return log;
}

CKOLog& GetBTSvcLog() {
  static CKOLog log;
  return log;
}

CKOLog& GetLMTradeLog() {
  static CKOLog log;
  return log;
}

CKOLog& GetWTradeLog() {
  static CKOLog log;
  return log;
}

int GetIEVersion(CString& version) {
  HKEY key = nullptr;
  if (::RegOpenKeyEx(HKEY_LOCAL_MACHINE, "SOFTWARE\\Microsoft\\Internet Explorer", 0, KEY_READ, &key) != ERROR_SUCCESS)
    return 0;
  char buf[128] = {};
  DWORD size = sizeof buf - 1;
  DWORD type = 0;
  ::RegQueryValueEx(key, "Version", nullptr, &type, reinterpret_cast<BYTE*>(buf), &size);
  ::RegCloseKey(key);
  version.Format("%s", buf);
  return 1;
}

CString RunAndCaptureOutput(const CString& commandLine) {
  SECURITY_ATTRIBUTES sa = {};
  sa.nLength = sizeof sa;
  sa.bInheritHandle = TRUE;
  HANDLE readEnd = nullptr, writeEnd = nullptr;
  if (!::CreatePipe(&readEnd, &writeEnd, &sa, 0)) return CString();
  STARTUPINFO si = {};
  si.cb = sizeof si;
  si.hStdOutput = writeEnd;
  si.hStdError = writeEnd;
  si.dwFlags = STARTF_USESTDHANDLES | STARTF_USESHOWWINDOW;
  si.wShowWindow = SW_HIDE;
  PROCESS_INFORMATION pi = {};
  std::string line = commandLine.GetString();
  BOOL started = ::CreateProcess(nullptr, line.data(), nullptr, nullptr, TRUE, 0, nullptr, nullptr, &si, &pi);
  ::CloseHandle(writeEnd);
  CString out;
  if (started) {
    char chunk[1024];
    DWORD n = 0;
    std::string text;
    while (::ReadFile(readEnd, chunk, sizeof chunk, &n, nullptr)) text.append(chunk, n);
    out = text.c_str();
    ::CloseHandle(pi.hProcess);
    ::CloseHandle(pi.hThread);
  }
  ::CloseHandle(readEnd);
  return out;
}
