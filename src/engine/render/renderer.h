#pragma once
#include <glm/glm.hpp>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/system.h"
#include "engine/render/texture_cache.h"

namespace engine {
class Log;
}

namespace engine::render {

class Window;
class Camera;
class ParticleEffect;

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
  int drawCalls() const { return drawCalls_; }

 private:
  struct GpuMesh {
    unsigned vao = 0, vbo = 0, ibo = 0;
    int count = 0;
  };
  struct Program {
    unsigned id = 0;
    int mvp = -1, model = -1, normalMat = -1, color = -1, tex = -1, hasTex = -1;
    int lightDir = -1, lightColor = -1, ambient = -1, fogColor = -1, fogRange = -1, fogOn = -1, camPos = -1;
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
  int drawCalls_ = 0;
};

}  // namespace engine::render
