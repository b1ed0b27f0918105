#include "engine/render/camera_sight.h"

#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/quaternion.hpp>

#include "engine/core/transform.h"
#include "engine/core/world.h"
#include "engine/render/camera.h"

namespace engine::render {

namespace {
// Room for what a camera does until an object asks again (SightCheck, every few frames): a follow camera
// swinging round or an object stepping in from the edge. The view is widened by this share of its angle
// and reaches this much further, and every sphere by a metre.
constexpr float kWiderView = 1.25f;
constexpr float kFurther = 1.1f;
constexpr float kRoom = 1.0f;
}  // namespace

CameraSight::CameraSight(World& world, std::function<glm::vec2()> screen) : world_(world), screen_(std::move(screen)) {}

void CameraSight::look() {
  if (camerasChanged_) {
    cameras_ = enabledCameras(world_);
    camerasChanged_ = false;
  }
  views_.clear();
  const glm::vec2 screen = screen_();
  for (Camera* cam : cameras_) {
    if (!cam->isActiveAndEnabled()) continue;
    const glm::vec4 pv = cam->pixelViewport(screen);
    const float aspect = pv.w > 0.0f ? pv.z / pv.w : 1.0f;
    // The camera's placement is a rotation and a move, so its inverse needs no general matrix inverse.
    const Transform& t = cam->transform();
    const glm::mat4 view = glm::translate(glm::mat4_cast(glm::conjugate(t.drawnRotation())), -t.drawnPosition());
    views_.push_back(SphereFrustum(cam->projectionMatrix(aspect, kWiderView, kFurther) * view));
  }
  lookedAt_ = world_.time().frame;
}

bool CameraSight::maySee(const glm::vec3& center, float radius) {
  if (lookedAt_ != world_.time().frame || camerasChanged_) look();
  for (const SphereFrustum& v : views_)
    if (v.overlaps(center, radius + kRoom)) return true;
  return false;
}

}  // namespace engine::render
