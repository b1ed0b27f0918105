// A headless frame of Level1 with no traffic, with its own three ring vehicles, and with fifty look-ahead
// cars (the costlier kind: three rays a frame each). Each car circles its own point off the town's roads,
// so the load stays the same however long the benchmark runs.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <filesystem>
#include <string>

#include "app/game.h"
#include "engine/core/world.h"
#include "traffic/way_points_csharp.h"

namespace fs = std::filesystem;

namespace {

constexpr double kDt = 1.0 / 60.0;
const char* const kShipped[] = {"Traffic/Ring Truck 1", "Traffic/Ring Van", "Traffic/Ring Truck 2"};

struct Level1 {
  Level1() : prefs(fs::temp_directory_path() / ("curbside-traffic-bench-" + std::to_string(::getpid()) + ".db")) {
    app::Options o;
    o.headless = true;
    o.scene = "Level1";
    o.prefs = prefs.string();
    game = std::make_unique<app::Game>(o, true);
    game->world().log().setEcho(false);
    std::string error;
    ok = game->loadStartScene(error);
    game->frame(kDt);
    // Past the objective dialog: the clock, physics and traffic run as in play.
    game->world().time().timeScale = 1.0;
  }
  ~Level1() {
    game.reset();
    for (const char* tail : {"", "-wal", "-shm"}) fs::remove(prefs.string() + tail);
  }
  engine::World& world() { return game->world(); }

  // Replaces the shipped traffic by `cars` clones of a ring truck, each circling a point of its own.
  void traffic(int cars) {
    engine::GameObject* truck = world().findPath(kShipped[0]);
    engine::GameObject& parking = world().createObject("Bench Traffic");
    for (int i = 0; i < cars; ++i) {
      const glm::vec3 at(65.0f + 13.0f * static_cast<float>(i % 10), 0.0f,
                         -180.0f + 25.0f * static_cast<float>(i / 10));
      engine::GameObject& car = world().clone(*truck, &parking);
      car.transform().setPosition(at);
      engine::GameObject& point = world().createObject("Point", &parking);
      point.transform().setPosition(at + glm::vec3(0, 0, 12));
      car.getBehaviour<traffic::WayPointsCSharp>()->waypoints = {point.handle()};
    }
    for (const char* path : kShipped) world().destroy(*world().findPath(path));
  }

  fs::path prefs;
  std::unique_ptr<app::Game> game;
  bool ok = false;
};

void BM_Level1Frame(benchmark::State& state) {
  Level1 level;
  if (!level.ok) {
    state.SkipWithError("Level1 did not load");
    return;
  }
  const int cars = static_cast<int>(state.range(0));
  if (cars != 3) level.traffic(cars);
  for (int i = 0; i < 120; ++i) level.game->frame(kDt);  // settled: cars at speed, circling
  for (auto _ : state) level.game->frame(kDt);
  state.counters["cars"] = cars;
}
BENCHMARK(BM_Level1Frame)->Arg(0)->Arg(3)->Arg(50)->Unit(benchmark::kMicrosecond)->MinTime(2.0);

}  // namespace
