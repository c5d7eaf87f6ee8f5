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

  CString text1 = ReadUserExtraValue("CloudAlertURL");
  if (text1.IsEmpty()) {
    GetKOLog()(KOLOG_INFO).Write("CloudAlertAPI KOS - CloudAlertURL IsEmpty()!!!");
    return true;
  }
  Json::Value json1;
  if (!JsonUtil::Parse(text1, json1)) {
    GetKOLog()(KOLOG_INFO).Write("CloudAlertAPI JSON Parser Fail");
    return true;
  }
  CString text2 = ReadUserExtraValue("CloudAlertURLV2");
  if (text2.IsEmpty()) {
    GetKOLog()(KOLOG_INFO).Write("CloudAlertAPI KOS - CloudAlertURLV2 IsEmpty()!!!");
    return true;
  }
  Json::Value json2;
  if (!JsonUtil::Parse(text2, json2)) {
    GetKOLog()(KOLOG_INFO).Write("CloudAlertAPIV2 JSON Parser Fail");
    return true;
  }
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
