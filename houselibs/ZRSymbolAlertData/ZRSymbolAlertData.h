// ZRSymbolAlertData: the alert data service (service 18): the AlertData
// store of triggered alerts, SQL over it and the push to sinks.
//
// Absent in this build: GetIZRSymbolAlertData and
// GetIZRSymbolAlertDataHandle answer null, so service 18 is missing and the
// alert windows show no rows; InitZRSymbolAlertData answers FALSE;
// LogoutZRSymbolAlertData and FinitZRSymbolAlertData have nothing to end.
// The first call logs once that the library is absent.
#pragma once

#include "base/wintypes.h"

class IZRSymbolAlertData;
class IZRSymbolAlertDataHandle;
namespace ZRAPPV2 {
class IZRAppV2;
}
using ZRAPPV2::IZRAppV2;
class IAlertMgr;
class ICloudAlertMgr;

IZRSymbolAlertData* GetIZRSymbolAlertData();
IZRSymbolAlertDataHandle* GetIZRSymbolAlertDataHandle();
// (application service, sensor-log service, sensor service, alert manager,
//  cloud alert manager, sound interface, start)
BOOL InitZRSymbolAlertData(IZRAppV2* app, void* sensorLog, void* sensor, IAlertMgr* alertMgr,
                           ICloudAlertMgr* cloudAlertMgr, void* sound, bool start);
void LogoutZRSymbolAlertData();
void FinitZRSymbolAlertData();
