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
  unposedClip_ = -1;  // the clips it named are gone
  current_ = -1;
  for (std::size_t i = 0; i < clips_.size(); ++i)
    if (clips_[i].name == playing) current_ = static_cast<int>(i);
  keepCurrent();
  return errors;
}

void ClipPlayer::keepCurrent() {
  if (current_ < 0) return;
  const Clip& clip = clips_[current_];
  currentSpeed_ = speed(clip.name);
  currentLength_ = clip.length;
  currentEnds_ = clip.wrap == WrapMode::Once || clip.wrap == WrapMode::Clamp || clip.length <= 0.0;
  currentFinishes_ = clip.wrap == WrapMode::Once || clip.length <= 0.0;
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
      keepCurrent();
      return true;
    }
  return false;
}

bool ClipPlayer::isPlaying(const std::string& name) const { return current_ >= 0 && clips_[current_].name == name; }

void ClipPlayer::setSpeed(const std::string& name, float speed) {
  speeds_[name] = std::max(0.0f, speed);
  keepCurrent();
}

float ClipPlayer::speed(const std::string& name) const {
  auto it = speeds_.find(name);
  if (it != speeds_.end()) return it->second;
  const Clip* c = find(name);
  return c ? c->speed : 1.0f;
}

void ClipPlayer::applyPose(int clip, double at, GameObject& root) {
  const std::uint64_t stamp = root.subtreeChanges();
  if (targetsClip_ != clip || targetsRoot_ != &root || targetsStamp_ != stamp || targets_.empty()) {
    clips_[clip].resolve(root, targets_);
    targetsClip_ = clip;
    targetsRoot_ = &root;
    targetsStamp_ = stamp;
  }
  clips_[clip].apply(targets_, clips_[clip].sampleTime(at));
}

ClipPlayer::Passed ClipPlayer::advance(double dt, GameObject& root, bool pose) {
  // A clip left while its pose waited ends in the pose it was left in, as if it had been seen (seldom:
  // only a clip change does it).
  if (unposedClip_ >= 0 && unposedClip_ != current_) {
    if (unposedClip_ < static_cast<int>(clips_.size())) applyPose(unposedClip_, unposedAt_, root);
    unposedClip_ = -1;
  }
  if (current_ < 0) return {};
  const double step = dt * currentSpeed_;
  const double from = elapsed_;
  double to = from + step;
  if (currentEnds_) to = std::min(to, currentLength_);
  // Stopped time (time scale 0 or speed 0) moves nothing and fires nothing; a clip held at its end neither.
  if (step <= 0.0 || (to == from && !fresh_)) {
    if (pose && unposedClip_ == current_) {
      applyPose(current_, from, root);
      unposedClip_ = -1;
    }
    return {};
  }
  const bool inclusive = fresh_;
  elapsed_ = to;
  fresh_ = false;
  const bool finished = currentFinishes_ && to >= currentLength_;
  // Pose first: an event at the end of a clip sees the final pose.
  if (pose || finished) {
    applyPose(current_, to, root);
    unposedClip_ = -1;
  } else {
    unposedClip_ = current_;
    unposedAt_ = to;
  }
  const Clip* clip = &clips_[current_];
  if (finished) current_ = -1;
  return {clip, from, to, inclusive};
}

}  // namespace engine
