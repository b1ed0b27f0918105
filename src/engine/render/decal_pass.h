#pragma once
#include <cstdint>
#include <glm/glm.hpp>
#include <vector>

namespace engine {
class Log;
}

namespace engine::render {

class Camera;
class GroundDecal;
struct SceneLighting;

// The ground decals a camera sees: the blended ones (shadows) in one draw call, then the additive ones (glows)
// in another, from one streamed buffer. Fog fades each decal as it fades what it lies on. The main thread
// builds the vertices (`build`), the thread that holds the GL context draws them.
class DecalPass {
 public:
  // Appends to `verts` the decals of one blend kind that `cam` sees; returns how many vertices it added.
  static int build(const std::vector<GroundDecal*>& decals, const Camera& cam, const glm::vec3& camPos,
                   const SceneLighting& light, double seconds, bool additive, std::vector<float>& verts);
  void create(Log& log);
  void destroy();
  // Draws `blended` then `added` vertices of `verts` from vertex `first` on.
  void draw(const std::vector<float>& verts, const glm::mat4& viewProjection, std::uint32_t first,
            std::uint32_t blended, std::uint32_t added);

 private:
  unsigned program_ = 0, vao_ = 0, vbo_ = 0;
  int vp_ = -1;
};

}  // namespace engine::render
