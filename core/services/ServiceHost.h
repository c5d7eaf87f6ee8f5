// Service hosts: for each back-end service that follows the server group,
// which host each group uses, how to read the host in use and how to switch
// the service to a group's host. Created by service-type number.
#pragma once

#include <map>
#include <memory>
#include <unordered_map>
#include <vector>

#include "KOPProxyClient/KOPProxyClient.h"
#include "afx.h"
#include "koHashUtil/koHashUtil.h"

class IServiceHost {
 public:
  virtual ~IServiceHost() = default;
  virtual void SetServerList(const std::vector<CString>& groups, const CString& hosts) = 0;
  virtual CString GetCurrentHost() = 0;
  virtual void ChangeServerGroup(const CString& group, bool flag) = 0;
  virtual CString GetServiceType() = 0;
};

class IKOPEngineHost : public IServiceHost {
 public:
  virtual void SetEngineServerList(const std::vector<CString>& groups, const KOPEngineServerInfo& lists) = 0;
  virtual bool GetCurrentEngineServer(KOPEngineServerInfo& out) = 0;
};

// 1, 2, 8, 9, 10, 11, 14; an empty pointer for every other number.
std::shared_ptr<IServiceHost> CreateServiceHost(int type);

// The six hosts with one host per group share this part.
class CSingleServiceHost : public IServiceHost {
 public:
  void SetServerList(const std::vector<CString>& groups, const CString& hosts) override;
  void ChangeServerGroup(const CString& group, bool flag) override;

 protected:
  virtual void ApplyHost(const CString& host) = 0;

  std::vector<CString> m_groups;
  std::unordered_map<CString, CString, CStringHash> m_map;
};

class CkoSymbolStoreHost : public CSingleServiceHost {
 public:
  CString GetCurrentHost() override;
  CString GetServiceType() override { return "koSymbolStore"; }

 protected:
  void ApplyHost(const CString& host) override;
};

class CkoTradeFeedAgentHost : public CSingleServiceHost {
 public:
  CString GetCurrentHost() override;
  CString GetServiceType() override { return "koTradeFeedAgent"; }

 protected:
  void ApplyHost(const CString& host) override;
};

class CCloudAlertHost : public CSingleServiceHost {
 public:
  CString GetCurrentHost() override;
  CString GetServiceType() override { return "CloudAlert"; }

 protected:
  void ApplyHost(const CString& host) override;
};

class CStrategyStoreHost : public CSingleServiceHost {
 public:
  CString GetCurrentHost() override;
  CString GetServiceType() override { return "StrategyStore"; }

 protected:
  void ApplyHost(const CString& host) override;
};

class CMultiCondFilterHost : public CSingleServiceHost {
 public:
  CString GetCurrentHost() override;
  CString GetServiceType() override { return "MultiCondFilter"; }

 protected:
  void ApplyHost(const CString& host) override;
};

class CZRServiceHost : public CSingleServiceHost {
 public:
  CString GetCurrentHost() override;
  CString GetServiceType() override { return "ZRServiceHost"; }

 protected:
  void ApplyHost(const CString& host) override;
};

class CKOPEngineHost : public IKOPEngineHost {
 public:
  void SetServerList(const std::vector<CString>&, const CString&) override {}
  CString GetCurrentHost() override { return CString(); }
  void ChangeServerGroup(const CString& group, bool flag) override;
  CString GetServiceType() override { return CString(); }
  void SetEngineServerList(const std::vector<CString>& groups, const KOPEngineServerInfo& lists) override;
  bool GetCurrentEngineServer(KOPEngineServerInfo& out) override;

 private:
  std::vector<CString> m_groups;
  std::map<CString, KOPEngineServerInfo> m_map;
};
