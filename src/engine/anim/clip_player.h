#pragma once
#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "engine/anim/clip.h"
#include "engine/core/json_value.h"

namespace engine {

// Plays one clip at a time from a clip list, at a speed per clip. Shared by Animation and Animator.
class ClipPlayer {
 public:
  // The span of clip time an advance passed: (from, to], or [from, to] when `inclusive` (nothing of the
  // clip had been passed yet). `clip` is null when nothing was passed.
  struct Passed {
    const Clip* clip = nullptr;
    double from = 0.0, to = 0.0;
    bool inclusive = false;
  };

  // Replaces the clips when `data` differs from what was loaded; returns the parse errors.
  std::vector<std::string> load(const nlohmann::json& data);
  const Clip* find(const std::string& name) const;
  const std::vector<Clip>& clips() const { return clips_; }

  // Starts `name` from its beginning, stopping any other; a clip already playing goes on. False if unknown.
  bool play(const std::string& name);
  void stop() { current_ = -1; }
  bool isPlaying(const std::string& name) const;
  bool isPlaying() const { return current_ >= 0; }
  const Clip* current() const { return current_ >= 0 ? &clips_[current_] : nullptr; }
  double elapsed() const { return elapsed_; }

  void setSpeed(const std::string& name, float speed);
  float speed(const std::string& name) const;

  // Moves the playing clip on by `dt` seconds × its speed, poses `root`, and returns the span passed.
  // A once clip stops when it reaches its end (keeping its last pose); a clamp clip holds there playing.
  // Without `pose` time and the span go on as ever but the pose waits: the next advance that poses, a
  // once clip's end or a change of clip brings it up to date.
  Passed advance(double dt, GameObject& root, bool pose = true);

 private:
  // What every frame's advance reads comes first: the playing clip's speed, length and how it ends are
  // kept here, so that a frame whose pose waits does not reach into the clip at all.
  int current_ = -1;
  float currentSpeed_ = 1.0f;  // speed() of the playing clip, kept so that a frame needs no lookup by name
  double currentLength_ = 0.0;
  bool currentEnds_ = false;      // it stops at its end (once) or holds there (clamp)
  bool currentFinishes_ = false;  // reaching its end stops it
  bool fresh_ = false;            // nothing of the clip has been passed yet: an event at 0 still fires
  // The pose that waits: clip `unposedClip_` at `unposedAt_` seconds (-1: none waits).
  int unposedClip_ = -1;
  double elapsed_ = 0.0;
  double unposedAt_ = 0.0;
  std::vector<Clip> clips_;
  void keepCurrent();
  void applyPose(int clip, double at, GameObject& root);
  JsonValue loaded_;
  std::map<std::string, float> speeds_;
  // The playing clip's track objects, found by path again only after the root's subtree changed.
  std::vector<GameObject*> targets_;
  const GameObject* targetsRoot_ = nullptr;
  int targetsClip_ = -1;
  std::uint64_t targetsStamp_ = 0;
};

}  // namespace engine
