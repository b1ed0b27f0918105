// One committed set and one get of the preference store, on a real file; bare SQLite in the same mode
// beside it.
#include <benchmark/benchmark.h>
#include <sqlite3.h>
#include <sys/resource.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <ctime>
#include <string>
#include <thread>
#include <vector>

#include "engine/prefs/pref_store.h"

namespace fs = std::filesystem;

namespace {

struct BenchStore {
  explicit BenchStore(engine::PrefStoreOptions options = {})
      : dir(fs::temp_directory_path() / ("curbside-prefs-bench-" + std::to_string(::getpid()))) {
    fs::create_directories(dir);
    log.setEcho(false);
    store = std::make_unique<engine::PrefStore>(dir / "prefs.db", log, options);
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

double threadCpuUs() {
  timespec ts{};
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &ts);
  return static_cast<double>(ts.tv_sec) * 1e6 + static_cast<double>(ts.tv_nsec) / 1e3;
}

// The spread of many single sets of `set(key, value)` on 512 keys, `between(n)` run after the n-th (the
// rest of a frame, a pause): counters p50_us, p99_us, p999_us and longest_ms (wall time), longest_cpu_ms
// (the most CPU time one set took: the thread's own, so a wait is not in it), and of the sets
// over 1 ms, how many gave up the CPU themselves (blocked_1ms: a lock or the disk) and how many the
// scheduler took it from (preempted_1ms: a busy machine, not the set).
template <class Set, class Between>
void setTail(benchmark::State& state, Set&& set, Between&& between) {
  using Clock = std::chrono::steady_clock;
  std::vector<double> us;
  us.reserve(static_cast<std::size_t>(state.max_iterations));
  int i = 0, blocked = 0, preempted = 0;
  double longestCpu = 0.0;
  std::string key;
  for (auto _ : state) {
    ++i;
    key = "k" + std::to_string(i % 512);
    rusage before{}, after{};
    getrusage(RUSAGE_THREAD, &before);
    const double cpuBefore = threadCpuUs();
    const auto start = Clock::now();
    set(key, i);
    const double took = std::chrono::duration<double, std::micro>(Clock::now() - start).count();
    getrusage(RUSAGE_THREAD, &after);
    us.push_back(took);
    longestCpu = std::max(longestCpu, threadCpuUs() - cpuBefore);
    if (took > 1000.0) {
      if (after.ru_nvcsw > before.ru_nvcsw) ++blocked;
      if (after.ru_nivcsw > before.ru_nivcsw) ++preempted;
    }
    between(i);
  }
  std::sort(us.begin(), us.end());
  auto at = [&](double q) { return us[std::min(us.size() - 1, static_cast<std::size_t>(q * (us.size() - 1) + 0.5))]; };
  state.counters["p50_us"] = at(0.5);
  state.counters["p99_us"] = at(0.99);
  state.counters["p999_us"] = at(0.999);
  state.counters["longest_ms"] = us.back() / 1000.0;
  state.counters["longest_cpu_ms"] = longestCpu / 1000.0;
  state.counters["blocked_1ms"] = blocked;
  state.counters["preempted_1ms"] = preempted;
}

// Other work of `us` microseconds between sets.
auto busyFor(double us) {
  return [us](int) {
    const auto end = std::chrono::steady_clock::now() + std::chrono::duration<double, std::micro>(us);
    while (std::chrono::steady_clock::now() < end) {
    }
  };
}

double logMb(const fs::path& wal) {
  std::error_code ec;
  const auto bytes = fs::file_size(wal, ec);
  return ec ? 0.0 : static_cast<double>(bytes) / 1e6;
}

// The log is copied into the file every thousand pages or so, and a set must not wait for that. Back to
// back, 100 us and 1 ms apart (the argument): counter wal_mb, the log's size at the end.
void BM_SetIntLongest(benchmark::State& state) {
  BenchStore b;
  setTail(
      state, [&](const std::string& key, int value) { b.store->setInt(key, value); },
      busyFor(static_cast<double>(state.range(0))));
  state.counters["wal_mb"] = logMb(b.dir / "prefs.db-wal");
}
BENCHMARK(BM_SetIntLongest)
    ->Arg(0)
    ->Arg(100)
    ->Arg(1000)
    ->Iterations(20000)
    ->Unit(benchmark::kMicrosecond)
    ->Repetitions(3);

// Sets as a game makes them: bursts of 100, 0.3 s apart, in which the log is copied and starts over (every
// 100 pages here, so that it happens twenty times).
void BM_SetIntBurstsLongest(benchmark::State& state) {
  engine::PrefStoreOptions options;
  options.checkpointPages = 100;
  BenchStore b(options);
  setTail(
      state, [&](const std::string& key, int value) { b.store->setInt(key, value); },
      [](int n) {
        if (n % 100 == 0) std::this_thread::sleep_for(std::chrono::milliseconds(300));
      });
  state.counters["wal_mb"] = logMb(b.dir / "prefs.db-wal");
}
BENCHMARK(BM_SetIntBurstsLongest)->Iterations(2000)->Unit(benchmark::kMicrosecond);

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
  setTail(
      state, [&](const std::string& key, int value) { raw.set(key, value); },
      busyFor(static_cast<double>(state.range(0))));
  state.counters["wal_mb"] = logMb(raw.dir / "raw.db-wal");
}
BENCHMARK(BM_RawSqliteSetLongest)->Arg(0)->Arg(100)->Iterations(20000)->Unit(benchmark::kMicrosecond)->Repetitions(3);

}  // namespace
