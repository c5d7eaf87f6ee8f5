#include "ResultCache.h"

#include <cstdlib>

CResultMirror::~CResultMirror() { Clear(); }

void CResultMirror::Clear() {
  for (INT_PTR i = 0; i < m_caches.GetSize(); ++i) delete GetCache(i);
  m_caches.RemoveAll();
  for (INT_PTR i = 0; i < m_orderBlocks.GetSize(); ++i) delete GetOrderBlock(i);
  m_orderBlocks.RemoveAll();
  m_keyIndex.RemoveAll();
}

namespace {

int Atoi(const CString& s) { return std::atoi(s.GetString()); }

CString& OutOfRange() {
  AfxThrowInvalidArgException();
}

}  // namespace

void DeleteDetailList(CPtrArray*& list) {
  if (!list) return;
  for (INT_PTR i = 0; i < list->GetSize(); ++i) delete static_cast<CResultOrderDetail*>(list->GetAt(i));
  delete list;
  list = nullptr;
}

CResultIOrder::~CResultIOrder() { DeleteDetailList(m_pDetails); }

int CResultIOrder::GetCreateDate() { return Atoi(Text(21)); }
int CResultIOrder::GetCreateTime() { return Atoi(Text(22)); }

CString& CResultIOrder::Text(int position) {
  switch (position) {
    case 1: return AID;
    case 2: return ErrCode;
    case 3: return ErrMsg;
    case 4: return Kind;
    default: break;
  }
  if (position >= 5 && position <= 40) return m_text1[position - 5];
  if (position >= 42 && position <= 56) return m_text2[position - 42];
  return OutOfRange();
}

CPtrArray& CResultIOrder::EnsureDetails() {
  if (!m_pDetails) m_pDetails = new CPtrArray;
  return *m_pDetails;
}

CString& CResultIOrderDetail::Text(int position) {
  switch (position) {
    case 1: return Action;
    case 2: return CreateDate;
    case 3: return CreateTime;
    default: break;
  }
  if (position >= 4 && position <= 30) return m_text[position - 4];
  return OutOfRange();
}

CResultOrder::~CResultOrder() { DeleteDetailList(m_pDetails); }

int CResultOrder::GetCreateDate() { return Atoi(CreateDate); }
int CResultOrder::GetCreateTime() { return Atoi(CreateTime); }
int CResultOrder::GetUpdateDate() { return Atoi(UpdateDate); }
int CResultOrder::GetUpdateTime() { return Atoi(UpdateTime); }
double CResultOrder::GetCreateTimeValue() { return CreateTimeExact.IsEmpty() ? 0.0 : std::atof(CreateTimeExact); }
double CResultOrder::GetUpdateTimeValue() { return UpdateTimeExact.IsEmpty() ? 0.0 : std::atof(UpdateTimeExact); }

int CResultOrder::GetKeys(std::vector<CString>& keys) {
  keys.clear();
  CString key;
  if (!OrderNo.IsEmpty()) {
    key.Format("%s_%s_%s_%s_%s", AID, TT, StockID, OrderNo, TDate);
    keys.push_back(key);
  }
  if (!OID.IsEmpty()) {
    key.Format("%s_%s_%s_%s_%s", AID, TT, StockID, OID, TDate);
    keys.push_back(key);
  }
  return keys.empty() ? 0 : 1;
}

CPtrArray& CResultOrder::EnsureDetails() {
  if (!m_pDetails) m_pDetails = new CPtrArray;
  return *m_pDetails;
}

CString& CResultMatch::Text(int position) {
  switch (position) {
    case 1: return AID;
    case 2: return ErrCode;
    case 3: return ErrMsg;
    case 4: return Kind;
    default: break;
  }
  if (position >= 5 && position <= 24) return m_text[position - 5];
  return OutOfRange();
}

int CResultMatch::GetCreateDate() { return Atoi(Text(15)); }
int CResultMatch::GetCreateTime() { return Atoi(Text(16)); }
int CResultMatch::GetUpdateDate() { return Atoi(Text(15)); }
int CResultMatch::GetUpdateTime() { return Atoi(Text(16)); }
double CResultMatch::GetCreateTimeValue() { return std::atof(Text(24)); }

int CResultMatch::GetKeys(std::vector<CString>& keys) {
  keys.clear();
  if (Text(14).IsEmpty() || Text(20).IsEmpty()) return 0;
  CString key;
  key.Format("%s_%s_%s_%s_%s_%s", Text(1), Text(6), Text(7), Text(14), Text(20), Text(5));
  keys.push_back(key);
  return 1;
}

int CResultHolding::GetKeys(std::vector<CString>& keys) {
  keys.clear();
  if (StockID.IsEmpty()) return 0;
  CString key;
  key.Format("%s_%s", AID, StockID);
  keys.push_back(key);
  return 1;
}

namespace ts {

void AdvanceNewest(CResultMirror* mirror, int date, double time) {
  if (!mirror) return;
  if (mirror->m_nNewestDate < date || (mirror->m_nNewestDate == date && mirror->m_dNewestTime < time)) {
    mirror->m_nNewestDate = date;
    mirror->m_dNewestTime = time;
  }
}

void IndexRecord(CResultMirror* mirror, CResultCache* record) {
  if (!mirror || !record) return;
  std::vector<CString> keys;
  if (record->GetKeys(keys) != 1) return;
  for (const CString& key : keys)
    if (!key.IsEmpty()) mirror->m_keyIndex.SetAt(key, record);
}

}  // namespace ts
