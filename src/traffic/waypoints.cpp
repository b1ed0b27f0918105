/*
 * Drives a car from marker to marker in a loop. Each update checks the current marker, casts a ray
 * ahead, and then either waits or turns and moves toward the marker. A trigger contact advances
 * the index that update() reads and swaps which marker is active. Both paths go through
 * markerUsable(), which stops the car for good once the marker data is found unusable.
 */
#include "traffic/waypoints.h"

#include <algorithm>

#include "engine/core/debug_draw.h"
#include "engine/core/math.h"
#include "engine/core/world.h"
#include "traffic/look_ray.h"

namespace traffic {

namespace {
constexpr float kRayRise = 0.3f;
constexpr float kRayLength = 5.0f;
constexpr float kTurnRate = 2.0f;
constexpr glm::vec4 kRayColor{0.0f, 0.3f, 1.0f, 1.0f};
constexpr const char* kOwnTag = "traffic";
}  // namespace

void waypoints::start() { gameObject().setTag(kOwnTag); }

void waypoints::update() {
  if (!markerUsable()) return;
  temp = target[static_cast<std::size_t>(waypoint)];
  const glm::vec3 origin = transform().position() + engine::math::kUp * kRayRise;
  hit = lookAhead(*this, origin, transform().forward(), kRayLength);
  if (hit) {
    if (auto* lines = world().system<engine::DebugDraw>()) lines->line(origin, hit->point, kRayColor);
    if (hit->object && (hit->object->compareTag("Collider") || hit->object->compareTag(kOwnTag))) {
      world().log().write(hit->object->name());
      move(false);
      return;
    }
  }
  move(true);
}

void waypoints::move(bool move) {
  if (!move) return;
  const float dt = static_cast<float>(world().time().delta);
  rotation = engine::math::lookRotation(temp->transform().position() - transform().position());
  // At 60 frames per second the share is 2 / 60, about 0.033; the clamp keeps a frame longer than
  // half a second from turning past the marker.
  transform().setRotation(glm::slerp(transform().rotation(), rotation, std::clamp(kTurnRate * dt, 0.0f, 1.0f)));
  // forward() is read after the new rotation is set, so the car moves along its new heading.
  transform().translate(transform().forward() * (speed * dt));
}

void waypoints::onTriggerEnter(const engine::ContactInfo& contact) {
  if (!contacts_.first(world(), contact) || !markerUsable()) return;
  if (engine::GameObject* current = target[static_cast<std::size_t>(waypoint)].get()) current->setActive(false);
  ++waypoint;
  if (waypoint == static_cast<int>(target.size())) waypoint = 0;
  // An unset next marker is passed over here; the next update() reports it and the car stands.
  if (engine::GameObject* next = target[static_cast<std::size_t>(waypoint)].get()) next->setActive(true);
}

bool waypoints::markerUsable() {
  if (standing_) return false;
  std::string why;
  if (target.empty())
    why = "its target list is empty";
  else if (waypoint < 0 || waypoint >= static_cast<int>(target.size()))
    why = "its marker index " + std::to_string(waypoint) + " is outside its target list";
  else if (!target[static_cast<std::size_t>(waypoint)])
    why = "its marker " + std::to_string(waypoint) + " is not set";
  if (why.empty()) return true;
  world().log().write("waypoints on \"" + gameObject().path() + "\": " + why + "; the car stands");
  // Setting this flag also keeps the message from being logged again each frame.
  standing_ = true;
  return false;
}

}  // namespace traffic
