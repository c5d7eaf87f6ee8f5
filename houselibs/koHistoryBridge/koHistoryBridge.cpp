#include "koHistoryBridge/koHistoryBridge.h"

#include <atomic>
#include <cmath>
#include <cstring>
#include <map>
#include <mutex>

#include "market/feed.h"
#include "market/engine.h"

namespace koHistoryBridge {

namespace {
std::mutex g_mutex;
bool g_init = false;
std::atomic<bool> g_showTSEK{true};
int g_nextListener = 0;
struct Listener {
  std::string symbol;
  std::function<void()> fn;
};
std::map<int, Listener>& Listeners() {
  static std::map<int, Listener> l;
  return l;
}
}  // namespace

bool Init(const char* logFolder, int) {
  std::lock_guard<std::mutex> lock(g_mutex);
  g_init = true;
  (void)logFolder;
  return true;
}

void Fini() {
  std::lock_guard<std::mutex> lock(g_mutex);
  g_init = false;
  Listeners().clear();
}

bool IsInit() {
  std::lock_guard<std::mutex> lock(g_mutex);
  return g_init;
}

int Subscribe(const std::string& symbol, std::function<void()> onReload) {
  std::lock_guard<std::mutex> lock(g_mutex);
  int h = ++g_nextListener;
  Listeners()[h] = Listener{market::UpperId(symbol), std::move(onReload)};
  return h;
}

void Unsubscribe(int handle) {
  std::lock_guard<std::mutex> lock(g_mutex);
  Listeners().erase(handle);
}

bool UpdateReLoad(int, const char* symbol, int, int, int, int) {
  if (!symbol || !*symbol) return false;
  std::string id = market::UpperId(symbol);
  std::vector<std::function<void()>> calls;
  {
    std::lock_guard<std::mutex> lock(g_mutex);
    for (auto& [h, l] : Listeners())
      if (l.symbol == id) calls.push_back(l.fn);
  }
  for (auto& fn : calls) market::Feed::Get().Post(fn);
  return !calls.empty();
}

void SetShowTSEKData(bool show) { g_showTSEK.store(show); }
bool GetShowTSEKData() { return g_showTSEK.load(); }

HistDataStruct BuildDailyBlock(const std::string& symbol, int fromDate, int toDate) {
  HistDataStruct out;
  const market::SymbolDef* d = market::Universe::Get().Find(symbol);
  if (!d || !d->quoted) return out;
  if (toDate <= 0) toDate = market::NowTaipei().date;
  // Finished days only: the day in progress is not history yet.
  int64_t now = market::NowAbs();
  int current = market::CurrentTradingDate(*d, now);
  int through = std::min(toDate, current ? market::PrevTradingDay(d->region, current) : toDate);
  std::vector<market::DayBar> bars = market::DailyBars(*d, through);
  std::vector<const market::DayBar*> picked;
  for (const market::DayBar& b : bars)
    if (b.date >= fromDate && b.date <= through) picked.push_back(&b);
  size_t size = 4 + kHeaderLength + picked.size() * kRecordLength;
  auto block = std::make_shared<std::vector<char>>(size, 0);
  char* p = block->data();
  int32_t total = int32_t(size);
  std::memcpy(p, &total, 4);
  char* h = p + 4;
  std::strncpy(h, d->id.c_str(), 15);
  int16_t hl = kHeaderLength, rl = kRecordLength, freq = 8;
  int32_t count = int32_t(picked.size());
  std::memcpy(h + 16, &hl, 2);
  std::memcpy(h + 18, &freq, 2);
  std::memcpy(h + 20, &fromDate, 4);
  std::memcpy(h + 24, &through, 4);
  std::memcpy(h + 57, &count, 4);
  std::memcpy(h + 61, &rl, 2);
  double scale = std::pow(10.0, d->decimals);
  for (size_t i = 0; i < picked.size(); ++i) {
    char* r = p + 4 + kHeaderLength + i * kRecordLength;
    const market::DayBar& b = *picked[i];
    double v[5] = {b.open / scale, b.high / scale, b.low / scale, b.close / scale, double(b.volume)};
    std::memcpy(r, &b.date, 4);
    std::memcpy(r + 4, v, sizeof v);
  }
  out.nStatus = kStatusReady;
  out.spData = block;
  return out;
}

}  // namespace koHistoryBridge
