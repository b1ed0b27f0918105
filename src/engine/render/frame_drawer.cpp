// The GL half of the renderer: the frame's passes in the order they draw, over shared GL state. What to draw
// was decided on the main thread (renderer.cpp); this file only turns a FramePacket into GL calls.
#include "engine/render/frame_drawer.h"

#include <SDL.h>

#include <algorithm>
#include <glm/gtc/type_ptr.hpp>

#include "engine/render/gl.h"
#include "engine/render/shader_program.h"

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

// Sprites and debug lines share this program. Lines supply no uv, which is harmless as long as
// they set uHasTex to 0.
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

// r is 0 in the middle of the quad, 1 at the middle of an edge and about 1.41 in a corner, where
// the clamp makes it transparent. The factor 1.5 gives a solid core: with a vertex alpha of 1 the
// result stays at 1 or more up to r = 1/3, then falls to 0.75 at r = 0.5.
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
// First locations, matching the layout in kLitVertex. A matrix takes one location per column: the
// MVP 3 to 6, the model 7 to 10, the normal matrix 11 to 13. Loops from kInstanceMvp to
// kInstanceColor therefore cover all twelve instance attributes.
constexpr GLuint kInstanceMvp = 3, kInstanceModel = 7, kInstanceNormal = 11, kInstanceColor = 14;

GLsizeiptr bytes(std::size_t n, std::size_t size) { return static_cast<GLsizeiptr>(n * size); }

}  // namespace

// Makes no GL objects; the first `draw` does that. Lines written to `log_` collect in `messages_`
// until a frame's result takes them. The sink holds `this`, so the object must stay where it was
// built.
FrameDrawer::FrameDrawer(SDL_Window* window) : window_(window) {
  log_.setEcho(false);
  log_.addSink([this](std::string_view line) { messages_.emplace_back(line); });
}

// Does not call `destroy`; the owner has to, while the context is still current.
FrameDrawer::~FrameDrawer() = default;

// Runs from `draw` whenever `lit_.id` is zero: on the first frame and again after `destroy`.
// Meshes and textures are not made here, they come from the packets' uploads.
void FrameDrawer::create() {
  // A name the program lacks gives -1, and GL ignores a uniform set at -1. The lit program has
  // neither uMvp nor uColor, since it gets both per instance.
  auto locate = [](Program& p) {
    const auto u = [&](const char* n) { return glGetUniformLocation(p.id, n); };
    p.mvp = u("uMvp");
    p.color = u("uColor");
    p.tex = u("uTex");
    p.hasTex = u("uHasTex");
  };
  lit_.id = linkProgram(kLitVertex, kLitFragment, log_);
  unlit_.id = linkProgram(kUnlitVertex, kUnlitFragment, log_);
  locate(lit_);
  locate(unlit_);
  particleProgram_ = linkProgram(kParticleVertex, kParticleFragment, log_);
  particleVp_ = glGetUniformLocation(particleProgram_, "uVp");
  glGenVertexArrays(1, &particleVao_);
  glBindVertexArray(particleVao_);
  glGenBuffers(1, &particleVbo_);
  glBindBuffer(GL_ARRAY_BUFFER, particleVbo_);
  // 36 bytes a vertex: position at 0, uv at 12, colour at 20.
  const GLsizei stride = kParticleFloats * sizeof(float);
  glEnableVertexAttribArray(0);
  glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, stride, nullptr);
  glEnableVertexAttribArray(1);
  glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(3 * sizeof(float)));
  glEnableVertexAttribArray(2);
  glVertexAttribPointer(2, 4, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(5 * sizeof(float)));
  // Only the name is made here. `drawMeshes` fills the buffer for each camera and `pointInstances`
  // ties it to the mesh being drawn.
  glGenBuffers(1, &instanceVbo_);
  glBindVertexArray(0);
  sky_.create(log_);
  decals_.create(log_);
  gui_.create(log_);
}

// Needs the context that owns the objects to be current. Names are zeroed and lists emptied, so a
// second call finds nothing to delete and the next `draw` builds the programs anew. Meshes and
// textures stay gone until a packet uploads them again; until then their lookups give the empty
// mesh and texture 0.
void FrameDrawer::destroy() {
  for (Mesh& m : meshes_) {
    if (m.vao) glDeleteVertexArrays(1, &m.vao);
    if (m.vbo) glDeleteBuffers(1, &m.vbo);
    if (m.ibo) glDeleteBuffers(1, &m.ibo);
  }
  meshes_.clear();
  for (unsigned& t : textures_)
    if (t) glDeleteTextures(1, &t);
  textures_.clear();
  if (instanceVbo_) glDeleteBuffers(1, &instanceVbo_);
  instanceVbo_ = 0;
  if (lit_.id) glDeleteProgram(lit_.id);
  if (unlit_.id) glDeleteProgram(unlit_.id);
  lit_ = {};
  unlit_ = {};
  if (lineVao_) glDeleteVertexArrays(1, &lineVao_);
  if (lineVbo_) glDeleteBuffers(1, &lineVbo_);
  lineVao_ = lineVbo_ = 0;
  if (particleProgram_) glDeleteProgram(particleProgram_);
  if (particleVao_) glDeleteVertexArrays(1, &particleVao_);
  if (particleVbo_) glDeleteBuffers(1, &particleVbo_);
  particleProgram_ = particleVao_ = particleVbo_ = 0;
  sky_.destroy();
  decals_.destroy();
  gui_.destroy();
}

// The order is fixed: reset, create, upload, clear, cameras, gui, read back, swap. Uploads come
// before all drawing because the cameras and the gui look up meshes and textures by id and handle.
void FrameDrawer::draw(const FramePacket& frame, FrameResult& result) {
  const double cpuStart = frame.timed ? threadCpuSeconds() : 0.0;
  profile_.clear();
  // Null in an untimed frame; the `DriverTime` blocks here and in `drawCamera` are given this
  // pointer.
  timing_ = frame.timed ? &profile_ : nullptr;
  {
    DriverTime gl(timing_);
    // `destroy` zeroes `lit_.id`, so the next line rebuilds everything within the same frame. It
    // has to come before `upload`, or it would delete what this packet brings.
    if (frame.resetGl) destroy();
    if (!lit_.id) create();
    upload(frame);
    const glm::ivec2 screen = frame.screen;
    // The clear below obeys both the scissor and the depth mask, and a camera of the last frame
    // may have left its scissor on. Without this reset, parts of the screen outside that camera
    // would keep old pixels.
    glDisable(GL_SCISSOR_TEST);
    glViewport(0, 0, screen.x, screen.y);
    glClearColor(0, 0, 0, 1);
    glDepthMask(GL_TRUE);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
  }
  for (const FramePacket::CameraPass& pass : frame.cameras) drawCamera(frame, pass);
  {
    DriverTime gl(timing_);
    // The last camera may have left its own viewport and scissor; the gui covers the whole screen.
    glDisable(GL_SCISSOR_TEST);
    glViewport(0, 0, frame.screen.x, frame.screen.y);
    glBindVertexArray(0);
    gui_.draw(frame.gui, [this](unsigned handle) { return texture(handle); });
    // Must come before the swap, after which the back buffer's contents are undefined.
    if (frame.screenshot) readPixels(frame.screen, result.pixels);
    SDL_GL_SwapWindow(window_);
  }
  timing_ = nullptr;
  result.driverSeconds = profile_.driverSeconds;
  result.cpuSeconds = frame.timed ? threadCpuSeconds() - cpuStart : 0.0;
  // Appended, so lines already in the result survive. Clearing afterwards hands each line over
  // only once.
  result.messages.insert(result.messages.end(), messages_.begin(), messages_.end());
  messages_.clear();
}

void FrameDrawer::upload(const FramePacket& frame) {
  for (const FramePacket::MeshUpload& m : frame.meshUploads) uploadMesh(m);
  for (const FramePacket::TextureUpload& t : frame.textureUploads) uploadTexture(t);
}

// The id is the index into `meshes_`. An upload with id 5 into an empty list makes six entries,
// and 0 to 4 keep a zero vertex array, which the draw methods skip. A negative id is ignored.
void FrameDrawer::uploadMesh(const FramePacket::MeshUpload& up) {
  if (up.id < 0) return;
  if (meshes_.size() <= static_cast<std::size_t>(up.id)) meshes_.resize(static_cast<std::size_t>(up.id) + 1);
  Mesh& m = meshes_[static_cast<std::size_t>(up.id)];
  const MeshData& d = up.data;
  glGenVertexArrays(1, &m.vao);
  glBindVertexArray(m.vao);
  glGenBuffers(1, &m.vbo);
  glBindBuffer(GL_ARRAY_BUFFER, m.vbo);
  glBufferData(GL_ARRAY_BUFFER, bytes(d.vertices.size(), sizeof(Vertex)), d.vertices.data(), GL_STATIC_DRAW);
  glGenBuffers(1, &m.ibo);
  // The vertex array remembers this binding, so it must be made while `m.vao` is bound. The draw
  // calls rely on it when they pass a null index pointer.
  glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, m.ibo);
  glBufferData(GL_ELEMENT_ARRAY_BUFFER, bytes(d.indices.size(), sizeof(std::uint32_t)), d.indices.data(),
               GL_STATIC_DRAW);
  glEnableVertexAttribArray(0);
  glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, sizeof(Vertex), reinterpret_cast<void*>(offsetof(Vertex, position)));
  glEnableVertexAttribArray(1);
  glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, sizeof(Vertex), reinterpret_cast<void*>(offsetof(Vertex, normal)));
  glEnableVertexAttribArray(2);
  glVertexAttribPointer(2, 2, GL_FLOAT, GL_FALSE, sizeof(Vertex), reinterpret_cast<void*>(offsetof(Vertex, uv)));
  // Divisor 1 moves these attributes on once per instance, not once per vertex. Their pointers are
  // left to `pointInstances`, because the offset changes with each run.
  for (GLuint a = kInstanceMvp; a <= kInstanceColor; ++a) {
    glEnableVertexAttribArray(a);
    glVertexAttribDivisor(a, 1);
  }
  // Unbound so that later attribute or index buffer calls can't change this mesh's vertex array.
  glBindVertexArray(0);
  m.count = static_cast<int>(d.indices.size());
}

// The packet's handle is an index here, not a GL name. Entries skipped by the resize stay 0, which
// the draw methods take to mean no texture.
void FrameDrawer::uploadTexture(const FramePacket::TextureUpload& up) {
  if (textures_.size() <= up.handle) textures_.resize(up.handle + 1, 0u);
  unsigned& id = textures_[up.handle];
  const ImageData& img = up.image;
  glGenTextures(1, &id);
  glBindTexture(GL_TEXTURE_2D, id);
  if (up.mipmapped) {
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, img.width, img.height, 0, GL_RGBA, GL_UNSIGNED_BYTE, img.rgba.data());
    glGenerateMipmap(GL_TEXTURE_2D);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR_MIPMAP_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_REPEAT);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_REPEAT);
  } else {
    // GL's default minifying filter expects mipmaps, and a texture without them would count as
    // incomplete and sample as black.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    // Zero means that rows follow each other at the image's own width, which is how the pixels are
    // read here.
    glPixelStorei(GL_UNPACK_ROW_LENGTH, 0);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, img.width, img.height, 0, GL_RGBA, GL_UNSIGNED_BYTE, img.rgba.data());
  }
}

// The reference points into `meshes_` and holds until an upload resizes the list, so take it only
// after the frame's uploads are done.
const FrameDrawer::Mesh& FrameDrawer::mesh(int id) const {
  static const Mesh kNone;  // draws nothing: no vertex array, no indices
  return id >= 0 && static_cast<std::size_t>(id) < meshes_.size() ? meshes_[static_cast<std::size_t>(id)] : kNone;
}

// Opaque meshes come first and write depth; the decals, particles and sprites after them blend
// over the result and only test against it. The state set here is what those passes start from.
void FrameDrawer::drawCamera(const FramePacket& frame, const FramePacket::CameraPass& pass) {
  {
    DriverTime gl(timing_);
    const glm::ivec4 v = pass.viewport;
    glViewport(v.x, v.y, v.z, v.w);
    // A camera on the whole screen needs no scissor; the software renderer sets up every triangle
    // across the screen's edge for the scissor's extra planes.
    glScissor(v.x, v.y, v.z, v.w);
    if (pass.wholeScreen)
      glDisable(GL_SCISSOR_TEST);
    else
      glEnable(GL_SCISSOR_TEST);
    // Sky wipes colour and depth, Depth keeps the picture of earlier cameras and draws on top of
    // it, and other values clear nothing. The viewport doesn't limit a clear, only the scissor
    // does, so it must be set before this.
    if (pass.clear == ClearFlags::Sky) {
      glClearColor(pass.background.r, pass.background.g, pass.background.b, 1.0f);
      glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    } else if (pass.clear == ClearFlags::Depth) {
      glClear(GL_DEPTH_BUFFER_BIT);
    }
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LEQUAL);
    glDepthMask(GL_TRUE);
    glEnable(GL_CULL_FACE);
    glCullFace(GL_BACK);
    // The meshes wind counter-clockwise seen from outside in a right-handed frame; the left-handed
    // projection mirrors that on screen.
    glFrontFace(GL_CW);
    glDisable(GL_BLEND);
    // Uniforms go to the program in use, so this must precede `apply` and the sampler setting.
    // `drawMeshes` also counts on the lit program being active, as it doesn't bind one itself.
    glUseProgram(lit_.id);
    pass.lighting.apply(lit_.id, pass.camPos);
    glUniform1i(lit_.tex, 0);
    glActiveTexture(GL_TEXTURE0);
    drawMeshes(frame, pass);
    if (pass.sky) sky_.draw(pass.skyDraw);
  }
  {
    DriverTime gl(timing_);
    decals_.draw(frame.decalVertices, pass.viewProjection, pass.decalFirst, pass.blendedDecals, pass.addedDecals);
    drawParticles(frame, pass);
    if (pass.lines) drawLines(frame, pass);
    drawSprites(frame, pass);
  }
}

// The instance attributes of the bound mesh read from instance `first` on.
void FrameDrawer::pointInstances(std::size_t first) {
  // The mesh's vertex array and `instanceVbo_` must both be bound, since each pointer call records
  // the current array buffer. An instance is 45 floats or 180 bytes, so `first` = 2 starts at byte
  // 360. Shifting the pointers stands in for a base instance, which the GL ES 3.0 draw call
  // doesn't take.
  const GLsizei stride = kInstanceFloats * sizeof(float);
  const std::size_t base = first * kInstanceFloats * sizeof(float);
  auto at = [&](int floats) {
    return reinterpret_cast<void*>(base + static_cast<std::size_t>(floats) * sizeof(float));
  };
  // Each column is an attribute of its own: column 2 of the model matrix is location 9 and starts
  // at float 16 + 8 = 24.
  for (GLuint col = 0; col < 4; ++col) {
    glVertexAttribPointer(kInstanceMvp + col, 4, GL_FLOAT, GL_FALSE, stride, at(static_cast<int>(col) * 4));
    glVertexAttribPointer(kInstanceModel + col, 4, GL_FLOAT, GL_FALSE, stride, at(16 + static_cast<int>(col) * 4));
  }
  for (GLuint col = 0; col < 3; ++col)
    glVertexAttribPointer(kInstanceNormal + col, 3, GL_FLOAT, GL_FALSE, stride, at(32 + static_cast<int>(col) * 3));
  // 41 is what the two 4x4 matrices and the 3x3 one take up: 16 + 16 + 9.
  glVertexAttribPointer(kInstanceColor, 4, GL_FLOAT, GL_FALSE, stride, at(41));
}

// One instanced draw call per run of equal mesh and texture, from the camera's instances in one buffer.
void FrameDrawer::drawMeshes(const FramePacket& frame, const FramePacket::CameraPass& pass) {
  if (pass.meshRuns.count == 0) return;
  glBindBuffer(GL_ARRAY_BUFFER, instanceVbo_);
  // Only this camera's instances are uploaded, so a run's range counts from the camera's first
  // instance. If the camera starts at instance 100 of the packet, a run starting at 4 reads byte
  // 720 of this buffer.
  glBufferData(GL_ARRAY_BUFFER, bytes(static_cast<std::size_t>(pass.instances.count) * kInstanceFloats, sizeof(float)),
               frame.instances.data() + static_cast<std::size_t>(pass.instances.first) * kInstanceFloats,
               GL_STREAM_DRAW);
  for (std::uint32_t r = 0; r < pass.meshRuns.count; ++r) {
    const FramePacket::MeshRun& run = frame.meshRuns[pass.meshRuns.first + r];
    const Mesh& g = mesh(run.mesh);
    if (!g.vao) continue;
    // Binding another vertex array leaves the array buffer binding alone, so the one bind of
    // `instanceVbo_` above serves all runs.
    glBindVertexArray(g.vao);
    pointInstances(run.instances.first);
    const unsigned tex = texture(run.texture);
    glBindTexture(GL_TEXTURE_2D, tex);
    // Without a texture the instance colour is used as it is. This is set for every run because
    // the uniform keeps its last value.
    glUniform1i(lit_.hasTex, tex ? 1 : 0);
    glDrawElementsInstanced(GL_TRIANGLES, g.count, GL_UNSIGNED_INT, nullptr, static_cast<GLsizei>(run.instances.count));
  }
  glBindVertexArray(0);
}

// Sprites blend over what is drawn, in the order the main thread sorted them, one call each.
void FrameDrawer::drawSprites(const FramePacket& frame, const FramePacket::CameraPass& pass) {
  const Mesh& quad = mesh(frame.spriteMesh);
  if (pass.sprites.count == 0 || !quad.vao) return;
  glDisable(GL_CULL_FACE);  // sprites may be mirrored by a negative scale
  glEnable(GL_BLEND);
  glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
  // With depth writes off, overlapping sprites are layered by their order in the list alone;
  // meshes nearer to the camera still hide them.
  glDepthMask(GL_FALSE);
  glUseProgram(unlit_.id);
  glUniform1i(unlit_.tex, 0);
  glBindVertexArray(quad.vao);
  // The quad's instance attributes are unused by this program; keep them off so nothing reads past a buffer.
  for (GLuint a = kInstanceMvp; a <= kInstanceColor; ++a) glDisableVertexAttribArray(a);
  for (std::uint32_t i = 0; i < pass.sprites.count; ++i) {
    const FramePacket::Sprite& s = frame.sprites[pass.sprites.first + i];
    glUniformMatrix4fv(unlit_.mvp, 1, GL_FALSE, glm::value_ptr(s.mvp));
    glUniform4fv(unlit_.color, 1, glm::value_ptr(s.color));
    const unsigned tex = texture(s.texture);
    glBindTexture(GL_TEXTURE_2D, tex);
    glUniform1i(unlit_.hasTex, tex ? 1 : 0);
    glDrawElements(GL_TRIANGLES, quad.count, GL_UNSIGNED_INT, nullptr);
  }
  // Enabled attributes belong to the quad's vertex array, so leaving them off would break a later
  // instanced draw of the same mesh.
  for (GLuint a = kInstanceMvp; a <= kInstanceColor; ++a) glEnableVertexAttribArray(a);
  glBindVertexArray(0);
  // The next camera's depth clear needs depth writes on. Culling stays off here, and `drawCamera`
  // turns it back on.
  glDepthMask(GL_TRUE);
  glDisable(GL_BLEND);
}

// One draw call per effect, after the opaque meshes: depth-tested but not written, so particles never hide
// each other or what lies behind them.
void FrameDrawer::drawParticles(const FramePacket& frame, const FramePacket::CameraPass& pass) {
  if (pass.particles.count == 0) return;
  glDisable(GL_CULL_FACE);
  glEnable(GL_BLEND);
  glDepthMask(GL_FALSE);
  glUseProgram(particleProgram_);
  glUniformMatrix4fv(particleVp_, 1, GL_FALSE, glm::value_ptr(pass.viewProjection));
  glBindVertexArray(particleVao_);
  glBindBuffer(GL_ARRAY_BUFFER, particleVbo_);
  for (std::uint32_t i = 0; i < pass.particles.count; ++i) {
    const FramePacket::Particles& e = frame.particles[pass.particles.first + i];
    // Chosen per effect: additive ones brighten what is there, the others cover it by their alpha.
    glBlendFunc(GL_SRC_ALPHA, e.additive ? GL_ONE : GL_ONE_MINUS_SRC_ALPHA);
    // Each effect replaces the whole buffer, so its draw starts at vertex 0. The attribute
    // pointers from `create` stay valid because they name the buffer, not its storage, and GL
    // keeps the old data for draws still waiting.
    glBufferData(GL_ARRAY_BUFFER, bytes(static_cast<std::size_t>(e.vertices.count) * kParticleFloats, sizeof(float)),
                 frame.particleVertices.data() + static_cast<std::size_t>(e.vertices.first) * kParticleFloats,
                 GL_STREAM_DRAW);
    glDrawArrays(GL_TRIANGLES, 0, static_cast<GLsizei>(e.vertices.count));
  }
  glBindVertexArray(0);
  glDepthMask(GL_TRUE);
  glDisable(GL_BLEND);
}

void FrameDrawer::drawLines(const FramePacket& frame, const FramePacket::CameraPass& pass) {
  if (frame.lines.empty()) return;
  // Made on the first frame that has lines to draw. `destroy` zeroes the name, so they are made
  // again after a reset.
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
  // The ends are already in world space, so the view-projection alone takes the place of an MVP.
  glUniformMatrix4fv(unlit_.mvp, 1, GL_FALSE, glm::value_ptr(pass.viewProjection));
  // A sprite of an earlier camera or frame may have left this at 1, and lines have no uv to sample
  // with.
  glUniform1i(unlit_.hasTex, 0);
  glDisable(GL_CULL_FACE);
  // Drawn through the world so that a ray stays visible where it enters what it hit.
  glDisable(GL_DEPTH_TEST);
  for (const FramePacket::Line& l : frame.lines) {
    const glm::vec3 ends[2] = {l.from, l.to};
    glBufferData(GL_ARRAY_BUFFER, sizeof ends, ends, GL_STREAM_DRAW);
    glUniform4fv(unlit_.color, 1, glm::value_ptr(l.color));
    glDrawArrays(GL_LINES, 0, 2);
  }
  // The sprites drawn next need the depth test back, or they would show through the meshes in
  // front of them.
  glEnable(GL_DEPTH_TEST);
  glEnable(GL_CULL_FACE);
}

// The back buffer as it stands, rows from the top, opaque.
void FrameDrawer::readPixels(glm::ivec2 size, ImageData& img) const {
  img.width = size.x;
  img.height = size.y;
  img.rgba.resize(static_cast<std::size_t>(size.x) * static_cast<std::size_t>(size.y) * 4);
  glPixelStorei(GL_PACK_ALIGNMENT, 1);
  glReadPixels(0, 0, size.x, size.y, GL_RGBA, GL_UNSIGNED_BYTE, img.rgba.data());
  // GL reads from the bottom row up; files start at the top.
  const std::size_t row = static_cast<std::size_t>(size.x) * 4;
  // Swaps rows from both ends inward, in place. With a height of 5, rows 0 and 4 then 1 and 3
  // change places, and the middle row stays.
  for (int y = 0; y < size.y / 2; ++y)
    std::swap_ranges(img.rgba.begin() + static_cast<std::ptrdiff_t>(y * row),
                     img.rgba.begin() + static_cast<std::ptrdiff_t>((y + 1) * row),
                     img.rgba.begin() + static_cast<std::ptrdiff_t>((size.y - 1 - y) * row));
  for (std::size_t i = 3; i < img.rgba.size(); i += 4) img.rgba[i] = 255;  // the screen is opaque
}

}  // namespace engine::render
