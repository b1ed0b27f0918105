// Long on purpose: the frame's passes as the main thread decides them (what each camera sees, in which
// order, with which matrices); the GL calls that draw them are in frame_drawer.cpp.
#include "engine/render/renderer.h"

#include <algorithm>
#include <glm/gtc/type_ptr.hpp>

#include "engine/core/debug_draw.h"
#include "engine/core/game_object.h"
#include "engine/core/world.h"
#include "engine/render/camera.h"
#include "engine/render/decal_pass.h"
#include "engine/render/directional_light.h"
#include "engine/render/frustum.h"
#include "engine/render/ground_decal.h"
#include "engine/render/lighting.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/particle_effect.h"
#include "engine/render/primitive_mesh.h"
#include "engine/render/render_thread.h"
#include "engine/render/sky_pass.h"
#include "engine/render/sprite_renderer.h"
#include "engine/render/window.h"

namespace engine::render {

namespace {

void append(std::vector<float>& out, const float* values, int n) { out.insert(out.end(), values, values + n); }

// Axis-aligned box around what an effect has flying, its largest quad included.
void particleBounds(const ParticleEffect& e, glm::vec3& min, glm::vec3& max) {
  // The box starts inside out so that the first particle sets both corners. With no particles it
  // would stay that way, so callers skip empty effects.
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

// Keeps the order of the rest, which counts: the first active light wins, and equal sprites are
// sorted by their place in the list. An item that isn't there is ignored.
template <class T>
void eraseFrom(std::vector<T*>& list, T* item) {
  const auto it = std::find(list.begin(), list.end(), item);
  if (it != list.end()) list.erase(it);
}

}  // namespace

Renderer::Renderer(Window& window, std::string assetsDir, bool threaded)
    : window_(window), textures_(std::move(assetsDir)), thread_(std::make_unique<RenderThread>(window, threaded)) {
  // The callback holds `this`, so the window must not call it once this renderer is gone.
  window_.onRestoreGl([this] { restoreGl(); });
}

// Defined here, where RenderThread is a complete type, as the unique_ptr needs to delete it.
Renderer::~Renderer() = default;

bool Renderer::threaded() const { return thread_->threaded(); }

void Renderer::leave(MeshRenderer& m) { eraseFrom(meshRenderers_, &m); }
void Renderer::leave(SpriteRenderer& s) { eraseFrom(sprites_, &s); }
void Renderer::leave(ParticleEffect& e) { eraseFrom(effects_, &e); }
void Renderer::leave(DirectionalLight& l) { eraseFrom(lights_, &l); }
void Renderer::leave(GroundDecal& d) { eraseFrom(decals_, &d); }

void Renderer::restoreGl() {
  // The next frame drops every GL object first; what it draws is uploaded again as it is asked for.
  meshes_.clear();
  // Points into meshes_, which was just emptied. The DrawCache pointers do too; raising
  // generation_ makes refresh look those up again before they are used.
  quad_ = nullptr;
  ++generation_;
  textures_.clear();
  frame_.resetGl = true;
  // Uploads still waiting carry ids from before the reset, and the ids start again from 1.
  frame_.meshUploads.clear();
  frame_.textureUploads.clear();
}

// Finds a mesh by name, or builds it and queues its upload with the frame being built. Callers
// keep the address of the result, so entries must stay where they are as others are added. An
// unknown name gets a box, stored under that name with an id of its own.
const Renderer::MeshInfo& Renderer::mesh(const std::string& name) {
  auto it = meshes_.find(name);
  if (it != meshes_.end()) return it->second;
  MeshData d = makePrimitive(isPrimitive(name) ? name : "box");
  MeshInfo& m = meshes_[name];
  // The new entry is already counted, so the first id is 1.
  m.id = static_cast<int>(meshes_.size());
  m.solidBox = !isPrimitive(name) || name == "box";
  m.count = static_cast<int>(d.indices.size());
  if (!d.vertices.empty()) m.min = m.max = d.vertices.front().position;
  for (const Vertex& v : d.vertices) {
    m.min = glm::min(m.min, v.position);
    m.max = glm::max(m.max, v.position);
  }
  // Last, because it moves the vertices away that the bounds were read from.
  frame_.meshUploads.push_back({m.id, std::move(d)});
  return m;
}

// Builds the packet for one frame without any GL call; present sends it off. While the window is
// paused nothing is built.
void Renderer::onRender(World& world) {
  if (window_.paused()) return;
  log_ = &world.log();
  drawCalls_ = 0;
  drawBound_ = 0;
  instances_ = 0;
  hidden_ = 0;
  triangles_ = 0;
  // The lists are appended to below, so leftover draws would show up again in this frame.
  if (built_) frame_.clearDraws();  // the last frame was never presented
  const glm::ivec2 screen = window_.size();
  frame_.screen = screen;
  frame_.timed = world.profile() != nullptr;
  built_ = true;
  // Between changes the list keeps the order of the last frame, so the insertion sort below
  // usually has little to move.
  if (camerasChanged_) {
    cameras_ = enabledCameras(world);
    camerasChanged_ = false;
  }
  // Lowest depth first, scene order among equals; depths may change while the list stands.
  for (std::size_t i = 1; i < cameras_.size(); ++i)
    for (std::size_t j = i; j > 0 && cameras_[j]->depth < cameras_[j - 1]->depth; --j)
      std::swap(cameras_[j], cameras_[j - 1]);
  // Both steps come before the cameras: addCamera culls from frameMeshes_ and checks whether
  // frame_.lines is empty.
  gatherMeshes(world.log());
  addDebugLines(world);
  for (Camera* cam : cameras_)
    if (cam->isActiveAndEnabled()) addCamera(world, *cam, screen);
}

// Sends the built frame off once; a second call without onRender between does nothing. With
// `readBack` it waits for this very frame and returns its pixels.
void Renderer::present(ImageData* readBack) {
  if (!built_) return;
  built_ = false;
  // Everything that belongs to this frame must be in the packet before submit, which swaps frame_
  // for a cleared one.
  textures_.takeUploads(frame_.textureUploads);
  frame_.screenshot = readBack != nullptr;
  thread_->submit(frame_, drawn_);
  // After the third call, drawnFrames_ is 2 with the render thread and 3 inline.
  ++presented_;
  // Drawn inline, the frame is done; handed to the thread, the one before it is.
  drawnFrames_ = thread_->threaded() ? presented_ - 1 : presented_;
  // With the thread, submit only returned the result of the frame before. Inline, the picture is
  // already in drawn_ and this second take leaves it there.
  if (readBack) finish();
  if (readBack) {
    *readBack = std::move(drawn_.pixels);
    drawn_.pixels = {};
  }
  writeMessages();
}

// False also when no frame was built, since the picture then stays empty and no file is written.
bool Renderer::presentAndSave(const std::string& pngPath) {
  ImageData pixels;
  present(&pixels);
  return !pixels.empty() && writePng(pngPath, pixels);
}

void Renderer::finish() {
  thread_->finish(drawn_);
  // Nothing is in flight any more, so the count catches up with presented_.
  drawnFrames_ = presented_;
  writeMessages();
}

// log_ belongs to the world last built and must still exist here. Before the first build it is
// null, and the messages are dropped.
void Renderer::writeMessages() {
  if (log_)
    for (const std::string& line : drawn_.messages) log_->write(line);
  drawn_.messages.clear();
}

// Builds one camera's pass: viewport and matrices, then the lists of what it sees, then the draws.
// The pass stores ranges into lists shared by all cameras of the frame, so each range's start is
// noted before its data is added.
void Renderer::addCamera(World& world, Camera& cam, glm::ivec2 screen) {
  const glm::vec4 pv = cam.pixelViewport(glm::vec2(screen));
  const int vx = static_cast<int>(pv.x), vw = static_cast<int>(pv.z), vh = static_cast<int>(pv.w);
  // On a screen 600 high, a viewport at y = 0 with height 300 gets vy = 300, the upper half.
  const int vy = screen.y - static_cast<int>(pv.y) - vh;  // GL counts rows from the bottom
  // Also keeps the aspect ratio below from dividing by zero.
  if (vw <= 0 || vh <= 0) return;
  FramePacket::CameraPass pass{};
  pass.viewport = {vx, vy, vw, vh};
  pass.wholeScreen = vx <= 0 && vy <= 0 && vx + vw >= screen.x && vy + vh >= screen.y;
  pass.clear = parseClearFlags(cam.clearFlags);
  pass.background = cam.backgroundColor;
  const glm::mat4 vp = cam.projectionMatrix(static_cast<float>(vw) / static_cast<float>(vh)) * cam.viewMatrix();
  const glm::vec3 camPos = cam.transform().drawnPosition();

  // Stays null when no light is active.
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
    // The index i serves twice: cullHidden finds the bounds by it, and the sort in addMeshes uses
    // it to settle ties.
    drawnMeshes_.push_back({e.mesh, e.texture, i, e.renderer});
  }
  // Must run before addMeshes, which turns what is left in drawnMeshes_ into draws.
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

  pass.viewProjection = vp;
  pass.camPos = camPos;
  pass.lighting = SceneLighting::of(cam, light);
  addMeshes(vp, pass);
  // Counted only if describe reports that there is a sky to draw.
  if (pass.clear == ClearFlags::Sky && SkyPass::describe(cam, vp, camPos, pass.lighting, pass.skyDraw)) {
    pass.sky = true;
    ++drawCalls_;
    drawBound_ += 2;  // its triangle and its shader
  }
  // Counted in vertices, not floats. Only this one start is kept, so the added decals have to
  // follow the blended ones directly.
  pass.decalFirst = static_cast<std::uint32_t>(frame_.decalVertices.size() / kDecalFloats);
  if (!decals_.empty()) {
    const double t = world.time().realTime;
    pass.blendedDecals = static_cast<std::uint32_t>(
        DecalPass::build(decals_, cam, camPos, pass.lighting, t, false, frame_.decalVertices));
    pass.addedDecals = static_cast<std::uint32_t>(
        DecalPass::build(decals_, cam, camPos, pass.lighting, t, true, frame_.decalVertices));
  }
  const int decalCalls = (pass.blendedDecals > 0 ? 1 : 0) + (pass.addedDecals > 0 ? 1 : 0);
  drawCalls_ += decalCalls;
  if (decalCalls > 0) drawBound_ += 1 + decalCalls;  // one vertex batch; blended and added blend differently
  addParticles(cam, pass);
  // Debug lines belong to the world: cameras that draw its default layer show them.
  if (cam.seesLayer(0) && !frame_.lines.empty()) {
    pass.lines = true;
    drawCalls_ += static_cast<int>(frame_.lines.size());
    drawBound_ += static_cast<int>(frame_.lines.size()) + 1;  // each line its own buffer, one shader
  }
  addSprites(vp, world.log(), pass);
  frame_.cameras.push_back(pass);
}

// Runs once per frame, so that all cameras share the same refreshed matrices and bounds.
void Renderer::gatherMeshes(Log& log) {
  frameMeshes_.clear();
  for (MeshRenderer* m : meshRenderers_) {
    if (!m->isActiveAndEnabled()) continue;
    refresh(*m, log);
    const MeshRenderer::DrawCache& c = m->drawCache_;
    // The larger horizontal side; height doesn't count. A mesh 2 wide, 5 high and 1 deep has a
    // footprint of 2.
    const float footprint = std::max(c.max.x - c.min.x, c.max.z - c.min.z);
    frameMeshes_.push_back(
        {c.min, c.max, footprint, m->layer, static_cast<const MeshInfo*>(c.gpu)->id, c.texture.id, m});
  }
}

// Removes meshes that stand behind boxes. The list is already cut to the view, so only boxes this
// camera would draw can hide others.
void Renderer::cullHidden(const Camera& cam, const glm::mat4& vp, glm::ivec2 pixels) {
  occlusion_.begin(vp, pixels, cam.nearClip, cam.farClip);
  for (const MeshDraw& d : drawnMeshes_) {
    const MeshRenderer::DrawCache& c = d.renderer->drawCache_;
    const MeshInfo& g = *static_cast<const MeshInfo*>(c.gpu);
    // Only boxes fill their bounds; a sphere's box would hide things still visible past its
    // corners. The model matrix goes along so that a turned box keeps its true shape.
    if (g.solidBox) occlusion_.addBox(c.model, g.min, g.max);
  }
  if (occlusion_.occluders() == 0) return;
  const auto kept = std::remove_if(drawnMeshes_.begin(), drawnMeshes_.end(), [&](const MeshDraw& d) {
    const MeshEntry& e = frameMeshes_[d.order];
    return occlusion_.hidden(e.min, e.max);
  });
  // Added up over the cameras, so a mesh hidden from two of them counts twice.
  hidden_ += static_cast<int>(drawnMeshes_.end() - kept);
  drawnMeshes_.erase(kept, drawnMeshes_.end());
}

// Sorts the caller's list in place and leaves its tail unspecified, so only the returned count is
// of use: {3, 1, 3} gives 2.
int Renderer::distinct(std::vector<unsigned>& ids) {
  std::sort(ids.begin(), ids.end());
  return static_cast<int>(std::unique(ids.begin(), ids.end()) - ids.begin());
}

// Looks the texture up only when the name changed or the GL objects were reset, not on every draw.
unsigned Renderer::texture(TextureRef& ref, const std::string& name, Log& log) {
  if (ref.generation != generation_ || ref.name != name) {
    ref.name = name;
    ref.id = textures_.get(name, log);
    ref.generation = generation_;
  }
  return ref.id;
}

// Brings a renderer's cache up to date in order of dependence: mesh, texture, then pose. A mesh
// that stands still costs only the comparisons.
void Renderer::refresh(MeshRenderer& m, Log& log) {
  MeshRenderer::DrawCache& c = m.drawCache_;
  if (c.generation != generation_ || c.meshName != m.mesh) {
    c.meshName = m.mesh;
    c.gpu = &mesh(m.mesh);
    c.generation = generation_;
    // A stamp no transform is expected to have, so the pose part below runs again.
    c.poseStamp = ~0ull;  // the bounds depend on the mesh
  }
  texture(c.texture, m.texture, log);
  const std::uint64_t stamp = m.transform().latestDrawnChange();
  if (stamp == c.poseStamp) return;
  c.poseStamp = stamp;
  c.model = m.transform().drawnToWorld();
  // The inverse transpose keeps normals upright to their surface under uneven scale: a scale of
  // (2, 1, 1) multiplies them by (0.5, 1, 1).
  c.normal = glm::transpose(glm::inverse(glm::mat3(c.model)));
  const MeshInfo& g = *static_cast<const MeshInfo*>(c.gpu);
  transformBounds(c.model, g.min, g.max, c.min, c.max);
}

// Sorted so that each run of equal mesh and texture is one instanced draw call; the instances' matrices
// and colours go into the packet in that order.
void Renderer::addMeshes(const glm::mat4& vp, FramePacket::CameraPass& pass) {
  // Set before the early return, so a pass without meshes still has a valid, empty range.
  pass.instances.first = static_cast<std::uint32_t>(frame_.instances.size() / kInstanceFloats);
  pass.meshRuns.first = static_cast<std::uint32_t>(frame_.meshRuns.size());
  if (drawnMeshes_.empty()) return;
  std::sort(drawnMeshes_.begin(), drawnMeshes_.end(), [](const MeshDraw& a, const MeshDraw& b) {
    if (a.mesh != b.mesh) return a.mesh < b.mesh;
    if (a.texture != b.texture) return a.texture < b.texture;
    return a.order < b.order;
  });
  materialIds_.clear();
  int meshes = 0;
  for (std::size_t i = 0; i < drawnMeshes_.size(); ++i) {
    const MeshDraw& d = drawnMeshes_[i];
    // Say the sorted (mesh, texture) pairs are (1,5), (1,5), (1,7), (2,7). The runs start at 0, 2
    // and 3 with counts 2, 1 and 1, and drawBound_ grows by 2 meshes + 2 textures = 4.
    if (i == 0 || d.mesh != drawnMeshes_[i - 1].mesh) ++meshes;
    if (i == 0 || d.mesh != drawnMeshes_[i - 1].mesh || d.texture != drawnMeshes_[i - 1].texture) {
      materialIds_.push_back(d.texture);
      // The start counts from the pass's own first instance, not from that of the frame.
      frame_.meshRuns.push_back({d.mesh, d.texture, {static_cast<std::uint32_t>(i), 0}});
    }
    ++frame_.meshRuns.back().instances.count;
    const MeshRenderer::DrawCache& c = d.renderer->drawCache_;
    const glm::mat4 mvp = vp * c.model;
    // Each instance is 16 + 16 + 9 + 4 = 45 floats. kInstanceFloats must match, since `first`
    // above is found by dividing by it.
    append(frame_.instances, glm::value_ptr(mvp), 16);
    append(frame_.instances, glm::value_ptr(c.model), 16);
    append(frame_.instances, glm::value_ptr(c.normal), 9);
    append(frame_.instances, glm::value_ptr(d.renderer->color), 4);
    const MeshInfo& g = *static_cast<const MeshInfo*>(c.gpu);
    triangles_ += static_cast<std::uint64_t>(g.count / 3);
  }
  drawBound_ += meshes + distinct(materialIds_);
  pass.instances.count = static_cast<std::uint32_t>(drawnMeshes_.size());
  pass.meshRuns.count = static_cast<std::uint32_t>(frame_.meshRuns.size()) - pass.meshRuns.first;
  drawCalls_ += static_cast<int>(pass.meshRuns.count);
  instances_ += static_cast<int>(drawnMeshes_.size());
}

// Sprites blend over what is drawn, in sorting order (enable order among equals), one call each.
void Renderer::addSprites(const glm::mat4& vp, Log& log, FramePacket::CameraPass& pass) {
  pass.sprites.first = static_cast<std::uint32_t>(frame_.sprites.size());
  if (drawnSprites_.empty()) return;
  std::sort(drawnSprites_.begin(), drawnSprites_.end(), [](const SpriteDraw& a, const SpriteDraw& b) {
    return a.sortingOrder != b.sortingOrder ? a.sortingOrder < b.sortingOrder : a.order < b.order;
  });
  materialIds_.clear();
  // Looked up once and kept until restoreGl clears it; the first use also queues the upload.
  if (!quad_) quad_ = &mesh("quad");
  frame_.spriteMesh = quad_->id;
  for (const SpriteDraw& d : drawnSprites_) {
    SpriteRenderer& s = *d.sprite;
    const unsigned tex = texture(s.drawnTexture_, s.texture, log);
    materialIds_.push_back(tex);
    // The texture is asked for here, after culling, so a sprite no camera sees loads none.
    frame_.sprites.push_back({vp * s.quadMatrix(), s.color, tex});
    ++drawCalls_;
    triangles_ += static_cast<std::uint64_t>(quad_->count / 3);
  }
  pass.sprites.count = static_cast<std::uint32_t>(drawnSprites_.size());
  drawBound_ += 1 + distinct(materialIds_);  // the quad, and each texture
}

// One draw call per effect: camera-facing quads, built here.
void Renderer::addParticles(const Camera& cam, FramePacket::CameraPass& pass) {
  pass.particles.first = static_cast<std::uint32_t>(frame_.particles.size());
  if (drawnEffects_.empty()) return;
  const glm::quat camRot = cam.transform().rotation();
  // The camera's own axes, so each quad lies parallel to the image whichever way the camera turns.
  const glm::vec3 right = camRot * glm::vec3(1, 0, 0), up = camRot * glm::vec3(0, 1, 0);
  bool blended = false, added = false;
  // Two triangles that share a diagonal, written out as six vertices because particles have no
  // index list.
  static constexpr float kCorners[6][2] = {{0, 0}, {1, 0}, {1, 1}, {0, 0}, {1, 1}, {0, 1}};
  for (ParticleEffect* e : drawnEffects_) {
    (e->additive ? added : blended) = true;
    const auto first = static_cast<std::uint32_t>(frame_.particleVertices.size() / kParticleFloats);
    for (const auto& p : e->particles()) {
      const float half = e->sizeOf(p) * 0.5f;
      const glm::vec4 c = e->colorOf(p);
      for (const auto& uv : kCorners) {
        // Maps a corner from 0..1 to -1..1: with half = 0.25, corner (0, 1) lies 0.25 left of and
        // 0.25 above the centre. Each vertex is 9 floats, which kParticleFloats must match.
        const glm::vec3 v = p.position + right * ((uv[0] * 2 - 1) * half) + up * ((uv[1] * 2 - 1) * half);
        frame_.particleVertices.insert(frame_.particleVertices.end(),
                                       {v.x, v.y, v.z, uv[0], uv[1], c.r, c.g, c.b, c.a});
      }
    }
    // Six vertices per particle: 10 particles give a count of 60 and 20 triangles.
    const auto count = static_cast<std::uint32_t>(frame_.particleVertices.size() / kParticleFloats) - first;
    frame_.particles.push_back({e->additive, {first, count}});
    ++drawCalls_;
    triangles_ += count / 3;
  }
  pass.particles.count = static_cast<std::uint32_t>(drawnEffects_.size());
  // Each effect streams its own quads; the one shader blends two ways.
  drawBound_ += static_cast<int>(drawnEffects_.size()) + (blended ? 1 : 0) + (added ? 1 : 0);
}

// The frame's debug lines, once for every camera that shows them.
void Renderer::addDebugLines(World& world) {
  // A world without this system simply has no lines.
  const DebugDraw* debug = world.system<DebugDraw>();
  if (!debug) return;
  for (const DebugDraw::Line& l : debug->lines()) frame_.lines.push_back({l.from, l.to, l.color});
}

}  // namespace engine::render
