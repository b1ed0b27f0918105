// Headless frames of Level1 and of its 10x copies (tools/bench_scenes), the level started as a player
// starts it (the briefing's OK tapped), with the physics phase timed on its own; beside it Bullet alone
// stepping the same world at the same pacing (bodies sleep as Bullet lets them), what the game moves by
// code (the traffic, walkers) put where the game put it at each step, nothing else. Run by hand or through
// scripts/bench.sh:
//   CURBSIDE_ASSETS=assets build/bench/level_frame_bench
#include <benchmark/benchmark.h>
#include <btBulletDynamicsCommon.h>
#include <unistd.h>

#include <array>
#include <filesystem>
#include <sstream>
#include <string>
#include <unordered_map>
#include <vector>

#include "app/frame_stats.h"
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

// A whole frame; the counter physics_ms is its physics phase. A fixed count of frames (50 s of play, well
// inside the level's time): left to run until the clock is satisfied, a faster frame would run on into the
// level's end, where nothing moves, and look faster still.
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
BENCHMARK(BM_LevelFrame)->DenseRange(0, 2)->Iterations(3000)->Unit(benchmark::kMicrosecond);

// What the game's code moves, as the physics world hands it to Bullet: before each step, every collision
// object that Bullet does not simulate itself (kinematic bodies, their triggers, static colliders) and that
// stands somewhere new since the last step.
class MoveRecorder : public engine::PhysicsStepHook {
 public:
  struct Move {
    btCollisionObject* object;
    btTransform pose;
  };
  std::vector<std::vector<Move>> steps;

  void beforeStep(engine::PhysicsWorld& physics, float) override {
    btDiscreteDynamicsWorld& bw = physics.bullet();
    std::vector<Move>& moves = steps.emplace_back();
    for (int i = 0; i < bw.getNumCollisionObjects(); ++i) {
      btCollisionObject* o = bw.getCollisionObjectArray()[i];
      if (!o->isStaticOrKinematicObject()) continue;
      const btTransform& t = o->getWorldTransform();
      auto [at, added] = last_.try_emplace(o, t);
      if (!added && at->second.getOrigin() == t.getOrigin() && at->second.getBasis() == t.getBasis()) continue;
      at->second = t;
      if (!added) moves.push_back({o, t});
    }
  }

 private:
  std::unordered_map<btCollisionObject*, btTransform> last_;
};

// Bullet alone on the same world: the steps a frame takes, the moves the game made recorded beforehand
// (20 s of play) and played again in a loop, and nothing of ours around them.
void BM_LevelBulletOnly(benchmark::State& state) {
  RunningLevel level(static_cast<int>(state.range(0)));
  state.SetLabel(level.label());
  if (!level.started) return state.SkipWithError("the level did not start");
  auto& physics = *level.game->world().system<engine::PhysicsWorld>();
  MoveRecorder recorder;
  physics.addStepHook(recorder, 1000);
  for (int i = 0; i < 1200; ++i) level.game->frame(kFrame);
  physics.removeStepHook(recorder);
  btDiscreteDynamicsWorld& bw = physics.bullet();
  // Going round again puts what moved back where the recording began: a placement, not a move.
  auto place = [&](const MoveRecorder::Move& m, bool teleport) {
    m.object->setWorldTransform(m.pose);
    if (teleport) m.object->setInterpolationWorldTransform(m.pose);
    if (m.object->isStaticObject()) {
      bw.updateSingleAabb(m.object);
    } else {
      m.object->activate(true);
    }
  };
  std::size_t next = 0;
  double accumulator = 0.0;
  for (auto _ : state) {
    accumulator += kFrame;
    while (accumulator >= kStep * (1 - 1e-9)) {
      const bool wrapped = next == recorder.steps.size();
      if (wrapped) next = 0;
      for (const MoveRecorder::Move& m : recorder.steps[next]) place(m, wrapped);
      ++next;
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

// What --stats costs a frame: Level1's first 50 s of frames with nothing timing them (0), and inside FrameStats (1: its
// frame and phase clocks, the thread's CPU clock, the allocation count).
void BM_Level1FrameStats(benchmark::State& state) {
  RunningLevel level(0);
  if (!level.started) return state.SkipWithError("the level did not start");
  std::ostringstream out;
  std::unique_ptr<app::FrameStats> stats;
  if (state.range(0) == 1) stats = std::make_unique<app::FrameStats>(level.game->world(), nullptr, out);
  for (auto _ : state) {
    if (stats) stats->beginFrame();
    level.game->frame(kFrame);
    if (stats) stats->endFrame();
  }
}
BENCHMARK(BM_Level1FrameStats)->Arg(0)->Arg(1)->Iterations(3000)->Unit(benchmark::kMicrosecond)->Repetitions(9);
