/*
 * Turns ground decals into world-space triangles on the CPU and draws them with a shader pair of
 * its own. `build` appends one blend kind per call, so a caller runs it for the blended decals and
 * then for the additive ones to get the two adjoining ranges that `draw` expects. `create` needs a
 * current GL context and must come before `draw`; after `destroy` the program is zero and `draw`
 * returns at once.
 */
#include "engine/render/decal_pass.h"

#include <algorithm>
#include <glm/gtc/type_ptr.hpp>

#include "engine/core/transform.h"
#include "engine/render/camera.h"
#include "engine/render/frame_packet.h"
#include "engine/render/gl.h"
#include "engine/render/ground_decal.h"
#include "engine/render/lighting.h"
#include "engine/render/shader_program.h"

namespace engine::render {

namespace {

// The attribute offsets in `create` and the order of the insert in `build` must both add up to
// this count.
constexpr int kFloats = kDecalFloats;

// Positions arrive in world space, so one view-projection serves all decals. The shape is flat
// because all six vertices of a decal carry the same pair.
const char* kDecalVertex = R"(#version 300 es
layout(location = 0) in vec3 aPos;
layout(location = 1) in vec2 aCorner;
layout(location = 2) in vec4 aColor;
layout(location = 3) in vec2 aShape;
uniform mat4 uVp;
out vec2 vCorner;
out vec4 vColor;
flat out vec2 vShape;
void main() {
  vCorner = aCorner;
  vColor = aColor;
  vShape = aShape;
  gl_Position = uVp * vec4(aPos, 1.0);
}
)";

// The distance from the centre in the norm of the given power: 2 a circle, higher toward a square.
const char* kDecalFragment = R"(#version 300 es
precision mediump float;
in vec2 vCorner;
in vec4 vColor;
flat in vec2 vShape;
out vec4 fragColor;
void main() {
  vec2 a = abs(vCorner);
  float e = vShape.y;
  float n = pow(pow(a.x, e) + pow(a.y, e), 1.0 / e);
  float fade = 1.0 - smoothstep(1.0 - vShape.x, 1.0, n);
  fragColor = vec4(vColor.rgb, vColor.a * fade);
}
)";

}  // namespace

void DecalPass::create(Log& log) {
  program_ = linkProgram(kDecalVertex, kDecalFragment, log);
  vp_ = glGetUniformLocation(program_, "uVp");
  glGenVertexArrays(1, &vao_);
  glBindVertexArray(vao_);
  glGenBuffers(1, &vbo_);
  glBindBuffer(GL_ARRAY_BUFFER, vbo_);
  const GLsizei stride = kFloats * sizeof(float);
  // GL takes an offset into the bound buffer in the form of a pointer: at(5) is byte 20, where the
  // colour starts.
  const auto at = [](int floats) { return reinterpret_cast<void*>(static_cast<std::size_t>(floats) * sizeof(float)); };
  glEnableVertexAttribArray(0);
  glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, stride, at(0));
  glEnableVertexAttribArray(1);
  glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, stride, at(3));
  glEnableVertexAttribArray(2);
  glVertexAttribPointer(2, 4, GL_FLOAT, GL_FALSE, stride, at(5));
  glEnableVertexAttribArray(3);
  glVertexAttribPointer(3, 2, GL_FLOAT, GL_FALSE, stride, at(9));
  glBindVertexArray(0);
}

void DecalPass::destroy() {
  if (program_) glDeleteProgram(program_);
  if (vao_) glDeleteVertexArrays(1, &vao_);
  if (vbo_) glDeleteBuffers(1, &vbo_);
  program_ = vao_ = vbo_ = 0;
}

int DecalPass::build(const std::vector<GroundDecal*>& decals, const Camera& cam, const glm::vec3& camPos,
                     const SceneLighting& light, double seconds, bool additive, std::vector<float>& verts) {
  // Two triangles over the square from -1 to 1. The same numbers place the vertex and feed the
  // fragment shader, whose fade reaches zero at norm 1.
  static constexpr float kCorners[6][2] = {{-1, -1}, {1, -1}, {1, 1}, {-1, -1}, {1, 1}, {-1, 1}};
  const std::size_t before = verts.size();
  for (const GroundDecal* d : decals) {
    if (d->additive != additive || !d->isActiveAndEnabled() || !cam.seesLayer(d->layer)) continue;
    const glm::mat4 m = d->transform().drawnToWorld();
    const glm::vec3 centre(m[3]);
    float alpha = d->alphaAt(seconds);
    if (light.fog) {
      // The floor keeps the division valid when both fog distances are equal. With a range of 10
      // to 50 and a decal 40 away, (40 - 10) / 40 = 0.75, so a quarter of the alpha is left. The
      // distance is taken at the centre, so the whole decal fades evenly.
      const float span = std::max(light.fogRange.y - light.fogRange.x, 0.001f);
      alpha *= 1.0f - std::clamp((glm::distance(centre, camPos) - light.fogRange.x) / span, 0.0f, 1.0f);
    }
    if (alpha <= 0.0f) continue;
    const glm::vec3 halfX = glm::vec3(m[0]) * (d->size.x * 0.5f), halfZ = glm::vec3(m[2]) * (d->size.z * 0.5f);
    const float squareness = std::max(d->squareness, 1.0f);
    for (const auto& c : kCorners) {
      const glm::vec3 p = centre + halfX * c[0] + halfZ * c[1];
      // Softness stays above zero because smoothstep needs two different edges; 0.25 fades from
      // norm 0.75 out to 1.
      verts.insert(verts.end(), {p.x, p.y, p.z, c[0], c[1], d->color.r, d->color.g, d->color.b, alpha,
                                 std::clamp(d->softness, 0.001f, 1.0f), squareness});
    }
  }
  return static_cast<int>((verts.size() - before) / kFloats);
}

void DecalPass::draw(const std::vector<float>& verts, const glm::mat4& viewProjection, std::uint32_t first,
                     std::uint32_t blended, std::uint32_t added) {
  if (blended + added == 0 || !program_) return;
  glUseProgram(program_);
  glUniformMatrix4fv(vp_, 1, GL_FALSE, glm::value_ptr(viewProjection));
  glBindVertexArray(vao_);
  glBindBuffer(GL_ARRAY_BUFFER, vbo_);
  // Only this camera's slice is uploaded, so the draws below count from 0 and not from `first`.
  // With first 12, blended 6 and added 12, the copy starts at float 132 and the additive draw at
  // vertex 6.
  glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>((blended + added) * kFloats * sizeof(float)),
               verts.data() + static_cast<std::size_t>(first) * kFloats, GL_STREAM_DRAW);
  glDisable(GL_CULL_FACE);
  glEnable(GL_BLEND);
  // Decals are still depth-tested, but leave no depth behind that could reject a decal overlapping
  // them.
  glDepthMask(GL_FALSE);
  // Lying on the ground, a decal would fight it for the same depth: pull it toward the camera instead.
  glEnable(GL_POLYGON_OFFSET_FILL);
  glPolygonOffset(-0.5f, -4.0f);
  if (blended > 0) {
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    glDrawArrays(GL_TRIANGLES, 0, static_cast<GLsizei>(blended));
  }
  if (added > 0) {
    glBlendFunc(GL_SRC_ALPHA, GL_ONE);
    glDrawArrays(GL_TRIANGLES, static_cast<GLint>(blended), static_cast<GLsizei>(added));
  }
  // The offset and the other states must be put back, or the passes that follow would draw with
  // them.
  glDisable(GL_POLYGON_OFFSET_FILL);
  glBindVertexArray(0);
  glDepthMask(GL_TRUE);
  glDisable(GL_BLEND);
  glEnable(GL_CULL_FACE);
}

}  // namespace engine::render
