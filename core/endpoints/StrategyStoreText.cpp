#include "core/endpoints/StrategyStoreText.h"

#include <vector>

#include "KOSObj/KOSObj.h"
#include "app/Config.h"
#include "app/KocMgr.h"
#include "app/MgrKos.h"
#include "app/StockMgr.h"
#include "app/koApp.h"
#include "core/endpoints/StrategyStoreURL.h"
#include "koTrade/koTrade.h"
#include "koUtil/XmlDoc.h"
#include "koXmlKit3/koXmlKit3.h"

namespace {

CMgrKos* MgrKos() { return g_pKoc ? g_pKoc->GetMgrKos() : nullptr; }

// Data-server text n (counted from 0).
CString ServerText(int n) {
  RHSInfo info;
  if (CMgrKos* kos = MgrKos()) kos->GetRHSInfo(info);
  return info.text[n];
}

CString LoginItem(int item) {
  char buf[128] = {};
  KOSGetLoginInfo(item, buf, 127);
  return buf;
}

// Login item 52, else data-server text 5, else the user value.
CString LookUpHost() {
  CString host = LoginItem(52);
  if (host.IsEmpty()) host = ServerText(5);
  if (host.IsEmpty()) host = ReadUserExtraValue("StrategyStore");
  return host;
}

CString APIHost() {
  if (!MgrKos()) return CString();
  CString host = ServerText(6);
  if (host.IsEmpty()) host = ReadUserExtraValue("StrategyStoreAPI");
  return host;
}

bool ConfigMissing(const char* valueName) {
  if (!MgrKos()) return true;
  return ReadUserExtraValue(valueName).IsEmpty() || ServerText(6).IsEmpty() || ServerText(13).IsEmpty();
}

}  // namespace

CString ReadUserExtraValue(const char* name) {
  char buf[1024] = {};
  KOSGetUserExtraValue("", name, buf, sizeof(buf));
  return buf;
}

CString CZRStrategyStoreURLText::GetHost() {
  if (!MgrKos()) return CString();
  CString host = GetSharedHost();
  if (!host.IsEmpty()) return host;
  host = LookUpHost();
  SetSharedHost(host);
  return host;
}

CString CZRStrategyStoreURLText::GetAPIHost() { return APIHost(); }
CString CZRStrategyStoreURLText::GetAPIURL() { return ReadUserExtraValue("StrategyStoreAPIURL"); }
CString CZRStrategyStoreURLText::GetURLConfig() { return ReadUserExtraValue("StrategyStoreURLV2"); }

void CZRStrategyStoreURLText::SetHost(const CString& host) {
  if (!host.IsEmpty()) SetSharedHost(host);
}

bool CZRStrategyStoreURLText::IsURLConfigMissing() { return ConfigMissing("StrategyStoreURLV2"); }

CString CPWStrategyStoreURLText::GetHost() {
  if (!MgrKos()) return CString();
  CString host = GetSharedHost();
  if (!host.IsEmpty()) return host;
  host = LookUpHost();
  return host.IsEmpty() ? m_strHost : host;
}

CString CPWStrategyStoreURLText::GetAPIHost() { return APIHost(); }
CString CPWStrategyStoreURLText::GetAPIURL() { return ReadUserExtraValue("StrategyStoreAPIURL"); }

CString CPWStrategyStoreURLText::GetURLConfig() {
  if (!g_pStkMgr) return CString();
  std::shared_ptr<IPWStrategyStoreURLConfig> config = g_pStkMgr->GetStrategyStoreURLConfig();
  if (!config) return CString();
  if (IsURLConfigMissing()) return config->GetURLConfig();
  return ReadUserExtraValue("StrategyStoreURL");
}

void CPWStrategyStoreURLText::SetHost(const CString& host) {
  m_strHost = host;
  m_strHost.Trim();
  if (!m_strHost.IsEmpty()) SetSharedHost(host);
}

bool CPWStrategyStoreURLText::IsURLConfigMissing() { return ConfigMissing("StrategyStoreURL"); }

bool CPWStrategyStoreURLConfigImpl::LoadViewSetting() {
  CZRTradeMgr* trade = ZRTradeMgr();
  if (!trade) return false;
  CString xml;
  trade->GetConfigFromNet(theApp.GetAppString("PWMainTSID"), xml);
  return ParseViewSetting(xml);
}

bool CPWStrategyStoreURLConfigImpl::ParseViewSetting(const CString& xml) {
  MSXML2::IXMLDOMDocument2Ptr doc;
  if (!CXMLHelper::ParseXML(xml, doc)) return false;
  try {
    MSXML2::IXMLDOMNodePtr setting = doc->selectSingleNode("/Result/Data/Config/Extra/ViewSetting");
    if (!setting) return false;
    MSXML2::IXMLDOMNodeListPtr items = setting->GetchildNodes();
    if (!items) return false;
    for (long i = 0; i < items->Getlength(); ++i) {
      MSXML2::IXMLDOMElementPtr item = items->Getitem(i);
      if (!item) continue;
      std::optional<CString> id = item->getAttribute("ID");
      if (!id || *id != "11001") continue;
      m_strURLConfig = item->getAttribute("Url").value_or(CString());
      m_strExtraData = item->getAttribute("ExtraData").value_or(CString());
      m_strExtraData.Replace(";", ",");
    }
  } catch (const _com_error&) {
    return false;
  }
  return true;
}

CStrategyStoreWarnningMsgImpl::CStrategyStoreWarnningMsgImpl() {
  if (!g_pConfig || !g_pConfig->IsInitialized()) return;
  CString name;
  name.Format("%s%s.xml", "StrategyStoreWarnningMsg", theApp.GetLanguage() == "CN" ? "_TWCN" : "");
  m_strPath.Format("%s\\%s\\%s\\%s", g_pConfig->GetSystemConfigPath().GetString(), "StrategyStore",
                   theApp.GetAppString("APPID").GetString(), name.GetString());
  // Read only: the file and its attributes stay as they are.
  HANDLE file = CreateFile(m_strPath, GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
  if (file == INVALID_HANDLE_VALUE) return;
  DWORD size = GetFileSize(file, nullptr);
  std::vector<char> buffer(size_t(size == INVALID_FILE_SIZE ? 0 : size) + 1, 0);
  DWORD got = 0;
  if (size != INVALID_FILE_SIZE && ReadFile(file, buffer.data(), size, &got, nullptr) && got == size) {
    m_strContent = CString(buffer.data(), int(got));
  }
  CloseHandle(file);
  // Parsed from the file so that a declared Big5 encoding is decoded.
  PugiXMLHelper::CPugiXmlDocument doc;
  if (m_strContent.IsEmpty() || !doc.LoadFile(m_strPath)) return;
  doc.SelectSingleNode("Result");
  m_strMsg = doc.SelectSingleNode("Warnning").Attribute("Msg").Value();
}

CStrategyStoreWarning::CStrategyStoreWarning() : m_pMsg(new CStrategyStoreWarnningMsgImpl) {}

CStrategyStoreWarning& GetStrategyStoreWarning() {
  static CStrategyStoreWarning holder;
  return holder;
}
