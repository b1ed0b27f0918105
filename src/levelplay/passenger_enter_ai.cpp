#include "levelplay/passenger_enter_ai.h"

#include "engine/core/world.h"
#include "levelplay/hud_camera_script.h"
#include "levelplay/walker_motion.h"

namespace levelplay {

namespace {
constexpr float kWalkSpeed = 2.0f;
constexpr float kClipSpeed = 1.5f;
constexpr const char* kClip = "Walk";
constexpr const char* kContainerTag = "Passengers";
constexpr const char* kVehicleTag = "Vehicle";

// The waiting group this walker belongs to: its nearest ancestor tagged "Passengers". With several stops
// in a level, the first tagged object in the scene would be another stop's group.
engine::GameObject* ownContainer(engine::GameObject& walker) {
  for (engine::GameObject* p = walker.parent(); p; p = p->parent())
    if (p->compareTag(kContainerTag)) return p;
  return walker.world().findWithTag(kContainerTag);
}
}  // namespace

void PassengerEnterAI::start() {
  speed = kWalkSpeed;
  findTarget();
  engine::GameObject* container = ownContainer(gameObject());
  LevelPessenger = engine::refOf(container);
  isBusArrive = false;
  walkClip(gameObject(), kClip, kClipSpeed, false);
}

void PassengerEnterAI::findTarget() {
  engine::GameObject* found = world().findWithTag(targetTagName);
  tempObj = engine::refOf(found);
}

void PassengerEnterAI::update() {
  if (!isBusArrive) return;
  // The vehicle may have been switched on after this walker started: look again rather than never board.
  if (!tempObj) findTarget();
  if (!tempObj) return;
  walkClip(gameObject(), kClip, kClipSpeed, true);
  turnAndWalk(transform(), &tempObj->transform(), static_cast<float>(world().time().delta), speed);
}

void PassengerEnterAI::onTriggerEnter(const engine::ContactInfo& contact) {
  if (!contact.other) return;
  if (tempObj && contact.other == tempObj.get()) gameObject().setActive(false);
  if (contact.other->compareTag(kVehicleTag) && LevelPessenger) LevelPessenger->setActive(false);
}

void PassengerEnterAI::setArrayFalseExcept(engine::ObjectRef obj) {
  if (HudCameraScript::instance) HudCameraScript::instance->setArrayFalseExcept(obj);
}

}  // namespace levelplay
