#include "app/StockList.h"

#include <cstring>
#include <mutex>

#include "app/StockMgr.h"

int CStockList::Execute(int, void*, void*, int) { return 0; }

int CStockList::Setup(CStockMgr* stockMgr, CKOSymbolListMgr* listMgr, const CListID& id, int* retry, int) {
  if (retry) *retry = 0;
  m_pStockMgr = stockMgr;
  m_pListMgr = listMgr;
  m_requestedID = id;
  m_listID = id;
  if (!listMgr) return 0;
  Reload();
  return 1;
}

int CStockList::IsUnchanged() {
  if (!m_pListMgr || m_listID.GetType() != 1) return 1;
  int count = m_pListMgr->GetKOSymbolCount(m_listID.GetID());
  if (count != GetCount()) return 0;
  for (int i = 0; i < count; ++i) {
    SymbolInfo info = {};
    if (!m_pListMgr->GetKOSymbolInfo(m_listID.GetID(), i, &info)) return 0;
    if (std::strncmp(info.szSymbolID, m_rows[i]->info.szSymbolID, sizeof(info.szSymbolID)) != 0) return 0;
  }
  return 1;
}

void CStockList::Clear() {
  for (INT_PTR i = 0; i < m_rows.GetSize(); ++i) delete m_rows[i];
  m_rows.RemoveAll();
  std::unique_lock<std::shared_mutex> lock(m_lock);
  m_index.RemoveAll();
}

int CStockList::Reload() {
  Clear();
  if (!m_pListMgr || m_listID.GetType() != 1) return 0;
  int count = m_pListMgr->GetKOSymbolCount(m_listID.GetID());
  for (int i = 0; i < count; ++i) {
    SymbolInfo info = {};
    if (m_pListMgr->GetKOSymbolInfo(m_listID.GetID(), i, &info)) AddRow(info);
  }
  return GetCount();
}

void CStockList::AddRow(const SymbolInfo& info) {
  auto* row = new CStockInfo;
  row->info = info;
  m_rows.Add(row);
}

int CStockList::GetRawSymbolId(int row, char* buffer) const {
  if (!buffer) return 0;
  buffer[0] = 0;
  if (row < 0 || row >= GetCount()) return 0;
  const char* id = m_rows[row]->info.szSymbolID;
  size_t n = strnlen(id, sizeof(m_rows[row]->info.szSymbolID));
  if (n < 1 || n > 19) return 0;
  std::memcpy(buffer, id, n);
  buffer[n] = 0;
  return 1;
}

int CStockList::GetSymbolIdBuf(int row, char* buffer, int flag) const {
  if (!buffer) return 0;
  CString id;
  int ok = GetSymbolId(row, id, flag);
  std::strcpy(buffer, id);
  return ok;
}

int CStockList::GetSymbolId(int row, CString& id, int flag) const {
  id.Empty();
  char raw[32] = {};
  if (row < 0 || row >= GetCount()) return 0;
  if (!GetRawSymbolId(row, raw)) return 0;
  id = raw;
  if (flag && m_pStockMgr) id = m_pStockMgr->HandleDefaultExchangeSymbol(id);
  return 1;
}

int CStockList::GetSymbolIDs(CString& ids) const {
  ids.Empty();
  if (m_pListMgr && m_listID.GetType() == 1 && m_pListMgr->GetSymoblIDListNoSubTitle(m_listID.GetID(), ids)) {
    if (ids.IsEmpty()) return 0;
    int count = 1;
    for (int i = 0; i < ids.GetLength(); ++i) count += ids[i] == ',';
    return count;
  }
  for (int i = 0; i < GetCount(); ++i) {
    CString id;
    GetSymbolId(i, id, 0);
    if (i) ids += ",";
    ids += id;
  }
  return GetCount();
}

void CStockList::RebuildSymbolIndex() {
  for (int i = 0; i < GetCount(); ++i) {
    CString id;
    if (!GetSymbolId(i, id, 1) || id.Find('.') < 0) continue;
    std::unique_lock<std::shared_mutex> lock(m_lock);
    m_index.Add(id, i);
  }
}

BOOL CStockList::FindSymbolRow(LPCSTR symbol, int& row) const {
  row = -1;
  INT_PTR value = 0;
  std::shared_lock<std::shared_mutex> lock(m_lock);
  if (!m_index.Lookup(symbol, value)) return FALSE;
  row = int(value);
  return TRUE;
}
