#include "traffic/object_rotation.h"

#include "engine/core/world.h"

namespace traffic {

void ObjectRotation::update() {
  const float angle = speed * static_cast<float>(world().time().delta);
  engine::Transform& self = transform();
  if (x) self.rotate({angle, 0.0f, 0.0f});
  if (y) self.rotate({0.0f, angle, 0.0f});
  if (z) self.rotate({0.0f, 0.0f, angle});
}

}  // namespace traffic
