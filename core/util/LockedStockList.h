// CLockedStockList owns a symbol list that both a window and trade-report
// callbacks read, and serialises every access behind one lock.
#pragma once

#include <memory>
#include <mutex>

#include "afx.h"
#include "app/StockList.h"

class CLockedStockList {
 public:
  explicit CLockedStockList(CStockList* list) : m_pList(list) {}
  ~CLockedStockList();
  CLockedStockList(const CLockedStockList&) = delete;
  CLockedStockList& operator=(const CLockedStockList&) = delete;

  int Execute(int code, void* first, void* second, int value);
  int Setup(CStockMgr* stockMgr, CKOSymbolListMgr* listMgr, const CListID& id, int* retry, int flag);
  int Reload();
  int GetSymbolIDs(CString& ids);
  int GetSymbolIdBuf(int row, char* buffer, int flag);
  int GetSymbolId(int row, CString& id, int flag);
  int GetCount();
  void RebuildSymbolIndex();
  CListID GetListID();
  BOOL FindSymbolRow(LPCSTR symbol, int& row);
  // Adds every row's raw id (1 to 19 characters) with its row number to the
  // list's symbol index, which is not cleared first.
  void RebuildRowIndex();
  // The rows' ids joined by "," (no trailing comma); each id is also
  // appended to `ids`.
  CString JoinSymbolIds(CStringArray& ids);

 private:
  std::recursive_mutex m_lock;
  CStockList* m_pList;
};
