#include "levelplay/arrow.h"

#include "engine/core/world.h"

namespace levelplay {

void arrow::update() {
  if (!circle) {
    engine::GameObject* found = world().findWithTag("circle");
    circle = engine::refOf(found);
    return;  // the arrow turns from the next frame on
  }
  for (const auto& child : circle->children())
    if (child->activeInHierarchy()) transform().lookAt(child->transform().position());
}

}  // namespace levelplay
