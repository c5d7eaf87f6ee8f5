#include "app/koApp.h"

#include "KOSObj/KOSObj.h"
#include "KOSProxy/KOSProxy.h"
#include "app/Config.h"
#include "app/KocMgr.h"
#include "core/services/DefaultSystemList.h"

CkoApp theApp;

bool HasAppModeText() { return !theApp.m_strAppModeText.IsEmpty(); }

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

CString CkoApp::GetUserString(const CString& key) const {
  char buf[1024] = {};
  if (key == "RHKEY") KOSGetUserInfo(4, buf, "", sizeof buf);
  if (key == "WebLoadingTimeSetting") KOSGetUserExtraValue("", "WebLoadingTimeSetting", buf, sizeof buf);
  CString value(buf);
  value.TrimRight();
  return value;
}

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

CString CkoApp::ExpandMacros(const CString& text, const CString* symbol) const {
  CString out = text;
  CString p = g_pConfig ? g_pConfig->GetAppPath() : CString();
  CUserLoginData* user = g_pKoc ? g_pKoc->GetUserProfile() : nullptr;
  out.Replace("[KOP.USER]", "User");
  out.Replace("[KOP.RHKEY]", user ? user->Key().GetString() : "");
  out.Replace("[KOP.INSTALLFOLDER]", p);
  out.Replace("[KOP.SYSTEMPAGEFOLDER]", p + "\\System\\Page");
  out.Replace("[KOP.WEBTEMPLATE]", p + "\\System\\WebTemplate");
  out.Replace("[KOP.WEBTEMPLATE.FILE]", "file:///" + p + "\\System\\WebTemplate");
  if (symbol) {
    out.Replace("[KOP.SYMBOL]", *symbol);
    CString s = *symbol;
    int bar = s.Find('|');
    if (bar >= 0) s = s.Left(bar);
    int dot = s.ReverseFind('.');
    if (dot >= 0) out.Replace("[KOP.SYMBOLUNEXCH]", s.Left(dot));
  }
  out.Replace("[KO.KOPAPPID]", m_strAppID);
  if (out.Find("[KO.UID]") >= 0) out.Replace("[KO.UID]", user ? user->Name().GetString() : "");
  if (out.Find("[KO.USERID]") >= 0) out.Replace("[KO.USERID]", user ? user->Name().GetString() : "");
  if (out.Find("[KOP.DEFSYMBOL") >= 0) {
    IDefaultSystemListSvc* lists = GetDefaultSystemListSvc();
    for (int i = 0; i < lists->GetCount(); ++i) {
      CString marker;
      marker.Format("[KOP.DEFSYMBOL%d]", i);
      CString value = lists->GetValue(i);
      if (!value.IsEmpty()) out.Replace(marker, value);
    }
  }
  return out;
}
