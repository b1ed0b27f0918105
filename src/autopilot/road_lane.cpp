#include "autopilot/road_lane.h"

#include "engine/core/game_object.h"
#include "engine/core/transform.h"

namespace autopilot {

namespace {
// The centreline shifted sideways by `offset` local units (positive to the right of travel), in world space.
WorldLane offsetLane(const engine::Transform& t, const std::vector<glm::vec3>& pts, float offset, float width) {
  WorldLane lane;
  for (std::size_t i = 0; i < pts.size(); ++i) {
    const glm::vec3 a = pts[i == 0 ? 0 : i - 1];
    const glm::vec3 b = pts[i + 1 < pts.size() ? i + 1 : i];
    glm::vec3 along = b - a;
    along.y = 0.0f;
    const float len = glm::length(along);
    // Right of travel in a left-handed Y-up frame: +Z forward has +X on its right.
    const glm::vec3 right = len > 1e-6f ? glm::vec3(along.z, 0.0f, -along.x) / len : glm::vec3(1, 0, 0);
    lane.points.push_back(t.transformPoint(pts[i] + right * offset));
  }
  // The width across the lane as the piece's scale stretches it.
  if (pts.size() >= 2) {
    glm::vec3 along = pts[1] - pts[0];
    along.y = 0.0f;
    const float len = glm::length(along);
    const glm::vec3 right = len > 1e-6f ? glm::vec3(along.z, 0.0f, -along.x) / len : glm::vec3(1, 0, 0);
    lane.width = glm::length(t.transformPoint(pts[0] + right * width) - t.transformPoint(pts[0]));
  }
  return lane;
}
}  // namespace

std::vector<WorldLane> RoadLane::worldLanes() const {
  std::vector<WorldLane> lanes;
  if (points.size() < 2) return lanes;
  const engine::Transform& t = transform();
  if (!twoWay) {
    lanes.push_back(offsetLane(t, points, 0.0f, width));
    return lanes;
  }
  lanes.push_back(offsetLane(t, points, width * 0.5f, width));
  const std::vector<glm::vec3> back(points.rbegin(), points.rend());
  lanes.push_back(offsetLane(t, back, width * 0.5f, width));
  for (auto& l : lanes) l.twoWay = true;
  return lanes;
}

}  // namespace autopilot
