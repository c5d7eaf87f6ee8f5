#include "settings/SysParam.h"

#include "KOPProxyClient/KOPProxyClient.h"
#include "app/AppLog.h"
#include "koUtil/XmlDoc.h"

namespace {
CSysParam theSysParam;
}

CSysParam* g_pSysData = &theSysParam;

void CSysParam::GetUserDefExchOrder(CUIntArray& order) const {
  order.RemoveAll();
  order.Append(m_arUserDefExchOrder);
}

void CSysParam::SetUserDefExchOrder(const CUIntArray& order) {
  m_arUserDefExchOrder.RemoveAll();
  m_arUserDefExchOrder.Append(order);
}

void CSysParam::SetEditionDefaults(const CString& appId) {
  m_nSaveSettingByAcc = appId == "KOPZRLITE" || appId == "KOPUS" ? 1 : 0;
  m_nAutoSavePage = 1;
}

BOOL CSysParam::InitData(const CString& dataFolder) {
  m_strDataFolder = dataFolder;
  MSXML2::IXMLDOMDocument2Ptr doc;
  if (!CXMLHelper::ParseXMLFile(dataFolder + "\\SysParam.xml", doc)) return FALSE;
  MSXML2::IXMLDOMNodePtr node = doc->selectSingleNode("/SysParam");
  if (!node) return FALSE;
  CString text;
  int value = 0;
  if (CXmlUtil::GetAttr(node, "TextFont", text)) m_strTextFont = text;
  if (CXmlUtil::GetAttr(node, "DigitFont", text)) m_strDigitFont = text;
  if (CXmlUtil::GetAttr(node, "DefaultFont", value) && value > 0) m_nDefaultFont = value;
  if (CXmlUtil::GetAttr(node, "MiniWarningMsg", value)) m_nMiniWarningMsg = value;
  if (CXmlUtil::GetAttr(node, "ShowSimQuote", value)) m_bShowSimQuote = BYTE(value != 0);
  if (CXmlUtil::GetAttr(node, "CustomPage0", text)) m_strCustomPage0 = text;
  if (CXmlUtil::GetAttr(node, "CustomPage1", text)) m_strCustomPage1 = text;
  if (CXmlUtil::GetAttr(node, "SaveSettingByAcc", value)) m_nSaveSettingByAcc = value;
  if (CXmlUtil::GetAttr(node, "AutoSavePage", value)) m_nAutoSavePage = value;
  return TRUE;
}

BOOL CSysParam::PostInitData(CSysParam* p, int) {
  if (!p) return FALSE;
  std::shared_ptr<IKOPProxyClient> client;
  if (!KOPProxyClient::GetKOPProxyClient(client) || !client) return FALSE;
  GetKOLog()(KOLOG_INFO).Write("CSysParam::PostInitData() AutoComplete[%d] FakeBar[%d]", 180, 1);
  return client->IsConnected() ? TRUE : FALSE;
}
