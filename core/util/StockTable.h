// CStockTable: a symbol index, symbol id to row. A symbol met in a second
// row keeps its first row here and the second in an overflow table (the
// third in that table's overflow, and so on); lookups see the first row.
#pragma once

#include <memory>

#include "afx.h"

class CStockTable : public CMapStringToPtr {
 public:
  CStockTable() = default;
  ~CStockTable() override;
  CStockTable(const CStockTable&) = delete;
  CStockTable& operator=(const CStockTable&) = delete;

  // 1 when the symbol holds the value afterwards (here or in an overflow
  // table); 0 for an empty symbol or when memory runs out.
  int Add(LPCSTR symbol, INT_PTR value);
  // The first row of the symbol; the value is 0 when it is absent.
  BOOL Lookup(LPCSTR symbol, INT_PTR& value) const;
  const CStockTable* GetOverflow() const { return m_pOverflow; }
  void RemoveAll();

 private:
  CStockTable* m_pOverflow = nullptr;
};
