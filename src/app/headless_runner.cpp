#include "app/headless_runner.h"

#include <fstream>
#include <iostream>

#include "app/autopilot_run.h"
#include "app/frame_stats.h"
#include "app/game.h"
#include "app/input_commands.h"
#include "app/replay.h"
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

// A recording holds a run's inputs; a script's set-up commands change the game directly, so a replay
// of such a script would part from it. Say so rather than let the replay fail unexplained.
void warnSetUpCommands(const std::string& script, std::ostream& out) {
  std::ifstream in(script);
  std::string line;
  for (int n = 1; std::getline(in, line); ++n) {
    const auto first = line.find_first_not_of(" \t");
    if (first == std::string::npos) continue;
    const std::string word = line.substr(first, line.find_first_of(" \t", first) - first);
    if (word == "place" || word == "set" || word == "call" || word == "pref") {
      out << "curbside: --record: " << script << ":" << n << " \"" << word
          << "\" is a set-up command, not an input; a replay of this recording will not repeat it\n";
      return;
    }
  }
}
void addGameCommands(ScriptRunner& runner, engine::ui::UiSystem& ui) {
  addInputCommands(runner);
  addAutopilotCommands(runner);
  addUiCommands(runner, ui);
}
}  // namespace

void printScriptLanguage(std::ostream& out) {
  // A bare world is enough: only the command table is read.
  engine::TypeRegistry registry;
  engine::World world(registry);
  world.log().setEcho(false);
  ScriptRunner runner(world, [] {});
  addGameCommands(runner, world.addSystem<engine::ui::UiSystem>());
  out << R"(
playthrough scripts (--script FILE): one command a line, # starts a comment; PATH is "Root/Child",
"@TYPE" (the first object carrying it) or "#TAG"; OP is one of == != < <= > >=:
)";
  runner.printLanguage(out);
}

int runHeadless(const Options& options, std::ostream& out) {
  if (!options.replay.empty()) return runReplay(options, out);
  if (options.autopilot && options.script.empty()) return runAutopilot(options, out);
  Game game(options, true);
  std::string error;
  if (!game.loadStartScene(error)) {
    out << "curbside: " << error << "\n";
    return 1;
  }
  std::unique_ptr<FrameStats> stats;
  if (options.stats) stats = std::make_unique<FrameStats>(game.world(), nullptr, out);
  auto frame = [&] {
    if (stats) stats->beginFrame();
    game.frame(options.dt);
    if (stats) stats->endFrame();
  };
  if (!options.script.empty()) {
    if (!options.record.empty()) warnSetUpCommands(options.script, out);
    ScriptRunner runner(game.world(), frame);
    addGameCommands(runner, *game.world().system<engine::ui::UiSystem>());
    const int code = runner.runFile(options.script, out);
    if (options.frames) runner.runFrames(*options.frames);
    if (stats) stats->finish();
    return code;
  }
  const long frames = options.frames.value_or(kDefaultFrames);
  auto* device = game.world().system<engine::Device>();
  long ran = 0;
  while (ran < frames && !(device && device->quitRequested())) {
    frame();
    ++ran;
  }
  if (stats) stats->finish();
  out << "curbside: ran " << ran << " frames of \"" << game.world().sceneName() << "\"\n";
  return 0;
}

int runCheckScenes(const Options& options, std::ostream& out) {
  engine::TypeRegistry registry;
  registerGameTypes(registry);
  const std::filesystem::path dir =
      options.checkDir.empty() ? engine::findAssetsDir() : std::filesystem::path(options.checkDir);
  // One scene file (a generated one, outside the assets) is checked against the assets' prefabs.
  std::error_code ec;
  const bool oneFile = std::filesystem::is_regular_file(dir, ec);
  const engine::SceneErrors errors =
      oneFile ? engine::checkSceneFile(dir, engine::findAssetsDir(), registry) : engine::checkScenes(dir, registry);
  for (auto& e : errors) out << e.text() << "\n";
  if (!errors.empty()) {
    out << "check-scenes: " << errors.size() << " errors in " << dir.string() << "\n";
    return 1;
  }
  out << "check-scenes: " << (oneFile ? "the scene " : "every scene and prefab in ") << dir.string() << " is valid\n";
  return 0;
}

}  // namespace app
