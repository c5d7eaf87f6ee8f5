#include "koUtil/KocRegMgr.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <string>

#include "base/profile.h"

namespace {

std::mutex g_appMutex;
ko::AppProfile* g_app = nullptr;

struct AppNames {
  CString registryKey;
  CString profileName;
  CString iniFile;
};

AppNames CurrentApp() {
  static ko::AppProfile fallback("ko");
  std::lock_guard<std::mutex> lock(g_appMutex);
  ko::AppProfile* app = g_app ? g_app : &fallback;
  return {app->GetRegistryKey(), app->GetAppName(), app->GetProfileName()};
}

bool ValidNames(LPCTSTR section, LPCTSTR entry) { return section && *section && entry && *entry; }

CString ProfileKey(const AppNames& app, LPCTSTR section) {
  CString path;
  path.Format("Software\\%s\\%s\\%s", app.registryKey.GetString(), app.profileName.GetString(), section);
  return path;
}

bool QueryValue(HKEY hive, const CString& path, LPCTSTR name, DWORD wantType, std::string& data) {
  HKEY key = nullptr;
  if (RegOpenKeyEx(hive, path, 0, KEY_QUERY_VALUE, &key) != ERROR_SUCCESS) return false;
  DWORD type = 0, size = 0;
  bool ok = RegQueryValueEx(key, name, nullptr, &type, nullptr, &size) == ERROR_SUCCESS && type == wantType;
  if (ok) {
    data.assign(size, '\0');
    ok = RegQueryValueEx(key, name, nullptr, &type, reinterpret_cast<LPBYTE>(data.data()), &size) ==
             ERROR_SUCCESS &&
         type == wantType;
    data.resize(size);
  }
  RegCloseKey(key);
  return ok;
}

bool SetValue(HKEY hive, const CString& path, LPCTSTR name, DWORD type, const BYTE* bytes, DWORD size) {
  HKEY key = nullptr;
  DWORD disposition = 0;
  if (RegCreateKeyEx(hive, path, 0, nullptr, REG_OPTION_NON_VOLATILE, KEY_READ | KEY_WRITE, nullptr, &key,
                     &disposition) != ERROR_SUCCESS)
    return false;
  bool ok = RegSetValueEx(key, name, 0, type, bytes, size) == ERROR_SUCCESS;
  RegCloseKey(key);
  return ok;
}

// REG_SZ data without its terminating NULs.
CString SzText(std::string data) {
  while (!data.empty() && data.back() == '\0') data.pop_back();
  return CString(data);
}

}  // namespace

// CKocRegMgr --------------------------------------------------------------------

CKocRegMgr::CKocRegMgr(HKEY hive, REGSAM access) : m_hive(hive), m_access(access) {}

void CKocRegMgr::SetAppProfile(ko::AppProfile* profile) {
  std::lock_guard<std::mutex> lock(g_appMutex);
  g_app = profile;
}

BOOL CKocRegMgr::GetProfileDword(LPCTSTR section, LPCTSTR entry, DWORD* value) {
  if (!value || !ValidNames(section, entry) || !CanRead()) return FALSE;
  AppNames app = CurrentApp();
  if (app.registryKey.IsEmpty()) {
    std::string text;
    DWORD v = 0;
    if (!ko::ReadProfileValue(app.iniFile, section, entry, text) || !ko::ParseProfileDword(text, v)) return FALSE;
    *value = v;
    return TRUE;
  }
  std::string data;
  if (!QueryValue(m_hive, ProfileKey(app, section), entry, REG_DWORD, data) || data.size() != sizeof(DWORD))
    return FALSE;
  memcpy(value, data.data(), sizeof(DWORD));
  return TRUE;
}

BOOL CKocRegMgr::WriteProfileDword(LPCTSTR section, LPCTSTR entry, DWORD* value) {
  if (!value || !ValidNames(section, entry) || !CanWrite()) return FALSE;
  AppNames app = CurrentApp();
  if (app.registryKey.IsEmpty()) {
    CString text;
    text.Format("%lu", static_cast<unsigned long>(*value));
    return WritePrivateProfileString(section, entry, text, app.iniFile);
  }
  DWORD v = *value;
  return SetValue(m_hive, ProfileKey(app, section), entry, REG_DWORD, reinterpret_cast<const BYTE*>(&v), sizeof v)
             ? TRUE
             : FALSE;
}

CString CKocRegMgr::GetProfileString(LPCTSTR section, LPCTSTR entry, LPCTSTR def) {
  CString fallback = def ? def : "";
  if (!ValidNames(section, entry) || !CanRead()) return fallback;
  AppNames app = CurrentApp();
  if (app.registryKey.IsEmpty()) {
    std::string text;
    return ko::ReadProfileValue(app.iniFile, section, entry, text) ? CString(text) : fallback;
  }
  std::string data;
  if (!QueryValue(m_hive, ProfileKey(app, section), entry, REG_SZ, data)) return fallback;
  return SzText(std::move(data));
}

BOOL CKocRegMgr::WriteProfileString(LPCTSTR section, LPCTSTR entry, LPCTSTR value) {
  if (!value || !ValidNames(section, entry) || !CanWrite()) return FALSE;
  AppNames app = CurrentApp();
  if (app.registryKey.IsEmpty()) return WritePrivateProfileString(section, entry, value, app.iniFile);
  return SetValue(m_hive, ProfileKey(app, section), entry, REG_SZ, reinterpret_cast<const BYTE*>(value),
                  DWORD(strlen(value) + 1))
             ? TRUE
             : FALSE;
}

// CRegConfig ----------------------------------------------------------------------

BOOL CRegConfig::Init(HKEY root, LPCTSTR path) {
  m_root = nullptr;
  m_path.Empty();
  if (!root || !path) return FALSE;
  HKEY key = nullptr;
  DWORD disposition = 0;
  if (RegCreateKeyEx(root, path, 0, nullptr, REG_OPTION_NON_VOLATILE, KEY_READ | KEY_WRITE, nullptr, &key,
                     &disposition) != ERROR_SUCCESS)
    return FALSE;
  RegCloseKey(key);
  m_root = root;
  m_path = path;
  return TRUE;
}

CString CRegConfig::KeyPath(LPCTSTR section) const {
  if (!section || !*section) return m_path;
  return m_path + "\\" + section;
}

BOOL CRegConfig::Write(LPCTSTR section, LPCTSTR name, DWORD type, const BYTE* data, DWORD size) {
  if (!m_root || !name) return FALSE;
  return SetValue(m_root, KeyPath(section), name, type, data, size) ? TRUE : FALSE;
}

bool CRegConfig::Read(LPCTSTR section, LPCTSTR name, DWORD type, std::vector<BYTE>& data) {
  std::string raw;
  if (!m_root || !name || !QueryValue(m_root, KeyPath(section), name, type, raw)) return false;
  data.assign(raw.begin(), raw.end());
  return true;
}

BOOL CRegConfig::Save(LPCTSTR section, LPCTSTR name, LPCTSTR text) {
  if (!text) return FALSE;
  return Write(section, name, REG_SZ, reinterpret_cast<const BYTE*>(text), DWORD(strlen(text) + 1));
}

BOOL CRegConfig::Save(LPCTSTR section, LPCTSTR name, int value) {
  DWORD v = DWORD(value);
  return Write(section, name, REG_DWORD, reinterpret_cast<const BYTE*>(&v), sizeof v);
}

BOOL CRegConfig::Save(LPCTSTR section, LPCTSTR name, const std::vector<BYTE>& bytes) {
  return Write(section, name, REG_BINARY, bytes.data(), DWORD(bytes.size()));
}

CString CRegConfig::Load(LPCTSTR section, LPCTSTR name, LPCTSTR def) {
  std::vector<BYTE> data;
  if (!Read(section, name, REG_SZ, data)) return def ? def : "";
  return SzText(std::string(data.begin(), data.end()));
}

UINT CRegConfig::Load(LPCTSTR section, LPCTSTR name, int def) {
  std::vector<BYTE> data;
  if (!Read(section, name, REG_DWORD, data) || data.size() != sizeof(DWORD)) return UINT(def);
  DWORD v = 0;
  memcpy(&v, data.data(), sizeof v);
  return v;
}

std::vector<BYTE> CRegConfig::Load(LPCTSTR section, LPCTSTR name, const std::vector<BYTE>& def) {
  std::vector<BYTE> data;
  return Read(section, name, REG_BINARY, data) ? data : def;
}

BOOL CRegConfig::DeleteValue(LPCTSTR section, LPCTSTR name) {
  if (!m_root || !name) return FALSE;
  HKEY key = nullptr;
  if (RegOpenKeyEx(m_root, KeyPath(section), 0, KEY_SET_VALUE, &key) != ERROR_SUCCESS) return FALSE;
  bool ok = RegDeleteValue(key, name) == ERROR_SUCCESS;
  RegCloseKey(key);
  return ok ? TRUE : FALSE;
}
