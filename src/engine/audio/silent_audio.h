#pragma once
#include <map>
#include <string>
#include <vector>

#include "engine/audio/audio_system.h"

namespace engine {

class Log;

// One sound that was asked for, as a test reads it back.
struct PlayRecord {
  std::string clip;
  bool oneShot = false;
  bool loop = false;
  float volume = 1.0f;          // the voice's own volume
  float listenerVolume = 1.0f;  // the listener volume when it began
  double time = 0.0;
  std::string source;
};

// The headless back end: plays nothing, keeps a record of every sound, and times each voice by the
// length of its file so that a one-shot ends when its sound would have.
class SilentAudio : public AudioSystem {
 public:
  SilentAudio(Log& log, std::string soundsDir = defaultSoundsDir());

  VoiceId play(const PlayRequest& request) override;
  void stop(VoiceId voice) override;
  bool playing(VoiceId voice) const override;
  void setVolume(VoiceId voice, float volume) override;

  const std::vector<PlayRecord>& played() const { return played_; }
  void clearRecord() { played_.clear(); }

  void onInput(World& world) override;

 private:
  struct Voice {
    double endsAt;  // real seconds; infinite for loops
  };
  // Seconds of sound in the clip's file, or a negative number when it cannot be read.
  double lengthOf(const std::string& clip);

  Log& log_;
  std::string dir_;
  std::map<std::string, double> lengths_;
  std::map<VoiceId, Voice> voices_;
  std::vector<PlayRecord> played_;
  VoiceId next_ = 1;
  double now_ = 0.0;
};

}  // namespace engine
