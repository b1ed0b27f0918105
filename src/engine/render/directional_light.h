#pragma once
#include <glm/glm.hpp>

#include "engine/core/behaviour.h"

namespace engine::render {

// Sunlight along the object's +Z, plus the scene's ambient term. The first enabled one lights the scene.
// The ambient is a hemisphere: faces turned up get `ambient` (the sky's light), faces turned down
// `groundAmbient` (light thrown back by the ground), sides a mix, so no face in shade goes black.
class DirectionalLight : public Behaviour {
 public:
  glm::vec4 color{1.0f, 0.96f, 0.9f, 1.0f};
  float intensity = 1.0f;
  glm::vec4 ambient{0.35f, 0.38f, 0.42f, 1.0f};
  glm::vec4 groundAmbient{0.0f, 0.0f, 0.0f, 0.0f};  // alpha 0: the same as `ambient`

  // Joins and leaves the renderer's list of lights.
  void onEnabled() override;
  void onDisabled() override;
};

}  // namespace engine::render
