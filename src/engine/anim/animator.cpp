/*
 * Runs a clip state machine: setTrigger stores names, and the late update lets the first matching
 * transition use one up, enters its target state and then advances the clip. States and
 * transitions are read from their JSON lists on each use, so nothing derived from them has to be
 * refreshed.
 */
#include "engine/anim/animator.h"

#include <nlohmann/json.hpp>

#include "engine/core/game_object.h"
#include "engine/core/world.h"

namespace engine {

void Animator::onEnabled() {
  sight_ = world().system<Sight>();
  for (auto& e : player_.load(*clips)) world().log().write("Animator on \"" + gameObject().path() + "\": " + e);
  // An animator that already has a state keeps it when enabled again; the start state is chosen
  // only once.
  if (!state_.empty()) return;
  std::string first = defaultState;
  const nlohmann::json& list = *states;
  if (first.empty() && list.is_array() && !list.empty() && list[0].is_object())
    first = list[0].value("name", std::string());
  if (!first.empty()) enter(first);
}

void Animator::setTrigger(const std::string& name) {
  if (!isActiveAndEnabled()) return;
  // A trigger set twice before it is used counts once.
  if (!triggerSet(name)) triggers_.push_back(name);
}

std::string Animator::clipOf(const std::string& state) const {
  const nlohmann::json& list = *states;
  if (!list.is_array()) return {};
  for (auto& s : list)
    if (s.is_object() && s.value("name", std::string()) == state) return s.value("clip", std::string());
  // An unknown state reads like one without a clip, so entering it plays nothing and logs nothing.
  return {};
}

void Animator::enter(const std::string& state) {
  state_ = state;
  // Stopping first makes a state that re-enters itself start its clip afresh, since play does not
  // rewind a playing clip.
  player_.stop();
  const std::string clip = clipOf(state);
  if (!clip.empty() && !player_.play(clip))
    world().log().write("Animator on \"" + gameObject().path() + "\" has no clip \"" + clip + "\"");
}

bool Animator::seen() {
  return !cullWhenUnseen ||
         sightCheck_.maySee(sight_, world().time().frame, cullRadius, [this] { return transform().position(); });
}

void Animator::lateUpdate() {
  // One transition per frame at most, the first in the list that a set trigger allows.
  if (!triggers_.empty() && transitions->is_array()) {
    for (auto& t : *transitions) {
      if (!t.is_object()) continue;
      const std::string from = t.value("from", std::string("*"));
      const std::string trigger = t.value("trigger", std::string());
      if ((from == "*" || from == state_) && triggerSet(trigger)) {
        // Only the trigger used is cleared. With two set, the other waits for a later frame and is
        // tested against the new state.
        resetTrigger(trigger);
        enter(t.value("to", std::string()));
        break;
      }
    }
  }
  // Comes after the transition, so a newly entered clip already moves in this frame.
  player_.advance(world().time().delta * speed, gameObject(), seen());
}

}  // namespace engine
