#include "traffic/look_ahead_car.h"

#include <algorithm>
#include <glm/gtc/quaternion.hpp>

#include "engine/core/debug_draw.h"
#include "engine/core/math.h"
#include "engine/core/world.h"
#include "traffic/look_ray.h"

namespace traffic {

namespace {
// The rays start beside and above the car along the world axes, not the car's own.
constexpr glm::vec3 kRayA{0.6f, 0.5f, 0.0f};
constexpr glm::vec3 kRayB{0.0f, 0.5f, 0.0f};
constexpr glm::vec3 kRayC{-0.6f, 0.5f, 0.0f};
constexpr float kRayLength = 8.0f;
constexpr glm::vec4 kRayColor{1.0f, 0.0f, 0.0f, 1.0f};
}  // namespace

void LookAheadCar::start() {
  functionState = kDriving;
  if (waypoints.empty()) stand("its waypoints list is empty");
}

void LookAheadCar::update() {
  if (standing_) return;
  if (WPindexPointer < 0 || WPindexPointer >= static_cast<int>(waypoints.size())) {
    stand("its waypoint index " + std::to_string(WPindexPointer) + " is outside its waypoints list");
    return;
  }
  // Read once: the frame's steps work on this pose and write back what they change.
  position_ = transform().position();
  rotation_ = transform().rotation();
  rayCastFunction();
  if (functionState == kDriving) Accell();
  if (functionState == kBraking) Slow();
  // Taken last: the car does not turn in its first frame.
  waypoint = waypoints[static_cast<std::size_t>(WPindexPointer)];
}

void LookAheadCar::loadTargets() {
  if (!targetPoints) {
    stand("loadTargets has no targetPoints");
    return;
  }
  if (targetPoints->childCount() < waypoints.size()) {
    stand("loadTargets needs " + std::to_string(waypoints.size()) + " children of \"" + targetPoints->path() +
          "\", which has " + std::to_string(targetPoints->childCount()));
    return;
  }
  for (std::size_t i = 0; i < waypoints.size(); ++i) waypoints[i] = targetPoints->child(i)->handle();
}

void LookAheadCar::stand(const std::string& why) {
  if (!standing_) world().log().write(typeName() + " on \"" + gameObject().path() + "\": " + why + "; the car stands");
  standing_ = true;
}

void LookAheadCar::rayCastFunction() {
  const glm::vec3& p = position_;
  const glm::vec3 direction = rotation_ * engine::math::kForward;
  // A clear ray C means driving whatever A and B meet, so on a free road only C is cast. The outcome is
  // that of casting A, B, C in turn; a debug run casts all three so that every hit is drawn.
  if (!world().system<engine::DebugDraw>() && !castRay(p + kRayC, direction)) {
    functionState = kDriving;
    return;
  }
  if (castRay(p + kRayA, direction)) applyBrak(*hit);
  if (castRay(p + kRayB, direction)) applyBrak(*hit);
  if (castRay(p + kRayC, direction))
    applyBrak(*hit);
  else
    functionState = kDriving;
}

bool LookAheadCar::castRay(const glm::vec3& origin, const glm::vec3& direction) {
  hit = lookAhead(*this, origin, direction, kRayLength);
  if (!hit) return false;
  if (auto* lines = world().system<engine::DebugDraw>()) lines->line(origin, hit->point, kRayColor);
  return true;
}

void LookAheadCar::Accell() {
  if (waypoint && smoothRotation) {
    const glm::vec3 toWaypoint = waypoint->transform().position() - position_;
    if (glm::dot(toWaypoint, toWaypoint) > 0.0f) {
      const float t = std::clamp(static_cast<float>(world().time().delta) * rotationDamping, 0.0f, 1.0f);
      const glm::quat look = engine::math::lookRotation(toWaypoint);
      rotation_ = glm::normalize(glm::slerp(rotation_, look, t));
      transform().setRotation(rotation_);
    }
  }
  currentSpeed += accel * accel;
  moveForward();
  if (currentSpeed >= speedLimit) currentSpeed = speedLimit;
}

void LookAheadCar::Slow() {
  currentSpeed *= inertia;
  moveForward();
  if (currentSpeed <= minSpeed) {
    currentSpeed = 0.0f;
    functionState = kDriving;
  }
}

void LookAheadCar::moveForward() {
  position_ += rotation_ * engine::math::kForward * (static_cast<float>(world().time().delta) * currentSpeed);
  transform().setPosition(position_);
}

}  // namespace traffic
