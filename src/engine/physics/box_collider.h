/*
 * A box collider that reports its three extents as shapeParams, so a write straight to size shows
 * up when they are compared.
 */
#pragma once
#include "engine/physics/collider.h"

namespace engine {

class BoxCollider : public Collider {
 public:
  Setting<glm::vec3> size{this, glm::vec3(1.0f)};  // full extents in local units

  void setSize(const glm::vec3& s);
  ShapeParams shapeParams() const override { return {size.get().x, size.get().y, size.get().z, 0.0f}; }
  std::unique_ptr<btCollisionShape> makeShape(const glm::vec3& scale) const override;
};

}  // namespace engine
