#include "traffic/look_ahead_car.h"

#include <algorithm>
#include <glm/gtc/quaternion.hpp>
#include <limits>
#include <utility>

#include "engine/core/debug_draw.h"
#include "engine/core/math.h"
#include "engine/core/world.h"
#include "engine/physics/collider.h"
#include "engine/physics/physics_world.h"
#include "engine/physics/rigid_body.h"
#include "traffic/look_ray.h"

namespace traffic {

namespace {
// The rays start beside and above the car along the world axes, not the car's own.
constexpr glm::vec3 kRayA{0.6f, 0.5f, 0.0f};
constexpr glm::vec3 kRayB{0.0f, 0.5f, 0.0f};
constexpr glm::vec3 kRayC{-0.6f, 0.5f, 0.0f};
constexpr float kRayLength = 8.0f;
constexpr glm::vec4 kRayColor{1.0f, 0.0f, 0.0f, 1.0f};
// A probe looks this much farther than the rays reach, so that what it saw can stand while the car drives
// on; a car coming the other way is seen in time as long as it is slower than about 30 units a second.
constexpr float kProbeMargin = 4.0f;
// What a probe saw stands for at most this many frames and game seconds: the latest that something
// crossing the rays is seen.
constexpr std::uint64_t kProbeFrames = 6;
constexpr double kProbeSeconds = 0.1;
// ... and only while the car keeps its heading (within a degree) and its line.
constexpr float kProbeHeadingCos = 0.99985f;
constexpr float kProbeDrift = 0.05f;
// Room round the rays for the heading and drift above over a probe's length (a degree over 16 units is
// about 0.3).
constexpr float kCorridorSlack = 0.5f;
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
  turned_ = moved_ = false;
  rayCastFunction();
  if (functionState == kDriving) Accell();
  if (functionState == kBraking) Slow();
  // Written once: the car and all its parts are stamped as moved once a frame.
  if (turned_)
    transform().setPositionAndRotation(position_, rotation_);
  else if (moved_)
    transform().setPosition(position_);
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
  const glm::vec3 direction = rotation_ * engine::math::kForward;
  engine::DebugDraw* lines = debugDraw_.get(world());
  const bool drawing = lines != nullptr;
  if (!probeHolds(direction, drawing)) takeProbe(direction, drawing);
  if (drawing) drawHits(*lines);
  // The outcome of casting A, B and C in turn: a clear ray C means driving whatever A and B meet.
  if (!probe_.c) {
    hit = std::nullopt;
    functionState = kDriving;
    return;
  }
  for (const auto* seen : {&probe_.a, &probe_.b, &probe_.c})
    if (*seen) {
      hit = *seen;
      applyBrak(*hit);
    }
}

bool LookAheadCar::probeHolds(const glm::vec3& direction, bool drawing) {
  if (!probe_.taken || (drawing && !probe_.sides)) return false;
  // Something switched on or off may stand in a ray now, or a hit's collider may be gone.
  if (world().hierarchyChanges() != probe_.hierarchy) return false;
  if (glm::dot(direction, probe_.direction) < kProbeHeadingCos) return false;
  const glm::vec3 moved = position_ - probe_.from;
  const float along = glm::dot(moved, probe_.direction);
  const glm::vec3 aside = moved - along * probe_.direction;
  if (!(along >= 0.0f && along < probe_.reach && glm::dot(aside, aside) <= kProbeDrift * kProbeDrift)) return false;
  const engine::GameTime& time = world().time();
  if (time.frame - probe_.frame < kProbeFrames && time.gameTime - probe_.gameTime <= kProbeSeconds) return true;
  if (!nothingMayHaveChanged()) return false;
  probe_.frame = time.frame;
  probe_.gameTime = time.gameTime;
  return true;
}

// Whether a new probe taken now could only see what this one saw: it met nothing that moves, the fixed
// world has not changed, and nothing that may move is near any ray the car casts while the probe holds.
bool LookAheadCar::nothingMayHaveChanged() {
  engine::PhysicsWorld* physics = physics_.get(world());
  if (probe_.metMover || !physics || physics->fixedChanges() != probe_.fixed) return false;
  // From the rays' starts to as far as the car may drive on and still look, and aside by what a degree of
  // heading and the drift allow over that length.
  const float far = kRayLength + kProbeMargin + probe_.reach;
  glm::vec3 lo(std::numeric_limits<float>::max()), hi(-std::numeric_limits<float>::max());
  for (const glm::vec3& offset : {kRayA, kRayB, kRayC}) {
    const glm::vec3 start = probe_.from + offset, end = start + probe_.direction * far;
    lo = glm::min(lo, glm::min(start, end));
    hi = glm::max(hi, glm::max(start, end));
  }
  const glm::vec3 slack(kCorridorSlack);
  return !physics->mayBeMovingIn(lo - slack, hi + slack, gameObject().getBehaviour<engine::RigidBody>());
}

void LookAheadCar::takeProbe(const glm::vec3& direction, bool drawing) {
  const engine::GameTime& time = world().time();
  probe_.taken = true;
  probe_.from = position_;
  probe_.direction = direction;
  probe_.frame = time.frame;
  probe_.gameTime = time.gameTime;
  probe_.hierarchy = world().hierarchyChanges();
  const engine::PhysicsWorld* physics = physics_.get(world());
  probe_.fixed = physics ? physics->fixedChanges() : 0;
  probe_.a.reset();
  probe_.b.reset();
  float reach = castRay(position_ + kRayC, direction, probe_.c);
  // A clear ray C means driving, so on a free road only C is needed; a debug run casts all three so
  // that every hit is drawn.
  probe_.sides = drawing || probe_.c.has_value();
  if (probe_.sides) {
    reach = std::min(reach, castRay(position_ + kRayA, direction, probe_.a));
    reach = std::min(reach, castRay(position_ + kRayB, direction, probe_.b));
  }
  probe_.reach = reach;
  probe_.metMover = false;
  for (const auto* seen : {&probe_.a, &probe_.b, &probe_.c})
    if (*seen && (*seen)->collider && (*seen)->collider->attachedBody()) probe_.metMover = true;
}

float LookAheadCar::castRay(const glm::vec3& origin, const glm::vec3& direction, std::optional<engine::RayHit>& seen) {
  constexpr float kProbeLength = kRayLength + kProbeMargin;
  seen = lookAhead(*this, origin, direction, kProbeLength);
  // Met within the ray's length: the same thing stays the first met until the car reaches it.
  if (seen && seen->distance <= kRayLength) return seen->distance;
  // Met farther on, or nothing: the ray stays clear until its end reaches what the probe saw.
  const float clear = seen ? seen->distance : kProbeLength;
  seen.reset();
  return clear - kRayLength;
}

void LookAheadCar::drawHits(engine::DebugDraw& lines) const {
  const std::pair<glm::vec3, const std::optional<engine::RayHit>*> rays[] = {
      {kRayA, &probe_.a}, {kRayB, &probe_.b}, {kRayC, &probe_.c}};
  for (const auto& [offset, seen] : rays)
    if (*seen) lines.line(position_ + offset, (*seen)->point, kRayColor);
}

void LookAheadCar::Accell() {
  if (waypoint && smoothRotation) {
    const glm::vec3 toWaypoint = waypoint->transform().position() - position_;
    if (glm::dot(toWaypoint, toWaypoint) > 0.0f) {
      const float t = std::clamp(static_cast<float>(world().time().delta) * rotationDamping, 0.0f, 1.0f);
      const glm::quat look = engine::math::lookRotation(toWaypoint);
      rotation_ = glm::normalize(glm::slerp(rotation_, look, t));
      turned_ = true;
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
  moved_ = true;
}

}  // namespace traffic
