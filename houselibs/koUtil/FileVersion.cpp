#include "koUtil/FileVersion.h"

#include <sys/stat.h>

#include <ctime>
#include <string>
#include <vector>

#include <cstdio>

#include "base/paths.h"
#include "ui/version_info.h"

namespace {

// The texts a version block's string table holds.
const char* const kTextNames[] = {"Comments",        "CompanyName",     "FileDescription", "FileVersion",
                                  "InternalName",    "LegalCopyright",  "LegalTrademarks", "OriginalFilename",
                                  "PrivateBuild",    "ProductName",     "ProductVersion",  "SpecialBuild",
                                  "MainTSID"};

}  // namespace

CString CVerInfo::GetText(const char* name) const {
  auto it = m_texts.find(name);
  return it == m_texts.end() ? CString() : it->second;
}

BOOL CFileVersion::VersionInfo(const char* file, CVerInfo& info) {
  info = CVerInfo();
  const char* name = file && *file ? file : "koVersion.dll";
  DWORD handle = 0;
  DWORD size = GetFileVersionInfoSizeA(name, &handle);
  if (size == 0) return FALSE;
  std::vector<char> data(size);
  if (!GetFileVersionInfoA(name, handle, size, data.data())) return FALSE;
  LPVOID v = nullptr;
  UINT len = 0;
  if (VerQueryValueA(data.data(), "\\", &v, &len) && len >= sizeof(VS_FIXEDFILEINFO)) {
    const auto* f = static_cast<const VS_FIXEDFILEINFO*>(v);
    info.m_wFileVersion[0] = HIWORD(f->dwFileVersionMS);
    info.m_wFileVersion[1] = LOWORD(f->dwFileVersionMS);
    info.m_wFileVersion[2] = HIWORD(f->dwFileVersionLS);
    info.m_wFileVersion[3] = LOWORD(f->dwFileVersionLS);
    info.m_wProductVersion[0] = HIWORD(f->dwProductVersionMS);
    info.m_wProductVersion[1] = LOWORD(f->dwProductVersionMS);
    info.m_wProductVersion[2] = HIWORD(f->dwProductVersionLS);
    info.m_wProductVersion[3] = LOWORD(f->dwProductVersionLS);
  }
  if (VerQueryValueA(data.data(), "\\VarFileInfo\\Translation", &v, &len) && len >= 4) {
    const auto* t = static_cast<const unsigned char*>(v);
    info.m_wLanguage = WORD(t[0] | t[1] << 8);
    info.m_wCodePage = WORD(t[2] | t[3] << 8);
  }
  char table[16];
  std::snprintf(table, sizeof table, "%04x%04x", info.m_wLanguage, info.m_wCodePage);
  for (const char* n : kTextNames) {
    std::string path = std::string("\\StringFileInfo\\") + table + "\\" + n;
    if (VerQueryValueA(data.data(), path.c_str(), &v, &len)) {
      std::string text(static_cast<const char*>(v), len);
      if (!text.empty() && text.back() == '\0') text.pop_back();
      info.m_texts[n] = text.c_str();
    }
  }
  info.m_bValid = TRUE;
  return TRUE;
}

CString CFileVersion::KoVerString(const CVerInfo& info, int full) {
  if (!info.m_bValid) return CString();
  CString s;
  if (full) s.Format("%u.%u.%u", info.m_wFileVersion[0], info.m_wFileVersion[1], info.m_wFileVersion[2]);
  else s.Format("%u.%u", info.m_wFileVersion[0], info.m_wFileVersion[1]);
  return s;
}

CString CFileVersion::KoBuildNumberString(const CVerInfo& info) {
  if (!info.m_bValid) return CString();
  CString s;
  s.Format("%u", info.m_wFileVersion[3]);
  return s;
}

CString CFileVersion::KoFullVerString(const CVerInfo& info) {
  if (!info.m_bValid) return CString();
  return KoVerString(info, 1) + "." + KoBuildNumberString(info);
}

CString CFileVersion::KoFullVerString_WithDate(const CVerInfo& info, const CString& date) {
  if (!info.m_bValid) return CString();
  return KoVerString(info, 1) + "(" + date + ")." + KoBuildNumberString(info);
}

CString CFileVersion::KoLangString(const CVerInfo& info) {
  if (!info.m_bValid) return CString();
  switch (info.m_wLanguage) {
    case 0x0404: return "TW";
    case 0x0804: return "CN";
    case 0x0C04: return "HK";
    case 0x0409: return "EN";
    default: break;
  }
  CString s;
  s.Format("%04X", info.m_wLanguage);
  return s;
}

CString CFileDateUtil::GetFileDate(const char* path) {
  if (!path || !*path) return CString();
  struct stat st;
  if (::stat(ko::HostPath(path).c_str(), &st) != 0) return CString();
  time_t t = st.st_mtime;
  struct tm tm;
  localtime_r(&t, &tm);
  char buf[16];
  std::strftime(buf, sizeof buf, "%Y%m%d", &tm);
  return buf;
}
