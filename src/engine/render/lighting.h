#pragma once
#include <glm/glm.hpp>

namespace engine::render {

class Camera;
class DirectionalLight;

// What lights a camera's view: the sun, the hemisphere's sky and ground terms, and the camera's fog.
// Shared by the lit meshes and the sky, so both agree on where the sun is.
struct SceneLighting {
  glm::vec3 toLight{0.0f, 1.0f, 0.0f};
  glm::vec3 lightColor{0.0f};
  glm::vec3 skyAmbient{1.0f};
  glm::vec3 groundAmbient{1.0f};
  glm::vec3 fogColor{0.0f};
  glm::vec2 fogRange{0.0f};
  bool fog = false;

  // Without a light the view is lit evenly, as unlit colours.
  static SceneLighting of(const Camera& cam, const DirectionalLight* light);
  // Sets the lit program's uniforms (uLightDir, uLightColor, uAmbient, uGroundAmbient, uFog*, uCamPos).
  void apply(unsigned program, const glm::vec3& camPos) const;
};

}  // namespace engine::render
