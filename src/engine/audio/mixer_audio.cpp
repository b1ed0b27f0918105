#include "engine/audio/mixer_audio.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <algorithm>

#include "engine/core/log.h"

namespace engine {

namespace {
constexpr int kFrequency = 44100;
constexpr int kChannels = 2;
constexpr int kBufferFrames = 1024;
constexpr int kVoices = 32;  // mixer channels: enough for every source of a level at once

int mixVolume(float v) { return static_cast<int>(std::clamp(v, 0.0f, 1.0f) * MIX_MAX_VOLUME + 0.5f); }
}  // namespace

MixerAudio::MixerAudio(Log& log, std::string soundsDir) : log_(log), dir_(std::move(soundsDir)) {
  if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
    error_ = SDL_GetError();
  } else if (Mix_OpenAudio(kFrequency, MIX_DEFAULT_FORMAT, kChannels, kBufferFrames) != 0) {
    error_ = Mix_GetError();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
  } else {
    open_ = true;
    channelVoice_.assign(static_cast<std::size_t>(Mix_AllocateChannels(kVoices)), 0);
  }
  if (!open_) log_.write("sound is off: " + error_);
}

MixerAudio::~MixerAudio() {
  if (!open_) return;
  Mix_HaltChannel(-1);
  for (auto& [name, c] : chunks_)
    if (c) Mix_FreeChunk(c);
  Mix_CloseAudio();
  SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

Mix_Chunk* MixerAudio::chunk(const std::string& clip) {
  auto it = chunks_.find(clip);
  if (it != chunks_.end()) return it->second;
  Mix_Chunk* c = nullptr;
  if (auto path = clipPath(dir_, clip)) c = Mix_LoadWAV(path->c_str());
  if (!c) log_.write("no sound clip \"" + clip + "\"");
  chunks_[clip] = c;  // a missing clip is logged once
  return c;
}

VoiceId MixerAudio::play(const PlayRequest& r) {
  if (!open_) return 0;
  Mix_Chunk* c = chunk(r.clip);
  if (!c) return 0;
  const int ch = Mix_PlayChannel(-1, c, r.loop ? -1 : 0);
  if (ch < 0 || ch >= static_cast<int>(channelVoice_.size())) return 0;  // every channel busy
  Mix_Volume(ch, mixVolume(r.volume));
  const VoiceId id = next_++;
  channelVoice_[ch] = id;
  return id;
}

int MixerAudio::channelOf(VoiceId voice) const {
  if (voice == 0) return -1;
  auto it = std::find(channelVoice_.begin(), channelVoice_.end(), voice);
  return it == channelVoice_.end() ? -1 : static_cast<int>(it - channelVoice_.begin());
}

void MixerAudio::stop(VoiceId voice) {
  const int ch = channelOf(voice);
  if (ch < 0) return;
  Mix_HaltChannel(ch);
  channelVoice_[ch] = 0;
}

bool MixerAudio::playing(VoiceId voice) const {
  const int ch = channelOf(voice);
  return ch >= 0 && Mix_Playing(ch) != 0;
}

void MixerAudio::setVolume(VoiceId voice, float volume) {
  const int ch = channelOf(voice);
  if (ch >= 0) Mix_Volume(ch, mixVolume(volume));
}

void MixerAudio::applyListenerVolume() {
  if (open_) Mix_MasterVolume(mixVolume(outputVolume()));
}

}  // namespace engine
