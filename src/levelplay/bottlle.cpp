/*
 * Gives objects tagged "bottle" a rigid body and a fixed mass when they enter the trigger.
 */
#include "levelplay/bottlle.h"

#include "engine/core/game_object.h"
#include "engine/physics/rigid_body.h"

namespace levelplay {

void bottlle::onTriggerEnter(const engine::ContactInfo& contact) {
  if (!contact.other || !contact.other->compareTag("bottle")) return;
  auto* body = contact.other->getBehaviour<engine::RigidBody>();
  // An existing body is reused, so entering again only sets the mass again.
  if (!body) body = &contact.other->addBehaviour<engine::RigidBody>();
  body->setMass(kBottleMass);
}

}  // namespace levelplay
