// CkoApp: the resource library, the interface language, the version block
// and the installed-application record.
#include "app/AppLog.h"
#include "app/koApp.h"
#include "base/locale.h"
#include "koUtil/FileVersion.h"
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "koUtil/KocRegMgr.h"

namespace {

// The region of the user's interface language: "CN" for Simplified
// Chinese, "TW" otherwise (the program's own string 60108 of the table of
// that language).
CString RegionText() {
  LANGID lang = ::GetUserDefaultUILanguage();
  return lang == 0x0804 || lang == 0x1004 ? "CN" : "TW";
}

HMODULE LoadByName(const char* name) { return ::LoadLibrary(name); }

}  // namespace

void CkoApp::LoadResourceLibrary(int setting) {
  CString region = RegionText();
  HMODULE lib = nullptr;
  CString code;
  switch (setting) {
    case 0:
      if (region == "CN" && (lib = LoadByName("koVersionTWCN.dll")) != nullptr) {
        SetInterfaceLanguage(2052);
        code = "CN";
      } else {
        lib = LoadByName("koVersion.dll");
        SetInterfaceLanguage(1028);
        code = "TW";
      }
      break;
    case 1:
      lib = LoadByName("koVersion.dll");
      if (lib) SetInterfaceLanguage(1028);
      code = "TW";
      break;
    case 2:
      if ((lib = LoadByName("koVersionTWCN.dll")) != nullptr) {
        SetInterfaceLanguage(2052);
        code = "CN";
      } else {
        lib = LoadByName("koVersion.dll");
        code = "TW";
      }
      break;
    default:
      code = region;
      break;
  }
  m_strLangCode = code;
  if (lib) {
    AfxSetResourceHandle(lib);
  } else if (setting >= 0 && setting <= 2) {
    GetKOLog()(KOLOG_ERROR).Write("CkoApp::LoadResourceLibrary - no resource library: %s",
                                  KoLastModuleError().c_str());
    std::fprintf(stderr, "ko: cannot load the resource library libkoVersion.so: %s\n", KoLastModuleError().c_str());
  }
}

void CkoApp::SetInterfaceLanguage(LANGID id) {
  auto& log = GetKOLog();
  log(KOLOG_INFO).Write("GetUserDefaultUILanguage(%d) OK.", int(::GetUserDefaultUILanguage()));
  if (::SetThreadUILanguage(id) != id) {
    BOOL ok = ::SetThreadLocale(MAKELCID(id, SORT_DEFAULT));
    log(KOLOG_INFO).Write(ok ? "SetThreadUILanguage(%d) Fail! SetThreadLocale(%d) OK."
                             : "SetThreadUILanguage(%d) Fail! SetThreadLocale(%d) Fail!",
                          int(id), int(id));
    return;
  }
  if (ReadIni("App", "LanguageGarbled", 0) == 1) {
    BOOL ok = ::SetThreadLocale(MAKELCID(id, SORT_DEFAULT));
    log(KOLOG_INFO).Write(ok ? "Call SetThreadLocale(%d) OK." : "Call SetThreadLocale(%d) Fail!", int(id));
  }
}

BOOL CkoApp::LoadVersionInfo(const CString& file) {
  CVerInfo info;
  BOOL ok = CFileVersion::VersionInfo(file.IsEmpty() ? "koVersion.dll" : file.GetString(), info);
  m_strAppID = info.GetText("InternalName");
  m_strMainTSID = info.GetText("MainTSID");
  // The trade manager takes the main trade-server id when it exists; it is
  // absent in this build (ZRTradeMgr answers null).
  m_strInstanceGuid.LoadString(10010);
  m_strCompanyName = info.GetText("CompanyName");
  m_strProductName = info.GetText("ProductName");
  m_strRightsNotice = info.GetText("LegalTrademarks");
  m_strAppName = info.GetText("FileDescription");
  m_strExeName = info.GetText("OriginalFilename");
  m_strCfgFileName = info.GetText("PrivateBuild");
  m_strExcelMarker = info.GetText("SpecialBuild");
  m_strVersion = CFileVersion::KoVerString(info, 1);
  m_strShortVersion = CFileVersion::KoVerString(info, 0);
  m_strBuildNumber = CFileVersion::KoBuildNumberString(info);
  m_strLangText = CFileVersion::KoLangString(info);
  CString lang43800;
  if (lang43800.LoadString(43800) && !lang43800.IsEmpty() && lang43800.CompareNoCase(m_strLangText) != 0)
    m_strLangText = lang43800;
  m_strVersionText = CFileVersion::KoFullVerString(info);
  m_strPageWord.LoadString(36031);
  m_strLinkWord.LoadString(36032);
  m_strLayoutWord.LoadString(36033);
  m_strPageWordEd.Format("%s_%s", m_strPageWord.GetString(), m_strAppID.GetString());
  m_strLinkWordEd.Format("%s_%s", m_strLinkWord.GetString(), m_strAppID.GetString());
  m_strLayoutWordEd.Format("%s_%s", m_strLayoutWord.GetString(), m_strAppID.GetString());
  return ok;
}

void CkoApp::SetProfileRegistryKey(const CString& subKey) {
  CString key;
  if (subKey.IsEmpty()) key.Format("%s\\%s", m_strCompanyName.GetString(), m_strProductName.GetString());
  else key.Format("%s\\%s\\%s", m_strCompanyName.GetString(), m_strProductName.GetString(), subKey.GetString());
  free(const_cast<char*>(m_pszRegistryKey));
  m_pszRegistryKey = strdup(key);
  free(const_cast<char*>(m_pszProfileName));
  m_pszProfileName = strdup(m_strAppID);
  CKocRegMgr::SetAppProfile(&GetAppProfile());
}

int CkoApp::UpdateAppListRegistry() {
  SetProfileRegistryKey("AppList");
  CString path;
  path.Format("Software\\%s\\%s", m_pszRegistryKey, m_pszProfileName);
  CRegConfig reg;
  if (reg.Init(HKEY_CURRENT_USER, path)) {
    CString storedVersion = reg.Load("", "Version", "");
    CString storedDate = reg.Load("", "InstallDate", "");
    CString storedLang = reg.Load("", "Lang", "");
    bool changed = storedVersion != m_strVersionText;
    if (!storedVersion.IsEmpty() && changed) {
      DWORD count = 0;
      HKEY history = nullptr;
      if (::RegOpenKeyEx(HKEY_CURRENT_USER, path + "\\History", 0, KEY_READ, &history) == ERROR_SUCCESS) {
        ::RegQueryInfoKey(history, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, &count, nullptr, nullptr,
                          nullptr, nullptr);
        ::RegCloseKey(history);
      }
      CString name, value;
      name.Format("Hist%d", int(count));
      value.Format("%s,%s,%s", storedDate.GetString(), storedVersion.GetString(), storedLang.GetString());
      reg.Save("History", name, value);
    }
    reg.Save("", "Name", m_strAppName);
    reg.Save("", "Executable", m_strExeName);
    reg.Save("", "Version", m_strVersionText);
    reg.Save("", "Lang", m_strLangText);
    reg.Save("", "CfgFile", m_strCfgFileName);
    if (changed) reg.Save("", "InstallDate", CTime::GetCurrentTime().Format("%Y%m%d"));
  }
  free(const_cast<char*>(m_pszRegistryKey));
  m_pszRegistryKey = nullptr;
  return 1;
}

void CkoApp::BuildVersionWithDate() {
  if (GetAppString("ShowExeFileDateInfoInCaption") != "1") return;
  CVerInfo info;
  CFileVersion::VersionInfo("koVersion.dll", info);
  CString date = CFileDateUtil::GetFileDate(GetProgramFile());
  if (!date.IsEmpty()) m_strVersionWithDate = CFileVersion::KoFullVerString_WithDate(info, date);
}
