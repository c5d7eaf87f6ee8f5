#include "core/endpoints/StrategyStoreURL.h"

#include "KoJSON/KoJSON.h"
#include "RHUtil/RHUtil.h"
#include "app/AppLog.h"
#include "app/StockMgr.h"
#include "app/koApp.h"
#include "koUtil/APInfoUtil.h"
#include "koUtil/EncryptEngine.h"
#include "koUtil/JsonUtil.h"
#include "koUtil/Split.h"
#include "koUtil/UrlEncoder.h"
#include "settings/misc/URLInfo.h"

namespace {

const char kDefaultStoreKeyText[] = "A7C3F10E-52B9-4d8a-9E64-3B0D7A1C5F28";

// Templates by key of the URL table.
enum : int { kToken = 1, kHome = 2, kMy = 3, kLogout = 4, kCode = 5, kStrategy = 6 };

CString UserId() { return g_pStkMgr ? g_pStkMgr->GetUserID() : CString(); }

}  // namespace

CString& SharedStoreHost() {
  static CString host;
  return host;
}

CString GetSharedHost() { return SharedStoreHost(); }

void SetSharedHost(const CString& host) {
  SharedStoreHost() = host;
  if (!g_pStkMgr) return;
  if (std::shared_ptr<IURLInfo> info = g_pStkMgr->GetURLInfo()) {
    info->SetURL(1, host);
    info->SetURL(8, host);
  }
}

CString GetStrategyStoreKeyText() {
  return theApp.GetProfile().GetProfileString("Encryption", "StrategyStoreKeyText", kDefaultStoreKeyText);
}

CString BuildProtectedUserId() {
  CString user = UserId();
  CString cipher;
  CEncryptEngine engine;
  CString seed, encrypted;
  CString key;
  key.Format("%s", GetStrategyStoreKeyText().GetString());
  if (!user.IsEmpty() && engine.Init() >= 0 && engine.GenSeed(key, seed) >= 0 &&
      engine.EncryptMessage(seed, user, encrypted) >= 0) {
    if (char* encoded = CUrlEncoder::Encode(encrypted)) {
      cipher = encoded;
      delete[] encoded;
    }
  }
  CString result;
  result.Format("__QYC__%s", cipher.GetString());
  return result;
}

CString CStrategyStoreURLBase::Url(int key) const {
  auto it = m_urls.find(key);
  return it == m_urls.end() ? CString() : it->second;
}

bool CStrategyStoreURLBase::TakeJsonTemplates(const CString& text) {
  Json::Value root;
  if (!JsonUtil::Parse(text, root)) return false;
  m_urls[kToken] = JsonUtil::GetValue_AsCString("Token", root);
  m_urls[kHome] = JsonUtil::GetValue_AsCString("Home", root);
  m_urls[kMy] = JsonUtil::GetValue_AsCString("My", root);
  m_urls[kStrategy] = JsonUtil::GetValue_AsCString("strategy", root);
  return true;
}

CString CStrategyStoreURLBase::BuildTokenURL(const CString& userIdText) {
  CString url = Url(kToken);
  if (url.IsEmpty()) return CString();
  CString host = m_pText->GetHost();
  GetKOLog()(KOLOG_INFO).Write("CStrategyStore::GetHost() = %s", host.GetString());
  url.Replace("[KOP.STRATEGYSTORE]", host);
  url.Replace("Token:", "");
  url.Replace("{0}", "[KOP.RHKEY]");
  url.Replace("{1}", userIdText);
  url.Replace("{2}", "[KO.KOPAPPID]");
  return theApp.ExpandMacros(url);
}

bool CStrategyStoreURLBase::DoParserJson() {
  CString url = GetTokenURL();
  // Without an address (or without the protected id it needs) nothing is asked.
  if (url.IsEmpty()) return false;
  CString body, error;
  int code = RHUtil_gfnReadHTML(url, RHUtil::HeaderList(), body, 7 * 1000, 0, 0);
  if (code != 0) {
    error.Format("Error Code = %d", code);
    body.Empty();
  }
  if (!error.IsEmpty() || body.IsEmpty()) return false;
  Json::Value root;
  if (!JsonUtil::Parse(body, root)) {
    GetKOLog()(KOLOG_ERROR).Write("CZRStrategyStoreURL::DoParserJson() - GetResponseError(): %s", error.GetString());
    return false;
  }
  bool success = JsonUtil::GetValue_AsBool("Success", root, false);
  bool complete = body.Find("Result") >= 0 && body.Find("Success") >= 0 && body.Find("token") >= 0 &&
                  body.Find("home") >= 0 && body.Find("logout") >= 0;
  if (success && complete && root.isObject()) {
    const Json::Value& result = root["Result"];
    m_strToken = JsonUtil::GetValue_AsCString("token", result);
    m_urls[kHome] = JsonUtil::GetValue_AsCString("home", result);
    m_urls[kLogout] = JsonUtil::GetValue_AsCString("logout", result);
    if (IsMainFamily()) m_urls[kCode] = JsonUtil::GetValue_AsCString("code", result);
    return true;
  }
  // The reply carries the user's token: only its outcome is logged.
  if (!IsMainFamily()) GetKOLog()(KOLOG_ERROR).Write("CZRStrategyStoreURL::DoParserJson() - Sucess: %d", success ? 1 : 0);
  return false;
}

CString CStrategyStoreURLBase::TokenAddress(int key, const char* label) const {
  CString url = Url(key);
  if (url.IsEmpty()) return CString();
  url.Replace(label, "");
  url.Replace("{0}", "[KO.STRATEGYTOKEN]");
  url.Replace("[KO.STRATEGYTOKEN]", m_strToken);
  return url;
}

CString CStrategyStoreURLBase::GetHomeURL() { return TokenAddress(kHome, "Home:"); }
CString CStrategyStoreURLBase::GetMyURL() { return TokenAddress(kMy, "My:"); }

CString CStrategyStoreURLBase::GetTriggersURL() {
  if (!m_pText || !g_pStkMgr) return CString();
  CString apiHost = m_pText->GetAPIHost();
  CString url = m_pText->GetAPIURL();
  if (apiHost.IsEmpty() || url.IsEmpty()) return CString();
  url.Replace("Triggers:", "");
  url.Replace("[KOP.STRATEGYSTOREAPI]", apiHost);
  url.Replace("{0}", theApp.m_strVersionText);
  url.Replace("{1}", UserId());
  return url;
}

bool CZRStrategyStoreURL::LoadURLs() {
  if (!m_pText) return false;
  return TakeJsonTemplates(m_pText->GetURLConfig());
}

CString CZRStrategyStoreURL::GetTokenURL() {
  if (!m_pText) return CString();
  return BuildTokenURL("[KO.USERID]");
}

bool CZRStrategyStoreURL::IsConfigured() {
  return m_pText && !m_pText->GetURLConfig().IsEmpty() && !m_pText->GetHost().IsEmpty() &&
         !ReadUserExtraValue("StrategyStoreURL").IsEmpty();
}

bool CPWStrategyStoreURL::LoadURLs() {
  if (!m_pText) return false;
  CString text = m_pText->GetURLConfig();
  if (text.IsEmpty()) return false;
  if (!TakeJsonTemplates(text)) {
    koUtil_fnSplit(text, m_items, ';', TRUE);
    const int keys[] = {kToken, kHome, kMy, kStrategy};
    for (int i = 0; i < 4 && i < m_items.GetSize(); ++i) m_urls[keys[i]] = m_items[i];
  }
  return true;
}

CString CPWStrategyStoreURL::GetTokenURL() {
  if (!m_pText || !g_pStkMgr) return CString();
  CString protectedId;
  if (Url(kToken).Find("{1}") >= 0) {
    protectedId = BuildProtectedUserId();
    // The store cannot tell who asks without the cipher of the id.
    if (protectedId == "__QYC__") return CString();
  }
  return BuildTokenURL(protectedId);
}

CString CPWStrategyStoreURL::GetStrategyURL() {
  CString url = Url(kStrategy);
  url.Replace("strategy:", "");
  return url;
}

bool CPWStrategyStoreURL::IsConfigured() {
  return m_pText && !m_pText->GetURLConfig().IsEmpty() && !m_pText->GetHost().IsEmpty();
}

CStrategyStoreURLHelper::CStrategyStoreURLHelper() {
  if (g_pStkMgr) m_svc = g_pStkMgr->GetStrategyStoreURL();
}

CStrategyStoreURLHelper& CStrategyStoreURLHelper::GetInstance() {
  static CStrategyStoreURLHelper helper;
  return helper;
}

bool CStrategyStoreURLHelper::Init() {
  if (!g_pStkMgr || !m_svc) return false;
  std::shared_ptr<IPWStrategyStoreURLConfig> config = g_pStkMgr->GetStrategyStoreURLConfig();
  if (!config) return false;
  if (CAPInfoUtil::IsTradeBase(theApp.GetAppString("APPID"))) config->LoadViewSetting();
  m_svc->LoadURLs();
  return true;
}

CString CStrategyStoreURLHelper::GetUserIdentity() {
  if (!g_pStkMgr) return CString();
  if (CAPInfoUtil::IsZRBase(theApp.GetAppString("APPID"))) return g_pStkMgr->GetUserID();
  return BuildProtectedUserId();
}
