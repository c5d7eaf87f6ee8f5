// CkoApp: application values and the logged-in user's values by key.
#include <mutex>

#include "KOSObj/KOSObj.h"
#include "KOSProxy/KOSProxy.h"
#include "app/Config.h"
#include "app/FrameMgr.h"
#include "app/KocLogin.h"
#include "app/KocMgr.h"
#include "app/StockMgr.h"
#include "app/koApp.h"
#include "core/endpoints/ServiceHostTexts.h"
#include "core/endpoints/StrategyStoreURL.h"
#include "core/util/MachineInfo.h"
#include "koUtil/KocUtil.h"
#include "trade/UserLoginData.h"

namespace {

// A text as the content of a JSON string.
CString JsonEscaped(const char* text) {
  CString out;
  for (const unsigned char* p = reinterpret_cast<const unsigned char*>(text); *p; ++p) {
    switch (*p) {
      case '"': out += "\\\""; break;
      case '\\': out += "\\\\"; break;
      case '\n': out += "\\n"; break;
      case '\r': out += "\\r"; break;
      case '\t': out += "\\t"; break;
      case '\b': out += "\\b"; break;
      case '\f': out += "\\f"; break;
      default:
        if (*p < 0x20) {
          CString u;
          u.Format("\\u%04x", unsigned(*p));
          out += u;
        } else {
          out += char(*p);
        }
    }
  }
  return out;
}

// The program folder, found once.
const CString& PreloadFolder() {
  static CString folder = CKocUtil::GetModulePath();
  return folder;
}

CString ServerClockText(const char* format) {
  CFrameMgr* fm = GetFrameMgr();
  if (!fm) return CString();
  CTime t(fm->GetServerTime(FALSE));
  return t.Format(format);
}

}  // namespace

CString CkoApp::GetAppString(const CString& key) const {
  if (key.IsEmpty()) return CString();
  if (key == "APPVERSION") return m_strVersionText;
  if (key == "APPID") return m_strAppID;
  if (key == "APPVERSIONSIMPLE") return m_strShortVersion;
  if (key == "DDESERVERNAME") {
    CString name;
    name.LoadString(47300);
    return name;
  }
  if (key == "UserPath") return g_pConfig->GetUserPath();
  if (key == "UserDataPath") return g_pConfig->GetUserDataPath();
  if (key == "PWMainTSID") return m_strMainTSID;
  if (key == "PWAPPID") return g_pKoc ? g_pKoc->GetUserProfile()->AppID() : CString();
  const CString p = g_pConfig->GetAppPath();
  if (key == "InstallFolder" || key == "ZRFOLDER") return p;
  if (key == "OSLANG") return m_strLangCode;
  if (key == "AppLang") return m_strLangText;
  if (key == "UserSound" || key == "SOUNDFOLDER") return p + "\\User\\Sound";
  if (key == "SENSORFOLDER") return p + "\\System\\Sensor";
  if (key == "STRATEGYFOLDER") return p + "\\System\\Strategy";
  if (key == "SYSTEMCONFIGFOLDER") return p + "\\System\\Config";
  if (key == "HTMLSERVER") return g_pStkMgr ? g_pStkMgr->GetHtmlServer() : CString();
  if (key == "SystemPath") return p + "\\System";
  if (key == "MacIP") {
    CStringArray list;
    CString joined;
    if (GetMacAddressList(list, TRUE))
      for (int i = 0; i < list.GetSize(); ++i) joined += list[i];
    return joined;
  }
  CString n;
  if (key == "BTSensor_UploadReport") {
    n.Format("%d", m_nBTSensorUploadReport);
    return n;
  }
  if (key == "EditSystemPage") {
    n.Format("%d", m_nEditSystemPage);
    return n;
  }
  if (key == "CustomIconPath") return g_pConfig->GetUserPath() + "\\LMIconCustom\\";
  if (key == "ShowExeFileDateInfoInCaption") return m_bShowExeFileDateInfoInCaption ? "1" : "0";
  if (key == "AutoRecordData") return m_bAutoRecordData ? "1" : "0";
  if (key == "DefaultUserFolder") return p + "\\User";
  if (key == "WebTemplateFolder") return g_pConfig->GetWebTemplatePath();
  if (key == "IsUseKosCfg") {
    n.Format("%d", m_nIsUseKosCfg);
    return n;
  }
  return CString();
}

CString CkoApp::GetUserString(const CString& key) const {
  char buf[1024] = {};
  auto info = [&](int item) { KOSGetUserInfo(item, buf, "", sizeof buf); };
  auto extra = [&](const char* name) { KOSGetUserExtraValue("", name, buf, sizeof buf); };
  auto login = [&](int item) { KOSGetLoginInfo(item, buf, sizeof buf); };
  CString value;
  bool found = true;
  if (key == "USERIDFULL") info(9);
  else if (key == "USERID") value = g_pKoc ? g_pKoc->GetUserProfile()->Name() : CString();
  else if (key == "RHKEY") info(4);
  else if (key == "FULLMENUKEY") extra("FullMenuKey");
  else if (key == "RHINITSTRING") extra("RHInitString");
  else if (key == "HTMLKEY") value = GetHtmlKey(1);
  else if (key == "DATASET") extra("DataSet");
  else if (key == "SERVERTIME") value = ServerClockText("%Y%m%d-%H%M%S");
  else if (key == "SERVERDATE") value = ServerClockText("%Y%m%d");
  else if (key == "LMFILTERSERVER") info(36);
  else if (key == "LMBTSensorServerV2") info(44);
  else if (key == "STRATEGYSTORE") value = CStrategyStoreURLHelper::GetInstance().GetHost();
  else if (key == "LOGINDOMAIN") {
    CString host, path;
    if (m_strExcelMarker.IsEmpty() && CKocLogin::GetCurrentServer(host, path)) value = host;
  } else if (key == "LMFilterServerV2") info(36);
  else if (key == "GRABMEMO") extra("GrabMemo");
  else if (key == "KMSERVER") extra("GrabMemoSvr");
  else if (key == "KMSERVERAPI") {
    char memo[1024] = {}, api[1024] = {};
    KOSGetUserExtraValue("", "GrabMemoSvr", memo, sizeof memo);
    KOSGetUserExtraValue("", "GrabMemoApiSvr", api, sizeof api);
    value.Format("{\"GrabMemoSvr\":\"%s\",\"GrabMemoApiSvr\":\"%s\"}", JsonEscaped(memo).GetString(),
                 JsonEscaped(api).GetString());
  } else if (key == "PRELOADPATH") {
    value.Format("%s\\System\\WebTemplate\\WebPreload\\%s\\preload.js", PreloadFolder().GetString(),
                 m_strLangCode.GetString());
  } else if (key == "BSHelpSite") extra("BSHelpSite");
  else if (key == "FINVOTV") extra("TVURL");
  else if (key == "BSSTRATEGYSVR") extra("BSStrategySvr");
  else if (key == "BSSTRATEGY") extra("BSStrategy");
  else if (key == "ICSERVER") extra("ICSvr");
  else if (key == "VerifyBrokerAccDate") extra("VerifyBrokerAccDate");
  else if (key == "WarrantSearchUrl") extra("WarrantSearchUrl");
  else if (key == "NewsEmbedAPI") extra("NewsEmbedAPI");
  else if (key == "WebLoadingTimeSetting") extra("WebLoadingTimeSetting");
  else if (key == "MultiCondFilterAPI") login(64);
  else if (key == "BloxSvr") login(70);
  else found = false;
  if (!found && m_strAppID == "KOPUS") {
    if (key.CompareNoCase("Kyc_Status") == 0) info(45);
    else if (key.CompareNoCase("Kyc_TrustLogin") == 0) info(46);
  }
  if (value.IsEmpty()) value = buf;
  value.TrimRight();
  return value;
}
