// The toolkit's registry manager and window position helper.
#include "toolkit/xt_registry.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <string>

#include "base/profile.h"
#include "ui/app.h"

namespace {

std::mutex g_mutex;
struct AppNames {
  CString registryKey;
  CString profileName;
  CString iniFile;
};

// The names set through the manager; empty ones fall back to the app's.
AppNames& Names() {
  static auto* o = new AppNames;
  return *o;
}

AppNames Current() {
  AppNames n;
  {
    std::lock_guard<std::mutex> lock(g_mutex);
    n = Names();
  }
  if (n.registryKey.IsEmpty() || n.iniFile.IsEmpty()) {
    CWinApp* app = AfxGetApp();
    ko::AppProfile fallback("ko");
    ko::AppProfile& profile = app ? app->GetAppProfile() : fallback;
    if (n.registryKey.IsEmpty()) {
      n.registryKey = profile.GetRegistryKey();
      n.profileName = profile.GetAppName();
    }
    if (n.iniFile.IsEmpty()) n.iniFile = profile.GetProfileName();
  }
  return n;
}

bool Valid(LPCTSTR section, LPCTSTR entry) { return section && *section && entry && *entry; }

// Binary data in an INI file as MFC writes it: a letter 'A'+nibble, low nibble first.
std::string IniBinary(const BYTE* data, size_t n) {
  std::string s(n * 2, 'A');
  for (size_t i = 0; i < n; ++i) {
    s[2 * i] = char('A' + (data[i] & 0x0F));
    s[2 * i + 1] = char('A' + ((data[i] >> 4) & 0x0F));
  }
  return s;
}

bool FromIniBinary(const std::string& s, std::string& out) {
  if (s.size() % 2) return false;
  out.assign(s.size() / 2, '\0');
  for (size_t i = 0; i < out.size(); ++i) {
    int lo = s[2 * i] - 'A', hi = s[2 * i + 1] - 'A';
    if (lo < 0 || lo > 15 || hi < 0 || hi > 15) return false;
    out[i] = char((hi << 4) | lo);
  }
  return true;
}

}  // namespace

// ---- CXTRegistryManager ----

CXTRegistryManager::CXTRegistryManager(HKEY hKeyBase) : m_hKeyBase(hKeyBase) {}
CXTRegistryManager::~CXTRegistryManager() = default;

void CXTRegistryManager::SetRegistryKey(LPCTSTR lpszRegistryKey, LPCTSTR lpszProfileName) {
  std::lock_guard<std::mutex> lock(g_mutex);
  Names().registryKey = lpszRegistryKey ? lpszRegistryKey : "";
  Names().profileName = lpszProfileName ? lpszProfileName : "";
}

void CXTRegistryManager::SetINIFileName(LPCTSTR lpszINIFileName) {
  std::lock_guard<std::mutex> lock(g_mutex);
  Names().iniFile = lpszINIFileName ? lpszINIFileName : "";
}

CString CXTRegistryManager::GetINIFileName() {
  std::lock_guard<std::mutex> lock(g_mutex);
  return Names().iniFile;
}

BOOL CXTRegistryManager::UsesRegistry() const { return !Current().registryKey.IsEmpty(); }

CString CXTRegistryManager::IniFile() const { return Current().iniFile; }

CString CXTRegistryManager::SectionPath(LPCTSTR lpszSection) const {
  AppNames n = Current();
  CString path;
  path.Format("Software\\%s\\%s", n.registryKey.GetString(), n.profileName.GetString());
  if (lpszSection && *lpszSection) {
    path += "\\";
    path += lpszSection;
  }
  return path;
}

HKEY CXTRegistryManager::GetAppRegistryKey(REGSAM samDesired) {
  if (!UsesRegistry()) return nullptr;
  HKEY key = nullptr;
  DWORD disposition = 0;
  if (RegCreateKeyEx(m_hKeyBase, SectionPath(nullptr), 0, nullptr, REG_OPTION_NON_VOLATILE, samDesired, nullptr, &key,
                     &disposition) != ERROR_SUCCESS)
    return nullptr;
  return key;
}

HKEY CXTRegistryManager::GetSectionKey(LPCTSTR lpszSection, REGSAM samDesired) {
  if (!UsesRegistry() || !lpszSection) return nullptr;
  HKEY key = nullptr;
  DWORD disposition = 0;
  if (RegCreateKeyEx(m_hKeyBase, SectionPath(lpszSection), 0, nullptr, REG_OPTION_NON_VOLATILE, samDesired, nullptr,
                     &key, &disposition) != ERROR_SUCCESS)
    return nullptr;
  return key;
}

bool CXTRegistryManager::ReadValue(LPCTSTR section, LPCTSTR entry, DWORD type, std::string& data) {
  if (!Valid(section, entry)) return false;
  AppNames n = Current();
  if (n.registryKey.IsEmpty()) {
    std::string text;
    if (!ko::ReadProfileValue(n.iniFile, section, entry, text)) return false;
    if (type == REG_SZ) {
      data = text;
      return true;
    }
    if (type == REG_DWORD) {
      DWORD v;
      if (!ko::ParseProfileDword(text, v)) return false;
      data.assign(reinterpret_cast<const char*>(&v), sizeof v);
      return true;
    }
    return FromIniBinary(text, data);
  }
  HKEY key = nullptr;
  if (RegOpenKeyEx(m_hKeyBase, SectionPath(section), 0, KEY_QUERY_VALUE, &key) != ERROR_SUCCESS) return false;
  DWORD got = 0, size = 0;
  bool ok = RegQueryValueEx(key, entry, nullptr, &got, nullptr, &size) == ERROR_SUCCESS && got == type;
  if (ok) {
    data.assign(size, '\0');
    ok = RegQueryValueEx(key, entry, nullptr, &got, reinterpret_cast<LPBYTE>(data.data()), &size) == ERROR_SUCCESS &&
         got == type;
    data.resize(size);
  }
  RegCloseKey(key);
  if (ok && type == REG_SZ)
    while (!data.empty() && data.back() == '\0') data.pop_back();
  return ok;
}

BOOL CXTRegistryManager::WriteValue(LPCTSTR section, LPCTSTR entry, DWORD type, const void* data, DWORD size) {
  if (!Valid(section, entry)) return FALSE;
  AppNames n = Current();
  if (n.registryKey.IsEmpty()) {
    std::string text;
    if (type == REG_SZ) text.assign(static_cast<const char*>(data), size);
    else if (type == REG_DWORD) text = std::to_string(*static_cast<const DWORD*>(data));
    else text = IniBinary(static_cast<const BYTE*>(data), size);
    return WritePrivateProfileString(section, entry, text.c_str(), n.iniFile);
  }
  HKEY key = GetSectionKey(section);
  if (!key) return FALSE;
  std::string sz;
  if (type == REG_SZ) {
    sz.assign(static_cast<const char*>(data), size);
    sz.push_back('\0');
    data = sz.data();
    size = DWORD(sz.size());
  }
  LSTATUS r = RegSetValueEx(key, entry, 0, type, static_cast<const BYTE*>(data), size);
  RegCloseKey(key);
  return r == ERROR_SUCCESS;
}

BOOL CXTRegistryManager::WriteProfileInt(LPCTSTR lpszSection, LPCTSTR lpszEntry, int nValue) {
  DWORD v = DWORD(nValue);
  if (!UsesRegistry()) {
    // INI numbers keep their sign.
    return Valid(lpszSection, lpszEntry) &&
           WritePrivateProfileString(lpszSection, lpszEntry, std::to_string(nValue).c_str(), IniFile());
  }
  return WriteValue(lpszSection, lpszEntry, REG_DWORD, &v, sizeof v);
}

BOOL CXTRegistryManager::WriteProfileDword(LPCTSTR lpszSection, LPCTSTR lpszEntry, DWORD* pValue) {
  if (!pValue) return FALSE;
  return WriteValue(lpszSection, lpszEntry, REG_DWORD, pValue, sizeof(DWORD));
}

BOOL CXTRegistryManager::WriteProfileString(LPCTSTR lpszSection, LPCTSTR lpszEntry, LPCTSTR lpszValue) {
  if (!lpszSection || !*lpszSection) return FALSE;
  if (!lpszEntry) {
    // The whole section goes.
    if (!UsesRegistry()) return WritePrivateProfileString(lpszSection, nullptr, nullptr, IniFile());
    HKEY app = GetAppRegistryKey();
    if (!app) return FALSE;
    LSTATUS r = RegDeleteTree(app, lpszSection);
    RegCloseKey(app);
    return r == ERROR_SUCCESS || r == ERROR_FILE_NOT_FOUND;
  }
  if (!lpszValue) return DeleteValue(lpszSection, lpszEntry) ? TRUE : FALSE;
  return WriteValue(lpszSection, lpszEntry, REG_SZ, lpszValue, DWORD(std::strlen(lpszValue)));
}

BOOL CXTRegistryManager::WriteProfileBinary(LPCTSTR lpszSection, LPCTSTR lpszEntry, LPBYTE pData, UINT nBytes) {
  return WriteValue(lpszSection, lpszEntry, REG_BINARY, pData, nBytes);
}

BOOL CXTRegistryManager::WriteProfilePoint(LPCTSTR s, LPCTSTR e, CPoint* p) {
  return p && WriteProfileBinary(s, e, reinterpret_cast<LPBYTE>(static_cast<POINT*>(p)), sizeof(POINT));
}
BOOL CXTRegistryManager::WriteProfileRect(LPCTSTR s, LPCTSTR e, CRect* p) {
  return p && WriteProfileBinary(s, e, reinterpret_cast<LPBYTE>(static_cast<RECT*>(p)), sizeof(RECT));
}
BOOL CXTRegistryManager::WriteProfileSize(LPCTSTR s, LPCTSTR e, CSize* p) {
  return p && WriteProfileBinary(s, e, reinterpret_cast<LPBYTE>(static_cast<SIZE*>(p)), sizeof(SIZE));
}
BOOL CXTRegistryManager::WriteProfileDouble(LPCTSTR s, LPCTSTR e, double* p) {
  return p && WriteProfileBinary(s, e, reinterpret_cast<LPBYTE>(p), sizeof(double));
}
BOOL CXTRegistryManager::WriteProfileColor(LPCTSTR s, LPCTSTR e, COLORREF* p) {
  return p && WriteValue(s, e, REG_DWORD, p, sizeof(DWORD));
}

UINT CXTRegistryManager::GetProfileInt(LPCTSTR lpszSection, LPCTSTR lpszEntry, int nDefault) {
  int v = nDefault;
  GetProfileInt(lpszSection, lpszEntry, &v);
  return UINT(v);
}

BOOL CXTRegistryManager::GetProfileInt(LPCTSTR lpszSection, LPCTSTR lpszEntry, int* pnValue) {
  if (!pnValue) return FALSE;
  if (!UsesRegistry()) {
    std::string text;
    if (!Valid(lpszSection, lpszEntry) || !ko::ReadProfileValue(IniFile(), lpszSection, lpszEntry, text)) return FALSE;
    char* end = nullptr;
    long v = strtol(text.c_str(), &end, 10);
    if (end == text.c_str()) return FALSE;
    *pnValue = int(v);
    return TRUE;
  }
  DWORD v;
  if (!GetProfileDword(lpszSection, lpszEntry, &v)) return FALSE;
  *pnValue = int(v);
  return TRUE;
}

BOOL CXTRegistryManager::GetProfileDword(LPCTSTR lpszSection, LPCTSTR lpszEntry, DWORD* pValue) {
  std::string data;
  if (!pValue || !ReadValue(lpszSection, lpszEntry, REG_DWORD, data) || data.size() != sizeof(DWORD)) return FALSE;
  std::memcpy(pValue, data.data(), sizeof(DWORD));
  return TRUE;
}

CString CXTRegistryManager::GetProfileString(LPCTSTR lpszSection, LPCTSTR lpszEntry, LPCTSTR lpszDefault) {
  std::string data;
  if (!ReadValue(lpszSection, lpszEntry, REG_SZ, data)) return CString(lpszDefault ? lpszDefault : "");
  return CString(data.c_str());
}

BOOL CXTRegistryManager::GetProfileBinary(LPCTSTR lpszSection, LPCTSTR lpszEntry, BYTE** ppData, UINT* pBytes) {
  if (!ppData || !pBytes) return FALSE;
  *ppData = nullptr;
  *pBytes = 0;
  std::string data;
  if (!ReadValue(lpszSection, lpszEntry, REG_BINARY, data) || data.empty()) return FALSE;
  *ppData = new BYTE[data.size()];
  std::memcpy(*ppData, data.data(), data.size());
  *pBytes = UINT(data.size());
  return TRUE;
}

namespace {
template <typename T>
BOOL GetFixed(CXTRegistryManager& m, LPCTSTR s, LPCTSTR e, T* out) {
  BYTE* data = nullptr;
  UINT n = 0;
  BOOL ok = m.GetProfileBinary(s, e, &data, &n) && n == sizeof(T);
  if (ok) std::memcpy(out, data, sizeof(T));
  delete[] data;
  return ok;
}
}  // namespace

BOOL CXTRegistryManager::GetProfilePoint(LPCTSTR s, LPCTSTR e, CPoint* p) {
  return p && GetFixed<POINT>(*this, s, e, p);
}
BOOL CXTRegistryManager::GetProfileRect(LPCTSTR s, LPCTSTR e, CRect* p) { return p && GetFixed<RECT>(*this, s, e, p); }
BOOL CXTRegistryManager::GetProfileSize(LPCTSTR s, LPCTSTR e, CSize* p) { return p && GetFixed<SIZE>(*this, s, e, p); }
BOOL CXTRegistryManager::GetProfileDouble(LPCTSTR s, LPCTSTR e, double* p) {
  return p && GetFixed<double>(*this, s, e, p);
}
BOOL CXTRegistryManager::GetProfileColor(LPCTSTR s, LPCTSTR e, COLORREF* p) {
  DWORD v;
  if (!p || !GetProfileDword(s, e, &v)) return FALSE;
  *p = v;
  return TRUE;
}

int CXTRegistryManager::EnumKeys(LPCTSTR lpszSection, CStringArray& arrayKeys) {
  arrayKeys.RemoveAll();
  if (!UsesRegistry()) return 0;
  HKEY key = nullptr;
  if (RegOpenKeyEx(m_hKeyBase, SectionPath(lpszSection), 0, KEY_READ, &key) != ERROR_SUCCESS) return 0;
  for (DWORD i = 0;; ++i) {
    char name[256];
    DWORD len = sizeof name;
    if (RegEnumKeyEx(key, i, name, &len, nullptr, nullptr, nullptr, nullptr) != ERROR_SUCCESS) break;
    arrayKeys.Add(CString(name));
  }
  RegCloseKey(key);
  return int(arrayKeys.GetSize());
}

int CXTRegistryManager::EnumValues(LPCTSTR lpszSection, CStringArray& arrayNames) {
  arrayNames.RemoveAll();
  if (!UsesRegistry()) {
    std::string buf(4096, '\0');
    DWORD n;
    for (;;) {
      n = GetPrivateProfileString(lpszSection, nullptr, "", buf.data(), DWORD(buf.size()), IniFile());
      if (n + 2 < buf.size()) break;
      buf.resize(buf.size() * 2);
    }
    for (const char* p = buf.data(); *p; p += std::strlen(p) + 1) arrayNames.Add(CString(p));
    return int(arrayNames.GetSize());
  }
  HKEY key = nullptr;
  if (RegOpenKeyEx(m_hKeyBase, SectionPath(lpszSection), 0, KEY_READ, &key) != ERROR_SUCCESS) return 0;
  for (DWORD i = 0;; ++i) {
    char name[256];
    DWORD len = sizeof name;
    if (RegEnumValue(key, i, name, &len, nullptr, nullptr, nullptr, nullptr) != ERROR_SUCCESS) break;
    arrayNames.Add(CString(name));
  }
  RegCloseKey(key);
  return int(arrayNames.GetSize());
}

bool CXTRegistryManager::DeleteKey(LPCTSTR lpszSection, LPCTSTR lpszKey) {
  if (!UsesRegistry() || !lpszKey) return false;
  HKEY key = nullptr;
  if (RegOpenKeyEx(m_hKeyBase, SectionPath(lpszSection), 0, KEY_READ | KEY_WRITE, &key) != ERROR_SUCCESS)
    return false;
  bool ok = RegDeleteTree(key, lpszKey) == ERROR_SUCCESS;
  RegCloseKey(key);
  return ok;
}

bool CXTRegistryManager::DeleteValue(LPCTSTR lpszSection, LPCTSTR lpszKey) {
  if (!Valid(lpszSection, lpszKey)) return false;
  if (!UsesRegistry()) return WritePrivateProfileString(lpszSection, lpszKey, nullptr, IniFile());
  HKEY key = nullptr;
  if (RegOpenKeyEx(m_hKeyBase, SectionPath(lpszSection), 0, KEY_SET_VALUE, &key) != ERROR_SUCCESS) return false;
  bool ok = RegDeleteValue(key, lpszKey) == ERROR_SUCCESS;
  RegCloseKey(key);
  return ok;
}

// ---- CXTWindowPos ----

namespace {
const char kDefaultSection[] = "Settings";
const char kDefaultEntry[] = "WindowPos";
}  // namespace

CXTWindowPos::CXTWindowPos() {
  std::memset(static_cast<WINDOWPLACEMENT*>(this), 0, sizeof(WINDOWPLACEMENT));
  length = sizeof(WINDOWPLACEMENT);
}

BOOL CXTWindowPos::LoadWindowPos(LPCTSTR lpszWndPos, LPCTSTR lpszSection) {
  CXTRegistryManager reg;
  BYTE* data = nullptr;
  UINT n = 0;
  BOOL ok = reg.GetProfileBinary(lpszSection ? lpszSection : kDefaultSection, lpszWndPos ? lpszWndPos : kDefaultEntry,
                                 &data, &n) &&
            n == sizeof(WINDOWPLACEMENT);
  if (ok) std::memcpy(static_cast<WINDOWPLACEMENT*>(this), data, sizeof(WINDOWPLACEMENT));
  delete[] data;
  return ok;
}

BOOL CXTWindowPos::LoadWindowPos(CWnd* pWnd, LPCTSTR lpszWndPos, LPCTSTR lpszSection) {
  if (!pWnd || !LoadWindowPos(lpszWndPos, lpszSection)) return FALSE;
  length = sizeof(WINDOWPLACEMENT);
  return pWnd->SetWindowPlacement(this);
}

void CXTWindowPos::SaveWindowPos(CWnd* pWnd, LPCTSTR lpszWndPos, LPCTSTR lpszSection) {
  if (!pWnd || !pWnd->GetSafeHwnd()) return;
  length = sizeof(WINDOWPLACEMENT);
  if (!pWnd->GetWindowPlacement(this)) return;
  CXTRegistryManager reg;
  reg.WriteProfileBinary(lpszSection ? lpszSection : kDefaultSection, lpszWndPos ? lpszWndPos : kDefaultEntry,
                         reinterpret_cast<LPBYTE>(static_cast<WINDOWPLACEMENT*>(this)), sizeof(WINDOWPLACEMENT));
}
