#include "settings/SysParam.h"

namespace {
CSysParam theSysParam;
}

CSysParam* g_pSysData = &theSysParam;

void CSysParam::GetUserDefExchOrder(CUIntArray& order) const {
  order.RemoveAll();
  order.Append(m_arUserDefExchOrder);
}

void CSysParam::SetUserDefExchOrder(const CUIntArray& order) {
  m_arUserDefExchOrder.RemoveAll();
  m_arUserDefExchOrder.Append(order);
}
