#include "app/headless_runner.h"

#include <iostream>

#include "app/autopilot_run.h"
#include "app/game.h"
#include "app/replay.h"
#include "app/input_commands.h"
#include "app/script_runner.h"
#include "app/ui_commands.h"
#include "engine/device/device.h"
#include "engine/scene/check_scenes.h"
#include "engine/scene/scene_catalogue.h"
#include "engine/ui/ui_system.h"

namespace app {

namespace {
// A headless run with neither a script nor a frame count plays ten seconds, then stops.
constexpr long kDefaultFrames = 600;
}  // namespace

int runHeadless(const Options& options, std::ostream& out) {
  if (!options.replay.empty()) return runReplay(options, out);
  if (options.autopilot && options.script.empty()) return runAutopilot(options, out);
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
    addAutopilotCommands(runner);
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

int runCheckScenes(const Options& options, std::ostream& out) {
  engine::TypeRegistry registry;
  registerGameTypes(registry);
  const std::filesystem::path dir =
      options.checkDir.empty() ? engine::findAssetsDir() : std::filesystem::path(options.checkDir);
  const engine::SceneErrors errors = engine::checkScenes(dir, registry);
  for (auto& e : errors) out << e.text() << "\n";
  if (!errors.empty()) {
    out << "check-scenes: " << errors.size() << " errors in " << dir.string() << "\n";
    return 1;
  }
  out << "check-scenes: every scene and prefab in " << dir.string() << " is valid\n";
  return 0;
}

}  // namespace app
