#include "core/util/TickMeter.h"

#include "app/AppLog.h"

namespace {
const int kTimeCostLevel = 256;
}

CTickMeter::CTickMeter(const CString& name) : m_strName(name), m_dwStart(GetTickCount()) {}

CTickMeter::~CTickMeter() {
  GetKOLog()(kTimeCostLevel).Write("%s\t\tTimeCost: %d", m_strName.GetString(), int(Elapsed()));
}

DWORD CTickMeter::Elapsed() const { return GetTickCount() - m_dwStart; }
