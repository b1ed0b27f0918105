#pragma once
#include <glm/glm.hpp>
#include <string>

#include "engine/core/behaviour.h"
#include "engine/core/handle.h"
#include "engine/render/camera.h"
#include "levelplay/next_goal.h"

namespace levelplay {

// The arrow that floats over the player's vehicle and points at the next goal (the nearest waiting
// stop's pick-up pad, the served stop's destination pad, then the finish), tinted as that goal is.
// A goal farther than `beaconDistance` is also marked by `beacon`, a tall glowing column over its pad
// that rises above the roofs and turns to face the camera. Its children hide while there is no goal.
class GoalArrow : public engine::Behaviour {
 public:
  float lift = 1.0f;             // m above the vehicle's roof
  float turnSpeed = 540.0f;      // degrees a second the arrow swings toward a new bearing
  engine::ObjectRef beacon;      // carries a SpriteRenderer; hidden while the goal is near
  float beaconDistance = 45.0f;  // m
  float beaconHeight = 60.0f;    // m, the column's height above the goal
  glm::vec4 pickUpColor{0.25f, 1.0f, 0.35f, 1.0f};
  glm::vec4 destinationColor{1.0f, 0.55f, 0.1f, 1.0f};
  glm::vec4 finishColor{1.0f, 0.85f, 0.15f, 1.0f};
  float beaconAlpha = 0.5f;

  // What the arrow shows now, for the minimap and for scripts: the goal's path in the scene, its kind
  // ("pick-up", "destination", "finish" or ""), its distance on the ground (m) and how far the arrow
  // still is from pointing at it (degrees).
  std::string goal;
  std::string kind;
  float distance = 0.0f;
  float aimError = 0.0f;

  void lateUpdate() override;

  engine::GameObject* vehicle() const;
  const NextGoal& next() const { return next_; }
  glm::vec3 goalPosition() const { return goalPosition_; }
  glm::vec4 colorOf(GoalKind k) const;

 private:
  void showChildren(bool on);
  void placeBeacon(const glm::vec3& goalAt, const glm::vec4& color, bool on);
  void tint(const glm::vec4& color);

  NextGoal next_;
  glm::vec3 goalPosition_{0.0f};
  GoalKind tinted_ = GoalKind::None;
  bool shown_ = true;
  float yaw_ = 0.0f;
  bool aimed_ = false;
  engine::Handle<engine::render::Camera> viewer_;
  int viewerCountdown_ = 0;
};

}  // namespace levelplay
