#include "KOLog/KOLog.h"

#include <openssl/crypto.h>
#include <openssl/evp.h>
#include <openssl/rand.h>
#include <openssl/sha.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <cctype>
#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <array>
#include <fstream>
#include <map>
#include <memory>
#include <set>
#include <sstream>
#include <string>

#include "base/clock.h"
#include "base/paths.h"
#include "base/profile.h"

namespace fs = std::filesystem;

namespace {

struct LogFile {
  std::mutex mutex;
  std::string path;
  FILE* fp = nullptr;
  unsigned long long size = 0;
};

struct Library {
  std::mutex mutex;
  DWORD mask = KOLogDefaultMask;
  int parts = KOLogDefaultParts;
  bool encrypt = false;
  bool threadIds = false;
  int period = KOLogDefaultPeriodDays;
  unsigned long long splitBytes = 0;
  bool clean = false;
  int cleanedDate = 0;
  bool keyLoaded = false;
  std::array<unsigned char, 32> key{};
  std::set<std::string> folders;
  std::map<std::string, std::shared_ptr<LogFile>> files;
};

Library& Lib() {
  static Library* lib = new Library;  // outlives the static CKOLog objects
  return *lib;
}

struct PendingLevel {
  const CKOLog* log = nullptr;
  int level = 64;
};
thread_local PendingLevel t_pending;

const char* TypeWord(int level) {
  if (level <= 8) return "error";
  if (level <= 32) return "warn";
  if (level <= 64) return "info";
  return "debug";
}

// Cipher --------------------------------------------------------------------

// Reads the key setting; the caller holds the library's mutex.
void LoadKey(Library& lib) {
  char text[1024] = {};
  GetPrivateProfileString(KOLogKeySection, KOLogKeyEntry, KOLogDefaultKey, text, sizeof text, KOLogKeyFile);
  if (!*text) snprintf(text, sizeof text, "%s", KOLogDefaultKey);
  SHA256(reinterpret_cast<const unsigned char*>(text), strlen(text), lib.key.data());
  OPENSSL_cleanse(text, sizeof text);
  lib.keyLoaded = true;
}

std::array<unsigned char, 32> LogKey() {
  Library& lib = Lib();
  std::lock_guard<std::mutex> lock(lib.mutex);
  if (!lib.keyLoaded) LoadKey(lib);
  return lib.key;
}

bool Ctr(const unsigned char* key, const unsigned char* iv, const std::string& in, std::string& out) {
  EVP_CIPHER_CTX* ctx = EVP_CIPHER_CTX_new();
  if (!ctx) return false;
  out.resize(in.size() + 16);
  int n = 0, m = 0;
  bool ok = EVP_EncryptInit_ex(ctx, EVP_aes_256_ctr(), nullptr, key, iv) == 1 &&
            EVP_EncryptUpdate(ctx, reinterpret_cast<unsigned char*>(out.data()), &n,
                              reinterpret_cast<const unsigned char*>(in.data()), int(in.size())) == 1 &&
            EVP_EncryptFinal_ex(ctx, reinterpret_cast<unsigned char*>(out.data()) + n, &m) == 1;
  EVP_CIPHER_CTX_free(ctx);
  out.resize(ok ? size_t(n + m) : 0);
  return ok;
}

bool Encipher(const std::array<unsigned char, 32>& key, const std::string& line, std::string& out) {
  unsigned char iv[16];
  if (RAND_bytes(iv, sizeof iv) != 1) return false;
  std::string ct;
  if (!Ctr(key.data(), iv, line, ct)) return false;
  std::string raw(reinterpret_cast<char*>(iv), sizeof iv);
  raw += ct;
  std::string b64(4 * ((raw.size() + 2) / 3) + 1, '\0');
  int len = EVP_EncodeBlock(reinterpret_cast<unsigned char*>(b64.data()),
                            reinterpret_cast<const unsigned char*>(raw.data()), int(raw.size()));
  b64.resize(size_t(len));
  out = "#" + b64;
  return true;
}

bool Decipher(const std::array<unsigned char, 32>& key, const std::string& line, std::string& out) {
  if (line.size() < 2 || line[0] != '#') return false;
  std::string b64 = line.substr(1);
  if (b64.size() % 4 != 0) return false;
  std::string raw(b64.size() / 4 * 3, '\0');
  int len = EVP_DecodeBlock(reinterpret_cast<unsigned char*>(raw.data()),
                            reinterpret_cast<const unsigned char*>(b64.data()), int(b64.size()));
  if (len < 16) return false;
  size_t pad = 0;
  if (!b64.empty() && b64.back() == '=') ++pad;
  if (b64.size() > 1 && b64[b64.size() - 2] == '=') ++pad;
  raw.resize(size_t(len) - pad);
  return Ctr(key.data(), reinterpret_cast<const unsigned char*>(raw.data()), raw.substr(16), out);
}

// Files ---------------------------------------------------------------------

bool IsLogFileName(const std::string& n) {
  if (n.size() < 5 || n.compare(n.size() - 4, 4, ".log") != 0) return false;
  std::string stem = n.substr(0, n.size() - 4);
  size_t us = stem.rfind('_');
  if (us != std::string::npos) {
    std::string part = stem.substr(us + 1);
    if (part.empty()) return false;
    for (char c : part)
      if (!isdigit(static_cast<unsigned char>(c))) return false;
    stem.resize(us);
  }
  if (stem.empty()) return false;
  for (char c : stem)
    if (!isalnum(static_cast<unsigned char>(c))) return false;
  return true;
}

void CleanFolder(const std::string& folder, int periodDays) {
  std::error_code ec;
  const long long nowSec = ko::Clock().WallMs() / 1000;
  const long long keepSec = (long long)periodDays * 86400;
  for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
    std::string name = it->path().filename().string();
    if (!IsLogFileName(name) || !it->is_regular_file(ec)) continue;
    struct stat st;
    if (stat(it->path().c_str(), &st) != 0) continue;
    if (nowSec - (long long)st.st_mtime > keepSec) fs::remove(it->path(), ec);
  }
}

// Under lib.mutex.
void CleanAll(Library& lib) {
  for (const std::string& folder : lib.folders) CleanFolder(folder, lib.period);
}

std::shared_ptr<LogFile> GetFile(Library& lib, const std::string& folder, const std::string& path) {
  auto it = lib.files.find(path);
  if (it != lib.files.end()) return it->second;
  auto file = std::make_shared<LogFile>();
  file->path = path;
  lib.files[path] = file;
  lib.folders.insert(folder);
  return file;
}

// Under file->mutex. A file removed while open (its folder cleared, say) is
// closed and made again, so later lines are not written into the void.
bool OpenFile(LogFile& file) {
  if (file.fp) {
    struct stat st;
    if (fstat(fileno(file.fp), &st) == 0 && st.st_nlink > 0) return true;
    fclose(file.fp);
    file.fp = nullptr;
  }
  std::error_code ec;
  fs::create_directories(fs::path(file.path).parent_path(), ec);
  file.fp = fopen(file.path.c_str(), "ab");
  if (!file.fp) return false;
  fseek(file.fp, 0, SEEK_END);
  long pos = ftell(file.fp);
  file.size = pos > 0 ? (unsigned long long)pos : 0;
  return true;
}

std::string PartPath(const std::string& path, int n) {
  return path.substr(0, path.size() - 4) + "_" + std::to_string(n) + ".log";
}

// Under file->mutex: <base>.log becomes the newest part.
void Split(LogFile& file, int maxParts) {
  if (file.fp) fclose(file.fp);
  file.fp = nullptr;
  std::error_code ec;
  int count = 0;
  while (fs::exists(PartPath(file.path, count + 1), ec)) ++count;
  while (count >= maxParts && count > 0) {
    fs::remove(PartPath(file.path, 1), ec);
    for (int i = 2; i <= count; ++i) fs::rename(PartPath(file.path, i), PartPath(file.path, i - 1), ec);
    --count;
  }
  if (maxParts > 0) {
    fs::rename(file.path, PartPath(file.path, count + 1), ec);
  } else {
    fs::remove(file.path, ec);
  }
}

std::string OneLine(const char* text) {
  std::string s = text ? text : "";
  while (!s.empty() && (s.back() == '\n' || s.back() == '\r')) s.pop_back();
  for (char& c : s)
    if (c == '\n' || c == '\r') c = ' ';
  return s;
}

}  // namespace

BOOL KOLogInit(const char* folder, int parts, DWORD mask, int encrypt, int threadIds, int period,
               ULONGLONG splitSize, BOOL clean) {
  try {
    Library& lib = Lib();
    std::lock_guard<std::mutex> lock(lib.mutex);
    lib.parts = parts >= 1 && parts <= 1000 ? parts : KOLogDefaultParts;
    lib.mask = mask;
    lib.encrypt = encrypt == 1;
    lib.threadIds = threadIds == 1;
    lib.period = period >= 0 ? period : KOLogDefaultPeriodDays;
    lib.splitBytes = splitSize * KOLogSplitUnit;
    lib.clean = clean != FALSE;
    LoadKey(lib);
    if (folder && *folder) lib.folders.insert(ko::HostPath(folder));
    if (lib.clean) {
      SYSTEMTIME st;
      GetLocalTime(&st);
      lib.cleanedDate = st.wYear * 10000 + st.wMonth * 100 + st.wDay;
      CleanAll(lib);
    }
  } catch (...) {
  }
  return TRUE;
}

void KOLogFini() {
  try {
    Library& lib = Lib();
    std::lock_guard<std::mutex> lock(lib.mutex);
    for (auto& [path, file] : lib.files) {
      std::lock_guard<std::mutex> fileLock(file->mutex);
      if (file->fp) fclose(file->fp);
      file->fp = nullptr;
    }
  } catch (...) {
  }
}

bool KOLogReadLines(const char* path, std::vector<CString>& lines) {
  lines.clear();
  std::ifstream f(ko::HostPath(path ? path : ""), std::ios::binary);
  if (!f) return false;
  const std::array<unsigned char, 32> key = LogKey();
  std::string line;
  while (std::getline(f, line)) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    std::string plain;
    lines.emplace_back(Decipher(key, line, plain) ? plain : line);
  }
  return true;
}

void CKOLog::storage(const char* folder, const char* name, const char* prefix, BOOL daily, BOOL secure) {
  std::lock_guard<std::mutex> lock(m_mutex);
  m_folder = folder && *folder ? CString(ko::HostPath(folder)) : CString();
  m_name = name ? name : "";
  m_prefix = prefix ? prefix : "";
  m_daily = daily != FALSE;
  m_secure = secure != FALSE;
}

CKOLog& CKOLog::operator()(int level) {
  t_pending.log = this;
  t_pending.level = level;
  return *this;
}

int CKOLog::TakeLevel() {
  int level = t_pending.log == this ? t_pending.level : 64;
  t_pending.log = nullptr;
  return level;
}

CString CKOLog::GetFilePath() const {
  std::lock_guard<std::mutex> lock(m_mutex);
  if (m_name.IsEmpty()) return CString();
  std::string file = m_name.str();
  if (m_daily) {
    SYSTEMTIME st;
    GetLocalTime(&st);
    char date[16];
    snprintf(date, sizeof date, "%04u%02u%02u", st.wYear, st.wMonth, st.wDay);
    file += date;
  }
  return CString(ko::JoinPath(m_folder.str(), file + ".log"));
}

void CKOLog::Write(const char* text) {
  int level = TakeLevel();
  try {
    Library& lib = Lib();
    CString folder, name, prefix;
    bool secure;
    {
      std::lock_guard<std::mutex> lock(m_mutex);
      folder = m_folder;
      name = m_name;
      prefix = m_prefix.IsEmpty() ? m_name : m_prefix;
      secure = m_secure;
    }
    if (name.IsEmpty()) return;
    SYSTEMTIME st;
    GetLocalTime(&st);
    int today = st.wYear * 10000 + st.wMonth * 100 + st.wDay;
    std::string path = GetFilePath().str();

    std::shared_ptr<LogFile> file;
    bool encrypt, threadIds;
    std::array<unsigned char, 32> key{};
    unsigned long long splitBytes;
    int parts;
    {
      std::lock_guard<std::mutex> lock(lib.mutex);
      if (!(DWORD(level) & lib.mask)) return;
      file = GetFile(lib, folder.str(), path);
      if (lib.clean && lib.cleanedDate != today) {
        lib.cleanedDate = today;
        CleanAll(lib);
      }
      encrypt = lib.encrypt && secure;
      if (encrypt) {
        if (!lib.keyLoaded) LoadKey(lib);
        key = lib.key;
      }
      threadIds = lib.threadIds;
      splitBytes = lib.splitBytes;
      parts = lib.parts;
    }

    char head[96];
    snprintf(head, sizeof head, " %02u:%02u:%02u.%03u %s ", st.wHour, st.wMinute, st.wSecond, st.wMilliseconds,
             TypeWord(level));
    std::string line = prefix.str() + head;
    if (threadIds) line += "[" + std::to_string(long(syscall(SYS_gettid))) + "] ";
    line += OneLine(text);
    if (encrypt) {
      std::string sealed;
      if (!Encipher(key, line, sealed)) return;
      line.swap(sealed);
    }
    line += '\n';

    std::lock_guard<std::mutex> lock(file->mutex);
    if (!OpenFile(*file)) return;
    if (splitBytes > 0 && file->size > 0 && file->size + line.size() > splitBytes) {
      Split(*file, parts);
      if (!OpenFile(*file)) return;
    }
    if (fwrite(line.data(), 1, line.size(), file->fp) == line.size()) file->size += line.size();
    fflush(file->fp);
  } catch (...) {
  }
}

void CKOLog::WriteFormatted(const char* format, ...) {
  if (!format) {
    TakeLevel();
    return;
  }
  CString text;
  va_list args;
  va_start(args, format);
  text.FormatV(format, args);
  va_end(args);
  Write(text.GetString());
}

void CKOLog::Content(const char* content, const char* line) {
  int level = TakeLevel();
  (*this)(level).Write(line);
  std::string body = content ? content : "";
  size_t start = 0;
  while (start < body.size()) {
    size_t end = body.find('\n', start);
    if (end == std::string::npos) end = body.size();
    std::string piece = body.substr(start, end - start);
    if (!piece.empty() && piece.back() == '\r') piece.pop_back();
    (*this)(level).Write(("| " + piece).c_str());
    start = end + 1;
  }
}
