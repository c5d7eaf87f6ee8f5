// The process-wide host texts of the cloud-alert, strategy-store and
// multi-condition filter services, and the strategy-store URL facade.
#pragma once

#include <memory>

#include "afx.h"

CString& CloudAlertHostText();
CString& StrategyStoreHostText();
CString& MultiCondFilterHostText();

// Login-information item 64 into the host text; a copy of it.
CString GetMultiCondFilterHost(CString& host);
// Assigns the strategy-store host and passes it on to the stock manager's
// service object when there is one.
void SetStrategyStoreHost(CString& host, const CString& newHost);

class IStrategyStoreURL {
 public:
  virtual ~IStrategyStoreURL() = default;
  // True when a host the store needs is missing.
  virtual bool IsServerHostMissing() = 0;
  // The store's address.
  virtual CString GetStoreAddress() = 0;
};

class CStrategyStoreURLHelper {
 public:
  static CStrategyStoreURLHelper& GetInstance();
  // True when there is no strategy-store service, else the service's answer.
  bool IsServerHostMissing() { return !m_svc || m_svc->IsServerHostMissing(); }
  // The service's store address; empty when there is no service.
  CString GetStoreAddress() { return m_svc ? m_svc->GetStoreAddress() : CString(); }
  void SetService(std::shared_ptr<IStrategyStoreURL> svc) { m_svc = std::move(svc); }

 private:
  CStrategyStoreURLHelper() = default;
  std::shared_ptr<IStrategyStoreURL> m_svc;
};
