#pragma once
#include <glm/glm.hpp>

#include "engine/render/frame_packet.h"

namespace engine {
class Log;
}

namespace engine::render {

class Camera;
struct SceneLighting;

// The sky behind the world: a gradient from the camera's horizon colour up to its background colour, with
// the sun's disc and glow toward the light. Drawn after the opaque meshes at the far plane, so only the
// pixels that nothing covers are shaded (that keeps it cheap on a software renderer). The main thread
// describes it (`describe`), the thread that holds the GL context draws it.
class SkyPass {
 public:
  // False for a camera without a horizon colour (alpha 0): its clear colour is the sky.
  static bool describe(const Camera& cam, const glm::mat4& viewProjection, const glm::vec3& camPos,
                       const SceneLighting& light, FramePacket::Sky& out);
  void create(Log& log);
  void destroy();
  void draw(const FramePacket::Sky& sky);

 private:
  unsigned program_ = 0, vao_ = 0;
  int invVp_ = -1, camPos_ = -1, zenith_ = -1, horizon_ = -1, toSun_ = -1, sunColor_ = -1, sunCos_ = -1, sunGlow_ = -1;
};

}  // namespace engine::render
