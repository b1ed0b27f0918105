#pragma once
#include <functional>
#include <initializer_list>
#include <memory>
#include <stdexcept>
#include <string>
#include <string_view>
#include <typeinfo>
#include <vector>

#include "engine/audio/silent_audio.h"
#include "engine/core/world.h"
#include "engine/device/device.h"
#include "engine/input/input.h"
#include "engine/input/player_controls.h"
#include "engine/input/screen.h"
#include "engine/physics/physics_world.h"
#include "engine/prefs/preferences.h"
#include "engine/scene/scene_switcher.h"
#include "engine/ui/ui_system.h"

namespace testsupport {

// A headless world for one test: its own type registry, the log kept (not echoed), and the services the
// test asks for, added in the order asked:
//
//   TestWorld world{engine::registerPhysicsTypes};
//   world.withInput().withPhysics();
//   world->createObject("Road");  world.frames(10);  world.logged("error");
//
// The registry outlives the world; the world goes first, its objects before its systems. The options
// are inline and only the ones a test calls are compiled into it, so a test links only what it uses.
class TestWorld {
 public:
  using RegisterTypes = void (*)(engine::TypeRegistry&);

  explicit TestWorld(std::initializer_list<RegisterTypes> types = {}) {
    for (RegisterTypes add : types) add(registry);
    restart();
  }
  TestWorld(const TestWorld&) = delete;
  TestWorld& operator=(const TestWorld&) = delete;

  // The World itself: `world->find(...)`, `*world`, or `world` where a World& is asked for.
  engine::World& operator*() const { return *world_; }
  engine::World* operator->() const { return world_.get(); }
  operator engine::World&() const { return *world_; }

  TestWorld& withInput() {
    return with([](engine::World& w) { w.addSystem<engine::Input>(); });
  }
  TestWorld& withScreen() {
    return with([](engine::World& w) { w.addSystem<engine::Screen>(); });
  }
  TestWorld& withDevice() {
    return with([](engine::World& w) { w.addSystem<engine::Device>(w.log(), w.random()); });
  }
  // Writes the keys' controls into the player's vehicle before each physics step.
  TestWorld& withPlayerControls() {
    return with([](engine::World& w) { w.addSystem<engine::PlayerControls>(); });
  }
  TestWorld& withPhysics() {
    return with([](engine::World& w) { w.addSystem<engine::PhysicsWorld>(); });
  }
  TestWorld& withUi() {
    return with([](engine::World& w) { w.addSystem<engine::ui::UiSystem>(); });
  }
  // An empty store in memory, found as the Preferences.
  TestWorld& withPrefs() {
    return with([](engine::World& w) { w.provide<engine::Preferences>(w.addSystem<engine::MemoryPreferences>()); });
  }
  // Scenes built by code (`get<engine::CodeSceneSwitcher>().add(...)`), found as the SceneSwitcher.
  TestWorld& withScenes() {
    return with([](engine::World& w) { w.provide<engine::SceneSwitcher>(w.addSystem<engine::CodeSceneSwitcher>(w)); });
  }
  // Audio that plays nothing and keeps what it was asked to play, found as the AudioSystem.
  TestWorld& withAudio() {
    return with([](engine::World& w) { w.provide<engine::AudioSystem>(w.addSystem<engine::SilentAudio>(w.log())); });
  }

  // A system of the world; asking for one it does not have throws, which fails the test.
  template <class T>
  T& get() const {
    T* s = world_->system<T>();
    if (!s) throw std::logic_error(std::string("the test world has no ") + typeid(T).name());
    return *s;
  }

  // A fresh world on the same registry with the same options: no objects, no log lines.
  void restart() {
    world_.reset();
    lines_.clear();
    world_ = std::make_unique<engine::World>(registry);
    world_->log().setEcho(false);
    world_->log().addSink([this](std::string_view l) { lines_.emplace_back(l); });
    for (const auto& add : options_) add(*world_);
  }

  void frames(int n, double dt = 1.0 / 60.0) {
    for (int i = 0; i < n; ++i) world_->step(dt);
  }
  // As many whole frames of `dt` as come nearest to `s`.
  void seconds(double s, double dt = 1.0 / 60.0) { frames(static_cast<int>(s / dt + 0.5), dt); }

  const std::vector<std::string>& logLines() const { return lines_; }
  // Forgets the lines so far, so a test can ask about what comes next.
  void clearLog() { lines_.clear(); }
  // How many log lines hold `part`.
  int logged(std::string_view part) const {
    int n = 0;
    for (const auto& l : lines_) n += l.find(part) != std::string::npos ? 1 : 0;
    return n;
  }

  engine::TypeRegistry registry;

 private:
  TestWorld& with(std::function<void(engine::World&)> add) {
    add(*world_);
    options_.push_back(std::move(add));
    return *this;
  }

  std::vector<std::function<void(engine::World&)>> options_;
  std::vector<std::string> lines_;
  std::unique_ptr<engine::World> world_;
};

}  // namespace testsupport
