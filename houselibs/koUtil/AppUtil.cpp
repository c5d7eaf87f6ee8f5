#include "koUtil/AppUtil.h"

#include "base/handle.h"
#include "base/process.h"
#include "base/profile.h"
#include "koUtil/KocUtil.h"

namespace {
CString IniPath() { return CKocUtil::GetModulePath() + "\\ko.ini"; }
}  // namespace

BOOL CAppUtil::IsTovelVersion() {
  return ::GetPrivateProfileInt("App", "TovelVersion", 0, IniPath()) == 1 ? TRUE : FALSE;
}

BOOL CAppUtil::koShutdown(DWORD processId) {
  if (processId != ::GetCurrentProcessId()) return FALSE;
  char line[1024] = {};
  ::GetPrivateProfileString("App", "TovelShutdownCommand", "", line, sizeof line, IniPath());
  std::vector<std::string> argv = ko::SplitCommandLine(line);
  if (argv.empty()) return FALSE;
  HANDLE h = ko::StartProcess(argv);
  if (!h) return FALSE;
  ::WaitForSingleObject(h, INFINITE);
  DWORD code = 1;
  ::GetExitCodeProcess(h, &code);
  ::CloseHandle(h);
  return code == 0 ? TRUE : FALSE;
}
