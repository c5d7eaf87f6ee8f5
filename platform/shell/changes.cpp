#include "shell/changes.h"

#include <dirent.h>
#include <poll.h>
#include <sys/eventfd.h>
#include <sys/inotify.h>
#include <sys/stat.h>
#include <unistd.h>

#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "base/paths.h"

namespace ko {
namespace {

constexpr DWORD kAllKinds = FILE_NOTIFY_CHANGE_FILE_NAME | FILE_NOTIFY_CHANGE_DIR_NAME |
                            FILE_NOTIFY_CHANGE_ATTRIBUTES | FILE_NOTIFY_CHANGE_SIZE | FILE_NOTIFY_CHANGE_LAST_WRITE |
                            FILE_NOTIFY_CHANGE_LAST_ACCESS | FILE_NOTIFY_CHANGE_CREATION |
                            FILE_NOTIFY_CHANGE_SECURITY;

uint32_t MaskFor(DWORD filter, bool subtree) {
  uint32_t m = 0;
  if (filter & (FILE_NOTIFY_CHANGE_FILE_NAME | FILE_NOTIFY_CHANGE_DIR_NAME))
    m |= IN_CREATE | IN_DELETE | IN_MOVED_FROM | IN_MOVED_TO;
  if (filter & (FILE_NOTIFY_CHANGE_ATTRIBUTES | FILE_NOTIFY_CHANGE_SECURITY)) m |= IN_ATTRIB;
  if (filter & (FILE_NOTIFY_CHANGE_SIZE | FILE_NOTIFY_CHANGE_LAST_WRITE)) m |= IN_MODIFY;
  if (filter & FILE_NOTIFY_CHANGE_LAST_ACCESS) m |= IN_ACCESS;
  if (filter & FILE_NOTIFY_CHANGE_CREATION) m |= IN_CREATE;
  if (subtree) m |= IN_CREATE | IN_MOVED_TO;  // to follow new subfolders
  return m | IN_DELETE_SELF | IN_MOVE_SELF | IN_ONLYDIR;
}

bool Matches(DWORD filter, uint32_t mask) {
  const bool dir = mask & IN_ISDIR;
  const bool name = mask & (IN_CREATE | IN_DELETE | IN_MOVED_FROM | IN_MOVED_TO);
  return ((filter & FILE_NOTIFY_CHANGE_FILE_NAME) && name && !dir) ||
         ((filter & FILE_NOTIFY_CHANGE_DIR_NAME) && name && dir) ||
         ((filter & (FILE_NOTIFY_CHANGE_ATTRIBUTES | FILE_NOTIFY_CHANGE_SECURITY)) && (mask & IN_ATTRIB)) ||
         ((filter & (FILE_NOTIFY_CHANGE_SIZE | FILE_NOTIFY_CHANGE_LAST_WRITE)) && (mask & IN_MODIFY) && !dir) ||
         ((filter & FILE_NOTIFY_CHANGE_LAST_ACCESS) && (mask & IN_ACCESS)) ||
         ((filter & FILE_NOTIFY_CHANGE_CREATION) && (mask & IN_CREATE)) ||
         (mask & (IN_DELETE_SELF | IN_MOVE_SELF));
}

class ChangeNotification : public KernelObject {
 public:
  ChangeNotification(std::string root, bool subtree, DWORD filter)
      : m_root(std::move(root)), m_subtree(subtree), m_filter(filter) {
    m_fd = inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
  }
  ~ChangeNotification() override {
    if (m_fd >= 0) close(m_fd);
  }
  const char* Kind() const override { return "change notification"; }
  bool IsWaitable() const override { return true; }
  bool Signalled(DWORD) const override { return m_changes > m_acknowledged; }
  void Acquire(DWORD) override { m_seen = m_changes; }

  void OnClose() override;
  int Fd() const { return m_fd; }
  bool Start() { return m_fd >= 0 && Watch(m_root, true); }

  // Called by the monitor when the descriptor is readable.
  void Drain() {
    alignas(inotify_event) char buf[8192];
    for (;;) {
      ssize_t n = read(m_fd, buf, sizeof buf);
      if (n <= 0) break;
      for (char* p = buf; p < buf + n;) {
        auto* e = reinterpret_cast<inotify_event*>(p);
        p += sizeof(inotify_event) + e->len;
        if (m_subtree && (e->mask & IN_ISDIR) && (e->mask & (IN_CREATE | IN_MOVED_TO)) && e->len) {
          auto it = m_paths.find(e->wd);
          if (it != m_paths.end()) Watch(it->second + "/" + e->name, false);
        }
        if (e->mask & IN_IGNORED) m_paths.erase(e->wd);
        if (Matches(m_filter, e->mask)) {
          std::lock_guard<std::mutex> lock(WaitLock());
          ++m_changes;
          NotifyWaiters();
        }
      }
    }
  }

  void Rearm() {
    std::lock_guard<std::mutex> lock(WaitLock());
    m_acknowledged = m_seen;
  }

 private:
  // Adds a watch on `dir` and, below the root only with watchSubtree, on
  // its subfolders.
  bool Watch(const std::string& dir, bool root) {
    int wd = inotify_add_watch(m_fd, dir.c_str(), MaskFor(m_filter, m_subtree));
    if (wd < 0) return !root;
    m_paths[wd] = dir;
    if (!m_subtree) return true;
    if (DIR* d = opendir(dir.c_str())) {
      while (dirent* e = readdir(d)) {
        std::string name = e->d_name;
        if (name == "." || name == "..") continue;
        std::string child = dir + "/" + name;
        struct stat st;
        if (lstat(child.c_str(), &st) == 0 && S_ISDIR(st.st_mode)) Watch(child, false);
      }
      closedir(d);
    }
    return true;
  }

  std::string m_root;
  bool m_subtree;
  DWORD m_filter;
  int m_fd = -1;
  std::map<int, std::string> m_paths;
  // Under WaitLock(): changes seen, the count when a wait last took the
  // signal, and the count the caller has re-armed past.
  uint64_t m_changes = 0, m_seen = 0, m_acknowledged = 0;
};

// One thread reads every notification's inotify descriptor.
class Monitor {
 public:
  Monitor() {
    m_wake = eventfd(0, EFD_NONBLOCK | EFD_CLOEXEC);
    std::thread([this] { Run(); }).detach();
  }
  void Add(const std::shared_ptr<ChangeNotification>& n) {
    std::lock_guard<std::mutex> lock(m_mutex);
    m_items.push_back(n);
    uint64_t one = 1;
    (void)!write(m_wake, &one, sizeof one);
  }
  void Remove(const ChangeNotification* n) {
    std::lock_guard<std::mutex> lock(m_mutex);
    for (auto it = m_items.begin(); it != m_items.end(); ++it)
      if (it->get() == n) {
        m_items.erase(it);
        break;
      }
    uint64_t one = 1;
    (void)!write(m_wake, &one, sizeof one);
  }

 private:
  void Run() {
    for (;;) {
      std::vector<std::shared_ptr<ChangeNotification>> items;
      {
        std::lock_guard<std::mutex> lock(m_mutex);
        items = m_items;
      }
      std::vector<pollfd> fds = {{m_wake, POLLIN, 0}};
      for (const auto& n : items) fds.push_back({n->Fd(), POLLIN, 0});
      if (poll(fds.data(), fds.size(), -1) < 0) continue;
      if (fds[0].revents) {
        uint64_t v;
        (void)!read(m_wake, &v, sizeof v);
      }
      for (size_t i = 1; i < fds.size(); ++i)
        if (fds[i].revents) items[i - 1]->Drain();
    }
  }

  std::mutex m_mutex;
  std::vector<std::shared_ptr<ChangeNotification>> m_items;
  int m_wake = -1;
};

Monitor& TheMonitor() {
  static Monitor* m = new Monitor;  // lives as long as the process
  return *m;
}

void ChangeNotification::OnClose() { TheMonitor().Remove(this); }

}  // namespace
}  // namespace ko

using namespace ko;

HANDLE FindFirstChangeNotificationA(LPCSTR path, BOOL watchSubtree, DWORD filter) {
  if (!path || filter == 0 || (filter & ~kAllKinds)) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return INVALID_HANDLE_VALUE;
  }
  const std::string dir = HostPath(path);
  struct stat st;
  if (stat(dir.c_str(), &st) != 0) {
    SetLastError(ERROR_PATH_NOT_FOUND);
    return INVALID_HANDLE_VALUE;
  }
  if (!S_ISDIR(st.st_mode)) {
    SetLastError(ERROR_DIRECTORY);
    return INVALID_HANDLE_VALUE;
  }
  auto n = std::make_shared<ChangeNotification>(dir, watchSubtree != FALSE, filter);
  if (!n->Start()) {
    SetLastError(ERROR_ACCESS_DENIED);
    return INVALID_HANDLE_VALUE;
  }
  TheMonitor().Add(n);
  return RegisterHandle(n);
}

BOOL FindNextChangeNotification(HANDLE notification) {
  auto n = LookupHandleAs<ChangeNotification>(notification);
  if (!n) {
    SetLastError(ERROR_INVALID_HANDLE);
    return FALSE;
  }
  n->Rearm();
  return TRUE;
}

BOOL FindCloseChangeNotification(HANDLE notification) {
  auto n = LookupHandleAs<ChangeNotification>(notification);
  if (!n) {
    SetLastError(ERROR_INVALID_HANDLE);
    return FALSE;
  }
  return CloseHandle(notification);
}
