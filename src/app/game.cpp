#include "app/game.h"

#include "app/test_scene.h"
#include "engine/input/input.h"
#include "flow/scene_names.h"

namespace app {

void registerGameTypes(engine::TypeRegistry& registry) { registerAppTypes(registry); }

Game::Game(const Options& options, bool headless) : options_(options), headless_(headless) {
  registerGameTypes(registry_);
  world_ = std::make_unique<engine::World>(registry_);
  if (options_.seed) world_->random().seed(*options_.seed);
  if (!options_.logFile.empty()) {
    logFile_.open(options_.logFile, std::ios::app);
    world_->log().addSink([this](std::string_view l) { logFile_ << l << '\n' << std::flush; });
  }
  world_->addSystem<engine::Input>();
  prefs_ = &world_->addSystem<engine::PrefStore>(engine::resolvePrefsPath(options_.prefs), world_->log());
  scenes_ = &world_->addSystem<engine::SceneLoader>(*world_, engine::SceneCatalogue(engine::findAssetsDir()));
  scenes_->setWaitForReads(headless_);
}

Game::~Game() { world_.reset(); }

bool Game::loadStartScene(std::string& error) {
  std::string name = options_.scene;
  // The splash scene starts the game; until its file is in assets/, the test scene does.
  if (name.empty()) name = scenes_->catalogue().find(flow::scenes::kSplash) ? flow::scenes::kSplash : "TestScene";
  if (!scenes_->catalogue().find(name)) {
    error = "no scene named \"" + name + "\" in " + scenes_->catalogue().assetsDir().string() + "/scenes";
    return false;
  }
  if (!scenes_->activateNow(name)) {
    error = "scene \"" + name + "\" has errors (see the log)";
    return false;
  }
  return true;
}

}  // namespace app
