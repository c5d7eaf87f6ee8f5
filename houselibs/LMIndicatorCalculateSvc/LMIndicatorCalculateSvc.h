// LMIndicatorCalculateSvc: the script indicator calculation service
// (service 15).
//
// Absent in this build: LM_GetIndicatorCalculateSvc answers null (service
// 15 missing), so the frame manager announces no script status to it;
// LM_InitIndicatorCalculateSvc and LM_FiniIndicatorCalculateSvc have
// nothing to start or end. The first call logs once that the library is
// absent.
#pragma once

class ILMIndicatorCalculateSvc;

void LM_InitIndicatorCalculateSvc();
void LM_FiniIndicatorCalculateSvc();
// (application id, full user id)
ILMIndicatorCalculateSvc* LM_GetIndicatorCalculateSvc(const char* appId, const char* userIdFull);
