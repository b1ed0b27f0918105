#pragma once
#include "engine/physics/collider.h"

namespace engine {

class CapsuleCollider : public Collider {
 public:
  Setting<float> radius{this, 0.5f};
  Setting<float> height{this, 2.0f};  // end to end, caps included
  Setting<int> direction{this, 1};    // axis of the capsule: 0 X, 1 Y, 2 Z

  ShapeParams shapeParams() const override { return {radius, height, static_cast<float>(direction.get()), 0.0f}; }
  std::unique_ptr<btCollisionShape> makeShape(const glm::vec3& scale) const override;
};

}  // namespace engine
