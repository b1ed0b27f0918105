// Loading a scene of 2,000 objects: reading and checking the file (beside reading and parsing it with the
// JSON library alone), then building the objects.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <fstream>
#include <nlohmann/json.hpp>

#include "engine/scene/scene_builder.h"
#include "engine/scene/scene_compiler.h"

namespace fs = std::filesystem;

namespace {

// Overrides no callbacks, so attaching it runs no code of its own; value is a plain number, while
// next has to be resolved from a path in the file.
struct Marker : engine::Behaviour {
  int value = 0;
  engine::ObjectRef next;
};

// 100 streets of 20 objects; every house carries a setting and a reference to its neighbour.
struct BenchScene {
  // The process id in the directory name keeps two runs at once from sharing files. Marker must be
  // registered before a benchmark compiles the scene, because the file refers to the type and its
  // two fields by these names.
  BenchScene() : dir(fs::temp_directory_path() / ("curbside-scene-bench-" + std::to_string(::getpid()))) {
    registry.add<Marker>("Marker").field("value", &Marker::value).field("next", &Marker::next);
    fs::create_directories(dir / "scenes");
    nlohmann::json objects = nlohmann::json::array();
    for (int s = 0; s < 100; ++s) {
      nlohmann::json street = {{"name", "Street" + std::to_string(s)}, {"children", nlohmann::json::array()}};
      // 19 houses plus the street itself make 20 objects, and 100 streets give the 2000 nodes that
      // BM_ParseAndCheck2000 checks for.
      for (int h = 0; h < 19; ++h) {
        nlohmann::json settings = {{"value", h}};
        // House0 has no house before it and so carries no reference; in Street4, House7 refers to
        // Street4/House6.
        if (h > 0) settings["next"] = {{"ref", "Street" + std::to_string(s) + "/House" + std::to_string(h - 1)}};
        street["children"].push_back({{"name", "House" + std::to_string(h)},
                                      {"transform", {{"position", {s, 0, h}}, {"rotation", {0, 90, 0}}}},
                                      {"components", {{{"type", "Marker"}, {"settings", settings}}}}});
      }
      objects.push_back(street);
    }
    // The temporary stream is closed at the end of this statement, so the file is complete before
    // a benchmark opens it.
    std::ofstream(file()) << nlohmann::json{{"objects", objects}}.dump(2);
  }
  ~BenchScene() { fs::remove_all(dir); }
  fs::path file() const { return dir / "scenes" / "Big.json"; }
  fs::path dir;
  engine::TypeRegistry registry;
};

void BM_ParseAndCheck2000(benchmark::State& state) {
  BenchScene scene;
  for (auto _ : state) {
    auto r = engine::compileSceneFile(scene.file(), scene.dir, scene.registry);
    if (!r.ok() || r.plan.nodes.size() != 2000) state.SkipWithError("scene did not compile");
    benchmark::DoNotOptimize(r);
  }
}
BENCHMARK(BM_ParseAndCheck2000)->Unit(benchmark::kMillisecond);

// The reference: reading and parsing the same file with the JSON library alone, nothing checked.
void BM_ParseJson2000(benchmark::State& state) {
  BenchScene scene;
  for (auto _ : state) {
    std::ifstream in(scene.file());
    auto j = nlohmann::json::parse(in);
    benchmark::DoNotOptimize(j);
  }
}
BENCHMARK(BM_ParseJson2000)->Unit(benchmark::kMillisecond);

void BM_Build2000(benchmark::State& state) {
  BenchScene scene;
  // Compiled once outside the loop, so reading and checking stay out of the timing; each
  // iteration's builder shares this read-only plan.
  auto plan =
      std::make_shared<const engine::ScenePlan>(engine::compileSceneFile(scene.file(), scene.dir, scene.registry).plan);
  engine::World world(scene.registry);
  for (auto _ : state) {
    engine::SceneBuilder builder(world, plan);
    builder.step(static_cast<std::size_t>(-1));
    auto roots = builder.takeRoots();
    benchmark::DoNotOptimize(roots);
    // Destroying the detached objects is not timed, and clearing here leaves an empty container
    // for the end of the iteration.
    state.PauseTiming();
    roots.clear();
    state.ResumeTiming();
  }
}
BENCHMARK(BM_Build2000)->Unit(benchmark::kMillisecond);

void BM_BuildAndActivate2000(benchmark::State& state) {
  BenchScene scene;
  auto plan =
      std::make_shared<const engine::ScenePlan>(engine::compileSceneFile(scene.file(), scene.dir, scene.registry).plan);
  engine::World world(scene.registry);
  for (auto _ : state) {
    engine::SceneBuilder builder(world, plan);
    builder.step(static_cast<std::size_t>(-1));
    for (auto& r : builder.takeRoots()) world.attach(std::move(r));
    state.PauseTiming();
    // Empties the world off the clock, so objects do not pile up from one iteration to the next.
    world.unloadScene();
    state.ResumeTiming();
  }
}
BENCHMARK(BM_BuildAndActivate2000)->Unit(benchmark::kMillisecond);

}  // namespace
