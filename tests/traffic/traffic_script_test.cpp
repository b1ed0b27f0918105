#include "traffic/traffic_script.h"

#include "engine/core/debug_draw.h"
#include "engine/core/math.h"
#include "traffic/way_points_csharp.h"
#include "traffic_fixture.h"

namespace traffic_test {

using traffic::TrafficScript;
using traffic::WayPointsCSharp;

struct FrameRate {
  double dt;
};

class AccelerationTest : public TrafficTest, public ::testing::WithParamInterface<FrameRate> {};

// The speed grows by a fixed 0.64 per frame; only the distance per frame follows the frame time.
TEST_P(AccelerationTest, ReachesTheLimitAfter16FramesWhateverTheFrameRate) {
  const double dt = GetParam().dt;
  auto& c = car<TrafficScript>("Car", {0, 0, 0});
  c.waypoints = {point("Far", {0, 0, 1000}).handle()};
  float z = 0.0f;
  for (int frame = 1; frame <= 20; ++frame) {
    world.frames(1, dt);
    const float moved = c.transform().position().z - z;
    z = c.transform().position().z;
    // The car moves with the speed of this frame, before the limit caps it.
    const float used = frame <= 16 ? frame * 0.64f : 10.64f;
    EXPECT_NEAR(moved, static_cast<float>(dt) * used, 1e-4f) << "frame " << frame;
    if (frame == 15) {
      EXPECT_NEAR(c.currentSpeed, 9.6f, 1e-4f);
    }
    if (frame >= 16) {
      EXPECT_FLOAT_EQ(c.currentSpeed, 10.0f) << "frame " << frame;
    }
  }
  EXPECT_EQ(c.functionState, 0);
}

INSTANTIATE_TEST_SUITE_P(FrameRates, AccelerationTest, ::testing::Values(FrameRate{1.0 / 60}, FrameRate{1.0 / 30}));

TEST_F(TrafficTest, BrakingFrom10BehindATraficObjectTakes22Frames) {
  auto& c = car<TrafficScript>("Car", {0, 0, 0});
  c.waypoints = {point("Ahead", {0, 0, 1000}).handle()};
  c.currentSpeed = 10.0f;
  block("Parked", "Trafic", {0, 1, 7}, {4, 2, 1});
  int stoppedAt = 0;
  for (int frame = 1; frame <= 30 && !stoppedAt; ++frame) {
    world.frames(1);
    if (c.currentSpeed == 0.0f) stoppedAt = frame;
    if (!stoppedAt) {
      EXPECT_EQ(c.functionState, 1) << "frame " << frame;
    }
  }
  EXPECT_EQ(stoppedAt, 22);
  EXPECT_EQ(c.functionState, 0) << "back to driving in the frame the speed becomes 0";
  // Still blocked: each frame it enters braking again and multiplies 0, so it stays put.
  const glm::vec3 at = c.transform().position();
  world.frames(30);
  EXPECT_EQ(c.currentSpeed, 0.0f);
  EXPECT_TRUE(math::samePosition(c.transform().position(), at));
  // Cleared: accelerates again by 0.64 per frame.
  world->findPath("Parked")->setActive(false);
  world.frames(1);
  EXPECT_NEAR(c.currentSpeed, 0.64f, 1e-5f);
}

// The rays are probed farther than they reach and the probe stands for a few frames: the fixed world is
// still met in the frame in which a ray cast that frame would first reach it.
TEST_F(TrafficTest, AParkedObstacleIsMetInTheFrameTheRayFirstReachesIt) {
  auto& c = car<TrafficScript>("Car", {0, 0, 0});
  c.waypoints = {point("Ahead", {0, 0, 1000}).handle()};
  block("Parked", "Trafic", {0, 1, 40}, {4, 2, 1});
  const float front = 39.5f;
  float gapBefore = 1000.0f;
  for (int frame = 1; frame <= 300; ++frame) {
    const float gap = front - c.transform().position().z;
    world.frames(1);
    if (c.functionState == 1) {
      EXPECT_LE(gap, 8.0f) << "frame " << frame;
      EXPECT_GT(gapBefore, 8.0f) << "frame " << frame;
      return;
    }
    gapBefore = gap;
  }
  ADD_FAILURE() << "the car never braked";
}

// What moves across the rays is seen at the latest when the probe ends, six frames on (plus the frame in
// which physics, stepping every 0.02 s, may not yet have taken the moved collider in), however long the
// probe has stood on a clear road before: a fixed obstacle put there by code, a car driving in from the
// side, and one parked beside the road that pulls out.
enum class Crossing { Put, DrivesIn, PullsOut };
struct CrossingCase {
  Crossing kind;
  int after;  // frames past the first 30: the probe's six frames are up at any point of its round
};

class CrossingTest : public TrafficTest, public ::testing::WithParamInterface<CrossingCase> {};

TEST_P(CrossingTest, AnObstacleComingAcrossTheRaysIsSeenWithinSixFrames) {
  const Crossing kind = GetParam().kind;
  auto& c = car<TrafficScript>("Car", {0, 0, 0});
  c.waypoints = {point("Ahead", {0, 0, 1000}).handle()};
  GameObject& crossing = block("Crossing", "Trafic", {100, 1, 0}, {4, 2, 1});
  if (kind != Crossing::Put) crossing.addBehaviour<RigidBody>().setKinematic(true);
  world.frames(30 + GetParam().after);
  if (kind == Crossing::PullsOut) {
    crossing.transform().setPosition(c.transform().position() + glm::vec3(6, 1, 15));
    world.frames(60);
  }
  ASSERT_EQ(c.functionState, 0);
  const glm::vec3 from = crossing.transform().position();
  const glm::vec3 to = c.transform().position() + glm::vec3(0, 1, kind == Crossing::PullsOut ? 9 : 5);
  int seenAfter = 0;
  for (int frame = 1; frame <= 12 && !seenAfter; ++frame) {
    // Driven in over three frames; the fixed one is put there at once.
    const float share = kind == Crossing::Put ? 1.0f : std::min(1.0f, frame / 3.0f);
    crossing.transform().setPosition(glm::mix(from, to, share));
    world.frames(1);
    if (c.functionState == 1) seenAfter = frame;
  }
  EXPECT_GE(seenAfter, 1);
  EXPECT_LE(seenAfter, kind == Crossing::Put ? 7 : 9);
}

INSTANTIATE_TEST_SUITE_P(Kinds, CrossingTest,
                         ::testing::Values(CrossingCase{Crossing::Put, 0}, CrossingCase{Crossing::Put, 1},
                                           CrossingCase{Crossing::Put, 2}, CrossingCase{Crossing::Put, 3},
                                           CrossingCase{Crossing::Put, 4}, CrossingCase{Crossing::Put, 5},
                                           CrossingCase{Crossing::DrivesIn, 0}, CrossingCase{Crossing::PullsOut, 0}));

struct RayCase {
  const char* name;
  float x;      // centre of a 0.3-wide "Trafic" pole across the road, 6 units ahead
  int braking;  // functionState after one frame
};

class RaysTest : public TrafficTest, public ::testing::WithParamInterface<RayCase> {};

// Rays A, B and C start 0.6 to the right, in the middle and 0.6 to the left; only a hit on C can hold
// the car in braking.
TEST_P(RaysTest, OnlyAHitOnRayCLetsTheCarBrake) {
  auto& c = car<TrafficScript>("Car", {0, 0, 0});
  c.waypoints = {point("Ahead", {0, 0, 1000}).handle()};
  block("Pole", "Trafic", {GetParam().x, 1, 6}, {0.3f, 2, 0.3f});
  c.currentSpeed = 5.0f;  // from rest, braking would end in its own frame
  world.frames(1);
  EXPECT_EQ(c.functionState, GetParam().braking);
}

INSTANTIATE_TEST_SUITE_P(Poles, RaysTest,
                         ::testing::Values(RayCase{"A", 0.6f, 0}, RayCase{"B", 0.0f, 0}, RayCase{"C", -0.6f, 1}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(TrafficTest, ATraficHitOnAWithAnyHitOnCBrakesAndAnUntaggedHitKeepsTheState) {
  auto& c = car<TrafficScript>("Car", {0, 0, 0});
  c.waypoints = {point("Ahead", {0, 0, 1000}).handle()};
  block("Pole A", "Trafic", {0.6f, 1, 6}, {0.3f, 2, 0.3f});
  GameObject& wall = block("Wall C", "Untagged", {-0.6f, 1, 6}, {0.3f, 2, 0.3f});
  c.currentSpeed = 10.0f;
  world.frames(1);
  EXPECT_EQ(c.functionState, 1);
  world->findPath("Pole A")->setActive(false);
  world.frames(1);
  EXPECT_EQ(c.functionState, 1) << "C still hits something: the state of the last frame holds";
  wall.setActive(false);
  world.frames(1);
  EXPECT_EQ(c.functionState, 0);
}

// The ray offsets are along the world axes: heading along X the three rays run along one line, so a
// pole straight ahead is hit by C as well.
TEST_F(TrafficTest, HeadingAlongXAllThreeRaysMeetAPoleAhead) {
  auto& c = car<TrafficScript>("Car", {0, 0, 0}, 90);
  c.waypoints = {point("Ahead", {1000, 0, 0}).handle()};
  block("Pole", "Trafic", {6, 1, 0}, {0.3f, 2, 0.3f});
  c.currentSpeed = 5.0f;
  world.frames(1);
  EXPECT_EQ(c.functionState, 1);
}

TEST_F(TrafficTest, TurnsTowardTheFirstWaypointFromTheSecondFrameOn) {
  auto& c = car<TrafficScript>("Car", {0, 0, 0});
  c.waypoints = {point("Right", {50, 0, 0}).handle(), point("Left", {-50, 0, 0}).handle()};
  world.frames(1);
  EXPECT_NEAR(c.transform().eulerAngles().y, 0.0f, 1e-4f);
  world.frames(1);
  const float yaw = c.transform().eulerAngles().y;
  EXPECT_GT(yaw, 0.5f);
  EXPECT_LT(yaw, 90.0f);
  world.frames(240);
  EXPECT_NEAR(c.transform().eulerAngles().y, 90.0f, 25.0f) << "it circles the first waypoint, never the second";
}

TEST_F(TrafficTest, ATrafficScriptCarVanishesAtAnyTriggerAWayPointsCSharpCarDrivesThrough) {
  auto& a = car<TrafficScript>("Car", {0, 0, 0});
  auto& b = car<WayPointsCSharp>("Truck", {20, 0, 0});
  a.waypoints = {point("A Ahead", {0, 0, 1000}).handle()};
  b.waypoints = {point("B Ahead", {20, 0, 1000}).handle()};
  block("Checkpoint A", "Untagged", {0, 1, 15}, {6, 2, 1}, true);
  block("Checkpoint B", "Untagged", {20, 1, 15}, {6, 2, 1}, true);
  world.frames(240);
  EXPECT_FALSE(a.gameObject().activeSelf());
  EXPECT_LT(a.transform().position().z, 15.0f);
  EXPECT_TRUE(b.gameObject().activeSelf());
  EXPECT_GT(b.transform().position().z, 20.0f);
  EXPECT_EQ(b.WPindexPointer, 0);
}

// A square of four waypoints with a "signal" volume on each: each one reached sends the truck on toward
// the next corner, and the last one back to the first.
TEST_F(TrafficTest, AtSignalVolumesAWayPointsCSharpCarSteersOnToItsNextWaypointAndBackToTheFirst) {
  auto& t = car<WayPointsCSharp>("Truck", {0, 0, 10});
  const glm::vec3 corners[] = {{0, 0, 40}, {40, 0, 40}, {40, 0, 0}, {0, 0, 0}};
  for (int i = 0; i < 4; ++i) {
    t.waypoints.push_back(point("Corner " + std::to_string(i), corners[i]).handle());
    block("Signal " + std::to_string(i), "signal", corners[i] + glm::vec3(0, 1, 0), {6, 2, 6}, true);
  }
  std::vector<int> seen;
  for (int i = 0; i < 60 * 30 && seen.size() < 5; ++i) {
    const int before = t.WPindexPointer;
    world.frames(1);
    if (t.WPindexPointer != before) seen.push_back(t.WPindexPointer);
  }
  EXPECT_EQ(seen, (std::vector<int>{1, 2, 3, 0, 1}));
  EXPECT_TRUE(t.gameObject().activeSelf());
}

TEST_F(TrafficTest, AWayPointsCSharpCarBrakesForHardleAndTruckButNotTrafic) {
  const struct {
    const char* tag;
    int state;
  } cases[] = {{"Hardle", 1}, {"Truck", 1}, {"Trafic", 0}};
  float x = 0.0f;
  for (const auto& k : cases) {
    auto& t = car<WayPointsCSharp>(std::string("Truck ") + k.tag, {x, 0, 0});
    t.waypoints = {point(std::string("Ahead ") + k.tag, {x, 0, 1000}).handle()};
    block(std::string("Obstacle ") + k.tag, k.tag, {x, 1, 6}, {4, 2, 1});
    t.currentSpeed = 5.0f;
    x += 20.0f;
  }
  world.frames(1);
  x = 0.0f;
  for (const auto& k : cases) {
    auto* t = world->findPath(std::string("Truck ") + k.tag)->getBehaviour<WayPointsCSharp>();
    EXPECT_EQ(t->functionState, k.state) << k.tag;
  }
}

TEST_F(TrafficTest, LoadTargetsFillsTheListWithTheChildrenInOrderKeepingItsLength) {
  auto& c = car<TrafficScript>("Car", {0, 0, 0});
  GameObject& path = point("Path", {0, 0, 0});
  for (int i = 0; i < 3; ++i) point("P" + std::to_string(i), {0, 0, 10.0f * (i + 1)}, &path);
  c.targetPoints = path.handle();
  c.waypoints.resize(2);
  c.loadTargets();
  ASSERT_EQ(c.waypoints.size(), 2u);
  EXPECT_EQ(c.waypoints[0].get(), path.child(0));
  EXPECT_EQ(c.waypoints[1].get(), path.child(1));
}

struct BadData {
  const char* name;
  int children;        // children of targetPoints; -1: no targetPoints
  std::size_t length;  // entries of the waypoints list
  bool callLoad;
  const char* logged;
};

class BadDataTest : public TrafficTest, public ::testing::WithParamInterface<BadData> {};

TEST_P(BadDataTest, LogsOneLineNamingTheCarAndLeavesItStanding) {
  const BadData& d = GetParam();
  auto& c = car<TrafficScript>("Car", {0, 0, 0});
  if (d.children >= 0) {
    GameObject& path = point("Path", {0, 0, 0});
    for (int i = 0; i < d.children; ++i) point("P" + std::to_string(i), {0, 0, 10}, &path);
    c.targetPoints = path.handle();
  }
  c.waypoints.resize(d.length);
  if (d.callLoad) c.loadTargets();
  world.frames(30);
  EXPECT_EQ(world.logged("TrafficScript on \"Car\": "), 1);
  EXPECT_EQ(world.logged(d.logged), 1);
  EXPECT_TRUE(math::samePosition(c.transform().position(), {0, 0, 0}));
}

INSTANTIATE_TEST_SUITE_P(Faults, BadDataTest,
                         ::testing::Values(BadData{"EmptyList", 2, 0, false, "its waypoints list is empty"},
                                           BadData{"NoTargetPoints", -1, 2, true, "loadTargets has no targetPoints"},
                                           BadData{"TooFewChildren", 1, 3, true,
                                                   "needs 3 children of \"Path\", which has 1"}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(TrafficTest, RaysThatHitAreDrawnRedOnlyWhenDebugDrawingIsOn) {
  auto& c = car<TrafficScript>("Car", {0, 0, 0});
  c.waypoints = {point("Ahead", {0, 0, 1000}).handle()};
  block("Wall", "Untagged", {0, 1, 6}, {4, 2, 1});
  world.frames(1);  // no debug drawing: nothing to collect, nothing happens
  auto& lines = world->addSystem<DebugDraw>();
  c.update();
  ASSERT_EQ(lines.lines().size(), 3u);
  for (const auto& l : lines.lines()) {
    EXPECT_EQ(l.color, glm::vec4(1, 0, 0, 1));
    EXPECT_NEAR(l.to.z, 5.5f, 0.05f);
  }
}

}  // namespace traffic_test
