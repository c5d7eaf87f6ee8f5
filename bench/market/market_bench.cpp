// The simulated market: building a day of ticks, ten years of daily bars,
// reading a quote snapshot and the push loop, each beside a baseline that
// does the bare minimum of the same work.
#include <benchmark/benchmark.h>

#include <atomic>
#include <cstdlib>
#include <vector>

#include "base/clock.h"
#include "koStock/koStock.h"
#include "market/engine.h"
#include "market/feed.h"

namespace {

// 2026-12-17 10:00 Taipei, the clock every measurement runs at.
std::shared_ptr<ko::VirtualClock> Clock() {
  static std::shared_ptr<ko::VirtualClock> clock = [] {
    setenv("TZ", "Asia/Taipei", 1);
    auto c = std::make_shared<ko::VirtualClock>(1797472800000LL, 1000);
    ko::SetClock(c);
    return c;
  }();
  return clock;
}

const market::SymbolDef& Def(const char* id) {
  Clock();
  return *market::Universe::Get().Find(id);
}

// ---- A day of ticks ----

void BM_DayOfTicks(benchmark::State& state, const char* id) {
  const market::SymbolDef& d = Def(id);
  size_t trades = 0;
  for (auto _ : state) {
    std::shared_ptr<market::DaySeries> s = market::BuildDaySeries(d, 20261216);
    trades = s->trades.size();
    benchmark::DoNotOptimize(s);
  }
  state.counters["trades"] = double(trades);
}
BENCHMARK_CAPTURE(BM_DayOfTicks, tsmc, "2330.TW")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_DayOfTicks, taiex_futures_night_and_day, "FITX*1.TF")->Unit(benchmark::kMillisecond);

// Baseline: one hash per second of the session and a vector of trades.
void BM_DayOfTicks_Baseline(benchmark::State& state) {
  for (auto _ : state) {
    std::vector<market::Trade> v;
    v.reserve(16200);
    for (int s = 9 * 3600; s < 13 * 3600 + 30 * 60; ++s) {
      uint64_t h = market::Hash(1, 20261216, uint64_t(s));
      if (market::Uniform(h) < 0.6) v.push_back(market::Trade{s, int32_t(h & 1023), 1, 0, 0, 0, 0, 0, 0, 1, 0});
    }
    benchmark::DoNotOptimize(v);
  }
}
BENCHMARK(BM_DayOfTicks_Baseline)->Unit(benchmark::kMillisecond);

// ---- Ten years of daily bars ----

void BM_TenYearsOfDailyBars_Cold(benchmark::State& state) {
  const market::SymbolDef& d = Def("2317.TW");
  uint64_t seed = 1000;
  size_t n = 0;
  for (auto _ : state) {
    market::SetSeed(++seed);  // a seed not seen yet: nothing cached
    std::vector<market::DayBar> bars = market::DailyBars(d, 20261217);
    n = bars.size();
    benchmark::DoNotOptimize(bars);
  }
  market::SetSeed(1);
  state.counters["bars"] = double(n);
}
BENCHMARK(BM_TenYearsOfDailyBars_Cold)->Unit(benchmark::kMicrosecond);

void BM_TenYearsOfKData_FromKey(benchmark::State& state) {
  Clock();
  CStockKey key;
  key.Setup("2317.TW");
  key.UpdateQuote();
  int n = 0;
  for (auto _ : state) {
    KOHistData* bars = key.GetNewKData(8, -1, 0, 0, 0, 2600, true, true, &n);
    benchmark::DoNotOptimize(bars);
    delete[] bars;
  }
  state.counters["bars"] = n;
}
BENCHMARK(BM_TenYearsOfKData_FromKey)->Unit(benchmark::kMicrosecond);

// Baseline: copying the same number of 48-byte records.
void BM_TenYearsOfKData_Baseline(benchmark::State& state) {
  std::vector<KOHistData> src(2600);
  for (auto _ : state) {
    KOHistData* out = new KOHistData[src.size()];
    std::copy(src.begin(), src.end(), out);
    benchmark::DoNotOptimize(out);
    delete[] out;
  }
}
BENCHMARK(BM_TenYearsOfKData_Baseline)->Unit(benchmark::kMicrosecond);

// ---- A quote snapshot ----

const int kQuoteFields[] = {5,  6,  7,  8,  9,  10, 11, 12, 13, 14, 15, 17, 18, 19, 20, 21, 22, 23, 24, 25,
                            26, 27, 28, 29, 30, 31, 32, 33, 34, 35, 36, 47, 48, 49, 50, 51, 52, 53, 77, 78,
                            79, 80, 82, 97, 98, 106, 107, 110, 111, 112, 128, 169, 186, 714};

void BM_QuoteSnapshot_AllFields(benchmark::State& state) {
  Clock();
  CStockKey key;
  key.Setup("2330.TW");
  for (auto _ : state) {
    key.UpdateQuote();
    long sum = 0;
    for (int f : kQuoteFields) sum += key.GetField(f);
    benchmark::DoNotOptimize(sum);
  }
  state.counters["fields"] = double(sizeof kQuoteFields / sizeof kQuoteFields[0]);
}
BENCHMARK(BM_QuoteSnapshot_AllFields)->Unit(benchmark::kMicrosecond);

// Baseline: reading as many ints from an array.
void BM_QuoteSnapshot_Baseline(benchmark::State& state) {
  std::vector<int> values(4000, 7);
  for (auto _ : state) {
    long sum = 0;
    for (int f : kQuoteFields) sum += values[size_t(f)];
    benchmark::DoNotOptimize(sum);
  }
}
BENCHMARK(BM_QuoteSnapshot_Baseline)->Unit(benchmark::kMicrosecond);

// ---- The push loop ----
// 2,000 symbols subscribed (quote and trades, one window each); the feed
// steps one simulated second at a time. At one step a second, the time per
// step is the feed's share of a core: 1 ms per step = 0.1% of a core.

std::atomic<uint64_t> g_posted{0};

void BM_PushLoop(benchmark::State& state) {
  Clock();
  market::Feed& feed = market::Feed::Get();
  feed.SetPoster([](HWND, UINT, WPARAM, LPARAM) {
    g_posted.fetch_add(1, std::memory_order_relaxed);
    return true;
  });
  std::vector<const market::SymbolDef*> subs;
  for (const market::SymbolDef* d : market::Universe::Get().All()) {
    if (subs.size() >= size_t(state.range(0))) break;
    if (d->quoted) subs.push_back(d);
  }
  HWND w = reinterpret_cast<HWND>(uintptr_t(0x1000));
  int64_t t = market::DateToDays(20261217) * int64_t(86400) + 10 * 3600;
  feed.StepTo(t);
  for (const market::SymbolDef* d : subs) {
    feed.AddQuoteInterest(d);
    feed.SubscribeTicks(d, 1, w);
  }
  // Warm the day series once (the first second of a day builds it).
  feed.StepTo(++t);
  uint64_t posted0 = g_posted.load();
  uint64_t steps = 0;
  for (auto _ : state) {
    feed.StepTo(++t);
    ++steps;
  }
  state.counters["symbols"] = double(subs.size());
  state.counters["notices_per_step"] = double(g_posted.load() - posted0) / double(steps);
  for (const market::SymbolDef* d : subs) {
    feed.UnsubscribeTicks(d, 1, w);
    feed.RemoveQuoteInterest(d);
  }
}
BENCHMARK(BM_PushLoop)->Arg(2000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PushLoop)->Arg(0)->Name("BM_PushLoop_Baseline_NoSubscriptions")->Unit(benchmark::kMillisecond);

}  // namespace
