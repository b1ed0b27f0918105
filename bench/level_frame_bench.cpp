// Headless frames of Level1 and of its 10x copies (tools/bench_scenes), the level started as a player
// starts it (the briefing's OK tapped), with the physics phase timed on its own; beside it Bullet alone
// stepping the same world at the same pacing (bodies sleep as Bullet lets them), nothing else. Run by hand
// or through scripts/bench.sh:
//   CURBSIDE_ASSETS=assets build/bench/level_frame_bench
#include <benchmark/benchmark.h>
#include <btBulletDynamicsCommon.h>
#include <unistd.h>

#include <array>
#include <filesystem>
#include <sstream>
#include <string>

#include "app/game.h"
#include "app/script_runner.h"
#include "app/ui_commands.h"
#include "engine/core/frame_profile.h"
#include "engine/core/world.h"
#include "engine/physics/physics_world.h"
#include "engine/ui/ui_system.h"

namespace {

constexpr double kFrame = 1.0 / 60.0;
constexpr float kStep = 0.02f;  // the game's physics step
const std::array<const char*, 3> kScenes = {"Level1", CURBSIDE_BENCH_SCENES "/Level1x10Static.json",
                                            CURBSIDE_BENCH_SCENES "/Level1x10.json"};

struct RunningLevel {
  explicit RunningLevel(int which) {
    options.headless = true;
    options.scene = kScenes[static_cast<std::size_t>(which)];
    options.prefs =
        (std::filesystem::temp_directory_path() / ("curbside-frame-bench-" + std::to_string(::getpid()) + ".db"))
            .string();
    game = std::make_unique<app::Game>(options, true);
    game->world().log().setEcho(false);
    std::string error;
    if (!game->loadStartScene(error)) return;
    app::ScriptRunner runner(game->world(), [this] { game->frame(kFrame); });
    app::addUiCommands(runner, *game->world().system<engine::ui::UiSystem>());
    std::ostringstream out;
    // Past the briefing, then two seconds for the level to settle.
    started = runner.runText("tap \"Canvas/Objective/OK Button\"\nframes 120\n", "bench", out) == 0;
  }
  ~RunningLevel() {
    game.reset();
    for (const char* end : {"", "-wal", "-shm"}) std::filesystem::remove(options.prefs + end);
  }
  std::string label() const { return std::filesystem::path(options.scene).stem().string(); }

  app::Options options;
  std::unique_ptr<app::Game> game;
  bool started = false;
};

// A whole frame; the counter physics_ms is its physics phase.
void BM_LevelFrame(benchmark::State& state) {
  RunningLevel level(static_cast<int>(state.range(0)));
  state.SetLabel(level.label());
  if (!level.started) return state.SkipWithError("the level did not start");
  engine::FrameProfile profile;
  level.game->world().setProfile(&profile);
  for (auto _ : state) level.game->frame(kFrame);
  level.game->world().setProfile(nullptr);
  const auto physics = static_cast<std::size_t>(engine::FramePhase::Physics);
  state.counters["physics_ms"] = profile.seconds[physics] * 1e3 / static_cast<double>(state.iterations());
}
BENCHMARK(BM_LevelFrame)->DenseRange(0, 2)->Unit(benchmark::kMicrosecond);

// Bullet alone on the same world: the steps a frame takes, and nothing of ours around them.
void BM_LevelBulletOnly(benchmark::State& state) {
  RunningLevel level(static_cast<int>(state.range(0)));
  state.SetLabel(level.label());
  if (!level.started) return state.SkipWithError("the level did not start");
  btDiscreteDynamicsWorld& bw = level.game->world().system<engine::PhysicsWorld>()->bullet();
  double accumulator = 0.0;
  for (auto _ : state) {
    accumulator += kFrame;
    while (accumulator >= kStep * (1 - 1e-9)) {
      bw.stepSimulation(kStep, 0, kStep);
      accumulator -= kStep;
    }
  }
  // The whole of it is physics; the same counter as the frames' keeps the two in one report.
  state.counters["physics_ms"] = benchmark::Counter(1e-3 * static_cast<double>(state.iterations()),
                                                    benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_LevelBulletOnly)->DenseRange(0, 2)->Unit(benchmark::kMicrosecond);

}  // namespace
