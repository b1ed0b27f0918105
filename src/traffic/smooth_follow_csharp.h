#pragma once
#include <glm/glm.hpp>

#include "engine/core/behaviour.h"
#include "engine/core/game_object.h"

namespace traffic {

// The level's gameplay camera: trails the object tagged "CameraTarget" from behind and above, easing its
// yaw and height so the view swings round smoothly when the target turns.
class SmoothFollowCSharp : public engine::Behaviour {
 public:
  engine::ObjectRef target;  // found every frame
  float distance = 6.0f;
  float height = 1.5f;
  float heightDamping = 2.0f;
  float rotationDamping = 3.0f;
  engine::ObjectRef tempObj;  // found every frame
  // Keeps the camera out of buildings and posts: a sphere of this radius swept from the target toward
  // the camera stops where the fixed world begins, and the camera is pulled in to there (0: off). It
  // eases back out at `clearanceRecovery` of the way per second once the view is free.
  float clearance = 0.6f;
  float clearanceRecovery = 1.5f;

  void lateUpdate() override;

 private:
  glm::vec3 keepClear(const glm::vec3& target, const glm::vec3& wanted, float dt);

  float reach_ = 1.0f;  // the share of the way to the wanted position the camera may go
};

}  // namespace traffic
