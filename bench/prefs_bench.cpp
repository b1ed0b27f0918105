// One committed set and one get of the preference store, on a real file.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>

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

// The longest single set over many: the log is copied into the file every thousand pages or so, and a
// set must not wait for that.
void BM_SetIntLongest(benchmark::State& state) {
  BenchStore b;
  int i = 0;
  double longest = 0.0;
  for (auto _ : state) {
    const auto start = std::chrono::steady_clock::now();
    ++i;
    b.store->setInt("k" + std::to_string(i % 512), i);
    longest =
        std::max(longest, std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count());
  }
  state.counters["longest_ms"] = longest;
}
BENCHMARK(BM_SetIntLongest)->Iterations(20000)->Unit(benchmark::kMicrosecond)->Repetitions(3);
