/*
 * Describes the audio source to the type registry, tying each name to a member: fields for
 * settings, operations for calls. The clip and bus fields also carry checks that return an empty
 * string when the value is fine and a message otherwise.
 */
#include "engine/audio/audio_types.h"

#include "engine/audio/audio_source.h"
#include "engine/audio/audio_system.h"
#include "engine/core/type_registry.h"

namespace engine {

void registerAudioTypes(TypeRegistry& registry) {
  // playOneShot is overloaded, so the typed pointer picks the version that takes only a clip name.
  void (AudioSource::*oneShot)(const std::string&) = &AudioSource::playOneShot;
  registry.add<AudioSource>("AudioSource")
      .field("clip", &AudioSource::clip)
      .asset(checkSoundClip)
      .field("loop", &AudioSource::loop)
      .field("volume", &AudioSource::volume)
      .field("pitch", &AudioSource::pitch)
      .field("bus", &AudioSource::bus)
      .oneOf({"effects", "music"})
      .asset([](const std::string& bus, const std::filesystem::path&) -> std::string {
        return busNamed(bus) ? "" : "\"" + bus + "\" is not a bus (effects or music)";
      })
      .field("playOnAwake", &AudioSource::playOnAwake)
      .op("play", &AudioSource::play)
      .op("stop", &AudioSource::stop)
      .op("playOneShot", oneShot)
      .op("setVolume", &AudioSource::setVolume)
      .op("setPitch", &AudioSource::setPitch);
}

}  // namespace engine
