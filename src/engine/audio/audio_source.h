#pragma once
#include <string>
#include <vector>

#include "engine/audio/audio_system.h"
#include "engine/core/behaviour.h"

namespace engine {

// A sound source on a scene object. Its clip starts when the component is enabled (if playOnAwake) and
// every sound it plays stops when it is disabled or destroyed. Clips are names of files under assets/sounds/.
class AudioSource : public Behaviour {
 public:
  std::string clip;
  bool loop = false;
  float volume = 1.0f;
  float pitch = 1.0f;
  std::string bus = "effects";  // "effects" or "music": which of the player's volumes applies
  bool playOnAwake = true;

  // Plays `clip` from its start (restarting it if it already plays).
  void play();
  void stop();
  bool isPlaying() const;
  // The voice of `clip` while it plays (for tests that read the back end), else 0.
  VoiceId voice() const { return isPlaying() ? main_ : 0; }
  // Plays another clip once over whatever this source plays; stop() does not cut it short.
  void playOneShot(const std::string& oneShotClip) { playOneShot(oneShotClip, 1.0f); }
  void playOneShot(const std::string& oneShotClip, float volumeScale);
  void setVolume(float v);
  // Changes the rate of what `clip` plays now (and of later plays); one-shots keep theirs.
  void setPitch(float p);

  void onEnabled() override;
  void onDisabled() override;
  void onDestroyed() override;

 private:
  AudioSystem* audio() const;
  PlayRequest request(const std::string& c) const;
  void stopAll();

  VoiceId main_ = 0;
  std::vector<VoiceId> oneShots_;
};

}  // namespace engine
