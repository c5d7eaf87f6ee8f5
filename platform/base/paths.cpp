#include "base/paths.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <system_error>
#include <vector>

namespace fs = std::filesystem;

namespace ko {
namespace {

bool is_sep(char c) { return c == '/' || c == '\\'; }

char fold(char c) { return (c >= 'A' && c <= 'Z') ? char(c - 'A' + 'a') : c; }

bool has_drive(std::string_view p) {
  return p.size() >= 2 && p[1] == ':' && ((p[0] >= 'A' && p[0] <= 'Z') || (p[0] >= 'a' && p[0] <= 'z'));
}

bool exists_nofollow(const std::string& p) {
  struct stat st;
  return ::lstat(p.c_str(), &st) == 0;
}

bool exists(const std::string& p) {
  struct stat st;
  return ::stat(p.c_str(), &st) == 0;
}

// Length of the UTF-8 sequence that starts with byte c (1 for stray bytes).
size_t utf8_len(unsigned char c) {
  if (c >= 0xF0 && c < 0xF8) return 4;
  if (c >= 0xE0) return c < 0xF0 ? 3 : 1;
  if (c >= 0xC0) return 2;
  return 1;
}

bool match_here(std::string_view s, std::string_view p) {
  // Iterative '*' matching with one back-track point.
  size_t si = 0, pi = 0, starP = std::string_view::npos, starS = 0;
  while (si < s.size()) {
    if (pi < p.size() && p[pi] == '*') {
      starP = pi++;
      starS = si;
    } else if (pi < p.size() && p[pi] == '?') {
      si += std::min(utf8_len((unsigned char)s[si]), s.size() - si);
      ++pi;
    } else if (pi < p.size() && fold(p[pi]) == fold(s[si])) {
      ++si;
      ++pi;
    } else if (starP != std::string_view::npos) {
      pi = starP + 1;
      starS += utf8_len((unsigned char)s[starS]);
      if (starS > s.size()) return false;
      si = starS;
    } else {
      return false;
    }
  }
  while (pi < p.size() && p[pi] == '*') ++pi;
  return pi == p.size();
}

std::string env(const char* name) {
  const char* v = std::getenv(name);
  return v ? std::string(v) : std::string();
}

// A folder we may use for private files: a real folder (no link) owned by
// us; its mode is tightened to 0700.
bool private_folder(const std::string& path) {
  if (::mkdir(path.c_str(), 0700) != 0 && errno != EEXIST) return false;
  struct stat st;
  if (::lstat(path.c_str(), &st) != 0) return false;
  if (!S_ISDIR(st.st_mode) || st.st_uid != ::getuid()) return false;
  if ((st.st_mode & 0777) != 0700 && ::chmod(path.c_str(), 0700) != 0) return false;
  return true;
}

bool copy_missing(const fs::path& from, const fs::path& to) {
  std::error_code ec;
  if (!CreateFolders(to.string())) return false;
  bool ok = true;
  for (fs::directory_iterator it(from, ec), end; !ec && it != end; it.increment(ec)) {
    const fs::path src = it->path();
    fs::path dst = ResolveCaseInsensitive((to / src.filename()).string());
    fs::file_status st = it->symlink_status(ec);
    if (ec) {
      ok = false;
      continue;
    }
    if (fs::is_directory(st)) {
      ok = copy_missing(src, dst) && ok;
    } else if (fs::is_regular_file(st)) {
      if (exists_nofollow(dst.string())) continue;
      if (!fs::copy_file(src, dst, fs::copy_options::skip_existing, ec)) {
        ok = false;
        continue;
      }
      fs::permissions(dst, fs::perms::owner_read | fs::perms::owner_write, fs::perm_options::add, ec);
    }
  }
  return ok && !ec;
}

}  // namespace

std::string NativeSeparators(std::string_view path) {
  std::string s(path);
  for (char& c : s)
    if (c == '\\') c = '/';
  return s;
}

bool IsAbsolutePath(std::string_view path) {
  return (!path.empty() && is_sep(path[0])) || (has_drive(path) && path.size() > 2 && is_sep(path[2]));
}

std::string NormalizePath(std::string_view path) {
  if (path.empty()) return std::string();
  std::string prefix;
  size_t i = 0;
  if (is_sep(path[0])) {
    prefix = "/";
  } else if (has_drive(path)) {
    prefix = std::string(path.substr(0, 2));
    i = 2;
    if (path.size() > 2 && is_sep(path[2])) prefix += '/';
  }
  const bool rooted = !prefix.empty() && prefix.back() == '/';
  std::vector<std::string_view> parts;
  while (i < path.size()) {
    while (i < path.size() && is_sep(path[i])) ++i;
    size_t j = i;
    while (j < path.size() && !is_sep(path[j])) ++j;
    std::string_view part = path.substr(i, j - i);
    i = j;
    if (part.empty() || part == ".") continue;
    if (part == "..") {
      if (!parts.empty() && parts.back() != "..") {
        parts.pop_back();
      } else if (!rooted) {
        parts.push_back(part);
      }
      continue;
    }
    parts.push_back(part);
  }
  std::string out = prefix;
  for (size_t k = 0; k < parts.size(); ++k) {
    if (k) out += '/';
    out += parts[k];
  }
  if (out.empty()) out = ".";
  return out;
}

std::string JoinPath(std::string_view folder, std::string_view name) {
  if (IsAbsolutePath(name) || folder.empty()) return NormalizePath(name);
  std::string s(folder);
  s += '/';
  s += name;
  return NormalizePath(s);
}

bool EqualsNoCase(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i)
    if (fold(a[i]) != fold(b[i])) return false;
  return true;
}

std::string HomeFolder() {
  std::string home = env("KO_HOME");
  if (home.empty()) {
    std::string data = env("XDG_DATA_HOME");
    if (data.empty()) {
      std::string user = env("HOME");
      if (user.empty()) user = "/tmp";
      data = user + "/.local/share";
    }
    home = data + "/ko";
  }
  home = NormalizePath(home);
  CreateFolders(home);
  return home;
}

std::string RuntimeFolder() {
  std::string xdg = env("XDG_RUNTIME_DIR");
  if (!xdg.empty()) {
    struct stat st;
    if (::stat(xdg.c_str(), &st) == 0 && S_ISDIR(st.st_mode) && st.st_uid == ::getuid()) {
      std::string dir = NormalizePath(xdg + "/ko");
      if (private_folder(dir)) return dir;
    }
  }
  std::string dir = "/tmp/ko-" + std::to_string(::getuid());
  if (private_folder(dir)) return dir;
  SetLastError(ERROR_ACCESS_DENIED);
  return std::string();
}

std::string TempFolder() {
  std::string t = env("TMPDIR");
  if (t.empty()) t = "/tmp";
  return NormalizePath(t);
}

std::string ResolveCaseInsensitive(std::string_view path) {
  std::string norm = NormalizePath(path);
  if (norm.empty() || exists_nofollow(norm)) return norm;
  std::string cur;
  size_t i = 0;
  if (norm[0] == '/') {
    cur = "/";
    i = 1;
  }
  bool lost = false;
  while (i <= norm.size()) {
    size_t j = norm.find('/', i);
    if (j == std::string::npos) j = norm.size();
    std::string part = norm.substr(i, j - i);
    i = j + 1;
    if (part.empty()) continue;
    std::string base = cur.empty() ? std::string(".") : cur;
    std::string joined = cur.empty() ? part : (cur.back() == '/' ? cur + part : cur + "/" + part);
    if (!lost && part != ".." && !exists_nofollow(joined)) {
      std::string found;
      if (DIR* d = ::opendir(base.c_str())) {
        while (dirent* e = ::readdir(d)) {
          if (EqualsNoCase(e->d_name, part)) {
            // Several names may differ only in case: take the smallest for a
            // stable answer.
            if (found.empty() || std::strcmp(e->d_name, found.c_str()) < 0) found = e->d_name;
          }
        }
        ::closedir(d);
      }
      if (found.empty()) {
        lost = true;
      } else {
        joined = cur.empty() ? found : (cur.back() == '/' ? cur + found : cur + "/" + found);
      }
    }
    cur = joined;
  }
  return cur;
}

std::string HostPath(std::string_view path) { return ResolveCaseInsensitive(path); }

bool SafeJoin(std::string_view base, std::string_view relative, std::string* out) {
  if (out) out->clear();
  if (relative.empty() || base.empty()) return false;
  if (relative.find('\0') != std::string_view::npos || base.find('\0') != std::string_view::npos) return false;
  if (IsAbsolutePath(relative) || has_drive(relative)) return false;
  // Climbing above `base` on the way counts as leaving it, even when the
  // name comes back in.
  const std::string rel = NormalizePath(relative);
  if (rel == ".." || rel.rfind("../", 0) == 0) return false;
  const std::string root = NormalizePath(base);
  const std::string joined = JoinPath(root, rel);
  const std::string rootSlash = root == "/" ? root : root + "/";
  if (joined.size() <= rootSlash.size() || joined.compare(0, rootSlash.size(), rootSlash) != 0) return false;
  // The existing part of the result must not lead out through a link.
  std::error_code ec;
  fs::path realRoot = fs::weakly_canonical(root, ec);
  if (ec) return false;
  fs::path realJoined = fs::weakly_canonical(joined, ec);
  if (ec) return false;
  const std::string rr = realRoot.string();
  const std::string rj = realJoined.string();
  const std::string rrSlash = rr == "/" ? rr : rr + "/";
  if (rj.size() <= rrSlash.size() || rj.compare(0, rrSlash.size(), rrSlash) != 0) return false;
  if (out) *out = joined;
  return true;
}

bool CopyMissingDefaults(std::string_view fromFolder, std::string_view toFolder) {
  std::error_code ec;
  fs::path from = HostPath(fromFolder);
  if (!fs::is_directory(from, ec)) return false;
  return copy_missing(from, fs::path(HostPath(toFolder)));
}

bool CreateFolders(std::string_view path) {
  std::string p = NormalizePath(path);
  if (p.empty()) return false;
  std::error_code ec;
  fs::create_directories(p, ec);
  return fs::is_directory(p, ec);
}

bool WildcardMatch(std::string_view name, std::string_view pattern) {
  if (pattern == "*" || pattern == "*.*") return true;
  if (!pattern.empty() && pattern.back() == '.' && name.find('.') == std::string_view::npos &&
      match_here(name, pattern.substr(0, pattern.size() - 1)))
    return true;
  // "name*.*" also finds names without an extension, as the file search does.
  if (pattern.size() >= 2 && pattern.substr(pattern.size() - 2) == ".*" && name.find('.') == std::string_view::npos &&
      match_here(name, pattern.substr(0, pattern.size() - 2)))
    return true;
  return match_here(name, pattern);
}

}  // namespace ko

namespace {

bool is_sep(char c) { return c == '/' || c == '\\'; }

bool store(LPTSTR dest, const std::string& s) {
  if (s.size() >= MAX_PATH) return false;
  std::memcpy(dest, s.c_str(), s.size() + 1);
  return true;
}

// Canonical form for the buffer functions: like NormalizePath, but a
// trailing separator of the input survives, as shlwapi keeps it.
std::string canonical(std::string_view s) {
  if (s.empty()) return std::string();
  std::string out = ko::NormalizePath(s);
  if (is_sep(s.back()) && out != "/" && !(out.size() == 3 && out[1] == ':') && out != ".") out += '/';
  return out;
}

}  // namespace

BOOL PathFileExists(LPCTSTR path) {
  if (!path || !*path) return FALSE;
  return ko::exists(ko::HostPath(path)) ? TRUE : FALSE;
}

BOOL PathIsDirectory(LPCTSTR path) {
  if (!path || !*path) return FALSE;
  struct stat st;
  // Windows answers FILE_ATTRIBUTE_DIRECTORY (0x10) for a folder.
  return ::stat(ko::HostPath(path).c_str(), &st) == 0 && S_ISDIR(st.st_mode) ? 0x10 : FALSE;
}

BOOL PathRemoveFileSpec(LPTSTR path) {
  if (!path || !*path) return FALSE;
  for (char* p = path; *p; ++p)
    if (*p == '\\') *p = '/';
  char* last = std::strrchr(path, '/');
  if (!last) {
    // A bare name (or "C:name") loses everything after any drive.
    char* keep = (path[0] && path[1] == ':') ? path + 2 : path;
    if (*keep == 0) return FALSE;
    *keep = 0;
    return TRUE;
  }
  char* cut = last;
  if (last == path) cut = path + 1;                          // "/x" -> "/"
  else if (last == path + 2 && path[1] == ':') cut = last + 1;  // "C:/x" -> "C:/"
  if (*cut == 0) return FALSE;
  *cut = 0;
  return TRUE;
}

LPTSTR PathFindFileName(LPCTSTR path) {
  if (!path) return nullptr;
  const char* name = path;
  for (const char* p = path; *p; ++p) {
    // A trailing separator does not start a new (empty) name.
    if (is_sep(*p) && p[1] && !is_sep(p[1])) name = p + 1;
  }
  return const_cast<LPTSTR>(name);
}

LPTSTR PathFindExtension(LPCTSTR path) {
  if (!path) return nullptr;
  const char* dot = nullptr;
  const char* p = path;
  for (; *p; ++p) {
    if (is_sep(*p) || *p == ' ') dot = nullptr;
    else if (*p == '.') dot = p;
  }
  return const_cast<LPTSTR>(dot ? dot : p);
}

void PathRemoveExtension(LPTSTR path) {
  if (!path) return;
  *PathFindExtension(path) = 0;
}

BOOL PathRenameExtension(LPTSTR path, LPCTSTR ext) {
  if (!path || !ext) return FALSE;
  char* dot = PathFindExtension(path);
  size_t base = size_t(dot - path);
  size_t len = std::strlen(ext);
  if (base + len >= MAX_PATH) return FALSE;
  std::memcpy(dot, ext, len + 1);
  return TRUE;
}

LPTSTR PathCombine(LPTSTR dest, LPCTSTR dir, LPCTSTR file) {
  if (!dest || (!dir && !file)) return nullptr;
  std::string d = dir ? dir : "";
  std::string f = file ? file : "";
  std::string joined;
  if (f.empty()) joined = d;
  else if (d.empty() || ko::IsAbsolutePath(f)) joined = f;
  else joined = d + "/" + f;
  std::string out = canonical(joined);
  if (!store(dest, out)) {
    dest[0] = 0;
    return nullptr;
  }
  return dest;
}

BOOL PathAppend(LPTSTR path, LPCTSTR more) {
  if (!path || !more) return FALSE;
  // Leading separators of `more` do not make it absolute here.
  while (is_sep(*more)) ++more;
  std::string d = path;
  std::string joined = d.empty() ? std::string(more) : (*more ? d + "/" + more : d);
  std::string out = canonical(joined);
  return store(path, out) ? TRUE : FALSE;
}

LPTSTR PathAddBackslash(LPTSTR path) {
  if (!path) return nullptr;
  size_t len = std::strlen(path);
  if (len && is_sep(path[len - 1])) return path + len;
  if (len + 1 >= MAX_PATH) return nullptr;
  if (len == 0) return path;
  path[len] = '/';
  path[len + 1] = 0;
  return path + len + 1;
}

LPTSTR PathRemoveBackslash(LPTSTR path) {
  if (!path) return nullptr;
  size_t len = std::strlen(path);
  if (len == 0) return path;
  if (is_sep(path[len - 1]) && !PathIsRoot(path)) {
    path[len - 1] = 0;
    return path + len - 1;
  }
  return path + len - (is_sep(path[len - 1]) ? 1 : 0);
}

BOOL PathIsRelative(LPCTSTR path) {
  if (!path) return TRUE;
  return ko::IsAbsolutePath(path) || (path[0] && path[1] == ':') ? FALSE : TRUE;
}

void PathStripPath(LPTSTR path) {
  if (!path) return;
  char* name = PathFindFileName(path);
  if (name != path) std::memmove(path, name, std::strlen(name) + 1);
}

BOOL PathCanonicalize(LPTSTR dest, LPCTSTR src) {
  if (!dest || !src) return FALSE;
  std::string out = canonical(src);
  if (!store(dest, out)) {
    dest[0] = 0;
    return FALSE;
  }
  return TRUE;
}

BOOL PathIsRoot(LPCTSTR path) {
  if (!path || !*path) return FALSE;
  if (is_sep(path[0]) && path[1] == 0) return TRUE;
  if (path[0] && path[1] == ':' && is_sep(path[2]) && path[3] == 0) return TRUE;
  return FALSE;
}

BOOL PathMatchSpec(LPCTSTR file, LPCTSTR spec) {
  if (!file || !spec) return FALSE;
  std::string_view all(spec);
  size_t i = 0;
  while (i <= all.size()) {
    size_t j = all.find(';', i);
    if (j == std::string_view::npos) j = all.size();
    std::string_view one = all.substr(i, j - i);
    while (!one.empty() && one.front() == ' ') one.remove_prefix(1);
    while (!one.empty() && one.back() == ' ') one.remove_suffix(1);
    if (!one.empty() && ko::WildcardMatch(file, one)) return TRUE;
    i = j + 1;
  }
  return FALSE;
}
