#pragma once
#include <deque>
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
  float volume = 1.0f;  // the voice's own volume
  float pitch = 1.0f;
  Bus bus = Bus::Effects;
  float busVolume = 1.0f;       // its bus's volume when it began
  float listenerVolume = 1.0f;  // the listener volume when it began
  double time = 0.0;
  std::string source;
};

// The headless back end: plays nothing, keeps a record of the sounds asked for, and times each voice by
// the length of its file so that a one-shot ends when its sound would have. The record keeps the last
// kRecordLength sounds and a count of every clip, so a long headless run keeps bounded memory.
class SilentAudio : public AudioSystem {
 public:
  static constexpr std::size_t kRecordLength = 4096;

  SilentAudio(Log& log, std::string soundsDir = defaultSoundsDir());

  VoiceId play(const PlayRequest& request) override;
  void stop(VoiceId voice) override;
  bool playing(VoiceId voice) const override;
  void setVolume(VoiceId voice, float volume) override;
  void setPitch(VoiceId voice, float pitch) override;

  // A voice as it sounds now, or nothing once it has ended or stopped.
  struct VoiceState {
    std::string clip;
    Bus bus = Bus::Effects;
    float volume = 1.0f;
    float pitch = 1.0f;
    double endsAt = 0.0;  // real seconds; infinite for loops
  };
  const VoiceState* voice(VoiceId id) const;

  const std::deque<PlayRecord>& played() const { return played_; }
  // Since the start or the last clearRecord, however long ago.
  long timesPlayed(const std::string& clip) const;
  void clearRecord() {
    played_.clear();
    counts_.clear();
  }

  void onInput(World& world) override;

 private:
  void applySuspended() override;
  // Seconds of sound in the clip's file, or a negative number when it cannot be read.
  double lengthOf(const std::string& clip);

  Log& log_;
  std::string dir_;
  std::map<std::string, double> lengths_;
  std::map<VoiceId, VoiceState> voices_;
  std::deque<PlayRecord> played_;
  std::map<std::string, long> counts_;
  VoiceId next_ = 1;
  double now_ = 0.0;
  double suspendedAt_ = 0.0;
};

}  // namespace engine
