// Marker expansion and application values, 10^5 calls at a time, beside
// plain replaces of the same markers with fixed texts (the least work the
// expansion could do).
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <filesystem>
#include <string>

#include "app/Config.h"
#include "app/StockMgr.h"
#include "app/koApp.h"

namespace {

constexpr int kCalls = 100000;

const char* kText = "ghttp://[KOP.HTMLSERVER]/page.aspx?u=[KO.UID]&a=[KO.KOPAPPID]&f=[KOP.INSTALLFOLDER]\\x";

void Setup() {
  static bool done = [] {
    auto home = std::filesystem::temp_directory_path() / ("ko-bench-app-" + std::to_string(getpid()));
    std::filesystem::create_directories(home);
    setenv("KO_HOME", home.c_str(), 1);
    g_pConfig->Init(nullptr);
    theApp.m_strAppID = "KOPBRVN";
    theApp.m_strVersionText = "2.8.0.0";
    (new CStockMgr)->SetHtmlServer("html.ko.test");
    return true;
  }();
  (void)done;
}

void ExpandMacros(benchmark::State& state) {
  Setup();
  for (auto _ : state) {
    for (int i = 0; i < kCalls; ++i) benchmark::DoNotOptimize(theApp.ExpandMacros(kText));
  }
  state.SetItemsProcessed(state.iterations() * kCalls);
}
BENCHMARK(ExpandMacros)->Unit(benchmark::kMillisecond);

void PlainReplaces(benchmark::State& state) {
  Setup();
  CString folder = g_pConfig->GetAppPath();
  for (auto _ : state) {
    for (int i = 0; i < kCalls; ++i) {
      CString out = kText;
      out.Replace("[KOP.HTMLSERVER]", "html.ko.test");
      out.Replace("[KO.UID]", "");
      out.Replace("[KO.KOPAPPID]", "KOPBRVN");
      out.Replace("[KOP.INSTALLFOLDER]", folder);
      benchmark::DoNotOptimize(out);
    }
  }
  state.SetItemsProcessed(state.iterations() * kCalls);
}
BENCHMARK(PlainReplaces)->Unit(benchmark::kMillisecond);

void GetAppString(benchmark::State& state) {
  Setup();
  const char* keys[] = {"APPID", "APPVERSION", "InstallFolder", "UserDataPath", "WebTemplateFolder"};
  for (auto _ : state) {
    for (int i = 0; i < kCalls; ++i) benchmark::DoNotOptimize(theApp.GetAppString(keys[i % 5]));
  }
  state.SetItemsProcessed(state.iterations() * kCalls);
}
BENCHMARK(GetAppString)->Unit(benchmark::kMillisecond);

void PlainValues(benchmark::State& state) {
  Setup();
  CString folder = g_pConfig->GetAppPath();
  const CString values[] = {"KOPBRVN", "2.8.0.0", folder, folder + "\\User\\Data", folder + "\\System\\WebTemplate"};
  for (auto _ : state) {
    for (int i = 0; i < kCalls; ++i) benchmark::DoNotOptimize(CString(values[i % 5]));
  }
  state.SetItemsProcessed(state.iterations() * kCalls);
}
BENCHMARK(PlainValues)->Unit(benchmark::kMillisecond);

}  // namespace
