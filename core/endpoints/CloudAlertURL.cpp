#include "core/endpoints/CloudAlertURL.h"

#include "KOSObj/KOSObj.h"
#include "KOSProxy/KOSProxy.h"
#include "KoJSON/KoJSON.h"
#include "app/AppLog.h"
#include "app/KocMgr.h"
#include "app/koApp.h"
#include "core/endpoints/StrategyStoreText.h"
#include "koUtil/JsonUtil.h"

CString& CloudAlertHost() {
  static CString host;
  return host;
}

CString GetCloudAlertHost() { return CloudAlertHost(); }
void SetCloudAlertHost(const CString& host) { CloudAlertHost() = host; }

namespace {

// A user extra value of templates as JSON; false (logged) when it is empty
// or not JSON.
bool ReadTemplates(const char* name, const char* parseError, Json::Value& json) {
  CString text = ReadUserExtraValue(name);
  if (text.IsEmpty()) {
    GetKOLog()(KOLOG_INFO).Write("CloudAlertAPI KOS - %s IsEmpty()!!!", name);
    return false;
  }
  if (!JsonUtil::Parse(text, json)) {
    GetKOLog()(KOLOG_INFO).Write(parseError);
    return false;
  }
  return true;
}

}  // namespace

CloudAlertURLMgrImpl::CloudAlertURLMgrImpl() {
  const char* first[] = {"Cond", "Sub", "UserSub", "UnSub", "Triggers", "Convert", "EnableUserSub", "SetSound",
                         "GetSound"};
  const char* second[] = {"GetAlertConditionsV2",    "SetUserConditionDataV2", "GetUserSubscribeV2",
                          "SetUserSectionList",      "RemoveUserSubscribeV2",  "EnableUserSubscribeV2",
                          "UpdateUserSubscribeSymList", "TriggersV2",          "ConvertUserCondition"};
  for (int i = 0; i < 9; ++i) {
    m_firstNames[i] = first[i];
    m_secondNames[9 + i] = second[i];
  }
}

bool CloudAlertURLMgrImpl::Reload() {
  char item[128] = {};
  KOSGetLoginInfo(53, item, 127);
  CString host = item;
  if (host.IsEmpty()) host = ReadUserExtraValue("CloudAlertAPI");
  if (host.IsEmpty()) {
    GetKOLog()(KOLOG_INFO).Write("CloudAlertAPI KOS - CloudAlertAPI IsEmpty()!!!");
  } else {
    SetCloudAlertHost(host);
    GetKOLog()(KOLOG_INFO).Write("CloudAlert Host = %s", host.GetString());
  }

  Json::Value json1, json2;
  if (!ReadTemplates("CloudAlertURL", "CloudAlertAPI JSON Parser Fail", json1) ||
      !ReadTemplates("CloudAlertURLV2", "CloudAlertAPIV2 JSON Parser Fail", json2))
    return true;
  m_templates.clear();
  for (const auto& [id, name] : m_firstNames) m_templates[id] = JsonUtil::GetValue_AsString(name.c_str(), json1, "");
  for (const auto& [id, name] : m_secondNames) m_templates[id] = JsonUtil::GetValue_AsString(name.c_str(), json2, "");
  return true;
}

std::string CloudAlertURLMgrImpl::GetUrl(int id) {
  CString host = GetCloudAlertHost();
  if (host.IsEmpty()) return std::string();
  auto it = m_templates.find(id);
  if (it == m_templates.end() || it->second.empty()) return std::string();
  CString url = it->second.c_str();
  url.Replace("[KOP.CLOUDALERT]", host);
  CString appId = g_pKoc ? g_pKoc->GetUserProfile()->AppID(CString()) : CString();
  url.Replace("appID", appId);
  char user[1024] = {};
  KOSGetUserInfo(9, user, "", sizeof(user));
  url.Replace("UID", user);
  url.Replace("[KOP.LANG]", theApp.GetLanguage());
  return url.GetString();
}
