#include "core/services/ServiceHost.h"

#include "chart/ZRServiceHost.h"
#include "core/endpoints/ServiceHostTexts.h"
#include "koSymbolStore/koSymbolStore.h"
#include "koTradeFeedAgent/koTradeFeedAgent.h"
#include "koUtil/Split.h"

std::shared_ptr<IServiceHost> CreateServiceHost(int type) {
  switch (type) {
    case 1: return std::make_shared<CkoSymbolStoreHost>();
    case 2: return std::make_shared<CkoTradeFeedAgentHost>();
    case 8: return std::make_shared<CCloudAlertHost>();
    case 9: return std::make_shared<CStrategyStoreHost>();
    case 10: return std::make_shared<CKOPEngineHost>();
    case 11: return std::make_shared<CMultiCondFilterHost>();
    case 14: return std::make_shared<CZRServiceHost>();
    default: return nullptr;
  }
}

void CSingleServiceHost::SetServerList(const std::vector<CString>& groups, const CString& hosts) {
  m_groups = groups;
  CStringArray list;
  koUtil::koUtil_fnSplit(hosts, list, ';', TRUE);
  if (size_t(list.GetSize()) != groups.size()) return;
  for (size_t i = 0; i < groups.size(); ++i) m_map.emplace(groups[i], list[INT_PTR(i)]);
}

void CSingleServiceHost::ChangeServerGroup(const CString& group, bool) {
  auto it = m_map.find(group);
  if (it != m_map.end()) ApplyHost(it->second);
}

CString CkoSymbolStoreHost::GetCurrentHost() { return CString(symbolstore::CSymbolStore::GetHost()); }
void CkoSymbolStoreHost::ApplyHost(const CString& host) { symbolstore::CSymbolStore::SetHost(host.GetString()); }

CString CkoTradeFeedAgentHost::GetCurrentHost() { return CString(tradefeedagent::CTradeDataMgr::GetHost()); }
void CkoTradeFeedAgentHost::ApplyHost(const CString& host) {
  tradefeedagent::CTradeDataMgr::SetHost(host.GetString());
}

CString CCloudAlertHost::GetCurrentHost() { return CloudAlertHostText(); }
void CCloudAlertHost::ApplyHost(const CString& host) { CloudAlertHostText() = host; }

CString CStrategyStoreHost::GetCurrentHost() { return StrategyStoreHostText(); }
void CStrategyStoreHost::ApplyHost(const CString& host) { SetStrategyStoreHost(StrategyStoreHostText(), host); }

CString CMultiCondFilterHost::GetCurrentHost() { return GetMultiCondFilterHost(MultiCondFilterHostText()); }
void CMultiCondFilterHost::ApplyHost(const CString& host) { MultiCondFilterHostText() = host; }

CString CZRServiceHost::GetCurrentHost() { return GetZRServiceHost(ZRServiceHostText()); }
void CZRServiceHost::ApplyHost(const CString& host) { ZRServiceHostText() = host; }

void CKOPEngineHost::SetEngineServerList(const std::vector<CString>& groups, const KOPEngineServerInfo& lists) {
  m_groups = groups;
  const std::string* fields[5] = {&lists.SymbolStoreServer, &lists.HistDataServer, &lists.PVHServer,
                                  &lists.RTServer1, &lists.RTServer2};
  CStringArray split[5];
  for (int f = 0; f < 5; ++f) koUtil::koUtil_fnSplit(CString(*fields[f]), split[f], ';', TRUE);
  for (size_t i = 0; i < groups.size(); ++i) {
    KOPEngineServerInfo record;
    std::string* out[5] = {&record.SymbolStoreServer, &record.HistDataServer, &record.PVHServer, &record.RTServer1,
                           &record.RTServer2};
    for (int f = 0; f < 5; ++f) {
      INT_PTR n = split[f].GetSize();
      if (n > INT_PTR(i)) {
        *out[f] = split[f][INT_PTR(i)].GetString();
      } else if (n > 0) {
        *out[f] = split[f][0].GetString();
      }
    }
    record.Option = lists.Option;
    m_map.emplace(groups[i], record);
  }
}

void CKOPEngineHost::ChangeServerGroup(const CString& group, bool) {
  auto it = m_map.find(group);
  if (it == m_map.end()) return;
  std::shared_ptr<IKOPProxyClient> proxy;
  if (!KOPProxyClient::GetKOPProxyClient(proxy) || !proxy) return;
  proxy->ApplyServerInfo(it->second);
}

bool CKOPEngineHost::GetCurrentEngineServer(KOPEngineServerInfo& out) {
  std::shared_ptr<IKOPProxyClient> proxy;
  if (!KOPProxyClient::GetKOPProxyClient(proxy) || !proxy) return false;
  return proxy->QueryServerInfo(out);
}
