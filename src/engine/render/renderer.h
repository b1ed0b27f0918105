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
  void leave(MeshRenderer& m);
  void leave(SpriteRenderer& s);
  void leave(ParticleEffect& e);
  void leave(DirectionalLight& l);
  DecalPass& decals() { return decals_; }
  // Of the last frame drawn.
  int drawCalls() const { return drawCalls_; }
  std::uint64_t triangles() const { return triangles_; }

 private:
  struct GpuMesh {
    unsigned vao = 0, vbo = 0, ibo = 0;
    int count = 0;
    glm::vec3 min{0.0f}, max{0.0f};  // local bounds of the vertices, for culling
  };
  struct Program {
    unsigned id = 0;
    int mvp = -1, model = -1, normalMat = -1, color = -1, tex = -1, hasTex = -1;
  };
  void createGl(Log& log);
  void destroyGl();
  const GpuMesh& mesh(const std::string& name);
  void drawCamera(World& world, Camera& cam, glm::ivec2 screen);
  void drawDebugLines(World& world, const glm::mat4& viewProjection);
  void drawParticles(const std::vector<ParticleEffect*>& effects, const glm::mat4& vp, const Camera& cam);

  Window& window_;
  TextureCache textures_;
  std::map<std::string, GpuMesh> meshes_;
  Program lit_, unlit_;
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
  // Per camera, rebuilt in place: the sprites and effects it draws this frame.
  std::vector<SpriteRenderer*> drawnSprites_;
  std::vector<ParticleEffect*> drawnEffects_;
  int drawCalls_ = 0;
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
