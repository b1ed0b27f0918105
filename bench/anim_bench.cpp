#include <benchmark/benchmark.h>

#include <nlohmann/json.hpp>

#include "engine/anim/anim_types.h"
#include "engine/anim/animation.h"
#include "engine/core/world.h"

// A level has a few dozen animated figures; this measures a frame of N of them walking a looped clip
// with three child tracks and one clip event.
static void BM_AnimatedFiguresFrame(benchmark::State& state) {
  engine::TypeRegistry registry;
  engine::registerAnimTypes(registry);
  engine::World world(registry);
  world.log().setEcho(false);
  const auto clips = nlohmann::json::parse(R"([{"name": "Walk", "length": 1, "wrap": "loop", "tracks": [
      {"path": "", "position": [[0, 0, 0, 0], [0.5, 0, 0.1, 0], [1, 0, 0, 0]]},
      {"path": "LeftLeg", "rotation": [[0, 30, 0, 0], [0.5, -30, 0, 0], [1, 30, 0, 0]]},
      {"path": "RightLeg", "rotation": [[0, -30, 0, 0], [0.5, 30, 0, 0], [1, -30, 0, 0]]}]}])");
  for (int i = 0; i < state.range(0); ++i) {
    auto o = world.createDetached("Figure");
    auto& a = o->addBehaviour<engine::Animation>();
    a.clips = clips;
    a.playOnAwake = "Walk";
    a.clipEvents.calls.push_back({o->handle(), "GameObject", "SetActive", true});
    a.clipEventTimes = nlohmann::json::array({{{"clip", "Walk"}, {"time", 0.5}}});
    engine::GameObject& figure = world.attach(std::move(o));
    world.createObject("LeftLeg", &figure);
    world.createObject("RightLeg", &figure);
  }
  for (auto _ : state) world.step(1.0 / 60.0);
  state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_AnimatedFiguresFrame)->Arg(10)->Arg(100)->Arg(1000);
