// The cookie store of InternetSetCookie and InternetGetCookie (see
// wininet.h).
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <mutex>
#include <sstream>
#include <string>
#include <vector>

#include "base/paths.h"
#include "net/wininet.h"

namespace {

struct Cookie {
  std::string name;
  std::string value;
  std::string domain;  // lower case, without a leading '.'
  bool hostOnly = true;
  std::string path = "/";
  bool secure = false;
  bool httpOnly = false;
  long long expires = 0;  // seconds since 1970; 0: a session cookie
};

struct Store {
  std::mutex lock;
  bool loaded = false;
  std::string file;
  std::vector<Cookie> cookies;
};

Store& TheStore() {
  static Store* s = new Store;
  return *s;
}

std::string Lower(std::string s) {
  for (char& c : s) c = char(std::tolower(static_cast<unsigned char>(c)));
  return s;
}

std::string Trim(const std::string& s) {
  size_t a = s.find_first_not_of(" \t");
  if (a == std::string::npos) return std::string();
  size_t b = s.find_last_not_of(" \t");
  return s.substr(a, b - a + 1);
}

struct UrlParts {
  bool secure = false;
  std::string host;
  std::string path = "/";
};

bool ParseUrl(const char* url, UrlParts& out) {
  if (!url) return false;
  std::string u = url;
  size_t colon = u.find("://");
  if (colon == std::string::npos) return false;
  std::string scheme = Lower(u.substr(0, colon));
  if (scheme != "http" && scheme != "https") return false;
  out.secure = scheme == "https";
  std::string rest = u.substr(colon + 3);
  size_t slash = rest.find_first_of("/?#");
  std::string authority = rest.substr(0, slash);
  size_t at = authority.rfind('@');
  if (at != std::string::npos) authority = authority.substr(at + 1);
  if (!authority.empty() && authority.front() == '[') {
    size_t end = authority.find(']');
    authority = authority.substr(0, end == std::string::npos ? authority.size() : end + 1);
  } else {
    authority = authority.substr(0, authority.find(':'));
  }
  out.host = Lower(authority);
  if (out.host.empty()) return false;
  if (slash != std::string::npos && rest[slash] == '/') {
    std::string p = rest.substr(slash);
    out.path = p.substr(0, p.find_first_of("?#"));
  }
  return true;
}

// The cookie's default path: the URL's path up to its last '/'.
std::string DefaultPath(const std::string& path) {
  size_t slash = path.rfind('/');
  if (slash == std::string::npos || slash == 0) return "/";
  return path.substr(0, slash);
}

bool DomainMatches(const Cookie& c, const std::string& host) {
  if (c.hostOnly) return host == c.domain;
  if (host == c.domain) return true;
  return host.size() > c.domain.size() && host.compare(host.size() - c.domain.size(), c.domain.size(), c.domain) == 0 &&
         host[host.size() - c.domain.size() - 1] == '.';
}

bool PathMatches(const Cookie& c, const std::string& path) {
  if (path == c.path) return true;
  if (path.compare(0, c.path.size(), c.path) != 0) return false;
  return c.path.back() == '/' || path[c.path.size()] == '/';
}

std::string StoreFile() { return (std::filesystem::path(ko::HomeFolder()) / "Cookies" / "cookies.txt").string(); }

// Lines: name TAB value TAB domain TAB hostOnly TAB path TAB secure TAB
// httpOnly TAB expires. Names and values never hold tabs or line breaks.
void Load(Store& s) {
  if (s.loaded) return;
  s.loaded = true;
  s.file = StoreFile();
  std::ifstream in(s.file);
  std::string line;
  long long now = std::time(nullptr);
  while (std::getline(in, line)) {
    std::vector<std::string> f;
    std::stringstream ss(line);
    std::string part;
    while (std::getline(ss, part, '\t')) f.push_back(part);
    if (f.size() != 8) continue;
    Cookie c;
    c.name = f[0];
    c.value = f[1];
    c.domain = f[2];
    c.hostOnly = f[3] == "1";
    c.path = f[4].empty() ? "/" : f[4];
    c.secure = f[5] == "1";
    c.httpOnly = f[6] == "1";
    c.expires = std::atoll(f[7].c_str());
    if (c.expires > now) s.cookies.push_back(c);
  }
}

// Writes the persistent cookies to a file only the user may read.
void Save(Store& s) {
  std::filesystem::path file(s.file);
  std::error_code ec;
  std::filesystem::create_directories(file.parent_path(), ec);
  ::chmod(file.parent_path().c_str(), 0700);
  std::string tmp = s.file + ".tmp";
  FILE* f = nullptr;
  int fd = ::open(tmp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
  if (fd >= 0) f = ::fdopen(fd, "w");
  if (!f) {
    if (fd >= 0) ::close(fd);
    return;
  }
  for (const Cookie& c : s.cookies) {
    if (c.expires == 0) continue;
    std::fprintf(f, "%s\t%s\t%s\t%d\t%s\t%d\t%d\t%lld\n", c.name.c_str(), c.value.c_str(), c.domain.c_str(),
                 c.hostOnly ? 1 : 0, c.path.c_str(), c.secure ? 1 : 0, c.httpOnly ? 1 : 0, c.expires);
  }
  bool ok = std::fflush(f) == 0;
  std::fclose(f);
  if (ok) std::rename(tmp.c_str(), s.file.c_str());
  else ::unlink(tmp.c_str());
}

bool Clean(const std::string& s) {
  for (char c : s)
    if (c == '\t' || c == '\r' || c == '\n' || c == '\0') return false;
  return true;
}

// An HTTP date ("Thu, 17 Dec 2026 02:00:00 GMT"); 0 when it does not read.
long long ParseHttpDate(const std::string& text) {
  struct tm tm = {};
  const char* forms[] = {"%a, %d %b %Y %H:%M:%S", "%a, %d-%b-%Y %H:%M:%S", "%A, %d-%b-%y %H:%M:%S"};
  for (const char* form : forms) {
    std::memset(&tm, 0, sizeof tm);
    if (strptime(text.c_str(), form, &tm)) return timegm(&tm);
  }
  return 0;
}

}  // namespace

BOOL InternetSetCookieA(LPCSTR url, LPCSTR name, LPCSTR data) {
  UrlParts u;
  if (!ParseUrl(url, u) || !data) {
    SetLastError(ERROR_INTERNET_INVALID_URL);
    return FALSE;
  }
  std::string text = data;
  std::vector<std::string> parts;
  {
    std::stringstream ss(text);
    std::string p;
    while (std::getline(ss, p, ';')) parts.push_back(p);
  }
  if (parts.empty()) parts.push_back(std::string());
  Cookie c;
  if (name && *name) {
    c.name = Trim(name);
    c.value = Trim(parts[0]);
  } else {
    size_t eq = parts[0].find('=');
    if (eq == std::string::npos) {
      c.value = Trim(parts[0]);
    } else {
      c.name = Trim(parts[0].substr(0, eq));
      c.value = Trim(parts[0].substr(eq + 1));
    }
  }
  c.domain = u.host;
  c.path = DefaultPath(u.path);
  bool expiresGiven = false;
  for (size_t i = 1; i < parts.size(); ++i) {
    std::string attr = Trim(parts[i]);
    size_t eq = attr.find('=');
    std::string key = Lower(Trim(attr.substr(0, eq)));
    std::string value = eq == std::string::npos ? std::string() : Trim(attr.substr(eq + 1));
    if (key == "expires") {
      c.expires = ParseHttpDate(value);
      expiresGiven = true;
    } else if (key == "max-age") {
      c.expires = std::time(nullptr) + std::atoll(value.c_str());
      expiresGiven = true;
    } else if (key == "path" && !value.empty() && value[0] == '/') {
      c.path = value;
    } else if (key == "domain" && !value.empty()) {
      std::string d = Lower(value[0] == '.' ? value.substr(1) : value);
      // Only the host itself or a domain above it.
      Cookie probe;
      probe.domain = d;
      probe.hostOnly = false;
      if (!DomainMatches(probe, u.host)) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
      }
      c.domain = d;
      c.hostOnly = false;
    } else if (key == "secure") {
      c.secure = true;
    } else if (key == "httponly") {
      c.httpOnly = true;
    }
  }
  if (!Clean(c.name) || !Clean(c.value)) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  bool remove = expiresGiven && c.expires <= std::time(nullptr);
  Store& s = TheStore();
  std::lock_guard<std::mutex> lock(s.lock);
  Load(s);
  bool persistent = c.expires != 0;
  for (auto it = s.cookies.begin(); it != s.cookies.end(); ++it) {
    if (it->name == c.name && it->domain == c.domain && it->path == c.path) {
      persistent = persistent || it->expires != 0;
      s.cookies.erase(it);
      break;
    }
  }
  if (!remove) s.cookies.push_back(c);
  if (persistent) Save(s);
  return TRUE;
}

BOOL InternetGetCookieA(LPCSTR url, LPCSTR name, LPSTR data, LPDWORD size) {
  UrlParts u;
  if (!ParseUrl(url, u) || !size) {
    SetLastError(ERROR_INTERNET_INVALID_URL);
    return FALSE;
  }
  std::string text = ko::CookieHeaderFor(url);
  if (name && *name) {
    std::string only;
    std::stringstream ss(text);
    std::string p;
    while (std::getline(ss, p, ';')) {
      std::string t = Trim(p);
      if (t.compare(0, std::strlen(name) + 1, std::string(name) + "=") == 0 || t == name)
        only += (only.empty() ? "" : "; ") + t;
    }
    text = only;
  }
  if (text.empty()) {
    SetLastError(ERROR_NO_MORE_ITEMS);
    return FALSE;
  }
  DWORD need = DWORD(text.size() + 1);
  if (!data || *size < need) {
    *size = need;
    SetLastError(ERROR_INSUFFICIENT_BUFFER);
    return data ? FALSE : TRUE;
  }
  std::memcpy(data, text.c_str(), need);
  *size = need - 1;
  return TRUE;
}

namespace ko {

std::string CookieHeaderFor(const std::string& url) {
  UrlParts u;
  if (!ParseUrl(url.c_str(), u)) return std::string();
  Store& s = TheStore();
  std::lock_guard<std::mutex> lock(s.lock);
  Load(s);
  long long now = std::time(nullptr);
  std::vector<const Cookie*> hits;
  for (const Cookie& c : s.cookies) {
    if (c.expires != 0 && c.expires <= now) continue;
    if (c.secure && !u.secure) continue;
    if (!DomainMatches(c, u.host) || !PathMatches(c, u.path)) continue;
    hits.push_back(&c);
  }
  // Longer paths first, as browsers send them.
  std::stable_sort(hits.begin(), hits.end(), [](const Cookie* a, const Cookie* b) { return a->path.size() > b->path.size(); });
  std::string out;
  for (const Cookie* c : hits) {
    if (!out.empty()) out += "; ";
    out += c->name.empty() ? c->value : c->name + "=" + c->value;
  }
  return out;
}

void ForgetSessionCookies() {
  Store& s = TheStore();
  std::lock_guard<std::mutex> lock(s.lock);
  s.cookies.clear();
  s.loaded = false;
}

}  // namespace ko
