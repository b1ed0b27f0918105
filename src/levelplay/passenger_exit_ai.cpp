/*
 * Walks an alighting passenger toward an object found by tag, and takes it out of play when it
 * touches an obstacle or its lifetime ends.
 */
#include "levelplay/passenger_exit_ai.h"

#include "engine/core/world.h"
#include "levelplay/walker_motion.h"

namespace levelplay {

namespace {
constexpr float kCreatedSpeed = 1.0f;
constexpr float kWalkSpeed = 2.0f;
constexpr float kClipSpeed = 1.5f;
constexpr double kLifetime = 10.0;  // game seconds from the first frame
constexpr const char* kClip = "Walk";
constexpr const char* kObstacleTag = "Hardle";
}  // namespace

void PassengerExitAI::onCreated() {
  speed = kCreatedSpeed;
  // Set on creation because start() searches by this tag, and the driver adds this behaviour
  // without filling in any fields.
  targetTagName = kObstacleTag;
}

void PassengerExitAI::start() {
  speed = kWalkSpeed;
  engine::GameObject* found = world().findWithTag(targetTagName);
  tempObj = engine::refOf(found);
  walkClip(gameObject(), kClip, kClipSpeed, true);
}

void PassengerExitAI::update() {
  // A failed search leaves no target, and the walker is still moved, with a null one.
  turnAndWalk(transform(), tempObj ? &tempObj->transform() : nullptr, static_cast<float>(world().time().delta), speed);
  // One request does what asking every frame would: the earliest requested time wins.
  if (!removalRequested_) {
    removalRequested_ = true;
    world().destroy(gameObject(), kLifetime);
  }
}

void PassengerExitAI::onTriggerEnter(const engine::ContactInfo& contact) {
  // Only hides the walker; the removal requested in the first update still stands.
  if (contact.other && contact.other->compareTag(kObstacleTag)) gameObject().setActive(false);
}

}  // namespace levelplay
