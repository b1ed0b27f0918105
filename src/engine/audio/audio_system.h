#pragma once
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>

#include "engine/core/system.h"

namespace engine {

class World;

using VoiceId = std::uint64_t;  // 0: nothing plays

// Each voice plays on a bus; the player sets one volume per bus (effects and music apart).
enum class Bus { Effects, Music };
inline constexpr int kBusCount = 2;
// "effects" or "music", as scene files name them.
std::optional<Bus> busNamed(const std::string& name);

struct PlayRequest {
  std::string clip;  // a clip name: the file <sounds dir>/<clip>.wav
  bool loop = false;
  bool oneShot = false;
  float volume = 1.0f;  // the source's volume × any one-shot scale, before the bus and listener volumes
  float pitch = 1.0f;   // playback rate: 2 plays an octave up and twice as fast
  Bus bus = Bus::Effects;
  double time = 0.0;   // real seconds of the run when asked
  std::string source;  // path of the object whose audio source asked
};

// Where sound goes: the SDL_mixer back end in the window, a silent recording one headless.
// Audio sources find it as world.system<AudioSystem>().
class AudioSystem : public System {
 public:
  virtual VoiceId play(const PlayRequest& request) = 0;
  virtual void stop(VoiceId voice) = 0;
  virtual bool playing(VoiceId voice) const = 0;
  // The voice's own volume; its bus and the listener scale it.
  virtual void setVolume(VoiceId voice, float volume) = 0;
  // Playback rate of a voice, clamped to kMinPitch..kMaxPitch; meant for loops (an engine's note).
  virtual void setPitch(VoiceId voice, float pitch) = 0;
  static constexpr float kMinPitch = 0.25f;
  static constexpr float kMaxPitch = 4.0f;

  // The global listener volume, 0..1, over every voice.
  void setListenerVolume(float v);
  float listenerVolume() const { return listenerVolume_; }

  // One volume per bus, 0..1, under the listener volume: the player's settings.
  void setBusVolume(Bus bus, float v);
  float busVolume(Bus bus) const { return busVolume_[static_cast<int>(bus)]; }

  // Suspended, every voice holds where it is and nothing is heard, whatever the volumes say (the app
  // went to the background); resuming goes on from there. New sounds start held.
  void setSuspended(bool s);
  bool suspended() const { return suspended_; }

  // Follows the input's focus: suspends when it is lost, goes on when it comes back. Only the changes
  // count, so whoever else suspends (the window going to the background) is not overruled every frame.
  void onInput(World& world) override;

 protected:
  virtual void applyListenerVolume() {}
  virtual void applyBusVolumes() {}
  virtual void applySuspended() {}

 private:
  float listenerVolume_ = 1.0f;
  float busVolume_[kBusCount] = {1.0f, 1.0f};
  bool suspended_ = false;
  bool focused_ = true;
};

// The folder of the game's sounds: sounds/ in the assets folder (engine::assetsDir).
std::string defaultSoundsDir();
// The file of a clip, or nothing when the name could reach outside the sounds folder.
std::optional<std::string> clipPath(const std::string& soundsDir, const std::string& clip);
// For a field that names a clip: "" when it is empty or its file is under ASSETS/sounds, else why not.
std::string checkSoundClip(const std::string& clip, const std::filesystem::path& assets);

// The listener volume of the world's audio system; without one, setting does nothing and reading gives 1.
void setListenerVolume(World& world, float volume);
float listenerVolume(World& world);
// The same for a bus volume and for suspending all sound.
void setBusVolume(World& world, Bus bus, float volume);
float busVolume(World& world, Bus bus);
void setAudioSuspended(World& world, bool suspended);

}  // namespace engine
