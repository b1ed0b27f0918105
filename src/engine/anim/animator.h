#pragma once
#include <set>
#include <string>

#include "engine/anim/clip_player.h"
#include "engine/core/behaviour.h"
#include "engine/core/json_value.h"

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

  void setTrigger(const std::string& name);
  void resetTrigger(const std::string& name) { triggers_.erase(name); }
  bool triggerSet(const std::string& name) const { return triggers_.count(name) > 0; }
  const std::string& currentState() const { return state_; }
  bool isPlaying(const std::string& clip) const { return player_.isPlaying(clip); }

  void onEnabled() override;
  void lateUpdate() override;

 private:
  void enter(const std::string& state);
  std::string clipOf(const std::string& state) const;

  ClipPlayer player_;
  std::string state_;
  std::set<std::string> triggers_;
};

}  // namespace engine
