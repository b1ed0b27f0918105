#include "flow/sound_volumes.h"

#include <gtest/gtest.h>

#include "flow/pref_keys.h"
#include "support/test_world.h"

namespace flow {
namespace {

// The stored 0..100 settings reach the two buses; an absent key is full volume and a stray value is
// held to the range rather than amplifying or going negative.
TEST(SoundVolumes, TheStoredSettingsSetTheBuses) {
  constexpr int kUnset = -1000;
  struct Case {
    const char* what;
    int sound, music;
    float effects, musicBus;
  } cases[] = {
      {"never set", kUnset, kUnset, 1.0f, 1.0f},
      {"both set", 40, 0, 0.4f, 0.0f},
      {"only music set", kUnset, 75, 1.0f, 0.75f},
      {"out of range", 250, -20, 1.0f, 0.0f},
  };
  for (const Case& c : cases) {
    testsupport::TestWorld world;
    world.withPrefs().withAudio();
    auto& prefs = world.get<engine::MemoryPreferences>();
    auto& audio = world.get<engine::SilentAudio>();
    if (c.sound != kUnset) prefs.setInt(keys::kSoundVolume, c.sound);
    if (c.music != kUnset) prefs.setInt(keys::kMusicVolume, c.music);
    applySoundVolumes(*world);
    EXPECT_FLOAT_EQ(audio.busVolume(engine::Bus::Effects), c.effects) << c.what;
    EXPECT_FLOAT_EQ(audio.busVolume(engine::Bus::Music), c.musicBus) << c.what;
  }
}

}  // namespace
}  // namespace flow
