/*
 * Looks for "EndPoint" anew every frame; with none found the arrow is not turned.
 */
#include "levelplay/arrow1.h"

#include "engine/core/world.h"

namespace levelplay {

void arrow1::update() {
  engine::GameObject* found = world().findWithTag("EndPoint");
  finishpoint = engine::refOf(found);
  if (found) transform().lookAt(found->transform().position());
}

}  // namespace levelplay
