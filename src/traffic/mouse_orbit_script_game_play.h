#pragma once
#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "engine/core/behaviour.h"
#include "engine/core/game_object.h"

namespace traffic {

// A camera that the player turns around `target` by dragging a finger (or the mouse) over the scene's
// touch panel, easing to its new place every frame. The touch panel is the first EventReporter in the
// scene when this camera starts.
class MouseOrbitScriptGamePlay : public engine::Behaviour {
 public:
  engine::ObjectRef target;
  float distance = 10.0f;
  float lerpSpeed = 15.0f;  // fraction of the remaining way per second of frame time
  float xSpeed = 250.0f;
  float ySpeed = 120.0f;
  float yMinLimit = -20.0f;
  float yMaxLimit = 80.0f;
  bool isDrag = false;
  glm::quat rotation{1.0f, 0.0f, 0.0f, 0.0f};  // where the camera eases to
  glm::vec3 position{0.0f};

  void start() override;
  void update() override;

  void HandleDragEvent();
  void OnPointerDrag();
  void OnEndDrag();

  // Wanted yaw and pitch, degrees.
  float yaw() const { return x; }
  float pitch() const { return y; }

 private:
  // Brings a pitch read back as -360..720 into the limits; only one turn is taken off, so a start pitch of
  // 350 (a slight upward tilt) clamps to the top limit.
  float ClampAngle(float angle, float min, float max) const;

  float x = 0.0f;
  float y = 0.0f;
};

}  // namespace traffic
