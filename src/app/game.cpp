#include "app/game.h"

#include "app/drive_test_scene.h"
#include "app/test_scene.h"
#include "engine/input/input.h"
#include "engine/physics/physics_types.h"
#include "engine/physics/physics_world.h"
#include "engine/physics/player_controls.h"

namespace app {

Game::Game(const Options& options, bool headless) : options_(options), headless_(headless) {
  registerAppTypes(registry_);
  engine::registerPhysicsTypes(registry_);
  world_ = std::make_unique<engine::World>(registry_);
  if (options_.seed) world_->random().seed(*options_.seed);
  if (!options_.logFile.empty()) {
    logFile_.open(options_.logFile, std::ios::app);
    world_->log().addSink([this](std::string_view l) { logFile_ << l << '\n' << std::flush; });
  }
  world_->addSystem<engine::Input>();
  world_->addSystem<engine::PlayerControls>();
  world_->addSystem<engine::PhysicsWorld>();
}

Game::~Game() { world_.reset(); }

bool Game::loadStartScene(std::string& error) {
  if (options_.scene.empty() || options_.scene == "TestScene") {
    buildTestScene(*world_);
    return true;
  }
  if (options_.scene == "DriveTest") {
    buildDriveTestScene(*world_);
    return true;
  }
  error = "no scene named \"" + options_.scene + "\"";
  return false;
}

}  // namespace app
