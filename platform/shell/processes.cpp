#include "shell/processes.h"

#include <dirent.h>
#include <signal.h>
#include <strings.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstring>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "base/cp950.h"
#include "base/process.h"

namespace ko {
namespace {

struct ProcessInfo {
  DWORD pid = 0;
  DWORD parent = 0;
  DWORD threads = 0;
  std::string image;  // program path, or the command name
};

bool OursAndAlive(DWORD pid) {
  struct stat st;
  const std::string dir = "/proc/" + std::to_string(pid);
  return stat(dir.c_str(), &st) == 0 && st.st_uid == getuid();
}

std::string ImagePath(DWORD pid) {
  char buf[4096];
  ssize_t n = readlink(("/proc/" + std::to_string(pid) + "/exe").c_str(), buf, sizeof buf - 1);
  if (n > 0) {
    std::string path(buf, size_t(n));
    const std::string deleted = " (deleted)";
    if (path.size() > deleted.size() && path.compare(path.size() - deleted.size(), deleted.size(), deleted) == 0)
      path.resize(path.size() - deleted.size());
    return path;
  }
  std::ifstream comm("/proc/" + std::to_string(pid) + "/comm");
  std::string name;
  std::getline(comm, name);
  return name;
}

bool ReadProcess(DWORD pid, ProcessInfo& p) {
  if (!OursAndAlive(pid)) return false;
  std::ifstream stat("/proc/" + std::to_string(pid) + "/stat");
  std::string text;
  std::getline(stat, text);
  // "pid (comm) state ppid ..." with comm possibly holding blanks.
  size_t close = text.rfind(')');
  if (close == std::string::npos) return false;
  std::vector<std::string> fields;
  size_t pos = close + 2;
  while (pos < text.size()) {
    size_t end = text.find(' ', pos);
    if (end == std::string::npos) end = text.size();
    fields.push_back(text.substr(pos, end - pos));
    pos = end + 1;
  }
  if (fields.size() < 18) return false;
  p.pid = pid;
  p.parent = DWORD(std::strtoul(fields[1].c_str(), nullptr, 10));
  p.threads = DWORD(std::strtoul(fields[17].c_str(), nullptr, 10));
  p.image = ImagePath(pid);
  return true;
}

std::vector<ProcessInfo> ListProcesses() {
  std::vector<ProcessInfo> out;
  DIR* d = opendir("/proc");
  if (!d) return out;
  while (dirent* e = readdir(d)) {
    char* end = nullptr;
    unsigned long pid = std::strtoul(e->d_name, &end, 10);
    if (!*e->d_name || *end) continue;
    ProcessInfo p;
    if (ReadProcess(DWORD(pid), p)) out.push_back(p);
  }
  closedir(d);
  std::sort(out.begin(), out.end(), [](const ProcessInfo& a, const ProcessInfo& b) { return a.pid < b.pid; });
  return out;
}

std::string BaseName(const std::string& path) {
  size_t slash = path.find_last_of('/');
  return slash == std::string::npos ? path : path.substr(slash + 1);
}

class Snapshot : public KernelObject {
 public:
  const char* Kind() const override { return "snapshot"; }
  std::vector<ProcessInfo> processes;
  size_t next = 0;
};

BOOL Fill(const std::shared_ptr<Snapshot>& s, LPPROCESSENTRY32 entry) {
  if (!entry || entry->dwSize < sizeof(PROCESSENTRY32)) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  if (s->next >= s->processes.size()) {
    SetLastError(ERROR_NO_MORE_FILES);
    return FALSE;
  }
  const ProcessInfo& p = s->processes[s->next++];
  const DWORD size = entry->dwSize;
  std::memset(entry, 0, sizeof(PROCESSENTRY32));
  entry->dwSize = size;
  entry->th32ProcessID = p.pid;
  entry->th32ParentProcessID = p.parent;
  entry->cntThreads = p.threads;
  entry->pcPriClassBase = 8;
  utf8_copy(entry->szExeFile, MAX_PATH, BaseName(p.image));
  return TRUE;
}

DWORD PidOf(HANDLE process) {
  DWORD pid = GetProcessId(process);
  if (!pid || !OursAndAlive(pid)) {
    SetLastError(pid ? ERROR_ACCESS_DENIED : ERROR_INVALID_HANDLE);
    return 0;
  }
  return pid;
}

DWORD CopyName(const std::string& text, LPSTR name, DWORD size) {
  if (!name || size == 0) {
    SetLastError(ERROR_INSUFFICIENT_BUFFER);
    return 0;
  }
  return DWORD(utf8_copy(name, size, text));
}

}  // namespace

std::vector<DWORD> ProcessIdsByName(const char* imageName) {
  std::vector<DWORD> ids;
  if (!imageName || !*imageName) return ids;
  std::string wanted = imageName;
  std::string bare = wanted;
  if (bare.size() > 4 && strcasecmp(bare.c_str() + bare.size() - 4, ".exe") == 0) bare.resize(bare.size() - 4);
  for (const ProcessInfo& p : ListProcesses()) {
    const std::string name = BaseName(p.image);
    if (strcasecmp(name.c_str(), wanted.c_str()) == 0 || strcasecmp(name.c_str(), bare.c_str()) == 0)
      ids.push_back(p.pid);
  }
  return ids;
}

int EndProcessesByName(const char* imageName, bool force) {
  int ended = 0;
  for (DWORD pid : ProcessIdsByName(imageName)) {
    if (pid == DWORD(getpid())) continue;
    ended += EndProcessById(pid, force) ? 1 : 0;
  }
  return ended;
}

bool EndProcessById(DWORD pid, bool force) {
  if (pid == 0 || !OursAndAlive(pid)) return false;
  return kill(pid_t(pid), force ? SIGKILL : SIGTERM) == 0;
}

}  // namespace ko

using namespace ko;

HANDLE CreateToolhelp32Snapshot(DWORD flags, DWORD) {
  if (!(flags & TH32CS_SNAPPROCESS) || (flags & (TH32CS_SNAPHEAPLIST | TH32CS_SNAPTHREAD | TH32CS_SNAPMODULE))) {
    SetLastError(ERROR_NOT_SUPPORTED);
    return INVALID_HANDLE_VALUE;
  }
  auto s = std::make_shared<Snapshot>();
  s->processes = ListProcesses();
  return RegisterHandle(s);
}

BOOL Process32First(HANDLE snapshot, LPPROCESSENTRY32 entry) {
  auto s = LookupHandleAs<Snapshot>(snapshot);
  if (!s) {
    SetLastError(ERROR_INVALID_HANDLE);
    return FALSE;
  }
  s->next = 0;
  return Fill(s, entry);
}

BOOL Process32Next(HANDLE snapshot, LPPROCESSENTRY32 entry) {
  auto s = LookupHandleAs<Snapshot>(snapshot);
  if (!s) {
    SetLastError(ERROR_INVALID_HANDLE);
    return FALSE;
  }
  return Fill(s, entry);
}

BOOL EnumProcesses(DWORD* ids, DWORD size, DWORD* needed) {
  if (!ids || !needed) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  const auto list = ListProcesses();
  const size_t n = std::min<size_t>(list.size(), size / sizeof(DWORD));
  for (size_t i = 0; i < n; ++i) ids[i] = list[i].pid;
  *needed = DWORD(n * sizeof(DWORD));
  return TRUE;
}

BOOL QueryFullProcessImageNameA(HANDLE process, DWORD, LPSTR name, LPDWORD size) {
  if (!name || !size) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  const DWORD pid = PidOf(process);
  if (!pid) return FALSE;
  const std::string path = ImagePath(pid);
  if (*size < path.size() + 1) {
    SetLastError(ERROR_INSUFFICIENT_BUFFER);
    return FALSE;
  }
  std::memcpy(name, path.c_str(), path.size() + 1);
  *size = DWORD(path.size());
  return TRUE;
}

DWORD GetModuleFileNameExA(HANDLE process, HMODULE module, LPSTR name, DWORD size) {
  if (module) {  // other modules of other processes are not looked into
    SetLastError(ERROR_NOT_SUPPORTED);
    return 0;
  }
  const DWORD pid = PidOf(process);
  return pid ? CopyName(ImagePath(pid), name, size) : 0;
}

DWORD GetModuleBaseNameA(HANDLE process, HMODULE module, LPSTR name, DWORD size) {
  if (module) {
    SetLastError(ERROR_NOT_SUPPORTED);
    return 0;
  }
  const DWORD pid = PidOf(process);
  return pid ? CopyName(BaseName(ImagePath(pid)), name, size) : 0;
}
