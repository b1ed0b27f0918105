#pragma once
#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/behaviour.h"
#include "engine/core/handle.h"
#include "engine/physics/ray_hit.h"
#include "traffic/contact_once.h"

namespace traffic {

// A traffic car that drives at a constant speed around a loop of marker volumes, stops while anything
// tagged "Collider" or "traffic" is within 5 units ahead, and tags itself "traffic" so that such cars
// queue behind each other. Each trigger contact switches its current marker off and the next one on.
class waypoints : public engine::Behaviour {
 public:
  float speed = 2.0f;
  int waypoint = 0;
  std::vector<engine::ObjectRef> target;

  // Working state.
  glm::quat rotation{1.0f, 0.0f, 0.0f, 0.0f};
  engine::ObjectRef temp;

  void start() override;
  void update() override;
  void onTriggerEnter(const engine::ContactInfo& contact) override;

 private:
  void move(bool move);
  bool markerUsable();

  std::optional<engine::RayHit> hit;
  ContactOnce contacts_;
  bool standing_ = false;  // a fault in the scene data keeps the car where it is
};

}  // namespace traffic
