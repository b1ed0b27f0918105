#pragma once
#include "engine/physics/collider.h"

namespace engine {

class SphereCollider : public Collider {
 public:
  Setting<float> radius{this, 0.5f};

  void setRadius(float r);
  ShapeParams shapeParams() const override { return {radius, 0.0f, 0.0f, 0.0f}; }
  // Scaled by the largest axis of the object's scale.
  std::unique_ptr<btCollisionShape> makeShape(const glm::vec3& scale) const override;
};

}  // namespace engine
