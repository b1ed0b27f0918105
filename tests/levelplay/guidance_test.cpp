#include "engine/render/camera.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/sprite_renderer.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "level_fixture.h"
#include "levelplay/goal_arrow.h"
#include "levelplay/minimap.h"

namespace levelplay_test {

using levelplay::GoalArrow;
using levelplay::Minimap;

// The goal arrow and the minimap on the small test level: stop A's pad at z = 20 (destination z = 40),
// stop B's pad at z = 60 (destination z = 80), the vehicle starting at the origin.
class GuidanceTest : public LevelTest {
 protected:
  void buildGuidance() {
    GameObject& a = world->createObject("Goal Arrow");
    world->createObject("Head", &a).addBehaviour<render::MeshRenderer>();
    GameObject& beacon = world->createObject("Beacon");
    beacon.addBehaviour<render::SpriteRenderer>().size = {2, 1, 0};
    auto arrow = std::make_unique<GoalArrow>();
    arrow->beacon = beacon.handle();
    a.addBehaviour(std::move(arrow));

    GameObject& frame = world->createObject("Frame");
    auto& rect = frame.addBehaviour<ui::RectTransform>();
    rect.size = {100, 100, 0};
    rect.setScreenRect({1000, 100, 200, 200});
    GameObject& dot = world->createObject("Dot", &frame);
    dot.addBehaviour<ui::RectTransform>();
    dot.addBehaviour<ui::Image>();
    GameObject& cam = world->createObject("Map Camera");
    cam.addBehaviour<render::Camera>();
    auto map = std::make_unique<Minimap>();
    map->arrow = a.getBehaviour<GoalArrow>()->handle<GoalArrow>();
    map->frame = rect.handle<ui::RectTransform>();
    map->goalMarker = dot.getBehaviour<ui::RectTransform>()->handle<ui::RectTransform>();
    map->range = 25;
    map->markerMargin = 10;
    cam.addBehaviour(std::move(map));
  }
  GoalArrow& arrow() { return *world->findPath("Goal Arrow")->getBehaviour<GoalArrow>(); }
  Minimap& map() { return *world->findPath("Map Camera")->getBehaviour<Minimap>(); }
  GameObject& beacon() { return *world->findPath("Beacon"); }
  glm::vec3 dotAt() { return world->findPath("Frame/Dot")->getBehaviour<ui::RectTransform>()->position; }

  // Degrees between the arrow's heading and the way from the vehicle to `target`, on the ground.
  float aimOff(glm::vec3 target) {
    glm::vec3 f = world->findPath("Goal Arrow")->transform().forward(), to = target - car().transform().position();
    f.y = to.y = 0.0f;
    return glm::degrees(std::acos(std::clamp(glm::dot(glm::normalize(f), glm::normalize(to)), -1.0f, 1.0f)));
  }
};

TEST_F(GuidanceTest, ArrowRidesOverTheVehicleAndTurnsToEachPhasesGoal) {
  buildLevel();
  buildGuidance();
  placeVehicle({12, 0, 5});
  world.frames(1);
  EXPECT_EQ(arrow().goal, "Stop A/Start");
  // It swings round over a few frames rather than snapping, then points at the pad.
  world.seconds(0.5);
  EXPECT_LT(aimOff({0, 0, 20}), 1.0f);
  const glm::vec3 at = world->findPath("Goal Arrow")->transform().position();
  EXPECT_NEAR(at.x, 12.0f, 1e-3f);
  EXPECT_NEAR(at.y, 0.6f + 0.6f + arrow().lift, 1e-3f);  // above the 1.2 m tall collider's roof
  // Nearer stop B's pad, that is the goal.
  placeVehicle({-6, 0, 52});
  world.seconds(0.5);
  EXPECT_EQ(arrow().goal, "Stop B/Start");
  EXPECT_LT(aimOff({0, 0, 60}), 1.0f);
  // On board, the destination wins, tinted as destinations are.
  serveStopA();
  world.seconds(0.5);
  EXPECT_EQ(arrow().kind, "destination");
  EXPECT_LT(aimOff({0, 0, 40}), 1.0f);
  EXPECT_EQ(world->findPath("Goal Arrow/Head")->getBehaviour<render::MeshRenderer>()->color, arrow().destinationColor);
  // With nothing left to show the arrow hides.
  world->findPath("Stop A/End")->setActive(false);
  world.frames(1);
  EXPECT_EQ(arrow().kind, "");
  EXPECT_FALSE(world->findPath("Goal Arrow/Head")->activeSelf());
}

TEST_F(GuidanceTest, BeaconStandsOnlyOverAFarGoal) {
  buildLevel();
  buildGuidance();
  arrow().beaconDistance = 30;
  arrow().beaconHeight = 50;
  placeVehicle({0, 0, -40});  // 60 m from stop A's pad
  world.frames(1);
  ASSERT_TRUE(beacon().activeSelf());
  const glm::vec3 at = beacon().transform().position();
  EXPECT_NEAR(at.x, 0.0f, 1e-3f);
  EXPECT_NEAR(at.z, 20.0f, 1e-3f);
  EXPECT_NEAR(at.y, 0.02f + 25.0f, 1e-3f);  // the column stands on the pad
  EXPECT_FLOAT_EQ(beacon().getBehaviour<render::SpriteRenderer>()->size.y, 50.0f);
  placeVehicle({0, 0, 0});  // 20 m
  world.frames(1);
  EXPECT_FALSE(beacon().activeSelf());
}

TEST_F(GuidanceTest, MinimapLooksDownHeadingUpAndHoldsTheGoalDotAtItsEdge) {
  buildLevel();
  buildGuidance();
  screen->setSize(1280, 720);
  // Facing +X (east): the pad 20 m north lies to the vehicle's left, so the dot is left of centre.
  placeVehicle({0, 0, 0});
  car().transform().setRotation(glm::angleAxis(glm::radians(90.0f), glm::vec3(0, 1, 0)));
  world.frames(1);
  const Transform& cam = world->findPath("Map Camera")->transform();
  EXPECT_NEAR(cam.forward().y, -1.0f, 1e-4f);
  EXPECT_NEAR(cam.up().x, 1.0f, 1e-4f);   // the vehicle's heading is up on the map
  EXPECT_NEAR(dotAt().x, -40.0f, 1e-3f);  // 20 m of the 25 m half map, in a 100 px frame
  EXPECT_NEAR(dotAt().y, 0.0f, 1e-3f);
  // The camera draws into the frame's rectangle (top-left pixels) as a bottom-left viewport.
  const glm::vec4 vp = world->findPath("Map Camera")->getBehaviour<render::Camera>()->viewport;
  EXPECT_NEAR(vp.x, 1000.0f / 1280.0f, 1e-5f);
  EXPECT_NEAR(vp.y, 1.0f - 300.0f / 720.0f, 1e-5f);
  EXPECT_NEAR(vp.z, 200.0f / 1280.0f, 1e-5f);
  // Beyond the map (the pad 60 m off, north-up now): on the edge, on its bearing.
  map().headingUp = false;
  placeVehicle({-30, 0, -20});
  car().transform().setRotation(glm::angleAxis(glm::radians(90.0f), glm::vec3(0, 1, 0)));
  world.frames(1);
  EXPECT_NEAR(cam.up().z, 1.0f, 1e-4f);
  EXPECT_NEAR(dotAt().y, 40.0f, 1e-3f);  // half the frame less the margin
  EXPECT_NEAR(dotAt().x, 40.0f * 30.0f / 40.0f, 1e-3f);
}

}  // namespace levelplay_test
