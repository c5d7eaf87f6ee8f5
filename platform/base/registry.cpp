#include "base/registry.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <map>
#include <memory>
#include <mutex>
#include <unordered_map>
#include <vector>

#include "base/file.h"
#include "base/paths.h"

#ifndef ERROR_BAD_PATHNAME
#define ERROR_BAD_PATHNAME 161L
#endif

namespace {

// ---------------------------------------------------------------------------
// The tree.

struct Value {
  std::string name;
  DWORD type = REG_NONE;
  std::string data;
};

std::string upper(const std::string& s) {
  std::string u = s;
  for (char& c : u)
    if (c >= 'a' && c <= 'z') c = char(c - 'a' + 'A');
  return u;
}

struct Key {
  std::string name;
  std::map<std::string, std::unique_ptr<Key>> subkeys;  // by upper-case name
  std::vector<Value> values;

  Key* Find(const std::string& n) const {
    auto it = subkeys.find(upper(n));
    return it == subkeys.end() ? nullptr : it->second.get();
  }
  Value* FindValue(const std::string& n) {
    for (Value& v : values)
      if (ko::EqualsNoCase(v.name, n)) return &v;
    return nullptr;
  }
};

enum HiveId { kUser, kMachine, kUsers, kConfig, kHiveCount };
const char* const kHiveNames[kHiveCount] = {"HKEY_CURRENT_USER", "HKEY_LOCAL_MACHINE", "HKEY_USERS",
                                            "HKEY_CURRENT_CONFIG"};

struct Hive {
  std::unique_ptr<Key> root = std::make_unique<Key>();
  int pinFd = -1;  // keeps the loaded file's inode from being reused
  struct stat st {};
  bool loaded = false;
  std::string home;  // the program folder the hive was loaded from
};

std::recursive_mutex g_lock;
Hive g_hives[kHiveCount];

struct OpenKey {
  int hive;
  std::vector<std::string> path;
  REGSAM sam;
};
std::unordered_map<uintptr_t, OpenKey> g_handles;
uintptr_t g_nextHandle = 0x10000;

std::string hive_file(int hive) { return ko::HomeFolder() + "/Registry/" + kHiveNames[hive] + ".txt"; }

// ---------------------------------------------------------------------------
// Text form.

std::string escape(const std::string& s) {
  std::string out = "\"";
  for (unsigned char c : s) {
    switch (c) {
      case '\\': out += "\\\\"; break;
      case '"': out += "\\\""; break;
      case '\n': out += "\\n"; break;
      case '\r': out += "\\r"; break;
      case '\t': out += "\\t"; break;
      default:
        if (c < 0x20 || c == 0x7F) {
          char buf[8];
          std::snprintf(buf, sizeof buf, "\\x%02X", c);
          out += buf;
        } else {
          out += char(c);
        }
    }
  }
  out += '"';
  return out;
}

int hexval(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

// Reads a quoted string at s[*i]; false when malformed.
bool unescape(const std::string& s, size_t* i, std::string* out) {
  if (*i >= s.size() || s[*i] != '"') return false;
  ++*i;
  out->clear();
  while (*i < s.size()) {
    char c = s[(*i)++];
    if (c == '"') return true;
    if (c != '\\') {
      *out += c;
      continue;
    }
    if (*i >= s.size()) return false;
    char e = s[(*i)++];
    switch (e) {
      case 'n': *out += '\n'; break;
      case 'r': *out += '\r'; break;
      case 't': *out += '\t'; break;
      case 'x': {
        if (*i + 2 > s.size()) return false;
        int h = hexval(s[*i]), l = hexval(s[*i + 1]);
        if (h < 0 || l < 0) return false;
        *out += char(h * 16 + l);
        *i += 2;
        break;
      }
      default: *out += e; break;
    }
  }
  return false;
}

std::string hex_bytes(const std::string& d) {
  std::string out;
  char buf[4];
  for (size_t i = 0; i < d.size(); ++i) {
    std::snprintf(buf, sizeof buf, i ? ",%02x" : "%02x", (unsigned char)d[i]);
    out += buf;
  }
  return out;
}

bool parse_hex_bytes(const std::string& s, std::string* out) {
  out->clear();
  size_t i = 0;
  while (i < s.size()) {
    if (s[i] == ',' || s[i] == ' ') {
      ++i;
      continue;
    }
    if (i + 2 > s.size()) return false;
    int h = hexval(s[i]), l = hexval(s[i + 1]);
    if (h < 0 || l < 0) return false;
    *out += char(h * 16 + l);
    i += 2;
  }
  return true;
}

// Splits REG_MULTI_SZ data into its strings when it has the plain form.
bool split_multi(const std::string& d, std::vector<std::string>* parts) {
  if (d.size() < 2 || d.back() != '\0' || d[d.size() - 2] != '\0') return false;
  size_t start = 0;
  while (start < d.size() - 1) {
    size_t nul = d.find('\0', start);
    if (nul == start) return false;  // an empty string inside
    parts->push_back(d.substr(start, nul - start));
    start = nul + 1;
  }
  return !parts->empty();
}

bool plain_text(const std::string& d) {
  return !d.empty() && d.back() == '\0' && d.find('\0') == d.size() - 1;
}

std::string value_line(const Value& v) {
  std::string line = v.name.empty() ? std::string("@") : escape(v.name);
  line += '=';
  const std::string& d = v.data;
  std::vector<std::string> parts;
  char buf[32];
  if ((v.type == REG_SZ || v.type == REG_EXPAND_SZ) && plain_text(d)) {
    line += v.type == REG_SZ ? "sz:" : "expand_sz:";
    line += escape(d.substr(0, d.size() - 1));
  } else if (v.type == REG_MULTI_SZ && split_multi(d, &parts)) {
    line += "multi_sz:";
    for (size_t i = 0; i < parts.size(); ++i) {
      if (i) line += ',';
      line += escape(parts[i]);
    }
  } else if (v.type == REG_DWORD && d.size() == 4) {
    uint32_t x;
    std::memcpy(&x, d.data(), 4);
    std::snprintf(buf, sizeof buf, "dword:%08x", x);
    line += buf;
  } else if (v.type == REG_QWORD && d.size() == 8) {
    uint64_t x;
    std::memcpy(&x, d.data(), 8);
    std::snprintf(buf, sizeof buf, "qword:%016llx", (unsigned long long)x);
    line += buf;
  } else if (v.type == REG_BINARY) {
    line += "hex:" + hex_bytes(d);
  } else {
    std::snprintf(buf, sizeof buf, "hex(%x):", unsigned(v.type));
    line += buf + hex_bytes(d);
  }
  return line;
}

bool parse_value(const std::string& line, Value* v) {
  size_t i = 0;
  if (line[0] == '@') {
    v->name.clear();
    i = 1;
  } else if (!unescape(line, &i, &v->name)) {
    return false;
  }
  if (i >= line.size() || line[i] != '=') return false;
  ++i;
  size_t colon = line.find(':', i);
  if (colon == std::string::npos) return false;
  std::string tag = line.substr(i, colon - i);
  std::string rest = line.substr(colon + 1);
  v->data.clear();
  if (tag == "sz" || tag == "expand_sz") {
    size_t j = 0;
    if (!unescape(rest, &j, &v->data)) return false;
    v->data += '\0';
    v->type = tag == "sz" ? REG_SZ : REG_EXPAND_SZ;
  } else if (tag == "multi_sz") {
    size_t j = 0;
    while (j < rest.size()) {
      std::string part;
      if (!unescape(rest, &j, &part)) return false;
      v->data += part;
      v->data += '\0';
      if (j < rest.size() && rest[j] == ',') ++j;
    }
    v->data += '\0';
    v->type = REG_MULTI_SZ;
  } else if (tag == "dword") {
    uint32_t x = uint32_t(std::strtoul(rest.c_str(), nullptr, 16));
    v->data.assign(reinterpret_cast<const char*>(&x), 4);
    v->type = REG_DWORD;
  } else if (tag == "qword") {
    uint64_t x = std::strtoull(rest.c_str(), nullptr, 16);
    v->data.assign(reinterpret_cast<const char*>(&x), 8);
    v->type = REG_QWORD;
  } else if (tag == "hex") {
    if (!parse_hex_bytes(rest, &v->data)) return false;
    v->type = REG_BINARY;
  } else if (tag.size() > 5 && tag.compare(0, 4, "hex(") == 0 && tag.back() == ')') {
    v->type = DWORD(std::strtoul(tag.c_str() + 4, nullptr, 16));
    if (!parse_hex_bytes(rest, &v->data)) return false;
  } else {
    return false;
  }
  return true;
}

std::vector<std::string> split_path(const std::string& p) {
  std::vector<std::string> parts;
  size_t i = 0;
  while (i <= p.size()) {
    size_t j = p.find('\\', i);
    if (j == std::string::npos) j = p.size();
    if (j > i) parts.push_back(p.substr(i, j - i));
    i = j + 1;
  }
  return parts;
}

void write_key(const Key& k, const std::string& path, std::string* out) {
  *out += "[" + path + "]\n";
  for (const Value& v : k.values) *out += value_line(v) + "\n";
  for (const auto& [name, sub] : k.subkeys) write_key(*sub, path.empty() ? sub->name : path + "\\" + sub->name, out);
}

Key* walk(Key* root, const std::vector<std::string>& path, bool create, bool* created) {
  Key* k = root;
  for (const std::string& part : path) {
    Key* next = k->Find(part);
    if (!next) {
      if (!create) return nullptr;
      auto nk = std::make_unique<Key>();
      nk->name = part;
      next = nk.get();
      k->subkeys[upper(part)] = std::move(nk);
      if (created) *created = true;
    }
    k = next;
  }
  return k;
}

void parse_hive(const std::string& text, Key* root) {
  Key* cur = nullptr;
  size_t start = 0;
  bool first = true;
  while (start < text.size()) {
    size_t nl = text.find('\n', start);
    if (nl == std::string::npos) nl = text.size();
    std::string line = text.substr(start, nl - start);
    start = nl + 1;
    if (!line.empty() && line.back() == '\r') line.pop_back();
    if (first) {
      first = false;
      if (line.rfind("KO-REGISTRY", 0) == 0) continue;
    }
    if (line.empty() || line[0] == ';') continue;
    if (line[0] == '[') {
      size_t close = line.rfind(']');
      if (close == std::string::npos || close == 0) {
        cur = nullptr;
        continue;
      }
      cur = walk(root, split_path(line.substr(1, close - 1)), true, nullptr);
      continue;
    }
    Value v;
    if (cur && (line[0] == '"' || line[0] == '@') && parse_value(line, &v)) {
      if (Value* old = cur->FindValue(v.name)) *old = v;
      else cur->values.push_back(std::move(v));
    }
  }
}

// ---------------------------------------------------------------------------
// Loading and saving; g_lock held.

std::string read_all(int fd) {
  std::string s;
  char buf[65536];
  ssize_t n;
  while ((n = ::read(fd, buf, sizeof buf)) > 0) s.append(buf, size_t(n));
  return s;
}

void pin(Hive& h, const std::string& file) {
  if (h.pinFd >= 0) ::close(h.pinFd);
  h.pinFd = ::open(file.c_str(), O_RDONLY | O_CLOEXEC);
  if (h.pinFd >= 0) ::fstat(h.pinFd, &h.st);
}

bool same_file(const struct stat& a, const struct stat& b) {
  return a.st_ino == b.st_ino && a.st_dev == b.st_dev && a.st_size == b.st_size &&
         a.st_mtim.tv_sec == b.st_mtim.tv_sec && a.st_mtim.tv_nsec == b.st_mtim.tv_nsec;
}

void refresh(int hive) {
  Hive& h = g_hives[hive];
  std::string home = ko::HomeFolder();
  std::string file = hive_file(hive);
  struct stat st;
  bool present = ::stat(file.c_str(), &st) == 0;
  if (h.loaded && h.home == home) {
    if (!present && h.pinFd < 0) return;
    if (present && h.pinFd >= 0 && same_file(h.st, st)) return;
  }
  h.root = std::make_unique<Key>();
  h.loaded = true;
  h.home = home;
  if (h.pinFd >= 0) ::close(h.pinFd);
  h.pinFd = -1;
  if (!present) return;
  int fd = ::open(file.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return;
  ::fstat(fd, &h.st);
  parse_hive(read_all(fd), h.root.get());
  h.pinFd = fd;
}

bool save(int hive) {
  Hive& h = g_hives[hive];
  std::string file = hive_file(hive);
  if (!ko::CreateFolders(ko::HomeFolder() + "/Registry")) return false;
  std::string text = std::string("KO-REGISTRY 1\n; ") + kHiveNames[hive] + "\n";
  std::string body;
  write_key(*h.root, "", &body);
  text += body;
  std::string tmp = file + ".tmp." + std::to_string(::getpid());
  int fd = ::open(tmp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
  if (fd < 0) return false;
  bool ok = ko::WriteAll(fd, text.data(), text.size());
  ok = ::close(fd) == 0 && ok;
  if (!ok || ::rename(tmp.c_str(), file.c_str()) != 0) {
    ::unlink(tmp.c_str());
    return false;
  }
  pin(h, file);
  return true;
}

// The lock that other processes take too while they change a hive. Taken
// again by the same process (g_lock held) it only counts.
int g_fileLockDepth[kHiveCount];
int g_fileLockFd[kHiveCount] = {-1, -1, -1, -1};

class FileLock {
 public:
  explicit FileLock(int hive) : m_hive(hive) {
    if (g_fileLockDepth[hive]++ > 0) return;
    std::string dir = ko::HomeFolder() + "/Registry";
    ko::CreateFolders(dir);
    int fd = ::open((dir + "/" + kHiveNames[hive] + ".lock").c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
    if (fd >= 0) {
      while (::flock(fd, LOCK_EX) != 0 && errno == EINTR) {
      }
    }
    g_fileLockFd[hive] = fd;
  }
  ~FileLock() {
    if (--g_fileLockDepth[m_hive] > 0) return;
    if (g_fileLockFd[m_hive] >= 0) ::close(g_fileLockFd[m_hive]);
    g_fileLockFd[m_hive] = -1;
  }
  FileLock(const FileLock&) = delete;
  FileLock& operator=(const FileLock&) = delete;

 private:
  int m_hive;
};

std::string first_line_value(const std::string& file, const std::string& key) {
  std::ifstream in(file);
  std::string line;
  while (std::getline(in, line)) {
    if (line.rfind(key, 0) != 0) continue;
    size_t colon = line.find_first_of(":=", key.size());
    if (colon == std::string::npos) continue;
    std::string v = line.substr(colon + 1);
    while (!v.empty() && (v.front() == ' ' || v.front() == '\t')) v.erase(v.begin());
    if (v.size() >= 2 && v.front() == '"' && v.back() == '"') v = v.substr(1, v.size() - 2);
    return v;
  }
  return std::string();
}

std::string find_program(const char* name) {
  const char* path = std::getenv("PATH");
  if (!path) return std::string();
  std::string p = path;
  size_t i = 0;
  while (i <= p.size()) {
    size_t j = p.find(':', i);
    if (j == std::string::npos) j = p.size();
    std::string candidate = (j > i ? p.substr(i, j - i) : std::string(".")) + "/" + name;
    if (::access(candidate.c_str(), X_OK) == 0) return candidate;
    i = j + 1;
  }
  return std::string();
}

void set_text(Key* k, const std::string& name, const std::string& text) {
  Value v;
  v.name = name;
  v.type = REG_SZ;
  v.data = text + '\0';
  k->values.push_back(v);
}

// A new machine hive gets what this system can say truthfully.
void seed_machine(Key* root) {
  std::string cpu = first_line_value("/proc/cpuinfo", "model name");
  if (!cpu.empty()) {
    set_text(walk(root, {"HARDWARE", "DESCRIPTION", "System", "CentralProcessor", "0"}, true, nullptr),
             "ProcessorNameString", cpu);
  }
  std::string os = first_line_value("/etc/os-release", "PRETTY_NAME");
  if (!os.empty()) {
    set_text(walk(root, {"SOFTWARE", "Microsoft", "Windows NT", "CurrentVersion"}, true, nullptr), "ProductName", os);
  }
  std::string chrome = find_program("google-chrome");
  if (chrome.empty()) chrome = find_program("google-chrome-stable");
  if (!chrome.empty()) {
    set_text(walk(root, {"SOFTWARE", "Clients", "StartMenuInternet", "Google Chrome", "shell", "open", "command"},
                  true, nullptr),
             "", "\"" + chrome + "\"");
  }
}

// Loads a hive for use, making the machine hive with its seeds when it
// does not exist yet.
void prepare(int hive) {
  refresh(hive);
  if (hive != kMachine || g_hives[hive].pinFd >= 0) return;
  FileLock lock(hive);
  refresh(hive);
  if (g_hives[hive].pinFd >= 0) return;
  seed_machine(g_hives[hive].root.get());
  save(hive);
}

// ---------------------------------------------------------------------------
// Handles.

struct Target {
  int hive = -1;
  std::vector<std::string> path;
  REGSAM sam = KEY_ALL_ACCESS;
  bool predefined = false;
};

bool resolve(HKEY h, Target* t) {
  uintptr_t v = reinterpret_cast<uintptr_t>(h);
  if (h == HKEY_CLASSES_ROOT) {
    *t = Target{kMachine, {"Software", "Classes"}, KEY_ALL_ACCESS, true};
    return true;
  }
  if (h == HKEY_CURRENT_USER) *t = Target{kUser, {}, KEY_ALL_ACCESS, true};
  else if (h == HKEY_LOCAL_MACHINE) *t = Target{kMachine, {}, KEY_ALL_ACCESS, true};
  else if (h == HKEY_USERS) *t = Target{kUsers, {}, KEY_ALL_ACCESS, true};
  else if (h == HKEY_CURRENT_CONFIG) *t = Target{kConfig, {}, KEY_ALL_ACCESS, true};
  else {
    auto it = g_handles.find(v);
    if (it == g_handles.end()) return false;
    *t = Target{it->second.hive, it->second.path, it->second.sam, false};
  }
  return true;
}

HKEY new_handle(const Target& t, REGSAM sam) {
  uintptr_t id = g_nextHandle;
  g_nextHandle += 4;
  g_handles[id] = OpenKey{t.hive, t.path, sam};
  return reinterpret_cast<HKEY>(id);
}

bool valid_names(const std::vector<std::string>& parts) {
  for (const std::string& p : parts) {
    if (p.size() > 255) return false;
    for (unsigned char c : p)
      if (c < 0x20) return false;
  }
  return true;
}

// The key a handle (plus an optional subkey) names, with its checks.
struct Lookup {
  LSTATUS status = ERROR_SUCCESS;
  Target target;
  Key* key = nullptr;
};

Lookup find_key(HKEY h, LPCTSTR subKey, REGSAM need) {
  Lookup r;
  if (!resolve(h, &r.target)) {
    r.status = ERROR_INVALID_HANDLE;
    return r;
  }
  prepare(r.target.hive);
  Key* root = g_hives[r.target.hive].root.get();
  Key* base = walk(root, r.target.path, false, nullptr);
  if (!base) {
    // HKEY_CLASSES_ROOT exists even when nothing was put under it yet.
    if (r.target.predefined) base = walk(root, r.target.path, true, nullptr);
    else {
      r.status = ERROR_KEY_DELETED;
      return r;
    }
  }
  std::vector<std::string> sub = split_path(subKey ? subKey : "");
  if (sub.empty() && need && (r.target.sam & need) != need) {
    r.status = ERROR_ACCESS_DENIED;
    return r;
  }
  r.key = walk(base, sub, false, nullptr);
  if (!r.key) {
    r.status = ERROR_FILE_NOT_FOUND;
    return r;
  }
  r.target.path.insert(r.target.path.end(), sub.begin(), sub.end());
  return r;
}

LSTATUS copy_data(const std::string& d, LPBYTE out, LPDWORD cb) {
  if (!cb) return out ? ERROR_INVALID_PARAMETER : ERROR_SUCCESS;
  DWORD have = *cb;
  *cb = DWORD(d.size());
  if (!out) return ERROR_SUCCESS;
  if (have < d.size()) return ERROR_MORE_DATA;
  std::memcpy(out, d.data(), d.size());
  return ERROR_SUCCESS;
}

LSTATUS copy_name(const std::string& n, LPTSTR out, LPDWORD cch) {
  if (!out || !cch) return ERROR_INVALID_PARAMETER;
  if (*cch < n.size() + 1) return ERROR_MORE_DATA;
  std::memcpy(out, n.c_str(), n.size() + 1);
  *cch = DWORD(n.size());
  return ERROR_SUCCESS;
}

std::string expand_env(const std::string& s) {
  std::string out;
  size_t i = 0;
  while (i < s.size()) {
    size_t a = s.find('%', i);
    if (a == std::string::npos) break;
    size_t b = s.find('%', a + 1);
    if (b == std::string::npos) break;
    out += s.substr(i, a - i);
    std::string name = s.substr(a + 1, b - a - 1);
    const char* v = name.empty() ? nullptr : std::getenv(name.c_str());
    if (v) {
      out += v;
      i = b + 1;
    } else {
      out += s.substr(a, b - a);
      i = b;
    }
  }
  out += s.substr(i);
  return out;
}

FILETIME hive_time(int hive) {
  const Hive& h = g_hives[hive];
  if (h.pinFd < 0) return ko::UnixToFileTime(0);
  return ko::UnixToFileTime(h.st.st_mtim.tv_sec, h.st.st_mtim.tv_nsec);
}

// Runs a change under both locks and writes the hive when it changed.
template <typename Fn>
LSTATUS change(HKEY h, Fn fn) {
  Target t;
  if (!resolve(h, &t)) return ERROR_INVALID_HANDLE;
  prepare(t.hive);
  FileLock lock(t.hive);
  refresh(t.hive);
  bool changed = false;
  LSTATUS r = fn(&changed);
  if (r == ERROR_SUCCESS && changed && !save(t.hive)) return ERROR_CANTWRITE;
  return r;
}

}  // namespace

std::string ko::RegistryHiveFile(HKEY predefined) {
  Target t;
  std::lock_guard<std::recursive_mutex> g(g_lock);
  if (!resolve(predefined, &t) || !t.predefined) return std::string();
  return hive_file(t.hive);
}

LSTATUS RegCreateKeyEx(HKEY hKey, LPCTSTR lpSubKey, DWORD, LPTSTR, DWORD, REGSAM samDesired, SECURITY_ATTRIBUTES*,
                       PHKEY phkResult, LPDWORD lpdwDisposition) {
  if (!phkResult) return ERROR_INVALID_PARAMETER;
  std::lock_guard<std::recursive_mutex> g(g_lock);
  std::vector<std::string> sub = split_path(lpSubKey ? lpSubKey : "");
  if (!valid_names(sub)) return ERROR_INVALID_PARAMETER;
  Target made;
  DWORD disposition = REG_OPENED_EXISTING_KEY;
  LSTATUS r = change(hKey, [&](bool* changed) -> LSTATUS {
    Lookup base = find_key(hKey, nullptr, 0);
    if (base.status != ERROR_SUCCESS) return base.status;
    bool created = false;
    Key* existing = walk(base.key, sub, false, nullptr);
    if (!existing && (base.target.sam & KEY_CREATE_SUB_KEY) == 0) return ERROR_ACCESS_DENIED;
    walk(base.key, sub, true, &created);
    made = base.target;
    made.path.insert(made.path.end(), sub.begin(), sub.end());
    if (created) disposition = REG_CREATED_NEW_KEY;
    *changed = created;
    return ERROR_SUCCESS;
  });
  if (r != ERROR_SUCCESS) return r;
  *phkResult = new_handle(made, samDesired);
  if (lpdwDisposition) *lpdwDisposition = disposition;
  return ERROR_SUCCESS;
}

LSTATUS RegCreateKey(HKEY hKey, LPCTSTR lpSubKey, PHKEY phkResult) {
  return RegCreateKeyEx(hKey, lpSubKey, 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, phkResult, nullptr);
}

LSTATUS RegOpenKeyEx(HKEY hKey, LPCTSTR lpSubKey, DWORD, REGSAM samDesired, PHKEY phkResult) {
  if (!phkResult) return ERROR_INVALID_PARAMETER;
  std::lock_guard<std::recursive_mutex> g(g_lock);
  Lookup l = find_key(hKey, lpSubKey, 0);
  if (l.status != ERROR_SUCCESS) return l.status;
  *phkResult = new_handle(l.target, samDesired);
  return ERROR_SUCCESS;
}

LSTATUS RegOpenKey(HKEY hKey, LPCTSTR lpSubKey, PHKEY phkResult) {
  return RegOpenKeyEx(hKey, lpSubKey, 0, KEY_ALL_ACCESS, phkResult);
}

LSTATUS RegCloseKey(HKEY hKey) {
  std::lock_guard<std::recursive_mutex> g(g_lock);
  Target t;
  if (!resolve(hKey, &t)) return ERROR_INVALID_HANDLE;
  if (!t.predefined) g_handles.erase(reinterpret_cast<uintptr_t>(hKey));
  return ERROR_SUCCESS;
}

LSTATUS RegConnectRegistry(LPCTSTR lpMachineName, HKEY hKey, PHKEY phkResult) {
  if (!phkResult) return ERROR_INVALID_PARAMETER;
  if (hKey != HKEY_LOCAL_MACHINE && hKey != HKEY_USERS) return ERROR_INVALID_HANDLE;
  std::string machine = lpMachineName ? lpMachineName : "";
  while (!machine.empty() && machine[0] == '\\') machine.erase(0, 1);
  char host[256] = {};
  gethostname(host, sizeof(host) - 1);
  if (!machine.empty() && strcasecmp(machine.c_str(), host) != 0 && strcasecmp(machine.c_str(), "localhost") != 0 &&
      machine != "127.0.0.1")
    return 53;  // ERROR_BAD_NETPATH
  return RegOpenKeyEx(hKey, nullptr, 0, KEY_ALL_ACCESS, phkResult);
}

LSTATUS RegQueryValueEx(HKEY hKey, LPCTSTR lpValueName, LPDWORD, LPDWORD lpType, LPBYTE lpData, LPDWORD lpcbData) {
  std::lock_guard<std::recursive_mutex> g(g_lock);
  Lookup l = find_key(hKey, nullptr, KEY_QUERY_VALUE);
  if (l.status != ERROR_SUCCESS) return l.status;
  if (lpData && !lpcbData) return ERROR_INVALID_PARAMETER;
  Value* v = l.key->FindValue(lpValueName ? lpValueName : "");
  if (!v) return ERROR_FILE_NOT_FOUND;
  if (lpType) *lpType = v->type;
  return copy_data(v->data, lpData, lpcbData);
}

LSTATUS RegQueryValue(HKEY hKey, LPCTSTR lpSubKey, LPTSTR lpData, PLONG lpcbData) {
  std::lock_guard<std::recursive_mutex> g(g_lock);
  Lookup l = find_key(hKey, lpSubKey, 0);
  if (l.status != ERROR_SUCCESS) return l.status;
  Value* v = l.key->FindValue("");
  std::string d = v ? v->data : std::string(1, '\0');
  if (d.empty() || d.back() != '\0') d += '\0';
  if (!lpcbData) return lpData ? ERROR_INVALID_PARAMETER : ERROR_SUCCESS;
  DWORD cb = DWORD(*lpcbData);
  LSTATUS r = copy_data(d, reinterpret_cast<LPBYTE>(lpData), &cb);
  *lpcbData = LONG(cb);
  return r;
}

LSTATUS RegSetValueEx(HKEY hKey, LPCTSTR lpValueName, DWORD, DWORD dwType, const BYTE* lpData, DWORD cbData) {
  if (!lpData && cbData) return ERROR_INVALID_PARAMETER;
  std::lock_guard<std::recursive_mutex> g(g_lock);
  return change(hKey, [&](bool* changed) -> LSTATUS {
    Lookup l = find_key(hKey, nullptr, KEY_SET_VALUE);
    if (l.status != ERROR_SUCCESS) return l.status;
    std::string name = lpValueName ? lpValueName : "";
    std::string data(reinterpret_cast<const char*>(lpData), lpData ? cbData : 0);
    if (Value* v = l.key->FindValue(name)) {
      v->type = dwType;
      v->data = data;
    } else {
      l.key->values.push_back(Value{name, dwType, data});
    }
    *changed = true;
    return ERROR_SUCCESS;
  });
}

LSTATUS RegSetValue(HKEY hKey, LPCTSTR lpSubKey, DWORD dwType, LPCTSTR lpData, DWORD) {
  if (dwType != REG_SZ || !lpData) return ERROR_INVALID_PARAMETER;
  HKEY k;
  LSTATUS r = RegCreateKeyEx(hKey, lpSubKey, 0, nullptr, 0, KEY_SET_VALUE, nullptr, &k, nullptr);
  if (r != ERROR_SUCCESS) return r;
  r = RegSetValueEx(k, nullptr, 0, REG_SZ, reinterpret_cast<const BYTE*>(lpData), DWORD(std::strlen(lpData) + 1));
  RegCloseKey(k);
  return r;
}

namespace {

DWORD type_flag(DWORD type) {
  switch (type) {
    case REG_NONE: return RRF_RT_REG_NONE;
    case REG_SZ: return RRF_RT_REG_SZ;
    case REG_EXPAND_SZ: return RRF_RT_REG_EXPAND_SZ;
    case REG_BINARY: return RRF_RT_REG_BINARY;
    case REG_DWORD: return RRF_RT_REG_DWORD;
    case REG_MULTI_SZ: return RRF_RT_REG_MULTI_SZ;
    case REG_QWORD: return RRF_RT_REG_QWORD;
    default: return 0;
  }
}

// What RegGetValue and SHGetValue hand out for a value.
bool present_value(const Value& v, bool expand, DWORD* type, std::string* data) {
  *type = v.type;
  *data = v.data;
  if (v.type == REG_SZ || v.type == REG_EXPAND_SZ) {
    if (data->empty() || data->back() != '\0') *data += '\0';
    if (v.type == REG_EXPAND_SZ && expand) {
      *data = expand_env(data->substr(0, data->find('\0'))) + '\0';
      *type = REG_SZ;
    }
  } else if (v.type == REG_MULTI_SZ) {
    if (data->empty() || data->back() != '\0') *data += '\0';
    if (data->size() < 2 || (*data)[data->size() - 2] != '\0') *data += '\0';
  }
  return true;
}

}  // namespace

LSTATUS RegGetValue(HKEY hkey, LPCTSTR lpSubKey, LPCTSTR lpValue, DWORD dwFlags, LPDWORD pdwType, PVOID pvData,
                    LPDWORD pcbData) {
  if ((pvData && !pcbData) || (dwFlags & RRF_RT_ANY) == 0) return ERROR_INVALID_PARAMETER;
  if ((dwFlags & RRF_RT_REG_EXPAND_SZ) && !(dwFlags & RRF_NOEXPAND) && (dwFlags & RRF_RT_ANY) != RRF_RT_ANY)
    return ERROR_INVALID_PARAMETER;
  std::lock_guard<std::recursive_mutex> g(g_lock);
  DWORD have = pcbData ? *pcbData : 0;
  auto fail = [&](LSTATUS r) {
    if ((dwFlags & RRF_ZEROONFAILURE) && pvData && have) std::memset(pvData, 0, have);
    return r;
  };
  Lookup l = find_key(hkey, lpSubKey, lpSubKey && *lpSubKey ? 0 : KEY_QUERY_VALUE);
  if (l.status != ERROR_SUCCESS) return fail(l.status);
  Value* v = l.key->FindValue(lpValue ? lpValue : "");
  if (!v) return fail(ERROR_FILE_NOT_FOUND);
  DWORD type;
  std::string data;
  present_value(*v, !(dwFlags & RRF_NOEXPAND), &type, &data);
  if (!(type_flag(type) & dwFlags)) return fail(ERROR_UNSUPPORTED_TYPE);
  if (pdwType) *pdwType = type;
  LSTATUS r = copy_data(data, static_cast<LPBYTE>(pvData), pcbData);
  return r == ERROR_SUCCESS ? r : fail(r);
}

LSTATUS RegEnumKeyEx(HKEY hKey, DWORD dwIndex, LPTSTR lpName, LPDWORD lpcchName, LPDWORD, LPTSTR lpClass,
                     LPDWORD lpcchClass, PFILETIME lpftLastWriteTime) {
  std::lock_guard<std::recursive_mutex> g(g_lock);
  Lookup l = find_key(hKey, nullptr, KEY_ENUMERATE_SUB_KEYS);
  if (l.status != ERROR_SUCCESS) return l.status;
  if (dwIndex >= l.key->subkeys.size()) return ERROR_NO_MORE_ITEMS;
  auto it = l.key->subkeys.begin();
  std::advance(it, dwIndex);
  LSTATUS r = copy_name(it->second->name, lpName, lpcchName);
  if (r != ERROR_SUCCESS) return r;
  if (lpClass && lpcchClass && *lpcchClass) lpClass[0] = 0;
  if (lpcchClass) *lpcchClass = 0;
  if (lpftLastWriteTime) *lpftLastWriteTime = hive_time(l.target.hive);
  return ERROR_SUCCESS;
}

LSTATUS RegEnumKey(HKEY hKey, DWORD dwIndex, LPTSTR lpName, DWORD cchName) {
  DWORD cch = cchName;
  return RegEnumKeyEx(hKey, dwIndex, lpName, &cch, nullptr, nullptr, nullptr, nullptr);
}

LSTATUS RegEnumValue(HKEY hKey, DWORD dwIndex, LPTSTR lpValueName, LPDWORD lpcchValueName, LPDWORD, LPDWORD lpType,
                     LPBYTE lpData, LPDWORD lpcbData) {
  std::lock_guard<std::recursive_mutex> g(g_lock);
  Lookup l = find_key(hKey, nullptr, KEY_QUERY_VALUE);
  if (l.status != ERROR_SUCCESS) return l.status;
  if (dwIndex >= l.key->values.size()) return ERROR_NO_MORE_ITEMS;
  const Value& v = l.key->values[dwIndex];
  LSTATUS r = copy_name(v.name, lpValueName, lpcchValueName);
  if (r != ERROR_SUCCESS) return r;
  if (lpType) *lpType = v.type;
  if (lpData && !lpcbData) return ERROR_INVALID_PARAMETER;
  return copy_data(v.data, lpData, lpcbData);
}

LSTATUS RegQueryInfoKey(HKEY hKey, LPTSTR lpClass, LPDWORD lpcchClass, LPDWORD, LPDWORD lpcSubKeys,
                        LPDWORD lpcbMaxSubKeyLen, LPDWORD lpcbMaxClassLen, LPDWORD lpcValues,
                        LPDWORD lpcbMaxValueNameLen, LPDWORD lpcbMaxValueLen, LPDWORD lpcbSecurityDescriptor,
                        PFILETIME lpftLastWriteTime) {
  std::lock_guard<std::recursive_mutex> g(g_lock);
  Lookup l = find_key(hKey, nullptr, KEY_QUERY_VALUE);
  if (l.status != ERROR_SUCCESS) return l.status;
  if (lpClass && lpcchClass && *lpcchClass) lpClass[0] = 0;
  if (lpcchClass) *lpcchClass = 0;
  if (lpcSubKeys) *lpcSubKeys = DWORD(l.key->subkeys.size());
  if (lpcbMaxSubKeyLen) {
    size_t m = 0;
    for (const auto& [n, k] : l.key->subkeys) m = std::max(m, k->name.size());
    *lpcbMaxSubKeyLen = DWORD(m);
  }
  if (lpcbMaxClassLen) *lpcbMaxClassLen = 0;
  if (lpcValues) *lpcValues = DWORD(l.key->values.size());
  size_t maxName = 0, maxData = 0;
  for (const Value& v : l.key->values) {
    maxName = std::max(maxName, v.name.size());
    maxData = std::max(maxData, v.data.size());
  }
  if (lpcbMaxValueNameLen) *lpcbMaxValueNameLen = DWORD(maxName);
  if (lpcbMaxValueLen) *lpcbMaxValueLen = DWORD(maxData);
  if (lpcbSecurityDescriptor) *lpcbSecurityDescriptor = 0;
  if (lpftLastWriteTime) *lpftLastWriteTime = hive_time(l.target.hive);
  return ERROR_SUCCESS;
}

LSTATUS RegDeleteValue(HKEY hKey, LPCTSTR lpValueName) {
  std::lock_guard<std::recursive_mutex> g(g_lock);
  return change(hKey, [&](bool* changed) -> LSTATUS {
    Lookup l = find_key(hKey, nullptr, KEY_SET_VALUE);
    if (l.status != ERROR_SUCCESS) return l.status;
    std::string name = lpValueName ? lpValueName : "";
    auto& vals = l.key->values;
    for (size_t i = 0; i < vals.size(); ++i) {
      if (ko::EqualsNoCase(vals[i].name, name)) {
        vals.erase(vals.begin() + long(i));
        *changed = true;
        return ERROR_SUCCESS;
      }
    }
    return ERROR_FILE_NOT_FOUND;
  });
}

namespace {

// Removes the key named by (hKey, sub) from its parent. `tree` allows
// subkeys; otherwise a key with subkeys is refused.
LSTATUS remove_key(HKEY hKey, LPCTSTR lpSubKey, bool tree) {
  return change(hKey, [&](bool* changed) -> LSTATUS {
    Lookup l = find_key(hKey, lpSubKey, 0);
    if (l.status != ERROR_SUCCESS) return l.status;
    // Hive roots and the predefined keys themselves stay.
    if (l.target.path.empty() || (l.target.predefined && split_path(lpSubKey ? lpSubKey : "").empty()))
      return ERROR_ACCESS_DENIED;
    if (!tree && !l.key->subkeys.empty()) return ERROR_ACCESS_DENIED;
    std::vector<std::string> parentPath(l.target.path.begin(), l.target.path.end() - 1);
    Key* parent = walk(g_hives[l.target.hive].root.get(), parentPath, false, nullptr);
    if (!parent) return ERROR_FILE_NOT_FOUND;
    parent->subkeys.erase(upper(l.target.path.back()));
    *changed = true;
    return ERROR_SUCCESS;
  });
}

}  // namespace

LSTATUS RegDeleteKey(HKEY hKey, LPCTSTR lpSubKey) {
  if (!lpSubKey) return ERROR_INVALID_PARAMETER;
  std::lock_guard<std::recursive_mutex> g(g_lock);
  return remove_key(hKey, lpSubKey, false);
}

LSTATUS RegDeleteKeyEx(HKEY hKey, LPCTSTR lpSubKey, REGSAM, DWORD) { return RegDeleteKey(hKey, lpSubKey); }

LSTATUS RegDeleteTree(HKEY hKey, LPCTSTR lpSubKey) {
  std::lock_guard<std::recursive_mutex> g(g_lock);
  if (lpSubKey && *lpSubKey) return remove_key(hKey, lpSubKey, true);
  // No subkey: the key stays, emptied of subkeys and values.
  return change(hKey, [&](bool* changed) -> LSTATUS {
    Lookup l = find_key(hKey, nullptr, 0);
    if (l.status != ERROR_SUCCESS) return l.status;
    l.key->subkeys.clear();
    l.key->values.clear();
    *changed = true;
    return ERROR_SUCCESS;
  });
}

LSTATUS RegFlushKey(HKEY hKey) {
  std::lock_guard<std::recursive_mutex> g(g_lock);
  Target t;
  if (!resolve(hKey, &t)) return ERROR_INVALID_HANDLE;
  refresh(t.hive);
  const Hive& h = g_hives[t.hive];
  if (h.pinFd >= 0 && ::fsync(h.pinFd) != 0) return ERROR_CANTWRITE;
  // The rename that put the file in place is made durable with its folder.
  int dir = ::open((ko::HomeFolder() + "/Registry").c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (dir >= 0) {
    ::fsync(dir);
    ::close(dir);
  }
  return ERROR_SUCCESS;
}

LSTATUS SHDeleteKey(HKEY hkey, LPCTSTR pszSubKey) {
  std::lock_guard<std::recursive_mutex> g(g_lock);
  return remove_key(hkey, pszSubKey ? pszSubKey : "", true);
}

LSTATUS SHGetValue(HKEY hkey, LPCTSTR pszSubKey, LPCTSTR pszValue, DWORD* pdwType, void* pvData, DWORD* pcbData) {
  if (pvData && !pcbData) return ERROR_INVALID_PARAMETER;
  std::lock_guard<std::recursive_mutex> g(g_lock);
  Lookup l = find_key(hkey, pszSubKey, pszSubKey && *pszSubKey ? 0 : KEY_QUERY_VALUE);
  if (l.status != ERROR_SUCCESS) return l.status;
  Value* v = l.key->FindValue(pszValue ? pszValue : "");
  if (!v) return ERROR_FILE_NOT_FOUND;
  DWORD type;
  std::string data;
  present_value(*v, true, &type, &data);
  if (v->type == REG_SZ || v->type == REG_MULTI_SZ) data = v->data;  // as stored
  if (pdwType) *pdwType = type;
  return copy_data(data, static_cast<LPBYTE>(pvData), pcbData);
}

LSTATUS SHSetValue(HKEY hkey, LPCTSTR pszSubKey, LPCTSTR pszValue, DWORD dwType, LPCVOID pvData, DWORD cbData) {
  HKEY k;
  LSTATUS r = RegCreateKeyEx(hkey, pszSubKey, 0, nullptr, 0, KEY_SET_VALUE, nullptr, &k, nullptr);
  if (r != ERROR_SUCCESS) return r;
  r = RegSetValueEx(k, pszValue, 0, dwType, static_cast<const BYTE*>(pvData), cbData);
  RegCloseKey(k);
  return r;
}

LSTATUS SHDeleteValue(HKEY hkey, LPCTSTR pszSubKey, LPCTSTR pszValue) {
  HKEY k;
  LSTATUS r = RegOpenKeyEx(hkey, pszSubKey, 0, KEY_SET_VALUE, &k);
  if (r != ERROR_SUCCESS) return r;
  r = RegDeleteValue(k, pszValue);
  RegCloseKey(k);
  return r;
}
