#include "app/headless_runner.h"

#include <iostream>

#include "app/game.h"
#include "app/input_commands.h"
#include "app/script_runner.h"
#include "app/ui_commands.h"
#include "engine/device/device.h"
#include "engine/ui/ui_system.h"

namespace app {

namespace {
// A headless run with neither a script nor a frame count plays ten seconds, then stops.
constexpr long kDefaultFrames = 600;
}  // namespace

int runHeadless(const Options& options, std::ostream& out) {
  Game game(options, true);
  std::string error;
  if (!game.loadStartScene(error)) {
    out << "curbside: " << error << "\n";
    return 1;
  }
  auto frame = [&] { game.frame(options.dt); };
  if (!options.script.empty()) {
    ScriptRunner runner(game.world(), frame);
    addInputCommands(runner);
    addUiCommands(runner, *game.world().system<engine::ui::UiSystem>());
    const int code = runner.runFile(options.script, out);
    if (options.frames) runner.runFrames(*options.frames);
    return code;
  }
  const long frames = options.frames.value_or(kDefaultFrames);
  auto* device = game.world().system<engine::Device>();
  long ran = 0;
  while (ran < frames && !(device && device->quitRequested())) {
    frame();
    ++ran;
  }
  out << "curbside: ran " << ran << " frames of \"" << game.world().sceneName() << "\"\n";
  return 0;
}

}  // namespace app
