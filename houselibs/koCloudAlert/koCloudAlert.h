// koCloudAlert: cloud alert conditions and subscriptions (service 41).
//
// Absent in this build: CloudAlertMgr answers null, so service 41 is
// missing and no cloud alert lines or subscriptions exist;
// InitCloudlAlertMgr answers FALSE and FiniCloudAlertMgr has nothing to
// end. The first call logs once that the library is absent.
#pragma once

#include <string>

#include "base/wintypes.h"

class ICloudAlertMgr;
class IAlertService;
namespace ZRAPPV2 {
class IZRAppV2;
}

// What the library asks the program for: the address of each service
// endpoint by number (0 to 17). Reload re-reads the addresses.
class ICloudAlertURLMgr {
 public:
  virtual ~ICloudAlertURLMgr() = default;
  virtual bool Reload() = 0;
  virtual std::string GetUrl(int id) = 0;
};
using ZRAPPV2::IZRAppV2;

ICloudAlertMgr* CloudAlertMgr();
// (application service, URL manager, alert service of the alert library)
BOOL InitCloudlAlertMgr(ZRAPPV2::IZRAppV2* app, ICloudAlertURLMgr* urls, IAlertService* alertService);
void FiniCloudAlertMgr();
