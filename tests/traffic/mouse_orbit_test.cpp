// The drag-orbit camera under both its names: start angles and the pitch wrap, drag sensitivity, the end
// of a drag, the easing and its clamp, a scene without a touch panel; and the spinning props.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/math.h"
#include "engine/ui/event_reporter.h"
#include "engine/ui/ui_types.h"
#include "support/test_world.h"
#include "traffic/mouse_orbit_script_game_play.h"
#include "traffic/object_rotation.h"
#include "traffic/traffic_types.h"

namespace {

using traffic::MouseOrbitScriptGamePlay;
constexpr double kDt = 1.0 / 60.0;

struct Orbit {
  testsupport::TestWorld world{engine::ui::registerUiTypes, traffic::registerTrafficTypes};
  const std::vector<std::string>& logLines = world.logLines();
  engine::Input* input = nullptr;
  engine::ui::EventReporter* panel = nullptr;
  engine::GameObject* camera = nullptr;
  MouseOrbitScriptGamePlay* orbit = nullptr;

  // A camera `distance` 10 from a target at (0, 1, 0), starting at the given Euler angles.
  explicit Orbit(const std::string& type, glm::vec3 startAngles = {20, 0, 0}, bool withPanel = true) {
    input = &world.withInput().get<engine::Input>();
    if (withPanel) panel = &world->createObject("Touch Panel").addBehaviour<engine::ui::EventReporter>();
    auto& target = world->createObject("Target");
    target.transform().setPosition({0, 1, 0});
    auto holder = world->createDetached("Camera");
    holder->transform().setEulerAngles(startAngles);
    orbit = static_cast<MouseOrbitScriptGamePlay*>(&holder->addBehaviour(*world.registry.find(type)));
    orbit->target = target.handle();
    camera = &world->attach(std::move(holder));
  }
  void frame(double dt = kDt) { world->step(dt); }
  // Moves the pointer by (dx, dy) screen pixels in the next frame.
  void movePointer(float dx, float dy, double dt = kDt) {
    const glm::vec2 p = input->pointerPosition();
    input->movePointer(p.x + dx, p.y + dy);
    frame(dt);
  }
  void drag() {
    for (const auto& fn : panel->dragListeners) fn({0, 0});
  }
  void endDrag() {
    for (const auto& fn : panel->endDragListeners) fn();
  }
  // Where the camera settles for a wanted yaw and pitch.
  glm::vec3 placeFor(float yaw, float pitch) const {
    return glm::vec3(0, 1, 0) - engine::math::fromEuler({pitch, yaw, 0}) * engine::math::kForward * 10.0f;
  }
};

class BothNames : public ::testing::TestWithParam<const char*> {};
INSTANTIATE_TEST_SUITE_P(Orbit, BothNames, ::testing::Values("MouseOrbitScriptGamePlay", "MouseOrbitScript"));

TEST_P(BothNames, AnAxisUnitOfDragTurnsFiveDegreesOfYawAndTwoPointFourOfPitch) {
  struct Move {
    float dx, dy;  // screen pixels; the axes are a tenth of them, "Mouse Y" upward
    float yaw, pitch;
  };
  const Move moves[] = {{10, 0, 5, 20}, {0, -10, 0, 17.6f}, {-20, 10, -10, 22.4f}, {3, 0, 1.5f, 20}};
  for (const Move& m : moves) {
    Orbit o(GetParam());
    o.world->time().timeScale = 0.5;
    o.frame();
    EXPECT_EQ(o.world->time().timeScale, 1.0) << "the orbit camera's start sets time going";
    o.drag();
    EXPECT_TRUE(o.orbit->isDrag);
    o.movePointer(m.dx, m.dy);
    EXPECT_NEAR(o.orbit->yaw(), m.yaw, 1e-4f) << m.dx << "," << m.dy;
    EXPECT_NEAR(o.orbit->pitch(), m.pitch, 1e-4f) << m.dx << "," << m.dy;
    for (int i = 0; i < 60; ++i) o.frame();
    EXPECT_LT(glm::length(o.camera->transform().position() - o.placeFor(m.yaw, m.pitch)), 1e-3f);
    EXPECT_GT(
        glm::dot(o.camera->transform().forward(), glm::normalize(glm::vec3(0, 1, 0) - o.placeFor(m.yaw, m.pitch))),
        0.99999f);
  }
  Orbit o(GetParam());
  o.frame();
  EXPECT_EQ(o.logLines, std::vector<std::string>{});
  o.drag();
  EXPECT_EQ(o.logLines, std::vector<std::string>{"Drag"});
}

TEST_P(BothNames, LettingGoStopsTheTurningAtOnceWhileTheCameraEasesOn) {
  Orbit o(GetParam());
  o.frame();
  o.drag();
  o.movePointer(200, 0);  // 100 degrees of yaw
  o.endDrag();
  EXPECT_FALSE(o.orbit->isDrag);
  const glm::vec3 before = o.camera->transform().position();
  o.movePointer(200, 0);
  EXPECT_NEAR(o.orbit->yaw(), 100.0f, 1e-4f) << "no turning once the drag has ended";
  EXPECT_GT(glm::length(o.camera->transform().position() - before), 0.5f) << "still easing";
  for (int i = 0; i < 90; ++i) o.movePointer(5, 5);
  EXPECT_LT(glm::length(o.camera->transform().position() - o.placeFor(100, 20)), 1e-3f);
  // Moving the pointer without a drag turns nothing at all.
  EXPECT_NEAR(o.orbit->yaw(), 100.0f, 1e-4f);
}

TEST_P(BothNames, TheWantedPitchIsWrappedOnceAndClamped) {
  struct Case {
    float startPitch, min, max, dragUp, wanted;
  };
  const Case cases[] = {
      {350, -20, 80, 0, 80},         // a slight upward tilt reads 350: clamped to the top, a steep view
      {30, -20, 80, 0, 30},          // within the limits
      {350, -1000, 1000, 0, 350},    // 350 is not wrapped
      {350, -1000, 1000, -100, 14},  // dragged down past 360: one turn off (350 + 24 - 360)
      {10, -20, 80, 500, -20},       // dragged up far: the bottom limit
  };
  for (const Case& c : cases) {
    Orbit o(GetParam(), {c.startPitch, 0, 0});
    o.orbit->yMinLimit = c.min;
    o.orbit->yMaxLimit = c.max;
    o.frame();
    if (c.dragUp != 0) {
      o.drag();
      o.movePointer(0, -c.dragUp);
    }
    EXPECT_NEAR(o.orbit->pitch(), c.wanted, 1e-3f) << c.startPitch << " dragged " << c.dragUp;
  }
  // Start pitch 350 with the defaults: the camera eases to a view 80 degrees down.
  Orbit o(GetParam(), {350, 0, 0});
  for (int i = 0; i < 120; ++i) o.frame();
  EXPECT_NEAR(o.camera->transform().forward().y, -std::sin(glm::radians(80.0f)), 1e-4f);
}

TEST(MouseOrbitScriptGamePlay, EasingCoversAFractionPerFrameAndNeverOvershoots) {
  Orbit o("MouseOrbitScriptGamePlay", {20, 0, 0});
  o.camera->transform().setPosition({0, 1, 30});
  o.frame();
  // 15 x 1/60 = a quarter of the way in the first frame.
  const glm::vec3 wanted = o.placeFor(0, 20);
  const glm::vec3 eased = glm::mix(glm::vec3(0, 1, 30), wanted, 0.25f);
  EXPECT_LT(glm::length(o.camera->transform().position() - eased), 1e-3f);
  // At 10 frames per second 15 x 0.1 would be 1.5: clamped, the camera lands exactly on its place.
  o.camera->transform().setPosition({0, 1, 30});
  o.frame(0.1);
  EXPECT_LT(glm::length(o.camera->transform().position() - wanted), 1e-4f);
}

TEST(MouseOrbitScriptGamePlay, WithoutATouchPanelItSaysSoAndStillHoldsItsView) {
  Orbit o("MouseOrbitScriptGamePlay", {20, 0, 0}, false);
  o.world->time().timeScale = 0.0;
  o.frame();
  ASSERT_EQ(o.logLines.size(), 1u);
  EXPECT_NE(o.logLines[0].find("no touch panel (EventReporter) in the scene"), std::string::npos) << o.logLines[0];
  EXPECT_EQ(o.world->time().timeScale, 1.0);
  for (int i = 0; i < 60; ++i) o.frame();
  EXPECT_LT(glm::length(o.camera->transform().position() - o.placeFor(0, 20)), 1e-3f);
}

TEST(MouseOrbitScriptGamePlay, APanelThatOutlivesTheCameraDragsNothing) {
  Orbit o("MouseOrbitScriptGamePlay");
  o.frame();
  o.world->destroy(*o.camera);
  o.frame();
  o.drag();
  o.endDrag();
  EXPECT_EQ(o.logLines, std::vector<std::string>{});
}

TEST(ObjectRotation, TurnsAboutItsOwnAxesXThenYThenZByTheSameAngle) {
  struct Case {
    bool x, y, z;
  };
  const Case cases[] = {{true, false, false}, {false, true, false}, {false, false, true}, {true, true, true}};
  for (const Case& c : cases) {
    testsupport::TestWorld world{traffic::registerTrafficTypes};
    auto& prop = world->createObject("Prop");
    const glm::quat start = engine::math::fromEuler({0, 30, 0});
    prop.transform().setLocalRotation(start);
    auto& spin = prop.addBehaviour<traffic::ObjectRotation>();
    spin.speed = 60;
    spin.x = c.x;
    spin.y = c.y;
    spin.z = c.z;
    world->step(0.5);  // 30 degrees
    glm::quat wanted = start;
    if (c.x) wanted = wanted * engine::math::fromEuler({30, 0, 0});
    if (c.y) wanted = wanted * engine::math::fromEuler({0, 30, 0});
    if (c.z) wanted = wanted * engine::math::fromEuler({0, 0, 30});
    EXPECT_GT(glm::abs(glm::dot(prop.transform().localRotation(), wanted)), 1.0f - 1e-6f) << c.x << c.y << c.z;
    // Game time: a prop stands while the time scale is 0.
    world->time().timeScale = 0.0;
    const glm::quat held = prop.transform().localRotation();
    world->step(0.5);
    EXPECT_GT(glm::abs(glm::dot(prop.transform().localRotation(), held)), 1.0f - 1e-6f);
  }
}

// The frame's turn is kept while the frame time repeats: the prop must still turn to the bit as rotating its
// transform axis by axis would, when the frame time changes and when an axis is switched on mid-way.
TEST(ObjectRotation, KeptTurnsGiveExactlyTheRotationsOfTurningAxisByAxis) {
  testsupport::TestWorld world{traffic::registerTrafficTypes};
  auto& prop = world->createObject("Prop");
  auto& twin = world->createObject("Twin");
  prop.transform().setLocalRotation(engine::math::fromEuler({10, 20, 30}));
  twin.transform().setLocalRotation(prop.transform().localRotation());
  auto& spin = prop.addBehaviour<traffic::ObjectRotation>();
  spin.speed = -47.5f;
  spin.x = spin.z = true;
  const double frames[] = {1.0 / 60, 1.0 / 60, 1.0 / 60, 0.013, 0.013, 1.0 / 60, 0.02};
  for (std::size_t i = 0; i < std::size(frames); ++i) {
    if (i == 4) spin.y = true;
    world->step(frames[i]);
    const float angle = spin.speed * static_cast<float>(world->time().delta);
    if (spin.x) twin.transform().rotate({angle, 0, 0});
    if (spin.y) twin.transform().rotate({0, angle, 0});
    if (spin.z) twin.transform().rotate({0, 0, angle});
    const glm::quat a = prop.transform().localRotation(), b = twin.transform().localRotation();
    EXPECT_TRUE(a.w == b.w && a.x == b.x && a.y == b.y && a.z == b.z) << "frame " << i;
  }
}

}  // namespace
