#include "base/process.h"

#include <dirent.h>
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>
#include <map>
#include <memory>
#include <mutex>
#include <thread>

#include "base/cstring.h"
#include "base/file.h"
#include "base/memory.h"
#include "base/paths.h"
#include "base/sync.h"
#include "base/thread.h"

extern char** environ;

namespace ko {
namespace {

const HANDLE kCurrentProcess = reinterpret_cast<HANDLE>(LONG_PTR(-1));

// Fields after construction are guarded by WaitLock().
class ProcessObject : public KernelObject {
 public:
  explicit ProcessObject(pid_t p) : pid(p) {}
  const char* Kind() const override { return "Process"; }
  bool IsWaitable() const override { return true; }
  bool Signalled(DWORD) const override { return exited; }

  const pid_t pid;
  bool exited = false;
  DWORD exitCode = STILL_ACTIVE;
  bool terminated = false;  // by TerminateProcess, with terminateCode
  DWORD terminateCode = 0;
  DWORD priorityClass = NORMAL_PRIORITY_CLASS;
};

// The main thread of a started process: ends with it.
class ProcessThreadObject : public KernelObject {
 public:
  explicit ProcessThreadObject(std::shared_ptr<ProcessObject> p) : process(std::move(p)) {}
  const char* Kind() const override { return "Thread"; }
  bool IsWaitable() const override { return true; }
  bool Signalled(DWORD tid) const override { return process->Signalled(tid); }
  std::shared_ptr<ProcessObject> process;
};

void mark_exited(ProcessObject& p, DWORD code) {
  std::lock_guard<std::mutex> lock(WaitLock());
  p.exited = true;
  p.exitCode = p.terminated ? p.terminateCode : code;
  NotifyWaiters();
}

// Children are reaped by a thread of their own; their status gives the
// exit code.
void watch_child(std::shared_ptr<ProcessObject> p) {
  std::thread([p] {
    int status = 0;
    pid_t r;
    do {
      r = ::waitpid(p->pid, &status, 0);
    } while (r < 0 && errno == EINTR);
    DWORD code = 0;
    if (r == p->pid) {
      if (WIFEXITED(status)) code = DWORD(WEXITSTATUS(status));
      else if (WIFSIGNALED(status)) code = DWORD(128 + WTERMSIG(status));
    }
    mark_exited(*p, code);
  }).detach();
}

bool process_gone(pid_t pid) {
  if (::kill(pid, 0) != 0 && errno == ESRCH) return true;
  // A zombie has ended; only its parent has not collected it yet.
  std::ifstream stat("/proc/" + std::to_string(pid) + "/stat");
  std::string line;
  if (!std::getline(stat, line)) return true;
  size_t close = line.rfind(')');
  return close != std::string::npos && close + 2 < line.size() && line[close + 2] == 'Z';
}

// Other processes: a process file descriptor tells when they end.
void watch_other(std::shared_ptr<ProcessObject> p) {
  std::thread([p] {
#ifdef SYS_pidfd_open
    int fd = int(::syscall(SYS_pidfd_open, p->pid, 0));
    if (fd >= 0) {
      struct pollfd pfd = {fd, POLLIN, 0};
      while (::poll(&pfd, 1, -1) < 0 && errno == EINTR) {
      }
      ::close(fd);
      mark_exited(*p, 0);
      return;
    }
#endif
    struct pollfd none = {-1, 0, 0};
    while (!process_gone(p->pid)) ::poll(&none, 0, 100);
    mark_exited(*p, 0);
  }).detach();
}

// Live process objects by id, so that every handle to one process shares
// one object (and one exit code).
std::mutex g_pidMutex;
std::map<pid_t, std::weak_ptr<ProcessObject>> g_byPid;

void remember(const std::shared_ptr<ProcessObject>& p) {
  std::lock_guard<std::mutex> lock(g_pidMutex);
  for (auto it = g_byPid.begin(); it != g_byPid.end();) {
    it = it->second.expired() ? g_byPid.erase(it) : std::next(it);
  }
  g_byPid[p->pid] = p;
}

// The object of a running process this one already knows.
std::shared_ptr<ProcessObject> known(pid_t pid) {
  std::lock_guard<std::mutex> lock(g_pidMutex);
  auto it = g_byPid.find(pid);
  if (it == g_byPid.end()) return nullptr;
  auto p = it->second.lock();
  if (!p) return nullptr;
  std::lock_guard<std::mutex> wait(WaitLock());
  return p->exited ? nullptr : p;
}

std::shared_ptr<ProcessObject> resolve(HANDLE h) {
  auto p = LookupHandleAs<ProcessObject>(h);
  if (!p) SetLastError(ERROR_INVALID_HANDLE);
  return p;
}

std::mutex g_envMutex;

// The entry of environ whose name equals `name` (an exact match first, then
// without regard to ASCII case); nullptr when unset.
const char* find_env(const char* name, std::string* actualName) {
  size_t n = std::strlen(name);
  const char* loose = nullptr;
  for (char** e = environ; e && *e; ++e) {
    const char* eq = std::strchr(*e, '=');
    if (!eq || size_t(eq - *e) != n) continue;
    if (std::strncmp(*e, name, n) == 0) {
      if (actualName) actualName->assign(*e, n);
      return eq + 1;
    }
    if (!loose && strncasecmp(*e, name, n) == 0) loose = *e;
  }
  if (!loose) return nullptr;
  if (actualName) actualName->assign(loose, n);
  return loose + n + 1;
}

std::string expand(std::string_view src) {
  std::string out;
  size_t i = 0;
  while (i < src.size()) {
    if (src[i] == '%') {
      size_t end = src.find('%', i + 1);
      if (end != std::string_view::npos && end > i + 1) {
        std::string name(src.substr(i + 1, end - i - 1));
        if (const char* v = find_env(name.c_str(), nullptr)) {
          out += v;
          i = end + 1;
          continue;
        }
        // Unset: keep "%NAME" and let the closing '%' start the next scan.
        out.append(src.substr(i, end - i));
        i = end;
        continue;
      }
    }
    out += src[i++];
  }
  return out;
}

bool is_executable_file(const std::string& path) {
  struct stat st;
  return ::stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode) && ::access(path.c_str(), X_OK) == 0;
}

bool ends_with_exe(const std::string& s) {
  return s.size() > 4 && strcasecmp(s.c_str() + s.size() - 4, ".exe") == 0;
}

// The path to start for a program name, or "".
std::string find_program(const std::string& name) {
  if (name.empty()) return std::string();
  std::string native = NativeSeparators(name);
  std::vector<std::string> candidates;
  auto add = [&](const std::string& p) {
    candidates.push_back(HostPath(p));
    if (ends_with_exe(p)) candidates.push_back(HostPath(p.substr(0, p.size() - 4)));
  };
  if (native.find('/') != std::string::npos) {
    add(native);
  } else {
    add(JoinPath(HomeFolder(), native));
    char self[4096];
    ssize_t n = ::readlink("/proc/self/exe", self, sizeof self - 1);
    if (n > 0) {
      std::string exe(self, size_t(n));
      add(JoinPath(exe.substr(0, exe.rfind('/')), native));
    }
    const char* path = std::getenv("PATH");
    std::string dirs = path ? path : "/usr/local/bin:/usr/bin:/bin";
    size_t start = 0;
    while (start <= dirs.size()) {
      size_t colon = dirs.find(':', start);
      if (colon == std::string::npos) colon = dirs.size();
      std::string dir = dirs.substr(start, colon - start);
      if (!dir.empty()) add(JoinPath(dir, native));
      start = colon + 1;
    }
  }
  for (const auto& c : candidates) {
    if (is_executable_file(c)) return c;
  }
  // Not runnable: report the first that exists (for the error), else none.
  for (const auto& c : candidates) {
    if (::access(c.c_str(), F_OK) == 0) return c;
  }
  return std::string();
}

DWORD error_from_errno(int e) {
  switch (e) {
    case ENOENT:
    case ENOTDIR: return ERROR_FILE_NOT_FOUND;
    case EACCES:
    case EPERM: return ERROR_ACCESS_DENIED;
    case ENOEXEC: return ERROR_BAD_EXE_FORMAT;
    case ENOMEM: return ERROR_NOT_ENOUGH_MEMORY;
    default: return ERROR_INVALID_PARAMETER;
  }
}

std::shared_ptr<ProcessObject> spawn(const std::vector<std::string>& argv, const ProcessOptions& options) {
  if (argv.empty() || argv[0].empty()) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return nullptr;
  }
  std::string path = find_program(argv[0]);
  if (path.empty()) {
    SetLastError(ERROR_FILE_NOT_FOUND);
    return nullptr;
  }
  std::vector<char*> args;
  for (const auto& a : argv) args.push_back(const_cast<char*>(a.c_str()));
  args.push_back(nullptr);

  std::vector<std::string> envCopy;
  std::vector<char*> envp;
  if (options.environment.empty()) {
    std::lock_guard<std::mutex> lock(g_envMutex);
    for (char** e = environ; e && *e; ++e) envCopy.emplace_back(*e);
  } else {
    envCopy = options.environment;
  }
  for (auto& e : envCopy) envp.push_back(e.data());
  envp.push_back(nullptr);

  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  std::string dir;
  if (!options.workingDirectory.empty()) {
    dir = HostPath(options.workingDirectory);
    posix_spawn_file_actions_addchdir_np(&actions, dir.c_str());
  }
  for (int i = 0; i < 3; ++i)
    if (options.standardDescriptors[i] >= 0) posix_spawn_file_actions_adddup2(&actions, options.standardDescriptors[i], i);
  posix_spawnattr_t attr;
  posix_spawnattr_init(&attr);
  sigset_t none, defaults;
  sigemptyset(&none);
  sigemptyset(&defaults);
  for (int sig : {SIGPIPE, SIGCHLD, SIGINT, SIGQUIT, SIGTERM, SIGHUP, SIGUSR1, SIGUSR2, SIGALRM})
    sigaddset(&defaults, sig);
  posix_spawnattr_setsigmask(&attr, &none);
  posix_spawnattr_setsigdefault(&attr, &defaults);
  posix_spawnattr_setflags(&attr, POSIX_SPAWN_SETSIGMASK | POSIX_SPAWN_SETSIGDEF);

  pid_t pid = 0;
  int rc = ::posix_spawn(&pid, path.c_str(), &actions, &attr, args.data(), envp.data());
  posix_spawn_file_actions_destroy(&actions);
  posix_spawnattr_destroy(&attr);
  if (rc != 0) {
    SetLastError(error_from_errno(rc));
    return nullptr;
  }
  auto p = std::make_shared<ProcessObject>(pid);
  remember(p);
  watch_child(p);
  return p;
}

int g_startNice = [] {
  errno = 0;
  int n = ::getpriority(PRIO_PROCESS, 0);
  return errno ? 0 : n;
}();

std::mutex g_priorityMutex;
DWORD g_priorityClass = NORMAL_PRIORITY_CLASS;

int class_nice(DWORD cls) {
  int n = g_startNice;
  switch (cls) {
    case IDLE_PRIORITY_CLASS: return 19;
    case BELOW_NORMAL_PRIORITY_CLASS: n += 5; break;
    case ABOVE_NORMAL_PRIORITY_CLASS: n -= 5; break;
    case HIGH_PRIORITY_CLASS: n -= 10; break;
    case REALTIME_PRIORITY_CLASS: n -= 15; break;
    default: break;
  }
  return n < -20 ? -20 : (n > 19 ? 19 : n);
}

bool valid_class(DWORD cls) {
  switch (cls) {
    case IDLE_PRIORITY_CLASS:
    case BELOW_NORMAL_PRIORITY_CLASS:
    case NORMAL_PRIORITY_CLASS:
    case ABOVE_NORMAL_PRIORITY_CLASS:
    case HIGH_PRIORITY_CLASS:
    case REALTIME_PRIORITY_CLASS: return true;
    default: return false;
  }
}

// The lowest nice value this process may set.
int nice_floor() {
  if (::geteuid() == 0) return -20;
  struct rlimit r;
  if (::getrlimit(RLIMIT_NICE, &r) != 0) return 20;
  if (r.rlim_cur == RLIM_INFINITY) return -20;
  long f = 20 - long(r.rlim_cur);
  return f < -20 ? -20 : int(f);
}

bool apply_nice_to(pid_t who, int nice) {
  int floor = nice_floor();
  if (nice < floor || g_startNice < floor) return false;
  return ::setpriority(PRIO_PROCESS, id_t(who), nice) == 0;
}

std::wstring widen(const std::string& s) { return KoUtf8ToWide(s); }


// Writes everything to a descriptor; a reader that went away (EPIPE) ends
// the write without raising SIGPIPE in this process.
bool WriteAllIgnoringPipe(int fd, const std::string& data) {
  sigset_t block, old;
  sigemptyset(&block);
  sigaddset(&block, SIGPIPE);
  pthread_sigmask(SIG_BLOCK, &block, &old);
  size_t done = 0;
  bool ok = true;
  while (done < data.size()) {
    ssize_t n = ::write(fd, data.data() + done, data.size() - done);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) {
      ok = false;
      if (errno == EPIPE) {
        struct timespec zero = {0, 0};
        sigtimedwait(&block, nullptr, &zero);
      }
      break;
    }
    done += size_t(n);
  }
  pthread_sigmask(SIG_SETMASK, &old, nullptr);
  return ok;
}

// One end of an anonymous pipe.
class PipeEnd : public KernelObject {
 public:
  PipeEnd(int fd, bool reader) : m_fd(fd), m_reader(reader) {}
  ~PipeEnd() override { OnClose(); }
  const char* Kind() const override { return "Pipe"; }

  BOOL Read(void* buffer, DWORD size, DWORD* read) override {
    if (read) *read = 0;
    if (!m_reader || m_fd < 0) {
      SetLastError(ERROR_ACCESS_DENIED);
      return FALSE;
    }
    if (size == 0) return TRUE;
    ssize_t n;
    do {
      n = ::read(m_fd, buffer, size);
    } while (n < 0 && errno == EINTR);
    if (n == 0) {
      SetLastError(ERROR_BROKEN_PIPE);
      return FALSE;
    }
    if (n < 0) {
      SetLastErrorFromErrno(errno);
      return FALSE;
    }
    if (read) *read = DWORD(n);
    return TRUE;
  }

  BOOL Write(const void* buffer, DWORD size, DWORD* written) override {
    if (written) *written = 0;
    if (m_reader || m_fd < 0) {
      SetLastError(ERROR_ACCESS_DENIED);
      return FALSE;
    }
    if (!WriteAllIgnoringPipe(m_fd, std::string(static_cast<const char*>(buffer), size))) {
      SetLastError(ERROR_NO_DATA);
      return FALSE;
    }
    if (written) *written = size;
    return TRUE;
  }

  int ChildDescriptor() const override { return m_fd; }

  void OnClose() override {
    if (m_fd >= 0) ::close(m_fd);
    m_fd = -1;
  }

 private:
  int m_fd;
  bool m_reader;
};

}  // namespace

std::vector<std::string> SplitCommandLine(std::string_view line) {
  std::vector<std::string> args;
  size_t i = 0;
  const size_t n = line.size();
  auto blank = [](char c) { return c == ' ' || c == '\t'; };
  while (i < n && blank(line[i])) ++i;
  if (i >= n) return args;
  // The program: quotes only group.
  std::string first;
  bool quoted = false;
  while (i < n && (quoted || !blank(line[i]))) {
    if (line[i] == '"') quoted = !quoted;
    else first += line[i];
    ++i;
  }
  args.push_back(std::move(first));
  for (;;) {
    while (i < n && blank(line[i])) ++i;
    if (i >= n) break;
    std::string arg;
    quoted = false;
    while (i < n) {
      size_t slashes = 0;
      while (i < n && line[i] == '\\') {
        ++slashes;
        ++i;
      }
      if (i < n && line[i] == '"') {
        arg.append(slashes / 2, '\\');
        if (slashes % 2) {
          arg += '"';
          ++i;
        } else if (quoted && i + 1 < n && line[i + 1] == '"') {
          arg += '"';
          i += 2;
        } else {
          quoted = !quoted;
          ++i;
        }
        continue;
      }
      arg.append(slashes, '\\');
      if (i >= n || (!quoted && blank(line[i]))) break;
      arg += line[i++];
    }
    args.push_back(std::move(arg));
  }
  return args;
}

std::string JoinCommandLine(const std::vector<std::string>& args) {
  std::string out;
  for (size_t k = 0; k < args.size(); ++k) {
    const std::string& a = args[k];
    if (k) out += ' ';
    if (k == 0) {
      // The program cannot hold a quote; it is quoted when it has blanks.
      bool q = a.empty() || a.find_first_of(" \t") != std::string::npos;
      if (q) out += '"';
      out += a;
      if (q) out += '"';
      continue;
    }
    if (!a.empty() && a.find_first_of(" \t\"") == std::string::npos) {
      out += a;
      continue;
    }
    out += '"';
    size_t slashes = 0;
    for (char c : a) {
      if (c == '\\') {
        ++slashes;
        continue;
      }
      if (c == '"') out.append(slashes * 2 + 1, '\\');
      else out.append(slashes, '\\');
      slashes = 0;
      out += c;
    }
    out.append(slashes * 2, '\\');
    out += '"';
  }
  return out;
}

HANDLE StartProcess(const std::vector<std::string>& argv, const ProcessOptions& options, DWORD* processId) {
  auto p = spawn(argv, options);
  if (!p) return nullptr;
  if (processId) *processId = DWORD(p->pid);
  return RegisterHandle(p);
}

int PriorityClassNice() {
  std::lock_guard<std::mutex> lock(g_priorityMutex);
  return class_nice(g_priorityClass);
}

bool ApplyNice(DWORD tid, int nice) { return apply_nice_to(pid_t(tid ? tid : CurrentThreadId()), nice); }

}  // namespace ko

BOOL CreateProcessA(LPCSTR applicationName, LPSTR commandLine, LPSECURITY_ATTRIBUTES, LPSECURITY_ATTRIBUTES, BOOL,
                    DWORD flags, LPVOID environment, LPCSTR currentDirectory, LPSTARTUPINFOA startupInfo,
                    LPPROCESS_INFORMATION processInfo) {
  if (!processInfo) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  if (flags & CREATE_SUSPENDED) {
    SetLastError(ERROR_NOT_SUPPORTED);
    return FALSE;
  }
  std::vector<std::string> argv = ko::SplitCommandLine(commandLine ? commandLine : "");
  if (applicationName && *applicationName) {
    if (argv.empty()) argv.push_back(applicationName);
    else argv[0] = applicationName;
  }
  if (argv.empty()) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  ko::ProcessOptions options;
  if (currentDirectory && *currentDirectory) options.workingDirectory = currentDirectory;
  if (environment) {
    if (flags & CREATE_UNICODE_ENVIRONMENT) {
      for (auto* w = static_cast<const wchar_t*>(environment); *w; w += std::wcslen(w) + 1)
        options.environment.push_back(KoWideToUtf8(w));
    } else {
      for (auto* c = static_cast<const char*>(environment); *c; c += std::strlen(c) + 1)
        options.environment.emplace_back(c);
    }
  }
  if (startupInfo && (startupInfo->dwFlags & STARTF_USESTDHANDLES)) {
    HANDLE std[3] = {startupInfo->hStdInput, startupInfo->hStdOutput, startupInfo->hStdError};
    for (int i = 0; i < 3; ++i)
      if (auto o = ko::LookupHandle(std[i])) options.standardDescriptors[i] = o->ChildDescriptor();
  }
  if (ko::find_program(argv[0]).empty()) {
    std::string output;
    DWORD code = 0;
    if (ko::RunBuiltinCommand(argv, output, code)) {
      int fd = options.standardDescriptors[1] >= 0 ? options.standardDescriptors[1] : STDOUT_FILENO;
      ko::WriteAllIgnoringPipe(fd, output);
      auto done = std::make_shared<ko::ProcessObject>(0);
      ko::mark_exited(*done, code);
      processInfo->hProcess = ko::RegisterHandle(done);
      processInfo->hThread = ko::RegisterHandle(std::make_shared<ko::ProcessThreadObject>(done));
      processInfo->dwProcessId = 0;
      processInfo->dwThreadId = 0;
      return TRUE;
    }
  }
  auto p = ko::spawn(argv, options);
  if (!p) return FALSE;
  DWORD cls = flags & (IDLE_PRIORITY_CLASS | BELOW_NORMAL_PRIORITY_CLASS | NORMAL_PRIORITY_CLASS |
                       ABOVE_NORMAL_PRIORITY_CLASS | HIGH_PRIORITY_CLASS | REALTIME_PRIORITY_CLASS);
  if (ko::valid_class(cls)) {
    p->priorityClass = cls;
    ko::apply_nice_to(p->pid, ko::class_nice(cls));
  }
  processInfo->hProcess = ko::RegisterHandle(p);
  processInfo->hThread = ko::RegisterHandle(std::make_shared<ko::ProcessThreadObject>(p));
  processInfo->dwProcessId = DWORD(p->pid);
  processInfo->dwThreadId = DWORD(p->pid);
  return TRUE;
}

HANDLE OpenProcess(DWORD, BOOL, DWORD processId) {
  if (processId == 0) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return nullptr;
  }
  if (::kill(pid_t(processId), 0) != 0) {
    SetLastError(errno == EPERM ? ERROR_ACCESS_DENIED : ERROR_INVALID_PARAMETER);
    return nullptr;
  }
  if (auto p = ko::known(pid_t(processId))) return ko::RegisterHandle(p);
  auto p = std::make_shared<ko::ProcessObject>(pid_t(processId));
  if (processId == DWORD(::getpid())) {
    std::lock_guard<std::mutex> lock(ko::g_priorityMutex);
    p->priorityClass = ko::g_priorityClass;
  } else {
    ko::remember(p);
    ko::watch_other(p);
  }
  return ko::RegisterHandle(p);
}

BOOL TerminateProcess(HANDLE process, UINT exitCode) {
  if (process == ko::kCurrentProcess) {
    std::fflush(nullptr);
    ::_exit(int(exitCode));
  }
  auto p = ko::resolve(process);
  if (!p) return FALSE;
  if (p->pid == ::getpid()) {
    std::fflush(nullptr);
    ::_exit(int(exitCode));
  }
  {
    std::lock_guard<std::mutex> lock(ko::WaitLock());
    if (p->exited) {
      SetLastError(ERROR_ACCESS_DENIED);
      return FALSE;
    }
    p->terminated = true;
    p->terminateCode = exitCode;
  }
  if (::kill(p->pid, SIGKILL) != 0) {
    SetLastError(errno == EPERM ? ERROR_ACCESS_DENIED : ERROR_INVALID_HANDLE);
    return FALSE;
  }
  return TRUE;
}

BOOL GetExitCodeProcess(HANDLE process, LPDWORD exitCode) {
  if (!exitCode) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  if (process == ko::kCurrentProcess) {
    *exitCode = STILL_ACTIVE;
    return TRUE;
  }
  auto p = ko::resolve(process);
  if (!p) return FALSE;
  std::lock_guard<std::mutex> lock(ko::WaitLock());
  *exitCode = p->exitCode;
  return TRUE;
}

DWORD GetCurrentProcessId() { return DWORD(::getpid()); }

HANDLE GetCurrentProcess() { return ko::kCurrentProcess; }

DWORD GetProcessId(HANDLE process) {
  if (process == ko::kCurrentProcess) return DWORD(::getpid());
  auto p = ko::resolve(process);
  return p ? DWORD(p->pid) : 0;
}

BOOL SetPriorityClass(HANDLE process, DWORD priorityClass) {
  if (!ko::valid_class(priorityClass)) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  pid_t pid;
  if (process == ko::kCurrentProcess) {
    pid = ::getpid();
  } else {
    auto p = ko::resolve(process);
    if (!p) return FALSE;
    pid = p->pid;
    std::lock_guard<std::mutex> lock(ko::WaitLock());
    p->priorityClass = priorityClass;
  }
  if (pid != ::getpid()) {
    ko::apply_nice_to(pid, ko::class_nice(priorityClass));
    return TRUE;
  }
  int classNice;
  {
    std::lock_guard<std::mutex> lock(ko::g_priorityMutex);
    ko::g_priorityClass = priorityClass;
    classNice = ko::class_nice(priorityClass);
  }
  // Every thread of this process, each with its own priority step.
  if (DIR* dir = ::opendir("/proc/self/task")) {
    while (struct dirent* e = ::readdir(dir)) {
      if (e->d_name[0] == '.') continue;
      DWORD tid = DWORD(std::strtoul(e->d_name, nullptr, 10));
      ko::apply_nice_to(pid_t(tid), ko::ThreadNice(classNice, ko::RecordedThreadPriority(tid)));
    }
    ::closedir(dir);
  }
  return TRUE;
}

DWORD GetPriorityClass(HANDLE process) {
  if (process != ko::kCurrentProcess) {
    auto p = ko::resolve(process);
    if (!p) return 0;
    if (p->pid != ::getpid()) {
      std::lock_guard<std::mutex> lock(ko::WaitLock());
      return p->priorityClass;
    }
  }
  std::lock_guard<std::mutex> lock(ko::g_priorityMutex);
  return ko::g_priorityClass;
}

DWORD GetEnvironmentVariableA(LPCSTR name, LPSTR buffer, DWORD size) {
  if (!name || !*name) {
    SetLastError(ERROR_ENVVAR_NOT_FOUND);
    return 0;
  }
  std::string value;
  {
    std::lock_guard<std::mutex> lock(ko::g_envMutex);
    const char* v = ko::find_env(name, nullptr);
    if (!v) {
      SetLastError(ERROR_ENVVAR_NOT_FOUND);
      return 0;
    }
    value = v;
  }
  if (!buffer || value.size() + 1 > size) return DWORD(value.size() + 1);
  std::memcpy(buffer, value.c_str(), value.size() + 1);
  return DWORD(value.size());
}

BOOL SetEnvironmentVariableA(LPCSTR name, LPCSTR value) {
  if (!name || !*name || std::strchr(name, '=')) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  std::lock_guard<std::mutex> lock(ko::g_envMutex);
  std::string actual = name;
  const char* existing = ko::find_env(name, &actual);
  if (!value) {
    if (!existing) {
      SetLastError(ERROR_ENVVAR_NOT_FOUND);
      return FALSE;
    }
    ::unsetenv(actual.c_str());
    return TRUE;
  }
  return ::setenv(actual.c_str(), value, 1) == 0;
}

DWORD ExpandEnvironmentStringsA(LPCSTR source, LPSTR destination, DWORD size) {
  if (!source) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return 0;
  }
  std::string out;
  {
    std::lock_guard<std::mutex> lock(ko::g_envMutex);
    out = ko::expand(source);
  }
  DWORD needed = DWORD(out.size() + 1);
  if (destination && needed <= size) std::memcpy(destination, out.c_str(), needed);
  return needed;
}

DWORD ExpandEnvironmentStringsW(LPCWSTR source, LPWSTR destination, DWORD size) {
  if (!source) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return 0;
  }
  std::wstring out;
  {
    std::lock_guard<std::mutex> lock(ko::g_envMutex);
    out = ko::widen(ko::expand(KoWideToUtf8(source)));
  }
  DWORD needed = DWORD(out.size() + 1);
  if (destination && needed <= size) std::wmemcpy(destination, out.c_str(), needed);
  return needed;
}

LPSTR GetCommandLineA() {
  static std::string line = [] {
    std::ifstream in("/proc/self/cmdline", std::ios::binary);
    std::string raw((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    std::vector<std::string> args;
    size_t start = 0;
    while (start < raw.size()) {
      size_t end = raw.find('\0', start);
      if (end == std::string::npos) end = raw.size();
      args.push_back(raw.substr(start, end - start));
      start = end + 1;
    }
    return ko::JoinCommandLine(args);
  }();
  return line.data();
}

LPWSTR* CommandLineToArgvW(LPCWSTR commandLine, int* argc) {
  if (!argc) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return nullptr;
  }
  std::vector<std::string> args;
  if (commandLine && *commandLine) {
    args = ko::SplitCommandLine(KoWideToUtf8(commandLine));
  }
  if (args.empty()) {
    char self[4096];
    ssize_t n = ::readlink("/proc/self/exe", self, sizeof self - 1);
    args.emplace_back(n > 0 ? std::string(self, size_t(n)) : std::string());
  }
  std::vector<std::wstring> wide;
  size_t chars = 0;
  for (const auto& a : args) {
    wide.push_back(ko::widen(a));
    chars += wide.back().size() + 1;
  }
  size_t table = (wide.size() + 1) * sizeof(LPWSTR);
  auto* block = static_cast<BYTE*>(LocalAlloc(LMEM_FIXED, table + chars * sizeof(wchar_t)));
  if (!block) {
    SetLastError(ERROR_NOT_ENOUGH_MEMORY);
    return nullptr;
  }
  auto** argv = reinterpret_cast<LPWSTR*>(block);
  auto* text = reinterpret_cast<wchar_t*>(block + table);
  for (size_t k = 0; k < wide.size(); ++k) {
    argv[k] = text;
    std::wmemcpy(text, wide[k].c_str(), wide[k].size() + 1);
    text += wide[k].size() + 1;
  }
  argv[wide.size()] = nullptr;
  *argc = int(wide.size());
  return argv;
}

BOOL CreatePipe(PHANDLE readPipe, PHANDLE writePipe, LPSECURITY_ATTRIBUTES, DWORD) {
  if (!readPipe || !writePipe) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  int fds[2];
  if (::pipe2(fds, O_CLOEXEC) != 0) {
    ko::SetLastErrorFromErrno(errno);
    return FALSE;
  }
  *readPipe = ko::RegisterHandle(std::make_shared<ko::PipeEnd>(fds[0], true));
  *writePipe = ko::RegisterHandle(std::make_shared<ko::PipeEnd>(fds[1], false));
  return TRUE;
}
