#pragma once
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>

#include "engine/core/system.h"

namespace engine {

class World;

using VoiceId = std::uint64_t;  // 0: nothing plays

struct PlayRequest {
  std::string clip;  // a clip name: the file <sounds dir>/<clip>.wav
  bool loop = false;
  bool oneShot = false;
  float volume = 1.0f;  // the source's volume × any one-shot scale, before the listener volume
  double time = 0.0;    // real seconds of the run when asked
  std::string source;   // path of the object whose audio source asked
};

// Where sound goes: the SDL_mixer back end in the window, a silent recording one headless.
// Audio sources find it as world.system<AudioSystem>().
class AudioSystem : public System {
 public:
  virtual VoiceId play(const PlayRequest& request) = 0;
  virtual void stop(VoiceId voice) = 0;
  virtual bool playing(VoiceId voice) const = 0;
  virtual void setVolume(VoiceId voice, float volume) = 0;

  // The global listener volume, 0..1, over every voice (what the game pauses and resumes with).
  void setListenerVolume(float v);
  float listenerVolume() const { return listenerVolume_; }
  // The player's own volume, 0..1, over the listener volume, so pausing and resuming keep it.
  void setMasterVolume(float v);
  float masterVolume() const { return masterVolume_; }
  // Silent while the window has lost focus or the app is in the background; the volumes are kept.
  bool muted() const { return muted_; }
  void setMuted(bool on);
  // What the device plays at: listener × master, 0 while muted.
  float outputVolume() const { return muted_ ? 0.0f : listenerVolume_ * masterVolume_; }

  // Follows the input's focus: mutes when it is lost, sounds again when it comes back.
  void onInput(World& world) override;

 protected:
  // Called whenever outputVolume() may have changed.
  virtual void applyListenerVolume() {}

 private:
  float listenerVolume_ = 1.0f;
  float masterVolume_ = 1.0f;
  bool muted_ = false;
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

}  // namespace engine
