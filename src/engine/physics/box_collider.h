#pragma once
#include "engine/physics/collider.h"

namespace engine {

class BoxCollider : public Collider {
 public:
  glm::vec3 size{1.0f};  // full extents in local units

  void setSize(const glm::vec3& s);
  ShapeParams shapeParams() const override { return {size.x, size.y, size.z, 0.0f}; }
  std::unique_ptr<btCollisionShape> makeShape(const glm::vec3& scale) const override;
};

}  // namespace engine
