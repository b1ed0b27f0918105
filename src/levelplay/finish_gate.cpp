#include "levelplay/finish_gate.h"

#include "engine/core/game_object.h"
#include "engine/core/world.h"
#include "levelplay/passenger.h"

namespace levelplay {

void FinishGate::start() {
  isOpen = false;
  if (openPoint) openPoint->setActive(false);
  if (closedLook) closedLook->setActive(true);
}

void FinishGate::update() {
  if (!isOpen && allServed()) open();
}

void FinishGate::open() {
  isOpen = true;
  if (closedLook) closedLook->setActive(false);
  if (openPoint) openPoint->setActive(true);
  world().log().write("Finish open");
}

bool FinishGate::allServed() const {
  for (const engine::ObjectRef& stop : stops) {
    // A stop that is gone, or a listed object that is no stop, cannot be served: the gate stays shut
    // rather than opening on a scene fault.
    const auto* p = stop ? stop->getBehaviour<Passenger>() : nullptr;
    if (!p || !p->isReached) return false;
  }
  return true;
}

}  // namespace levelplay
