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

void AudioSystem::setMasterVolume(float v) {
  masterVolume_ = std::clamp(v, 0.0f, 1.0f);
  applyListenerVolume();
}

void AudioSystem::setMuted(bool on) {
  if (muted_ == on) return;
  muted_ = on;
  applyListenerVolume();
}

void AudioSystem::onInput(World& world) {
  if (const auto* input = world.system<Input>()) setMuted(!input->focused());
}

std::string defaultSoundsDir() { return (assetsDir() / "sounds").string(); }

std::optional<std::string> clipPath(const std::string& soundsDir, const std::string& clip) {
  if (clip.empty() || clip.find("..") != std::string::npos) return std::nullopt;
  for (unsigned char c : clip)
    if (!(std::isalnum(c) || c == '_' || c == '-' || c == ' ')) return std::nullopt;
  return soundsDir + "/" + clip + ".wav";
}

std::string checkSoundClip(const std::string& clip, const std::filesystem::path& assets) {
  if (clip.empty()) return "";
  const auto path = clipPath((assets / "sounds").string(), clip);
  if (!path) return "\"" + clip + "\" is not a sound name (letters, digits, spaces, _ and -)";
  std::error_code ec;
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

}  // namespace engine
