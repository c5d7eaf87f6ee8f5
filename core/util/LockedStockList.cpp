#include "core/util/LockedStockList.h"

CLockedStockList::~CLockedStockList() {
  std::lock_guard<std::recursive_mutex> lock(m_lock);
  delete m_pList;
  m_pList = nullptr;
}

int CLockedStockList::Execute(int code, void* first, void* second, int value) {
  std::lock_guard<std::recursive_mutex> lock(m_lock);
  return m_pList ? m_pList->Execute(code, first, second, value) : 0;
}

int CLockedStockList::Setup(CStockMgr* stockMgr, CKOSymbolListMgr* listMgr, const CListID& id, int* retry, int flag) {
  std::lock_guard<std::recursive_mutex> lock(m_lock);
  return m_pList ? m_pList->Setup(stockMgr, listMgr, id, retry, flag) : 0;
}

int CLockedStockList::Reload() {
  std::lock_guard<std::recursive_mutex> lock(m_lock);
  return m_pList ? m_pList->Reload() : 0;
}

int CLockedStockList::GetSymbolIDs(CString& ids) {
  std::lock_guard<std::recursive_mutex> lock(m_lock);
  return m_pList ? m_pList->GetSymbolIDs(ids) : 0;
}

int CLockedStockList::GetSymbolIdBuf(int row, char* buffer, int flag) {
  std::lock_guard<std::recursive_mutex> lock(m_lock);
  return m_pList ? m_pList->GetSymbolIdBuf(row, buffer, flag) : 0;
}

int CLockedStockList::GetSymbolId(int row, CString& id, int flag) {
  std::lock_guard<std::recursive_mutex> lock(m_lock);
  return m_pList ? m_pList->GetSymbolId(row, id, flag) : 0;
}

int CLockedStockList::GetCount() {
  std::lock_guard<std::recursive_mutex> lock(m_lock);
  return m_pList ? m_pList->GetCount() : 0;
}

void CLockedStockList::RebuildSymbolIndex() {
  std::lock_guard<std::recursive_mutex> lock(m_lock);
  if (m_pList) m_pList->RebuildSymbolIndex();
}

CListID CLockedStockList::GetListID() {
  std::lock_guard<std::recursive_mutex> lock(m_lock);
  return m_pList ? m_pList->GetListID() : CListID();
}

BOOL CLockedStockList::FindSymbolRow(LPCSTR symbol, int& row) {
  std::lock_guard<std::recursive_mutex> lock(m_lock);
  if (!m_pList) return FALSE;
  return m_pList->FindSymbolRow(symbol, row);
}

void CLockedStockList::RebuildRowIndex() {
  std::lock_guard<std::recursive_mutex> lock(m_lock);
  if (!m_pList) return;
  int count = m_pList->GetCount();
  for (int i = 0; i < count; ++i) {
    char id[260] = {};
    if (m_pList->GetRawSymbolId(i, id)) m_pList->GetSymbolIndex().Add(id, i);
  }
}

CString CLockedStockList::JoinSymbolIds(CStringArray& ids) {
  std::lock_guard<std::recursive_mutex> lock(m_lock);
  CString joined;
  if (!m_pList) return joined;
  for (int i = 0; i < m_pList->GetCount(); ++i) {
    CString id;
    m_pList->GetSymbolId(i, id, 0);
    joined += id + ",";
    ids.Add(id);
  }
  joined.TrimRight(',');
  return joined;
}
