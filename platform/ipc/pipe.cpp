// Named pipes over AF_UNIX SOCK_SEQPACKET sockets (see pipe.h).
//
// Every packet carries one byte in front of its data: 1 when more packets of
// the same message follow, 0 on the last one. Messages longer than one
// packet are thus sent in pieces and put together again by the reader.
#include "ipc/pipe.h"

#include <fcntl.h>
#include <poll.h>
#include <sys/eventfd.h>
#include <sys/file.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <deque>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "base/paths.h"
#include "base/thread.h"

namespace ko {
namespace {

constexpr size_t kPiece = 64 * 1024;  // data bytes per packet

// ---- names ----

// "\\.\pipe\NAME" (either kind of slash) -> NAME; false for other names.
bool PipeNameOf(const std::string& full, std::string& name) {
  std::string s = full;
  std::replace(s.begin(), s.end(), '/', '\\');
  static const char prefix[] = "\\\\.\\pipe\\";
  if (s.size() <= sizeof prefix - 1 || strncasecmp(s.c_str(), prefix, sizeof prefix - 1) != 0) return false;
  name = s.substr(sizeof prefix - 1);
  return true;
}

uint64_t Fnv1a(const std::string& s) {
  uint64_t h = 1469598103934665603ull;
  for (unsigned char c : s) h = (h ^ c) * 1099511628211ull;
  return h;
}

// The socket path of a pipe name: lower-cased, unsafe bytes as %XX, or a
// hash when that would not fit a socket address.
std::string SocketPath(const std::string& name) {
  const std::string folder = RuntimeFolder();
  if (folder.empty()) return "";
  std::string lower;
  for (unsigned char c : name) lower += char(c < 0x80 ? std::tolower(c) : c);
  std::string file = "pipe-";
  for (unsigned char c : lower) {
    if (std::isalnum(c) || c == '.' || c == '_' || c == '-') {
      file += char(c);
    } else {
      char hex[4];
      std::snprintf(hex, sizeof hex, "%%%02X", c);
      file += hex;
    }
  }
  std::string path = folder + "/" + file;
  if (path.size() + 6 >= sizeof(sockaddr_un::sun_path)) {
    char hash[32];
    std::snprintf(hash, sizeof hash, "pipe-h%016llx", (unsigned long long)Fnv1a(lower));
    path = folder + "/" + hash;
  }
  return path;
}

sockaddr_un AddressOf(const std::string& path) {
  sockaddr_un a{};
  a.sun_family = AF_UNIX;
  std::strncpy(a.sun_path, path.c_str(), sizeof a.sun_path - 1);
  return a;
}

// ---- cancellation of blocked calls ----

// The eventfd a thread's blocking pipe calls also wait on, and whether the
// thread is blocked in one now.
struct ThreadCancel {
  int fd = -1;
  bool blocked = false;
};
std::mutex g_cancelMutex;
std::map<DWORD, ThreadCancel> g_cancel;

int ThreadCancelFd() {
  std::lock_guard<std::mutex> lock(g_cancelMutex);
  ThreadCancel& t = g_cancel[CurrentThreadId()];
  if (t.fd < 0) t.fd = eventfd(0, EFD_NONBLOCK | EFD_CLOEXEC);
  return t.fd;
}

struct BlockedScope {
  BlockedScope() {
    std::lock_guard<std::mutex> lock(g_cancelMutex);
    ThreadCancel& t = g_cancel[CurrentThreadId()];
    if (t.fd < 0) t.fd = eventfd(0, EFD_NONBLOCK | EFD_CLOEXEC);
    uint64_t v;
    (void)!read(t.fd, &v, sizeof v);  // forget an old request
    t.blocked = true;
  }
  ~BlockedScope() {
    std::lock_guard<std::mutex> lock(g_cancelMutex);
    g_cancel[CurrentThreadId()].blocked = false;
  }
};

void Signal(int fd) {
  uint64_t one = 1;
  (void)!write(fd, &one, sizeof one);
}

// Waits until `fd` is readable. 0: ready; otherwise the error that ended the
// wait (ERROR_OPERATION_ABORTED when the end or the thread was told to stop).
DWORD WaitReadable(int fd, int wake) {
  const int cancel = ThreadCancelFd();
  for (;;) {
    pollfd p[3] = {{fd, POLLIN, 0}, {wake, POLLIN, 0}, {cancel, POLLIN, 0}};
    int r = poll(p, 3, -1);
    if (r < 0) {
      if (errno == EINTR) continue;
      return ERROR_INVALID_HANDLE;
    }
    if (p[1].revents || p[2].revents) return ERROR_OPERATION_ABORTED;
    if (p[0].revents) return 0;
  }
}

DWORD ErrorFromErrno(int err) {
  switch (err) {
    case ENOENT:
    case ECONNREFUSED: return ERROR_FILE_NOT_FOUND;
    case EAGAIN: return ERROR_PIPE_BUSY;
    case EACCES:
    case EPERM: return ERROR_ACCESS_DENIED;
    case EPIPE:
    case ECONNRESET: return ERROR_NO_DATA;
    case EMSGSIZE: return ERROR_NOT_ENOUGH_MEMORY;
    default: return ERROR_INVALID_HANDLE;
  }
}

// ---- the pipe ends ----

// One connected end: its socket, the messages received and not yet read,
// and the modes of its handle.
class PipeEnd : public KernelObject {
 public:
  PipeEnd() { m_wake = eventfd(0, EFD_NONBLOCK | EFD_CLOEXEC); }
  ~PipeEnd() override {
    if (m_fd >= 0) close(m_fd);
    if (m_wake >= 0) close(m_wake);
  }

  BOOL Read(void* buffer, DWORD size, DWORD* read) override;
  BOOL Write(const void* buffer, DWORD size, DWORD* written) override;
  BOOL Flush() override { return TRUE; }
  void OnClose() override {
    std::lock_guard<std::mutex> lock(m_mutex);
    m_closed = true;
    if (m_fd >= 0) shutdown(m_fd, SHUT_RDWR);
    Signal(m_wake);
  }

  BOOL Peek(void* buffer, DWORD size, DWORD* read, DWORD* total, DWORD* left);
  void SetModes(DWORD readMode, bool noWait) {
    std::lock_guard<std::mutex> lock(m_mutex);
    m_messageRead = readMode == PIPE_READMODE_MESSAGE;
    m_noWait = noWait;
  }
  virtual bool IsServer() const { return false; }

 protected:
  // Why this end cannot carry data now (0 when it can). Called with m_mutex.
  virtual DWORD NotConnectedError() const { return m_fd < 0 ? ERROR_PIPE_NOT_CONNECTED : 0; }
  virtual bool MayRead() const { return true; }
  virtual bool MayWrite() const { return true; }
  // Takes every packet waiting now (blocking for one first when `block`).
  // Called with m_readMutex, not m_mutex. 0, or the error that ended it.
  DWORD Pump(bool block);
  void Reset() {
    m_queue.clear();
    m_assembling.clear();
    m_offset = 0;
    m_eof = false;
  }

  std::mutex m_mutex;       // state
  std::mutex m_readMutex;   // one reader at a time
  std::mutex m_writeMutex;  // messages are not interleaved
  int m_fd = -1;
  int m_wake = -1;
  bool m_closed = false;
  bool m_messageRead = false;
  bool m_noWait = false;
  std::deque<std::string> m_queue;  // whole messages received
  std::string m_assembling;         // pieces of a message still arriving
  size_t m_offset = 0;              // bytes of m_queue.front() already read
  bool m_eof = false;               // the other end has gone
  unsigned m_generation = 0;        // changes when the server end disconnects
};

DWORD PipeEnd::Pump(bool block) {
  int fd;
  unsigned generation;
  {
    std::lock_guard<std::mutex> lock(m_mutex);
    if (m_closed) return ERROR_OPERATION_ABORTED;
    if (DWORD e = NotConnectedError()) return e;
    fd = dup(m_fd);  // the socket may be closed by a disconnect meanwhile
    generation = m_generation;
  }
  if (fd < 0) return ERROR_INVALID_HANDLE;
  DWORD result = 0;
  BlockedScope blocked;
  for (bool first = true;; first = false) {
    if (block && first && m_queue.empty()) {
      if (DWORD e = WaitReadable(fd, m_wake)) {
        result = e;
        break;
      }
    }
    ssize_t n = recv(fd, nullptr, 0, MSG_PEEK | MSG_TRUNC | MSG_DONTWAIT);
    if (n < 0) {
      if (errno == EAGAIN) {
        if (block && m_queue.empty()) {
          if (DWORD e = WaitReadable(fd, m_wake)) {
            result = e;
            break;
          }
          continue;
        }
        break;
      }
      m_eof = true;
      break;
    }
    std::string packet(size_t(n), '\0');
    n = recv(fd, packet.data(), packet.size(), MSG_DONTWAIT);
    if (n <= 0) {  // end of the connection
      m_eof = true;
      break;
    }
    m_assembling.append(packet, 1, std::string::npos);
    if (packet[0] == 0) {
      m_queue.push_back(std::move(m_assembling));
      m_assembling.clear();
    }
  }
  close(fd);
  std::lock_guard<std::mutex> lock(m_mutex);
  if (generation != m_generation) return ERROR_PIPE_NOT_CONNECTED;
  if (m_closed) return ERROR_OPERATION_ABORTED;
  return result;
}

BOOL PipeEnd::Read(void* buffer, DWORD size, DWORD* read) {
  if (read) *read = 0;
  if (size && !buffer) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  if (!MayRead()) {
    SetLastError(ERROR_ACCESS_DENIED);
    return FALSE;
  }
  std::lock_guard<std::mutex> readLock(m_readMutex);
  if (m_queue.empty()) {
    bool noWait;
    {
      std::lock_guard<std::mutex> lock(m_mutex);
      noWait = m_noWait;
    }
    DWORD e = m_eof ? 0 : Pump(!noWait);
    if (e) {
      SetLastError(e);
      return FALSE;
    }
    if (m_queue.empty()) {
      SetLastError(m_eof ? ERROR_BROKEN_PIPE : ERROR_NO_DATA);
      return FALSE;
    }
  }
  bool messageRead;
  {
    std::lock_guard<std::mutex> lock(m_mutex);
    messageRead = m_messageRead;
  }
  auto* out = static_cast<char*>(buffer);
  DWORD total = 0;
  bool partial = false;
  // Byte mode runs on into the following messages already received.
  while (!m_queue.empty()) {
    const std::string& msg = m_queue.front();
    size_t n = std::min<size_t>(size - total, msg.size() - m_offset);
    std::memcpy(out + total, msg.data() + m_offset, n);
    total += DWORD(n);
    m_offset += n;
    if (m_offset < msg.size()) {
      partial = messageRead;
      break;
    }
    m_queue.pop_front();
    m_offset = 0;
    if (messageRead || total >= size) break;
  }
  if (read) *read = total;
  if (partial) {
    SetLastError(ERROR_MORE_DATA);
    return FALSE;
  }
  return TRUE;
}

BOOL PipeEnd::Write(const void* buffer, DWORD size, DWORD* written) {
  if (written) *written = 0;
  if (size && !buffer) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  if (!MayWrite()) {
    SetLastError(ERROR_ACCESS_DENIED);
    return FALSE;
  }
  std::lock_guard<std::mutex> writeLock(m_writeMutex);
  int fd;
  {
    std::lock_guard<std::mutex> lock(m_mutex);
    if (m_closed) {
      SetLastError(ERROR_INVALID_HANDLE);
      return FALSE;
    }
    if (DWORD e = NotConnectedError()) {
      SetLastError(e);
      return FALSE;
    }
    fd = dup(m_fd);
  }
  const char* data = static_cast<const char*>(buffer);
  size_t done = 0;
  std::string packet;
  do {
    size_t n = std::min(kPiece, size_t(size) - done);
    packet.assign(1, char(done + n < size ? 1 : 0));
    packet.append(data + done, n);
    ssize_t sent;
    do {
      sent = send(fd, packet.data(), packet.size(), MSG_NOSIGNAL);
    } while (sent < 0 && errno == EINTR);
    if (sent < 0) {
      int err = errno;
      close(fd);
      SetLastError(ErrorFromErrno(err));
      return FALSE;
    }
    done += n;
  } while (done < size);
  close(fd);
  if (written) *written = size;
  return TRUE;
}

BOOL PipeEnd::Peek(void* buffer, DWORD size, DWORD* read, DWORD* total, DWORD* left) {
  std::lock_guard<std::mutex> readLock(m_readMutex);
  if (!m_eof) {
    if (DWORD e = Pump(false)) {
      SetLastError(e);
      return FALSE;
    }
  }
  size_t all = 0;
  for (size_t i = 0; i < m_queue.size(); ++i) all += m_queue[i].size() - (i == 0 ? m_offset : 0);
  if (m_queue.empty() && m_eof) {
    SetLastError(ERROR_BROKEN_PIPE);
    return FALSE;
  }
  const size_t first = m_queue.empty() ? 0 : m_queue.front().size() - m_offset;
  bool messageRead;
  {
    std::lock_guard<std::mutex> lock(m_mutex);
    messageRead = m_messageRead;
  }
  size_t copied = 0;
  if (buffer) {
    auto* out = static_cast<char*>(buffer);
    for (size_t i = 0; i < m_queue.size() && copied < size; ++i) {
      size_t from = i == 0 ? m_offset : 0;
      size_t n = std::min<size_t>(size - copied, m_queue[i].size() - from);
      std::memcpy(out + copied, m_queue[i].data() + from, n);
      copied += n;
      if (messageRead) break;
    }
  }
  if (read) *read = DWORD(copied);
  if (total) *total = DWORD(all);
  if (left) *left = messageRead ? DWORD(first - std::min(first, copied)) : 0;
  return TRUE;
}

// The listening socket of a pipe name in this process, shared by its
// instances, and the lock that tells other processes it is served.
struct Listener {
  ~Listener() {
    if (fd >= 0) close(fd);
    unlink(path.c_str());
    if (lockFd >= 0) {
      unlink((path + ".lock").c_str());
      close(lockFd);
    }
  }
  std::string key;
  std::string path;
  int fd = -1;
  int lockFd = -1;
  DWORD maxInstances = 0;
  DWORD instances = 0;
  DWORD openMode = 0;
  DWORD pipeMode = 0;
  DWORD outSize = 0, inSize = 0;
};

std::mutex g_listenersMutex;
std::map<std::string, std::weak_ptr<Listener>> g_listeners;

class ServerEnd : public PipeEnd {
 public:
  explicit ServerEnd(std::shared_ptr<Listener> l) : m_listener(std::move(l)) {
    m_messageRead = m_listener->pipeMode & PIPE_READMODE_MESSAGE;
    m_noWait = m_listener->pipeMode & PIPE_NOWAIT;
  }
  ~ServerEnd() override {
    std::lock_guard<std::mutex> lock(g_listenersMutex);
    --m_listener->instances;
  }
  const char* Kind() const override { return "pipe"; }
  bool IsServer() const override { return true; }

  BOOL Connect();
  BOOL Disconnect();
  const Listener& GetListener() const { return *m_listener; }

 protected:
  DWORD NotConnectedError() const override {
    if (m_fd >= 0) return 0;
    return m_disconnected ? ERROR_PIPE_NOT_CONNECTED : ERROR_PIPE_LISTENING;
  }
  bool MayRead() const override { return m_listener->openMode & PIPE_ACCESS_INBOUND; }
  bool MayWrite() const override { return m_listener->openMode & PIPE_ACCESS_OUTBOUND; }

 private:
  std::shared_ptr<Listener> m_listener;
  bool m_disconnected = false;
};

BOOL ServerEnd::Connect() {
  int listenFd;
  bool noWait;
  {
    std::lock_guard<std::mutex> lock(m_mutex);
    if (m_closed) {
      SetLastError(ERROR_INVALID_HANDLE);
      return FALSE;
    }
    if (m_fd >= 0) {
      // Connected, or a client that has gone and was not disconnected yet.
      SetLastError(m_eof ? ERROR_NO_DATA : ERROR_PIPE_CONNECTED);
      return FALSE;
    }
    listenFd = dup(m_listener->fd);
    noWait = m_noWait;
  }
  auto take = [&](int c, BOOL result, DWORD error) {
    std::lock_guard<std::mutex> readLock(m_readMutex);
    std::lock_guard<std::mutex> lock(m_mutex);
    Reset();
    m_fd = c;
    m_disconnected = false;
    ++m_generation;
    if (!result) SetLastError(error);
    return result;
  };
  // A client already waiting: as on Windows, FALSE with ERROR_PIPE_CONNECTED.
  int c = accept4(listenFd, nullptr, nullptr, SOCK_CLOEXEC | SOCK_NONBLOCK);
  if (c >= 0) {
    fcntl(c, F_SETFL, fcntl(c, F_GETFL) & ~O_NONBLOCK);
    close(listenFd);
    return take(c, FALSE, ERROR_PIPE_CONNECTED);
  }
  if (noWait) {
    close(listenFd);
    SetLastError(ERROR_PIPE_LISTENING);
    return FALSE;
  }
  BlockedScope blocked;
  for (;;) {
    if (DWORD e = WaitReadable(listenFd, m_wake)) {
      close(listenFd);
      SetLastError(e);
      return FALSE;
    }
    c = accept4(listenFd, nullptr, nullptr, SOCK_CLOEXEC | SOCK_NONBLOCK);
    if (c >= 0) break;
    if (errno != EAGAIN && errno != EINTR) {
      close(listenFd);
      SetLastError(ErrorFromErrno(errno));
      return FALSE;
    }
  }
  fcntl(c, F_SETFL, fcntl(c, F_GETFL) & ~O_NONBLOCK);
  close(listenFd);
  return take(c, TRUE, 0);
}

BOOL ServerEnd::Disconnect() {
  {
    // Wakes a reader blocked on the old connection first.
    std::lock_guard<std::mutex> lock(m_mutex);
    if (m_fd >= 0) shutdown(m_fd, SHUT_RDWR);
    ++m_generation;
    m_disconnected = true;
    Signal(m_wake);
  }
  std::lock_guard<std::mutex> readLock(m_readMutex);
  std::lock_guard<std::mutex> lock(m_mutex);
  if (m_fd >= 0) {
    close(m_fd);
    m_fd = -1;
  }
  uint64_t v;
  (void)!::read(m_wake, &v, sizeof v);
  Reset();
  return TRUE;
}

class ClientEnd : public PipeEnd {
 public:
  ClientEnd(int fd, DWORD access) : m_access(access) { m_fd = fd; }
  const char* Kind() const override { return "pipe"; }

 protected:
  bool MayRead() const override { return m_access & (GENERIC_READ | GENERIC_ALL); }
  bool MayWrite() const override { return m_access & (GENERIC_WRITE | GENERIC_ALL); }

 private:
  DWORD m_access;
};

HANDLE OpenClient(const CreateFileRequest& req) {
  std::string name;
  if (!PipeNameOf(req.name, name)) {
    SetLastError(ERROR_FILE_NOT_FOUND);
    return INVALID_HANDLE_VALUE;
  }
  if (req.flags & FILE_FLAG_OVERLAPPED) {
    SetLastError(ERROR_NOT_SUPPORTED);
    return INVALID_HANDLE_VALUE;
  }
  const std::string path = SocketPath(name);
  int fd = socket(AF_UNIX, SOCK_SEQPACKET | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
  if (path.empty() || fd < 0) {
    if (fd >= 0) close(fd);
    SetLastError(path.empty() ? ERROR_ACCESS_DENIED : ERROR_NOT_ENOUGH_MEMORY);
    return INVALID_HANDLE_VALUE;
  }
  sockaddr_un a = AddressOf(path);
  if (connect(fd, reinterpret_cast<sockaddr*>(&a), sizeof a) != 0 && errno != EINPROGRESS) {
    int err = errno;
    close(fd);
    SetLastError(ErrorFromErrno(err));
    return INVALID_HANDLE_VALUE;
  }
  fcntl(fd, F_SETFL, fcntl(fd, F_GETFL) & ~O_NONBLOCK);
  return RegisterHandle(std::make_shared<ClientEnd>(fd, req.access));
}

// Pipe names go to OpenClient. Registered at start-up and again by the
// pipe calls, so a handler taken away meanwhile comes back.
void RegisterPipeNames() { RegisterCreateFileHandler("\\\\.\\pipe\\", OpenClient); }
const bool g_registered = [] {
  RegisterPipeNames();
  return true;
}();

// Takes the name for this process: binds its socket unless another live
// process serves it.
std::shared_ptr<Listener> NewListener(const std::string& key, const std::string& path, DWORD maxInstances) {
  auto l = std::make_shared<Listener>();
  l->key = key;
  l->path = path;
  l->lockFd = open((path + ".lock").c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
  if (l->lockFd < 0) {
    SetLastError(ErrorFromErrno(errno));
    return nullptr;
  }
  if (flock(l->lockFd, LOCK_EX | LOCK_NB) != 0) {
    close(l->lockFd);
    l->lockFd = -1;
    l->path.clear();  // not ours to remove
    SetLastError(ERROR_ACCESS_DENIED);
    return nullptr;
  }
  unlink(path.c_str());  // left behind by a process that ended
  l->fd = socket(AF_UNIX, SOCK_SEQPACKET | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);  // accept never blocks
  sockaddr_un a = AddressOf(path);
  if (l->fd < 0 || bind(l->fd, reinterpret_cast<sockaddr*>(&a), sizeof a) != 0 ||
      listen(l->fd, int(std::min<DWORD>(maxInstances, 128))) != 0) {
    SetLastError(ErrorFromErrno(errno));
    return nullptr;
  }
  chmod(path.c_str(), 0600);
  l->maxInstances = maxInstances;
  return l;
}

std::shared_ptr<PipeEnd> EndOf(HANDLE h) {
  auto end = LookupHandleAs<PipeEnd>(h);
  if (!end) SetLastError(ERROR_INVALID_HANDLE);
  return end;
}

std::shared_ptr<ServerEnd> ServerOf(HANDLE h) {
  auto end = LookupHandleAs<ServerEnd>(h);
  if (!end) SetLastError(LookupHandleAs<PipeEnd>(h) ? ERROR_INVALID_FUNCTION : ERROR_INVALID_HANDLE);
  return end;
}

}  // namespace
}  // namespace ko

using namespace ko;

HANDLE CreateNamedPipeA(LPCSTR name, DWORD openMode, DWORD pipeMode, DWORD maxInstances, DWORD outBufferSize,
                        DWORD inBufferSize, DWORD, LPSECURITY_ATTRIBUTES) {
  (void)g_registered;
  RegisterPipeNames();
  std::string pipeName;
  const DWORD access = openMode & PIPE_ACCESS_DUPLEX;
  if (!name || !PipeNameOf(name, pipeName) || access == 0 || maxInstances == 0 ||
      maxInstances > PIPE_UNLIMITED_INSTANCES ||
      ((pipeMode & PIPE_READMODE_MESSAGE) && !(pipeMode & PIPE_TYPE_MESSAGE))) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return INVALID_HANDLE_VALUE;
  }
  if (openMode & FILE_FLAG_OVERLAPPED) {
    SetLastError(ERROR_NOT_SUPPORTED);
    return INVALID_HANDLE_VALUE;
  }
  const std::string path = SocketPath(pipeName);
  if (path.empty()) {
    SetLastError(ERROR_ACCESS_DENIED);
    return INVALID_HANDLE_VALUE;
  }
  std::shared_ptr<Listener> listener;
  {
    std::lock_guard<std::mutex> lock(g_listenersMutex);
    auto it = g_listeners.find(path);
    if (it != g_listeners.end()) listener = it->second.lock();
    if (listener) {
      if (openMode & FILE_FLAG_FIRST_PIPE_INSTANCE) {
        SetLastError(ERROR_ACCESS_DENIED);
        return INVALID_HANDLE_VALUE;
      }
      if (listener->instances >= listener->maxInstances) {
        SetLastError(ERROR_PIPE_BUSY);
        return INVALID_HANDLE_VALUE;
      }
    } else {
      listener = NewListener(path, path, maxInstances);
      if (!listener) return INVALID_HANDLE_VALUE;
      listener->openMode = access;
      listener->pipeMode = pipeMode;
      listener->outSize = outBufferSize;
      listener->inSize = inBufferSize;
      g_listeners[path] = listener;
    }
    ++listener->instances;
  }
  return RegisterHandle(std::make_shared<ServerEnd>(listener));
}

BOOL ConnectNamedPipe(HANDLE pipe, LPVOID overlapped) {
  if (overlapped) {
    SetLastError(ERROR_NOT_SUPPORTED);
    return FALSE;
  }
  auto server = ServerOf(pipe);
  return server ? server->Connect() : FALSE;
}

BOOL DisconnectNamedPipe(HANDLE pipe) {
  auto server = ServerOf(pipe);
  return server ? server->Disconnect() : FALSE;
}

BOOL WaitNamedPipeA(LPCSTR name, DWORD) {
  RegisterPipeNames();
  std::string pipeName;
  if (!name || !PipeNameOf(name, pipeName)) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  struct stat st;
  const std::string path = SocketPath(pipeName);
  if (path.empty() || stat(path.c_str(), &st) != 0 || !S_ISSOCK(st.st_mode)) {
    SetLastError(ERROR_FILE_NOT_FOUND);
    return FALSE;
  }
  return TRUE;
}

BOOL SetNamedPipeHandleState(HANDLE pipe, LPDWORD mode, LPDWORD, LPDWORD) {
  auto end = EndOf(pipe);
  if (!end) return FALSE;
  if (mode) {
    if (*mode & ~(PIPE_READMODE_MESSAGE | PIPE_NOWAIT)) {
      SetLastError(ERROR_INVALID_PARAMETER);
      return FALSE;
    }
    if (end->IsServer() && (*mode & PIPE_READMODE_MESSAGE) &&
        !(static_cast<ServerEnd*>(end.get())->GetListener().pipeMode & PIPE_TYPE_MESSAGE)) {
      SetLastError(ERROR_INVALID_PARAMETER);
      return FALSE;
    }
    end->SetModes(*mode & PIPE_READMODE_MESSAGE, *mode & PIPE_NOWAIT);
  }
  return TRUE;
}

BOOL PeekNamedPipe(HANDLE pipe, LPVOID buffer, DWORD size, LPDWORD read, LPDWORD totalAvailable,
                   LPDWORD leftThisMessage) {
  auto end = EndOf(pipe);
  return end ? end->Peek(buffer, size, read, totalAvailable, leftThisMessage) : FALSE;
}

BOOL GetNamedPipeInfo(HANDLE pipe, LPDWORD flags, LPDWORD outBufferSize, LPDWORD inBufferSize,
                      LPDWORD maxInstances) {
  auto end = EndOf(pipe);
  if (!end) return FALSE;
  if (end->IsServer()) {
    const Listener& l = static_cast<ServerEnd*>(end.get())->GetListener();
    if (flags) *flags = PIPE_SERVER_END | (l.pipeMode & PIPE_TYPE_MESSAGE);
    if (outBufferSize) *outBufferSize = l.outSize;
    if (inBufferSize) *inBufferSize = l.inSize;
    if (maxInstances) *maxInstances = l.maxInstances;
  } else {
    if (flags) *flags = PIPE_CLIENT_END | PIPE_TYPE_MESSAGE;
    if (outBufferSize) *outBufferSize = 0;
    if (inBufferSize) *inBufferSize = 0;
    if (maxInstances) *maxInstances = PIPE_UNLIMITED_INSTANCES;
  }
  return TRUE;
}

BOOL CancelSynchronousIo(HANDLE thread) {
  const DWORD tid = GetThreadId(thread);
  std::lock_guard<std::mutex> lock(g_cancelMutex);
  auto it = g_cancel.find(tid);
  if (tid == 0 || it == g_cancel.end() || !it->second.blocked) {
    SetLastError(ERROR_NOT_FOUND);
    return FALSE;
  }
  Signal(it->second.fd);
  return TRUE;
}
