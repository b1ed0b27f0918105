#pragma once
#include <vector>

#include "engine/physics/collider.h"

namespace engine {

// A static triangle mesh (roads, kerbs, buildings). It cannot belong to a dynamic body.
class MeshCollider : public Collider {
 public:
  Setting<std::vector<glm::vec3>> vertices{this, {}};
  Setting<std::vector<int>> indices{this, {}};  // three per triangle

  void setMesh(std::vector<glm::vec3> v, std::vector<int> i);
  ShapeParams shapeParams() const override {
    return {static_cast<float>(vertices->size()), static_cast<float>(indices->size()), 0.0f, 0.0f};
  }
  std::unique_ptr<btCollisionShape> makeShape(const glm::vec3& scale) const override;
  bool staticOnly() const override { return true; }
};

}  // namespace engine
