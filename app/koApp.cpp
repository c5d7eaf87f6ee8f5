#include "app/koApp.h"

#include "app/Config.h"

CkoApp theApp;

CString CkoApp::GetAppString(const CString& key) const {
  CString p = g_pConfig ? g_pConfig->GetAppPath() : CString();
  if (key == "APPID") return m_strAppID;
  if (key == "PWMainTSID") return m_strMainTSID;
  if (key == "APPVERSION") return m_strVersionText;
  if (key == "APPVERSIONSIMPLE") return m_strShortVersion;
  if (key == "OSLANG") return m_strLangCode;
  if (key == "AppLang") return m_strLangText;
  if (key == "InstallFolder" || key == "ZRFOLDER") return p;
  if (key == "SystemPath") return p + "\\System";
  if (key == "SENSORFOLDER") return p + "\\System\\Sensor";
  if (key == "STRATEGYFOLDER") return p + "\\System\\Strategy";
  if (key == "SYSTEMCONFIGFOLDER") return p + "\\System\\Config";
  if (key == "SOUNDFOLDER" || key == "UserSound") return p + "\\User\\Sound";
  if (key == "DefaultUserFolder") return p + "\\User";
  if (key == "UserPath") return g_pConfig ? g_pConfig->GetUserPath() : CString();
  if (key == "UserDataPath") return g_pConfig ? g_pConfig->GetUserDataPath() : CString();
  return CString();
}

CString CkoApp::GetUserString(const CString&) const { return CString(); }

CString CkoApp::GetXmlEncoding() const {
  CString enc;
  if (m_strLangCode == "TW") {
    enc.LoadString(36076);
  } else if (m_strLangCode == "CN") {
    enc.LoadString(36077);
  }
  return enc;
}

CString CkoApp::GetXmlHeader() const {
  CString fmt;
  fmt.LoadString(36075);
  CString header;
  header.Format(fmt.GetString(), GetXmlEncoding().GetString());
  return header;
}
