#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <glm/glm.hpp>
#include <limits>
#include <vector>

#include "autopilot/autopilot.h"

namespace {

using autopilot::Autopilot;

// A crossing of two 12 m roads at the origin, 6 m lanes, traffic on the right. Heading north (+Z) the
// lane is at x = 3; turning right, east (+X) on z = -3. The block inside that turn fills x > 6, z < -6.
constexpr float kLane = 6.0f;
const glm::vec3 kFar(500.0f, 0.0f, 500.0f);  // a goal nowhere near the turn

Autopilot::SwingShape taxi(float halfWidth = 0.85f, float corner = 9.0f) {
  return {halfWidth, corner, 20.0f, [](const glm::vec3&) { return kLane; }};
}

// The tightest bend along a rounded way: the smallest circle through three points in a row.
float tightest(const std::vector<glm::vec3>& way) {
  float least = std::numeric_limits<float>::max();
  for (std::size_t i = 1; i + 1 < way.size(); ++i) {
    const glm::vec2 a(way[i - 1].x, way[i - 1].z), b(way[i].x, way[i].z), c(way[i + 1].x, way[i + 1].z);
    const float cross = std::abs((b.x - a.x) * (c.y - a.y) - (b.y - a.y) * (c.x - a.x));
    if (cross < 1e-4f) continue;
    least = std::min(least, glm::length(b - a) * glm::length(c - b) * glm::length(c - a) / (2.0f * cross));
  }
  return least;
}

TEST(Corners, ARightTurnSwingsWideStayingClearOfTheKerbAndTheOncomingLanes) {
  const auto way = Autopilot::roundCorners({{3, 0, -80}, {3, 0, -3}, {80, 0, -3}}, 9.0f, 15.0f, taxi(), kFar);
  ASSERT_GE(way.size(), 3u);
  // Far wider than the lane's own corner allows (about 6.7 m round the kerb's corner), so much faster.
  EXPECT_GT(tightest(way), 12.0f);
  for (const auto& p : way) {
    // The vehicle's side keeps clear of the block inside the turn ...
    const float toBlock = glm::length(glm::vec2(std::max(0.0f, 6.0f - p.x), std::max(0.0f, p.z + 6.0f)));
    EXPECT_GE(toBlock, 0.85f + 0.5f) << "at " << p.x << ", " << p.z;
    // ... and of the centre line of the road it comes from and of the one it goes into.
    if (p.z < -6.0f) {
      EXPECT_GE(p.x - 0.85f, 0.2f) << "at " << p.x << ", " << p.z;
    }
    if (p.x > 6.0f) {
      EXPECT_LE(p.z + 0.85f, -0.2f) << "at " << p.x << ", " << p.z;
    }
  }
  // It starts and ends on the lanes.
  EXPECT_NEAR(way.front().x, 3.0f, 1e-3f);
  EXPECT_NEAR(way.back().z, -3.0f, 1e-3f);
}

TEST(Corners, WhereAWideSwingDoesNotFitTheTurnKeepsToTheLane) {
  struct Case {
    const char* name;
    std::vector<glm::vec3> way;
    glm::vec3 goal;
    Autopilot::SwingShape shape;
  } cases[] = {
      {"setting off just before the turn", {{3, 0, -15}, {3, 0, -3}, {80, 0, -3}}, kFar, taxi()},
      {"a pad just after the turn", {{3, 0, -80}, {3, 0, -3}, {80, 0, -3}}, {18, 0, -3}, taxi()},
      {"a vehicle whose own corner is as wide", {{3, 0, -80}, {3, 0, -3}, {80, 0, -3}}, kFar, taxi(1.25f, 10.7f)},
      {"no lanes known", {{3, 0, -80}, {3, 0, -3}, {80, 0, -3}}, kFar, {0.85f, 9.0f, 20.0f, {}}},
  };
  for (const auto& c : cases) {
    const auto way = Autopilot::roundCorners(c.way, 9.0f, 15.0f, c.shape, c.goal);
    for (const auto& p : way) {
      EXPECT_GE(p.x, 3.0f - 1e-3f) << c.name << ": toward the centre line at " << p.x << ", " << p.z;
      EXPECT_LE(p.z, -3.0f + 1e-3f) << c.name << ": toward the centre line at " << p.x << ", " << p.z;
    }
  }
  // A turn to the left, across the oncoming lane, is rounded wide as it is: never out toward the kerb.
  const auto left = Autopilot::roundCorners({{3, 0, -80}, {3, 0, 3}, {-80, 0, 3}}, 9.0f, 15.0f, taxi(), kFar);
  for (const auto& p : left) EXPECT_LE(p.x, 3.0f + 1e-3f) << "at " << p.x << ", " << p.z;
  EXPECT_GT(tightest(left), 14.0f);
}

}  // namespace
