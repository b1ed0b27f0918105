// libFuzzer harness: any bytes as a scene file, through everything a load does before the scene replaces
// the current one: the bounded JSON reader, prefab expansion against the shipped prefabs, every check,
// and building the objects (detached, so no behaviour runs).
#include <cstddef>
#include <cstdint>
#include <string>

#include "engine/scene/json_reader.h"
#include "engine/scene/scene_builder.h"
#include "engine/scene/scene_compiler.h"
#include "game_registry.h"

namespace {

// The real limits scaled down, so that one input stays fast while every bound is still reached.
engine::SceneLimits limits() {
  engine::SceneLimits l;
  l.maxObjects = 5000;
  l.maxBuiltBytes = 4u * 1024u * 1024u;
  return l;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const engine::SceneLimits bounds = limits();
  engine::SceneErrors errors;
  const std::string text(reinterpret_cast<const char*>(data), size);
  auto json = engine::parseJsonText(text, "fuzz.json", bounds, errors);
  if (!json) return 0;
  engine::CompileResult r =
      engine::compileSceneJson(*json, "fuzz.json", CURBSIDE_FUZZ_ASSETS, fuzz::gameRegistry(), bounds);
  if (r.ok()) engine::runComponentChecks(r.plan, r.errors);
  for (const auto& e : r.errors) (void)e.text();
  if (!r.ok()) return 0;
  engine::World world(fuzz::gameRegistry());
  world.log().setEcho(false);
  engine::SceneBuilder builder(world, std::make_shared<const engine::ScenePlan>(std::move(r.plan)));
  builder.step(static_cast<std::size_t>(-1));
  builder.takeRoots();
  return 0;
}
