// koCloudAlert: cloud alert conditions and subscriptions (service 41).
//
// Absent in this build: CloudAlertMgr answers null, so service 41 is
// missing and no cloud alert lines or subscriptions exist;
// InitCloudlAlertMgr answers FALSE and FiniCloudAlertMgr has nothing to
// end. The first call logs once that the library is absent.
#pragma once

#include "base/wintypes.h"

class ICloudAlertMgr;
class ICloudAlertURLMgr;
class IAlertService;
namespace ZRAPPV2 {
class IZRAppV2;
}
using ZRAPPV2::IZRAppV2;

ICloudAlertMgr* CloudAlertMgr();
// (application service, URL manager, alert service of the alert library)
BOOL InitCloudlAlertMgr(IZRAppV2* app, ICloudAlertURLMgr* urls, IAlertService* alertService);
void FiniCloudAlertMgr();
