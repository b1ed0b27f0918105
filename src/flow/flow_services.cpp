/*
 * Gives the screens shared access to the world's systems, the stored progress and outside links. A
 * missing preference store or scene loader throws, whereas the sound, back key and link calls
 * carry on without their system and do nothing or return false. Both level readers go through one
 * clamping function, so callers get a number within range.
 */
#include "flow/flow_services.h"

#include <algorithm>
#include <climits>
#include <cstdlib>
#include <fstream>
#include <nlohmann/json.hpp>
#include <stdexcept>

#include "engine/audio/audio_source.h"
#include "engine/core/assets.h"
#include "engine/core/world.h"
#include "engine/device/device.h"
#include "engine/input/input.h"
#include "engine/prefs/preferences.h"
#include "engine/scene/scene_switcher.h"
#include "flow/pref_keys.h"
#include "flow/scene_names.h"

namespace flow {

engine::Preferences& prefs(engine::World& world) {
  auto* p = world.system<engine::Preferences>();
  if (!p) throw std::runtime_error("no preference store");
  return *p;
}

engine::SceneSwitcher& sceneLoader(engine::World& world) {
  auto* s = world.system<engine::SceneSwitcher>();
  if (!s) throw std::runtime_error("no scene loader");
  return *s;
}

void playOneShot(engine::Behaviour& owner, const std::string& clip) {
  if (clip.empty()) return;
  if (auto* source = owner.gameObject().getBehaviour<engine::AudioSource>()) source->playOneShot(clip);
}

bool backPressed(engine::World& world) {
  auto* input = world.system<engine::Input>();
  return input && input->takeKeyDown("escape");
}

bool showing(const engine::ObjectRef& object) { return object && object->activeInHierarchy(); }

int saturatingAdd(int total, long long amount) {
  // The sum is widened first: 2147483647 + 1 would overflow an int, but here it gives 2147483648,
  // which the next check turns into INT_MAX.
  const long long sum = static_cast<long long>(total) + amount;
  if (sum > INT_MAX) return INT_MAX;
  if (sum < INT_MIN) return INT_MIN;
  return static_cast<int>(sum);
}

namespace {
int readWithin(engine::World& world, const char* key, int low, int high) {
  const int stored = prefs(world).getInt(key);
  const int sound = std::clamp(stored, low, high);
  // The store is not corrected, so an out-of-range value is logged on each read; an absent key is
  // clamped without a log line. A stored "Level" of 0, for example, is read as 1 and logged.
  if (sound != stored && prefs(world).hasKey(key))
    world.log().write(std::string("prefs: \"") + key + "\" holds " + std::to_string(stored) + "; playing with " +
                      std::to_string(sound));
  return sound;
}
}  // namespace

int readUnlockedLevel(engine::World& world) { return readWithin(world, keys::kUnlockedLevel, 1, INT_MAX); }
int readLevel(engine::World& world) { return readWithin(world, keys::kLevel, 1, scenes::kMaxLevel); }

namespace {
std::string linksPath() { return (engine::assetsDir() / "data" / "links.json").string(); }
}  // namespace

bool openLink(engine::World& world, const std::string& key) {
  std::ifstream in(linksPath());
  const nlohmann::json links = nlohmann::json::parse(in, nullptr, false);
  // The parse reports failure as a discarded value instead of throwing, which also covers a file
  // that did not open. contains() must come before the const links[key], which requires an
  // existing key.
  if (links.is_discarded() || !links.contains(key) || !links[key].is_string()) {
    world.log().write("links: no link \"" + key + "\" in " + linksPath());
    return false;
  }
  auto* device = world.system<engine::Device>();
  if (!device) {
    world.log().write("links: no device to open \"" + key + "\"");
    return false;
  }
  return device->openUrl(links[key].get<std::string>());
}

}  // namespace flow
