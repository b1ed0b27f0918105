/*
 * Describes the two sound behaviours to the type registry, pairing their fields with the names
 * they are registered under. For VehicleSound these are the tunables and source references;
 * playback state such as the smoothed pitch stays out.
 */
#include "levelplay/sound_types.h"

#include "engine/audio/audio_system.h"
#include "engine/core/type_registry.h"
#include "levelplay/level_sound.h"
#include "levelplay/vehicle_sound.h"

namespace levelplay {

void registerSoundTypes(engine::TypeRegistry& registry) {
  using V = VehicleSound;
  // doorClip takes the sound check because it names a sound; doorClips names animation clips,
  // which updateDoors looks up in the vehicle's Animation.
  registry.add<V>("VehicleSound")
      .field("engineSource", &V::engineSource)
      .field("tyreSource", &V::tyreSource)
      .field("doorSource", &V::doorSource)
      .field("idlePitch", &V::idlePitch)
      .field("topPitch", &V::topPitch)
      .field("topSpeed", &V::topSpeed)
      .field("throttlePitch", &V::throttlePitch)
      .field("idleVolume", &V::idleVolume)
      .field("topVolume", &V::topVolume)
      .field("response", &V::response)
      .field("slideSpeed", &V::slideSpeed)
      .field("hardBrake", &V::hardBrake)
      .field("brakeSpeed", &V::brakeSpeed)
      .field("doorClips", &V::doorClips)
      .field("doorClip", &V::doorClip)
      .asset(engine::checkSoundClip);
  registry.add<LevelSound>("LevelSound")
      .field("cashClip", &LevelSound::cashClip)
      .asset(engine::checkSoundClip)
      .field("beepClip", &LevelSound::beepClip)
      .asset(engine::checkSoundClip);
}

}  // namespace levelplay
