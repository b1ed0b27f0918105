#include "engine/anim/clip_player.h"

#include <algorithm>
#include <nlohmann/json.hpp>

#include "engine/core/game_object.h"

namespace engine {

std::vector<std::string> ClipPlayer::load(const nlohmann::json& data) {
  std::vector<std::string> errors;
  if (!clips_.empty() && data == *loaded_) return errors;
  const std::string playing = current_ >= 0 ? clips_[current_].name : std::string();
  clips_ = parseClips(data, errors);
  loaded_ = data;
  targetsClip_ = -1;
  current_ = -1;
  for (std::size_t i = 0; i < clips_.size(); ++i)
    if (clips_[i].name == playing) current_ = static_cast<int>(i);
  keepSpeed();
  return errors;
}

void ClipPlayer::keepSpeed() {
  if (current_ >= 0) currentSpeed_ = speed(clips_[current_].name);
}

const Clip* ClipPlayer::find(const std::string& name) const {
  for (auto& c : clips_)
    if (c.name == name) return &c;
  return nullptr;
}

bool ClipPlayer::play(const std::string& name) {
  if (isPlaying(name)) return true;
  for (std::size_t i = 0; i < clips_.size(); ++i)
    if (clips_[i].name == name) {
      current_ = static_cast<int>(i);
      elapsed_ = 0.0;
      fresh_ = true;
      keepSpeed();
      return true;
    }
  return false;
}

bool ClipPlayer::isPlaying(const std::string& name) const { return current_ >= 0 && clips_[current_].name == name; }

void ClipPlayer::setSpeed(const std::string& name, float speed) {
  speeds_[name] = std::max(0.0f, speed);
  keepSpeed();
}

float ClipPlayer::speed(const std::string& name) const {
  auto it = speeds_.find(name);
  if (it != speeds_.end()) return it->second;
  const Clip* c = find(name);
  return c ? c->speed : 1.0f;
}

ClipPlayer::Passed ClipPlayer::advance(double dt, GameObject& root) {
  if (current_ < 0) return {};
  const Clip& clip = clips_[current_];
  const double step = dt * currentSpeed_;
  if (step <= 0.0) return {};  // stopped time (time scale 0 or speed 0) moves nothing and fires nothing
  const double from = elapsed_;
  double to = from + step;
  const bool ends = clip.wrap == WrapMode::Once || clip.wrap == WrapMode::Clamp || clip.length <= 0.0;
  if (ends) to = std::min(to, clip.length);
  if (to == from && !fresh_) return {};
  const bool inclusive = fresh_;
  elapsed_ = to;
  fresh_ = false;
  // Pose first: an event at the end of a clip sees the final pose.
  const std::uint64_t stamp = root.subtreeChanges();
  if (targetsClip_ != current_ || targetsRoot_ != &root || targetsStamp_ != stamp || targets_.empty()) {
    clip.resolve(root, targets_);
    targetsClip_ = current_;
    targetsRoot_ = &root;
    targetsStamp_ = stamp;
  }
  clip.apply(targets_, clip.sampleTime(to));
  const bool finished = to >= clip.length && (clip.wrap == WrapMode::Once || clip.length <= 0.0);
  if (finished) current_ = -1;
  return {&clip, from, to, inclusive};
}

}  // namespace engine
