#include "app/game.h"

#include <cstdlib>

#include "ads/ads_types.h"
#include "app/drive_test_scene.h"
#include "app/test_scene.h"
#include "app/widget_test_scene.h"
#include "cutscenes/cutscenes_types.h"
#include "engine/anim/anim_types.h"
#include "engine/audio/audio_types.h"
#include "engine/audio/mixer_audio.h"
#include "engine/audio/silent_audio.h"
#include "engine/device/device.h"
#include "engine/device/sdl_device.h"
#include "engine/input/input.h"
#include "engine/input/screen.h"
#include "engine/input/sdl_input.h"
#include "engine/physics/physics_types.h"
#include "engine/physics/physics_world.h"
#include "engine/physics/player_controls.h"
#include "engine/prefs/preferences.h"
#include "engine/render/render_types.h"
#include "engine/render/renderer.h"
#include "engine/render/window.h"
#include "engine/scene/scene_switcher.h"
#include "engine/ui/dialogs.h"
#include "engine/ui/ui_system.h"
#include "engine/ui/ui_types.h"
#include "flow/flow_types.h"
#include "levelmanager/levelmanager_types.h"
#include "traffic/traffic_types.h"

namespace app {

namespace {
std::string assetsDir() {
  const char* env = std::getenv("CURBSIDE_ASSETS");
  return env && *env ? env : "assets";
}
}  // namespace

Game::Game(const Options& options, bool headless, engine::render::Window* window)
    : options_(options), headless_(headless) {
  engine::render::registerRenderTypes(registry_);
  engine::ui::registerUiTypes(registry_);
  engine::registerAnimTypes(registry_);
  engine::registerAudioTypes(registry_);
  traffic::registerTrafficTypes(registry_);
  levelmanager::registerLevelManagerTypes(registry_);
  cutscenes::registerCutsceneTypes(registry_);
  registerAppTypes(registry_);
  engine::registerPhysicsTypes(registry_);
  ads::registerAdsTypes(registry_);
  flow::registerFlowTypes(registry_);
  world_ = std::make_unique<engine::World>(registry_);
  if (options_.seed) world_->random().seed(*options_.seed);
  if (!options_.logFile.empty()) {
    logFile_.open(options_.logFile, std::ios::app);
    world_->log().addSink([this](std::string_view l) { logFile_ << l << '\n' << std::flush; });
  }
  world_->addSystem<engine::Input>();
  world_->provide<engine::Preferences>(world_->addSystem<engine::MemoryPreferences>());
  auto& scenes = world_->addSystem<engine::CodeSceneSwitcher>(*world_);
  world_->provide<engine::SceneSwitcher>(scenes);
  scenes.add("TestScene", buildTestScene);
  scenes.add("DriveTest", buildDriveTestScene);
  scenes.add("WidgetTest", buildWidgetTestScene);
  world_->addSystem<engine::PlayerControls>();
  world_->addSystem<engine::PhysicsWorld>();
  auto& screen = world_->addSystem<engine::Screen>();
  if (headless_) {
    world_->provide<engine::AudioSystem>(world_->addSystem<engine::SilentAudio>(world_->log()));
    world_->addSystem<engine::Device>(world_->log(), world_->random());
  } else {
    screen.setPlatform(engine::sdlScreenPlatform());
    world_->provide<engine::AudioSystem>(world_->addSystem<engine::MixerAudio>(world_->log()));
    world_->addSystem<engine::Device>(world_->log(), world_->random(), engine::sdlDevicePlatform());
  }
  // Drawing order: the world, then the widgets over it, then dialogs and toasts over everything.
  engine::render::Renderer* renderer = nullptr;
  if (window) renderer = &world_->addSystem<engine::render::Renderer>(*window, assetsDir());
  auto& ui = world_->addSystem<engine::ui::UiSystem>();
  ui.setScreenSize({static_cast<float>(options_.width), static_cast<float>(options_.height)});
  if (renderer) ui.attachGl(renderer->textures());
  world_->addSystem<engine::ui::Dialogs>(ui, window == nullptr);
}

Game::~Game() { world_.reset(); }

bool Game::loadStartScene(std::string& error) {
  const std::string name = options_.scene.empty() ? "TestScene" : options_.scene;
  auto* scenes = world_->system<engine::SceneSwitcher>();
  if (!scenes->loadNow(name)) {
    error = "no scene named \"" + name + "\"";
    return false;
  }
  world_->applySceneSwitch();
  return true;
}

}  // namespace app
