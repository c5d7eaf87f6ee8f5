// The cloud-alert library's endpoint addresses: the service host from the
// login session and one URL template per endpoint from the user's extra
// values "CloudAlertURL" (ids 0 to 8) and "CloudAlertURLV2" (ids 9 to 17).
#pragma once

#include <unordered_map>

#include "afx.h"
#include "koCloudAlert/koCloudAlert.h"

// The process-wide cloud-alert host, shared with the cloud-alert service host.
CString& CloudAlertHost();
CString GetCloudAlertHost();
void SetCloudAlertHost(const CString& host);

class CloudAlertURLMgrImpl : public ICloudAlertURLMgr {
 public:
  CloudAlertURLMgrImpl();
  // Reads the host and, when both JSON texts parse, the templates; true.
  bool Reload() override;
  // The endpoint's template with "[KOP.CLOUDALERT]", "appID", "UID" and
  // "[KOP.LANG]" put in; empty without host or template.
  std::string GetUrl(int id) override;

 private:
  std::unordered_map<int, std::string> m_firstNames;
  std::unordered_map<int, std::string> m_secondNames;
  std::unordered_map<int, std::string> m_templates;
};
