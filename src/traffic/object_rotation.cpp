/*
 * Applies one frame's spin to the object's local rotation, reusing a cached quaternion per axis
 * while the angle stays the same.
 */
#include "traffic/object_rotation.h"

#include "engine/core/math.h"
#include "engine/core/world.h"

namespace traffic {

const glm::quat& ObjectRotation::turn(int axis, float angle) {
  Turn& t = turns_[axis];
  if (!t.made || t.angle != angle) {
    glm::vec3 degrees{0.0f};
    degrees[axis] = angle;
    t = {true, angle, engine::math::fromEuler(degrees)};
  }
  return t.rotation;
}

void ObjectRotation::update() {
  const float angle = speed * static_cast<float>(world().time().delta);
  // Turned axis by axis as Transform::rotate would, each turn normalized, and stamped as moved once.
  const bool on[3] = {x, y, z};
  engine::Transform& self = transform();
  glm::quat rotation = self.localRotation();
  int last = -1;
  for (int i = 0; i < 3; ++i) {
    if (!on[i]) continue;
    // Each turn waits until the next switched-on axis is found: with x and z on, X is multiplied
    // in here and Z after the loop, in one write.
    if (last >= 0) rotation = glm::normalize(rotation * turn(last, angle));
    last = i;
  }
  if (last >= 0) self.setLocalRotation(rotation * turn(last, angle));
}

}  // namespace traffic
