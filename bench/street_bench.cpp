// Level1's headless frame with the street filled (200 props, 50 pickups, 10 looping effects) against the
// same level with its street furniture taken out; the vehicle stands, or drives a slow circle through the
// props (which then react: fallen copies, dust, glows).
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <algorithm>
#include <string>
#include <vector>

#include "app/game.h"
#include "engine/core/world.h"
#include "engine/input/player_controls.h"
#include "engine/render/particle_effect.h"
#include "levelmanager/free_mode_game_manager.h"

namespace {

constexpr double kDt = 1.0 / 60.0;

struct Level {
  Level(bool street, bool driving) {
    app::Options o;
    o.headless = true;
    o.scene = "Level1";
    o.prefs = prefsFile();
    game = std::make_unique<app::Game>(o, true);
    engine::World& w = game->world();
    w.log().setEcho(false);
    std::string error;
    if (!game->loadStartScene(error)) throw std::runtime_error(error);
    game->frame(kDt);
    levelmanager::FreeModeGameManager::instance->objectiveok();
    if (street) fill(w);
    engine::GameObject& kit = *w.findPath("Street");
    for (const char* group : {"Props", "Pickups", "Ball Game", "Push", "Checkpoints"}) w.destroy(*kit.findChild(group));
    w.system<engine::PlayerControls>()->set({driving ? 0.6f : 0.0f, 0.0f, 0.35f});
    for (int k = 0; k < 120; ++k) game->frame(kDt);  // settle: the vehicle is under way
  }
  ~Level() {
    game.reset();
    for (const char* ext : {"", "-wal", "-shm"}) ::unlink((prefsFile() + ext).c_str());
  }
  static std::string prefsFile() { return "/tmp/curbside-street-bench-" + std::to_string(::getpid()) + ".db"; }

  // Copies of the level's own props and pickups and of the kit's looping glow, spread over the blocks
  // around the start, where the vehicle circles.
  static void fill(engine::World& w) {
    engine::GameObject& props = *w.findPath("Street/Props");
    engine::GameObject& pickup = *w.findPath("Street/Pickups/Pickup 1");
    engine::GameObject& glow = *w.findPath("Street/Kit/Templates/Pickup Glow");
    engine::GameObject& holder = w.createObject("Bench Street");
    auto place = [&](const engine::GameObject& src, int k, int perRow, float dx, float dz, float y) {
      engine::GameObject& c = w.clone(src, &holder);
      c.transform().setLocalPosition(
          {-40.0f + dx * static_cast<float>(k % perRow), y, -58.0f + dz * static_cast<float>(k / perRow)});
      return &c;
    };
    for (int k = 0; k < 200; ++k)
      place(*props.child(static_cast<std::size_t>(k) % props.childCount()), k, 20, 4, 5, 0.15f);
    for (int k = 0; k < 50; ++k) place(pickup, k, 10, 8, 9, 0);
    for (int k = 0; k < 10; ++k) place(glow, k, 10, 3, 0, 1)->setTag("Untagged");  // live all along, not swept
  }
  std::unique_ptr<app::Game> game;
};

void BM_Level1Frame(benchmark::State& state) {
  Level level(state.range(0) != 0, state.range(1) != 0);
  for (auto _ : state) level.game->frame(kDt);
  int effects = 0;
  for (auto* b : level.game->world().activeBehaviours())
    if (b && dynamic_cast<engine::render::ParticleEffect*>(b)) ++effects;
  state.counters["live_effects"] = effects;
  state.counters["still_in_level"] = level.game->world().sceneName() == "Level1" ? 1 : 0;
}
// A minute of play per run, well inside the level clock, so every frame is a frame of the level. The machine
// may be busy: compare the minimum of the runs, and run with --benchmark_enable_random_interleaving=true.
BENCHMARK(BM_Level1Frame)
    ->ArgsProduct({{0, 1}, {0, 1}})
    ->ArgNames({"street", "driving"})
    ->Iterations(3600)
    ->Repetitions(8)
    ->ComputeStatistics("min", [](const std::vector<double>& v) { return *std::min_element(v.begin(), v.end()); })
    ->Unit(benchmark::kMicrosecond);

}  // namespace
