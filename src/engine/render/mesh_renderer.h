#pragma once
#include <cstdint>
#include <glm/glm.hpp>
#include <string>

#include "engine/core/behaviour.h"
#include "engine/render/texture_cache.h"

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

 private:
  friend class Renderer;
  // What the renderer derived from the fields and the drawn pose, kept while they stay the same.
  struct DrawCache {
    std::string meshName;
    const void* gpu = nullptr;  // the renderer's uploaded mesh
    unsigned generation = 0;
    TextureRef texture;
    std::uint64_t poseStamp = ~0ull;
    glm::mat4 model{1.0f};
    glm::mat3 normal{1.0f};
    glm::vec3 min{0.0f}, max{0.0f};  // world bounds
  };
  DrawCache drawCache_;
};

// Axis-aligned box around a local box transformed by `m`.
void transformBounds(const glm::mat4& m, glm::vec3 lmin, glm::vec3 lmax, glm::vec3& min, glm::vec3& max);

}  // namespace engine::render
