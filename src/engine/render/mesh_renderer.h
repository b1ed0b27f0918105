#pragma once
#include <glm/glm.hpp>
#include <string>

#include "engine/core/behaviour.h"

namespace engine::render {

// Draws a primitive mesh ("box", "cylinder", "sphere", "capsule", "plane", "quad") lit by the
// scene's directional light, in a colour and optionally with a texture (a file under the assets).
class MeshRenderer : public Behaviour {
 public:
  std::string mesh = "box";
  glm::vec4 color{1.0f, 1.0f, 1.0f, 1.0f};
  std::string texture;  // empty: colour only
  int layer = 0;

  // Joins and leaves the renderer's list of what it draws.
  void onEnabled() override;
  void onDisabled() override;

  // The world-space box around the mesh, for taps through a camera and culling.
  void worldBounds(glm::vec3& min, glm::vec3& max) const;
};

// Axis-aligned box around a local box transformed by `m`.
void transformBounds(const glm::mat4& m, glm::vec3 lmin, glm::vec3 lmax, glm::vec3& min, glm::vec3& max);

}  // namespace engine::render
