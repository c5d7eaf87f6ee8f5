#include "shell/shellexec.h"

#include <strings.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "base/handle.h"
#include "base/paths.h"
#include "base/process.h"
#include "shell/processes.h"

namespace ko {
namespace {

constexpr INT_PTR kDone = 42;

struct Outcome {
  INT_PTR code = kDone;   // > 32, or SE_ERR_*
  DWORD error = 0;        // for ShellExecuteEx
  HANDLE process = nullptr;
};

Outcome Fail(INT_PTR code, DWORD error) { return {code, error, nullptr}; }

bool EqualsNoCase(const std::string& a, const char* b) { return strcasecmp(a.c_str(), b) == 0; }

// "scheme:rest" with a scheme of two or more letters (one letter is a drive).
bool IsUrl(const std::string& s) {
  size_t colon = s.find(':');
  if (colon == std::string::npos || colon < 2) return false;
  for (size_t i = 0; i < colon; ++i) {
    unsigned char c = s[i];
    if (!std::isalnum(c) && c != '+' && c != '-' && c != '.') return false;
  }
  return std::isalpha((unsigned char)s[0]);
}

std::string Opener() {
  const char* o = std::getenv("KO_OPENER");
  return o && *o ? o : "xdg-open";
}

Outcome Start(const std::vector<std::string>& argv, const std::string& directory) {
  ProcessOptions options;
  options.workingDirectory = directory;
  HANDLE h = StartProcess(argv, options);
  if (!h) {
    const DWORD e = GetLastError();
    if (e == ERROR_FILE_NOT_FOUND) return Fail(SE_ERR_FNF, e);
    if (e == ERROR_ACCESS_DENIED) return Fail(SE_ERR_ACCESSDENIED, e);
    if (e == ERROR_BAD_EXE_FORMAT) return Fail(11, e);  // ERROR_BAD_FORMAT
    return Fail(SE_ERR_OOM, e);
  }
  return {kDone, 0, h};
}

Outcome Open(const std::string& target, const std::string& directory) {
  Outcome o = Start({Opener(), target}, directory);
  if (o.code == SE_ERR_FNF) return Fail(SE_ERR_NOASSOC, ERROR_NO_ASSOCIATION);
  return o;
}

// taskkill's arguments, handled here.
Outcome TaskKill(const std::string& parameters) {
  const std::vector<std::string> args = SplitCommandLine("taskkill " + parameters);
  bool force = false;
  std::vector<DWORD> pids;
  std::vector<std::string> images;
  for (size_t i = 1; i < args.size(); ++i) {
    const std::string& a = args[i];
    if (EqualsNoCase(a, "/F")) {
      force = true;
    } else if (EqualsNoCase(a, "/T")) {
      // the tree: the children of a process go with it as they do here
    } else if (EqualsNoCase(a, "/PID") && i + 1 < args.size()) {
      pids.push_back(DWORD(std::strtoul(args[++i].c_str(), nullptr, 10)));
    } else if (EqualsNoCase(a, "/IM") && i + 1 < args.size()) {
      images.push_back(args[++i]);
    } else {
      return Fail(SE_ERR_ACCESSDENIED, ERROR_INVALID_PARAMETER);
    }
  }
  for (DWORD pid : pids)
    if (pid != DWORD(getpid())) EndProcessById(pid, force);
  for (const auto& image : images) EndProcessesByName(image.c_str(), force);
  return {kDone, 0, nullptr};
}

bool IsProgram(const std::string& file, const std::string& path) {
  if (file.size() > 4 && strcasecmp(file.c_str() + file.size() - 4, ".exe") == 0) return true;
  struct stat st;
  if (stat(path.c_str(), &st) == 0) return S_ISREG(st.st_mode) && access(path.c_str(), X_OK) == 0;
  // A bare name that is no file here: a program to look for.
  return file.find_first_of("/\\") == std::string::npos;
}

Outcome Execute(const char* verbText, const char* fileText, const char* parameters, const char* directoryText) {
  const std::string verb = verbText ? verbText : "";
  const std::string file = fileText ? fileText : "";
  const std::string directory = directoryText && *directoryText ? HostPath(directoryText) : "";
  if (file.empty()) return Fail(SE_ERR_FNF, ERROR_FILE_NOT_FOUND);
  if (EqualsNoCase(verb, "runas")) {
    std::fprintf(stderr, "ShellExecute: \"runas\" asks for elevation, which is not available; \"%s\" was not started\n",
                 file.c_str());
    return Fail(SE_ERR_ACCESSDENIED, ERROR_CANCELLED);
  }
  const bool open = verb.empty() || EqualsNoCase(verb, "open");
  if (!open && !EqualsNoCase(verb, "explore")) return Fail(SE_ERR_NOASSOC, ERROR_NO_ASSOCIATION);
  if (IsUrl(file)) return open ? Open(file, directory) : Fail(SE_ERR_NOASSOC, ERROR_NO_ASSOCIATION);

  std::string path = HostPath(file);
  if (!directory.empty() && !IsAbsolutePath(file)) path = HostPath(JoinPath(directory, file));
  struct stat st;
  const bool exists = stat(path.c_str(), &st) == 0;
  if (!open) {  // explore: folders only
    if (!exists || !S_ISDIR(st.st_mode)) return Fail(SE_ERR_PNF, ERROR_PATH_NOT_FOUND);
    return Open(path, directory);
  }
  if (EqualsNoCase(file, "taskkill") || EqualsNoCase(file, "taskkill.exe")) return TaskKill(parameters ? parameters : "");
  if (IsProgram(file, path)) {
    std::vector<std::string> argv = SplitCommandLine(std::string("x ") + (parameters ? parameters : ""));
    argv[0] = exists ? path : file;
    return Start(argv, directory);
  }
  if (!exists) {
    struct stat dir;
    const std::string parent = path.substr(0, path.find_last_of('/'));
    return stat(parent.c_str(), &dir) == 0 ? Fail(SE_ERR_FNF, ERROR_FILE_NOT_FOUND)
                                           : Fail(SE_ERR_PNF, ERROR_PATH_NOT_FOUND);
  }
  return Open(path, directory);
}

}  // namespace
}  // namespace ko

HINSTANCE ShellExecuteA(HWND, LPCSTR verb, LPCSTR file, LPCSTR parameters, LPCSTR directory, int) {
  ko::Outcome o = ko::Execute(verb, file, parameters, directory);
  if (o.process) CloseHandle(o.process);
  if (o.error) SetLastError(o.error);
  return reinterpret_cast<HINSTANCE>(o.code);
}

BOOL ShellExecuteExA(LPSHELLEXECUTEINFOA info) {
  if (!info || info->cbSize != sizeof(SHELLEXECUTEINFOA)) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  info->hProcess = nullptr;
  ko::Outcome o = ko::Execute(info->lpVerb, info->lpFile, info->lpParameters, info->lpDirectory);
  info->hInstApp = reinterpret_cast<HINSTANCE>(o.code);
  if (o.code <= 32) {
    SetLastError(o.error);
    return FALSE;
  }
  if (o.process) {
    if (info->fMask & SEE_MASK_NOCLOSEPROCESS)
      info->hProcess = o.process;
    else
      CloseHandle(o.process);
  }
  return TRUE;
}
