#include "traffic/smooth_follow_csharp.h"

#include <algorithm>
#include <glm/glm.hpp>

#include "engine/core/math.h"
#include "engine/core/world.h"
#include "engine/physics/physics_world.h"

namespace traffic {

void SmoothFollowCSharp::lateUpdate() {
  engine::GameObject* found = world().findWithTag("CameraTarget");
  tempObj = engine::refOf(found);
  target = tempObj;
  if (!found) return;
  // The camera follows the target where it is drawn, so a vehicle between physics steps does not judder.
  const glm::vec3 targetPosition = found->transform().drawnPosition();
  engine::Transform& self = transform();
  const float dt = static_cast<float>(world().time().delta);

  const float wantedYaw = engine::math::toEuler(found->transform().drawnRotation()).y;
  const float wantedHeight = targetPosition.y + height;
  float yaw = self.eulerAngles().y;
  float currentHeight = self.position().y;
  yaw = engine::math::lerpAngle(yaw, wantedYaw, rotationDamping * dt);
  currentHeight = glm::mix(currentHeight, wantedHeight, glm::clamp(heightDamping * dt, 0.0f, 1.0f));

  const glm::vec3 back = engine::math::fromEuler({0.0f, yaw, 0.0f}) * engine::math::kForward * distance;
  glm::vec3 pos = targetPosition - back;
  pos.y = currentHeight;
  self.setPosition(keepClear(targetPosition, pos, dt));
  self.lookAt(targetPosition);
}

glm::vec3 SmoothFollowCSharp::keepClear(const glm::vec3& target, const glm::vec3& wanted, float dt) {
  auto* physics = world().system<engine::PhysicsWorld>();
  if (!physics || !(clearance > 0.0f)) return wanted;
  const float free = physics->sweepSphereStatic(target, wanted, clearance);
  // In at once (never a frame inside a wall), out gently (no jump when a post slides past).
  reach_ = free < reach_ ? free : std::min(free, reach_ + clearanceRecovery * dt);
  return target + (wanted - target) * reach_;
}

}  // namespace traffic
