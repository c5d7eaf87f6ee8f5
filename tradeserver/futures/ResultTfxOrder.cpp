#include "futures/ResultTfxOrder.h"

#include <cstdlib>

CResultTfxOrder::~CResultTfxOrder() { DeleteDetailList(m_pDetails); }

int CResultTfxOrder::GetCreateDate() { return std::atoi(CreateDate); }
int CResultTfxOrder::GetCreateTime() { return std::atoi(CreateTime); }
int CResultTfxOrder::GetUpdateDate() { return std::atoi(UpdateDate); }
int CResultTfxOrder::GetUpdateTime() { return std::atoi(UpdateTime); }

CString& CResultTfxOrder::Text(int n) {
  CString* const texts[] = {&TDate,      &ProductType, &CommID,    &CommName,   &BS,         &PriceType,
                            &Price,      &Qoriginal,   &Offset,    &Cond,       &CommID2,    &CommName2,
                            &BS2,        &PreOrder,    &OrderNo,   &Qmatched,   &Qcancel,    &ActionFlags,
                            &CreateDate, &CreateTime,  &StateClass, &State,     &StateMsg,   &OID,
                            &Source,     &CID,         &Qcurrent,  &Qremaining, &AvgPrice,   &UpdateDate,
                            &UpdateTime, &Mode,        &Text33,    &Code,       &CodeMsg,    &Amt,
                            &ConfirmDate, &ConfirmTime, &OrgPrice, &OrgPriceType, &OrgCond, &Text42};
  if (n < 1 || n > 42) AfxThrowInvalidArgException();
  return *texts[n - 1];
}

int CResultTfxOrder::GetKeys(std::vector<CString>& keys) {
  keys.clear();
  CString key;
  if (!OrderNo.IsEmpty()) {
    key.Format("%s_%s_%s_%s_%s_%s_%s", AID, ProductType, CommID, CommID2, OrderNo, TDate, Text42);
    keys.push_back(key);
  }
  if (!OID.IsEmpty()) {
    key.Format("%s_%s_%s_%s_%s_%s_%s", AID, ProductType, CommID, CommID2, OID, TDate, Text42);
    keys.push_back(key);
  }
  return keys.empty() ? 0 : 1;
}
