/*
 * Gathers a view's light and fog values into one plain struct, then uploads them to a shader
 * program. The struct keeps no pointer to the camera or the light, so it must be built again when
 * they change.
 */
#include "engine/render/lighting.h"

#include <glm/gtc/type_ptr.hpp>

#include "engine/core/transform.h"
#include "engine/render/camera.h"
#include "engine/render/directional_light.h"
#include "engine/render/gl.h"

namespace engine::render {

SceneLighting SceneLighting::of(const Camera& cam, const DirectionalLight* light) {
  SceneLighting s;
  // Negated because shading needs the direction towards the light. The fallback only gives a
  // direction: without a light, lightColor stays black and both ambients stay white.
  s.toLight = light ? -light->transform().forward() : glm::normalize(glm::vec3(0.3f, 1.0f, -0.5f));
  if (light) {
    s.lightColor = glm::vec3(light->color) * light->intensity;
    s.skyAmbient = glm::vec3(light->ambient);
    // A ground colour left transparent keeps the old even ambient.
    s.groundAmbient = light->groundAmbient.a > 0.0f ? glm::vec3(light->groundAmbient) : s.skyAmbient;
  }
  s.fogColor = glm::vec3(cam.fogColor);
  s.fogRange = {cam.fogStart, cam.fogEnd};
  s.fog = cam.fog;
  return s;
}

// The program must already be current, since glUniform calls write to the current one. Names it
// lacks give location -1, which GL ignores.
void SceneLighting::apply(unsigned program, const glm::vec3& camPos) const {
  const auto u = [program](const char* name) { return glGetUniformLocation(program, name); };
  glUniform3fv(u("uLightDir"), 1, glm::value_ptr(toLight));
  glUniform3fv(u("uLightColor"), 1, glm::value_ptr(lightColor));
  glUniform3fv(u("uAmbient"), 1, glm::value_ptr(skyAmbient));
  glUniform3fv(u("uGroundAmbient"), 1, glm::value_ptr(groundAmbient));
  glUniform3fv(u("uFogColor"), 1, glm::value_ptr(fogColor));
  glUniform2fv(u("uFogRange"), 1, glm::value_ptr(fogRange));
  glUniform1i(u("uFogOn"), fog ? 1 : 0);
  glUniform3fv(u("uCamPos"), 1, glm::value_ptr(camPos));
}

}  // namespace engine::render
