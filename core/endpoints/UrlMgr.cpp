#include "core/endpoints/UrlMgr.h"

#include <cstdlib>

#include "KOSObj/KOSObj.h"
#include "app/AppLog.h"
#include "app/Config.h"
#include "app/KocMgr.h"
#include "app/koApp.h"
#include "koUrlSchemeMgr/koUrlSchemeMgr.h"
#include "koXmlKit3/koXmlKit3.h"

using PugiXMLHelper::CPugiXmlDocument;
using PugiXMLHelper::CPugiXmlNode;

int CUrlMgr::SetServerXml(const CString& xml) {
  if (xml.IsEmpty()) return 0;
  m_strServerXml = xml;
  return 1;
}

CString CUrlMgr::GetUrlSetPath() const {
  CString folder;
  if (g_pConfig && g_pConfig->IsInitialized()) {
    folder = g_pConfig->GetAppPath();
  } else {
    char module[MAX_PATH] = {};
    GetModuleFileName(nullptr, module, MAX_PATH);
    folder = module;
    folder = folder.Left(std::max(folder.ReverseFind('\\'), folder.ReverseFind('/')));
  }
  CString lang = theApp.GetLanguage();
  if (lang.IsEmpty()) return CString();
  bool lite = theApp.GetAppString("APPID") == "KOPZRLITE";
  CString name;
  if (lang == "TW") {
    name = lite ? "UrlSetZRLite_TW.xml" : "UrlSet_TW.xml";
  } else if (lang == "CN") {
    name = lite ? "UrlSetZRLite_CN.xml" : "UrlSet_CN.xml";
  } else {
    return CString();
  }
  return folder + "\\System\\" + name;
}

int CUrlMgr::Load() {
  m_urls.clear();
  CPugiXmlDocument doc;
  CString path = GetUrlSetPath();
  bool parsed = !path.IsEmpty() && doc.LoadFile(path, pugi::parse_default, pugi::encoding_utf8);
  if (!parsed) parsed = !m_strServerXml.IsEmpty() && doc.LoadXml(m_strServerXml, pugi::parse_default);
  if (!parsed) {
    GetKOLog()(KOLOG_INFO).Write("UrlSet.xml doesn't get from File!!");
    return 0;
  }
  if (doc.SelectSingleNode("UrlSet").Empty()) return 0;
  for (const CPugiXmlNode& item : doc.SelectNodes("/UrlSet/Item")) {
    if (item.Empty()) continue;
    auto id = item.Attribute("ID");
    if (id.Empty()) continue;
    auto url = item.Attribute("Url");
    if (url.Empty()) continue;
    m_urls[atoi(id.Value())] = url.Value();
  }
  return 1;
}

void CUrlMgr::ExpandMacros(CString& url) const {
  if (url.IsEmpty()) return;
  char site[1024] = {};
  KOSGetUserExtraValue("", "ProductSite", site, sizeof(site) - 1);
  if (url.Find("[KOP.PRODUCTSITE]") >= 0) {
    if (site[0]) url.Replace("[KOP.PRODUCTSITE]", site);
  } else if (url.Find("[KOP.KOS]") >= 0) {
    CString host, name;
    KocGetKosHost(host, name);
    url.Replace("[KOP.KOS]", host);
  } else if (url.Find("[KOP.APPID]") >= 0) {
    url.Replace("[KOP.APPID]", theApp.GetAppString("APPID"));
  }
}

CString CUrlMgr::GetUrl(int id) {
  CString url;
  auto it = m_urls.find(id);
  if (it != m_urls.end()) {
    url = it->second;
    ExpandMacros(url);
  }
  return CUrlSchemeMgr::GetInstance().GetUrlWithHttp(url);
}
