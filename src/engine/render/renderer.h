#pragma once
#include <cstdint>
#include <glm/glm.hpp>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/system.h"
#include "engine/core/world.h"
#include "engine/render/decal_pass.h"
#include "engine/render/occlusion_buffer.h"
#include "engine/render/sky_pass.h"
#include "engine/render/texture_cache.h"

namespace engine {
class Log;
}

namespace engine::render {

class Window;
class Camera;
class DirectionalLight;
class MeshRenderer;
class ParticleEffect;
class SpriteRenderer;

// Draws the world in onRender: every enabled camera in depth order, lit meshes then sprites.
// Widgets draw after it (the ui system is added after the renderer); the runner swaps the window.
class Renderer : public System {
 public:
  Renderer(Window& window, std::string assetsDir);
  ~Renderer() override;

  void onRender(World& world) override;
  // Rebuilds every GL object (after the context came back from the background).
  void restoreGl();
  TextureCache& textures() { return textures_; }
  // What draws joins on enable and leaves on disable, keeping enable order (the draw order of equal depths),
  // so that a frame walks only these instead of every behaviour.
  void enter(MeshRenderer& m) { meshRenderers_.push_back(&m); }
  void enter(SpriteRenderer& s) { sprites_.push_back(&s); }
  void enter(ParticleEffect& e) { effects_.push_back(&e); }
  void enter(DirectionalLight& l) { lights_.push_back(&l); }
  void enter(Camera&) { camerasChanged_ = true; }
  void leave(Camera&) { camerasChanged_ = true; }
  void leave(MeshRenderer& m);
  void leave(SpriteRenderer& s);
  void leave(ParticleEffect& e);
  void leave(DirectionalLight& l);
  DecalPass& decals() { return decals_; }
  // Of the last frame drawn. Instances count the meshes drawn (many per instanced draw call). The draw-call
  // bound sums, over the cameras, the distinct meshes each one drew plus the distinct materials (program,
  // texture and blending) it drew them with: what the draw calls can be brought down to.
  int drawCalls() const { return drawCalls_; }
  int drawBound() const { return drawBound_; }
  int instances() const { return instances_; }
  std::uint64_t triangles() const { return triangles_; }
  // Perspective cameras leave out meshes wholly hidden behind solid boxes (OcclusionBuffer), which
  // changes no pixel; off draws them anyway (to compare frames).
  void setOcclusionCulling(bool on) { occlusionCulling_ = on; }
  int hiddenMeshes() const { return hidden_; }

 private:
  struct GpuMesh {
    unsigned vao = 0, vbo = 0, ibo = 0;
    int count = 0;
    int id = 0;                      // upload order: sorts draws the same way in every run
    glm::vec3 min{0.0f}, max{0.0f};  // local bounds of the vertices, for culling
    bool solidBox = false;           // fills its bounds: hides what is behind it
  };
  // An enabled mesh renderer as this frame's cameras cull it, brought up to date once a frame for all of
  // them and kept together so that each camera's walk reads no behaviour.
  struct MeshEntry {
    glm::vec3 min, max;  // world bounds
    float footprint;     // the longer horizontal side of the bounds
    int layer;
    int mesh;
    unsigned texture;
    MeshRenderer* renderer;
  };
  // A mesh seen by the camera this frame; sorted so that equal mesh and texture draw as one instanced call,
  // in enable order within it.
  struct MeshDraw {
    int mesh;
    unsigned texture;
    std::uint32_t order;  // in frameMeshes_, which keeps enable order
    MeshRenderer* renderer;
  };
  struct SpriteDraw {
    int sortingOrder;
    std::uint32_t order;
    SpriteRenderer* sprite;
  };
  struct Program {
    unsigned id = 0;
    int mvp = -1, model = -1, normalMat = -1, color = -1, tex = -1, hasTex = -1;
  };
  void createGl(Log& log);
  void destroyGl();
  const GpuMesh& mesh(const std::string& name);
  unsigned texture(TextureRef& ref, const std::string& name, Log& log);
  // Brings a renderer's cached mesh, texture, matrices and world bounds up to date.
  void refresh(MeshRenderer& m, Log& log);
  // Fills frameMeshes_ from the enabled mesh renderers.
  void gatherMeshes(Log& log);
  void drawCamera(World& world, Camera& cam, glm::ivec2 screen);
  void drawMeshes(const glm::mat4& vp, FrameProfile* profile);
  // Drops from drawnMeshes_ what the camera's solid boxes hide.
  void cullHidden(const Camera& cam, const glm::mat4& vp, glm::ivec2 pixels);
  void drawSprites(const glm::mat4& vp, Log& log, FrameProfile* profile);
  void pointInstances(std::size_t first);
  void drawDebugLines(World& world, const glm::mat4& viewProjection);
  void drawParticles(const std::vector<ParticleEffect*>& effects, const glm::mat4& vp, const Camera& cam,
                     FrameProfile* profile);
  // How many distinct values `ids` holds (sorts it).
  static int distinct(std::vector<unsigned>& ids);

  Window& window_;
  TextureCache textures_;
  std::map<std::string, GpuMesh> meshes_;  // looked up only when a renderer's mesh name changes
  const GpuMesh* quad_ = nullptr;
  unsigned generation_ = 1;  // of the GL objects: cached ids and meshes of another generation are stale
  Program lit_, unlit_;
  unsigned instanceVbo_ = 0;
  std::vector<float> instanceData_;  // per drawn mesh: mvp, model, normal matrix, colour
  unsigned lineVao_ = 0, lineVbo_ = 0;
  unsigned particleProgram_ = 0, particleVao_ = 0, particleVbo_ = 0;
  int particleVp_ = -1;
  std::vector<float> particleVerts_;  // rebuilt per effect, streamed into particleVbo_
  std::vector<MeshRenderer*> meshRenderers_;
  std::vector<SpriteRenderer*> sprites_;
  std::vector<ParticleEffect*> effects_;
  std::vector<DirectionalLight*> lights_;
  SkyPass sky_;
  DecalPass decals_;
  // The enabled cameras in scene order, found again only when one is enabled or disabled.
  std::vector<Camera*> cameras_;
  bool camerasChanged_ = true;
  // Per camera, rebuilt in place: what it draws this frame.
  std::vector<MeshEntry> frameMeshes_;
  std::vector<MeshDraw> drawnMeshes_;
  std::vector<SpriteDraw> drawnSprites_;
  std::vector<ParticleEffect*> drawnEffects_;
  OcclusionBuffer occlusion_;
  bool occlusionCulling_ = true;
  std::vector<unsigned> materialIds_;  // scratch for counting a camera's distinct materials
  int drawCalls_ = 0;
  int drawBound_ = 0;
  int instances_ = 0;
  int hidden_ = 0;
  std::uint64_t triangles_ = 0;
};

// Puts a drawn behaviour into, or takes it out of, its world's renderer; a world without one (headless)
// draws nothing.
template <class T>
void joinRenderer(T& drawn, bool join) {
  Renderer* r = drawn.world().template system<Renderer>();
  if (r && join) r->enter(drawn);
  if (r && !join) r->leave(drawn);
}

}  // namespace engine::render
