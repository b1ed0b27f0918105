#pragma once
#include <algorithm>
#include <string>
#include <vector>

#include "engine/anim/clip_player.h"
#include "engine/core/behaviour.h"
#include "engine/core/json_value.h"
#include "engine/core/sight.h"

namespace engine {

// A state machine of clips moved by named triggers ("idle", "Walk").
//   states:      [{"name": "idle", "clip": "Idle"}, {"name": "Walk", "clip": "Walk"}]  ("clip" optional)
//   transitions: [{"from": "idle", "trigger": "Walk", "to": "Walk"}]  ("from": "*" leaves any state)
// A trigger stays set until a transition takes it. Disabled, the animator holds its pose and ignores
// triggers; enabled again, it goes on from the state it was in.
class Animator : public Behaviour {
 public:
  JsonValue clips = JsonValue::array();  // format: parseClips in clip.h
  JsonValue states = JsonValue::array();
  JsonValue transitions = JsonValue::array();
  std::string defaultState;  // "" starts in the first state
  float speed = 1.0f;
  // True for limbs and other parts whose pose the game never reads: while no camera may see the sphere
  // of `cullRadius` metres round the object, clip time and events go on but the pose waits.
  bool cullWhenUnseen = false;
  float cullRadius = 2.0f;

  void setTrigger(const std::string& name);
  void resetTrigger(const std::string& name) { std::erase(triggers_, name); }
  bool triggerSet(const std::string& name) const {
    return std::find(triggers_.begin(), triggers_.end(), name) != triggers_.end();
  }
  const std::string& currentState() const { return state_; }
  bool isPlaying(const std::string& clip) const { return player_.isPlaying(clip); }

  void onEnabled() override;
  void lateUpdate() override;

 private:
  void enter(const std::string& state);
  std::string clipOf(const std::string& state) const;

  ClipPlayer player_;
  Sight* sight_ = nullptr;
  SightCheck sightCheck_;
  bool seen();
  std::string state_;
  // A few names at most; a list keeps its room, so setting a trigger again and again allocates nothing.
  std::vector<std::string> triggers_;
};

}  // namespace engine
