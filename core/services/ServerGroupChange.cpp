#include "core/services/ServerGroupChange.h"

#include "KOSObj/KOSObj.h"
#include "app/AppLog.h"
#include "app/FrameMgr.h"
#include "app/KocMgr.h"
#include "app/MgrKos.h"
#include "app/StockMgr.h"
#include "app/ZRAppV2.h"
#include "app/koApp.h"
#include "core/endpoints/ServiceHostTexts.h"
#include "core/services/ServiceHost.h"
#include "koUtil/APInfoUtil.h"
#include "koUtil/Split.h"

namespace {

CString LoginValue(int item, int bufSize) {
  std::vector<char> buf(size_t(bufSize), '\0');
  KOSGetLoginInfo(item, buf.data(), bufSize - 1);
  return CString(buf.data());
}

std::vector<CString> SplitList(const CString& text) {
  CStringArray parts;
  koUtil::koUtil_fnSplit(text, parts, ';', TRUE);
  std::vector<CString> out;
  for (INT_PTR i = 0; i < parts.GetSize(); ++i) out.push_back(parts[i]);
  return out;
}

CString UpperIds() {
  CString ids = LoginValue(49, 1024);
  ids.MakeUpper();
  return ids;
}

bool ReadRHSInfo(RHSInfo& info) {
  if (!g_pKoc || !g_pKoc->GetMgrKos()) return false;
  return g_pKoc->GetMgrKos()->GetRHSInfo(info) != 0;
}

bool IsBaseEdition() { return CAPInfoUtil::IsZRBase(theApp.GetAppString("APPID")) != FALSE; }

KOPEngineServerInfo BuildEngineServerInfo() {
  KOPEngineServerInfo info;
  RHSInfo rhs;
  ReadRHSInfo(rhs);
  info.SymbolStoreServer = rhs.Text(9).GetString();
  if (IsBaseEdition()) {
    CString v = g_pKoc ? g_pKoc->GetUserProfile()->LoginItem51 : CString();
    info.HistDataServer = info.PVHServer = v.GetString();
  } else {
    info.HistDataServer = info.PVHServer = rhs.Text(17).GetString();
  }
  info.RTServer1 = info.RTServer2 = "RTUNUSE";
  info.Option = 0;
  return info;
}

}  // namespace

bool CServerGroupChangeSvcImpl::Init() {
  InitHostTable();
  RegisterHosts();
  return true;
}

bool CServerGroupChangeSvcImpl::Term() {
  std::lock_guard<std::mutex> lock(m_tableLock);
  m_hosts.clear();
  m_initialHosts.clear();
  return true;
}

void CServerGroupChangeSvcImpl::InitHostTable() {
  RHSInfo rhs;
  ReadRHSInfo(rhs);
  std::lock_guard<std::mutex> lock(m_tableLock);
  m_initialHosts.emplace(1, rhs.Text(9));
  m_initialHosts.emplace(2, rhs.Text(9));
  m_initialHosts.emplace(10, CString());
  m_initialHosts.emplace(11, rhs.Text(16));
  m_initialHosts.emplace(13, rhs.Text(20));
  m_initialHosts.emplace(14, rhs.Text(21));
  if (!CStrategyStoreURLHelper::GetInstance().IsServerHostMissing()) m_initialHosts.emplace(9, rhs.Text(14));
  if (IsBaseEdition()) m_initialHosts.emplace(8, rhs.Text(15));
}

void CServerGroupChangeSvcImpl::RegisterHosts() {
  std::vector<CString> groups = SplitList(UpperIds());
  std::vector<int> types = {1, 2, 10, 11, 13, 14};
  if (!CStrategyStoreURLHelper::GetInstance().IsServerHostMissing()) types.push_back(9);
  if (IsBaseEdition()) types.push_back(8);
  for (int type : types) {
    std::shared_ptr<IServiceHost> host = CreateServiceHost(type);
    if (!host) continue;
    CString initial;
    {
      std::lock_guard<std::mutex> lock(m_tableLock);
      auto it = m_initialHosts.find(type);
      if (it == m_initialHosts.end()) continue;
      initial = it->second;
    }
    if (type == 10) {
      std::static_pointer_cast<IKOPEngineHost>(std::static_pointer_cast<CKOPEngineHost>(host))
          ->SetEngineServerList(groups, BuildEngineServerInfo());
    } else {
      host->SetServerList(groups, initial);
    }
    std::lock_guard<std::mutex> lock(m_tableLock);
    m_hosts.emplace(type, host);
  }
}

std::shared_ptr<IServiceHost> CServerGroupChangeSvcImpl::HostOf(int type) {
  std::lock_guard<std::mutex> lock(m_tableLock);
  auto it = m_hosts.find(type);
  return it == m_hosts.end() ? nullptr : it->second;
}

CString CServerGroupChangeSvcImpl::GetCurServerGroupID() {
  CString id = LoginValue(29, 128);
  id.MakeUpper();
  return id;
}

CString CServerGroupChangeSvcImpl::GetCurServerGroupName() { return LoginValue(30, 128); }

CString CServerGroupChangeSvcImpl::GetCurrentHost(int type) {
  if (type == 1 || type == 6 || type == 7) {
    auto engine = std::dynamic_pointer_cast<IKOPEngineHost>(HostOf(10));
    KOPEngineServerInfo info;
    if (engine && engine->GetCurrentEngineServer(info)) {
      return CString(type == 1 ? info.SymbolStoreServer : type == 6 ? info.HistDataServer : info.PVHServer);
    }
    return CString();
  }
  std::shared_ptr<IServiceHost> host = HostOf(type);
  return host ? host->GetCurrentHost() : CString();
}

std::vector<CString> CServerGroupChangeSvcImpl::GetOtherServerGroupIDs() {
  std::vector<CString> ids = SplitList(UpperIds());
  CString cur = GetCurServerGroupID();
  for (auto it = ids.begin(); it != ids.end(); ++it) {
    if (*it == cur) {
      ids.erase(it);
      break;
    }
  }
  return ids;
}

std::vector<CString> CServerGroupChangeSvcImpl::GetOtherServerGroupNames() {
  std::vector<CString> names = SplitList(LoginValue(50, 1024));
  CString cur = GetCurServerGroupName();
  for (auto it = names.begin(); it != names.end(); ++it) {
    if (*it == cur) {
      names.erase(it);
      break;
    }
  }
  return names;
}

int CServerGroupChangeSvcImpl::GetServerGroupCount() { return int(SplitList(UpperIds()).size()); }

CString CServerGroupChangeSvcImpl::GetDefaultServerGroupID() {
  std::vector<CString> ids = SplitList(UpperIds());
  return ids.empty() ? CString() : ids[0];
}

CString CServerGroupChangeSvcImpl::GetDefaultServerGroupName() {
  std::vector<CString> names = SplitList(LoginValue(50, 1024));
  return names.empty() ? CString() : names[0];
}

CString CServerGroupChangeSvcImpl::GetNextServerGroupID() {
  std::vector<CString> ids = SplitList(UpperIds());
  if (ids.empty()) return CString();
  CString cur = GetCurServerGroupID();
  size_t p = ids.size();
  for (size_t i = 0; i < ids.size(); ++i) {
    if (ids[i] == cur) {
      p = i;
      break;
    }
  }
  return ids[(p + 1) % ids.size()];
}

void CServerGroupChangeSvcImpl::LogCurrentHosts(const CString& prefix) {
  std::vector<std::pair<int, std::shared_ptr<IServiceHost>>> hosts;
  {
    std::lock_guard<std::mutex> lock(m_tableLock);
    hosts.assign(m_hosts.begin(), m_hosts.end());
  }
  for (const auto& [type, host] : hosts) {
    if (!host) continue;
    if (type == 10) {
      const std::pair<int, const char*> engine[] = {{1, "koSymbolStore"}, {6, "TA_HistData"}, {7, "PVH"}};
      for (const auto& [t, name] : engine)
        GetKOLog()(KOLOG_INFO).Write("%s: Service Type = %s, Current Host = %s", prefix.GetString(), name,
                                     GetCurrentHost(t).GetString());
    } else {
      GetKOLog()(KOLOG_INFO).Write("%s: Service Type = %s, Current Host = %s", prefix.GetString(),
                                   host->GetServiceType().GetString(), GetCurrentHost(type).GetString());
    }
  }
}

bool CServerGroupChangeSvcImpl::ChangeServerGroup(bool useDefault, const CString& id) {
  CMgrRh* rh = g_pKoc ? g_pKoc->GetMgrRh() : nullptr;
  if (!rh) return false;
  // Two threads may ask at once: one change runs at a time, the second one
  // starting from the group the first one left.
  std::lock_guard<std::mutex> change(m_changeLock);
  CString target;
  if (useDefault) {
    target = GetDefaultServerGroupID();
  } else if (id.IsEmpty()) {
    target = GetNextServerGroupID();
  } else {
    target = id;
    target.MakeUpper();
  }
  LogCurrentHosts("Before ServerGroupChange");
  bool ok = rh->HandleChangeServerGroup(useDefault, target) != 0;
  if (ok) {
    std::vector<std::shared_ptr<IServiceHost>> hosts;
    {
      std::lock_guard<std::mutex> lock(m_tableLock);
      for (const auto& [type, host] : m_hosts)
        if (host) hosts.push_back(host);
    }
    for (auto& host : hosts) host->ChangeServerGroup(target, true);
  }
  LogCurrentHosts("After ServerGroupChange");
  return ok;
}

CServerGroupChangeHelper::CServerGroupChangeHelper() : m_svc(std::make_shared<CServerGroupChangeSvcImpl>()) {}

CServerGroupChangeHelper& CServerGroupChangeHelper::GetInstance() {
  static CServerGroupChangeHelper helper;
  return helper;
}

bool CServerGroupChangeHelper::ChangeServerGroup(bool useDefault, const CString& id, bool refresh) {
  if (!m_svc) return false;
  bool ok = m_svc->ChangeServerGroup(useDefault, id);
  if (ok && refresh) RefreshAfterChange();
  return ok;
}

void CServerGroupChangeHelper::RefreshAfterChange() {
  CFrameMgr* fm = GetFrameMgr();
  IZRAppV2* app = fm ? fm->GetAppService() : nullptr;
  if (!app) return;
  // Service 18 (symbol-alert data) is absent in this build, and the
  // warrant-set manager (service 30) is told through its own service when
  // it exists; the stock manager's server-change member is told here.
  if (g_pStkMgr && g_pStkMgr->GetServerChangeMember()) g_pStkMgr->GetServerChangeMember()->OnServerChanged();
}
