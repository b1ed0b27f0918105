#pragma once
#include <glm/glm.hpp>
#include <vector>

#include "engine/core/frame_profile.h"

namespace engine {
class Log;
}

namespace engine::render {

class Camera;
class GroundDecal;
struct SceneLighting;

// Draws the ground decals a camera sees: the blended ones (shadows) in one draw call, then the additive
// ones (glows) in another, from one streamed buffer. Fog fades each decal as it fades what it lies on.
class DecalPass {
 public:
  ~DecalPass() { destroy(); }
  void enter(GroundDecal& d) { decals_.push_back(&d); }
  void leave(GroundDecal& d);
  void create(Log& log);
  void destroy();
  // Returns the draw calls made; their GL time goes to `profile`'s driver time (when there is one).
  int draw(const Camera& cam, const glm::mat4& viewProjection, const glm::vec3& camPos, const SceneLighting& light,
           double seconds, FrameProfile* profile);

 private:
  // Appends the decals of one blend kind; returns how many vertices it added.
  int build(const Camera& cam, const glm::vec3& camPos, const SceneLighting& light, double seconds, bool additive);

  std::vector<GroundDecal*> decals_;
  std::vector<float> verts_;
  unsigned program_ = 0, vao_ = 0, vbo_ = 0;
  int vp_ = -1;
};

}  // namespace engine::render
