#pragma once
#include <map>
#include <string>
#include <vector>

#include "engine/audio/audio_system.h"

struct Mix_Chunk;

namespace engine {

class Log;

// The window's back end on SDL_mixer. Under CI, SDL_AUDIODRIVER=dummy gives a device that plays into
// nothing. If no device opens, it logs once and stays silent.
class MixerAudio : public AudioSystem {
 public:
  MixerAudio(Log& log, std::string soundsDir = defaultSoundsDir());
  ~MixerAudio() override;
  MixerAudio(const MixerAudio&) = delete;
  MixerAudio& operator=(const MixerAudio&) = delete;

  bool open() const { return open_; }
  const std::string& error() const { return error_; }

  VoiceId play(const PlayRequest& request) override;
  void stop(VoiceId voice) override;
  bool playing(VoiceId voice) const override;
  void setVolume(VoiceId voice, float volume) override;

 protected:
  void applyListenerVolume() override;

 private:
  Mix_Chunk* chunk(const std::string& clip);
  int channelOf(VoiceId voice) const;

  Log& log_;
  std::string dir_;
  bool open_ = false;
  std::string error_;
  std::map<std::string, Mix_Chunk*> chunks_;
  std::vector<VoiceId> channelVoice_;  // which voice each mixer channel plays (a channel is reused)
  VoiceId next_ = 1;
};

}  // namespace engine
