/*
 * Places a sprite's unit quad in the world and derives its bounds from the same matrix, so culling
 * and drawing agree.
 */
#include "engine/render/sprite_renderer.h"

#include <glm/gtc/matrix_transform.hpp>

#include "engine/core/transform.h"
#include "engine/render/mesh_renderer.h"

namespace engine::render {

glm::mat4 SpriteRenderer::quadMatrix() const {
  return glm::scale(transform().drawnToWorld(), glm::vec3(size.x, size.y, 1.0f));
}

void SpriteRenderer::worldBounds(glm::vec3& min, glm::vec3& max) const {
  // A sprite of size 4 by 2 spans ±2 by ±1 before the object's own transform.
  transformBounds(quadMatrix(), {-0.5f, -0.5f, 0.0f}, {0.5f, 0.5f, 0.0f}, min, max);
}

}  // namespace engine::render
