#pragma once
#include <glm/glm.hpp>
#include <string>

#include "engine/core/behaviour.h"
#include "engine/render/texture_cache.h"

namespace engine::render {

// An unlit coloured or textured rectangle in the world (HUD sprite buttons, screen-fit backdrops),
// size x by y metres in the object's XY plane, facing -Z; drawn by the cameras that see its layer,
// after the lit meshes of the same camera, in `sortingOrder`.
class SpriteRenderer : public Behaviour {
 public:
  glm::vec4 color{1.0f, 1.0f, 1.0f, 1.0f};
  std::string texture;
  glm::vec3 size{1.0f, 1.0f, 0.0f};  // z unused
  int layer = 0;
  int sortingOrder = 0;

  // Joins and leaves the renderer's list of what it draws.
  void onEnabled() override;
  void onDisabled() override;

  glm::mat4 quadMatrix() const;
  void worldBounds(glm::vec3& min, glm::vec3& max) const;

 private:
  friend class Renderer;
  TextureRef drawnTexture_;
};

}  // namespace engine::render
