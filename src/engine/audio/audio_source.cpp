/*
 * Plays a component's sounds through the world's audio system, and does nothing when the world has
 * none. The main clip has a single voice that later volume and pitch changes reach, while
 * one-shots are tracked in a list only so that disabling or destroying the component can stop
 * them. Both kinds start from the same request, built from the current fields.
 */
#include "engine/audio/audio_source.h"

#include "engine/core/game_object.h"
#include "engine/core/world.h"

namespace engine {

AudioSystem* AudioSource::audio() const { return world().system<AudioSystem>(); }

PlayRequest AudioSource::request(const std::string& c) const {
  PlayRequest r;
  r.clip = c;
  r.volume = volume;
  r.pitch = pitch;
  r.bus = busNamed(bus).value_or(Bus::Effects);
  r.time = world().time().realTime;
  r.source = gameObject().path();
  return r;
}

void AudioSource::play() {
  AudioSystem* a = audio();
  if (!a || clip.empty()) return;
  if (!isActiveAndEnabled()) {
    world().log().write("AudioSource on \"" + gameObject().path() + "\" is not active; \"" + clip + "\" not played");
    return;
  }
  // Must come before main_ is overwritten, or a looping voice would play on with no id left to
  // stop it.
  a->stop(main_);
  PlayRequest r = request(clip);
  r.loop = loop;
  main_ = a->play(r);
}

void AudioSource::stop() {
  if (AudioSystem* a = audio()) a->stop(main_);
  main_ = 0;
}

bool AudioSource::isPlaying() const {
  AudioSystem* a = audio();
  return a && main_ != 0 && a->playing(main_);
}

void AudioSource::playOneShot(const std::string& oneShotClip, float volumeScale) {
  AudioSystem* a = audio();
  if (!a || oneShotClip.empty() || !isActiveAndEnabled()) return;
  // Drops finished voices first, so the list doesn't grow with every shot.
  std::erase_if(oneShots_, [&](VoiceId v) { return !a->playing(v); });
  PlayRequest r = request(oneShotClip);
  r.oneShot = true;
  // One-shots ignore the source's pitch.
  r.pitch = 1.0f;
  r.volume = volume * volumeScale;
  if (VoiceId v = a->play(r)) oneShots_.push_back(v);
}

void AudioSource::setVolume(float v) {
  volume = v;
  if (AudioSystem* a = audio()) a->setVolume(main_, v);
}

void AudioSource::setPitch(float p) {
  pitch = p;
  if (AudioSystem* a = audio()) a->setPitch(main_, p);
}

void AudioSource::onEnabled() {
  if (playOnAwake && !clip.empty()) play();
}

void AudioSource::stopAll() {
  AudioSystem* a = audio();
  if (!a) return;
  a->stop(main_);
  for (VoiceId v : oneShots_) a->stop(v);
  main_ = 0;
  oneShots_.clear();
}

void AudioSource::onDisabled() { stopAll(); }
void AudioSource::onDestroyed() { stopAll(); }

}  // namespace engine
