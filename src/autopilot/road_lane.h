#pragma once
#include <glm/glm.hpp>
#include <vector>

#include "engine/core/behaviour.h"

namespace autopilot {

// One directed lane in world space: the path a car follows, in the order it drives it.
struct WorldLane {
  std::vector<glm::vec3> points;
  float width = 0.0f;   // world units, across the lane
  bool twoWay = false;  // one side of a two-way road: a car may drive it the wrong way, at a cost
};

// How a town piece says where cars drive on it. `points` is the centreline in the object's local space
// (so the lanes scale, turn and move with the piece); `width` is one lane's width in the same local
// units, measured across the centreline. A two-way piece carries a lane on each side of the centreline
// (traffic keeps right: the lane in point order lies to the +X side of travel); a one-way piece one lane
// on the centreline, driven in point order. Lanes of different pieces join where they meet (road_graph.h).
class RoadLane : public engine::Behaviour {
 public:
  std::vector<glm::vec3> points;
  float width = 0.5f;
  bool twoWay = true;

  // The lanes of this piece as the world sees them now.
  std::vector<WorldLane> worldLanes() const;
};

}  // namespace autopilot
