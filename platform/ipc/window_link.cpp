#include "ipc/window_link.h"

#include <dirent.h>
#include <signal.h>
#include <poll.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "base/paths.h"
#include "ui/user32.h"
#include "ui/winuser.h"

namespace ko {
namespace {

// Stand-in handles: odd values under a prefix no window table uses.
constexpr uint64_t kRemotePrefix = 0x4B4F000000000000ull;
constexpr uint64_t kRemoteMask = 0xFFFF000000000000ull;

enum Op : uint32_t { kFind = 1, kSend = 2, kPost = 3 };

// A request: this header, then the class name, the window name and the
// WM_COPYDATA bytes, whose lengths it gives.
struct Request {
  uint32_t op;
  uint32_t msg;
  uint64_t hwnd;
  uint64_t wParam;
  int64_t lParam;
  uint64_t copyData;  // COPYDATASTRUCT::dwData
  uint32_t classLength, nameLength, dataLength;
  uint32_t flags;     // 1: class given, 2: name given, 4: WM_COPYDATA bytes follow
  uint64_t senderHwnd;
  uint32_t senderPid;
  uint32_t reserved;
};

struct Reply {
  int64_t result;
  uint32_t ok;
  uint32_t error;
};

struct RemoteWindow {
  DWORD pid;
  uint64_t hwnd;
};

std::mutex g_mutex;
std::vector<RemoteWindow> g_remotes;
bool g_published = false;
std::string g_socketPath;

HWND StandIn(DWORD pid, uint64_t hwnd) {
  std::lock_guard<std::mutex> lock(g_mutex);
  size_t i = 0;
  for (; i < g_remotes.size(); ++i)
    if (g_remotes[i].pid == pid && g_remotes[i].hwnd == hwnd) break;
  if (i == g_remotes.size()) g_remotes.push_back({pid, hwnd});
  return reinterpret_cast<HWND>(kRemotePrefix | (uint64_t(i) << 1) | 1);
}

bool Resolve(HWND h, RemoteWindow& out) {
  const uint64_t v = reinterpret_cast<uint64_t>(h);
  if ((v & kRemoteMask) != kRemotePrefix || !(v & 1)) return false;
  std::lock_guard<std::mutex> lock(g_mutex);
  const size_t i = size_t((v & ~kRemoteMask) >> 1);
  if (i >= g_remotes.size()) return false;
  out = g_remotes[i];
  return true;
}

bool MayCross(UINT msg) { return msg == WM_COPYDATA || msg == WM_NULL || msg == WM_CLOSE || msg >= WM_USER; }

std::string SocketOf(DWORD pid) {
  const std::string folder = RuntimeFolder();
  return folder.empty() ? "" : folder + "/wnd-" + std::to_string(pid);
}

bool SendAll(int fd, const void* data, size_t n) {
  const char* p = static_cast<const char*>(data);
  while (n) {
    ssize_t k = send(fd, p, n, MSG_NOSIGNAL);
    if (k <= 0) {
      if (k < 0 && errno == EINTR) continue;
      return false;
    }
    p += k;
    n -= size_t(k);
  }
  return true;
}

bool RecvAll(int fd, void* data, size_t n) {
  char* p = static_cast<char*>(data);
  while (n) {
    ssize_t k = recv(fd, p, n, 0);
    if (k <= 0) {
      if (k < 0 && errno == EINTR) continue;
      return false;
    }
    p += k;
    n -= size_t(k);
  }
  return true;
}

// ---- the answering side ----

void Answer(int fd) {
  ucred cred{};
  socklen_t len = sizeof cred;
  Request req{};
  Reply reply{};
  std::string cls, name, data;
  if (getsockopt(fd, SOL_SOCKET, SO_PEERCRED, &cred, &len) != 0 || cred.uid != getuid() ||
      !RecvAll(fd, &req, sizeof req) || req.classLength > 4096 || req.nameLength > 4096 ||
      req.dataLength > (64u << 20)) {
    close(fd);
    return;
  }
  cls.resize(req.classLength);
  name.resize(req.nameLength);
  data.resize(req.dataLength);
  if (!RecvAll(fd, cls.data(), cls.size()) || !RecvAll(fd, name.data(), name.size()) ||
      !RecvAll(fd, data.data(), data.size())) {
    close(fd);
    return;
  }
  const HWND target = reinterpret_cast<HWND>(req.hwnd);
  if (req.op == kFind) {
    // Local windows only: asking elsewhere from here would bounce between processes.
    HWND found = FindWindowEx(nullptr, nullptr, req.flags & 1 ? cls.c_str() : nullptr, req.flags & 2 ? name.c_str() : nullptr);
    reply.result = int64_t(reinterpret_cast<uint64_t>(found));
    reply.ok = 1;
  } else if (!MayCross(req.msg) || (req.op == kPost && req.msg == WM_COPYDATA)) {
    reply.error = ERROR_ACCESS_DENIED;
  } else if (!IsWindow(target)) {
    reply.error = ERROR_INVALID_WINDOW_HANDLE;
  } else if (req.op == kSend) {
    WPARAM w = WPARAM(req.wParam);
    LPARAM l = LPARAM(req.lParam);
    COPYDATASTRUCT cds{};
    if (req.msg == WM_COPYDATA) {
      cds.dwData = ULONG_PTR(req.copyData);
      cds.cbData = DWORD(data.size());
      cds.lpData = (req.flags & 4) ? data.data() : nullptr;
      l = reinterpret_cast<LPARAM>(&cds);
      w = req.senderHwnd ? reinterpret_cast<WPARAM>(StandIn(req.senderPid, req.senderHwnd)) : 0;
    }
    reply.result = SendMessage(target, req.msg, w, l);
    reply.ok = 1;
  } else {
    // Answer before posting: the message may end this process (WM_CLOSE,
    // the activation that quits a helper) before a later reply went out.
    reply.ok = 1;
    reply.result = 1;
    SendAll(fd, &reply, sizeof reply);
    close(fd);
    PostMessage(target, req.msg, WPARAM(req.wParam), LPARAM(req.lParam));
    return;
  }
  SendAll(fd, &reply, sizeof reply);
  close(fd);
}

void Serve(int listener) {
  for (;;) {
    int fd = accept4(listener, nullptr, nullptr, SOCK_CLOEXEC);
    if (fd < 0) {
      if (errno == EINTR || errno == ECONNABORTED) continue;
      return;
    }
    // A send may wait on the window's thread; others are answered meanwhile.
    std::thread([fd] { Answer(fd); }).detach();
  }
}

void Unpublish() {
  std::lock_guard<std::mutex> lock(g_mutex);
  if (!g_socketPath.empty()) unlink(g_socketPath.c_str());
}

// ---- the asking side ----

// One request to process `pid`; false when it could not be carried.
bool Ask(DWORD pid, const Request& req, const std::string& cls, const std::string& name, const void* data,
         Reply& reply) {
  const std::string path = SocketOf(pid);
  int fd = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
  if (path.empty() || fd < 0) {
    if (fd >= 0) close(fd);
    return false;
  }
  sockaddr_un a{};
  a.sun_family = AF_UNIX;
  std::strncpy(a.sun_path, path.c_str(), sizeof a.sun_path - 1);
  if (connect(fd, reinterpret_cast<sockaddr*>(&a), sizeof a) != 0) {
    // A socket left by a process that has ended.
    if (errno == ECONNREFUSED && kill(pid_t(pid), 0) != 0) unlink(path.c_str());
    close(fd);
    return false;
  }
  ucred cred{};
  socklen_t len = sizeof cred;
  bool ok = getsockopt(fd, SOL_SOCKET, SO_PEERCRED, &cred, &len) == 0 && cred.uid == getuid() &&
            SendAll(fd, &req, sizeof req) && SendAll(fd, cls.data(), cls.size()) &&
            SendAll(fd, name.data(), name.size()) && SendAll(fd, data, req.dataLength) &&
            RecvAll(fd, &reply, sizeof reply);
  close(fd);
  return ok;
}

std::vector<DWORD> Publishers() {
  std::vector<DWORD> pids;
  const std::string folder = RuntimeFolder();
  if (folder.empty()) return pids;
  if (DIR* d = opendir(folder.c_str())) {
    while (dirent* e = readdir(d)) {
      if (std::strncmp(e->d_name, "wnd-", 4) != 0) continue;
      char* end = nullptr;
      unsigned long pid = std::strtoul(e->d_name + 4, &end, 10);
      if (*end || pid == 0 || pid == unsigned(getpid())) continue;
      pids.push_back(DWORD(pid));
    }
    closedir(d);
  }
  std::sort(pids.begin(), pids.end());
  return pids;
}

LRESULT Deliver(Op op, HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
  RemoteWindow remote{};
  if (!Resolve(hwnd, remote)) {
    SetLastError(ERROR_INVALID_WINDOW_HANDLE);
    return 0;
  }
  if (!MayCross(msg) || (op == kPost && msg == WM_COPYDATA)) {
    SetLastError(ERROR_ACCESS_DENIED);
    return 0;
  }
  Request req{};
  req.op = op;
  req.msg = msg;
  req.hwnd = remote.hwnd;
  req.wParam = uint64_t(wParam);
  req.lParam = int64_t(lParam);
  req.senderPid = DWORD(getpid());
  const void* data = nullptr;
  if (msg == WM_COPYDATA) {
    auto* cds = reinterpret_cast<const COPYDATASTRUCT*>(lParam);
    if (!cds) {
      SetLastError(ERROR_INVALID_PARAMETER);
      return 0;
    }
    req.copyData = uint64_t(cds->dwData);
    req.dataLength = cds->lpData ? cds->cbData : 0;
    req.flags |= cds->lpData ? 4 : 0;
    data = cds->lpData;
    req.senderHwnd = IsRemoteWindow(reinterpret_cast<HWND>(wParam)) ? 0 : uint64_t(wParam);
    req.wParam = 0;
    req.lParam = 0;
  }
  Reply reply{};
  if (!Ask(remote.pid, req, "", "", data, reply)) {
    SetLastError(ERROR_INVALID_WINDOW_HANDLE);
    return 0;
  }
  if (!reply.ok) {
    SetLastError(reply.error);
    return 0;
  }
  return LRESULT(reply.result);
}

}  // namespace

bool PublishWindows() {
  std::lock_guard<std::mutex> lock(g_mutex);
  if (g_published) return true;
  const std::string path = SocketOf(DWORD(getpid()));
  if (path.empty()) return false;
  int fd = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
  if (fd < 0) return false;
  unlink(path.c_str());
  sockaddr_un a{};
  a.sun_family = AF_UNIX;
  std::strncpy(a.sun_path, path.c_str(), sizeof a.sun_path - 1);
  if (bind(fd, reinterpret_cast<sockaddr*>(&a), sizeof a) != 0 || listen(fd, 16) != 0) {
    close(fd);
    return false;
  }
  chmod(path.c_str(), 0600);
  g_socketPath = path;
  g_published = true;
  std::atexit(Unpublish);
  std::thread([fd] { Serve(fd); }).detach();
  return true;
}

HWND FindWindowElsewhere(LPCSTR className, LPCSTR windowName) {
  Request req{};
  req.op = kFind;
  const std::string cls = className ? className : "";
  const std::string name = windowName ? windowName : "";
  req.classLength = uint32_t(cls.size());
  req.nameLength = uint32_t(name.size());
  req.flags = (className ? 1 : 0) | (windowName ? 2 : 0);
  for (DWORD pid : Publishers()) {
    Reply reply{};
    if (Ask(pid, req, cls, name, nullptr, reply) && reply.ok && reply.result)
      return StandIn(pid, uint64_t(reply.result));
  }
  return nullptr;
}

bool IsRemoteWindow(HWND hwnd) {
  RemoteWindow r;
  return Resolve(hwnd, r);
}

DWORD RemoteWindowProcessId(HWND hwnd) {
  RemoteWindow r{};
  return Resolve(hwnd, r) ? r.pid : 0;
}

LRESULT SendRemoteMessage(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
  return Deliver(kSend, hwnd, msg, wParam, lParam);
}

BOOL PostRemoteMessage(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
  return Deliver(kPost, hwnd, msg, wParam, lParam) ? TRUE : FALSE;
}

}  // namespace ko
