#include "core/services/KOPEngineInfo.h"

#include <cstdio>

#include "KOPProxyClient/KOPProxyClient.h"

namespace {

std::shared_ptr<IKOPProxyClient> Proxy() {
  std::shared_ptr<IKOPProxyClient> client;
  if (!KOPProxyClient::GetKOPProxyClient(client) || !client) return nullptr;
  return client;
}

}  // namespace

CKOPEngineInfoHelper& CKOPEngineInfoHelper::GetInstance() {
  static CKOPEngineInfoHelper helper;
  return helper;
}

bool CKOPEngineInfoImpl::RefreshStartTime() {
  std::shared_ptr<IKOPProxyClient> client = Proxy();
  if (!client) {
    m_values["KopEngine_StartTime"] = "";
    return false;
  }
  unsigned int d = 0, t = 0;
  bool answered = client->GetStartTime(d, t);
  m_values["KopEngine_StartTime"] = FormatStartTime(d, t);
  return answered;
}

std::string CKOPEngineInfoImpl::FormatStartTime(unsigned int d, unsigned int t) {
  char buf[64];
  std::snprintf(buf, sizeof buf, "%04u/%02u/%02u %02u:%02u:%02u", d / 10000, (d / 100) % 100, d % 100, t / 10000,
                (t / 100) % 100, t % 100);
  return buf;
}

bool CKOPEngineInfoImpl::RefreshVersion() {
  std::shared_ptr<IKOPProxyClient> client = Proxy();
  if (!client) return false;
  std::string version;
  bool answered = client->GetVersion(version);
  m_values["KopEngine_Version"] = version;
  return answered;
}

bool CKOPEngineInfoImpl::Refresh() {
  bool a = RefreshStartTime();
  bool b = RefreshVersion();
  return a || b;
}

bool CKOPEngineInfoImpl::Clear() {
  m_values.clear();
  return true;
}

bool CKOPEngineInfoImpl::GetValue(const std::string& key, std::string& value) {
  auto it = m_values.find(key);
  value = it == m_values.end() ? std::string() : it->second;
  return it != m_values.end();
}
