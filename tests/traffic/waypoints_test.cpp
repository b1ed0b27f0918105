/*
 * Runs the waypoints behaviour in a simulated world and checks how it drives a marker loop, stops
 * for blockers and copes with bad data. Each test places cars, markers and blocks, sets the car's
 * target list before the first update, steps frames and then reads position, marker index or log
 * back. The LoopTest fixture builds the triangle of markers and counts the active ones.
 */
#include "traffic/waypoints.h"

#include "engine/core/debug_draw.h"
#include "engine/core/math.h"
#include "traffic_fixture.h"

namespace traffic_test {

using traffic::waypoints;

class LoopTest : public TrafficTest {
 protected:
  // Three marker volumes around a triangle; only the first is active, as the loop expects.
  std::vector<ObjectRef> markers() {
    const glm::vec3 at[] = {{0, 1, 20}, {20, 1, 20}, {20, 1, 0}};
    std::vector<ObjectRef> out;
    for (int i = 0; i < 3; ++i) {
      GameObject& m = block("Marker " + std::to_string(i), "Untagged", at[i], {2, 2, 2}, true);
      m.setActive(i == 0);
      out.push_back(m.handle());
    }
    return out;
  }
  // Follows every handle without a null check, so each entry of the list must be set.
  int activeMarkers(const std::vector<ObjectRef>& ms) const {
    int n = 0;
    for (const auto& m : ms) n += m->activeSelf() ? 1 : 0;
    return n;
  }
};

TEST_F(LoopTest, MarkersCycleOneTwoZeroWithExactlyOneActive) {
  auto& c = car<waypoints>("Car", {0, 0, 0});
  c.speed = 6.0f;
  c.target = markers();
  std::vector<int> seen;
  // The cap of 2400 frames ends the test if the car never completes the loop. The fourth change is
  // needed to see the index go on from 0 to 1 after the wrap from 2.
  for (int i = 0; i < 60 * 40 && seen.size() < 4; ++i) {
    const int before = c.waypoint;
    world.frames(1);
    if (c.waypoint != before) {
      seen.push_back(c.waypoint);
      EXPECT_EQ(activeMarkers(c.target), 1);
      EXPECT_TRUE(c.target[static_cast<std::size_t>(c.waypoint)]->activeSelf());
    }
  }
  EXPECT_EQ(seen, (std::vector<int>{1, 2, 0, 1}));
  EXPECT_EQ(c.gameObject().tag(), "traffic");
}

TEST_F(LoopTest, StopsBehindAnotherCarWithin5UnitsAndDrivesOnWhenClear) {
  auto& ahead = car<waypoints>("Ahead", {0, 0, 8});
  ahead.target = {point("Far", {0, 0, 1000}).handle()};
  ahead.speed = 0.0f;  // parked: only its collider and the tag it gives itself matter
  auto& c = car<waypoints>("Behind", {0, 0, 0});
  c.target = {point("Far 2", {0, 0, 1000}).handle()};
  // Its tail is 6 ahead of the ray's start, beyond 5: the car drives up to 5 from it and stops there.
  world.frames(60);
  const float z = c.transform().position().z;
  // From 6 away to 5 away is 1 unit of travel. The car makes about 1/30 unit per frame (1 unit in
  // the last 30 frames), so the step that crosses the limit stays below 1.05.
  EXPECT_GT(z, 1.0f);
  EXPECT_LT(z, 1.05f);
  EXPECT_GT(world.logged("Ahead"), 0) << "the blocker's name goes to the log";
  world.frames(60);
  EXPECT_EQ(c.transform().position().z, z) << "blocked: not a step";
  ahead.gameObject().setActive(false);
  world.frames(30);
  EXPECT_NEAR(c.transform().position().z, z + 1.0f, 1e-3f);
}

TEST_F(LoopTest, AColliderTaggedObjectStopsItAndOtherTagsDoNot) {
  const struct {
    const char* tag;
    bool stops;
  } cases[] = {{"Collider", true}, {"traffic", true}, {"Trafic", false}, {"Untagged", false}};
  // Cars stand 10 apart and blocks are 1.5 wide, so each car meets only its own block.
  float x = 0.0f;
  std::vector<waypoints*> cars;
  for (const auto& k : cases) {
    auto& c = car<waypoints>(std::string("Car ") + k.tag, {x, 0, 0});
    c.target = {point(std::string("Far ") + k.tag, {x, 0, 1000}).handle()};
    block(std::string("Block ") + k.tag, k.tag, {x, 1, 4}, {1.5f, 2, 0.5f});
    cars.push_back(&c);
    x += 10.0f;
  }
  world.frames(10);
  // A blocked car must be held from its first frame, so its z is compared with exactly 0.
  for (std::size_t i = 0; i < cars.size(); ++i)
    EXPECT_EQ(cars[i]->transform().position().z == 0.0f, cases[i].stops) << cases[i].tag;
}

// Any trigger moves the loop on, once per volume even though the car's two boxes enter it together.
TEST_F(LoopTest, AnyOtherTriggerVolumeAlsoMovesTheLoopOnByOne) {
  auto& c = car<waypoints>("Car", {0, 0, 0});
  c.target = markers();
  // With marker 0 far out of reach, only the checkpoint can change the index.
  world->findPath("Marker 0")->transform().setPosition({0, 1, 200});
  block("Checkpoint", "Untagged", {0, 2, 4}, {12, 4, 1.5f}, true);
  world.frames(120);
  EXPECT_EQ(c.waypoint, 1);
  EXPECT_EQ(activeMarkers(c.target), 1);
}

TEST_F(LoopTest, AnEmptyTargetListOrAMissingMarkerLeavesTheCarStandingWithOneLine) {
  auto& empty = car<waypoints>("Empty", {0, 0, 0});
  auto& unset = car<waypoints>("Unset", {10, 0, 0});
  unset.target = {ObjectRef()};
  auto& outside = car<waypoints>("Outside", {20, 0, 0});
  outside.target = {point("Only", {20, 0, 50}).handle()};
  outside.waypoint = 3;
  // Over 30 frames a count of 1 also shows that the fault is not logged again each frame.
  world.frames(30);
  EXPECT_EQ(world.logged("waypoints on \"Empty\": its target list is empty; the car stands"), 1);
  EXPECT_EQ(world.logged("waypoints on \"Unset\": its marker 0 is not set; the car stands"), 1);
  EXPECT_EQ(world.logged("waypoints on \"Outside\": its marker index 3 is outside its target list"), 1);
  for (auto* c : {&empty, &unset, &outside}) EXPECT_EQ(c->transform().position().z, 0.0f);
}

TEST_F(LoopTest, RaysThatHitAreDrawnBlue) {
  auto& c = car<waypoints>("Car", {0, 0, 0});
  c.target = {point("Far", {0, 0, 1000}).handle()};
  block("Wall", "Untagged", {0, 1, 4}, {4, 2, 1});
  auto& lines = world->addSystem<DebugDraw>();
  // Called directly, without stepping a frame, so the list holds the single ray of one update.
  c.update();
  ASSERT_EQ(lines.lines().size(), 1u);
  EXPECT_EQ(lines.lines()[0].color, glm::vec4(0, 0.3f, 1, 1));
}

}  // namespace traffic_test
