// One committed set and one get of the preference store, on a real file; bare SQLite in the same mode
// beside it.
#include <benchmark/benchmark.h>
#include <sqlite3.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <string>

#include "engine/prefs/pref_store.h"

namespace fs = std::filesystem;

namespace {

struct BenchStore {
  BenchStore() : dir(fs::temp_directory_path() / ("curbside-prefs-bench-" + std::to_string(::getpid()))) {
    fs::create_directories(dir);
    log.setEcho(false);
    store = std::make_unique<engine::PrefStore>(dir / "prefs.db", log);
  }
  ~BenchStore() {
    store.reset();
    fs::remove_all(dir);
  }
  fs::path dir;
  engine::Log log;
  std::unique_ptr<engine::PrefStore> store;
};

void BM_SetInt(benchmark::State& state) {
  BenchStore b;
  int i = 0;
  for (auto _ : state) b.store->setInt("TotalEarning", ++i);
}
BENCHMARK(BM_SetInt)->Unit(benchmark::kMicrosecond)->Repetitions(5)->ReportAggregatesOnly(true);

void BM_GetInt(benchmark::State& state) {
  BenchStore b;
  b.store->setInt("TotalEarning", 250);
  for (auto _ : state) benchmark::DoNotOptimize(b.store->getInt("TotalEarning"));
}
BENCHMARK(BM_GetInt)->Unit(benchmark::kMicrosecond);

}  // namespace

// The longest single set of `set(key, value)` over many, on 512 keys, as the counter longest_ms.
template <class Set>
void longestSet(benchmark::State& state, Set&& set) {
  int i = 0;
  double longest = 0.0;
  for (auto _ : state) {
    const auto start = std::chrono::steady_clock::now();
    ++i;
    set("k" + std::to_string(i % 512), i);
    longest =
        std::max(longest, std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count());
  }
  state.counters["longest_ms"] = longest;
}

// The log is copied into the file every thousand pages or so, and a set must not wait for that.
void BM_SetIntLongest(benchmark::State& state) {
  BenchStore b;
  longestSet(state, [&](const std::string& key, int value) { b.store->setInt(key, value); });
}
BENCHMARK(BM_SetIntLongest)->Iterations(20000)->Unit(benchmark::kMicrosecond)->Repetitions(3);

// The reference: bare SQLite in the store's mode (WAL, synchronous NORMAL, the same table), one committed
// INSERT OR REPLACE per set, with SQLite's own checkpoints.
namespace {

struct RawStore {
  RawStore() : dir(fs::temp_directory_path() / ("curbside-sqlite-bench-" + std::to_string(::getpid()))) {
    fs::create_directories(dir);
    sqlite3_open((dir / "raw.db").string().c_str(), &db);
    sqlite3_exec(db, "PRAGMA journal_mode=WAL", nullptr, nullptr, nullptr);
    sqlite3_exec(db, "PRAGMA synchronous=NORMAL", nullptr, nullptr, nullptr);
    sqlite3_exec(db,
                 "CREATE TABLE IF NOT EXISTS prefs (key TEXT PRIMARY KEY NOT NULL, kind TEXT NOT NULL, value NOT NULL)"
                 " WITHOUT ROWID",
                 nullptr, nullptr, nullptr);
    sqlite3_prepare_v2(db, "INSERT OR REPLACE INTO prefs (key, kind, value) VALUES (?1, 'int', ?2)", -1, &put, nullptr);
  }
  ~RawStore() {
    sqlite3_finalize(put);
    sqlite3_close(db);
    fs::remove_all(dir);
  }
  void set(const std::string& key, int value) {
    sqlite3_exec(db, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr);
    sqlite3_bind_text(put, 1, key.data(), static_cast<int>(key.size()), SQLITE_TRANSIENT);
    sqlite3_bind_int(put, 2, value);
    sqlite3_step(put);
    sqlite3_reset(put);
    sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr);
  }
  fs::path dir;
  sqlite3* db = nullptr;
  sqlite3_stmt* put = nullptr;
};

void BM_RawSqliteSet(benchmark::State& state) {
  RawStore raw;
  int i = 0;
  const std::string key = "TotalEarning";
  for (auto _ : state) raw.set(key, ++i);
}
BENCHMARK(BM_RawSqliteSet)->Unit(benchmark::kMicrosecond)->Repetitions(5)->ReportAggregatesOnly(true);

void BM_RawSqliteSetLongest(benchmark::State& state) {
  RawStore raw;
  longestSet(state, [&](const std::string& key, int value) { raw.set(key, value); });
}
BENCHMARK(BM_RawSqliteSetLongest)->Iterations(20000)->Unit(benchmark::kMicrosecond)->Repetitions(3);

}  // namespace
