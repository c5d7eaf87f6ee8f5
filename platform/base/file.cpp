#include "base/file.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/time.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <map>
#include <mutex>
#include <utility>

#include "base/clock.h"
#include "base/cp950.h"
#include "base/paths.h"

#ifndef ERROR_GEN_FAILURE
#define ERROR_GEN_FAILURE 31L
#endif
#ifndef ERROR_BUFFER_OVERFLOW
#define ERROR_BUFFER_OVERFLOW 111L
#endif

// ===========================================================================
// Exceptions

IMPLEMENT_DYNAMIC(CException, CObject)
IMPLEMENT_DYNAMIC(CMemoryException, CException)
IMPLEMENT_DYNAMIC(CInvalidArgException, CException)
IMPLEMENT_DYNAMIC(CNotSupportedException, CException)
IMPLEMENT_DYNAMIC(CFileException, CException)
IMPLEMENT_DYNAMIC(CArchiveException, CException)

namespace {

BOOL copy_message(const std::string& text, LPTSTR out, UINT size, UINT* help) {
  if (help) *help = 0;
  if (!out || size == 0) return FALSE;
  utf8_copy(out, size, text);
  return TRUE;
}

std::string name_or(const CString& name, const char* unnamed) {
  return name.IsEmpty() ? std::string(unnamed) : name.str();
}

}  // namespace

void CException::Delete() {
  if (m_bAutoDelete) delete this;
}

BOOL CException::GetErrorMessage(LPTSTR lpszError, UINT nMaxError, UINT* pnHelpContext) const {
  if (pnHelpContext) *pnHelpContext = 0;
  if (lpszError && nMaxError) lpszError[0] = 0;
  return FALSE;
}

BOOL CMemoryException::GetErrorMessage(LPTSTR lpszError, UINT nMaxError, UINT* pnHelpContext) const {
  return copy_message("Out of memory.", lpszError, nMaxError, pnHelpContext);
}

BOOL CInvalidArgException::GetErrorMessage(LPTSTR lpszError, UINT nMaxError, UINT* pnHelpContext) const {
  return copy_message("Encountered an improper argument.", lpszError, nMaxError, pnHelpContext);
}

BOOL CNotSupportedException::GetErrorMessage(LPTSTR lpszError, UINT nMaxError, UINT* pnHelpContext) const {
  return copy_message("Attempted an unsupported operation.", lpszError, nMaxError, pnHelpContext);
}

BOOL CFileException::GetErrorMessage(LPTSTR lpszError, UINT nMaxError, UINT* pnHelpContext) const {
  const std::string f = name_or(m_strFileName, "an unnamed file");
  std::string text;
  switch (m_cause) {
    case none: text = "No error occurred."; break;
    case fileNotFound: text = f + " was not found."; break;
    case badPath: text = "All or part of the path " + f + " is not valid."; break;
    case tooManyOpenFiles: text = f + " could not be opened because there are too many open files."; break;
    case accessDenied: text = "Access to " + f + " was denied."; break;
    case invalidFile: text = "An invalid file handle was associated with " + f + "."; break;
    case removeCurrentDir: text = f + " could not be removed because it is the current directory."; break;
    case directoryFull: text = f + " could not be created because the directory is full."; break;
    case badSeek: text = "Seek failed on " + f + "."; break;
    case hardIO: text = "A hardware I/O error was reported while accessing " + f + "."; break;
    case sharingViolation: text = "A sharing violation occurred while accessing " + f + "."; break;
    case lockViolation: text = "A locking violation occurred while accessing " + f + "."; break;
    case diskFull: text = "Disk full while accessing " + f + "."; break;
    case endOfFile: text = "An attempt was made to access " + f + " past its end."; break;
    default: text = "An unexpected error occurred while accessing " + f + "."; break;
  }
  return copy_message(text, lpszError, nMaxError, pnHelpContext);
}

BOOL CArchiveException::GetErrorMessage(LPTSTR lpszError, UINT nMaxError, UINT* pnHelpContext) const {
  const std::string f = name_or(m_strFileName, "an unnamed file");
  std::string text;
  switch (m_cause) {
    case none: text = "No error occurred."; break;
    case readOnly: text = "Tried to write to " + f + ", which is open for reading."; break;
    case endOfFile: text = "An attempt was made to read past the end of " + f + "."; break;
    case writeOnly: text = "Tried to read from " + f + ", which is open for writing."; break;
    case badIndex: case badClass: case badSchema:
      text = "An unexpected format was found while reading " + f + ".";
      break;
    default: text = "An unexpected error occurred while reading " + f + "."; break;
  }
  return copy_message(text, lpszError, nMaxError, pnHelpContext);
}

int CFileException::OsErrorToException(LONG lOsError) {
  switch (lOsError) {
    case NO_ERROR: return none;
    case ERROR_FILE_NOT_FOUND: return fileNotFound;
    case ERROR_PATH_NOT_FOUND: return badPath;
    case ERROR_TOO_MANY_OPEN_FILES: return tooManyOpenFiles;
    case ERROR_ACCESS_DENIED: return accessDenied;
    case ERROR_INVALID_HANDLE: return fileNotFound;
    case ERROR_CURRENT_DIRECTORY: return removeCurrentDir;
    case ERROR_NOT_SAME_DEVICE: return badPath;
    case ERROR_NO_MORE_FILES: return fileNotFound;
    case ERROR_WRITE_PROTECT: return accessDenied;
    case ERROR_SHARING_VIOLATION: return sharingViolation;
    case ERROR_LOCK_VIOLATION: return lockViolation;
    case ERROR_DISK_FULL: return diskFull;
    case ERROR_HANDLE_EOF: return endOfFile;
    case ERROR_FILE_EXISTS: return accessDenied;
    case ERROR_ALREADY_EXISTS: return accessDenied;
    case ERROR_NEGATIVE_SEEK: return badSeek;
    case ERROR_BAD_PATHNAME: return badPath;
    case ERROR_INVALID_NAME: return badPath;
    case ERROR_FILENAME_EXCED_RANGE: return badPath;
    case ERROR_DIRECTORY: return badPath;
    default: return genericException;
  }
}

int CFileException::ErrnoToException(int nErrno) {
  switch (nErrno) {
    case 0: return none;
    case EPERM: case EACCES: case EROFS: case EISDIR: case EEXIST: return accessDenied;
    case ENOENT: return fileNotFound;
    case ENOTDIR: case ENAMETOOLONG: case EXDEV: return badPath;
    case EMFILE: case ENFILE: return tooManyOpenFiles;
    case EBADF: return invalidFile;
    case ENOSPC: return diskFull;
    case EIO: return hardIO;
    case EDEADLK: return lockViolation;
    default: return genericException;
  }
}

void PASCAL CFileException::ThrowOsError(LONG lOsError, LPCTSTR lpszFileName) {
  if (lOsError != 0) AfxThrowFileException(OsErrorToException(lOsError), lOsError, lpszFileName);
}

void PASCAL CFileException::ThrowErrno(int nErrno, LPCTSTR lpszFileName) {
  if (nErrno != 0) AfxThrowFileException(ErrnoToException(nErrno), nErrno, lpszFileName);
}

void AfxThrowMemoryException() { throw new CMemoryException; }
void AfxThrowInvalidArgException() { throw new CInvalidArgException; }
void AfxThrowNotSupportedException() { throw new CNotSupportedException; }
void AfxThrowFileException(int cause, LONG lOsError, LPCTSTR lpszFileName) {
  throw new CFileException(cause, lOsError, lpszFileName);
}
void AfxThrowArchiveException(int cause, LPCTSTR lpszArchiveName) {
  throw new CArchiveException(cause, lpszArchiveName);
}

// ===========================================================================
// Helpers over the file system

namespace ko {
namespace {

bool parent_exists(const std::string& path) {
  std::string::size_type slash = path.find_last_of('/');
  std::string parent = slash == std::string::npos ? "." : (slash == 0 ? "/" : path.substr(0, slash));
  struct stat st;
  return ::stat(parent.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

// errno to a last error; ENOENT tells a missing file from a missing folder.
DWORD fail_errno(int err, const std::string& path = std::string()) {
  DWORD code = SetLastErrorFromErrno(err);
  if (err == ENOENT && !path.empty() && !parent_exists(path)) {
    code = ERROR_PATH_NOT_FOUND;
    SetLastError(code);
  }
  return code;
}

bool is_read_only(const struct stat& st) { return (st.st_mode & S_IWUSR) == 0; }

std::string base_name(const std::string& path) {
  std::string::size_type slash = path.find_last_of('/');
  return slash == std::string::npos ? path : path.substr(slash + 1);
}

std::string parent_of(const std::string& path) {
  std::string::size_type slash = path.find_last_of('/');
  if (slash == std::string::npos) return ".";
  if (slash == 0) return "/";
  return path.substr(0, slash);
}

std::string absolute(const std::string& path) {
  std::string norm = NormalizePath(path);
  if (norm.empty() || norm[0] == '/') return norm;
  char cwd[4096];
  if (!::getcwd(cwd, sizeof cwd)) return norm;
  return JoinPath(cwd, norm);
}

DWORD attributes_of(const std::string& name, const struct stat& st) {
  DWORD a = 0;
  if (S_ISDIR(st.st_mode)) a |= FILE_ATTRIBUTE_DIRECTORY;
  if (is_read_only(st)) a |= FILE_ATTRIBUTE_READONLY;
  if (!name.empty() && name[0] == '.' && name != "." && name != "..") a |= FILE_ATTRIBUTE_HIDDEN;
  if (!S_ISDIR(st.st_mode) && !S_ISREG(st.st_mode)) a |= FILE_ATTRIBUTE_DEVICE;
  if (a == 0) a = FILE_ATTRIBUTE_NORMAL;
  return a;
}

struct FileTimes {
  FILETIME creation, access, write;
};

FileTimes times_of(const std::string& path, const struct stat& st, int fd = -1) {
  FileTimes t;
  t.access = UnixToFileTime(st.st_atim.tv_sec, st.st_atim.tv_nsec);
  t.write = UnixToFileTime(st.st_mtim.tv_sec, st.st_mtim.tv_nsec);
  t.creation = UnixToFileTime(st.st_ctim.tv_sec, st.st_ctim.tv_nsec);
  struct statx sx;
  int rc = fd >= 0 ? ::statx(fd, "", AT_EMPTY_PATH, STATX_BTIME, &sx)
                   : ::statx(AT_FDCWD, path.c_str(), 0, STATX_BTIME, &sx);
  if (rc == 0 && (sx.stx_mask & STATX_BTIME)) t.creation = UnixToFileTime(sx.stx_btime.tv_sec, sx.stx_btime.tv_nsec);
  return t;
}

void fill_find_data(WIN32_FIND_DATA* fd, const std::string& name, const struct stat& st, const std::string& path) {
  std::memset(fd, 0, sizeof *fd);
  fd->dwFileAttributes = attributes_of(name, st);
  FileTimes t = times_of(path, st);
  fd->ftCreationTime = t.creation;
  fd->ftLastAccessTime = t.access;
  fd->ftLastWriteTime = t.write;
  if (!S_ISDIR(st.st_mode)) {
    uint64_t size = uint64_t(st.st_size);
    fd->nFileSizeHigh = DWORD(size >> 32);
    fd->nFileSizeLow = DWORD(size);
  }
  utf8_copy(fd->cFileName, MAX_PATH, name);
}

bool has_wildcard(const std::string& s) { return s.find_first_of("*?") != std::string::npos; }

// Copies one regular file: contents, mode and times. `dst` is replaced.
DWORD copy_regular(const std::string& src, const std::string& dst) {
  int in = ::open(src.c_str(), O_RDONLY | O_CLOEXEC);
  if (in < 0) return fail_errno(errno, src);
  struct stat st;
  ::fstat(in, &st);
  int out = ::open(dst.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
  if (out < 0) {
    int e = errno;
    ::close(in);
    return fail_errno(e, dst);
  }
  char buf[65536];
  DWORD result = NO_ERROR;
  for (;;) {
    ssize_t n = ::read(in, buf, sizeof buf);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) {
      result = SetLastErrorFromErrno(errno);
      break;
    }
    if (n == 0) break;
    if (!WriteAll(out, buf, size_t(n))) {
      result = SetLastErrorFromErrno(errno);
      break;
    }
  }
  struct timespec ts[2] = {st.st_atim, st.st_mtim};
  ::futimens(out, ts);
  ::fchmod(out, st.st_mode & 07777);
  ::close(out);
  ::close(in);
  if (result != NO_ERROR) {
    ::unlink(dst.c_str());
    SetLastError(result);
  }
  return result;
}

// ---------------------------------------------------------------------------
// Open files and their share modes.

class FileObject;

struct ShareTable {
  std::mutex lock;
  std::multimap<std::pair<dev_t, ino_t>, FileObject*> open;
};

ShareTable& Shares() {
  static ShareTable* t = new ShareTable;
  return *t;
}

bool wants_read(DWORD access) { return access & (GENERIC_READ | GENERIC_ALL | 0x0001u); }
bool wants_write(DWORD access) { return access & (GENERIC_WRITE | GENERIC_ALL | 0x0002u | 0x0004u); }

class FileObject : public KernelObject {
 public:
  FileObject(int fd, std::string path, DWORD access, DWORD share, bool deleteOnClose, const struct stat& st)
      : m_fd(fd), m_path(std::move(path)), m_access(access), m_share(share), m_deleteOnClose(deleteOnClose),
        m_key(st.st_dev, st.st_ino) {}
  ~FileObject() override { Release(); }

  const char* Kind() const override { return "file"; }

  BOOL Read(void* buffer, DWORD size, DWORD* read) override {
    if (read) *read = 0;
    if (!wants_read(m_access)) {
      SetLastError(ERROR_ACCESS_DENIED);
      return FALSE;
    }
    DWORD total = 0;
    while (total < size) {
      ssize_t n = ::read(m_fd, static_cast<char*>(buffer) + total, size - total);
      if (n < 0 && errno == EINTR) continue;
      if (n < 0) {
        if (read) *read = total;
        SetLastErrorFromErrno(errno);
        return FALSE;
      }
      if (n == 0) break;
      total += DWORD(n);
    }
    if (read) *read = total;
    return TRUE;
  }

  BOOL Write(const void* buffer, DWORD size, DWORD* written) override {
    if (written) *written = 0;
    if (!wants_write(m_access)) {
      SetLastError(ERROR_ACCESS_DENIED);
      return FALSE;
    }
    DWORD total = 0;
    while (total < size) {
      ssize_t n = ::write(m_fd, static_cast<const char*>(buffer) + total, size - total);
      if (n < 0 && errno == EINTR) continue;
      if (n < 0) {
        if (written) *written = total;
        SetLastErrorFromErrno(errno);
        return FALSE;
      }
      total += DWORD(n);
    }
    if (written) *written = total;
    return TRUE;
  }

  BOOL Flush() override {
    if (::fdatasync(m_fd) != 0 && errno != EINVAL) {
      SetLastErrorFromErrno(errno);
      return FALSE;
    }
    return TRUE;
  }

  void OnClose() override { Release(); }

  int fd() const { return m_fd; }
  int ChildDescriptor() const override { return m_fd; }
  const std::string& path() const { return m_path; }
  DWORD access() const { return m_access; }
  DWORD share() const { return m_share; }
  const std::pair<dev_t, ino_t>& key() const { return m_key; }

 private:
  void Release() {
    if (m_fd < 0) return;
    {
      ShareTable& t = Shares();
      std::lock_guard<std::mutex> g(t.lock);
      auto range = t.open.equal_range(m_key);
      for (auto it = range.first; it != range.second; ++it) {
        if (it->second == this) {
          t.open.erase(it);
          break;
        }
      }
    }
    if (m_deleteOnClose) ::unlink(m_path.c_str());
    ::close(m_fd);
    m_fd = -1;
  }

  int m_fd;
  std::string m_path;
  DWORD m_access;
  DWORD m_share;
  bool m_deleteOnClose;
  std::pair<dev_t, ino_t> m_key;
};

// Checks a new open against the open handles of the same file and records
// it. False (ERROR_SHARING_VIOLATION) when either side denies the other.
bool admit(FileObject* obj) {
  ShareTable& t = Shares();
  std::lock_guard<std::mutex> g(t.lock);
  auto range = t.open.equal_range(obj->key());
  for (auto it = range.first; it != range.second; ++it) {
    const FileObject* other = it->second;
    bool clash = (wants_read(obj->access()) && !(other->share() & FILE_SHARE_READ)) ||
                 (wants_write(obj->access()) && !(other->share() & FILE_SHARE_WRITE)) ||
                 (wants_read(other->access()) && !(obj->share() & FILE_SHARE_READ)) ||
                 (wants_write(other->access()) && !(obj->share() & FILE_SHARE_WRITE));
    if (clash) {
      SetLastError(ERROR_SHARING_VIOLATION);
      return false;
    }
  }
  t.open.emplace(obj->key(), obj);
  return true;
}

struct HandlerTable {
  std::mutex lock;
  std::vector<std::pair<std::string, CreateFileHandler>> handlers;
};

HandlerTable& Handlers() {
  static HandlerTable* t = new HandlerTable;
  return *t;
}

bool starts_with_no_case(const std::string& s, const std::string& prefix) {
  return s.size() >= prefix.size() && EqualsNoCase(std::string_view(s).substr(0, prefix.size()), prefix);
}

// ---------------------------------------------------------------------------
// Find handles.

class FindObject : public KernelObject {
 public:
  const char* Kind() const override { return "find"; }
  std::vector<WIN32_FIND_DATA> entries;
  size_t next = 0;
};

bool less_no_case(const std::string& a, const std::string& b) {
  size_t n = std::min(a.size(), b.size());
  for (size_t i = 0; i < n; ++i) {
    unsigned char x = (unsigned char)a[i], y = (unsigned char)b[i];
    if (x >= 'a' && x <= 'z') x = x - 'a' + 'A';
    if (y >= 'a' && y <= 'z') y = y - 'a' + 'A';
    if (x != y) return x < y;
  }
  if (a.size() != b.size()) return a.size() < b.size();
  return a < b;
}

// Lists the matches of a pattern ("dir/*.txt" or an exact name).
DWORD find_matches(const std::string& pattern, bool filesOnly, std::vector<std::pair<std::string, WIN32_FIND_DATA>>* out) {
  std::string norm = NativeSeparators(pattern);
  if (norm.empty() || norm.back() == '/') return ERROR_FILE_NOT_FOUND;
  std::string::size_type slash = norm.find_last_of('/');
  std::string folder = slash == std::string::npos ? std::string(".") : (slash == 0 ? "/" : norm.substr(0, slash));
  std::string spec = slash == std::string::npos ? norm : norm.substr(slash + 1);
  std::string dir = HostPath(folder);
  if (!has_wildcard(spec)) {
    std::string full = HostPath(NormalizePath(norm));
    struct stat st;
    if (::stat(full.c_str(), &st) != 0 && ::lstat(full.c_str(), &st) != 0) {
      return parent_exists(full) ? ERROR_FILE_NOT_FOUND : ERROR_PATH_NOT_FOUND;
    }
    if (filesOnly && S_ISDIR(st.st_mode)) return ERROR_FILE_NOT_FOUND;
    WIN32_FIND_DATA fd;
    fill_find_data(&fd, base_name(full), st, full);
    out->emplace_back(full, fd);
    return NO_ERROR;
  }
  DIR* d = ::opendir(dir.c_str());
  if (!d) return errno == ENOENT || errno == ENOTDIR ? ERROR_PATH_NOT_FOUND : SetLastErrorFromErrno(errno);
  std::vector<std::string> names;
  while (dirent* e = ::readdir(d)) names.emplace_back(e->d_name);
  ::closedir(d);
  std::vector<std::string> dots, rest;
  for (const std::string& n : names) {
    if (n == "." || n == "..") {
      if (dir != "/" && !filesOnly) dots.push_back(n);
    } else {
      rest.push_back(n);
    }
  }
  std::sort(dots.begin(), dots.end());
  std::sort(rest.begin(), rest.end(), less_no_case);
  dots.insert(dots.end(), rest.begin(), rest.end());
  for (const std::string& n : dots) {
    if (!WildcardMatch(n, spec)) continue;
    std::string full = dir == "/" ? "/" + n : dir + "/" + n;
    struct stat st;
    if (::stat(full.c_str(), &st) != 0 && ::lstat(full.c_str(), &st) != 0) continue;
    if (filesOnly && S_ISDIR(st.st_mode)) continue;
    WIN32_FIND_DATA fd;
    fill_find_data(&fd, n, st, full);
    out->emplace_back(n == "." || n == ".." ? dir + "/" + n : full, fd);
  }
  return out->empty() ? ERROR_FILE_NOT_FOUND : NO_ERROR;
}

}  // namespace

void RegisterCreateFileHandler(const std::string& prefix, CreateFileHandler fn) {
  HandlerTable& t = Handlers();
  std::lock_guard<std::mutex> g(t.lock);
  std::string key = NativeSeparators(prefix);
  for (auto& h : t.handlers) {
    if (EqualsNoCase(h.first, key)) {
      h.second = std::move(fn);
      return;
    }
  }
  t.handlers.emplace_back(key, std::move(fn));
}

void UnregisterCreateFileHandler(const std::string& prefix) {
  HandlerTable& t = Handlers();
  std::lock_guard<std::mutex> g(t.lock);
  std::string key = NativeSeparators(prefix);
  t.handlers.erase(std::remove_if(t.handlers.begin(), t.handlers.end(),
                                  [&](const auto& h) { return EqualsNoCase(h.first, key); }),
                   t.handlers.end());
}

FILETIME UnixToFileTime(int64_t seconds, int64_t nanoseconds) {
  uint64_t v = uint64_t(seconds + 11644473600LL) * 10000000ULL + uint64_t(nanoseconds / 100);
  FILETIME ft;
  ft.dwLowDateTime = DWORD(v);
  ft.dwHighDateTime = DWORD(v >> 32);
  return ft;
}

int64_t FileTimeToUnix(const FILETIME& ft, int64_t* nanoseconds) {
  uint64_t v = (uint64_t(ft.dwHighDateTime) << 32) | ft.dwLowDateTime;
  if (nanoseconds) *nanoseconds = int64_t(v % 10000000ULL) * 100;
  return int64_t(v / 10000000ULL) - 11644473600LL;
}

bool WriteAll(int fd, const void* data, size_t size) {
  const char* p = static_cast<const char*>(data);
  for (size_t off = 0; off < size;) {
    ssize_t n = ::write(fd, p + off, size - off);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) return false;
    off += size_t(n);
  }
  return true;
}

DWORD SetLastErrorFromErrno(int err) {
  DWORD code;
  switch (err) {
    case 0: code = NO_ERROR; break;
    case ENOENT: code = ERROR_FILE_NOT_FOUND; break;
    case ENOTDIR: code = ERROR_PATH_NOT_FOUND; break;
    case EACCES: case EPERM: case EISDIR: case EROFS: code = ERROR_ACCESS_DENIED; break;
    case EEXIST: code = ERROR_FILE_EXISTS; break;
    case ENOTEMPTY: code = ERROR_DIR_NOT_EMPTY; break;
    case ENOSPC: case EDQUOT: code = ERROR_DISK_FULL; break;
    case EMFILE: case ENFILE: code = ERROR_TOO_MANY_OPEN_FILES; break;
    case EXDEV: code = ERROR_NOT_SAME_DEVICE; break;
    case ENAMETOOLONG: code = ERROR_FILENAME_EXCED_RANGE; break;
    case EINVAL: code = ERROR_INVALID_PARAMETER; break;
    case EBADF: code = ERROR_INVALID_HANDLE; break;
    case EBUSY: code = ERROR_SHARING_VIOLATION; break;
    case ENOMEM: code = ERROR_NOT_ENOUGH_MEMORY; break;
    case ESPIPE: code = ERROR_INVALID_FUNCTION; break;
    default: code = ERROR_GEN_FAILURE; break;
  }
  SetLastError(code);
  return code;
}

}  // namespace ko

using ko::FileObject;

// ===========================================================================
// Win32 file functions

HANDLE CreateFile(LPCTSTR lpFileName, DWORD dwDesiredAccess, DWORD dwShareMode, LPSECURITY_ATTRIBUTES,
                  DWORD dwCreationDisposition, DWORD dwFlagsAndAttributes, HANDLE) {
  if (!lpFileName || !*lpFileName) {
    SetLastError(ERROR_PATH_NOT_FOUND);
    return INVALID_HANDLE_VALUE;
  }
  const std::string given = lpFileName;
  {
    const std::string native = ko::NativeSeparators(given);
    ko::CreateFileHandler handler;
    {
      auto& t = ko::Handlers();
      std::lock_guard<std::mutex> g(t.lock);
      for (auto& h : t.handlers) {
        if (ko::starts_with_no_case(native, h.first)) {
          handler = h.second;
          break;
        }
      }
    }
    if (handler) {
      return handler(ko::CreateFileRequest{given, dwDesiredAccess, dwShareMode, dwCreationDisposition,
                                           dwFlagsAndAttributes});
    }
  }

  const std::string path = ko::HostPath(given);
  const bool wantWrite = ko::wants_write(dwDesiredAccess);
  const bool wantRead = ko::wants_read(dwDesiredAccess);
  int oflags = O_CLOEXEC;
  oflags |= wantWrite ? (wantRead ? O_RDWR : O_WRONLY) : O_RDONLY;
  switch (dwCreationDisposition) {
    case CREATE_NEW: oflags |= O_CREAT | O_EXCL; break;
    case CREATE_ALWAYS: case OPEN_ALWAYS: oflags |= O_CREAT; break;
    case OPEN_EXISTING: break;
    case TRUNCATE_EXISTING:
      if (!wantWrite) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return INVALID_HANDLE_VALUE;
      }
      break;
    default: SetLastError(ERROR_INVALID_PARAMETER); return INVALID_HANDLE_VALUE;
  }

  struct stat before;
  const bool existed = ::stat(path.c_str(), &before) == 0;
  if (existed && S_ISDIR(before.st_mode)) {
    SetLastError(dwCreationDisposition == CREATE_NEW ? ERROR_FILE_EXISTS : ERROR_ACCESS_DENIED);
    return INVALID_HANDLE_VALUE;
  }
  if (existed && dwCreationDisposition == CREATE_NEW) {
    SetLastError(ERROR_FILE_EXISTS);
    return INVALID_HANDLE_VALUE;
  }
  // Read-only files refuse writers, even when we could write them anyway.
  if (existed && ko::is_read_only(before) &&
      (wantWrite || dwCreationDisposition == CREATE_ALWAYS || dwCreationDisposition == TRUNCATE_EXISTING)) {
    SetLastError(ERROR_ACCESS_DENIED);
    return INVALID_HANDLE_VALUE;
  }
  mode_t mode = (dwFlagsAndAttributes & FILE_ATTRIBUTE_READONLY) ? 0444 : 0666;
  int fd = ::open(path.c_str(), oflags, mode);
  if (fd < 0) {
    ko::fail_errno(errno, path);
    if (GetLastError() == ERROR_FILE_EXISTS && dwCreationDisposition != CREATE_NEW) SetLastError(ERROR_ACCESS_DENIED);
    return INVALID_HANDLE_VALUE;
  }
  struct stat st;
  ::fstat(fd, &st);
  auto obj = std::make_shared<FileObject>(fd, path, dwDesiredAccess, dwShareMode,
                                          (dwFlagsAndAttributes & FILE_FLAG_DELETE_ON_CLOSE) != 0, st);
  if (!ko::admit(obj.get())) {
    DWORD err = GetLastError();
    obj.reset();
    // A file made just now by this call goes away again.
    if (!existed) ::unlink(path.c_str());
    SetLastError(err);
    return INVALID_HANDLE_VALUE;
  }
  if (existed && (dwCreationDisposition == CREATE_ALWAYS || dwCreationDisposition == TRUNCATE_EXISTING)) {
    // A reader made with CREATE_ALWAYS truncates through the name.
    if (::ftruncate(fd, 0) != 0 && ::truncate(path.c_str(), 0) != 0) {
      ko::SetLastErrorFromErrno(errno);
      return INVALID_HANDLE_VALUE;
    }
  }
  HANDLE h = ko::RegisterHandle(std::move(obj));
  SetLastError(existed && (dwCreationDisposition == CREATE_ALWAYS || dwCreationDisposition == OPEN_ALWAYS)
                   ? ERROR_ALREADY_EXISTS
                   : NO_ERROR);
  return h;
}

namespace {

std::shared_ptr<FileObject> file_of(HANDLE h) {
  auto f = ko::LookupHandleAs<FileObject>(h);
  if (!f) SetLastError(ERROR_INVALID_HANDLE);
  return f;
}

bool seek(HANDLE h, int64_t distance, DWORD method, int64_t* result) {
  auto f = file_of(h);
  if (!f) return false;
  int whence = method == FILE_BEGIN ? SEEK_SET : method == FILE_CURRENT ? SEEK_CUR : method == FILE_END ? SEEK_END : -1;
  if (whence < 0) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return false;
  }
  off_t base = whence == SEEK_SET ? 0 : whence == SEEK_CUR ? ::lseek(f->fd(), 0, SEEK_CUR) : ::lseek(f->fd(), 0, SEEK_END);
  if (base < 0) {
    ko::SetLastErrorFromErrno(errno);
    return false;
  }
  if (int64_t(base) + distance < 0) {
    SetLastError(ERROR_NEGATIVE_SEEK);
    return false;
  }
  off_t pos = ::lseek(f->fd(), off_t(int64_t(base) + distance), SEEK_SET);
  if (pos < 0) {
    ko::SetLastErrorFromErrno(errno);
    return false;
  }
  if (result) *result = pos;
  return true;
}

}  // namespace

DWORD SetFilePointer(HANDLE hFile, LONG lDistanceToMove, PLONG lpDistanceToMoveHigh, DWORD dwMoveMethod) {
  int64_t distance = lpDistanceToMoveHigh ? int64_t((uint64_t(uint32_t(*lpDistanceToMoveHigh)) << 32) | uint32_t(lDistanceToMove))
                                          : int64_t(lDistanceToMove);
  int64_t pos = 0;
  if (!seek(hFile, distance, dwMoveMethod, &pos)) return INVALID_SET_FILE_POINTER;
  if (lpDistanceToMoveHigh) *lpDistanceToMoveHigh = LONG(pos >> 32);
  SetLastError(NO_ERROR);
  return DWORD(pos);
}

BOOL SetFilePointerEx(HANDLE hFile, LARGE_INTEGER liDistanceToMove, PLARGE_INTEGER lpNewFilePointer, DWORD dwMoveMethod) {
  int64_t pos = 0;
  if (!seek(hFile, liDistanceToMove.QuadPart, dwMoveMethod, &pos)) return FALSE;
  if (lpNewFilePointer) lpNewFilePointer->QuadPart = pos;
  return TRUE;
}

DWORD GetFileSize(HANDLE hFile, LPDWORD lpFileSizeHigh) {
  LARGE_INTEGER size;
  if (!GetFileSizeEx(hFile, &size)) return INVALID_FILE_SIZE;
  if (lpFileSizeHigh) *lpFileSizeHigh = DWORD(uint64_t(size.QuadPart) >> 32);
  SetLastError(NO_ERROR);
  return DWORD(size.QuadPart);
}

BOOL GetFileSizeEx(HANDLE hFile, PLARGE_INTEGER lpFileSize) {
  auto f = file_of(hFile);
  if (!f) return FALSE;
  struct stat st;
  if (::fstat(f->fd(), &st) != 0) {
    ko::SetLastErrorFromErrno(errno);
    return FALSE;
  }
  if (lpFileSize) lpFileSize->QuadPart = st.st_size;
  return TRUE;
}

BOOL SetEndOfFile(HANDLE hFile) {
  auto f = file_of(hFile);
  if (!f) return FALSE;
  if (!ko::wants_write(f->access())) {
    SetLastError(ERROR_ACCESS_DENIED);
    return FALSE;
  }
  off_t pos = ::lseek(f->fd(), 0, SEEK_CUR);
  if (pos < 0 || ::ftruncate(f->fd(), pos) != 0) {
    ko::SetLastErrorFromErrno(errno);
    return FALSE;
  }
  return TRUE;
}

BOOL GetFileTime(HANDLE hFile, LPFILETIME lpCreationTime, LPFILETIME lpLastAccessTime, LPFILETIME lpLastWriteTime) {
  auto f = file_of(hFile);
  if (!f) return FALSE;
  struct stat st;
  if (::fstat(f->fd(), &st) != 0) {
    ko::SetLastErrorFromErrno(errno);
    return FALSE;
  }
  ko::FileTimes t = ko::times_of(f->path(), st, f->fd());
  if (lpCreationTime) *lpCreationTime = t.creation;
  if (lpLastAccessTime) *lpLastAccessTime = t.access;
  if (lpLastWriteTime) *lpLastWriteTime = t.write;
  return TRUE;
}

BOOL SetFileTime(HANDLE hFile, const FILETIME*, const FILETIME* lpLastAccessTime, const FILETIME* lpLastWriteTime) {
  auto f = file_of(hFile);
  if (!f) return FALSE;
  struct timespec ts[2];
  ts[0].tv_nsec = UTIME_OMIT;
  ts[1].tv_nsec = UTIME_OMIT;
  ts[0].tv_sec = ts[1].tv_sec = 0;
  if (lpLastAccessTime) {
    int64_t ns = 0;
    ts[0].tv_sec = ko::FileTimeToUnix(*lpLastAccessTime, &ns);
    ts[0].tv_nsec = long(ns);
  }
  if (lpLastWriteTime) {
    int64_t ns = 0;
    ts[1].tv_sec = ko::FileTimeToUnix(*lpLastWriteTime, &ns);
    ts[1].tv_nsec = long(ns);
  }
  if (::futimens(f->fd(), ts) != 0) {
    ko::SetLastErrorFromErrno(errno);
    return FALSE;
  }
  return TRUE;
}

BOOL CopyFile(LPCTSTR lpExistingFileName, LPCTSTR lpNewFileName, BOOL bFailIfExists) {
  if (!lpExistingFileName || !lpNewFileName) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  std::string src = ko::HostPath(lpExistingFileName);
  std::string dst = ko::HostPath(lpNewFileName);
  struct stat s, d;
  if (::stat(src.c_str(), &s) != 0) {
    ko::fail_errno(errno, src);
    return FALSE;
  }
  if (S_ISDIR(s.st_mode)) {
    SetLastError(ERROR_ACCESS_DENIED);
    return FALSE;
  }
  if (::stat(dst.c_str(), &d) == 0) {
    if (s.st_dev == d.st_dev && s.st_ino == d.st_ino) {
      SetLastError(ERROR_SHARING_VIOLATION);
      return FALSE;
    }
    if (bFailIfExists) {
      SetLastError(ERROR_FILE_EXISTS);
      return FALSE;
    }
    if (S_ISDIR(d.st_mode) || ko::is_read_only(d)) {
      SetLastError(ERROR_ACCESS_DENIED);
      return FALSE;
    }
  }
  return ko::copy_regular(src, dst) == NO_ERROR ? TRUE : FALSE;
}

BOOL MoveFileEx(LPCTSTR lpExistingFileName, LPCTSTR lpNewFileName, DWORD dwFlags) {
  if (!lpExistingFileName || !lpNewFileName) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  if (dwFlags & MOVEFILE_DELAY_UNTIL_REBOOT) {
    SetLastError(ERROR_NOT_SUPPORTED);
    return FALSE;
  }
  std::string src = ko::HostPath(lpExistingFileName);
  std::string dst = ko::HostPath(lpNewFileName);
  struct stat s, d;
  if (::lstat(src.c_str(), &s) != 0) {
    ko::fail_errno(errno, src);
    return FALSE;
  }
  if (::lstat(dst.c_str(), &d) == 0) {
    if (s.st_dev == d.st_dev && s.st_ino == d.st_ino) {
      // Only the letter case changes: rename to the name as given.
      dst = ko::NormalizePath(lpNewFileName);
      if (::rename(src.c_str(), dst.c_str()) != 0) {
        ko::fail_errno(errno, dst);
        return FALSE;
      }
      return TRUE;
    }
    if (!(dwFlags & MOVEFILE_REPLACE_EXISTING)) {
      SetLastError(ERROR_ALREADY_EXISTS);
      return FALSE;
    }
    if (S_ISDIR(d.st_mode) || S_ISDIR(s.st_mode) || ko::is_read_only(d)) {
      SetLastError(ERROR_ACCESS_DENIED);
      return FALSE;
    }
  }
  if (::rename(src.c_str(), dst.c_str()) == 0) return TRUE;
  if (errno != EXDEV) {
    ko::fail_errno(errno, dst);
    return FALSE;
  }
  // Across file systems only files move, and only when copying is allowed.
  if (S_ISDIR(s.st_mode) || !(dwFlags & MOVEFILE_COPY_ALLOWED)) {
    SetLastError(ERROR_NOT_SAME_DEVICE);
    return FALSE;
  }
  if (ko::copy_regular(src, dst) != NO_ERROR) return FALSE;
  if (::unlink(src.c_str()) != 0) {
    ko::fail_errno(errno, src);
    return FALSE;
  }
  return TRUE;
}

BOOL MoveFile(LPCTSTR lpExistingFileName, LPCTSTR lpNewFileName) {
  return MoveFileEx(lpExistingFileName, lpNewFileName, MOVEFILE_COPY_ALLOWED);
}

BOOL DeleteFile(LPCTSTR lpFileName) {
  if (!lpFileName || !*lpFileName) {
    SetLastError(ERROR_PATH_NOT_FOUND);
    return FALSE;
  }
  std::string path = ko::HostPath(lpFileName);
  struct stat st;
  if (::lstat(path.c_str(), &st) != 0) {
    ko::fail_errno(errno, path);
    return FALSE;
  }
  if (S_ISDIR(st.st_mode) || (S_ISREG(st.st_mode) && ko::is_read_only(st))) {
    SetLastError(ERROR_ACCESS_DENIED);
    return FALSE;
  }
  if (::unlink(path.c_str()) != 0) {
    ko::fail_errno(errno, path);
    return FALSE;
  }
  return TRUE;
}

BOOL CreateDirectory(LPCTSTR lpPathName, LPSECURITY_ATTRIBUTES) {
  if (!lpPathName || !*lpPathName) {
    SetLastError(ERROR_PATH_NOT_FOUND);
    return FALSE;
  }
  std::string path = ko::HostPath(lpPathName);
  if (::mkdir(path.c_str(), 0777) != 0) {
    int e = errno;
    if (e == EEXIST) SetLastError(ERROR_ALREADY_EXISTS);
    else if (e == ENOENT) SetLastError(ERROR_PATH_NOT_FOUND);
    else ko::fail_errno(e, path);
    return FALSE;
  }
  return TRUE;
}

BOOL RemoveDirectory(LPCTSTR lpPathName) {
  if (!lpPathName || !*lpPathName) {
    SetLastError(ERROR_PATH_NOT_FOUND);
    return FALSE;
  }
  std::string path = ko::HostPath(lpPathName);
  struct stat st;
  if (::lstat(path.c_str(), &st) == 0 && !S_ISDIR(st.st_mode)) {
    SetLastError(ERROR_DIRECTORY);
    return FALSE;
  }
  if (::rmdir(path.c_str()) != 0) {
    int e = errno;
    if (e == EEXIST) e = ENOTEMPTY;
    if (e == EINVAL || e == EBUSY) {
      SetLastError(ERROR_CURRENT_DIRECTORY);
      return FALSE;
    }
    ko::fail_errno(e, path);
    return FALSE;
  }
  return TRUE;
}

int SHCreateDirectoryEx(HWND, LPCTSTR pszPath, const SECURITY_ATTRIBUTES*) {
  if (!pszPath || !*pszPath) return ERROR_BAD_PATHNAME;
  if (!ko::IsAbsolutePath(pszPath)) return ERROR_BAD_PATHNAME;
  std::string path = ko::HostPath(pszPath);
  struct stat st;
  if (::stat(path.c_str(), &st) == 0) return S_ISDIR(st.st_mode) ? ERROR_ALREADY_EXISTS : ERROR_FILE_EXISTS;
  std::string cur;
  size_t i = 0;
  if (path[0] == '/') {
    cur = "";
    i = 1;
  }
  while (i <= path.size()) {
    size_t j = path.find('/', i);
    if (j == std::string::npos) j = path.size();
    cur += "/" + path.substr(i, j - i);
    i = j + 1;
    if (::mkdir(cur.c_str(), 0777) != 0 && errno != EEXIST) return int(ko::fail_errno(errno, cur));
    if (::stat(cur.c_str(), &st) != 0 || !S_ISDIR(st.st_mode)) return ERROR_PATH_NOT_FOUND;
  }
  return ERROR_SUCCESS;
}

int SHCreateDirectory(HWND hwnd, LPCTSTR pszPath) { return SHCreateDirectoryEx(hwnd, pszPath, nullptr); }

DWORD GetFileAttributes(LPCTSTR lpFileName) {
  if (!lpFileName || !*lpFileName) {
    SetLastError(ERROR_PATH_NOT_FOUND);
    return INVALID_FILE_ATTRIBUTES;
  }
  std::string path = ko::HostPath(lpFileName);
  struct stat st;
  if (::stat(path.c_str(), &st) != 0) {
    ko::fail_errno(errno, path);
    return INVALID_FILE_ATTRIBUTES;
  }
  return ko::attributes_of(ko::base_name(path), st);
}

BOOL GetFileAttributesEx(LPCTSTR lpFileName, GET_FILEEX_INFO_LEVELS fInfoLevelId, LPVOID lpFileInformation) {
  if (fInfoLevelId != GetFileExInfoStandard || !lpFileInformation || !lpFileName) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  std::string path = ko::HostPath(lpFileName);
  struct stat st;
  if (::stat(path.c_str(), &st) != 0) {
    ko::fail_errno(errno, path);
    return FALSE;
  }
  WIN32_FIND_DATA fd;
  ko::fill_find_data(&fd, ko::base_name(path), st, path);
  auto* out = static_cast<WIN32_FILE_ATTRIBUTE_DATA*>(lpFileInformation);
  out->dwFileAttributes = fd.dwFileAttributes;
  out->ftCreationTime = fd.ftCreationTime;
  out->ftLastAccessTime = fd.ftLastAccessTime;
  out->ftLastWriteTime = fd.ftLastWriteTime;
  out->nFileSizeHigh = fd.nFileSizeHigh;
  out->nFileSizeLow = fd.nFileSizeLow;
  return TRUE;
}

BOOL SetFileAttributes(LPCTSTR lpFileName, DWORD dwFileAttributes) {
  if (!lpFileName || !*lpFileName) {
    SetLastError(ERROR_PATH_NOT_FOUND);
    return FALSE;
  }
  std::string path = ko::HostPath(lpFileName);
  struct stat st;
  if (::stat(path.c_str(), &st) != 0) {
    ko::fail_errno(errno, path);
    return FALSE;
  }
  mode_t mode = st.st_mode & 07777;
  if (dwFileAttributes & FILE_ATTRIBUTE_READONLY) {
    mode &= ~mode_t(S_IWUSR | S_IWGRP | S_IWOTH);
  } else if (!(mode & S_IWUSR)) {
    mode |= S_IWUSR;
  }
  if (mode != (st.st_mode & 07777) && ::chmod(path.c_str(), mode) != 0) {
    ko::fail_errno(errno, path);
    return FALSE;
  }
  return TRUE;
}

HANDLE FindFirstFile(LPCTSTR lpFileName, LPWIN32_FIND_DATA lpFindFileData) {
  if (!lpFileName || !lpFindFileData) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return INVALID_HANDLE_VALUE;
  }
  std::vector<std::pair<std::string, WIN32_FIND_DATA>> matches;
  DWORD err = ko::find_matches(lpFileName, false, &matches);
  if (err != NO_ERROR) {
    SetLastError(err);
    return INVALID_HANDLE_VALUE;
  }
  auto obj = std::make_shared<ko::FindObject>();
  for (auto& m : matches) obj->entries.push_back(m.second);
  *lpFindFileData = obj->entries[0];
  obj->next = 1;
  return ko::RegisterHandle(obj);
}

BOOL FindNextFile(HANDLE hFindFile, LPWIN32_FIND_DATA lpFindFileData) {
  auto obj = ko::LookupHandleAs<ko::FindObject>(hFindFile);
  if (!obj || !lpFindFileData) {
    SetLastError(ERROR_INVALID_HANDLE);
    return FALSE;
  }
  if (obj->next >= obj->entries.size()) {
    SetLastError(ERROR_NO_MORE_FILES);
    return FALSE;
  }
  *lpFindFileData = obj->entries[obj->next++];
  return TRUE;
}

BOOL FindClose(HANDLE hFindFile) {
  if (!ko::LookupHandleAs<ko::FindObject>(hFindFile)) {
    SetLastError(ERROR_INVALID_HANDLE);
    return FALSE;
  }
  return CloseHandle(hFindFile);
}

UINT GetTempFileName(LPCTSTR lpPathName, LPCTSTR lpPrefixString, UINT uUnique, LPTSTR lpTempFileName) {
  if (!lpPathName || !lpTempFileName) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return 0;
  }
  std::string dir = ko::HostPath(*lpPathName ? lpPathName : ".");
  std::string prefix = lpPrefixString ? std::string(lpPrefixString).substr(0, 3) : std::string();
  if (dir.size() + 1 + prefix.size() + 4 + 4 >= MAX_PATH) {
    SetLastError(ERROR_BUFFER_OVERFLOW);
    return 0;
  }
  auto name_for = [&](UINT n) {
    char hex[16];
    std::snprintf(hex, sizeof hex, "%X", n & 0xFFFF);
    return (dir == "/" ? dir : dir + "/") + prefix + hex + ".tmp";
  };
  if (uUnique != 0) {
    std::string name = name_for(uUnique);
    std::memcpy(lpTempFileName, name.c_str(), name.size() + 1);
    return uUnique & 0xFFFF;
  }
  static std::mutex counterLock;
  static UINT counter = 0;
  UINT start;
  {
    std::lock_guard<std::mutex> g(counterLock);
    if (counter == 0) counter = (UINT(::getpid()) ^ GetTickCount()) & 0xFFFF;
    start = counter;
  }
  for (UINT i = 0; i < 0x10000; ++i) {
    UINT n = (start + i) & 0xFFFF;
    if (n == 0) continue;
    std::string name = name_for(n);
    int fd = ::open(name.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
    if (fd >= 0) {
      ::close(fd);
      {
        std::lock_guard<std::mutex> g(counterLock);
        counter = (n + 1) & 0xFFFF;
      }
      std::memcpy(lpTempFileName, name.c_str(), name.size() + 1);
      SetLastError(NO_ERROR);
      return n;
    }
    if (errno != EEXIST) {
      ko::fail_errno(errno, name);
      return 0;
    }
  }
  SetLastError(ERROR_FILE_EXISTS);
  return 0;
}

namespace {

DWORD copy_out(const std::string& s, DWORD size, LPTSTR buffer) {
  if (!buffer || size <= s.size()) return DWORD(s.size() + 1);
  std::memcpy(buffer, s.c_str(), s.size() + 1);
  return DWORD(s.size());
}

}  // namespace

DWORD GetTempPath(DWORD nBufferLength, LPTSTR lpBuffer) {
  std::string t = ko::TempFolder();
  if (t.empty() || t.back() != '/') t += '/';
  return copy_out(t, nBufferLength, lpBuffer);
}

DWORD GetFullPathName(LPCTSTR lpFileName, DWORD nBufferLength, LPTSTR lpBuffer, LPTSTR* lpFilePart) {
  if (!lpFileName || !*lpFileName) {
    SetLastError(ERROR_INVALID_NAME);
    return 0;
  }
  std::string full = ko::absolute(lpFileName);
  size_t len = std::strlen(lpFileName);
  if (len > 1 && (lpFileName[len - 1] == '\\' || lpFileName[len - 1] == '/') && full != "/") full += '/';
  DWORD r = copy_out(full, nBufferLength, lpBuffer);
  if (lpFilePart && r == full.size()) {
    if (full.back() == '/') {
      *lpFilePart = nullptr;
    } else {
      *lpFilePart = lpBuffer + full.find_last_of('/') + 1;
    }
  }
  return r;
}

DWORD GetCurrentDirectory(DWORD nBufferLength, LPTSTR lpBuffer) {
  char cwd[4096];
  if (!::getcwd(cwd, sizeof cwd)) {
    ko::SetLastErrorFromErrno(errno);
    return 0;
  }
  return copy_out(cwd, nBufferLength, lpBuffer);
}

BOOL SetCurrentDirectory(LPCTSTR lpPathName) {
  if (!lpPathName || !*lpPathName) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  std::string path = ko::HostPath(lpPathName);
  if (::chdir(path.c_str()) != 0) {
    int e = errno;
    if (e == ENOENT || e == ENOTDIR) SetLastError(e == ENOTDIR ? ERROR_DIRECTORY : ERROR_FILE_NOT_FOUND);
    else ko::fail_errno(e, path);
    return FALSE;
  }
  return TRUE;
}

// ===========================================================================
// SHFileOperation

namespace {

std::vector<std::string> split_list(LPCTSTR list) {
  std::vector<std::string> out;
  if (!list) return out;
  for (const char* p = list; *p; p += std::strlen(p) + 1) out.emplace_back(p);
  return out;
}

bool is_dir(const std::string& p) {
  struct stat st;
  return ::stat(p.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

bool exists_l(const std::string& p) {
  struct stat st;
  return ::lstat(p.c_str(), &st) == 0;
}

bool inside(const std::string& child, const std::string& parent) {
  return child.size() > parent.size() && child.compare(0, parent.size(), parent) == 0 &&
         (parent == "/" || child[parent.size()] == '/');
}

// Removes a file or a whole tree, read-only entries included; links are
// removed, never followed.
int remove_tree(const std::string& path) {
  struct stat st;
  if (::lstat(path.c_str(), &st) != 0) return int(ko::fail_errno(errno, path));
  if (S_ISDIR(st.st_mode)) {
    if (!(st.st_mode & S_IWUSR)) ::chmod(path.c_str(), (st.st_mode & 07777) | S_IWUSR | S_IXUSR);
    DIR* d = ::opendir(path.c_str());
    if (!d) return int(ko::fail_errno(errno, path));
    std::vector<std::string> names;
    while (dirent* e = ::readdir(d)) {
      if (std::strcmp(e->d_name, ".") && std::strcmp(e->d_name, "..")) names.emplace_back(e->d_name);
    }
    ::closedir(d);
    for (const std::string& n : names) {
      int r = remove_tree(path + "/" + n);
      if (r) return r;
    }
    if (::rmdir(path.c_str()) != 0) return int(ko::fail_errno(errno, path));
    return 0;
  }
  if (::unlink(path.c_str()) != 0) return int(ko::fail_errno(errno, path));
  return 0;
}

// Copies a file over a file, or a tree into a tree (merging), replacing
// files that are in the way.
int copy_tree(const std::string& src, const std::string& dst) {
  struct stat s;
  if (::lstat(src.c_str(), &s) != 0) return int(ko::fail_errno(errno, src));
  if (S_ISDIR(s.st_mode)) {
    struct stat d;
    if (::lstat(dst.c_str(), &d) == 0) {
      if (!S_ISDIR(d.st_mode)) return DE_FLDDESTISFILE;
    } else if (::mkdir(dst.c_str(), 0777) != 0) {
      return int(ko::fail_errno(errno, dst));
    }
    DIR* dir = ::opendir(src.c_str());
    if (!dir) return int(ko::fail_errno(errno, src));
    std::vector<std::string> names;
    while (dirent* e = ::readdir(dir)) {
      if (std::strcmp(e->d_name, ".") && std::strcmp(e->d_name, "..")) names.emplace_back(e->d_name);
    }
    ::closedir(dir);
    for (const std::string& n : names) {
      std::string target = ko::ResolveCaseInsensitive(dst + "/" + n);
      int r = copy_tree(src + "/" + n, target);
      if (r) return r;
    }
    return 0;
  }
  if (S_ISLNK(s.st_mode)) {
    char buf[4096];
    ssize_t n = ::readlink(src.c_str(), buf, sizeof buf - 1);
    if (n < 0) return int(ko::fail_errno(errno, src));
    buf[n] = 0;
    if (exists_l(dst)) {
      int r = remove_tree(dst);
      if (r) return r;
    }
    if (::symlink(buf, dst.c_str()) != 0) return int(ko::fail_errno(errno, dst));
    return 0;
  }
  struct stat d;
  if (::lstat(dst.c_str(), &d) == 0) {
    if (S_ISDIR(d.st_mode)) return DE_FILEDESTISFLD;
    if (d.st_dev == s.st_dev && d.st_ino == s.st_ino) return DE_SAMEFILE;
    if (::unlink(dst.c_str()) != 0) return int(ko::fail_errno(errno, dst));
  }
  return ko::copy_regular(src, dst) == NO_ERROR ? 0 : int(GetLastError());
}

int move_tree(const std::string& src, const std::string& dst) {
  struct stat s, d;
  if (::lstat(src.c_str(), &s) != 0) return int(ko::fail_errno(errno, src));
  if (::lstat(dst.c_str(), &d) == 0) {
    if (d.st_dev == s.st_dev && d.st_ino == s.st_ino) return DE_SAMEFILE;
    if (S_ISDIR(s.st_mode)) {
      if (!S_ISDIR(d.st_mode)) return DE_FLDDESTISFILE;
      // Folder onto folder: merge, then drop the emptied source.
      int r = copy_tree(src, dst);
      return r ? r : remove_tree(src);
    }
    if (S_ISDIR(d.st_mode)) return DE_FILEDESTISFLD;
    if (::unlink(dst.c_str()) != 0) return int(ko::fail_errno(errno, dst));
  }
  if (::rename(src.c_str(), dst.c_str()) == 0) return 0;
  if (errno != EXDEV) return int(ko::fail_errno(errno, dst));
  int r = copy_tree(src, dst);
  return r ? r : remove_tree(src);
}

// The sources of an operation with their wildcards expanded.
int expand_sources(const std::vector<std::string>& from, bool filesOnly, std::vector<std::string>* out, bool* wild) {
  *wild = false;
  for (const std::string& f : from) {
    std::string native = ko::NativeSeparators(f);
    std::string::size_type slash = native.find_last_of('/');
    std::string last = slash == std::string::npos ? native : native.substr(slash + 1);
    if (ko::has_wildcard(last)) {
      *wild = true;
      std::vector<std::pair<std::string, WIN32_FIND_DATA>> matches;
      DWORD err = ko::find_matches(native, filesOnly, &matches);
      if (err == ERROR_PATH_NOT_FOUND) return ERROR_PATH_NOT_FOUND;
      for (auto& m : matches) {
        std::string name = m.second.cFileName;
        if (name == "." || name == "..") continue;
        out->push_back(m.first);
      }
      continue;
    }
    std::string path = ko::HostPath(f);
    if (!exists_l(path)) return ERROR_FILE_NOT_FOUND;
    out->push_back(path);
  }
  return 0;
}

int copy_or_move(SHFILEOPSTRUCT* op, bool move) {
  const FILEOP_FLAGS flags = op->fFlags;
  std::vector<std::string> sources;
  bool wild = false;
  int r = expand_sources(split_list(op->pFrom), (flags & FOF_FILESONLY) != 0, &sources, &wild);
  if (r) return r;
  std::vector<std::string> dests = split_list(op->pTo);
  std::vector<std::pair<std::string, std::string>> pairs;
  if (flags & FOF_MULTIDESTFILES && dests.size() > 1) {
    if (wild || dests.size() != sources.size()) return DE_MANYSRC1DEST;
    for (size_t i = 0; i < sources.size(); ++i) pairs.emplace_back(sources[i], ko::HostPath(dests[i]));
  } else {
    std::string to = dests.empty() ? std::string(".") : ko::HostPath(dests[0]);
    if (is_dir(to)) {
      for (const std::string& s : sources) pairs.emplace_back(s, ko::ResolveCaseInsensitive(to + "/" + ko::base_name(s)));
    } else if (exists_l(to)) {
      if (sources.size() != 1 || wild) return DE_FILEDESTISFLD;
      if (is_dir(sources[0])) return DE_FLDDESTISFILE;
      pairs.emplace_back(sources[0], to);
    } else if (sources.size() == 1 && !wild) {
      if (!is_dir(ko::parent_of(to)) && !ko::CreateFolders(ko::parent_of(to))) return ERROR_PATH_NOT_FOUND;
      pairs.emplace_back(sources[0], to);
    } else {
      // Several sources into a folder that does not exist yet: make it.
      if (!ko::CreateFolders(to)) return ERROR_PATH_NOT_FOUND;
      for (const std::string& s : sources) pairs.emplace_back(s, to + "/" + ko::base_name(s));
    }
  }
  for (auto& [src, dst] : pairs) {
    if (src == dst) return DE_SAMEFILE;
    if (is_dir(src) && inside(dst, src)) return DE_DESTSUBTREE;
    r = move ? move_tree(src, dst) : copy_tree(src, dst);
    if (r) return r;
  }
  return 0;
}

}  // namespace

int SHFileOperation(LPSHFILEOPSTRUCT op) {
  if (!op || !op->pFrom) return ERROR_INVALID_PARAMETER;
  op->fAnyOperationsAborted = FALSE;
  if (op->fFlags & (FOF_RENAMEONCOLLISION | FOF_WANTMAPPINGHANDLE)) return ERROR_NOT_SUPPORTED;
  switch (op->wFunc) {
    case FO_COPY: return copy_or_move(op, false);
    case FO_MOVE: return copy_or_move(op, true);
    case FO_DELETE: {
      std::vector<std::string> sources;
      bool wild = false;
      int r = expand_sources(split_list(op->pFrom), (op->fFlags & FOF_FILESONLY) != 0, &sources, &wild);
      if (r) return r;
      for (const std::string& s : sources) {
        if (s == "/" ) return DE_ROOTDIR;
        r = remove_tree(s);
        if (r) return r;
      }
      return 0;
    }
    case FO_RENAME: {
      std::vector<std::string> from = split_list(op->pFrom);
      std::vector<std::string> to = split_list(op->pTo);
      if (from.size() != 1 || to.size() != 1) return DE_MANYSRC1DEST;
      std::string src = ko::HostPath(from[0]);
      if (!exists_l(src)) return ERROR_FILE_NOT_FOUND;
      std::string native = ko::NativeSeparators(to[0]);
      std::string dst = native.find('/') == std::string::npos ? ko::parent_of(src) + "/" + native
                                                               : ko::NormalizePath(native);
      if (ko::parent_of(dst) != ko::parent_of(src) &&
          ko::ResolveCaseInsensitive(ko::parent_of(dst)) != ko::parent_of(src))
        return DE_DIFFDIR;
      std::string resolved = ko::ResolveCaseInsensitive(dst);
      struct stat s, d;
      ::lstat(src.c_str(), &s);
      if (::lstat(resolved.c_str(), &d) == 0 && !(d.st_dev == s.st_dev && d.st_ino == s.st_ino))
        return ERROR_ALREADY_EXISTS;
      if (::rename(src.c_str(), (ko::parent_of(src) + "/" + ko::base_name(dst)).c_str()) != 0)
        return int(ko::fail_errno(errno, dst));
      return 0;
    }
    default: return ERROR_INVALID_PARAMETER;
  }
}

// ===========================================================================
// CFile

IMPLEMENT_DYNAMIC(CFile, CObject)
IMPLEMENT_DYNAMIC(CStdioFile, CFile)
IMPLEMENT_DYNAMIC(CMemFile, CFile)
IMPLEMENT_DYNAMIC(CFileFind, CObject)

const HANDLE CFile::hFileNull = INVALID_HANDLE_VALUE;

CFile::CFile() : m_hFile(INVALID_HANDLE_VALUE), m_bCloseOnDelete(FALSE) {}

CFile::CFile(HANDLE hFile) : m_hFile(hFile), m_bCloseOnDelete(FALSE) {}

CFile::CFile(LPCTSTR lpszFileName, UINT nOpenFlags) : m_hFile(INVALID_HANDLE_VALUE), m_bCloseOnDelete(FALSE) {
  CFileException e;
  if (!Open(lpszFileName, nOpenFlags, &e)) AfxThrowFileException(e.m_cause, e.m_lOsError, e.m_strFileName);
}

CFile::~CFile() {
  if (m_hFile != INVALID_HANDLE_VALUE && m_bCloseOnDelete) Abort();
}

BOOL CFile::Open(LPCTSTR lpszFileName, UINT nOpenFlags, CFileException* pError) {
  if (m_hFile != INVALID_HANDLE_VALUE) Abort();
  if (pError) {
    pError->m_cause = CFileException::none;
    pError->m_lOsError = 0;
    pError->m_strFileName = lpszFileName;
  }
  if (!lpszFileName || !*lpszFileName) {
    if (pError) {
      pError->m_cause = CFileException::badPath;
      pError->m_lOsError = ERROR_PATH_NOT_FOUND;
    }
    SetLastError(ERROR_PATH_NOT_FOUND);
    return FALSE;
  }
  DWORD access = 0;
  switch (nOpenFlags & 3) {
    case modeRead: access = GENERIC_READ; break;
    case modeWrite: access = GENERIC_WRITE; break;
    case modeReadWrite: access = GENERIC_READ | GENERIC_WRITE; break;
    default: access = GENERIC_READ; break;
  }
  DWORD share = 0;
  switch (nOpenFlags & 0x70) {
    case shareDenyWrite: share = FILE_SHARE_READ; break;
    case shareDenyRead: share = FILE_SHARE_WRITE; break;
    case shareDenyNone: share = FILE_SHARE_READ | FILE_SHARE_WRITE; break;
    default: share = 0; break;  // shareCompat and shareExclusive
  }
  DWORD creation = (nOpenFlags & modeCreate) ? ((nOpenFlags & modeNoTruncate) ? OPEN_ALWAYS : CREATE_ALWAYS)
                                             : OPEN_EXISTING;
  DWORD attrs = FILE_ATTRIBUTE_NORMAL;
  if (nOpenFlags & osWriteThrough) attrs |= FILE_FLAG_WRITE_THROUGH;
  HANDLE h = ::CreateFile(lpszFileName, access, share, nullptr, creation, attrs, nullptr);
  if (h == INVALID_HANDLE_VALUE) {
    DWORD err = GetLastError();
    if (pError) {
      pError->m_lOsError = LONG(err);
      pError->m_cause = CFileException::OsErrorToException(LONG(err));
    }
    SetLastError(err);
    return FALSE;
  }
  m_hFile = h;
  m_bCloseOnDelete = TRUE;
  auto f = ko::LookupHandleAs<FileObject>(h);
  m_strFileName = f ? CString(f->path()[0] == '/' ? f->path() : ko::absolute(f->path())) : CString(lpszFileName);
  return TRUE;
}

UINT CFile::Read(void* lpBuf, UINT nCount) {
  if (nCount == 0) return 0;
  DWORD read = 0;
  if (!::ReadFile(m_hFile, lpBuf, nCount, &read, nullptr)) CFileException::ThrowOsError(LONG(GetLastError()), m_strFileName);
  return read;
}

void CFile::Write(const void* lpBuf, UINT nCount) {
  if (nCount == 0) return;
  DWORD written = 0;
  if (!::WriteFile(m_hFile, lpBuf, nCount, &written, nullptr)) CFileException::ThrowOsError(LONG(GetLastError()), m_strFileName);
  if (written < nCount) AfxThrowFileException(CFileException::diskFull, ERROR_DISK_FULL, m_strFileName);
}

ULONGLONG CFile::Seek(LONGLONG lOff, UINT nFrom) {
  LARGE_INTEGER d, pos;
  d.QuadPart = lOff;
  if (!SetFilePointerEx(m_hFile, d, &pos, nFrom)) CFileException::ThrowOsError(LONG(GetLastError()), m_strFileName);
  return ULONGLONG(pos.QuadPart);
}

ULONGLONG CFile::GetPosition() const {
  LARGE_INTEGER d, pos;
  d.QuadPart = 0;
  if (!SetFilePointerEx(m_hFile, d, &pos, FILE_CURRENT)) CFileException::ThrowOsError(LONG(GetLastError()), m_strFileName);
  return ULONGLONG(pos.QuadPart);
}

ULONGLONG CFile::GetLength() const {
  LARGE_INTEGER size;
  if (!GetFileSizeEx(m_hFile, &size)) CFileException::ThrowOsError(LONG(GetLastError()), m_strFileName);
  return ULONGLONG(size.QuadPart);
}

void CFile::SetLength(ULONGLONG dwNewLen) {
  Seek(LONGLONG(dwNewLen), begin);
  if (!SetEndOfFile(m_hFile)) CFileException::ThrowOsError(LONG(GetLastError()), m_strFileName);
}

void CFile::Flush() {
  if (m_hFile == INVALID_HANDLE_VALUE) return;
  if (!FlushFileBuffers(m_hFile)) CFileException::ThrowOsError(LONG(GetLastError()), m_strFileName);
}

void CFile::Close() {
  bool error = false;
  DWORD err = 0;
  if (m_hFile != INVALID_HANDLE_VALUE) {
    error = !::CloseHandle(m_hFile);
    if (error) err = GetLastError();
  }
  m_hFile = INVALID_HANDLE_VALUE;
  m_bCloseOnDelete = FALSE;
  CString name = m_strFileName;
  m_strFileName.Empty();
  if (error) CFileException::ThrowOsError(LONG(err), name);
}

void CFile::Abort() {
  if (m_hFile != INVALID_HANDLE_VALUE) ::CloseHandle(m_hFile);
  m_hFile = INVALID_HANDLE_VALUE;
  m_bCloseOnDelete = FALSE;
  m_strFileName.Empty();
}

CString CFile::GetFileName() const {
  std::string p = ko::NativeSeparators(m_strFileName.str());
  return CString(ko::base_name(p));
}

CString CFile::GetFileTitle() const {
  CString name = GetFileName();
  int dot = name.ReverseFind('.');
  return dot > 0 ? name.Left(dot) : name;
}

void CFile::SetFilePath(LPCTSTR lpszNewName) { m_strFileName = lpszNewName; }

namespace {

CTime ctime_of(const FILETIME& ft) {
  if (ft.dwLowDateTime == 0 && ft.dwHighDateTime == 0) return CTime();
  return CTime(__time64_t(ko::FileTimeToUnix(ft)));
}

}  // namespace

BOOL CFile::GetStatus(CFileStatus& rStatus) const {
  rStatus.m_size = 0;
  rStatus.m_attribute = 0;
  rStatus.m_padding = 0;
  utf8_copy(rStatus.m_szFullName, MAX_PATH, m_strFileName.str());
  rStatus.m_szFullName[MAX_PATH - 1] = 0;
  if (m_hFile == INVALID_HANDLE_VALUE) return FALSE;
  FILETIME c, a, w;
  if (!GetFileTime(m_hFile, &c, &a, &w)) return FALSE;
  rStatus.m_ctime = ctime_of(c);
  rStatus.m_atime = ctime_of(a);
  rStatus.m_mtime = ctime_of(w);
  rStatus.m_size = GetLength();
  if (!m_strFileName.IsEmpty()) {
    DWORD attrs = GetFileAttributes(m_strFileName);
    if (attrs != INVALID_FILE_ATTRIBUTES) rStatus.m_attribute = BYTE(attrs & ~FILE_ATTRIBUTE_NORMAL);
  }
  return TRUE;
}

BOOL PASCAL CFile::GetStatus(LPCTSTR lpszFileName, CFileStatus& rStatus) {
  if (!lpszFileName || !*lpszFileName) return FALSE;
  char full[MAX_PATH];
  if (GetFullPathName(lpszFileName, MAX_PATH, full, nullptr) >= MAX_PATH) return FALSE;
  std::string path = ko::HostPath(full);
  struct stat st;
  if (::stat(path.c_str(), &st) != 0) {
    rStatus.m_szFullName[0] = 0;
    return FALSE;
  }
  WIN32_FIND_DATA fd;
  ko::fill_find_data(&fd, ko::base_name(path), st, path);
  utf8_copy(rStatus.m_szFullName, MAX_PATH, path);
  rStatus.m_szFullName[MAX_PATH - 1] = 0;
  rStatus.m_size = (ULONGLONG(fd.nFileSizeHigh) << 32) | fd.nFileSizeLow;
  rStatus.m_attribute = BYTE(fd.dwFileAttributes & ~FILE_ATTRIBUTE_NORMAL);
  rStatus.m_padding = 0;
  rStatus.m_ctime = ctime_of(fd.ftCreationTime);
  rStatus.m_atime = ctime_of(fd.ftLastAccessTime);
  rStatus.m_mtime = ctime_of(fd.ftLastWriteTime);
  return TRUE;
}

void PASCAL CFile::SetStatus(LPCTSTR lpszFileName, const CFileStatus& status) {
  std::string path = ko::HostPath(lpszFileName ? lpszFileName : "");
  struct stat st;
  if (path.empty() || ::stat(path.c_str(), &st) != 0) {
    ko::fail_errno(errno, path);
    CFileException::ThrowOsError(LONG(GetLastError()), lpszFileName);
  }
  struct timespec ts[2];
  ts[0].tv_sec = status.m_atime.GetTime();
  ts[0].tv_nsec = status.m_atime.GetTime() != 0 ? 0 : UTIME_OMIT;
  ts[1].tv_sec = status.m_mtime.GetTime();
  ts[1].tv_nsec = status.m_mtime.GetTime() != 0 ? 0 : UTIME_OMIT;
  if (::utimensat(AT_FDCWD, path.c_str(), ts, 0) != 0) {
    ko::fail_errno(errno, path);
    CFileException::ThrowOsError(LONG(GetLastError()), lpszFileName);
  }
  if (!SetFileAttributes(lpszFileName, status.m_attribute)) {
    CFileException::ThrowOsError(LONG(GetLastError()), lpszFileName);
  }
}

void PASCAL CFile::Rename(LPCTSTR lpszOldName, LPCTSTR lpszNewName) {
  if (!::MoveFile(lpszOldName, lpszNewName)) CFileException::ThrowOsError(LONG(GetLastError()), lpszOldName);
}

void PASCAL CFile::Remove(LPCTSTR lpszFileName) {
  if (!::DeleteFile(lpszFileName)) CFileException::ThrowOsError(LONG(GetLastError()), lpszFileName);
}

// ===========================================================================
// CStdioFile

CStdioFile::CStdioFile() = default;

CStdioFile::CStdioFile(LPCTSTR lpszFileName, UINT nOpenFlags) {
  CFileException e;
  if (!Open(lpszFileName, nOpenFlags, &e)) AfxThrowFileException(e.m_cause, e.m_lOsError, e.m_strFileName);
}

CStdioFile::~CStdioFile() {
  if (m_hFile != INVALID_HANDLE_VALUE && m_bCloseOnDelete) Abort();
}

BOOL CStdioFile::Open(LPCTSTR lpszFileName, UINT nOpenFlags, CFileException* pError) {
  m_text = !(nOpenFlags & typeBinary);
  m_rbuf.clear();
  m_rpos = 0;
  return CFile::Open(lpszFileName, nOpenFlags & ~UINT(typeText | typeBinary), pError);
}

bool CStdioFile::FillBuffer() {
  m_rbuf.resize(4096);
  UINT n = CFile::Read(m_rbuf.data(), UINT(m_rbuf.size()));
  m_rbuf.resize(n);
  m_rpos = 0;
  return n > 0;
}

int CStdioFile::NextByte() {
  if (m_rpos >= m_rbuf.size() && !FillBuffer()) return -1;
  return (unsigned char)m_rbuf[m_rpos++];
}

void CStdioFile::DropReadAhead() {
  size_t unread = m_rbuf.size() - m_rpos;
  m_rbuf.clear();
  m_rpos = 0;
  if (unread) CFile::Seek(-LONGLONG(unread), current);
}

UINT CStdioFile::Read(void* lpBuf, UINT nCount) {
  auto* out = static_cast<unsigned char*>(lpBuf);
  UINT n = 0;
  while (n < nCount) {
    int c = NextByte();
    if (c < 0) break;
    if (m_text && c == '\r') {
      int next = NextByte();
      if (next == '\n') {
        c = '\n';
      } else if (next >= 0) {
        --m_rpos;
      }
    }
    out[n++] = (unsigned char)c;
  }
  return n;
}

void CStdioFile::Write(const void* lpBuf, UINT nCount) {
  DropReadAhead();
  if (!m_text) {
    CFile::Write(lpBuf, nCount);
    return;
  }
  const char* p = static_cast<const char*>(lpBuf);
  std::string out;
  out.reserve(nCount + nCount / 16);
  for (UINT i = 0; i < nCount; ++i) {
    if (p[i] == '\n') out += '\r';
    out += p[i];
  }
  CFile::Write(out.data(), UINT(out.size()));
}

ULONGLONG CStdioFile::Seek(LONGLONG lOff, UINT nFrom) {
  DropReadAhead();
  return CFile::Seek(lOff, nFrom);
}

ULONGLONG CStdioFile::GetPosition() const { return CFile::GetPosition() - (m_rbuf.size() - m_rpos); }

void CStdioFile::SetLength(ULONGLONG dwNewLen) {
  DropReadAhead();
  CFile::SetLength(dwNewLen);
}

void CStdioFile::Flush() {
  DropReadAhead();
  CFile::Flush();
}

void CStdioFile::Close() {
  m_rbuf.clear();
  m_rpos = 0;
  CFile::Close();
}

void CStdioFile::Abort() {
  m_rbuf.clear();
  m_rpos = 0;
  CFile::Abort();
}

BOOL CStdioFile::ReadString(CString& rString) {
  std::string line;
  bool any = false;
  for (;;) {
    int c = NextByte();
    if (c < 0) break;
    any = true;
    if (c == '\n') break;
    line += char(c);
  }
  if (!line.empty() && line.back() == '\r') line.pop_back();
  rString = std::move(line);
  return any ? TRUE : FALSE;
}

LPTSTR CStdioFile::ReadString(LPTSTR lpsz, UINT nMax) {
  if (!lpsz || nMax == 0) return nullptr;
  UINT n = 0;
  while (n + 1 < nMax) {
    char c;
    if (Read(&c, 1) == 0) break;
    lpsz[n++] = c;
    if (c == '\n') break;
  }
  lpsz[n] = 0;
  return n ? lpsz : nullptr;
}

void CStdioFile::WriteString(LPCTSTR lpsz) {
  if (!lpsz) AfxThrowInvalidArgException();
  Write(lpsz, UINT(std::strlen(lpsz)));
}

// ===========================================================================
// CMemFile

CMemFile::CMemFile(UINT nGrowBytes) : m_nGrowBytes(nGrowBytes) {}

CMemFile::CMemFile(BYTE* lpBuffer, UINT nBufferSize, UINT nGrowBytes) : m_nGrowBytes(nGrowBytes) {
  Attach(lpBuffer, nBufferSize, nGrowBytes);
}

CMemFile::~CMemFile() {
  if (m_lpBuffer) Close();
}

void CMemFile::Attach(BYTE* lpBuffer, UINT nBufferSize, UINT nGrowBytes) {
  if (m_lpBuffer && m_bAutoDelete) std::free(m_lpBuffer);
  m_nGrowBytes = nGrowBytes;
  m_nPosition = 0;
  m_nBufferSize = nBufferSize;
  m_nFileSize = nGrowBytes == 0 ? nBufferSize : 0;
  m_lpBuffer = lpBuffer;
  m_bAutoDelete = FALSE;
}

BYTE* CMemFile::Detach() {
  BYTE* b = m_lpBuffer;
  m_lpBuffer = nullptr;
  m_nFileSize = 0;
  m_nBufferSize = 0;
  m_nPosition = 0;
  m_bAutoDelete = TRUE;
  return b;
}

void CMemFile::GrowFile(SIZE_T dwNewLen) {
  if (dwNewLen <= m_nBufferSize) return;
  if (m_nGrowBytes == 0) AfxThrowMemoryException();
  SIZE_T newSize = m_nBufferSize;
  while (newSize < dwNewLen) newSize += m_nGrowBytes;
  auto* b = static_cast<BYTE*>(std::realloc(m_lpBuffer, newSize));
  if (!b) AfxThrowMemoryException();
  m_lpBuffer = b;
  m_nBufferSize = newSize;
}

UINT CMemFile::Read(void* lpBuf, UINT nCount) {
  if (nCount == 0 || m_nPosition >= m_nFileSize) return 0;
  SIZE_T n = std::min<SIZE_T>(nCount, m_nFileSize - m_nPosition);
  std::memcpy(lpBuf, m_lpBuffer + m_nPosition, n);
  m_nPosition += n;
  return UINT(n);
}

void CMemFile::Write(const void* lpBuf, UINT nCount) {
  if (nCount == 0) return;
  if (m_nPosition + nCount > m_nBufferSize) GrowFile(m_nPosition + nCount);
  if (m_nPosition > m_nFileSize) std::memset(m_lpBuffer + m_nFileSize, 0, m_nPosition - m_nFileSize);
  std::memcpy(m_lpBuffer + m_nPosition, lpBuf, nCount);
  m_nPosition += nCount;
  if (m_nPosition > m_nFileSize) m_nFileSize = m_nPosition;
}

ULONGLONG CMemFile::Seek(LONGLONG lOff, UINT nFrom) {
  LONGLONG base = nFrom == begin ? 0 : nFrom == current ? LONGLONG(m_nPosition) : LONGLONG(m_nFileSize);
  if (nFrom > end) AfxThrowInvalidArgException();
  LONGLONG pos = base + lOff;
  if (pos < 0) AfxThrowFileException(CFileException::badSeek, ERROR_NEGATIVE_SEEK);
  m_nPosition = SIZE_T(pos);
  return ULONGLONG(pos);
}

void CMemFile::SetLength(ULONGLONG dwNewLen) {
  if (dwNewLen > m_nBufferSize) GrowFile(SIZE_T(dwNewLen));
  if (dwNewLen > m_nFileSize) std::memset(m_lpBuffer + m_nFileSize, 0, SIZE_T(dwNewLen) - m_nFileSize);
  if (dwNewLen < m_nPosition) m_nPosition = SIZE_T(dwNewLen);
  m_nFileSize = SIZE_T(dwNewLen);
}

void CMemFile::Close() {
  if (m_lpBuffer && m_bAutoDelete) std::free(m_lpBuffer);
  m_lpBuffer = nullptr;
  m_nBufferSize = 0;
  m_nFileSize = 0;
  m_nPosition = 0;
}

UINT CMemFile::GetBufferPtr(UINT nCommand, UINT nCount, void** ppBufStart, void** ppBufMax) {
  if (nCommand == bufferCheck) return bufferDirect;
  if (nCommand == bufferCommit) {
    m_nPosition += nCount;
    if (m_nPosition > m_nFileSize) m_nFileSize = m_nPosition;
    return 0;
  }
  if (nCommand == bufferWrite && m_nPosition + nCount > m_nBufferSize) GrowFile(m_nPosition + nCount);
  if (ppBufStart) *ppBufStart = m_lpBuffer + m_nPosition;
  if (nCommand == bufferRead) nCount = UINT(std::min<SIZE_T>(nCount, m_nFileSize > m_nPosition ? m_nFileSize - m_nPosition : 0));
  if (ppBufMax) *ppBufMax = m_lpBuffer + m_nPosition + nCount;
  if (nCommand == bufferRead) m_nPosition += nCount;
  return nCount;
}

// ===========================================================================
// CFileFind

CFileFind::CFileFind() = default;

CFileFind::~CFileFind() { Close(); }

void CFileFind::Close() {
  delete m_pFoundInfo;
  delete m_pNextInfo;
  m_pFoundInfo = nullptr;
  m_pNextInfo = nullptr;
  if (m_hContext && m_hContext != INVALID_HANDLE_VALUE) ::FindClose(m_hContext);
  m_hContext = nullptr;
  m_strRoot.Empty();
}

BOOL CFileFind::FindFile(LPCTSTR pstrName, DWORD) {
  Close();
  std::string name = pstrName && *pstrName ? pstrName : "*.*";
  m_pNextInfo = new WIN32_FIND_DATA;
  m_hContext = ::FindFirstFile(name.c_str(), m_pNextInfo);
  if (m_hContext == INVALID_HANDLE_VALUE) {
    DWORD err = GetLastError();
    Close();
    SetLastError(err);
    return FALSE;
  }
  std::string full = ko::absolute(ko::NativeSeparators(name));
  std::string root = ko::parent_of(full);
  m_strRoot = ko::ResolveCaseInsensitive(root);
  return TRUE;
}

BOOL CFileFind::FindNextFile() {
  if (!m_hContext || m_hContext == INVALID_HANDLE_VALUE) return FALSE;
  if (!m_pFoundInfo) m_pFoundInfo = new WIN32_FIND_DATA;
  std::swap(m_pFoundInfo, m_pNextInfo);
  return ::FindNextFile(m_hContext, m_pNextInfo);
}

ULONGLONG CFileFind::GetLength() const {
  if (!m_pFoundInfo) return 0;
  return (ULONGLONG(m_pFoundInfo->nFileSizeHigh) << 32) | m_pFoundInfo->nFileSizeLow;
}

CString CFileFind::GetFileName() const { return m_pFoundInfo ? CString(m_pFoundInfo->cFileName) : CString(); }

CString CFileFind::GetFilePath() const {
  if (!m_pFoundInfo) return CString();
  std::string root = m_strRoot.str();
  if (root.empty() || root.back() != '/') root += '/';
  return CString(root + m_pFoundInfo->cFileName);
}

CString CFileFind::GetFileTitle() const {
  CString name = GetFileName();
  int dot = name.ReverseFind('.');
  return dot > 0 ? name.Left(dot) : name;
}

CString CFileFind::GetFileURL() const {
  if (!m_pFoundInfo) return CString();
  return "file://" + GetFilePath();
}

CString CFileFind::GetRoot() const { return m_strRoot; }

BOOL CFileFind::GetLastWriteTime(FILETIME* pTimeStamp) const {
  if (!m_pFoundInfo || !pTimeStamp) return FALSE;
  *pTimeStamp = m_pFoundInfo->ftLastWriteTime;
  return TRUE;
}

BOOL CFileFind::GetLastAccessTime(FILETIME* pTimeStamp) const {
  if (!m_pFoundInfo || !pTimeStamp) return FALSE;
  *pTimeStamp = m_pFoundInfo->ftLastAccessTime;
  return TRUE;
}

BOOL CFileFind::GetCreationTime(FILETIME* pTimeStamp) const {
  if (!m_pFoundInfo || !pTimeStamp) return FALSE;
  *pTimeStamp = m_pFoundInfo->ftCreationTime;
  return TRUE;
}

BOOL CFileFind::GetLastWriteTime(CTime& refTime) const {
  if (!m_pFoundInfo) return FALSE;
  refTime = ctime_of(m_pFoundInfo->ftLastWriteTime);
  return TRUE;
}

BOOL CFileFind::GetLastAccessTime(CTime& refTime) const {
  if (!m_pFoundInfo) return FALSE;
  refTime = ctime_of(m_pFoundInfo->ftLastAccessTime);
  return TRUE;
}

BOOL CFileFind::GetCreationTime(CTime& refTime) const {
  if (!m_pFoundInfo) return FALSE;
  refTime = ctime_of(m_pFoundInfo->ftCreationTime);
  return TRUE;
}

BOOL CFileFind::IsDots() const {
  if (!m_pFoundInfo || !IsDirectory()) return FALSE;
  const char* n = m_pFoundInfo->cFileName;
  return (n[0] == '.' && (n[1] == 0 || (n[1] == '.' && n[2] == 0))) ? TRUE : FALSE;
}

BOOL CFileFind::MatchesMask(DWORD dwMask) const {
  return m_pFoundInfo && (m_pFoundInfo->dwFileAttributes & dwMask) ? TRUE : FALSE;
}
