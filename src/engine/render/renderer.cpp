// Long on purpose: the frame's GL passes in the order they draw, over the renderer's shared GL state;
// shaders, meshes, textures, decals and lighting live in their own files.
#include "engine/render/renderer.h"

#include <algorithm>
#include <glm/gtc/type_ptr.hpp>

#include "engine/core/debug_draw.h"
#include "engine/core/game_object.h"
#include "engine/core/world.h"
#include "engine/render/camera.h"
#include "engine/render/directional_light.h"
#include "engine/render/frustum.h"
#include "engine/render/gl.h"
#include "engine/render/lighting.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/particle_effect.h"
#include "engine/render/primitive_mesh.h"
#include "engine/render/shader_program.h"
#include "engine/render/sprite_renderer.h"
#include "engine/render/window.h"

namespace engine::render {

namespace {

// Image files keep their top row first, as the widgets draw them; mesh UVs count v from the bottom, so the
// shaders turn v round.
// Drawn instanced: each mesh's matrices and colour come per instance.
const char* kLitVertex = R"(#version 300 es
layout(location = 0) in vec3 aPos;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec2 aUv;
layout(location = 3) in mat4 aMvp;
layout(location = 7) in mat4 aModel;
layout(location = 11) in mat3 aNormalMat;
layout(location = 14) in vec4 aColor;
out vec3 vNormal;
out vec3 vWorld;
out vec2 vUv;
flat out vec4 vColor;
void main() {
  vNormal = aNormalMat * aNormal;
  vWorld = (aModel * vec4(aPos, 1.0)).xyz;
  vUv = vec2(aUv.x, 1.0 - aUv.y);
  vColor = aColor;
  gl_Position = aMvp * vec4(aPos, 1.0);
}
)";

// Lambert plus a hemisphere ambient (sky above, ground below), then linear distance fog.
const char* kLitFragment = R"(#version 300 es
precision mediump float;
in vec3 vNormal;
in vec3 vWorld;
in vec2 vUv;
flat in vec4 vColor;
uniform sampler2D uTex;
uniform bool uHasTex;
uniform vec3 uLightDir;
uniform vec3 uLightColor;
uniform vec3 uAmbient;
uniform vec3 uGroundAmbient;
uniform vec3 uFogColor;
uniform vec2 uFogRange;
uniform bool uFogOn;
uniform vec3 uCamPos;
out vec4 fragColor;
void main() {
  vec4 base = vColor;
  if (uHasTex) base *= texture(uTex, vUv);
  float diffuse = max(dot(normalize(vNormal), uLightDir), 0.0);
  vec3 ambient = mix(uGroundAmbient, uAmbient, normalize(vNormal).y * 0.5 + 0.5);
  vec3 lit = base.rgb * (ambient + uLightColor * diffuse);
  if (uFogOn) {
    float f = clamp((distance(vWorld, uCamPos) - uFogRange.x) / max(uFogRange.y - uFogRange.x, 0.001), 0.0, 1.0);
    lit = mix(lit, uFogColor, f);
  }
  fragColor = vec4(lit, base.a);
}
)";

const char* kUnlitVertex = R"(#version 300 es
layout(location = 0) in vec3 aPos;
layout(location = 2) in vec2 aUv;
uniform mat4 uMvp;
out vec2 vUv;
void main() {
  vUv = vec2(aUv.x, 1.0 - aUv.y);
  gl_Position = uMvp * vec4(aPos, 1.0);
}
)";

const char* kUnlitFragment = R"(#version 300 es
precision mediump float;
in vec2 vUv;
uniform vec4 uColor;
uniform sampler2D uTex;
uniform bool uHasTex;
out vec4 fragColor;
void main() {
  vec4 c = uColor;
  if (uHasTex) c *= texture(uTex, vUv);
  fragColor = c;
}
)";

// Camera-facing quads built on the CPU: world position, corner uv, colour. The corner uv gives a soft round dot.
const char* kParticleVertex = R"(#version 300 es
layout(location = 0) in vec3 aPos;
layout(location = 1) in vec2 aUv;
layout(location = 2) in vec4 aColor;
uniform mat4 uVp;
out vec2 vUv;
out vec4 vColor;
void main() {
  vUv = aUv;
  vColor = aColor;
  gl_Position = uVp * vec4(aPos, 1.0);
}
)";

const char* kParticleFragment = R"(#version 300 es
precision mediump float;
in vec2 vUv;
in vec4 vColor;
out vec4 fragColor;
void main() {
  float r = length(vUv - vec2(0.5)) * 2.0;
  fragColor = vec4(vColor.rgb, vColor.a * clamp(1.0 - r, 0.0, 1.0) * 1.5);
}
)";

constexpr int kParticleFloats = 9;                // per vertex: position 3, uv 2, colour 4
constexpr int kInstanceFloats = 16 + 16 + 9 + 4;  // mvp, model, normal matrix, colour
constexpr GLuint kInstanceMvp = 3, kInstanceModel = 7, kInstanceNormal = 11, kInstanceColor = 14;

void append(std::vector<float>& out, const float* values, int n) { out.insert(out.end(), values, values + n); }

// Axis-aligned box around what an effect has flying, its largest quad included.
void particleBounds(const ParticleEffect& e, glm::vec3& min, glm::vec3& max) {
  min = glm::vec3(1e30f);
  max = glm::vec3(-1e30f);
  float half = 0.0f;
  for (const auto& p : e.particles()) {
    min = glm::min(min, p.position);
    max = glm::max(max, p.position);
    half = std::max(half, e.sizeOf(p) * 0.5f);
  }
  min -= glm::vec3(half);
  max += glm::vec3(half);
}

template <class T>
void eraseFrom(std::vector<T*>& list, T* item) {
  const auto it = std::find(list.begin(), list.end(), item);
  if (it != list.end()) list.erase(it);
}

}  // namespace

Renderer::Renderer(Window& window, std::string assetsDir) : window_(window), textures_(std::move(assetsDir)) {
  window_.onRestoreGl([this] { restoreGl(); });
}

Renderer::~Renderer() { destroyGl(); }

void Renderer::leave(MeshRenderer& m) { eraseFrom(meshRenderers_, &m); }
void Renderer::leave(SpriteRenderer& s) { eraseFrom(sprites_, &s); }
void Renderer::leave(ParticleEffect& e) { eraseFrom(effects_, &e); }
void Renderer::leave(DirectionalLight& l) { eraseFrom(lights_, &l); }

void Renderer::createGl(Log& log) {
  auto locate = [](Program& p) {
    const auto u = [&](const char* n) { return glGetUniformLocation(p.id, n); };
    p.mvp = u("uMvp");
    p.model = u("uModel");
    p.normalMat = u("uNormalMat");
    p.color = u("uColor");
    p.tex = u("uTex");
    p.hasTex = u("uHasTex");
  };
  lit_.id = linkProgram(kLitVertex, kLitFragment, log);
  unlit_.id = linkProgram(kUnlitVertex, kUnlitFragment, log);
  locate(lit_);
  locate(unlit_);
  particleProgram_ = linkProgram(kParticleVertex, kParticleFragment, log);
  particleVp_ = glGetUniformLocation(particleProgram_, "uVp");
  glGenVertexArrays(1, &particleVao_);
  glBindVertexArray(particleVao_);
  glGenBuffers(1, &particleVbo_);
  glBindBuffer(GL_ARRAY_BUFFER, particleVbo_);
  const GLsizei stride = kParticleFloats * sizeof(float);
  glEnableVertexAttribArray(0);
  glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, stride, nullptr);
  glEnableVertexAttribArray(1);
  glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(3 * sizeof(float)));
  glEnableVertexAttribArray(2);
  glVertexAttribPointer(2, 4, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(5 * sizeof(float)));
  glGenBuffers(1, &instanceVbo_);
  glBindVertexArray(0);
  sky_.create(log);
  decals_.create(log);
}

void Renderer::destroyGl() {
  for (auto& [name, m] : meshes_) {
    glDeleteVertexArrays(1, &m.vao);
    glDeleteBuffers(1, &m.vbo);
    glDeleteBuffers(1, &m.ibo);
  }
  meshes_.clear();
  quad_ = nullptr;
  ++generation_;
  textures_.clear();
  if (instanceVbo_) glDeleteBuffers(1, &instanceVbo_);
  instanceVbo_ = 0;
  if (lit_.id) glDeleteProgram(lit_.id);
  if (unlit_.id) glDeleteProgram(unlit_.id);
  if (lineVao_) glDeleteVertexArrays(1, &lineVao_);
  if (lineVbo_) glDeleteBuffers(1, &lineVbo_);
  lineVao_ = lineVbo_ = 0;
  if (particleProgram_) glDeleteProgram(particleProgram_);
  if (particleVao_) glDeleteVertexArrays(1, &particleVao_);
  if (particleVbo_) glDeleteBuffers(1, &particleVbo_);
  particleProgram_ = particleVao_ = particleVbo_ = 0;
  lit_ = {};
  unlit_ = {};
  sky_.destroy();
  decals_.destroy();
}

void Renderer::restoreGl() {
  destroyGl();  // the next frame builds everything again
}

const Renderer::GpuMesh& Renderer::mesh(const std::string& name) {
  auto it = meshes_.find(name);
  if (it != meshes_.end()) return it->second;
  const MeshData d = makePrimitive(isPrimitive(name) ? name : "box");
  GpuMesh& m = meshes_[name];
  glGenVertexArrays(1, &m.vao);
  glBindVertexArray(m.vao);
  glGenBuffers(1, &m.vbo);
  glBindBuffer(GL_ARRAY_BUFFER, m.vbo);
  glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(d.vertices.size() * sizeof(Vertex)), d.vertices.data(),
               GL_STATIC_DRAW);
  glGenBuffers(1, &m.ibo);
  glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, m.ibo);
  glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(d.indices.size() * sizeof(std::uint32_t)),
               d.indices.data(), GL_STATIC_DRAW);
  glEnableVertexAttribArray(0);
  glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, sizeof(Vertex), reinterpret_cast<void*>(offsetof(Vertex, position)));
  glEnableVertexAttribArray(1);
  glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, sizeof(Vertex), reinterpret_cast<void*>(offsetof(Vertex, normal)));
  glEnableVertexAttribArray(2);
  glVertexAttribPointer(2, 2, GL_FLOAT, GL_FALSE, sizeof(Vertex), reinterpret_cast<void*>(offsetof(Vertex, uv)));
  for (GLuint a = kInstanceMvp; a <= kInstanceColor; ++a) {
    glEnableVertexAttribArray(a);
    glVertexAttribDivisor(a, 1);
  }
  glBindVertexArray(0);
  m.id = static_cast<int>(meshes_.size());
  m.solidBox = !isPrimitive(name) || name == "box";
  m.count = static_cast<int>(d.indices.size());
  if (!d.vertices.empty()) m.min = m.max = d.vertices.front().position;
  for (const Vertex& v : d.vertices) {
    m.min = glm::min(m.min, v.position);
    m.max = glm::max(m.max, v.position);
  }
  return m;
}

void Renderer::onRender(World& world) {
  if (window_.paused()) return;
  if (!lit_.id) createGl(world.log());
  drawCalls_ = 0;
  drawBound_ = 0;
  instances_ = 0;
  hidden_ = 0;
  triangles_ = 0;
  const glm::ivec2 screen = window_.size();
  {
    DriverTime gl(world.profile());
    glDisable(GL_SCISSOR_TEST);
    glViewport(0, 0, screen.x, screen.y);
    glClearColor(0, 0, 0, 1);
    glDepthMask(GL_TRUE);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
  }
  if (camerasChanged_) {
    cameras_ = enabledCameras(world);
    camerasChanged_ = false;
  }
  // Lowest depth first, scene order among equals; depths may change while the list stands.
  for (std::size_t i = 1; i < cameras_.size(); ++i)
    for (std::size_t j = i; j > 0 && cameras_[j]->depth < cameras_[j - 1]->depth; --j)
      std::swap(cameras_[j], cameras_[j - 1]);
  gatherMeshes(world.log());
  for (Camera* cam : cameras_)
    if (cam->isActiveAndEnabled()) drawCamera(world, *cam, screen);
  DriverTime gl(world.profile());
  glDisable(GL_SCISSOR_TEST);
  glViewport(0, 0, screen.x, screen.y);
  glBindVertexArray(0);
}

void Renderer::drawCamera(World& world, Camera& cam, glm::ivec2 screen) {
  const glm::vec4 pv = cam.pixelViewport(glm::vec2(screen));
  const GLint vx = static_cast<GLint>(pv.x), vw = static_cast<GLint>(pv.z), vh = static_cast<GLint>(pv.w);
  const GLint vy = screen.y - static_cast<GLint>(pv.y) - vh;  // GL counts rows from the bottom
  if (vw <= 0 || vh <= 0) return;
  FrameProfile* profile = world.profile();
  const ClearFlags clear = parseClearFlags(cam.clearFlags);
  {
    DriverTime gl(profile);
    glViewport(vx, vy, vw, vh);
    // A camera on the whole screen needs no scissor; the software renderer sets up every triangle
    // across the screen's edge for the scissor's extra planes.
    const bool wholeScreen = vx <= 0 && vy <= 0 && vx + vw >= screen.x && vy + vh >= screen.y;
    glScissor(vx, vy, vw, vh);
    if (wholeScreen)
      glDisable(GL_SCISSOR_TEST);
    else
      glEnable(GL_SCISSOR_TEST);
    if (clear == ClearFlags::Sky) {
      glClearColor(cam.backgroundColor.r, cam.backgroundColor.g, cam.backgroundColor.b, 1.0f);
      glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    } else if (clear == ClearFlags::Depth) {
      glClear(GL_DEPTH_BUFFER_BIT);
    }
  }
  const glm::mat4 vp = cam.projectionMatrix(static_cast<float>(vw) / static_cast<float>(vh)) * cam.viewMatrix();
  const glm::vec3 camPos = cam.transform().drawnPosition();

  DirectionalLight* light = nullptr;
  for (DirectionalLight* l : lights_)
    if (l->isActiveAndEnabled()) {
      light = l;
      break;
    }
  const Frustum frustum(vp);
  drawnMeshes_.clear();
  for (std::uint32_t i = 0; i < frameMeshes_.size(); ++i) {
    const MeshEntry& e = frameMeshes_[i];
    if (!cam.seesLayer(e.layer) || !frustum.overlaps(e.min, e.max) || e.footprint < cam.minDrawSize) continue;
    drawnMeshes_.push_back({e.mesh, e.texture, i, e.renderer});
  }
  if (occlusionCulling_ && !cam.orthographic) cullHidden(cam, vp, {vw, vh});
  drawnSprites_.clear();
  for (std::uint32_t i = 0; i < sprites_.size(); ++i) {
    SpriteRenderer* sp = sprites_[i];
    if (!sp->isActiveAndEnabled() || !cam.seesLayer(sp->layer)) continue;
    glm::vec3 lo, hi;
    sp->worldBounds(lo, hi);
    if (frustum.overlaps(lo, hi)) drawnSprites_.push_back({sp->sortingOrder, i, sp});
  }
  drawnEffects_.clear();
  for (ParticleEffect* e : effects_) {
    if (!e->isActiveAndEnabled() || !cam.seesLayer(e->layer) || e->particles().empty()) continue;
    glm::vec3 lo, hi;
    particleBounds(*e, lo, hi);
    if (frustum.overlaps(lo, hi)) drawnEffects_.push_back(e);
  }

  const SceneLighting lighting = SceneLighting::of(cam, light);
  {
    DriverTime gl(profile);
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LEQUAL);
    glDepthMask(GL_TRUE);
    glEnable(GL_CULL_FACE);
    glCullFace(GL_BACK);
    // The meshes wind counter-clockwise seen from outside in a right-handed frame; the left-handed
    // projection mirrors that on screen.
    glFrontFace(GL_CW);
    glDisable(GL_BLEND);
    glUseProgram(lit_.id);
    lighting.apply(lit_.id, camPos);
    glUniform1i(lit_.tex, 0);
    glActiveTexture(GL_TEXTURE0);
  }
  drawMeshes(vp, profile);

  if (clear == ClearFlags::Sky) {
    DriverTime gl(profile);
    if (sky_.draw(cam, vp, camPos, lighting)) {
      ++drawCalls_;
      drawBound_ += 2;  // its triangle and its shader
    }
  }
  const int decalCalls = decals_.draw(cam, vp, camPos, lighting, world.time().realTime, profile);
  drawCalls_ += decalCalls;
  if (decalCalls > 0) drawBound_ += 1 + decalCalls;  // one vertex batch; blended and added blend differently
  drawParticles(drawnEffects_, vp, cam, profile);
  // Debug lines belong to the world: cameras that draw its default layer show them.
  if (cam.seesLayer(0)) {
    DriverTime gl(profile);
    drawDebugLines(world, vp);
  }
  drawSprites(vp, world.log(), profile);
}

void Renderer::gatherMeshes(Log& log) {
  frameMeshes_.clear();
  for (MeshRenderer* m : meshRenderers_) {
    if (!m->isActiveAndEnabled()) continue;
    refresh(*m, log);
    const MeshRenderer::DrawCache& c = m->drawCache_;
    const float footprint = std::max(c.max.x - c.min.x, c.max.z - c.min.z);
    frameMeshes_.push_back(
        {c.min, c.max, footprint, m->layer, static_cast<const GpuMesh*>(c.gpu)->id, c.texture.id, m});
  }
}

void Renderer::cullHidden(const Camera& cam, const glm::mat4& vp, glm::ivec2 pixels) {
  occlusion_.begin(vp, pixels, cam.nearClip, cam.farClip);
  for (const MeshDraw& d : drawnMeshes_) {
    const MeshRenderer::DrawCache& c = d.renderer->drawCache_;
    const GpuMesh& g = *static_cast<const GpuMesh*>(c.gpu);
    if (g.solidBox) occlusion_.addBox(c.model, g.min, g.max);
  }
  if (occlusion_.occluders() == 0) return;
  const auto kept = std::remove_if(drawnMeshes_.begin(), drawnMeshes_.end(), [&](const MeshDraw& d) {
    const MeshEntry& e = frameMeshes_[d.order];
    return occlusion_.hidden(e.min, e.max);
  });
  hidden_ += static_cast<int>(drawnMeshes_.end() - kept);
  drawnMeshes_.erase(kept, drawnMeshes_.end());
}

int Renderer::distinct(std::vector<unsigned>& ids) {
  std::sort(ids.begin(), ids.end());
  return static_cast<int>(std::unique(ids.begin(), ids.end()) - ids.begin());
}

unsigned Renderer::texture(TextureRef& ref, const std::string& name, Log& log) {
  if (ref.generation != generation_ || ref.name != name) {
    ref.name = name;
    ref.id = textures_.get(name, log);
    ref.generation = generation_;
  }
  return ref.id;
}

void Renderer::refresh(MeshRenderer& m, Log& log) {
  MeshRenderer::DrawCache& c = m.drawCache_;
  if (c.generation != generation_ || c.meshName != m.mesh) {
    c.meshName = m.mesh;
    c.gpu = &mesh(m.mesh);
    c.generation = generation_;
    c.poseStamp = ~0ull;  // the bounds depend on the mesh
  }
  texture(c.texture, m.texture, log);
  const std::uint64_t stamp = m.transform().latestDrawnChange();
  if (stamp == c.poseStamp) return;
  c.poseStamp = stamp;
  c.model = m.transform().drawnToWorld();
  c.normal = glm::transpose(glm::inverse(glm::mat3(c.model)));
  const GpuMesh& g = *static_cast<const GpuMesh*>(c.gpu);
  transformBounds(c.model, g.min, g.max, c.min, c.max);
}

// The instance attributes of the bound mesh read from instance `first` on.
void Renderer::pointInstances(std::size_t first) {
  const GLsizei stride = kInstanceFloats * sizeof(float);
  const std::size_t base = first * kInstanceFloats * sizeof(float);
  auto at = [&](int floats) {
    return reinterpret_cast<void*>(base + static_cast<std::size_t>(floats) * sizeof(float));
  };
  for (GLuint col = 0; col < 4; ++col) {
    glVertexAttribPointer(kInstanceMvp + col, 4, GL_FLOAT, GL_FALSE, stride, at(static_cast<int>(col) * 4));
    glVertexAttribPointer(kInstanceModel + col, 4, GL_FLOAT, GL_FALSE, stride, at(16 + static_cast<int>(col) * 4));
  }
  for (GLuint col = 0; col < 3; ++col)
    glVertexAttribPointer(kInstanceNormal + col, 3, GL_FLOAT, GL_FALSE, stride, at(32 + static_cast<int>(col) * 3));
  glVertexAttribPointer(kInstanceColor, 4, GL_FLOAT, GL_FALSE, stride, at(41));
}

// One instanced draw call per run of equal mesh and texture.
void Renderer::drawMeshes(const glm::mat4& vp, FrameProfile* profile) {
  if (drawnMeshes_.empty()) return;
  std::sort(drawnMeshes_.begin(), drawnMeshes_.end(), [](const MeshDraw& a, const MeshDraw& b) {
    if (a.mesh != b.mesh) return a.mesh < b.mesh;
    if (a.texture != b.texture) return a.texture < b.texture;
    return a.order < b.order;
  });
  instanceData_.clear();
  materialIds_.clear();
  int meshes = 0;
  for (std::size_t i = 0; i < drawnMeshes_.size(); ++i) {
    const MeshDraw& d = drawnMeshes_[i];
    if (i == 0 || d.mesh != drawnMeshes_[i - 1].mesh) ++meshes;
    if (i == 0 || d.mesh != drawnMeshes_[i - 1].mesh || d.texture != drawnMeshes_[i - 1].texture)
      materialIds_.push_back(d.texture);
    const MeshRenderer::DrawCache& c = d.renderer->drawCache_;
    const glm::mat4 mvp = vp * c.model;
    append(instanceData_, glm::value_ptr(mvp), 16);
    append(instanceData_, glm::value_ptr(c.model), 16);
    append(instanceData_, glm::value_ptr(c.normal), 9);
    append(instanceData_, glm::value_ptr(d.renderer->color), 4);
  }
  drawBound_ += meshes + distinct(materialIds_);
  DriverTime gl(profile);
  glBindBuffer(GL_ARRAY_BUFFER, instanceVbo_);
  glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(instanceData_.size() * sizeof(float)), instanceData_.data(),
               GL_STREAM_DRAW);
  for (std::size_t i = 0; i < drawnMeshes_.size();) {
    std::size_t j = i + 1;
    while (j < drawnMeshes_.size() && drawnMeshes_[j].mesh == drawnMeshes_[i].mesh &&
           drawnMeshes_[j].texture == drawnMeshes_[i].texture)
      ++j;
    const GpuMesh& g = *static_cast<const GpuMesh*>(drawnMeshes_[i].renderer->drawCache_.gpu);
    glBindVertexArray(g.vao);
    pointInstances(i);
    glBindTexture(GL_TEXTURE_2D, drawnMeshes_[i].texture);
    glUniform1i(lit_.hasTex, drawnMeshes_[i].texture ? 1 : 0);
    const auto n = static_cast<GLsizei>(j - i);
    glDrawElementsInstanced(GL_TRIANGLES, g.count, GL_UNSIGNED_INT, nullptr, n);
    ++drawCalls_;
    instances_ += n;
    triangles_ += static_cast<std::uint64_t>(g.count / 3) * static_cast<std::uint64_t>(n);
    i = j;
  }
  glBindVertexArray(0);
}

// Sprites blend over what is drawn, in sorting order (enable order among equals), one call each.
void Renderer::drawSprites(const glm::mat4& vp, Log& log, FrameProfile* profile) {
  if (drawnSprites_.empty()) return;
  std::sort(drawnSprites_.begin(), drawnSprites_.end(), [](const SpriteDraw& a, const SpriteDraw& b) {
    return a.sortingOrder != b.sortingOrder ? a.sortingOrder < b.sortingOrder : a.order < b.order;
  });
  DriverTime gl(profile);
  materialIds_.clear();
  if (!quad_) quad_ = &mesh("quad");
  glDisable(GL_CULL_FACE);  // sprites may be mirrored by a negative scale
  glEnable(GL_BLEND);
  glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
  glDepthMask(GL_FALSE);
  glUseProgram(unlit_.id);
  glUniform1i(unlit_.tex, 0);
  glBindVertexArray(quad_->vao);
  // The quad's instance attributes are unused by this program; keep them off so nothing reads past a buffer.
  for (GLuint a = kInstanceMvp; a <= kInstanceColor; ++a) glDisableVertexAttribArray(a);
  for (const SpriteDraw& d : drawnSprites_) {
    SpriteRenderer& s = *d.sprite;
    glUniformMatrix4fv(unlit_.mvp, 1, GL_FALSE, glm::value_ptr(vp * s.quadMatrix()));
    glUniform4fv(unlit_.color, 1, glm::value_ptr(s.color));
    const unsigned tex = texture(s.drawnTexture_, s.texture, log);
    materialIds_.push_back(tex);
    glBindTexture(GL_TEXTURE_2D, tex);
    glUniform1i(unlit_.hasTex, tex ? 1 : 0);
    glDrawElements(GL_TRIANGLES, quad_->count, GL_UNSIGNED_INT, nullptr);
    ++drawCalls_;
    triangles_ += static_cast<std::uint64_t>(quad_->count / 3);
  }
  for (GLuint a = kInstanceMvp; a <= kInstanceColor; ++a) glEnableVertexAttribArray(a);
  glBindVertexArray(0);
  glDepthMask(GL_TRUE);
  glDisable(GL_BLEND);
  drawBound_ += 1 + distinct(materialIds_);  // the quad, and each texture
}

// One draw call per effect, after the opaque meshes: depth-tested but not written, so particles never hide
// each other or what lies behind them.
void Renderer::drawParticles(const std::vector<ParticleEffect*>& effects, const glm::mat4& vp, const Camera& cam,
                             FrameProfile* profile) {
  if (effects.empty()) return;
  const glm::quat camRot = cam.transform().rotation();
  const glm::vec3 right = camRot * glm::vec3(1, 0, 0), up = camRot * glm::vec3(0, 1, 0);
  bool blended = false, added = false;
  DriverTime gl(profile);
  glDisable(GL_CULL_FACE);
  glEnable(GL_BLEND);
  glDepthMask(GL_FALSE);
  glUseProgram(particleProgram_);
  glUniformMatrix4fv(particleVp_, 1, GL_FALSE, glm::value_ptr(vp));
  glBindVertexArray(particleVao_);
  glBindBuffer(GL_ARRAY_BUFFER, particleVbo_);
  static constexpr float kCorners[6][2] = {{0, 0}, {1, 0}, {1, 1}, {0, 0}, {1, 1}, {0, 1}};
  for (ParticleEffect* e : effects) {
    (e->additive ? added : blended) = true;
    glBlendFunc(GL_SRC_ALPHA, e->additive ? GL_ONE : GL_ONE_MINUS_SRC_ALPHA);
    particleVerts_.clear();
    for (const auto& p : e->particles()) {
      const float half = e->sizeOf(p) * 0.5f;
      const glm::vec4 c = e->colorOf(p);
      for (const auto& uv : kCorners) {
        const glm::vec3 v = p.position + right * ((uv[0] * 2 - 1) * half) + up * ((uv[1] * 2 - 1) * half);
        particleVerts_.insert(particleVerts_.end(), {v.x, v.y, v.z, uv[0], uv[1], c.r, c.g, c.b, c.a});
      }
    }
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(particleVerts_.size() * sizeof(float)), particleVerts_.data(),
                 GL_STREAM_DRAW);
    glDrawArrays(GL_TRIANGLES, 0, static_cast<GLsizei>(particleVerts_.size() / kParticleFloats));
    ++drawCalls_;
    triangles_ += particleVerts_.size() / kParticleFloats / 3;
  }
  glBindVertexArray(0);
  glDepthMask(GL_TRUE);
  glDisable(GL_BLEND);
  // Each effect streams its own quads; the one shader blends two ways.
  drawBound_ += static_cast<int>(effects.size()) + (blended ? 1 : 0) + (added ? 1 : 0);
}

void Renderer::drawDebugLines(World& world, const glm::mat4& viewProjection) {
  const DebugDraw* debug = world.system<DebugDraw>();
  if (!debug || debug->lines().empty()) return;
  if (!lineVao_) {
    glGenVertexArrays(1, &lineVao_);
    glGenBuffers(1, &lineVbo_);
    glBindVertexArray(lineVao_);
    glBindBuffer(GL_ARRAY_BUFFER, lineVbo_);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, sizeof(glm::vec3), nullptr);
  }
  glBindVertexArray(lineVao_);
  glBindBuffer(GL_ARRAY_BUFFER, lineVbo_);
  glUseProgram(unlit_.id);
  glUniformMatrix4fv(unlit_.mvp, 1, GL_FALSE, glm::value_ptr(viewProjection));
  glUniform1i(unlit_.hasTex, 0);
  glDisable(GL_CULL_FACE);
  // Drawn through the world so that a ray stays visible where it enters what it hit.
  glDisable(GL_DEPTH_TEST);
  for (const DebugDraw::Line& l : debug->lines()) {
    const glm::vec3 ends[2] = {l.from, l.to};
    glBufferData(GL_ARRAY_BUFFER, sizeof ends, ends, GL_STREAM_DRAW);
    glUniform4fv(unlit_.color, 1, glm::value_ptr(l.color));
    glDrawArrays(GL_LINES, 0, 2);
    ++drawCalls_;
  }
  drawBound_ += static_cast<int>(debug->lines().size()) + 1;  // each line its own buffer, one shader
  glEnable(GL_DEPTH_TEST);
  glEnable(GL_CULL_FACE);
}

}  // namespace engine::render
