#pragma once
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

  void lateUpdate() override;
};

}  // namespace traffic
