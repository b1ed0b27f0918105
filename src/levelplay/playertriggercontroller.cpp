#include "levelplay/playertriggercontroller.h"

#include "engine/core/world.h"
#include "engine/physics/rigid_body.h"

namespace levelplay {

void playertriggercontroller::onTriggerEnter(const engine::ContactInfo& contact) {
  if (!contact.other || !contact.other->compareTag("cube")) return;
  world().log().write("enter");
  check = true;
}

void playertriggercontroller::onTriggerLeave(const engine::ContactInfo&) { world().log().write("exit"); }

void playertriggercontroller::update() {
  if (!check) return;
  auto* body = targert ? targert->getBehaviour<engine::RigidBody>() : nullptr;
  if (!body) {
    // Said once: the push would otherwise fail, and be logged, every frame for the rest of the level.
    if (!reportedNoBody_)
      world().log().write("playertriggercontroller on " + gameObject().path() + ": targert has no rigid body");
    reportedNoBody_ = true;
    return;
  }
  body->addImpulse(transform().forward() * force);
  world().log().write("Adding Force");
}

}  // namespace levelplay
