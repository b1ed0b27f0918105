/*
 * Switches a football's body from kinematic to simulated on entering the trigger.
 */
#include "levelplay/items.h"

#include "engine/core/game_object.h"
#include "engine/physics/rigid_body.h"

namespace levelplay {

void items::onTriggerEnter(const engine::ContactInfo& contact) {
  if (!contact.other || !contact.other->compareTag("football")) return;
  const auto* own = gameObject().getBehaviour<engine::RigidBody>();
  // The Player tag is enough without a body; any other object needs a non-kinematic one.
  if (!gameObject().compareTag("Player") && !(own && !own->isKinematic)) return;
  if (auto* ball = contact.other->getBehaviour<engine::RigidBody>()) ball->setKinematic(false);
}

}  // namespace levelplay
