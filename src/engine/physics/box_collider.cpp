/*
 * Makes the Bullet box from half extents: size 2 at scale -3 gives 3, the absolute value keeping
 * mirrored objects valid.
 */
#include "engine/physics/box_collider.h"

#include <BulletCollision/CollisionShapes/btBoxShape.h>

#include "engine/physics/bullet_convert.h"

namespace engine {

void BoxCollider::setSize(const glm::vec3& s) {
  size = s;
  settingsChanged();
}

std::unique_ptr<btCollisionShape> BoxCollider::makeShape(const glm::vec3& scale) const {
  return std::make_unique<btBoxShape>(bt::toBt(glm::abs(size.get() * scale) * 0.5f));
}

}  // namespace engine
