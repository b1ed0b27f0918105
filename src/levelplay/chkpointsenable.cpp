#include "levelplay/chkpointsenable.h"

#include "engine/core/game_object.h"

namespace levelplay {

void chkpointsenable::onTriggerEnter(const engine::ContactInfo& contact) {
  if (!contact.other || !contact.other->compareTag("Player")) return;
  if (chkpoint) chkpoint->setActive(true);  // the last checkpoint of a chain reveals nothing
  gameObject().setActive(false);
}

}  // namespace levelplay
