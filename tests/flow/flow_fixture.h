#pragma once
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "ads/ads_facade.h"
#include "ads/ads_types.h"
#include "engine/audio/audio_source.h"
#include "engine/audio/audio_types.h"
#include "engine/audio/silent_audio.h"
#include "engine/core/world.h"
#include "engine/device/device.h"
#include "engine/input/input.h"
#include "engine/input/screen.h"
#include "engine/prefs/preferences.h"
#include "engine/scene/scene_switcher.h"
#include "engine/ui/button.h"
#include "engine/ui/slider.h"
#include "engine/ui/text.h"
#include "engine/ui/ui_types.h"
#include "flow/flow_types.h"

namespace flowtest {

// A headless world with the services the flow screens use, a log recorder, and a facade object.
struct FlowWorld : ::testing::Test {
  engine::TypeRegistry registry;
  std::unique_ptr<engine::World> world;
  engine::MemoryPreferences* store = nullptr;
  engine::CodeSceneSwitcher* scenes = nullptr;
  engine::SilentAudio* audio = nullptr;
  engine::Input* input = nullptr;
  engine::Screen* screen = nullptr;
  std::vector<std::string> lines;

  FlowWorld() {
    engine::ui::registerUiTypes(registry);
    engine::registerAudioTypes(registry);
    ads::registerAdsTypes(registry);
    flow::registerFlowTypes(registry);
  }
  // A fresh world with an empty store; a table of cases calls it again per case.
  void SetUp() override {
    lines.clear();
    world = std::make_unique<engine::World>(registry);
    world->log().setEcho(false);
    world->log().addSink([this](std::string_view l) { lines.emplace_back(l); });
    input = &world->addSystem<engine::Input>();
    store = &world->addSystem<engine::MemoryPreferences>();
    world->provide<engine::Preferences>(*store);
    scenes = &world->addSystem<engine::CodeSceneSwitcher>(*world);
    world->provide<engine::SceneSwitcher>(*scenes);
    screen = &world->addSystem<engine::Screen>();
    audio = &world->addSystem<engine::SilentAudio>(world->log());
    world->provide<engine::AudioSystem>(*audio);
    world->addSystem<engine::Device>(world->log(), world->random());
  }
  void TearDown() override { world.reset(); }

  void frames(int n) {
    for (int i = 0; i < n; ++i) world->step(1.0 / 60);
  }
  void seconds(double s) { frames(static_cast<int>(s * 60.0 + 0.5)); }

  engine::GameObject& object(const std::string& name, engine::GameObject* parent = nullptr, bool active = true) {
    engine::GameObject& o = world->createObject(name, parent);
    o.setActive(active);
    return o;
  }
  engine::Handle<engine::ui::Slider> bar(engine::GameObject& parent) {
    auto& s = object("Bar", &parent).addBehaviour<engine::ui::Slider>();
    s.maxValue = 100;
    return s.handle<engine::ui::Slider>();
  }
  engine::Handle<engine::ui::Text> label(const std::string& name) {
    return object(name).addBehaviour<engine::ui::Text>().handle<engine::ui::Text>();
  }
  engine::GameObject& facadeObject() {
    engine::GameObject& o = object("AdsFacade");
    o.addBehaviour<ads::AdsFacade>();
    return o;
  }

  bool logged(const std::string& text) const {
    for (auto& l : lines)
      if (l.find(text) != std::string::npos) return true;
    return false;
  }
  int count(const std::string& text) const {
    int n = 0;
    for (auto& l : lines) n += l.find(text) != std::string::npos ? 1 : 0;
    return n;
  }
  int sounds(const std::string& clip) const {
    int n = 0;
    for (auto& p : audio->played()) n += p.clip == clip ? 1 : 0;
    return n;
  }
  // Registers scene names that only note that they were reached.
  void stubScenes(const std::vector<std::string>& names) {
    for (auto& n : names) scenes->add(n, [n](engine::World& w) { w.createObject("Reached " + n); });
  }
};

inline engine::ObjectRef ref(engine::GameObject& o) { return o.handle(); }

}  // namespace flowtest
