// The autopilot's planning on each level's road graph: one route across the town (what each plan costs;
// the autopilot plans every few seconds). Run by hand:
//   CURBSIDE_ASSETS=assets build/bench/autopilot_bench
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <filesystem>
#include <string>

#include "app/game.h"
#include "autopilot/road_graph.h"
#include "engine/core/world.h"
#include "engine/scene/scene_switcher.h"

namespace {

void BM_Route(benchmark::State& state) {
  const std::string name = "Level" + std::to_string(state.range(0));
  app::Options options;
  options.headless = true;
  options.prefs =
      (std::filesystem::temp_directory_path() / ("curbside-autopilot-bench-" + std::to_string(::getpid()) + ".db"))
          .string();
  app::Game game(options, true);
  game.world().log().setEcho(false);
  if (!game.world().system<engine::SceneSwitcher>()->loadNow(name)) state.SkipWithError("the level did not load");
  game.world().applySceneSwitch();
  game.frame(1.0 / 60.0);
  const autopilot::RoadGraph graph = autopilot::RoadGraph::fromWorld(game.world());
  if (graph.empty()) state.SkipWithError("the level has no roads");
  // From a lane near one corner of the town to one near the opposite corner, and back.
  glm::vec3 lo(1e9f), hi(-1e9f);
  for (const auto& n : graph.nodes()) {
    lo = glm::min(lo, n.position);
    hi = glm::max(hi, n.position);
  }
  const auto a = graph.nearest(glm::mix(lo, hi, 0.15f)), b = graph.nearest(glm::mix(lo, hi, 0.85f));
  if (!a || !b) state.SkipWithError("no lanes near the corners");
  std::size_t points = 0;
  for (auto _ : state) {
    auto there = graph.route(*a, *b), back = graph.route(*b, *a);
    points += there.size() + back.size();
    benchmark::DoNotOptimize(points);
  }
  std::size_t edges = 0;
  for (const auto& n : graph.nodes()) edges += n.next.size() + n.against.size();
  state.counters["edges"] = static_cast<double>(edges);
  std::filesystem::remove(options.prefs);
}
BENCHMARK(BM_Route)->DenseRange(1, 20)->Unit(benchmark::kMicrosecond);

}  // namespace
