// libFuzzer harness: any bytes as a playthrough script, run against an empty headless world with every
// command the game's scripts know. A frame budget keeps each input short; it ends the script as a failed
// line, as any other failure does.
#include <cstddef>
#include <cstdint>
#include <sstream>
#include <string>

#include "app/input_commands.h"
#include "app/script_runner.h"
#include "app/ui_commands.h"
#include "engine/input/input.h"
#include "engine/prefs/preferences.h"
#include "engine/ui/ui_system.h"
#include "game_registry.h"

namespace {

constexpr long kFrameBudget = 2000;

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  engine::World world(fuzz::gameRegistry());
  world.log().setEcho(false);
  world.addSystem<engine::Input>();
  world.provide<engine::Preferences>(world.addSystem<engine::MemoryPreferences>());
  auto& ui = world.addSystem<engine::ui::UiSystem>();
  long frames = 0;
  app::ScriptRunner runner(world, [&] {
    if (++frames > kFrameBudget) throw app::ScriptError("frame budget of the fuzz run spent");
    world.step(1.0 / 60.0);
  });
  app::addInputCommands(runner);
  app::addUiCommands(runner, ui);
  std::ostringstream out;
  runner.runText(std::string(reinterpret_cast<const char*>(data), size), "fuzz.play", out);
  return 0;
}
