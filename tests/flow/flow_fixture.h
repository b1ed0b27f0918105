/*
 * Provides the shared base for the flow tests: a world with the services the screens use, short
 * ways to build the objects they refer to, and scenes that do nothing but record being reached.
 * The constructor chooses the services, then SetUp restarts the world and looks them up again, so
 * a derived fixture calls this SetUp before it builds anything.
 */
#pragma once
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "ads/ads_facade.h"
#include "ads/ads_types.h"
#include "engine/audio/audio_source.h"
#include "engine/audio/audio_types.h"
#include "engine/ui/button.h"
#include "engine/ui/slider.h"
#include "engine/ui/text.h"
#include "engine/ui/ui_types.h"
#include "flow/flow_types.h"
#include "support/test_world.h"

namespace flowtest {

// A headless world with the services the flow screens use, and a facade object.
struct FlowWorld : ::testing::Test {
  testsupport::TestWorld world{engine::ui::registerUiTypes, engine::registerAudioTypes, ads::registerAdsTypes,
                               flow::registerFlowTypes};
  // Borrowed from the world and null until SetUp, which fetches them again after each restart.
  engine::MemoryPreferences* store = nullptr;
  engine::CodeSceneSwitcher* scenes = nullptr;
  engine::SilentAudio* audio = nullptr;
  engine::Input* input = nullptr;
  engine::Screen* screen = nullptr;

  // Services are requested before SetUp restarts the world; a derived constructor can add more in
  // the same way.
  FlowWorld() { world.withInput().withPrefs().withScenes().withScreen().withAudio().withDevice(); }
  // A fresh world with an empty store; a table of cases calls it again per case.
  void SetUp() override {
    world.restart();
    input = &world.get<engine::Input>();
    store = &world.get<engine::MemoryPreferences>();
    scenes = &world.get<engine::CodeSceneSwitcher>();
    screen = &world.get<engine::Screen>();
    audio = &world.get<engine::SilentAudio>();
  }

  engine::GameObject& object(const std::string& name, engine::GameObject* parent = nullptr, bool active = true) {
    engine::GameObject& o = world->createObject(name, parent);
    o.setActive(active);
    return o;
  }
  // Returns a handle, the form in which screens hold their loading bar, with a range that ends at
  // 100.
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
  // Counts exact matches of the clip name among everything played since the last SetUp.
  int sounds(const std::string& clip) const {
    int n = 0;
    for (auto& p : audio->played()) n += p.clip == clip ? 1 : 0;
    return n;
  }
  // Registers scene names that only note that they were reached.
  void stubScenes(const std::vector<std::string>& names) {
    // The name is copied into the callback because that runs at the scene change, long after the
    // caller's list is gone.
    for (auto& n : names) scenes->add(n, [n](engine::World& w) { w.createObject("Reached " + n); });
  }
};

inline engine::ObjectRef ref(engine::GameObject& o) { return o.handle(); }

}  // namespace flowtest
