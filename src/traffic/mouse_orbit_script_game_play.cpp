#include "traffic/mouse_orbit_script_game_play.h"

#include <algorithm>
#include <string>

#include "engine/core/math.h"
#include "engine/core/world.h"
#include "engine/input/input.h"
#include "engine/physics/rigid_body.h"
#include "engine/ui/event_reporter.h"

namespace traffic {

namespace {
// Drag sensitivity scale: a fixed factor on the pointer axes, not the frame time.
constexpr float kDragFactor = 0.02f;

// Linear blend of two rotations the short way round, normalised.
glm::quat nlerp(const glm::quat& from, glm::quat to, float t) {
  if (glm::dot(from, to) < 0.0f) to = -to;
  return glm::normalize(from * (1.0f - t) + to * t);
}
}  // namespace

void MouseOrbitScriptGamePlay::start() {
  const glm::vec3 angles = transform().eulerAngles();
  x = angles.y;
  y = angles.x;
  HandleDragEvent();
  if (auto* body = gameObject().getBehaviour<engine::RigidBody>()) body->setFreezeRotation(true);
  world().time().timeScale = 1.0;
}

void MouseOrbitScriptGamePlay::HandleDragEvent() {
  auto* panel = world().findBehaviour<engine::ui::EventReporter>();
  if (!panel) {
    world().log().write(typeName() + " on \"" + gameObject().path() +
                        "\": no touch panel (EventReporter) in the scene; dragging does nothing");
    return;
  }
  // The panel may outlive this camera: the listeners go quiet once it is gone.
  auto self = handle<MouseOrbitScriptGamePlay>();
  panel->dragListeners.push_back([self](glm::vec2) {
    if (auto* orbit = self.get()) orbit->OnPointerDrag();
  });
  panel->endDragListeners.push_back([self] {
    if (auto* orbit = self.get()) orbit->isDrag = false;
  });
}

void MouseOrbitScriptGamePlay::OnPointerDrag() {
  world().log().write("Drag");
  isDrag = true;
}

void MouseOrbitScriptGamePlay::OnEndDrag() { isDrag = false; }

float MouseOrbitScriptGamePlay::ClampAngle(float angle, float min, float max) const {
  if (angle < -360.0f) angle += 360.0f;
  if (angle > 360.0f) angle -= 360.0f;
  // Low limit first, as a plain clamp does: limits set the wrong way round give the low one, not a fault.
  if (angle < min) return min;
  if (angle > max) return max;
  return angle;
}

void MouseOrbitScriptGamePlay::update() {
  if (isDrag)
    if (auto* input = world().system<engine::Input>()) {
      x += input->axis("Mouse X") * xSpeed * kDragFactor;
      y -= input->axis("Mouse Y") * ySpeed * kDragFactor;
    }
  y = ClampAngle(y, yMinLimit, yMaxLimit);
  rotation = engine::math::fromEuler({y, x, 0.0f});
  position = rotation * glm::vec3(0.0f, 0.0f, -distance) + target.require().transform().position();

  engine::Transform& self = transform();
  const float t = std::min(lerpSpeed * static_cast<float>(world().time().delta), 1.0f);
  self.setRotation(nlerp(self.rotation(), rotation, t));
  self.setPosition(glm::mix(self.position(), position, t));
}

}  // namespace traffic
