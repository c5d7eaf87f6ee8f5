#include "core/util/StockTable.h"

#include <new>

CStockTable::~CStockTable() { delete m_pOverflow; }

int CStockTable::Add(LPCSTR symbol, INT_PTR value) {
  if (!symbol || !*symbol) return 0;
  void* current = nullptr;
  if (!CMapStringToPtr::Lookup(symbol, current)) {
    try {
      SetAt(symbol, reinterpret_cast<void*>(value));
    } catch (const std::bad_alloc&) {
      return 0;
    }
    return 1;
  }
  if (reinterpret_cast<INT_PTR>(current) == value) return 1;
  if (!m_pOverflow) {
    m_pOverflow = new (std::nothrow) CStockTable;
    if (!m_pOverflow) return 0;
  }
  return m_pOverflow->Add(symbol, value);
}

BOOL CStockTable::Lookup(LPCSTR symbol, INT_PTR& value) const {
  void* found = nullptr;
  BOOL ok = symbol && CMapStringToPtr::Lookup(symbol, found);
  value = ok ? reinterpret_cast<INT_PTR>(found) : 0;
  return ok;
}

void CStockTable::RemoveAll() {
  CMapStringToPtr::RemoveAll();
  delete m_pOverflow;
  m_pOverflow = nullptr;
}
