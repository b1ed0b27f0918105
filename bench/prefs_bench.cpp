// One committed set and one get of the preference store, on a real file.
#include <benchmark/benchmark.h>
#include <unistd.h>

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
