#pragma once
#include <glm/glm.hpp>

namespace engine::render {

// The six planes of a view-projection's clip volume (-w..w on each axis), pointing inwards.
struct Frustum {
  explicit Frustum(const glm::mat4& vp) {
    const glm::mat4 t = glm::transpose(vp);  // rows of vp
    for (int axis = 0; axis < 3; ++axis) {
      planes[axis * 2] = t[3] + t[axis];
      planes[axis * 2 + 1] = t[3] - t[axis];
    }
  }
  // False only when the box lies wholly outside one plane; boxes across a corner may pass, which is safe.
  bool overlaps(const glm::vec3& min, const glm::vec3& max) const {
    for (const glm::vec4& p : planes) {
      const glm::vec3 far{p.x > 0 ? max.x : min.x, p.y > 0 ? max.y : min.y, p.z > 0 ? max.z : min.z};
      if (glm::dot(glm::vec3(p), far) + p.w < 0.0f) return false;
    }
    return true;
  }
  glm::vec4 planes[6];
};

// A frustum whose planes have unit normals, so that distances to them are metres: for spheres.
struct SphereFrustum {
  explicit SphereFrustum(const glm::mat4& vp) {
    const Frustum f(vp);
    for (int i = 0; i < 6; ++i) {
      const float length = glm::length(glm::vec3(f.planes[i]));
      planes[i] = length > 0.0f ? f.planes[i] / length : glm::vec4(0.0f, 0.0f, 0.0f, 1.0f);
    }
  }
  // False only when the sphere lies wholly outside one plane.
  bool overlaps(const glm::vec3& center, float radius) const {
    for (const glm::vec4& p : planes)
      if (glm::dot(glm::vec3(p), center) + p.w < -radius) return false;
    return true;
  }
  glm::vec4 planes[6];
};

}  // namespace engine::render
