#include "ipc/atoms.h"

#include <fcntl.h>
#include <strings.h>
#include <sys/file.h>
#include <unistd.h>

#include <mutex>
#include <string>
#include <unordered_map>
#include <vector>

#include "base/paths.h"

namespace ko {
namespace {

constexpr UINT kFirst = 0xC000;
constexpr UINT kLast = 0xFFFF;

std::mutex g_mutex;
// What this process has seen of the table: id -> name.
std::unordered_map<UINT, std::string> g_names;

std::string Lower(std::string_view s) {
  std::string out(s);
  for (char& c : out) c = char(std::tolower((unsigned char)c));
  return out;
}

// Reads the table file: lines "id<TAB>name".
std::vector<std::pair<UINT, std::string>> ReadTable(int fd) {
  std::string text;
  char buf[4096];
  lseek(fd, 0, SEEK_SET);
  for (ssize_t n; (n = read(fd, buf, sizeof buf)) > 0;) text.append(buf, size_t(n));
  std::vector<std::pair<UINT, std::string>> rows;
  size_t pos = 0;
  while (pos < text.size()) {
    size_t end = text.find('\n', pos);
    if (end == std::string::npos) break;  // a line still being written
    std::string line = text.substr(pos, end - pos);
    pos = end + 1;
    size_t tab = line.find('\t');
    if (tab == std::string::npos) continue;
    UINT id = UINT(std::strtoul(line.c_str(), nullptr, 16));
    if (id >= kFirst && id <= kLast) rows.emplace_back(id, line.substr(tab + 1));
  }
  return rows;
}

// Runs `fn` on the table file under an exclusive lock.
template <typename Fn>
bool WithTable(Fn fn) {
  const std::string folder = RuntimeFolder();
  if (folder.empty()) return false;
  int fd = open((folder + "/atoms").c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
  if (fd < 0) {
    SetLastError(ERROR_ACCESS_DENIED);
    return false;
  }
  flock(fd, LOCK_EX);
  bool ok = fn(fd);
  flock(fd, LOCK_UN);
  close(fd);
  return ok;
}

}  // namespace

UINT SessionAtom(std::string_view name) {
  if (name.empty() || name.size() > 255 || name.find_first_of("\r\n") != std::string_view::npos) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return 0;
  }
  const std::string key = Lower(name);
  std::lock_guard<std::mutex> lock(g_mutex);
  for (const auto& [id, n] : g_names)
    if (Lower(n) == key) return id;
  UINT result = 0;
  WithTable([&](int fd) {
    UINT next = kFirst;
    for (const auto& [id, n] : ReadTable(fd)) {
      g_names[id] = n;
      if (!result && Lower(n) == key) result = id;
      if (id >= next) next = id + 1;
    }
    if (result) return true;
    if (next > kLast) {
      SetLastError(ERROR_NOT_ENOUGH_MEMORY);
      return false;
    }
    std::string line;
    char id[8];
    std::snprintf(id, sizeof id, "%04X", next);
    line = std::string(id) + "\t" + std::string(name) + "\n";
    lseek(fd, 0, SEEK_END);
    if (write(fd, line.data(), line.size()) != ssize_t(line.size())) return false;
    g_names[next] = std::string(name);
    result = next;
    return true;
  });
  return result;
}

std::string SessionAtomName(UINT id) {
  std::lock_guard<std::mutex> lock(g_mutex);
  auto it = g_names.find(id);
  if (it != g_names.end()) return it->second;
  WithTable([&](int fd) {
    for (const auto& [i, n] : ReadTable(fd)) g_names[i] = n;
    return true;
  });
  it = g_names.find(id);
  return it == g_names.end() ? std::string() : it->second;
}

}  // namespace ko
