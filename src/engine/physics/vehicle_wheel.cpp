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
  lastPosition_ = transform().position();
  for (GameObject* o = gameObject().parent(); o && !vehicle_; o = o->parent())
    vehicle_ = o->getBehaviour<VehicleController>();
}

float VehicleWheel::rollingRadius() const {
  if (radius > 0.0f) return radius;
  return vehicle_ && vehicle_->currentTuning().wheelRadius > 0.0f ? vehicle_->currentTuning().wheelRadius
                                                                  : kDefaultRadius;
}

float VehicleWheel::rolled(float dt) {
  const glm::vec3 now = transform().position();
  const glm::vec3 moved = now - lastPosition_;
  lastPosition_ = now;
  if (vehicle_) return vehicle_->speed * dt;
  if (glm::length(moved) > kTeleport) return 0.0f;
  const GameObject* body = gameObject().parent();
  const glm::vec3 ahead = body ? body->transform().forward() : transform().forward();
  return glm::dot(moved, ahead);
}

void VehicleWheel::lateUpdate() {
  const float dt = static_cast<float>(world().time().delta);
  spin_ = std::fmod(spin_ + glm::degrees(rolled(dt) / rollingRadius()), 360.0f);
  const float lock = steers && vehicle_ ? vehicle_->steerAngle() : 0.0f;
  // Rolling turns about the axle (the vehicle's X axis), steering about its vertical; the rest pose, which
  // lays the wheel's cylinder along the axle, comes first.
  const glm::quat steer = glm::angleAxis(glm::radians(lock), glm::vec3(0.0f, 1.0f, 0.0f));
  const glm::quat roll = glm::angleAxis(glm::radians(spin_), glm::vec3(1.0f, 0.0f, 0.0f));
  transform().setLocalRotation(steer * roll * rest_);
}

}  // namespace engine
