/*
 * Builds Bullet's sphere from the radius and the object's scale.
 */
#include "engine/physics/sphere_collider.h"

#include <BulletCollision/CollisionShapes/btSphereShape.h>

namespace engine {

void SphereCollider::setRadius(float r) {
  radius = r;
  settingsChanged();
}

std::unique_ptr<btCollisionShape> SphereCollider::makeShape(const glm::vec3& scale) const {
  // Mirrored axes count by size: radius 0.5 at scale (1, -3, 2) gives 1.5.
  const glm::vec3 s = glm::abs(scale);
  return std::make_unique<btSphereShape>(radius * glm::max(s.x, glm::max(s.y, s.z)));
}

}  // namespace engine
