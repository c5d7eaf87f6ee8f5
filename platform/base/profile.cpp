#include "base/profile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>
#include <mutex>
#include <string>
#include <vector>

#include "base/cp950.h"
#include "base/file.h"
#include "base/paths.h"
#include "base/registry.h"

#ifndef ERROR_BAD_LENGTH
#define ERROR_BAD_LENGTH 24L
#endif

namespace {

// ---------------------------------------------------------------------------
// One INI file: raw Big5 lines kept as they are, parsed on demand.

enum class Kind { Blank, Comment, Section, Key, Other };

struct Line {
  std::string raw;  // bytes on disk, without the line end
  Kind kind = Kind::Blank;
  std::string name;   // section or key name (UTF-8, trimmed)
  std::string value;  // key value (UTF-8, trimmed)
};

struct IniFile {
  bool exists = false;
  std::vector<Line> lines;
  std::string eol = "\r\n";
  bool endsWithEol = true;
};

std::string trim(const std::string& s) {
  size_t b = 0, e = s.size();
  while (b < e && (s[b] == ' ' || s[b] == '\t')) ++b;
  while (e > b && (s[e - 1] == ' ' || s[e - 1] == '\t' || s[e - 1] == '\r')) --e;
  return s.substr(b, e - b);
}

void classify(Line& l) {
  std::string t = trim(ko::Cp950ToUtf8(l.raw));
  l.name.clear();
  l.value.clear();
  if (t.empty()) {
    l.kind = Kind::Blank;
  } else if (t[0] == ';') {
    l.kind = Kind::Comment;
  } else if (t[0] == '[') {
    l.kind = Kind::Section;
    size_t close = t.find(']');
    l.name = trim(t.substr(1, close == std::string::npos ? std::string::npos : close - 1));
  } else {
    size_t eq = t.find('=');
    if (eq == std::string::npos) {
      l.kind = Kind::Other;
      l.name = t;
    } else {
      l.kind = Kind::Key;
      l.name = trim(t.substr(0, eq));
      l.value = trim(t.substr(eq + 1));
    }
  }
}

Line make_line(const std::string& utf8) {
  Line l;
  l.raw = ko::Utf8ToCp950(utf8);
  classify(l);
  return l;
}

// A cached file keeps its descriptor open, so its inode number cannot be
// given to another file while we compare against it.
struct CacheEntry {
  int fd = -1;
  struct stat st;
  IniFile file;
};

std::mutex g_lock;
std::map<std::string, CacheEntry> g_cache;

bool same_stat(const struct stat& a, const struct stat& b) {
  return a.st_ino == b.st_ino && a.st_dev == b.st_dev && a.st_size == b.st_size &&
         a.st_mtim.tv_sec == b.st_mtim.tv_sec && a.st_mtim.tv_nsec == b.st_mtim.tv_nsec;
}

std::string ini_path(LPCTSTR fileName) {
  std::string name = fileName && *fileName ? fileName : "win.ini";
  if (name.find_first_of("/\\") == std::string::npos) return ko::HostPath(ko::HomeFolder() + "/" + name);
  return ko::HostPath(name);
}

void forget(CacheEntry& e) {
  if (e.fd >= 0) ::close(e.fd);
  e.fd = -1;
  e.file = IniFile();
}

// Loads (or takes from the cache) a file; g_lock held.
IniFile& load(const std::string& path) {
  CacheEntry& e = g_cache[path];
  struct stat st;
  if (::stat(path.c_str(), &st) != 0) {
    forget(e);
    return e.file;
  }
  if (e.fd >= 0 && same_stat(e.st, st)) return e.file;
  forget(e);
  int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return e.file;
  ::fstat(fd, &e.st);
  std::string bytes;
  char buf[65536];
  ssize_t n;
  while ((n = ::read(fd, buf, sizeof buf)) > 0) bytes.append(buf, size_t(n));
  e.fd = fd;
  e.file.exists = true;
  size_t firstLf = bytes.find('\n');
  if (firstLf != std::string::npos) e.file.eol = (firstLf > 0 && bytes[firstLf - 1] == '\r') ? "\r\n" : "\n";
  e.file.endsWithEol = bytes.empty() || bytes.back() == '\n';
  size_t start = 0;
  while (start < bytes.size()) {
    size_t lf = bytes.find('\n', start);
    size_t end = lf == std::string::npos ? bytes.size() : lf;
    Line l;
    l.raw = bytes.substr(start, end - start);
    if (!l.raw.empty() && l.raw.back() == '\r') l.raw.pop_back();
    classify(l);
    e.file.lines.push_back(std::move(l));
    start = end + 1;
  }
  return e.file;
}

// Writes the file through a temp file and a rename; g_lock held.
bool save(const std::string& path, IniFile& f) {
  struct stat st;
  mode_t mode = 0666;
  bool existed = ::stat(path.c_str(), &st) == 0;
  if (existed) {
    if (!(st.st_mode & S_IWUSR)) {
      SetLastError(ERROR_ACCESS_DENIED);
      return false;
    }
    mode = st.st_mode & 07777;
  }
  std::string data;
  for (size_t i = 0; i < f.lines.size(); ++i) {
    data += f.lines[i].raw;
    if (i + 1 < f.lines.size() || f.endsWithEol) data += f.eol;
  }
  std::string tmp = path + ".ko-tmp-" + std::to_string(::getpid());
  int fd = ::open(tmp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, existed ? mode : 0666);
  if (fd < 0) {
    ko::SetLastErrorFromErrno(errno);
    if (errno == ENOENT) SetLastError(ERROR_PATH_NOT_FOUND);
    return false;
  }
  bool ok = ko::WriteAll(fd, data.data(), data.size());
  if (existed) ::fchmod(fd, mode);
  ok = ::close(fd) == 0 && ok;
  if (!ok || ::rename(tmp.c_str(), path.c_str()) != 0) {
    ko::SetLastErrorFromErrno(errno);
    ::unlink(tmp.c_str());
    return false;
  }
  CacheEntry& e = g_cache[path];
  forget(e);
  f.exists = true;
  e.file = f;
  e.fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (e.fd >= 0) ::fstat(e.fd, &e.st);
  return true;
}

// Index of the first section header with that name, or -1.
long find_section(const IniFile& f, const std::string& name) {
  for (size_t i = 0; i < f.lines.size(); ++i) {
    if (f.lines[i].kind == Kind::Section && ko::EqualsNoCase(f.lines[i].name, name)) return long(i);
  }
  return -1;
}

// One past the last line of the section that starts at header h.
size_t section_end(const IniFile& f, size_t h) {
  size_t i = h + 1;
  while (i < f.lines.size() && f.lines[i].kind != Kind::Section) ++i;
  return i;
}

long find_key(const IniFile& f, size_t h, const std::string& key) {
  size_t end = section_end(f, h);
  for (size_t i = h + 1; i < end; ++i) {
    const Line& l = f.lines[i];
    if ((l.kind == Kind::Key || l.kind == Kind::Other) && ko::EqualsNoCase(l.name, key)) return long(i);
  }
  return -1;
}

std::string unquote(const std::string& v) {
  if (v.size() >= 2 && (v[0] == '"' || v[0] == '\'') && v.back() == v[0]) return v.substr(1, v.size() - 2);
  return v;
}

DWORD copy_value(const std::string& v, LPTSTR out, DWORD size) {
  if (!out || size == 0) return 0;
  if (v.size() < size) {
    std::memcpy(out, v.c_str(), v.size() + 1);
    return DWORD(v.size());
  }
  // Cut at a whole character, as Windows reports the cut: size - 1.
  std::memset(out, 0, size);
  utf8_copy(out, size, v);
  return size - 1;
}

// Copies a list of NUL-terminated strings with a final NUL.
DWORD copy_list(const std::vector<std::string>& items, LPTSTR out, DWORD size) {
  if (!out || size == 0) return 0;
  if (size == 1) {
    out[0] = 0;
    return 0;
  }
  std::string all;
  for (const std::string& s : items) {
    all += s;
    all += '\0';
  }
  if (all.empty()) {
    out[0] = 0;
    out[1] = 0;
    return 0;
  }
  if (all.size() + 1 <= size) {
    std::memcpy(out, all.data(), all.size());
    out[all.size()] = 0;
    return DWORD(all.size());
  }
  // Too small: cut at a whole character, end with two NULs, report size-2.
  std::memset(out, 0, size);
  std::memcpy(out, all.data(), utf8_fit(all.data(), all.size(), size - 2));
  return size - 2;
}

int parse_int(const std::string& v) {
  size_t i = 0;
  bool neg = false;
  if (i < v.size() && (v[i] == '-' || v[i] == '+')) neg = v[i++] == '-';
  long long n = 0;
  bool any = false;
  while (i < v.size() && v[i] >= '0' && v[i] <= '9') {
    n = n * 10 + (v[i++] - '0');
    if (n > 0xFFFFFFFFLL) n = 0xFFFFFFFFLL;
    any = true;
  }
  if (!any) return 0;
  return int(uint32_t(neg ? -n : n));
}

std::string hex_of(const BYTE* p, UINT n) {
  static const char* d = "0123456789ABCDEF";
  std::string s;
  unsigned sum = 0;
  for (UINT i = 0; i < n; ++i) {
    s += d[p[i] >> 4];
    s += d[p[i] & 15];
    sum += p[i];
  }
  s += d[(sum >> 4) & 15];
  s += d[sum & 15];
  return s;
}

int hex_digit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  return -1;
}

}  // namespace

DWORD GetPrivateProfileString(LPCTSTR lpAppName, LPCTSTR lpKeyName, LPCTSTR lpDefault, LPTSTR lpReturnedString,
                              DWORD nSize, LPCTSTR lpFileName) {
  std::string path = ini_path(lpFileName);
  std::lock_guard<std::mutex> g(g_lock);
  const IniFile& f = load(path);
  if (!lpAppName) {
    std::vector<std::string> names;
    for (const Line& l : f.lines) {
      if (l.kind != Kind::Section) continue;
      bool dup = false;
      for (const std::string& n : names) dup = dup || ko::EqualsNoCase(n, l.name);
      if (!dup) names.push_back(l.name);
    }
    return copy_list(names, lpReturnedString, nSize);
  }
  long h = find_section(f, lpAppName);
  if (!lpKeyName) {
    std::vector<std::string> keys;
    if (h >= 0) {
      size_t end = section_end(f, size_t(h));
      for (size_t i = size_t(h) + 1; i < end; ++i) {
        if (f.lines[i].kind == Kind::Key || f.lines[i].kind == Kind::Other) keys.push_back(f.lines[i].name);
      }
    }
    return copy_list(keys, lpReturnedString, nSize);
  }
  long k = h >= 0 ? find_key(f, size_t(h), lpKeyName) : -1;
  if (k >= 0) return copy_value(unquote(f.lines[size_t(k)].value), lpReturnedString, nSize);
  std::string def = lpDefault ? lpDefault : "";
  while (!def.empty() && def.back() == ' ') def.pop_back();
  return copy_value(def, lpReturnedString, nSize);
}

UINT GetPrivateProfileInt(LPCTSTR lpAppName, LPCTSTR lpKeyName, INT nDefault, LPCTSTR lpFileName) {
  if (!lpAppName || !lpKeyName) return UINT(nDefault);
  char buf[256];
  DWORD n = GetPrivateProfileString(lpAppName, lpKeyName, "", buf, sizeof buf, lpFileName);
  if (n == 0) return UINT(nDefault);
  return UINT(parse_int(buf));
}

DWORD GetPrivateProfileSection(LPCTSTR lpAppName, LPTSTR lpReturnedString, DWORD nSize, LPCTSTR lpFileName) {
  if (!lpAppName) return copy_list({}, lpReturnedString, nSize);
  std::string path = ini_path(lpFileName);
  std::lock_guard<std::mutex> g(g_lock);
  const IniFile& f = load(path);
  std::vector<std::string> items;
  long h = find_section(f, lpAppName);
  if (h >= 0) {
    size_t end = section_end(f, size_t(h));
    for (size_t i = size_t(h) + 1; i < end; ++i) {
      const Line& l = f.lines[i];
      if (l.kind == Kind::Key) items.push_back(l.name + "=" + l.value);
      else if (l.kind == Kind::Other) items.push_back(l.name);
    }
  }
  return copy_list(items, lpReturnedString, nSize);
}

DWORD GetPrivateProfileSectionNames(LPTSTR lpszReturnBuffer, DWORD nSize, LPCTSTR lpFileName) {
  return GetPrivateProfileString(nullptr, nullptr, nullptr, lpszReturnBuffer, nSize, lpFileName);
}

BOOL GetPrivateProfileStruct(LPCTSTR lpszSection, LPCTSTR lpszKey, LPVOID lpStruct, UINT uSizeStruct, LPCTSTR szFile) {
  if (!lpszSection || !lpszKey || !lpStruct) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  std::string path = ini_path(szFile);
  std::string v;
  {
    std::lock_guard<std::mutex> g(g_lock);
    const IniFile& f = load(path);
    long h = find_section(f, lpszSection);
    long k = h >= 0 ? find_key(f, size_t(h), lpszKey) : -1;
    if (k < 0) {
      SetLastError(ERROR_FILE_NOT_FOUND);
      return FALSE;
    }
    v = f.lines[size_t(k)].value;
  }
  if (v.size() != (size_t(uSizeStruct) + 1) * 2) {
    SetLastError(ERROR_BAD_LENGTH);
    return FALSE;
  }
  std::vector<BYTE> bytes(uSizeStruct + 1);
  for (size_t i = 0; i < bytes.size(); ++i) {
    int hi = hex_digit(v[2 * i]), lo = hex_digit(v[2 * i + 1]);
    if (hi < 0 || lo < 0) {
      SetLastError(ERROR_INVALID_DATA);
      return FALSE;
    }
    bytes[i] = BYTE(hi * 16 + lo);
  }
  unsigned sum = 0;
  for (UINT i = 0; i < uSizeStruct; ++i) sum += bytes[i];
  if (BYTE(sum) != bytes[uSizeStruct]) {
    SetLastError(ERROR_INVALID_DATA);
    return FALSE;
  }
  std::memcpy(lpStruct, bytes.data(), uSizeStruct);
  return TRUE;
}

BOOL WritePrivateProfileString(LPCTSTR lpAppName, LPCTSTR lpKeyName, LPCTSTR lpString, LPCTSTR lpFileName) {
  if (!lpAppName) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  std::string path = ini_path(lpFileName);
  std::lock_guard<std::mutex> g(g_lock);
  IniFile f = load(path);
  long h = find_section(f, lpAppName);
  if (!lpKeyName) {
    if (h < 0) return TRUE;
    // Every section of that name goes.
    for (long s = h; s >= 0; s = find_section(f, lpAppName)) {
      size_t end = section_end(f, size_t(s));
      f.lines.erase(f.lines.begin() + s, f.lines.begin() + long(end));
    }
    return save(path, f) ? TRUE : FALSE;
  }
  long k = h >= 0 ? find_key(f, size_t(h), lpKeyName) : -1;
  if (!lpString) {
    if (k < 0) return TRUE;
    f.lines.erase(f.lines.begin() + k);
    return save(path, f) ? TRUE : FALSE;
  }
  if (k >= 0) {
    Line& l = f.lines[size_t(k)];
    l = make_line(l.name + "=" + lpString);
  } else if (h >= 0) {
    // After the section's last non-blank line.
    size_t at = section_end(f, size_t(h));
    while (at > size_t(h) + 1 && f.lines[at - 1].kind == Kind::Blank) --at;
    f.lines.insert(f.lines.begin() + long(at), make_line(std::string(lpKeyName) + "=" + lpString));
  } else {
    if (!f.lines.empty() && !f.endsWithEol) f.endsWithEol = true;
    f.lines.push_back(make_line(std::string("[") + lpAppName + "]"));
    f.lines.push_back(make_line(std::string(lpKeyName) + "=" + lpString));
    f.endsWithEol = true;
  }
  return save(path, f) ? TRUE : FALSE;
}

BOOL WritePrivateProfileSection(LPCTSTR lpAppName, LPCTSTR lpString, LPCTSTR lpFileName) {
  if (!lpAppName) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  if (!lpString) return WritePrivateProfileString(lpAppName, nullptr, nullptr, lpFileName);
  std::vector<Line> body;
  for (const char* p = lpString; *p; p += std::strlen(p) + 1) body.push_back(make_line(p));
  std::string path = ini_path(lpFileName);
  std::lock_guard<std::mutex> g(g_lock);
  IniFile f = load(path);
  long h = find_section(f, lpAppName);
  if (h < 0) {
    f.lines.push_back(make_line(std::string("[") + lpAppName + "]"));
    f.lines.insert(f.lines.end(), body.begin(), body.end());
    f.endsWithEol = true;
  } else {
    size_t end = section_end(f, size_t(h));
    // Blank lines that separate it from the next section stay.
    while (end > size_t(h) + 1 && f.lines[end - 1].kind == Kind::Blank) --end;
    f.lines.erase(f.lines.begin() + h + 1, f.lines.begin() + long(end));
    f.lines.insert(f.lines.begin() + h + 1, body.begin(), body.end());
  }
  return save(path, f) ? TRUE : FALSE;
}

BOOL WritePrivateProfileStruct(LPCTSTR lpszSection, LPCTSTR lpszKey, LPVOID lpStruct, UINT uSizeStruct, LPCTSTR szFile) {
  if (!lpszSection || !lpszKey) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  if (!lpStruct) return WritePrivateProfileString(lpszSection, lpszKey, nullptr, szFile);
  std::string hex = hex_of(static_cast<const BYTE*>(lpStruct), uSizeStruct);
  return WritePrivateProfileString(lpszSection, lpszKey, hex.c_str(), szFile);
}

DWORD GetProfileString(LPCTSTR lpAppName, LPCTSTR lpKeyName, LPCTSTR lpDefault, LPTSTR lpReturnedString, DWORD nSize) {
  return GetPrivateProfileString(lpAppName, lpKeyName, lpDefault, lpReturnedString, nSize, "win.ini");
}

UINT GetProfileInt(LPCTSTR lpAppName, LPCTSTR lpKeyName, INT nDefault) {
  return GetPrivateProfileInt(lpAppName, lpKeyName, nDefault, "win.ini");
}

BOOL WriteProfileString(LPCTSTR lpAppName, LPCTSTR lpKeyName, LPCTSTR lpString) {
  return WritePrivateProfileString(lpAppName, lpKeyName, lpString, "win.ini");
}

// ===========================================================================
// The application profile

namespace ko {

AppProfile::AppProfile(LPCTSTR appName) : m_app(appName ? appName : "") {}

void AppProfile::SetAppName(LPCTSTR appName) { m_app = appName ? appName : ""; }

void AppProfile::SetRegistryKey(LPCTSTR company) { m_company = company ? company : ""; }

void AppProfile::SetRegistryKey(UINT companyStringId) {
  CString s;
  s.LoadString(companyStringId);
  m_company = s;
}

LPCTSTR AppProfile::GetProfileName() const {
  if (!m_profileName.IsEmpty()) return m_profileName;
  m_profilePath = m_app + ".INI";
  return m_profilePath;
}

HKEY AppProfile::GetAppRegistryKey() {
  if (m_company.IsEmpty()) return nullptr;
  HKEY software = nullptr, company = nullptr, app = nullptr;
  DWORD disposition;
  if (RegCreateKeyEx(HKEY_CURRENT_USER, "Software", 0, nullptr, REG_OPTION_NON_VOLATILE, KEY_WRITE | KEY_READ, nullptr,
                     &software, &disposition) == ERROR_SUCCESS) {
    if (RegCreateKeyEx(software, m_company, 0, nullptr, REG_OPTION_NON_VOLATILE, KEY_WRITE | KEY_READ, nullptr,
                       &company, &disposition) == ERROR_SUCCESS) {
      RegCreateKeyEx(company, m_app, 0, nullptr, REG_OPTION_NON_VOLATILE, KEY_WRITE | KEY_READ, nullptr, &app,
                     &disposition);
    }
  }
  if (software) RegCloseKey(software);
  if (company) RegCloseKey(company);
  return app;
}

HKEY AppProfile::GetSectionKey(LPCTSTR section) {
  if (!section) return nullptr;
  HKEY app = GetAppRegistryKey();
  if (!app) return nullptr;
  HKEY key = nullptr;
  DWORD disposition;
  RegCreateKeyEx(app, section, 0, nullptr, REG_OPTION_NON_VOLATILE, KEY_WRITE | KEY_READ, nullptr, &key, &disposition);
  RegCloseKey(app);
  return key;
}

UINT AppProfile::GetProfileInt(LPCTSTR section, LPCTSTR entry, int nDefault) {
  if (!section || !entry) return UINT(nDefault);
  if (m_company.IsEmpty()) return GetPrivateProfileInt(section, entry, nDefault, GetProfileName());
  HKEY key = GetSectionKey(section);
  if (!key) return UINT(nDefault);
  DWORD type = 0, value = 0, size = sizeof value;
  LSTATUS r = RegQueryValueEx(key, entry, nullptr, &type, reinterpret_cast<LPBYTE>(&value), &size);
  RegCloseKey(key);
  if (r == ERROR_SUCCESS && type == REG_DWORD && size == sizeof value) return value;
  return UINT(nDefault);
}

CString AppProfile::GetProfileString(LPCTSTR section, LPCTSTR entry, LPCTSTR lpszDefault) {
  CString def = lpszDefault ? lpszDefault : "";
  if (!section || !entry) return def;
  if (m_company.IsEmpty()) {
    std::string buf(4096, '\0');
    for (;;) {
      DWORD n = GetPrivateProfileString(section, entry, def, buf.data(), DWORD(buf.size()), GetProfileName());
      if (n + 1 < buf.size()) return CString(buf.substr(0, n));
      buf.resize(buf.size() * 2);
    }
  }
  HKEY key = GetSectionKey(section);
  if (!key) return def;
  DWORD type = 0, size = 0;
  CString result = def;
  if (RegQueryValueEx(key, entry, nullptr, &type, nullptr, &size) == ERROR_SUCCESS && type == REG_SZ) {
    std::string data(size, '\0');
    if (RegQueryValueEx(key, entry, nullptr, &type, reinterpret_cast<LPBYTE>(data.data()), &size) == ERROR_SUCCESS) {
      data.resize(size);
      size_t nul = data.find('\0');
      result = data.substr(0, nul);
    }
  }
  RegCloseKey(key);
  return result;
}

BOOL AppProfile::GetProfileBinary(LPCTSTR section, LPCTSTR entry, BYTE** ppData, UINT* pBytes) {
  if (!ppData || !pBytes) return FALSE;
  *ppData = nullptr;
  *pBytes = 0;
  if (!section || !entry) return FALSE;
  if (m_company.IsEmpty()) {
    CString text = GetProfileString(section, entry, nullptr);
    if (text.IsEmpty()) return FALSE;
    const std::string& s = text.str();
    UINT n = UINT(s.size() / 2);
    *ppData = new BYTE[n];
    for (UINT i = 0; i < n; ++i) {
      (*ppData)[i] = BYTE(((s[2 * i + 1] - 'A') << 4) + (s[2 * i] - 'A'));
    }
    *pBytes = n;
    return TRUE;
  }
  HKEY key = GetSectionKey(section);
  if (!key) return FALSE;
  DWORD type = 0, size = 0;
  BOOL ok = FALSE;
  if (RegQueryValueEx(key, entry, nullptr, &type, nullptr, &size) == ERROR_SUCCESS && type == REG_BINARY) {
    *ppData = new BYTE[size ? size : 1];
    if (RegQueryValueEx(key, entry, nullptr, &type, *ppData, &size) == ERROR_SUCCESS) {
      *pBytes = size;
      ok = TRUE;
    } else {
      delete[] *ppData;
      *ppData = nullptr;
    }
  }
  RegCloseKey(key);
  return ok;
}

BOOL AppProfile::WriteProfileInt(LPCTSTR section, LPCTSTR entry, int nValue) {
  if (!section || !entry) return FALSE;
  if (m_company.IsEmpty()) {
    char buf[16];
    std::snprintf(buf, sizeof buf, "%d", nValue);
    return WritePrivateProfileString(section, entry, buf, GetProfileName());
  }
  HKEY key = GetSectionKey(section);
  if (!key) return FALSE;
  DWORD v = DWORD(nValue);
  LSTATUS r = RegSetValueEx(key, entry, 0, REG_DWORD, reinterpret_cast<const BYTE*>(&v), sizeof v);
  RegCloseKey(key);
  return r == ERROR_SUCCESS;
}

BOOL AppProfile::WriteProfileString(LPCTSTR section, LPCTSTR entry, LPCTSTR lpszValue) {
  if (!section) return FALSE;
  if (m_company.IsEmpty()) return WritePrivateProfileString(section, entry, lpszValue, GetProfileName());
  if (!entry) {
    // The whole section goes.
    HKEY app = GetAppRegistryKey();
    if (!app) return FALSE;
    LSTATUS r = RegDeleteTree(app, section);
    RegCloseKey(app);
    return r == ERROR_SUCCESS || r == ERROR_FILE_NOT_FOUND;
  }
  HKEY key = GetSectionKey(section);
  if (!key) return FALSE;
  LSTATUS r;
  if (!lpszValue) {
    r = RegDeleteValue(key, entry);
    if (r == ERROR_FILE_NOT_FOUND) r = ERROR_SUCCESS;
  } else {
    r = RegSetValueEx(key, entry, 0, REG_SZ, reinterpret_cast<const BYTE*>(lpszValue), DWORD(std::strlen(lpszValue) + 1));
  }
  RegCloseKey(key);
  return r == ERROR_SUCCESS;
}

BOOL AppProfile::WriteProfileBinary(LPCTSTR section, LPCTSTR entry, LPBYTE pData, UINT nBytes) {
  if (!section || !entry) return FALSE;
  if (m_company.IsEmpty()) {
    std::string s(size_t(nBytes) * 2, '\0');
    for (UINT i = 0; i < nBytes; ++i) {
      s[2 * i] = char((pData[i] & 0x0F) + 'A');
      s[2 * i + 1] = char(((pData[i] >> 4) & 0x0F) + 'A');
    }
    return WritePrivateProfileString(section, entry, s.c_str(), GetProfileName());
  }
  HKEY key = GetSectionKey(section);
  if (!key) return FALSE;
  LSTATUS r = RegSetValueEx(key, entry, 0, REG_BINARY, pData, nBytes);
  RegCloseKey(key);
  return r == ERROR_SUCCESS;
}

}  // namespace ko

namespace ko {

bool ReadProfileValue(LPCTSTR file, LPCTSTR section, LPCTSTR entry, std::string& out) {
  auto read = [&](LPCTSTR def) {
    std::string buf(256, '\0');
    for (;;) {
      DWORD n = GetPrivateProfileString(section, entry, def, buf.data(), DWORD(buf.size()), file);
      if (n + 1 < buf.size()) return buf.substr(0, n);
      buf.resize(buf.size() * 2);
    }
  };
  std::string a = read("0");
  if (a != "0") {
    out = a;
    return true;
  }
  // A stored "0" reads the same with any default; a missing entry does not.
  if (read("1") == "1") return false;
  out = a;
  return true;
}

bool ParseProfileDword(const std::string& s, DWORD& v) {
  if (s.empty() || s[0] == '-' || s[0] == '+' || s[0] == ' ') return false;
  char* end = nullptr;
  errno = 0;
  unsigned long long n = std::strtoull(s.c_str(), &end, 10);
  if (!end || *end || errno == ERANGE || n > 0xFFFFFFFFull) return false;
  v = DWORD(n);
  return true;
}

}  // namespace ko
