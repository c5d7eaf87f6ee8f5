#include "koVolumeProfileBridge/koVolumeProfileBridge.h"

#include <atomic>
#include <cstdint>
#include <cstring>
#include <string>

#include "market/feed.h"
#include "market/universe.h"

namespace koVolumeProfileBridge {

namespace {
std::atomic<bool> g_init{false};
}

bool Init(const char*, int) {
  g_init.store(true);
  return true;
}

void Fini() { g_init.store(false); }
bool IsInit() { return g_init.load(); }

bool UpdateReLoad(const char* symbol, int, int dataKind) {
  if (!g_init.load() || !symbol) return false;
  const market::SymbolDef* d = market::Universe::Get().Find(symbol);
  if (!d || (dataKind != 9 && dataKind != 10)) return false;
  int16_t type = dataKind == 9 ? 1 : 9;
  std::string id = d->id;
  market::Feed::Get().Post([id, type] {
    uint8_t rec[24] = {};
    market::PutId(rec, id);
    std::memcpy(rec + 20, &type, 2);
    market::Feed::Get().Emit(8, rec, sizeof rec);
  });
  return true;
}

}  // namespace koVolumeProfileBridge
