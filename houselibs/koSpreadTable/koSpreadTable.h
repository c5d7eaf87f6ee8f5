// koSpreadTable: the tick (spread) tables, the same ladders the quote
// library uses. A table record: int16 type at 0, int16 decimals at 2,
// int16 fixed tick at 4 (0 when the tick depends on the price), int16 band
// count at 6, then from byte 8 sixteen bands of 12 bytes {int32 low, int32
// high (2147483647 = open), int16 tick, 2 bytes padding}; unused bands are 0.
#pragma once

#include <map>
#include <vector>

#include "afx.h"

#pragma pack(push, 1)
struct SpreadBand {
  int nLow;
  int nHigh;
  short nTick;
  short nReserved;
};
struct SpreadInfo {
  short nType;
  short nDecimals;
  short nFixedTick;
  short nBandCount;
  SpreadBand bands[16];
};
#pragma pack(pop)
static_assert(sizeof(SpreadInfo) == 8 + 16 * 12, "spread record layout");

class CSpreadTable {
 public:
  CSpreadTable();
  // The record of a type; *found is TRUE when the type exists (the record
  // is then the table's, else nullptr).
  const SpreadInfo* GetInfo(BOOL* found, short type) const;
  int GetCount() const { return int(m_tables.size()); }
  std::vector<short> GetTypes() const;

 private:
  std::map<short, SpreadInfo> m_tables;
};

namespace Spread {
// Starts the library; TRUE when the tables are there.
BOOL Init();
// A new table collection the caller deletes.
CSpreadTable* CreateSpreadTable();
BOOL GetSpreadTable(CSpreadTable** tables);
BOOL Unregister();
}  // namespace Spread
