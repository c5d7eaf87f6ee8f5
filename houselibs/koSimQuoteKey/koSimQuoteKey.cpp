#include "koSimQuoteKey/koSimQuoteKey.h"

#include <cstring>
#include <map>
#include <memory>
#include <mutex>
#include <string>

#include "market/engine.h"

namespace {

class SimServer : public IkoSimQuoteKeyServer {
 public:
  explicit SimServer(std::string appId) : m_appId(std::move(appId)) {}
  CString GetAppID() const override { return CString(m_appId.c_str()); }

  BOOL IsSimulating(LPCSTR id) override {
    const market::SymbolDef* d = id ? market::Universe::Get().Find(id) : nullptr;
    if (!d) return FALSE;
    market::Snapshot s(d, market::NowAbs());
    return s.Field(467) != market::kMissing;
  }

  BOOL GetSimKData(LPCSTR id, KOHistData& bar) override {
    const market::SymbolDef* d = id ? market::Universe::Get().Find(id) : nullptr;
    if (!d || !d->quoted) return FALSE;
    market::Snapshot s(d, market::NowAbs());
    if (!s.IsValid()) return FALSE;
    std::memset(&bar, 0, sizeof bar);
    bar.nDate = bar.nDate2 = s.Pos().date;
    int trial = s.Field(467);
    if (trial != market::kMissing && s.TradeIndex() < 0) {
      bar.nOpen = bar.nHigh = bar.nLow = bar.nClose = trial;
      bar.dVolume = s.Field(469);
    } else if (s.TradeIndex() >= 0) {
      bar.nOpen = s.Field(7);
      bar.nHigh = s.Field(8);
      bar.nLow = s.Field(9);
      bar.nClose = s.Field(48);
      bar.dVolume = s.Field(52);
      if (trial != market::kMissing) bar.nClose = trial;  // the closing auction's trial
    } else {
      return FALSE;
    }
    ++m_reads;
    return TRUE;
  }

  BOOL Refresh() override {
    m_reads = 0;
    market::Engine::Get().ClearCache();
    return TRUE;
  }

 private:
  std::string m_appId;
  int m_reads = 0;
};

}  // namespace

namespace koSimQuoteKey {

IkoSimQuoteKeyServer* GetkoSimQuoteKeyServer(LPCSTR appId) {
  static std::mutex mutex;
  static std::map<std::string, std::unique_ptr<SimServer>> servers;
  std::lock_guard<std::mutex> lock(mutex);
  auto& s = servers[appId ? appId : ""];
  if (!s) s = std::make_unique<SimServer>(appId ? appId : "");
  return s.get();
}

}  // namespace koSimQuoteKey
