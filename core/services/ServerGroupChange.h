// The server-group change service: one host per back-end service, moved to
// another server group after the data/push manager has reconnected.
#pragma once

#include <map>
#include <memory>
#include <mutex>
#include <vector>

#include "afx.h"

class IServiceHost;

class IServerGroupChangeSvc {
 public:
  virtual ~IServerGroupChangeSvc() = default;
  virtual bool Init() = 0;
  virtual bool Term() = 0;
  virtual CString GetCurServerGroupID() = 0;
  virtual CString GetCurServerGroupName() = 0;
  virtual CString GetCurrentHost(int type) = 0;
  virtual std::vector<CString> GetOtherServerGroupIDs() = 0;
  virtual std::vector<CString> GetOtherServerGroupNames() = 0;
  virtual int GetServerGroupCount() = 0;
  virtual CString GetDefaultServerGroupID() = 0;
  virtual CString GetDefaultServerGroupName() = 0;
  virtual bool ChangeServerGroup(bool useDefault, const CString& id) = 0;
};

class CServerGroupChangeSvcImpl : public IServerGroupChangeSvc {
 public:
  bool Init() override;
  bool Term() override;
  CString GetCurServerGroupID() override;
  CString GetCurServerGroupName() override;
  CString GetCurrentHost(int type) override;
  std::vector<CString> GetOtherServerGroupIDs() override;
  std::vector<CString> GetOtherServerGroupNames() override;
  int GetServerGroupCount() override;
  CString GetDefaultServerGroupID() override;
  CString GetDefaultServerGroupName() override;
  bool ChangeServerGroup(bool useDefault, const CString& id) override;

  CString GetNextServerGroupID();

 private:
  void InitHostTable();
  void RegisterHosts();
  void LogCurrentHosts(const CString& prefix);
  std::shared_ptr<IServiceHost> HostOf(int type);

  // The tables are shared by the threads that ask (UI and start-up refresh);
  // changes run one at a time.
  std::mutex m_tableLock;
  std::mutex m_changeLock;
  std::map<int, std::shared_ptr<IServiceHost>> m_hosts;
  std::map<int, CString> m_initialHosts;
};

class CServerGroupChangeHelper {
 public:
  static CServerGroupChangeHelper& GetInstance();
  bool Init() { return m_svc && m_svc->Init(); }
  bool Term() { return m_svc && m_svc->Term(); }
  CString GetCurServerGroupID() { return m_svc ? m_svc->GetCurServerGroupID() : CString(); }
  CString GetCurServerGroupName() { return m_svc ? m_svc->GetCurServerGroupName() : CString(); }
  CString GetCurrentHost(int type) { return m_svc ? m_svc->GetCurrentHost(type) : CString(); }
  std::vector<CString> GetOtherServerGroupIDs() { return m_svc ? m_svc->GetOtherServerGroupIDs() : std::vector<CString>(); }
  std::vector<CString> GetOtherServerGroupNames() {
    return m_svc ? m_svc->GetOtherServerGroupNames() : std::vector<CString>();
  }
  int GetServerGroupCount() { return m_svc ? m_svc->GetServerGroupCount() : 0; }
  bool ChangeServerGroup(bool useDefault, const CString& id, bool refresh);

 private:
  CServerGroupChangeHelper();
  void RefreshAfterChange();
  std::shared_ptr<IServerGroupChangeSvc> m_svc;
};
