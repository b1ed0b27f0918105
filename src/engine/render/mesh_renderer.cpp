/*
 * Computes the world-space box of a primitive mesh from its local bounds and drawn pose.
 */
#include "engine/render/mesh_renderer.h"

#include "engine/core/transform.h"
#include "engine/render/primitive_mesh.h"

namespace engine::render {

// Transforms all eight corners, since under rotation any of them can be the extreme one. The bits
// of i choose the corner: 5 takes max x, min y, max z.
void transformBounds(const glm::mat4& m, glm::vec3 lmin, glm::vec3 lmax, glm::vec3& min, glm::vec3& max) {
  min = glm::vec3(1e30f);
  max = glm::vec3(-1e30f);
  for (int i = 0; i < 8; ++i) {
    const glm::vec3 c{i & 1 ? lmax.x : lmin.x, i & 2 ? lmax.y : lmin.y, i & 4 ? lmax.z : lmin.z};
    const glm::vec3 w = glm::vec3(m * glm::vec4(c, 1.0f));
    min = glm::min(min, w);
    max = glm::max(max, w);
  }
}

void MeshRenderer::worldBounds(glm::vec3& min, glm::vec3& max) const {
  glm::vec3 lmin, lmax;
  primitiveBounds(mesh, lmin, lmax);
  transformBounds(transform().drawnToWorld(), lmin, lmax, min, max);
}

}  // namespace engine::render
