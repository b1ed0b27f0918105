#pragma once
#include <glm/glm.hpp>

#include "engine/core/behaviour.h"

namespace engine::render {

// A soft patch of colour lying in the object's XZ plane: a blob shadow under a vehicle or a figure (dark,
// blended), or a glow around a marker (bright, additive). Put it on a child at ground level; it follows
// the object's pose. Drawn after the opaque meshes, depth-tested but never written, pulled toward the camera
// by a polygon offset so it never flickers against the ground it lies on.
class GroundDecal : public Behaviour {
 public:
  glm::vec3 size{1.0f, 0.0f, 1.0f};  // x by z metres; y unused
  glm::vec4 color{0.0f, 0.0f, 0.0f, 0.5f};
  bool additive = false;    // adds light (a glow) instead of darkening (a shadow)
  float softness = 1.0f;    // share of the half-size over which the edge fades: 1 from the centre out
  float squareness = 2.0f;  // 2 an ellipse; larger, a rounded rectangle
  float pulse = 0.0f;       // glows: brightness cycles per second (0: steady)
  float pulseDepth = 0.0f;  // share of the alpha that the pulse takes away at its low
  int layer = 0;

  // Joins and leaves the renderer's list of decals.
  void onEnabled() override;
  void onDisabled() override;

  // The alpha at `seconds` of real time, the pulse applied.
  float alphaAt(double seconds) const;
};

}  // namespace engine::render
