// CStockList: a symbol list of the stock manager (rows of symbol records
// with a symbol index), the base of the group lists. This part holds what
// the locked list and the group lists use; the list kinds and their
// operation codes come with the stock manager's own work.
#pragma once

#include <cstring>
#include <memory>
#include <shared_mutex>

#include "afx.h"
#include "core/util/StockTable.h"
#include "koSymbol/koSymbol.h"

class CStockMgr;

class CStockInfo {
 public:
  CStockInfo() { std::memset(&info, 0, sizeof(info)); }
  virtual ~CStockInfo() = default;
  SymbolInfo info;
  std::unique_ptr<CObject> extra;
};

class CStockList : public CObject {
 public:
  CStockList() = default;
  ~CStockList() override { Clear(); }
  CStockList(const CStockList&) = delete;
  CStockList& operator=(const CStockList&) = delete;

  // The base list knows no operation code: 0.
  virtual int Execute(int code, void* first, void* second, int value);
  // Takes the managers and the list id and reads the rows; the retry flag
  // comes back 0. 1 when the list was read.
  virtual int Setup(CStockMgr* stockMgr, CKOSymbolListMgr* listMgr, const CListID& id, int* retry, int flag);
  // 1 when the rows still equal their source.
  virtual int IsUnchanged();
  virtual CString GetName() const { return m_listID.GetName(); }
  virtual void Clear();

  // Re-reads the rows of a user list (type 1) from the list manager; the
  // number of rows, 0 for another type.
  int Reload();
  int GetCount() const { return int(m_rows.GetSize()); }
  CListID GetListID() const { return m_listID; }
  // Row n's raw id into `buffer` when it has 1 to 19 characters: 1, else 0
  // (the buffer then starts with a NUL).
  int GetRawSymbolId(int row, char* buffer) const;
  // Row n's id: raw (flag 0) or as displayed (1, without a default
  // exchange's suffix); 0 and an empty text outside the list.
  int GetSymbolIdBuf(int row, char* buffer, int flag) const;
  int GetSymbolId(int row, CString& id, int flag) const;
  // The ids as the list manager gives them for a user list, else the rows'
  // raw ids joined by ","; the number of ids.
  int GetSymbolIDs(CString& ids) const;
  // Adds every displayed id holding a "." with its row to the index.
  void RebuildSymbolIndex();
  // The first row of a symbol in the index (-1 when absent).
  BOOL FindSymbolRow(LPCSTR symbol, int& row) const;
  CStockTable& GetSymbolIndex() { return m_index; }
  // Appends a row (the list's readers and tests fill lists this way).
  void AddRow(const SymbolInfo& info);

 protected:
  CStockMgr* m_pStockMgr = nullptr;
  CKOSymbolListMgr* m_pListMgr = nullptr;
  CTypedPtrArray<CPtrArray, CStockInfo*> m_rows;
  CListID m_requestedID;
  CListID m_listID;
  mutable std::shared_mutex m_lock;
  CStockTable m_index;
};
