#pragma once
#include <atomic>
#include <cstdint>
#include <map>
#include <memory>
#include <string>

#include "engine/audio/audio_system.h"

struct Mix_Chunk;

namespace engine {

class Log;

// The window's back end on SDL_mixer. Under CI, SDL_AUDIODRIVER=dummy gives a device that plays into
// nothing. If no device opens, it logs one line and stays silent (what SDL and ALSA print while trying
// is kept off the console).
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
  void setPitch(VoiceId voice, float pitch) override;

  // What a mixer channel plays. The pitch and the read position belong to the mixer's callback, which
  // resamples the chunk itself for a voice that may change pitch.
  struct Channel {
    VoiceId voice = 0;
    Bus bus = Bus::Effects;
    float volume = 1.0f;
    bool loop = false;
    std::atomic<float> pitch{1.0f};
    const Mix_Chunk* chunk = nullptr;
    int frameChannels = 2;
    double position = 0.0;  // in frames of the chunk
  };
  // Fills `frames` frames of 16-bit samples from the channel's chunk at its pitch, moving its position on
  // (what the mixer's callback does for a pitched voice).
  static void resample(Channel& channel, std::int16_t* out, int frames);

 protected:
  void applyListenerVolume() override;
  void applyBusVolumes() override;
  void applySuspended() override;

 private:
  Mix_Chunk* chunk(const std::string& clip);
  int channelOf(VoiceId voice) const;
  int freeChannel() const;
  void applyVolume(int ch);

  Log& log_;
  std::string dir_;
  bool open_ = false;
  bool canPitch_ = false;  // the device takes 16-bit samples, which the resampler reads
  int frameChannels_ = 2;
  std::string error_;
  std::map<std::string, Mix_Chunk*> chunks_;
  int channelCount_ = 0;
  std::unique_ptr<Channel[]> channels_;  // fixed addresses: the mixer's callback holds them
  VoiceId next_ = 1;
};

}  // namespace engine
