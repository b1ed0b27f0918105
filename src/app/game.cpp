#include "app/game.h"

#include <cstdlib>
#include <iostream>

#include "ads/ad_service.h"
#include "ads/ads_types.h"
#include "app/drive_test_scene.h"
#include "app/test_scene.h"
#include "app/web_platform.h"
#include "app/widget_test_scene.h"
#include "autopilot/autopilot.h"
#include "autopilot/autopilot_types.h"
#include "cutscenes/cutscenes_types.h"
#include "engine/anim/anim_types.h"
#include "engine/audio/audio_types.h"
#include "engine/audio/mixer_audio.h"
#include "engine/audio/silent_audio.h"
#include "engine/core/debug_draw.h"
#include "engine/device/device.h"
#include "engine/device/sdl_device.h"
#include "engine/input/input.h"
#include "engine/input/player_controls.h"
#include "engine/input/screen.h"
#include "engine/input/sdl_input.h"
#include "engine/physics/physics_types.h"
#include "engine/physics/physics_world.h"
#include "engine/prefs/pref_store.h"
#include "engine/render/camera_sight.h"
#include "engine/render/render_types.h"
#include "engine/render/renderer.h"
#include "engine/render/window.h"
#include "engine/scene/scene_loader.h"
#include "engine/ui/dialogs.h"
#include "engine/ui/ui_system.h"
#include "engine/ui/ui_types.h"
#include "flow/flow_types.h"
#include "flow/pref_keys.h"
#include "flow/scene_names.h"
#include "flow/settings.h"
#include "flow/sound_volumes.h"
#include "levelmanager/levelmanager_types.h"
#include "levelplay/levelplay_types.h"
#include "traffic/traffic_types.h"

namespace app {

namespace {
// Told once a run, the first time the store cannot keep what the player earned.
constexpr const char* kCannotSave = "Progress cannot be saved right now";
// Shown when a screen cannot be opened; the player stays where they were, or goes to the menu.
constexpr const char* kCannotLoad = "That screen could not be opened";
std::string assetsDir() { return engine::findAssetsDir().string(); }
// `--scene` takes a scene's name, or the path of a scene file (the generated bench scenes live outside
// the assets).
bool isSceneFile(const std::string& scene) {
  return scene.size() > 5 && scene.compare(scene.size() - 5, 5, ".json") == 0;
}
}  // namespace

void registerGameTypes(engine::TypeRegistry& registry) {
  engine::render::registerRenderTypes(registry);
  engine::ui::registerUiTypes(registry);
  engine::registerAnimTypes(registry);
  engine::registerAudioTypes(registry);
  traffic::registerTrafficTypes(registry);
  levelmanager::registerLevelManagerTypes(registry);
  levelplay::registerLevelplayTypes(registry);
  cutscenes::registerCutsceneTypes(registry);
  registerAppTypes(registry);
  engine::registerPhysicsTypes(registry);
  ads::registerAdsTypes(registry);
  flow::registerFlowTypes(registry);
  autopilot::registerAutopilotTypes(registry);
}

Game::Game(const Options& options, bool headless, engine::render::Window* window, const Recording* replay)
    : options_(options), headless_(headless) {
  registerGameTypes(registry_);
  world_ = std::make_unique<engine::World>(registry_);
  if (options_.seed) world_->random().seed(*options_.seed);
  if (!options_.logFile.empty()) {
    logFile_.open(options_.logFile, std::ios::app);
    world_->log().addSink([this](std::string_view l) { logFile_ << l << '\n' << std::flush; });
  }
  world_->addSystem<engine::Input>();
  // A replay speaks first, so the keyboard, the buttons and the vehicle read what it says.
  InputReplayer* replayer = replay ? &world_->addSystem<InputReplayer>(*replay) : nullptr;
  auto& store = world_->addSystem<engine::PrefStore>(engine::resolvePrefsPath(options_.prefs), world_->log());
  world_->provide<engine::Preferences>(store);
  store.onCommitted(flushPersistentFiles);
  if (options_.vehicle > 0) store.setInt(flow::keys::kVehicle, options_.vehicle);
  if (!options_.record.empty() || replay) {
    recording_ = std::make_unique<Recording>();
    recording_->seed = options_.seed.value_or(recording_->seed);
    recording_->scene = options_.scene.empty() ? flow::scenes::kSplash : options_.scene;
    for (const auto& e : store.entries()) {
      if (e.isInt)
        recording_->ints.push_back({e.key, e.i});
      else
        recording_->strings.push_back({e.key, e.s});
    }
  }
  engine::SceneCatalogue catalogue(engine::findAssetsDir());
  startScene_ = options_.scene.empty() ? std::string(flow::scenes::kSplash) : options_.scene;
  // A start scene given as a file (a generated one, outside the assets) is found under its file name.
  std::error_code ec;
  if (isSceneFile(options_.scene) && std::filesystem::is_regular_file(options_.scene, ec))
    startScene_ = catalogue.addFile(options_.scene);
  auto& scenes = world_->addSystem<engine::SceneLoader>(*world_, std::move(catalogue));
  world_->provide<engine::SceneSwitcher>(scenes);
  scenes.setWaitForReads(headless_);
  scenes.add("DriveTest", buildDriveTestScene);
  scenes.add("WidgetTest", buildWidgetTestScene);
  world_->addSystem<engine::PlayerControls>();
  // After the controls, so what it decides is in them before the physics steps.
  world_->addSystem<autopilot::Autopilot>().setOn(options_.autopilot && !replay);
  // The recorder listens last, once everything that drives has spoken.
  if (recording_) {
    taps_ = std::make_unique<RecordingPointerSource>();
    world_->addSystem<InputRecorder>(*recording_, *taps_);
  }
  world_->addSystem<engine::PhysicsWorld>();
  // Only a debug run collects lines; behaviours draw nothing when the system is absent.
  if (options_.debugDraw) world_->addSystem<engine::DebugDraw>();
  auto& screen = world_->addSystem<engine::Screen>();
  screen.setSize(options_.width, options_.height);
  // Headless too: what the cameras see decides what waits, and a run must play alike in both.
  world_->provide<engine::Sight>(world_->addSystem<engine::render::CameraSight>(*world_, [&screen] {
    return glm::vec2(static_cast<float>(screen.width()), static_cast<float>(screen.height()));
  }));
  if (headless_) {
    world_->provide<engine::AudioSystem>(world_->addSystem<engine::SilentAudio>(world_->log()));
    world_->addSystem<engine::Device>(world_->log(), world_->random());
  } else {
    screen.setPlatform(engine::sdlScreenPlatform());
    world_->provide<engine::AudioSystem>(world_->addSystem<engine::MixerAudio>(world_->log()));
    world_->addSystem<engine::Device>(world_->log(), world_->random(), engine::sdlDevicePlatform());
  }
  flow::applySoundVolumes(*world_);
  // Drawing order: the world, then the widgets over it, then ads, then dialogs and toasts over everything.
  engine::render::Renderer* renderer = nullptr;
  if (window) renderer = &world_->addSystem<engine::render::Renderer>(*window, assetsDir());
  auto& ui = world_->addSystem<engine::ui::UiSystem>();
  ui.setScreenSize({static_cast<float>(options_.width), static_cast<float>(options_.height)});
  ui.setScreenDpi(options_.dpi);
  flow::applyTextSize(*world_);
  if (renderer) ui.attachRenderer(*renderer);
  if (taps_) {
    taps_->setInner(&ui.pointerQueue());
    ui.setPointerSource(taps_.get());
  }
  if (replayer) ui.setPointerSource(replayer);
  // Ads draw over the widgets; dialogs and toasts (the no-video toast among them) over the ads.
  ads::addAdService(*world_, &ui, window == nullptr);
  auto& dialogs = world_->addSystem<engine::ui::Dialogs>(ui, window == nullptr);
  store.onSaveTrouble([this, &dialogs] { dialogs.longToast(*world_, kCannotSave); });
  scenes.onLoadFailed([this, &dialogs](const std::string&) { dialogs.shortToast(*world_, kCannotLoad); });
}

Game::~Game() {
  if (recording_ && !options_.record.empty()) {
    std::string error;
    if (!finishRecording()->save(options_.record, error)) std::cerr << "curbside: " << error << "\n";
  }
  world_.reset();
}

const Recording* Game::finishRecording() {
  if (!recording_) return nullptr;
  recording_->endScene = world_->sceneName();
  if (auto* prefs = world_->system<engine::Preferences>())
    recording_->outcome = prefs->getString(flow::keys::kGameOver);
  return recording_.get();
}

bool Game::loadStartScene(std::string& error) {
  auto* scenes = world_->system<engine::SceneSwitcher>();
  const std::string& name = startScene_;
  if (name == options_.scene && isSceneFile(name)) {
    error = "no scene file \"" + name + "\"";
    return false;
  }
  if (!scenes->exists(name)) {
    error = "no scene named \"" + name + "\" in " + assetsDir() + "/scenes";
    return false;
  }
  if (!scenes->loadNow(name)) {
    error = "scene \"" + name + "\" has errors (see the log)";
    return false;
  }
  world_->applySceneSwitch();
  return true;
}

}  // namespace app
