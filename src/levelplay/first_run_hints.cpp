/*
 * Works as a small state machine that update() moves through the steps in order, one hint at a
 * time. Between hints it counts a gap and then waits for the situation the step is about; while a
 * hint is up it counts reading time and watches for the player's action. A finished hint is stored
 * as seen before step_ moves on. The same skip runs at the start and after each hint, so step_
 * then rests on an unseen step or on Done.
 */
#include "levelplay/first_run_hints.h"

#include <cmath>

#include "engine/core/game_object.h"
#include "engine/core/world.h"
#include "engine/input/player_controls.h"
#include "engine/physics/rigid_body.h"
#include "engine/physics/vehicle_controller.h"
#include "engine/prefs/preferences.h"
#include "flow/pref_keys.h"
#include "levelplay/next_goal.h"

namespace levelplay {

namespace {
constexpr const char* kVehicleTag = "Vehicle";
// How far a control must be pushed to count as the player using it.
constexpr float kPressed = 0.5f;
}  // namespace

// Done has a null key and text, so a caller has to rule it out before using the key with the
// preferences.
FirstRunHints::Hint FirstRunHints::hintOf(Step s) const {
  switch (s) {
    case Step::Steer:
      return {flow::keys::kHintSteer, "steer", &steerText};
    case Step::Brake:
      return {flow::keys::kHintBrake, "brake", &brakeText};
    case Step::Park:
      return {flow::keys::kHintPark, "park", &parkText};
    case Step::Done:
      break;
  }
  return {nullptr, "", nullptr};
}

// Without a preferences system nothing counts as seen, so the hints are still shown.
bool FirstRunHints::seen(Step s) const {
  auto* prefs = world().system<engine::Preferences>();
  return prefs && prefs->getInt(hintOf(s).key) != 0;
}

// Loops because several steps in a row may be stored: with Steer and Brake seen it stops at Park.
// Stepping by number relies on Done staying last in the enum.
void FirstRunHints::skipSeen() {
  while (step_ != Step::Done && seen(step_)) step_ = static_cast<Step>(static_cast<int>(step_) + 1);
}

void FirstRunHints::start() {
  show(false);
  skipSeen();
}

bool FirstRunHints::ready(Step s) const {
  engine::GameObject* car = world().findWithTag(kVehicleTag);
  if (!car) return false;
  switch (s) {
    case Step::Steer:
      return true;
    case Step::Brake: {
      auto* vc = car->getBehaviour<engine::VehicleController>();
      // The speed is taken without its sign, so reversing at -6 passes a threshold of 5.
      return vc && std::abs(vc->speed) >= brakeSpeed;
    }
    case Step::Park: {
      const NextGoal g = findNextGoal(world(), car->transform().position());
      if (g.kind != GoalKind::PickUp) return false;
      glm::vec3 d = g.object->transform().position() - car->transform().position();
      // Height is dropped, so only the distance along the ground is compared.
      d.y = 0.0f;
      return glm::length(d) <= parkDistance;
    }
    case Step::Done:
      break;
  }
  return false;
}

bool FirstRunHints::done(Step s) const {
  auto* controls = world().system<engine::PlayerControls>();
  const engine::VehicleControls c = controls ? controls->current() : engine::VehicleControls{};
  switch (s) {
    case Step::Steer:
      return std::abs(c.steer) >= kPressed;
    case Step::Brake:
      return c.brake >= kPressed;
    case Step::Park: {
      // Parked on a pad: the stop holds the vehicle still while its passengers walk in.
      engine::GameObject* car = world().findWithTag(kVehicleTag);
      auto* body = car ? car->getBehaviour<engine::RigidBody>() : nullptr;
      return body && body->isKinematic;
    }
    case Step::Done:
      break;
  }
  return false;
}

void FirstRunHints::show(bool on) {
  if (panel && panel->activeSelf() != on) panel->setActive(on);
}

void FirstRunHints::update() {
  if (step_ == Step::Done) return;
  // Held still (the briefing, the pause menu): no hint over it, and no time passes for one.
  const bool running = world().time().timeScale > 0.0;
  // Repeated every frame, so a hint that was up hides while time stands still and returns
  // afterwards with its timers where they were.
  show(up_ && running);
  if (!running) return;
  const double dt = world().time().delta;
  if (!up_) {
    waited_ += dt;
    // waited_ keeps growing past the gap, so once the gap is over the hint comes up in the first
    // frame its situation arises.
    if (waited_ < gapSeconds || !ready(step_)) return;
    const Hint h = hintOf(step_);
    if (label && h.text) label->text = *h.text;
    showing = h.name;
    up_ = true;
    // Cleared here so that only what the player does while the hint is up counts.
    acted_ = false;
    shownFor_ = 0.0;
    show(true);
    return;
  }
  shownFor_ += dt;
  // Latched: a short press at 0.5 s still counts when the reading time ends.
  acted_ = acted_ || done(step_);
  // With the defaults, acting at 0.5 s closes the hint at 2 s, acting at 4 s closes it at once,
  // and never acting closes it at 10 s.
  if (!(acted_ && shownFor_ >= readSeconds) && shownFor_ < maxSeconds) return;
  // Seen: stored at once (every set is committed), so it never comes back.
  if (auto* prefs = world().system<engine::Preferences>()) prefs->setInt(hintOf(step_).key, 1);
  up_ = false;
  showing.clear();
  waited_ = 0.0;
  show(false);
  step_ = static_cast<Step>(static_cast<int>(step_) + 1);
  skipSeen();
}

}  // namespace levelplay
