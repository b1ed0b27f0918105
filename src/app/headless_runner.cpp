#include "app/headless_runner.h"

#include <iostream>

#include "app/game.h"
#include "app/script_runner.h"
#include "engine/scene/check_scenes.h"

namespace app {

namespace {
// The script's scene names go through the catalogue; `pref` and `expect pref` use the real store.
void wireScenesAndPrefs(ScriptRunner& runner, Game& game) {
  engine::PrefStore& store = game.prefs();
  runner.setPrefs({[&store](const std::string& k) { return store.getInt(k); },
                   [&store](const std::string& k, int v) { store.setInt(k, v); },
                   [&store](const std::string& k) { return store.getString(k); },
                   [&store](const std::string& k, const std::string& v) { store.setString(k, v); }});
  const engine::SceneCatalogue& catalogue = game.scenes().catalogue();
  runner.setSceneMatcher(
      [&catalogue](const std::string& active, const std::string& asked) { return catalogue.sameScene(active, asked); });
}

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
    wireScenesAndPrefs(runner, game);
    const int code = runner.runFile(options.script, out);
    if (options.frames) runner.runFrames(*options.frames);
    return code;
  }
  const long frames = options.frames.value_or(kDefaultFrames);
  for (long i = 0; i < frames; ++i) frame();
  out << "curbside: ran " << frames << " frames of \"" << game.world().sceneName() << "\"\n";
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
