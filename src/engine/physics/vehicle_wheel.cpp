#include "engine/physics/vehicle_wheel.h"

#include <cmath>

#include "engine/core/game_object.h"
#include "engine/core/transform.h"
#include "engine/core/world.h"
#include "engine/physics/vehicle_controller.h"

namespace engine {

namespace {
constexpr float kDefaultRadius = 0.35f;
// A jump further than this in one frame is a vehicle put somewhere, not driven there: the wheels stay.
constexpr float kTeleport = 5.0f;
}  // namespace

void VehicleWheel::start() {
  rest_ = transform().localRotation();
  lastPosition_ = rollingFrame().position();
  for (GameObject* o = gameObject().parent(); o && !vehicle_; o = o->parent())
    vehicle_ = o->getBehaviour<VehicleController>();
  sight_ = world().system<Sight>();
  reach_ = glm::length(transform().position() - rollingFrame().position()) + rollingRadius();
}

float VehicleWheel::rollingRadius() const {
  if (radius > 0.0f) return radius;
  return vehicle_ && vehicle_->currentTuning().wheelRadius > 0.0f ? vehicle_->currentTuning().wheelRadius
                                                                  : kDefaultRadius;
}

// The body's pose, which its wheels share and the frame has already worked out, rather than the wheel's
// own: the wheel turns every frame, so its world matrix would be made again for each wheel.
const Transform& VehicleWheel::rollingFrame() {
  const GameObject* body = gameObject().parent();
  return body ? body->transform() : transform();
}

float VehicleWheel::rolled(float dt) {
  if (vehicle_) return vehicle_->speed * dt;
  const Transform& frame = rollingFrame();
  const glm::vec3 now = frame.position();
  const glm::vec3 moved = now - lastPosition_;
  lastPosition_ = now;
  if (glm::length(moved) > kTeleport) return 0.0f;
  return glm::dot(moved, frame.forward());
}

void VehicleWheel::lateUpdate() {
  // Unseen, the wheel stands as it was: nobody can tell how far it turned meanwhile, and working out the
  // roll costs a pose of the vehicle every frame. Seen again, it turns on from there.
  if (!sightCheck_.maySee(sight_, world().time().frame, reach_, [this] { return rollingFrame().position(); })) {
    unseen_ = true;
    return;
  }
  if (unseen_) {
    unseen_ = false;
    lastPosition_ = rollingFrame().position();  // where it went meanwhile rolls nothing
  }
  const float dt = static_cast<float>(world().time().delta);
  const float roll = rolled(dt);
  const float lock = steers && vehicle_ ? vehicle_->steerAngle() : 0.0f;
  // A wheel standing still keeps its pose, so nothing under or drawing it sees a change.
  if (posed_ && roll == 0.0f && lock == lock_) return;
  spin_ = std::fmod(spin_ + glm::degrees(roll / rollingRadius()), 360.0f);
  posed_ = true;
  lock_ = lock;
  // Rolling turns about the axle (the vehicle's X axis), steering about its vertical; the rest pose, which
  // lays the wheel's cylinder along the axle, comes first.
  const glm::quat steer = glm::angleAxis(glm::radians(lock), glm::vec3(0.0f, 1.0f, 0.0f));
  const glm::quat turn = glm::angleAxis(glm::radians(spin_), glm::vec3(1.0f, 0.0f, 0.0f));
  transform().setLocalRotation(steer * turn * rest_);
}

}  // namespace engine
