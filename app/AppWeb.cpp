// CkoApp: the request headers and cookies of the program's own web pages,
// the font macros of page templates and the user's menu key.
#include "KOSObj/KOSObj.h"
#include "KOSProxy/KOSProxy.h"
#include "RHProxy/RHProxy.h"
#include "app/FontMgr2.h"
#include "app/FrameMgr.h"
#include "app/KocLogin.h"
#include "app/KocMgr.h"
#include "app/StockMgr.h"
#include "app/koApp.h"
#include "koWebEngineCtl/koWebEngineCtl.h"
#include "net/wininet.h"
#include "settings/SysParam.h"
#include "web/UrlRecord.h"

namespace {

CString ExtraValue(const char* name, int size = 1024) {
  std::string buf(size_t(size), '\0');
  KOSGetUserExtraValue("", name, buf.data(), size);
  return CString(buf.c_str());
}

// True when the address lies on one of the program's own servers: the
// HTML server, a known HTML server, or a data-access server of the list.
bool IsOwnServer(const CString& address) {
  CUrlRecord url;
  CString host;
  CString text = address;
  int scheme = text.Find("://");
  if (scheme >= 0) text = text.Mid(scheme + 3);
  int end = text.FindOneOf("/?#");
  host = end >= 0 ? text.Left(end) : text;
  int colon = host.ReverseFind(':');
  if (colon >= 0 && host.Find(']') < colon) host = host.Left(colon);
  if (host.IsEmpty()) return false;
  if (g_pStkMgr) {
    if (host.CompareNoCase(g_pStkMgr->GetHtmlServer()) == 0) return true;
    CString known = g_pStkMgr->FindKnownHtmlServer(host);
    if (!known.IsEmpty() && known.CompareNoCase(host) == 0) return true;
  }
  CString kos, path;
  if (CKocLogin::GetCurrentServer(kos, path) && kos.CompareNoCase(host) == 0) return true;
  return false;
}

}  // namespace

CString CkoApp::GetHtmlKey(int flag) const {
  CString key = ExtraValue("HtmlKey");
  if (flag == 0) key.Replace("CN", "SZ;SH");
  return key;
}

CString CkoApp::GetCookieAddress(const CString& url) const {
  CString upper = url;
  upper.MakeUpper();
  CString server = g_pStkMgr ? g_pStkMgr->GetHtmlServer() : CString();
  server.MakeUpper();
  CString address;
  int at = server.IsEmpty() ? -1 : upper.Find(server);
  int marker = upper.Find("[KOP.HTMLSERVER]");
  if (at >= 0) {
    address = upper.Left(at + server.GetLength());
    address.Replace("GHTTP://", "http://");
  } else if (marker >= 0) {
    address = upper.Left(marker + int(strlen("[KOP.HTMLSERVER]")));
    address.Replace("GHTTP://", "Http://");
  } else {
    CUrlRecord record;
    int id = record.Parse(url) ? record.GetSchemeId() : 0;
    bool web = id == 2 || id == 4 || id == 5 || id == 7 || id == 8 || id == 9 || id == 10;
    int slash = record.GetFullText().ReverseFind('/');
    address = web && slash >= 0 ? url.Left(slash) : url;
  }
  if (!address.IsEmpty()) address = ExpandMacros(address);
  return address;
}

int CkoApp::SetWebCookie(IZRWebCtrl* control, const CString& address, const CString& name, const CString& value) {
  if (address.IsEmpty()) return 0;
  if (control) {
    CStringArray values;
    values.Add(address);
    values.Add(name);
    values.Add(value);
    control->DoCommand(0, values);
  } else {
    ::InternetSetCookieA(address, name, value);
  }
  return 1;
}

int CkoApp::BuildWebRequestHeaders(IZRWebCtrl* control, const CString& url, CString& headers,
                                   const CString& cookieSuffix) {
  char cookieBuf[1024] = {}, userBuf[1024] = {};
  if (!KOSGetUserInfo(4, cookieBuf, "") || !KOSGetUserInfo(16, userBuf, "")) return 0;
  CString cookie = cookieBuf, user = userBuf;
  char user2Buf[1024] = {};
  KOSGetUserInfo(9, user2Buf, "");
  CString user2 = user2Buf;
  CString address = GetCookieAddress(url);
  // The session's cookie and user go only to the program's own servers.
  bool own = IsOwnServer(address.IsEmpty() ? url : ExpandMacros(url));

  CString upper = url;
  upper.MakeUpper();
  CString group;
  if (upper.Find("A=") >= 0) {
    int start = 0;
    while (start <= upper.GetLength()) {
      int amp = upper.Find('&', start);
      CString part = amp < 0 ? upper.Mid(start) : upper.Mid(start, amp - start);
      int a = part.Find("A=");
      if (a >= 0) {
        group = part.Mid(a + 2);
        group.Replace(";ZRHELP", "");
        break;
      }
      if (amp < 0) break;
      start = amp + 1;
    }
  }

  CString rhCookie = cookieSuffix.IsEmpty() ? cookie : cookie + "$:" + cookieSuffix;
  headers.Empty();
  CString line;
  if (!group.IsEmpty()) {
    line.Format("KopGroup: %s\r\n", group.GetString());
    headers += line;
  }
  headers += "HELPTREE: 1\r\n";
  if (own) {
    line.Format("RH-COOKIE: %s\r\nKOPUser: %s\r\n", rhCookie.GetString(), user.GetString());
    headers += line;
  }
  SetWebCookie(control, address, "HELPTREE", "1");
  if (own) SetWebCookie(control, address, "RH_COOKIE", rhCookie);
  if (!group.IsEmpty()) SetWebCookie(control, address, "KopGroup", group);
  if (own) SetWebCookie(control, address, "KOPUser", user);
  if (own && !user2.IsEmpty()) {
    line.Format("KOPUser2: %s\r\n", user2.GetString());
    headers += line;
    SetWebCookie(control, address, "KOPUser", user2);
  }
  line.Format("FullAppVersion: %s\r\n", m_strVersionText.GetString());
  headers += line;
  CString full = m_strVersionText + "," + GetHtmlKey(1);
  full.Replace(";", ":");
  SetWebCookie(control, address, "FullAppVersion", full);
  CString init = ExtraValue("RHInitString");
  if (!init.IsEmpty()) {
    line.Format("RHInitString: %s\r\n", init.GetString());
    headers += line;
    SetWebCookie(control, address, "RHInitString", init);
  }
  CString lan = ExtraValue("ISLAN", 128);
  if (!lan.IsEmpty()) {
    line.Format("ISLAN: %s\r\n", lan.GetString());
    headers += line;
    SetWebCookie(control, address, "ISLAN", lan);
  }
  CString features = "@ZR@";
  CString codes = ExtraValue("Features");
  if (!codes.IsEmpty()) {
    codes.Replace(";", "@");
    features = "@ZR@" + codes + "@";
    features.Replace("@@", "@");
  }
  line.Format("Features: %s\r\n", features.GetString());
  headers += line;
  SetWebCookie(control, address, "Features", features);
  line.Format("APPID: %s\r\n", m_strAppID.GetString());
  headers += line;
  SetWebCookie(control, address, "APPID", m_strAppID);

  if (m_strAppID == "KOPUS" && g_pKoc && own) {
    CString host, path;
    if (CKocLogin::GetCurrentServer(host, path)) {
      CString us = "http://" + host;
      CUserLoginData* profile = g_pKoc->GetUserProfile();
      ::InternetSetCookieA(us, "RealAuth", profile->RealAuth());
      ::InternetSetCookieA(us, "PWAPPID", profile->AppID());
      ::InternetSetCookieA(us, "APPID", m_strAppID);
      ::InternetSetCookieA(us, "PWRHKey", profile->Key());
      CString companion = profile->CompanionUserID().IsEmpty() ? profile->UserID() : profile->CompanionUserID();
      if (CFrameMgr* fm = GetFrameMgr()) ::InternetSetCookieA(us, "ENCPWUSERID", fm->EncryptText(companion));
      else ::InternetSetCookieA(us, "PWUSERID", companion);
    }
  }
  return 1;
}

int CkoApp::ExpandFontSizeMacros(CString& text, const int* fontSize) {
  int base = fontSize ? *fontSize : (g_pSysData ? g_pSysData->GetDefaultFont() : 12);
  int large = CFontMgr2::StepFontSize(base, 1);
  int small = CFontMgr2::StepFontSize(base, -1);
  int xsmall = CFontMgr2::StepFontSize(small, -1);
  int xxsmall = CFontMgr2::StepFontSize(xsmall, -1);
  int xxxsmall = CFontMgr2::StepFontSize(xxsmall, -1);
  struct Entry {
    const char* marker;
    int value;
  } entries[] = {{"[FONTSIZE_SMALL]", small},     {"[FONTSIZE_NORMAL]", base},     {"[FONTSIZE_LARGE]", large},
                 {"[FONTSIZE_XSMALL]", xsmall},   {"[FONTSIZE_XXSMALL]", xxsmall}, {"[FONTSIZE_XXXSMALL]", xxxsmall}};
  for (const Entry& e : entries) {
    CString v;
    v.Format("%u", unsigned(e.value));
    text.Replace(e.marker, v);
  }
  return 1;
}

int CkoApp::ExpandFontFaceMacros(CString& text, const CString& textFace, const CString& digitFace) {
  if (text.IsEmpty() || textFace.IsEmpty() || digitFace.IsEmpty()) return 0;
  text.Replace("[FONTFACE_TEXT]", textFace);
  text.Replace("[FONTFACE_DIG]", digitFace);
  return 1;
}

void CkoApp::LoadMenuKey() {
  m_strMenuKey.Empty();
  char buf[1024] = {};
  if (KOSGetUserExtraValue("", "FullMenuKey", buf, sizeof buf)) m_strMenuKey = buf;
}

BOOL CkoApp::IsSalesMenuKey() const {
  return !m_strMenuKey.IsEmpty() && m_strMenuKey.CompareNoCase("SalesMenuKey") == 0;
}

BOOL CkoApp::ApplyDelayExchs() {
  if (m_strDelayExchs.CompareNoCase("NoDelayExchs") == 0) return FALSE;
  return RHSSetNotifyDelayExch(m_strDelayExchs) ? TRUE : FALSE;
}
