/*
 * Draws the sky in two halves that share only a FramePacket::Sky. `describe` turns camera and
 * light settings into plain values and makes no GL call; `draw` later copies those values into
 * uniforms and shades one triangle. `create` must run before `draw` with the GL context current,
 * and `destroy` before the context goes.
 */
#include "engine/render/sky_pass.h"

#include <cmath>
#include <glm/gtc/type_ptr.hpp>

#include "engine/render/camera.h"
#include "engine/render/gl.h"
#include "engine/render/lighting.h"
#include "engine/render/shader_program.h"

namespace engine::render {

namespace {

// One triangle that covers the screen, at the far plane. On the far plane the world point is an affine
// function of the screen point, so it interpolates correctly and the fragment gets its view direction.
const char* kSkyVertex = R"(#version 300 es
uniform mat4 uInvVp;
out vec3 vFar;
void main() {
  vec2 p = vec2(float((gl_VertexID << 1) & 2), float(gl_VertexID & 2)) * 2.0 - 1.0;
  vec4 w = uInvVp * vec4(p, 1.0, 1.0);
  vFar = w.xyz / w.w;
  gl_Position = vec4(p, 1.0, 1.0);
}
)";

// The square root makes the gradient climb fast near the horizon: a direction with d.y = 0.25 is
// already halfway to the zenith colour, and anything below the horizon keeps the horizon colour.
// The disc is full where the cosine reaches uSunCos and fades out over the 0.0004 below it. uToSun
// must have unit length for `s` to be a cosine.
const char* kSkyFragment = R"(#version 300 es
precision highp float;
in vec3 vFar;
uniform vec3 uCamPos;
uniform vec3 uZenith;
uniform vec3 uHorizon;
uniform vec3 uToSun;
uniform vec3 uSunColor;
uniform float uSunCos;
uniform float uSunGlow;
out vec4 fragColor;
void main() {
  vec3 d = normalize(vFar - uCamPos);
  vec3 c = mix(uHorizon, uZenith, sqrt(clamp(d.y, 0.0, 1.0)));
  float s = max(dot(d, uToSun), 0.0);
  c += uSunColor * (uSunGlow * pow(s, 24.0) + smoothstep(uSunCos - 0.0004, uSunCos, s));
  fragColor = vec4(c, 1.0);
}
)";

}  // namespace

void SkyPass::create(Log& log) {
  program_ = linkProgram(kSkyVertex, kSkyFragment, log);
  const auto u = [this](const char* n) { return glGetUniformLocation(program_, n); };
  invVp_ = u("uInvVp");
  camPos_ = u("uCamPos");
  zenith_ = u("uZenith");
  horizon_ = u("uHorizon");
  toSun_ = u("uToSun");
  sunColor_ = u("uSunColor");
  sunCos_ = u("uSunCos");
  sunGlow_ = u("uSunGlow");
  glGenVertexArrays(1, &vao_);
}

// Zeroing the ids makes `draw` a no-op until `create` runs again, and makes a second call
// harmless.
void SkyPass::destroy() {
  if (program_) glDeleteProgram(program_);
  if (vao_) glDeleteVertexArrays(1, &vao_);
  program_ = vao_ = 0;
}

bool SkyPass::describe(const Camera& cam, const glm::mat4& viewProjection, const glm::vec3& camPos,
                       const SceneLighting& light, FramePacket::Sky& out) {
  // On false `out` is left untouched, so the caller must not use it.
  if (cam.horizonColor.a <= 0.0f) return false;
  out.inverseViewProjection = glm::inverse(viewProjection);
  out.camPos = camPos;
  out.zenith = glm::vec3(cam.backgroundColor);
  out.horizon = glm::vec3(cam.horizonColor);
  out.toSun = light.toLight;
  out.sunColor = light.lightColor;
  // A sun of size 0 puts the disc past every direction (cos > 1).
  out.sunCos = cam.sunSize > 0.0f ? std::cos(glm::radians(cam.sunSize)) : 2.0f;
  // The glow does not depend on the disc: with size 0 it still shows unless it is 0 too.
  out.sunGlow = cam.sunGlow;
  return true;
}

void SkyPass::draw(const FramePacket::Sky& sky) {
  if (!program_) return;
  glUseProgram(program_);
  glUniformMatrix4fv(invVp_, 1, GL_FALSE, glm::value_ptr(sky.inverseViewProjection));
  glUniform3fv(camPos_, 1, glm::value_ptr(sky.camPos));
  glUniform3fv(zenith_, 1, glm::value_ptr(sky.zenith));
  glUniform3fv(horizon_, 1, glm::value_ptr(sky.horizon));
  glUniform3fv(toSun_, 1, glm::value_ptr(sky.toSun));
  glUniform3fv(sunColor_, 1, glm::value_ptr(sky.sunColor));
  glUniform1f(sunCos_, sky.sunCos);
  glUniform1f(sunGlow_, sky.sunGlow);
  glDisable(GL_CULL_FACE);
  glDisable(GL_BLEND);
  // The sky tests depth but must not write it. Depth writes and face culling are switched back on
  // below, while blending stays off for whatever draws next.
  glDepthMask(GL_FALSE);
  glBindVertexArray(vao_);
  // No vertex buffer is read: ids 0, 1 and 2 become the corners (-1,-1), (3,-1) and (-1,3), which
  // enclose the whole screen.
  glDrawArrays(GL_TRIANGLES, 0, 3);
  glBindVertexArray(0);
  glDepthMask(GL_TRUE);
  glEnable(GL_CULL_FACE);
}

}  // namespace engine::render
