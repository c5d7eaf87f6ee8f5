#include "ResultCache.h"

#include <cstdlib>
#include <cstring>
#include <initializer_list>

#include "core/ParserHelpers.h"

CResultMirror::~CResultMirror() { Clear(); }

void CResultMirror::Clear() {
  for (INT_PTR i = 0; i < m_caches.GetSize(); ++i) delete GetCache(i);
  m_caches.RemoveAll();
  for (INT_PTR i = 0; i < m_orderBlocks.GetSize(); ++i) delete GetOrderBlock(i);
  m_orderBlocks.RemoveAll();
  m_keyIndex.RemoveAll();
}

namespace {

int Atoi(const CString& s) { return ts::ReadInt(s.GetString()); }

// The texts joined with "_", each up to its first zero byte, as "%s_%s..."
// formats them.
CString JoinKey(std::initializer_list<const CString*> parts) {
  char small[256];
  std::string large;
  size_t total = 0;
  for (const CString* part : parts) total += std::strlen(part->GetString()) + 1;
  char* out = small;
  if (total > sizeof small) {
    large.resize(total);
    out = large.data();
  }
  char* p = out;
  bool first = true;
  for (const CString* part : parts) {
    if (!first) *p++ = '_';
    first = false;
    const char* text = part->GetString();
    const size_t length = std::strlen(text);
    std::memcpy(p, text, length);
    p += length;
  }
  return CString(out, int(p - out));
}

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
double CResultOrder::GetCreateTimeValue() { return CreateTimeExact.IsEmpty() ? 0.0 : ts::ReadReal(CreateTimeExact); }
double CResultOrder::GetUpdateTimeValue() { return UpdateTimeExact.IsEmpty() ? 0.0 : ts::ReadReal(UpdateTimeExact); }

int CResultOrder::GetKeys(std::vector<CString>& keys) {
  keys.clear();
  if (!OrderNo.IsEmpty()) keys.push_back(JoinKey({&AID, &TT, &StockID, &OrderNo, &TDate}));
  if (!OID.IsEmpty()) keys.push_back(JoinKey({&AID, &TT, &StockID, &OID, &TDate}));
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
double CResultMatch::GetCreateTimeValue() { return ts::ReadReal(Text(24)); }

int CResultMatch::GetKeys(std::vector<CString>& keys) {
  keys.clear();
  if (Text(14).IsEmpty() || Text(20).IsEmpty()) return 0;
  keys.push_back(JoinKey({&Text(1), &Text(6), &Text(7), &Text(14), &Text(20), &Text(5)}));
  return 1;
}

int CResultHolding::GetKeys(std::vector<CString>& keys) {
  keys.clear();
  if (StockID.IsEmpty()) return 0;
  keys.push_back(JoinKey({&AID, &StockID}));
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
  thread_local std::vector<CString> keys;  // reused from record to record
  keys.clear();
  if (record->GetKeys(keys) != 1) return;
  for (const CString& key : keys)
    if (!key.IsEmpty()) mirror->m_keyIndex.SetAt(key, record);
}

}  // namespace ts
