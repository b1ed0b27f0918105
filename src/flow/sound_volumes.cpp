/*
 * Turns the stored whole-number volumes into bus levels from 0 to 1, one key for each bus.
 */
#include "flow/sound_volumes.h"

#include <algorithm>

#include "engine/audio/audio_system.h"
#include "engine/core/world.h"
#include "engine/prefs/preferences.h"
#include "flow/pref_keys.h"

namespace flow {

namespace {
float stored(engine::Preferences& prefs, const char* key) {
  // Out-of-range values are clamped before scaling: 70 gives 0.7, 130 gives 1.0.
  return static_cast<float>(std::clamp(prefs.getInt(key, keys::kVolumeDefault), 0, 100)) / 100.0f;
}
}  // namespace

void applySoundVolumes(engine::World& world) {
  auto* prefs = world.system<engine::Preferences>();
  // Without a preferences system the buses keep their present levels.
  if (!prefs) return;
  engine::setBusVolume(world, engine::Bus::Effects, stored(*prefs, keys::kSoundVolume));
  engine::setBusVolume(world, engine::Bus::Music, stored(*prefs, keys::kMusicVolume));
}

}  // namespace flow
