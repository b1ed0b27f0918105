#include "autopilot/road_graph.h"

#include <gtest/gtest.h>

#include "autopilot/autopilot_types.h"
#include "support/test_world.h"

namespace {

using autopilot::RoadGraph;
using autopilot::WorldLane;

// A straight two-way road like town/road: a unit box scaled 12 wide and `length` long.
engine::GameObject& road(engine::World& world, glm::vec3 at, float yaw, float length) {
  auto& o = world.createObject("Road");
  o.transform().setPosition(at);
  o.transform().setEulerAngles({0, yaw, 0});
  o.transform().setLocalScale({12, 0.2f, length});
  auto& lane = o.addBehaviour<autopilot::RoadLane>();
  lane.points = {{0, 0.5f, -0.5f}, {0, 0.5f, 0.5f}};
  lane.width = 0.5f;
  return o;
}

struct Roads : ::testing::Test {
  testsupport::TestWorld world{autopilot::registerAutopilotTypes};
  // The drive from `a` (heading `dir`) to `b`, or nothing.
  std::vector<glm::vec3> drive(const RoadGraph& g, glm::vec3 a, glm::vec3 dir, glm::vec3 b) {
    auto from = g.nearest(a, &dir);
    auto to = g.nearest(b);
    if (!from || !to) return {};
    return g.route(*from, *to);
  }
};

TEST_F(Roads, APieceTurnedAndScaledKeepsRightOnBothLanes) {
  auto& o = road(*world, {10, -0.1f, 0}, 90, 100);
  const auto lanes = o.getBehaviour<autopilot::RoadLane>()->worldLanes();
  ASSERT_EQ(lanes.size(), 2u);
  // Turned to +X: the first lane runs west to east on the -Z side, the other back on the +Z side.
  EXPECT_NEAR(lanes[0].points[0].x, -40, 1e-3);
  EXPECT_NEAR(lanes[0].points[0].z, -3, 1e-3);
  EXPECT_NEAR(lanes[0].points[1].x, 60, 1e-3);
  EXPECT_NEAR(lanes[0].points[0].y, 0, 1e-3) << "on the surface";
  EXPECT_NEAR(lanes[1].points[0].x, 60, 1e-3);
  EXPECT_NEAR(lanes[1].points[0].z, 3, 1e-3);
  EXPECT_NEAR(lanes[0].width, 6, 1e-3) << "the lane width scales with the piece";
}

TEST_F(Roads, CrossingRoadsLetACarTurnEitherWay) {
  road(*world, {0, 0, 0}, 0, 120);
  road(*world, {0, 0, 0}, 90, 120);
  const RoadGraph g = RoadGraph::fromWorld(*world);
  struct Case {
    const char* name;
    glm::vec3 goal;
  } cases[] = {{"right turn", {40, 0, -3}}, {"left turn", {-40, 0, 3}}, {"straight on", {3, 0, 40}}};
  for (const auto& c : cases) {
    const auto path = drive(g, {3, 0, -40}, {0, 0, 1}, c.goal);
    ASSERT_GE(path.size(), 2u) << c.name;
    EXPECT_NEAR(path.back().x, c.goal.x, 1e-3) << c.name;
    EXPECT_NEAR(path.back().z, c.goal.z, 1e-3) << c.name;
    for (auto& p : path) EXPECT_TRUE(std::abs(p.x) < 3.5f || std::abs(p.z) < 3.5f) << c.name << " stays on the roads";
  }
}

TEST_F(Roads, AGoalBehindTheCarIsReachedByTurningAtTheDeadEnd) {
  road(*world, {0, 0, 0}, 0, 120);
  const RoadGraph g = RoadGraph::fromWorld(*world);
  const auto back = drive(g, {3, 0, 0}, {0, 0, 1}, {3, 0, -40});
  ASSERT_FALSE(back.empty());
  float farthest = 0;
  for (auto& p : back) farthest = std::max(farthest, p.z);
  EXPECT_GT(farthest, 50) << "turned round at the dead end";
}

TEST_F(Roads, ACarAlreadyAgainstTheTrafficGoesOnThatWay) {
  road(*world, {0, 0, 0}, 0, 120);
  const RoadGraph g = RoadGraph::fromWorld(*world);
  // On the southbound lane (x = -3), driving north toward a pad on that lane farther on.
  const glm::vec3 north(0, 0, 1);
  auto from = g.nearest({-3, 0, 0}, &north, true);
  auto to = g.nearest({-3, 0, 30});
  ASSERT_TRUE(from && to);
  const auto path = g.route(*from, *to);
  ASSERT_FALSE(path.empty());
  for (auto& p : path) EXPECT_LT(p.z, 31) << "straight on, not round the far end";
  // Without the wrong way allowed it is on the northbound lane, and a lane's place is found the same way
  // wherever the grid has put it.
  for (float z : {-55.0f, -20.0f, 0.0f, 33.0f, 59.0f}) {
    auto spot = g.nearest({4, 0, z}, &north);
    ASSERT_TRUE(spot);
    EXPECT_NEAR(spot->position.x, 3, 1e-3) << z;
    EXPECT_NEAR(spot->position.z, z, 1e-3) << z;
  }
}

TEST_F(Roads, OfSeveralStartsTheWayTakesTheOneThatLeadsOn) {
  // A car in a crossing, heading north, is a metre nearer the westbound lane than the northbound one.
  road(*world, {0, 0, 0}, 0, 120);
  road(*world, {0, 0, 0}, 90, 120);
  const RoadGraph g = RoadGraph::fromWorld(*world);
  const glm::vec3 at(2, 0, 2.5f), north(0, 0, 1);
  std::vector<RoadGraph::Start> starts;
  for (const RoadGraph::Spot& s : g.near(at, 6.0f)) {
    const glm::vec3 along =
        g.nodes()[static_cast<std::size_t>(s.to)].position - g.nodes()[static_cast<std::size_t>(s.from)].position;
    starts.push_back({s, s.distance + RoadGraph::turnCost(at - north, at, at + along)});
  }
  ASSERT_GE(starts.size(), 2u);
  EXPECT_LT(std::abs(starts.front().spot.position.z - 3), 1e-3) << "the westbound lane is the nearest";
  auto to = g.nearest({3, 0, 40});
  ASSERT_TRUE(to);
  const auto path = g.route(starts, *to);
  ASSERT_FALSE(path.empty());
  EXPECT_NEAR(path.front().x, 3, 1e-3) << "starts on the northbound lane";
  for (auto& p : path) EXPECT_GT(p.x, 2.5f) << "no way round by the west";
  // No start that can reach the goal: no way.
  EXPECT_TRUE(g.route(std::vector<RoadGraph::Start>{}, *to).empty());
}

TEST_F(Roads, ARoadEndingBesideAnotherRunsIntoIt) {
  road(*world, {0, 0, 0}, 0, 120);   // north-south, x from -6 to 6
  road(*world, {24, 0, 0}, 90, 36);  // east road from x = 6 to 42, ending at the avenue's edge
  const RoadGraph g = RoadGraph::fromWorld(*world);
  const auto in = drive(g, {40, 0, 3}, {-1, 0, 0}, {3, 0, 40});
  ASSERT_FALSE(in.empty()) << "from the east road onto the avenue";
  const auto out = drive(g, {3, 0, -40}, {0, 0, 1}, {40, 0, -3});
  ASSERT_FALSE(out.empty()) << "from the avenue into the east road";
  for (auto& p : out) EXPECT_LT(p.z, 60) << "without a detour round the far end";
}

TEST_F(Roads, ATurnRoundIsPricedOntoThePadsLaneAndNeverPlannedBesideWater) {
  // A T: the avenue runs east-west, a side road leaves it northward. A car coming south down the side
  // road wants a pad just behind it on the northbound lane: the way turns round at the T (onto the pad's
  // lane) or, dearer, at the avenue's ends.
  road(*world, {0, 0, 0}, 90, 120);
  road(*world, {0, 0, 36}, 0, 60);  // from the avenue's edge (z 6) to z 66
  RoadGraph g = RoadGraph::fromWorld(*world);
  const glm::vec3 south(0, 0, -1);
  auto from = g.nearest({-3, 0, 40}, &south);
  auto to = g.nearest({3, 0, 25});
  ASSERT_TRUE(from && to);
  auto widest = [](const std::vector<glm::vec3>& path) {
    float x = 0;
    for (auto& p : path) x = std::max(x, std::abs(p.x));
    return x;
  };
  const std::vector<RoadGraph::Start> starts{{*from, 0.0f}};
  float cost = 0;
  g.setUTurnCost(RoadGraph::kUTurnCost);
  EXPECT_LT(widest(g.route(starts, *to, &cost)), 10) << "turns round at the T";
  EXPECT_GE(cost, RoadGraph::kUTurnCost) << "and that costs a turn round, though the last turn is onto the pad's lane";
  // Water 0.5 m off the road's edge on both corners of the T: no turning round there.
  g.setUTurnCost(90.0f);
  EXPECT_LT(widest(g.route(starts, *to)), 10);
  g.setHazards({{{6.5f, 6.5f}, {30, 30}}, {{-30, 6.5f}, {-6.5f, 30}}}, 2.0f);
  EXPECT_GT(widest(g.route(starts, *to)), 50) << "turns round at the avenue's ends instead";
  EXPECT_TRUE(g.cramped({3, 0, 3}));
  EXPECT_FALSE(g.cramped({3, 0, 40}));
}

TEST_F(Roads, AOneWayLaneIsDrivenOnlyInPointOrder) {
  std::vector<WorldLane> lanes = {{{{0, 0, 0}, {0, 0, 100}}, 6}};
  const RoadGraph g = RoadGraph::build(lanes);
  auto at = [&](float z) { return *g.nearest({0, 0, z}); };
  EXPECT_EQ(g.route(at(10), at(90)).size(), 2u);
  EXPECT_TRUE(g.route(at(90), at(10)).empty());
}

}  // namespace
