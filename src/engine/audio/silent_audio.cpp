/*
 * Answers sound requests without a device, judging time by a clock that moves only when onInput
 * copies the world's real time. Playing a clip measures its file and stores a voice with the time
 * it will end; the voice then counts as playing until the clock gets there or it is stopped.
 * Suspending freezes the time voices are judged by, and resuming pushes their ends back by the
 * gap.
 */
#include "engine/audio/silent_audio.h"

#include <SDL.h>

#include <algorithm>
#include <limits>

#include "engine/core/log.h"
#include "engine/core/world.h"

namespace engine {

SilentAudio::SilentAudio(Log& log, std::string soundsDir) : log_(log), dir_(std::move(soundsDir)) {}

double SilentAudio::lengthOf(const std::string& clip) {
  auto it = lengths_.find(clip);
  if (it != lengths_.end()) return it->second;
  double seconds = -1.0;
  if (auto path = clipPath(dir_, clip)) {
    // Only the header matters here; SDL reads WAV files without an audio device.
    SDL_AudioSpec wav;
    Uint8* buf = nullptr;
    Uint32 len = 0;
    if (SDL_LoadWAV(path->c_str(), &wav, &buf, &len)) {
      // A frame is one sample for every channel: 176400 bytes of 16-bit stereo at 44100 Hz make 4
      // bytes a frame, so 44100 frames, or 1 second.
      const int frameBytes = SDL_AUDIO_BITSIZE(wav.format) / 8 * wav.channels;
      seconds = frameBytes > 0 && wav.freq > 0 ? static_cast<double>(len) / frameBytes / wav.freq : 0.0;
      SDL_FreeWAV(buf);
    }
  }
  // Failures are stored too, as -1, so a missing clip is looked for on disk only once.
  lengths_[clip] = seconds;
  return seconds;
}

VoiceId SilentAudio::play(const PlayRequest& r) {
  const double length = lengthOf(r.clip);
  if (length < 0.0) {
    log_.write("no sound clip \"" + r.clip + "\"");
    // Ids start at 1, so 0 can't be mistaken for a voice.
    return 0;
  }
  const float pitch = std::clamp(r.pitch, kMinPitch, kMaxPitch);
  played_.push_back(
      {r.clip, r.oneShot, r.loop, r.volume, pitch, r.bus, busVolume(r.bus), listenerVolume(), r.time, r.source});
  if (played_.size() > kRecordLength) played_.pop_front();
  ++counts_[r.clip];
  const VoiceId id = next_++;
  // A sound asked for while suspended starts when the sound comes back.
  const double start = suspended() ? std::max(r.time, suspendedAt_) : r.time;
  voices_[id] = {r.clip, r.bus, r.volume, pitch,
                 r.loop ? std::numeric_limits<double>::infinity() : start + length / pitch};
  return id;
}

long SilentAudio::timesPlayed(const std::string& clip) const {
  auto it = counts_.find(clip);
  return it == counts_.end() ? 0 : it->second;
}

void SilentAudio::stop(VoiceId voice) { voices_.erase(voice); }

bool SilentAudio::playing(VoiceId voice) const { return this->voice(voice) != nullptr; }

// An ended voice stays in the map until an onInput outside suspension sweeps it, so the end is
// tested here as well.
const SilentAudio::VoiceState* SilentAudio::voice(VoiceId id) const {
  auto it = voices_.find(id);
  const double now = suspended() ? std::min(now_, suspendedAt_) : now_;
  return it != voices_.end() && now < it->second.endsAt ? &it->second : nullptr;
}

void SilentAudio::setVolume(VoiceId voice, float volume) {
  auto it = voices_.find(voice);
  if (it != voices_.end()) it->second.volume = volume;
}

void SilentAudio::setPitch(VoiceId voice, float pitch) {
  auto it = voices_.find(voice);
  if (it != voices_.end()) it->second.pitch = std::clamp(pitch, kMinPitch, kMaxPitch);
}

void SilentAudio::applySuspended() {
  if (suspended()) {
    suspendedAt_ = now_;
    return;
  }
  // Held voices go on where they stopped: what was left of each is still to come.
  const double held = std::max(0.0, now_ - suspendedAt_);
  // Held from 10 to 14, a voice due to end at 12 now ends at 16, its 2 seconds still to come; a
  // loop's infinite end is unchanged.
  for (auto& [id, v] : voices_) v.endsAt += held;
}

void SilentAudio::onInput(World& world) {
  now_ = world.time().realTime;  // first: a focus change suspends or resumes at this frame's time
  AudioSystem::onInput(world);
  if (suspended()) return;
  std::erase_if(voices_, [&](const auto& v) { return now_ >= v.second.endsAt; });
}

}  // namespace engine
