// Loading each level scene headless, as the game does when a level is picked: the file read and checked,
// the objects built and switched on, and the first frame (every behaviour's start). Run by hand:
//   CURBSIDE_ASSETS=assets build/bench/level_load_bench
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <filesystem>
#include <string>

#include "app/game.h"
#include "engine/core/world.h"
#include "engine/scene/scene_switcher.h"

namespace {

void BM_LoadLevel(benchmark::State& state) {
  const std::string name = "Level" + std::to_string(state.range(0));
  app::Options options;
  options.headless = true;
  options.prefs =
      (std::filesystem::temp_directory_path() / ("curbside-level-bench-" + std::to_string(::getpid()) + ".db"))
          .string();
  app::Game game(options, true);
  game.world().log().setEcho(false);
  auto* scenes = game.world().system<engine::SceneSwitcher>();
  for (auto _ : state) {
    if (!scenes->loadNow(name)) state.SkipWithError("the level did not load");
    game.world().applySceneSwitch();
    game.frame(1.0 / 60.0);
  }
  std::filesystem::remove(options.prefs);
}
BENCHMARK(BM_LoadLevel)->DenseRange(1, 20)->Unit(benchmark::kMillisecond);

}  // namespace
