/*
 * Adds up frame time and destroys its own object at the limit.
 */
#include "levelplay/destroy_timer_controller.h"

#include "engine/core/world.h"

namespace levelplay {

void DestroyTimerController::update() {
  timer += static_cast<float>(world().time().delta);
  if (destroyAfter <= timer) world().destroy(gameObject());
}

}  // namespace levelplay
