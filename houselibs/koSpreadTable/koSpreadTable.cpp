#include "koSpreadTable/koSpreadTable.h"

#include <cstring>

#include "market/ladder.h"

CSpreadTable::CSpreadTable() {
  for (int type : market::SpreadTableTypes()) {
    const market::SpreadTable* t = market::FindSpreadTable(type);
    SpreadInfo info;
    std::memset(&info, 0, sizeof info);
    info.nType = short(type);
    info.nDecimals = short(t->decimals);
    info.nFixedTick = short(t->fixedTick);
    info.nBandCount = short(std::min<size_t>(16, t->bands.size()));
    for (int i = 0; i < info.nBandCount; ++i) {
      info.bands[i].nLow = t->bands[size_t(i)].lower;
      info.bands[i].nHigh = t->bands[size_t(i)].upper;
      info.bands[i].nTick = short(t->bands[size_t(i)].tick);
    }
    m_tables[short(type)] = info;
  }
}

const SpreadInfo* CSpreadTable::GetInfo(BOOL* found, short type) const {
  auto it = m_tables.find(type);
  if (found) *found = it != m_tables.end();
  return it == m_tables.end() ? nullptr : &it->second;
}

std::vector<short> CSpreadTable::GetTypes() const {
  std::vector<short> v;
  for (auto& [t, info] : m_tables) v.push_back(t);
  return v;
}

namespace Spread {
BOOL Init() { return !market::SpreadTableTypes().empty(); }
CSpreadTable* CreateSpreadTable() { return new CSpreadTable; }
BOOL GetSpreadTable(CSpreadTable** tables) {
  if (!tables) return FALSE;
  *tables = CreateSpreadTable();
  return TRUE;
}
BOOL Unregister() { return TRUE; }
}  // namespace Spread
