#include "market/engine.h"

#include <list>
#include <mutex>
#include <unordered_map>

namespace market {

void SplitTime(int tradingDate, int32_t t, int& calendarDate, int& secOfDay) {
  // Seconds of the day run 1..86400: midnight belongs to the day before.
  int32_t u = t - 1;
  int days = u >= 0 ? u / 86400 : -((-u + 86399) / 86400);
  calendarDate = AddDays(tradingDate, days);
  secOfDay = t - days * 86400;
}

int32_t JoinTime(int tradingDate, int calendarDate, int secOfDay) {
  return (DateToDays(calendarDate) - DateToDays(tradingDate)) * 86400 + secOfDay;
}

struct Engine::Impl {
  struct Entry {
    std::shared_ptr<const DaySeries> series;
    std::list<std::string>::iterator lru;
  };
  mutable std::mutex mutex;
  std::unordered_map<std::string, Entry> entries;
  std::list<std::string> lru;  // most recent first
  size_t bytes = 0;
  size_t budget = size_t(256) << 20;

  void Trim() {
    while (bytes > budget && lru.size() > 1) {
      auto it = entries.find(lru.back());
      if (it != entries.end()) {
        bytes -= it->second.series->Bytes();
        entries.erase(it);
      }
      lru.pop_back();
    }
  }
};

Engine& Engine::Get() {
  static Engine engine;
  return engine;
}

Engine::Engine() : m_impl(std::make_unique<Impl>()) {}

void Engine::SetCacheBudget(size_t bytes) {
  std::lock_guard<std::mutex> lock(m_impl->mutex);
  m_impl->budget = bytes;
  m_impl->Trim();
}

size_t Engine::CachedBytes() const {
  std::lock_guard<std::mutex> lock(m_impl->mutex);
  return m_impl->bytes;
}

void Engine::ClearCache() {
  std::lock_guard<std::mutex> lock(m_impl->mutex);
  m_impl->entries.clear();
  m_impl->lru.clear();
  m_impl->bytes = 0;
}

std::shared_ptr<const DaySeries> Engine::Day(const SymbolDef& def, int date) {
  const std::string& sid = def.SeriesId();
  std::string key = sid + '#' + std::to_string(date) + '#' + std::to_string(Seed());
  std::lock_guard<std::mutex> lock(m_impl->mutex);
  auto it = m_impl->entries.find(key);
  if (it != m_impl->entries.end()) {
    m_impl->lru.splice(m_impl->lru.begin(), m_impl->lru, it->second.lru);
    return it->second.series;
  }
  std::shared_ptr<const DaySeries> s = BuildDaySeries(def, date);
  m_impl->lru.push_front(key);
  m_impl->entries[key] = Impl::Entry{s, m_impl->lru.begin()};
  m_impl->bytes += s->Bytes();
  m_impl->Trim();
  return s;
}

Position Engine::PositionOf(const SymbolDef& def, int64_t abs) const {
  Position p;
  p.abs = abs;
  if (def.session == SessionKind::None) return p;
  LocalTime now = FromAbs(abs);
  int T = TradingDayOnOrAfter(def.region, AddDays(now.date, 5));
  for (int k = 0; k < 12 && T; ++k) {
    SessionDay sd = SessionOf(def, T);
    int64_t start = int64_t(DateToDays(T)) * 86400 + sd.dayStart;
    if (start <= abs) break;
    T = PrevTradingDay(def.region, T);
  }
  if (!T) return p;
  int last = LastTradingDay(def);
  if (last && T > last) T = last;
  int first = FirstTradingDay(def);
  if (T < first) return p;
  p.date = T;
  int64_t rel = abs - int64_t(DateToDays(T)) * 86400;
  p.t = int32_t(std::min<int64_t>(std::max<int64_t>(rel, -10 * 86400), 10 * 86400));
  return p;
}

int CurrentTradingDate(const SymbolDef& def, int64_t abs) { return Engine::Get().PositionOf(def, abs).date; }

}  // namespace market
