/*
 * Chooses the goal anew each frame in lateUpdate(), seats the arrow over the vehicle's roof,
 * swings it toward the goal and hands the goal's place and colour to the beacon. next_ holds the
 * choice for the accessors, while the public fields describe it for outside readers. Showing and
 * tinting the children touch the scene only on a change, which shown_ and tinted_ keep track of.
 * Without a vehicle or a goal the same pass hides everything and forgets the aim.
 */
#include "levelplay/goal_arrow.h"

#include <algorithm>
#include <cmath>
#include <glm/gtc/quaternion.hpp>

#include "engine/core/game_object.h"
#include "engine/core/transform.h"
#include "engine/core/world.h"
#include "engine/physics/box_collider.h"
#include "engine/render/camera.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/sprite_renderer.h"

namespace levelplay {

namespace {
// The player's vehicle: only the chosen one is active in a level.
constexpr const char* kVehicleTag = "Vehicle";
// Frames between two camera searches: half a second at 60 frames a second.
constexpr int kViewerFrames = 30;

// Degrees about the vertical: 0 looks along +z and 90 along +x, hence x before z in atan2.
float yawTowards(const glm::vec3& d) { return glm::degrees(std::atan2(d.x, d.z)); }

// The signed difference b - a in -180..180 degrees.
float angleBetween(float a, float b) { return std::remainder(b - a, 360.0f); }
}  // namespace

engine::GameObject* GoalArrow::vehicle() const { return world().findWithTag(kVehicleTag); }

glm::vec4 GoalArrow::colorOf(GoalKind k) const {
  switch (k) {
    case GoalKind::PickUp:
      return pickUpColor;
    case GoalKind::Destination:
      return destinationColor;
    case GoalKind::Finish:
      return finishColor;
    case GoalKind::None:
      break;
  }
  return glm::vec4(1.0f);
}

void GoalArrow::lateUpdate() {
  engine::GameObject* car = vehicle();
  const NextGoal was = next_;
  next_ = car ? findNextGoal(world(), car->transform().position()) : NextGoal{};
  // The path and the kind's name are rebuilt only when the goal changes, or while there is none.
  if (next_.object != was.object || next_.kind != was.kind || !next_.object) {
    goal = next_.object ? next_.object->path() : "";
    kind = goalKindName(next_.kind);
  }
  showChildren(next_.object != nullptr);
  if (!next_.object) {
    placeBeacon({}, {}, false);
    distance = aimError = 0.0f;
    // The next goal to appear is then pointed at directly instead of being swung to from an old
    // bearing.
    aimed_ = false;
    return;
  }
  // Drawn poses, so the arrow rides with the vehicle as it is drawn between physics steps.
  const glm::vec3 carAt = car->transform().drawnPosition();
  goalPosition_ = next_.object->transform().position();
  // Half the collider's scaled height: a box 3 m high at scale 1 gives 1.5, so with the default
  // lift the arrow floats 2.5 m above the vehicle's position. Without a box only the lift counts.
  float roof = 0.0f;
  if (auto* box = car->getBehaviour<engine::BoxCollider>())
    roof = box->size->y * 0.5f * car->transform().lossyScale().y;
  transform().setPosition(carAt + glm::vec3(0.0f, roof + lift, 0.0f));

  glm::vec3 to = goalPosition_ - carAt;
  to.y = 0.0f;
  distance = glm::length(to);
  // Straight over the goal there is no bearing to take, so the arrow keeps its present one.
  const float wanted = distance > 1e-3f ? yawTowards(to) : yaw_;
  // At 60 frames a second the default speed allows 9 degrees a frame.
  const float step = turnSpeed * static_cast<float>(world().time().realDelta);
  // Takes the short way round: from 170 to -170 this is +20, not -340.
  const float off = angleBetween(yaw_, wanted);
  // Lands exactly on the bearing once it is within one step, which keeps the arrow from swinging
  // back and forth across it.
  yaw_ = !aimed_ || std::abs(off) <= step ? wanted : yaw_ + std::copysign(step, off);
  aimed_ = true;
  aimError = std::abs(angleBetween(yaw_, wanted));
  transform().setRotation(glm::angleAxis(glm::radians(yaw_), glm::vec3(0, 1, 0)));

  const glm::vec4 color = colorOf(next_.kind);
  // tinted_ starts as None, so the first goal always sets the colour.
  if (tinted_ != next_.kind) tint(color);
  tinted_ = next_.kind;
  placeBeacon(goalPosition_, color, distance > beaconDistance);
}

void GoalArrow::showChildren(bool on) {
  if (on == shown_) return;
  shown_ = on;
  // The beacon may be one of the children, but its visibility depends on distance and belongs to
  // placeBeacon().
  for (const auto& child : gameObject().children())
    if (!beacon || child.get() != beacon.get()) child->setActive(on);
}

void GoalArrow::tint(const glm::vec4& color) {
  for (const auto& child : gameObject().children()) {
    if (beacon && child.get() == beacon.get()) continue;
    if (auto* m = child->getBehaviour<engine::render::MeshRenderer>()) m->color = color;
  }
}

void GoalArrow::placeBeacon(const glm::vec3& goalAt, const glm::vec4& color, bool on) {
  if (!beacon) return;
  if (beacon->activeSelf() != on) beacon->setActive(on);
  if (!on) return;
  engine::Transform& t = beacon->transform();
  // Raised by half its height, so a sprite centred on its transform has its foot at the goal: 30 m
  // up for a 60 m column.
  t.setPosition(goalAt + glm::vec3(0.0f, beaconHeight * 0.5f, 0.0f));
  // A flat column: it turns about the vertical toward the camera that draws the level.
  // Which camera that is changes only with a cut-scene: it is looked for twice a second, not every frame.
  if (--viewerCountdown_ <= 0 || !viewer_ || !viewer_->isActiveAndEnabled()) {
    viewerCountdown_ = kViewerFrames;
    const auto cameras = engine::render::enabledCameras(world());
    viewer_ =
        cameras.empty() ? engine::Handle<engine::render::Camera>() : cameras.front()->handle<engine::render::Camera>();
  }
  if (viewer_) {
    const glm::vec3 eye = viewer_->transform().position() - t.position();
    // Only the yaw follows the camera, so the column stays upright even when seen from above.
    t.setRotation(glm::angleAxis(glm::radians(yawTowards(eye)), glm::vec3(0, 1, 0)));
  }
  if (auto* sprite = beacon->getBehaviour<engine::render::SpriteRenderer>()) {
    // The goal's own alpha is replaced by beaconAlpha, and the sprite keeps its width while its
    // height is set.
    sprite->color = glm::vec4(glm::vec3(color), beaconAlpha);
    sprite->size = glm::vec3(sprite->size.x, beaconHeight, 0.0f);
  }
}

}  // namespace levelplay
