#include "koUtil/KocUtil.h"

#include <arpa/inet.h>
#include <ifaddrs.h>
#include <net/if.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cctype>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <string>
#include <vector>

#include "base/paths.h"
#include "crypto/wincrypt.h"
#include "shell/processes.h"
#include "koUtil/Base64Util.h"

namespace fs = std::filesystem;

namespace {

std::vector<long long> VersionNumbers(const char* v) {
  std::vector<long long> out;
  std::string s = v ? v : "";
  size_t i = 0;
  while (i <= s.size()) {
    size_t dot = s.find('.', i);
    std::string part = s.substr(i, dot == std::string::npos ? std::string::npos : dot - i);
    out.push_back(atoll(part.c_str()));
    if (dot == std::string::npos) break;
    i = dot + 1;
  }
  return out;
}

std::string Digits(const char* s) {
  std::string d;
  for (const char* p = s ? s : ""; *p; ++p)
    if (isdigit(static_cast<unsigned char>(*p))) d += *p;
  return d;
}

}  // namespace

CString CKocUtil::GetModulePath() { return CString(ko::HomeFolder()); }

BOOL CKocUtil::IsFile(const char* path) {
  std::error_code ec;
  return path && *path && fs::is_regular_file(ko::HostPath(path), ec) ? TRUE : FALSE;
}

BOOL CKocUtil::IsDir(const char* path) {
  std::error_code ec;
  return path && *path && fs::is_directory(ko::HostPath(path), ec) ? TRUE : FALSE;
}

BOOL CKocUtil::IsFileExe(const char* path) {
  if (!IsFile(path)) return FALSE;
  return access(ko::HostPath(path).c_str(), X_OK) == 0 ? TRUE : FALSE;
}

int CKocUtil::GetProcessID(const char* imageName, CDWordArray& ids) {
  ids.RemoveAll();
  for (DWORD pid : ko::ProcessIdsByName(imageName)) ids.Add(pid);
  return int(ids.GetSize());
}

BOOL CKocUtil::IsInstallExe(const char* path) {
  std::string p = path ? path : "";
  return p.size() > 4 && ko::EqualsNoCase(p.substr(p.size() - 4), ".exe") ? TRUE : FALSE;
}

int CKocUtil::FolderDelFiles(const char* folder, const char* pattern) {
  if (!folder || !*folder || !pattern || !*pattern) return 0;
  int count = 0;
  std::error_code ec;
  for (fs::directory_iterator it(ko::HostPath(folder), ec), end; !ec && it != end; it.increment(ec)) {
    if (!it->is_regular_file(ec)) continue;
    if (!ko::WildcardMatch(it->path().filename().string(), pattern)) continue;
    if (fs::remove(it->path(), ec)) ++count;
  }
  return count;
}

BOOL CKocUtil::GetLocalIP(char* buffer, int size) {
  if (!buffer || size <= 0) return FALSE;
  ifaddrs* list = nullptr;
  if (getifaddrs(&list) != 0) return FALSE;
  BOOL found = FALSE;
  for (ifaddrs* a = list; a && !found; a = a->ifa_next) {
    if (!a->ifa_addr || a->ifa_addr->sa_family != AF_INET) continue;
    if (!(a->ifa_flags & IFF_UP) || (a->ifa_flags & IFF_LOOPBACK)) continue;
    char text[INET_ADDRSTRLEN] = {};
    if (!inet_ntop(AF_INET, &reinterpret_cast<sockaddr_in*>(a->ifa_addr)->sin_addr, text, sizeof text)) continue;
    if (int(strlen(text)) >= size) continue;
    strcpy(buffer, text);
    found = TRUE;
  }
  freeifaddrs(list);
  return found;
}

BOOL CKocUtil::VerStrLarger(const char* a, const char* b, int* flag) {
  std::vector<long long> x = VersionNumbers(a), y = VersionNumbers(b);
  size_t n = std::max(x.size(), y.size());
  x.resize(n, 0);
  y.resize(n, 0);
  int cmp = x < y ? -1 : (y < x ? 1 : 0);
  if (flag) *flag = cmp;
  return cmp > 0 ? TRUE : FALSE;
}

BOOL CKocUtil::LargerStrDate(const char* a, const char* b) {
  std::string x = Digits(a), y = Digits(b);
  x.resize(14, '0');
  y.resize(14, '0');
  return x > y ? TRUE : FALSE;
}

LONGLONG CKocUtil::ConvertTimeString(const char* text) {
  if (!text) return 0;
  std::string s(text);
  struct tm t {};
  const char* end = nullptr;
  if ((end = strptime(s.c_str(), "%a, %d %b %Y %H:%M:%S GMT", &t)) && *end == '\0') {
    return LONGLONG(timegm(&t));
  }
  for (const char* form : {"%Y/%m/%d %H:%M:%S", "%Y-%m-%d %H:%M:%S", "%Y%m%d%H%M%S"}) {
    t = tm{};
    end = strptime(s.c_str(), form, &t);
    if (end && *end == '\0') {
      t.tm_isdst = -1;
      time_t v = mktime(&t);
      return v == time_t(-1) ? 0 : LONGLONG(v);
    }
  }
  return 0;
}

BOOL CKocUtil::EncryptMD5(const char* text, BYTE digest[16]) {
  if (!text || !digest) return FALSE;
  HCRYPTPROV prov = 0;
  HCRYPTHASH hash = 0;
  BOOL ok = CryptAcquireContextA(&prov, nullptr, nullptr, PROV_RSA_FULL, CRYPT_VERIFYCONTEXT) &&
            CryptCreateHash(prov, CALG_MD5, 0, 0, &hash) &&
            CryptHashData(hash, reinterpret_cast<const BYTE*>(text), DWORD(strlen(text)), 0);
  DWORD len = 16;
  ok = ok && CryptGetHashParam(hash, HP_HASHVAL, digest, &len, 0) && len == 16;
  if (hash) CryptDestroyHash(hash);
  if (prov) CryptReleaseContext(prov, 0);
  return ok ? TRUE : FALSE;
}

CString CKocUtil::Base64Enc(const void* data, int length) { return CBase64Util::Encode(data, length); }
CString CKocUtil::Base64Dec(const char* text) { return CBase64Util::Decode(text); }
