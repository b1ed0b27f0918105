#include "engine/audio/mixer_audio.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "engine/core/log.h"

#if defined(__unix__) && !defined(__EMSCRIPTEN__)
#include <fcntl.h>
#include <unistd.h>
#define CURBSIDE_QUIET_STDERR 1
#endif

namespace engine {

namespace {
constexpr int kFrequency = 44100;
constexpr int kChannels = 2;
constexpr int kBufferFrames = 1024;
constexpr int kVoices = 32;  // mixer channels: enough for every source of a level at once

int mixVolume(float v) { return static_cast<int>(std::clamp(v, 0.0f, 1.0f) * MIX_MAX_VOLUME + 0.5f); }

// The sound libraries under SDL (ALSA above all) print their failures to stderr while a device is being
// looked for; on a machine without one that is a screenful of noise for one fact, which we log ourselves.
class QuietStderr {
 public:
  QuietStderr() {
#ifdef CURBSIDE_QUIET_STDERR
    std::fflush(stderr);
    saved_ = dup(STDERR_FILENO);
    const int null = ::open("/dev/null", O_WRONLY);
    if (saved_ >= 0 && null >= 0) dup2(null, STDERR_FILENO);
    if (null >= 0) close(null);
#endif
  }
  ~QuietStderr() {
#ifdef CURBSIDE_QUIET_STDERR
    std::fflush(stderr);
    if (saved_ >= 0) {
      dup2(saved_, STDERR_FILENO);
      close(saved_);
    }
#endif
  }
  QuietStderr(const QuietStderr&) = delete;
  QuietStderr& operator=(const QuietStderr&) = delete;

 private:
  [[maybe_unused]] int saved_ = -1;
};

// Runs on the mixer's callback for a voice that may change pitch: it replaces what the channel would
// play with the chunk read at the voice's rate, so the pitch changes at once and without a seam.
void SDLCALL pitchEffect(int, void* stream, int len, void* udata) {
  auto& c = *static_cast<MixerAudio::Channel*>(udata);
  MixerAudio::resample(c, static_cast<Sint16*>(stream), len / static_cast<int>(sizeof(Sint16) * c.frameChannels));
}
}  // namespace

// Linear interpolation between neighbouring frames. Loops wrap; a one-shot goes quiet at its end.
void MixerAudio::resample(Channel& c, std::int16_t* out, int frames) {
  const int n = c.frameChannels;
  const auto* in = reinterpret_cast<const Sint16*>(c.chunk->abuf);
  const auto inFrames = static_cast<std::size_t>(c.chunk->alen / (sizeof(Sint16) * n));
  const double rate = c.pitch.load(std::memory_order_relaxed);
  for (int f = 0; f < frames; ++f) {
    if (c.position >= static_cast<double>(inFrames)) {
      if (!c.loop || inFrames == 0) {
        std::fill(out + f * n, out + frames * n, Sint16{0});
        return;
      }
      c.position = std::fmod(c.position, static_cast<double>(inFrames));
    }
    const auto i0 = static_cast<std::size_t>(c.position);
    const std::size_t i1 = i0 + 1 < inFrames ? i0 + 1 : (c.loop ? 0 : i0);
    const double t = c.position - static_cast<double>(i0);
    for (int k = 0; k < n; ++k)
      out[f * n + k] = static_cast<Sint16>(std::lround(in[i0 * n + k] * (1.0 - t) + in[i1 * n + k] * t));
    c.position += rate;
  }
}

MixerAudio::MixerAudio(Log& log, std::string soundsDir) : log_(log), dir_(std::move(soundsDir)) {
  {
    QuietStderr quiet;
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
      error_ = SDL_GetError();
    } else if (Mix_OpenAudio(kFrequency, MIX_DEFAULT_FORMAT, kChannels, kBufferFrames) != 0) {
      error_ = Mix_GetError();
      SDL_QuitSubSystem(SDL_INIT_AUDIO);
    } else {
      open_ = true;
    }
  }
  if (!open_) {
    log_.write("sound is off: " + error_);
    return;
  }
  int freq = 0, channels = 0;
  Uint16 format = 0;
  Mix_QuerySpec(&freq, &format, &channels);
  canPitch_ = format == AUDIO_S16SYS && channels > 0;
  frameChannels_ = std::max(channels, 1);
  channelCount_ = Mix_AllocateChannels(kVoices);
  channels_ = std::make_unique<Channel[]>(static_cast<std::size_t>(channelCount_));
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

int MixerAudio::freeChannel() const {
  for (int ch = 0; ch < channelCount_; ++ch)
    if (Mix_Playing(ch) == 0) return ch;
  return -1;
}

VoiceId MixerAudio::play(const PlayRequest& r) {
  if (!open_) return 0;
  Mix_Chunk* c = chunk(r.clip);
  if (!c) return 0;
  const int ch = freeChannel();
  if (ch < 0) return 0;  // every channel busy
  Channel& s = channels_[ch];
  s.voice = next_++;
  s.bus = r.bus;
  s.volume = r.volume;
  s.loop = r.loop;
  s.pitch.store(std::clamp(r.pitch, kMinPitch, kMaxPitch));
  s.chunk = c;
  s.frameChannels = frameChannels_;
  s.position = 0.0;
  // A finished channel has no effects left; registering before it plays means no frame escapes the pitch.
  if (canPitch_ && (r.loop || r.pitch != 1.0f)) Mix_RegisterEffect(ch, pitchEffect, nullptr, &s);
  applyVolume(ch);
  if (Mix_PlayChannel(ch, c, r.loop ? -1 : 0) < 0) {
    Mix_UnregisterAllEffects(ch);
    s.voice = 0;
    return 0;
  }
  if (suspended()) Mix_Pause(ch);
  return s.voice;
}

int MixerAudio::channelOf(VoiceId voice) const {
  if (voice == 0) return -1;
  for (int ch = 0; ch < channelCount_; ++ch)
    if (channels_[ch].voice == voice) return ch;
  return -1;
}

void MixerAudio::stop(VoiceId voice) {
  const int ch = channelOf(voice);
  if (ch < 0) return;
  Mix_HaltChannel(ch);
  channels_[ch].voice = 0;
}

bool MixerAudio::playing(VoiceId voice) const {
  const int ch = channelOf(voice);
  return ch >= 0 && Mix_Playing(ch) != 0;
}

void MixerAudio::applyVolume(int ch) {
  const Channel& s = channels_[ch];
  Mix_Volume(ch, mixVolume(s.volume * busVolume(s.bus)));
}

void MixerAudio::setVolume(VoiceId voice, float volume) {
  const int ch = channelOf(voice);
  if (ch < 0) return;
  channels_[ch].volume = volume;
  applyVolume(ch);
}

void MixerAudio::setPitch(VoiceId voice, float pitch) {
  const int ch = channelOf(voice);
  if (ch >= 0) channels_[ch].pitch.store(std::clamp(pitch, kMinPitch, kMaxPitch), std::memory_order_relaxed);
}

void MixerAudio::applyListenerVolume() {
  if (open_) Mix_MasterVolume(mixVolume(listenerVolume()));
}

void MixerAudio::applyBusVolumes() {
  for (int ch = 0; ch < channelCount_; ++ch) applyVolume(ch);
}

void MixerAudio::applySuspended() {
  if (!open_) return;
  if (suspended())
    Mix_Pause(-1);
  else
    Mix_Resume(-1);
}

}  // namespace engine
