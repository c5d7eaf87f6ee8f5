// The key-to-blob store beside bare SQLite doing the same work (a prepared
// statement on a blob column), and the price-validity test in bulk.
#include <benchmark/benchmark.h>
#include <sqlite3.h>
#include <unistd.h>

#include <filesystem>
#include <random>
#include <string>
#include <vector>

#include "store/SqlCloth.h"
#include "util/FreqValid.h"

namespace {

std::filesystem::path BenchDir() {
  static std::filesystem::path dir = [] {
    auto d = std::filesystem::temp_directory_path() / ("ko-bench-core-" + std::to_string(getpid()));
    std::filesystem::create_directories(d);
    return d;
  }();
  return dir;
}

std::string Payload(size_t n) {
  std::string s(n, '\0');
  std::mt19937 rng(42);
  for (auto& c : s) c = static_cast<char>(rng());
  return s;
}

struct ClothDb {
  explicit ClothDb(const char* name) {
    std::filesystem::remove(BenchDir() / name);
    cloth.Open(BenchDir().string().c_str(), name);
    cloth.EnsureTable();
  }
  CSqlCloth cloth;
};

struct RawDb {
  explicit RawDb(const char* name) {
    std::filesystem::remove(BenchDir() / name);
    sqlite3_open((BenchDir() / name).string().c_str(), &db);
    sqlite3_exec(db, "create table t(id char(128), content blob);", nullptr, nullptr, nullptr);
  }
  ~RawDb() { sqlite3_close(db); }
  void Insert(const std::string& key, const std::string& bytes) {
    sqlite3_stmt* st = nullptr;
    sqlite3_prepare_v2(db, "insert into t(id, content) values(?, ?)", -1, &st, nullptr);
    sqlite3_bind_text(st, 1, key.data(), int(key.size()), SQLITE_TRANSIENT);
    sqlite3_bind_blob(st, 2, bytes.data(), int(bytes.size()), SQLITE_TRANSIENT);
    sqlite3_step(st);
    sqlite3_finalize(st);
  }
  size_t Load(const std::string& key) {
    sqlite3_stmt* st = nullptr;
    sqlite3_prepare_v2(db, "select content from t where trim(id) = ?", -1, &st, nullptr);
    sqlite3_bind_text(st, 1, key.data(), int(key.size()), SQLITE_TRANSIENT);
    size_t n = 0;
    if (sqlite3_step(st) == SQLITE_ROW) {
      std::string copy(static_cast<const char*>(sqlite3_column_blob(st, 0)), size_t(sqlite3_column_bytes(st, 0)));
      n = copy.size();
    }
    sqlite3_finalize(st);
    return n;
  }
  sqlite3* db = nullptr;
};

CMemFile* MemOf(const std::string& bytes) {
  auto* f = new CMemFile(64 * 1024);
  f->Write(bytes.data(), UINT(bytes.size()));
  return f;
}

void BM_Cloth_Insert1MiB(benchmark::State& state) {
  ClothDb d("cloth_big.db");
  std::unique_ptr<CMemFile> mem(MemOf(Payload(1 << 20)));
  CString err;
  int i = 0;
  for (auto _ : state) d.cloth.Insert(CString(std::to_string(i++)), *mem, err);
  state.SetBytesProcessed(state.iterations() * (1 << 20));
}
BENCHMARK(BM_Cloth_Insert1MiB)->Unit(benchmark::kMillisecond);

void BM_Sqlite_Insert1MiB(benchmark::State& state) {
  RawDb d("raw_big.db");
  std::string bytes = Payload(1 << 20);
  int i = 0;
  for (auto _ : state) d.Insert(std::to_string(i++), bytes);
  state.SetBytesProcessed(state.iterations() * (1 << 20));
}
BENCHMARK(BM_Sqlite_Insert1MiB)->Unit(benchmark::kMillisecond);

void BM_Cloth_Load1MiB(benchmark::State& state) {
  ClothDb d("cloth_bigload.db");
  std::unique_ptr<CMemFile> mem(MemOf(Payload(1 << 20)));
  CString err;
  d.cloth.Insert("big", *mem, err);
  CMemFile out;
  for (auto _ : state) benchmark::DoNotOptimize(d.cloth.Load("big", out, err));
  state.SetBytesProcessed(state.iterations() * (1 << 20));
}
BENCHMARK(BM_Cloth_Load1MiB)->Unit(benchmark::kMillisecond);

void BM_Sqlite_Load1MiB(benchmark::State& state) {
  RawDb d("raw_bigload.db");
  d.Insert("big", Payload(1 << 20));
  for (auto _ : state) benchmark::DoNotOptimize(d.Load("big"));
  state.SetBytesProcessed(state.iterations() * (1 << 20));
}
BENCHMARK(BM_Sqlite_Load1MiB)->Unit(benchmark::kMillisecond);

// 10,000 small keys (64 bytes each), each insert its own statement as the
// store's owners do, then each loaded back.
constexpr int kSmall = 10000;

void BM_Cloth_Small10k_InsertLoad(benchmark::State& state) {
  std::string bytes = Payload(64);
  for (auto _ : state) {
    ClothDb d("cloth_small.db");
    std::unique_ptr<CMemFile> mem(MemOf(bytes));
    CString err;
    CMemFile out;
    d.cloth.Insert("warm", *mem, err);  // no transaction: one commit per row
    for (int i = 0; i < kSmall; ++i) d.cloth.Insert(CString("k" + std::to_string(i)), *mem, err);
    for (int i = 0; i < kSmall; ++i) benchmark::DoNotOptimize(d.cloth.Load(CString("k" + std::to_string(i)), out, err));
  }
  state.SetItemsProcessed(state.iterations() * kSmall);
}
BENCHMARK(BM_Cloth_Small10k_InsertLoad)->Unit(benchmark::kMillisecond)->Iterations(1);

void BM_Sqlite_Small10k_InsertLoad(benchmark::State& state) {
  std::string bytes = Payload(64);
  for (auto _ : state) {
    RawDb d("raw_small.db");
    for (int i = 0; i < kSmall; ++i) d.Insert("k" + std::to_string(i), bytes);
    for (int i = 0; i < kSmall; ++i) benchmark::DoNotOptimize(d.Load("k" + std::to_string(i)));
  }
  state.SetItemsProcessed(state.iterations() * kSmall);
}
BENCHMARK(BM_Sqlite_Small10k_InsertLoad)->Unit(benchmark::kMillisecond)->Iterations(1);

// 10^7 price-validity checks over a mix of prices, zeros, marks and kinds.
void BM_IsValidPrice_1e7(benchmark::State& state) {
  std::vector<double> values(1024);
  std::mt19937 rng(1);
  for (auto& v : values) {
    switch (rng() % 4) {
      case 0: v = -2147483648.0; break;
      case 1: v = 0.0; break;
      case 2: v = -1.5; break;
      default: v = double(rng() % 100000) / 100.0;
    }
  }
  for (auto _ : state) {
    int valid = 0;
    for (int i = 0; i < 10000000; ++i) valid += IsValidPrice(values[i & 1023], (i & 8) ? 6 : 1, i & 1);
    benchmark::DoNotOptimize(valid);
  }
}
BENCHMARK(BM_IsValidPrice_1e7)->Unit(benchmark::kMillisecond);

// The same loop with a bare comparison, as the floor.
void BM_BareCompare_1e7(benchmark::State& state) {
  std::vector<double> values(1024);
  std::mt19937 rng(1);
  for (auto& v : values) v = double(rng() % 100000) / 100.0 - 10.0;
  for (auto _ : state) {
    int valid = 0;
    for (int i = 0; i < 10000000; ++i) valid += values[i & 1023] > 0.0;
    benchmark::DoNotOptimize(valid);
  }
}
BENCHMARK(BM_BareCompare_1e7)->Unit(benchmark::kMillisecond);

}  // namespace
