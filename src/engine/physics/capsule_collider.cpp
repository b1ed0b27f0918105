/*
 * Makes a capsule along the chosen axis, scaling its length by that axis and its radius by the
 * larger of the other two.
 */
#include "engine/physics/capsule_collider.h"

#include <BulletCollision/CollisionShapes/btCapsuleShape.h>

namespace engine {

std::unique_ptr<btCollisionShape> CapsuleCollider::makeShape(const glm::vec3& scale) const {
  const int axis = direction < 0 || direction > 2 ? 1 : direction;
  const glm::vec3 s = glm::abs(scale);
  const float along = s[axis];
  const float across = glm::max(s[(axis + 1) % 3], s[(axis + 2) % 3]);
  const float r = radius * across;
  // Bullet wants the length without caps: height 2 and radius 0.5 leave 1. A height below the
  // diameter gives 0, a sphere.
  const float cylinder = glm::max(0.0f, height * along - 2.0f * r);
  switch (axis) {
    case 0:
      return std::make_unique<btCapsuleShapeX>(r, cylinder);
    case 2:
      return std::make_unique<btCapsuleShapeZ>(r, cylinder);
    default:
      return std::make_unique<btCapsuleShape>(r, cylinder);
  }
}

}  // namespace engine
