#include "koTradeInfo/koTradeInfo.h"

#include <cstring>
#include <map>
#include <mutex>

#include "koStock/koStock.h"
#include "market/universe.h"

namespace TradeInfo {

namespace {
std::mutex g_mutex;
std::map<int, int> g_changes;
}  // namespace

LONG koStockGetFieldString(int field, int exch, LPCSTR code, CString& out) {
  const market::ExchangeDef* e = market::Universe::Get().FindExchange(exch);
  if (!e || !code || !*code) {
    out = "--";
    return KOSTOCK_MISSING;
  }
  CString id;
  id.Format("%s.%s", code, e->code.c_str());
  CStaticKey key(id);
  if (!key.IsValid()) {
    out = "--";
    return KOSTOCK_MISSING;
  }
  key.UpdateQuote();
  return key.GetFieldString(field, out, 0);
}

LRESULT koStockRHSDataNotify(HWND, WPARAM kind, LPARAM data) {
  if (kind != 33 || !data) return 0;
  int16_t exch;
  std::memcpy(&exch, reinterpret_cast<const void*>(data), 2);
  std::lock_guard<std::mutex> lock(g_mutex);
  ++g_changes[exch];
  return 1;
}

int ChangeCount(int exch) {
  std::lock_guard<std::mutex> lock(g_mutex);
  auto it = g_changes.find(exch);
  return it == g_changes.end() ? 0 : it->second;
}

}  // namespace TradeInfo
