#include "traffic/smooth_follow_csharp.h"

#include <glm/glm.hpp>

#include "engine/core/math.h"
#include "engine/core/world.h"

namespace traffic {

void SmoothFollowCSharp::lateUpdate() {
  engine::GameObject* found = world().findWithTag("CameraTarget");
  tempObj = found ? found->handle() : engine::ObjectRef();
  target = tempObj;
  if (!found) return;
  const engine::Transform& t = found->transform();
  engine::Transform& self = transform();
  const float dt = static_cast<float>(world().time().delta);

  const float wantedYaw = t.eulerAngles().y;
  const float wantedHeight = t.position().y + height;
  float yaw = self.eulerAngles().y;
  float currentHeight = self.position().y;
  yaw = engine::math::lerpAngle(yaw, wantedYaw, rotationDamping * dt);
  currentHeight = glm::mix(currentHeight, wantedHeight, glm::clamp(heightDamping * dt, 0.0f, 1.0f));

  const glm::vec3 back = engine::math::fromEuler({0.0f, yaw, 0.0f}) * engine::math::kForward * distance;
  glm::vec3 pos = t.position() - back;
  pos.y = currentHeight;
  self.setPosition(pos);
  self.lookAt(t.position());
}

}  // namespace traffic
