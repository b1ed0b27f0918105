/*
 * Holds the volume and suspend state that back ends share, and checks clip names before they
 * become file paths. Setters store the new value first and then call an apply hook, so a back end
 * can read the current state back through the getters. The free functions forward to the world's
 * audio system if it has one.
 */
#include "engine/audio/audio_system.h"

#include <algorithm>
#include <cctype>
#include <cstdlib>

#include "engine/core/assets.h"
#include "engine/core/world.h"
#include "engine/input/input.h"

namespace engine {

void AudioSystem::setListenerVolume(float v) {
  listenerVolume_ = std::clamp(v, 0.0f, 1.0f);
  applyListenerVolume();
}

void AudioSystem::setBusVolume(Bus bus, float v) {
  busVolume_[static_cast<int>(bus)] = std::clamp(v, 0.0f, 1.0f);
  applyBusVolumes();
}

void AudioSystem::setSuspended(bool s) {
  // The hook runs only on a real change, so repeated calls don't pause or resume voices again.
  if (s == suspended_) return;
  suspended_ = s;
  applySuspended();
}

std::optional<Bus> busNamed(const std::string& name) {
  if (name == "effects") return Bus::Effects;
  if (name == "music") return Bus::Music;
  return std::nullopt;
}

void AudioSystem::onInput(World& world) {
  const auto* input = world.system<Input>();
  // Comparing with the last focus seen, not with suspended_, leaves a suspension made elsewhere
  // alone until the focus changes.
  if (!input || input->focused() == focused_) return;
  focused_ = input->focused();
  setSuspended(!focused_);
}

std::string defaultSoundsDir() { return (assetsDir() / "sounds").string(); }

std::optional<std::string> clipPath(const std::string& soundsDir, const std::string& clip) {
  if (clip.empty() || clip.find("..") != std::string::npos) return std::nullopt;
  // The unsigned type matters: std::isalnum is undefined for negative values, which a plain char
  // can hold for non-ASCII bytes.
  for (unsigned char c : clip)
    if (!(std::isalnum(c) || c == '_' || c == '-' || c == ' ')) return std::nullopt;
  return soundsDir + "/" + clip + ".wav";
}

std::string checkSoundClip(const std::string& clip, const std::filesystem::path& assets) {
  if (clip.empty()) return "";
  const auto path = clipPath((assets / "sounds").string(), clip);
  if (!path) return "\"" + clip + "\" is not a sound name (letters, digits, spaces, _ and -)";
  std::error_code ec;
  // With the error code passed in, a file system failure counts as a missing sound instead of
  // throwing.
  if (!std::filesystem::is_regular_file(*path, ec)) return "missing sound \"" + clip + "\" (expected " + *path + ")";
  return "";
}

void setListenerVolume(World& world, float volume) {
  if (auto* a = world.system<AudioSystem>()) a->setListenerVolume(volume);
}

float listenerVolume(World& world) {
  auto* a = world.system<AudioSystem>();
  return a ? a->listenerVolume() : 1.0f;
}

void setBusVolume(World& world, Bus bus, float volume) {
  if (auto* a = world.system<AudioSystem>()) a->setBusVolume(bus, volume);
}

float busVolume(World& world, Bus bus) {
  auto* a = world.system<AudioSystem>();
  return a ? a->busVolume(bus) : 1.0f;
}

void setAudioSuspended(World& world, bool suspended) {
  if (auto* a = world.system<AudioSystem>()) a->setSuspended(suspended);
}

}  // namespace engine
