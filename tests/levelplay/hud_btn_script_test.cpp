/*
 * Checks that on-screen buttons turn touches and the mouse into vehicle controls and swap their
 * sprites while pressed. The fixture places four buttons in front of an orthographic camera; the
 * tests feed in pointer events at pixels worked out by px, step frames, and compare the held
 * controls and textures. Held values are listed as throttle, brake, steer.
 */
#include "levelplay/hud_btn_script.h"

#include <gtest/gtest.h>

#include "engine/render/camera.h"
#include "engine/render/sprite_renderer.h"
#include "levelplay/level_fixture.h"

namespace levelplay_test {
namespace {

using levelplay::HudBtnScript;

// The HUD's sprite buttons far from the town, seen by an orthographic HUD camera (1280 x 720 screen,
// 10 m tall view: 72 px per metre).
class HudButtonTest : public LevelTest {
 protected:
  HudButtonTest() {
    GameObject& cam = world->createObject("Hud View");
    cam.transform().setPosition({1000, 0, 0});
    auto& camera = cam.addBehaviour<render::Camera>();
    camera.orthographic = true;
    camera.orthographicSize = 5;
    controlsPanel = &world->createObject("Controls");
    button("Left", {-6, -3}, "steer", -1, camera);
    button("Right", {-3, -3}, "steer", 1, camera);
    button("Race", {6, -3}, "throttle", 1, camera);
    button("Brake", {3, -3}, "brake", 1, camera);
    world.frames(1);
  }
  void button(const char* name, glm::vec2 at, const char* control, float value, render::Camera& camera) {
    // Each button is 2 m square, or 144 px. Centres at least 3 m apart leave gaps, so a pixel at
    // one centre cannot touch a neighbour.
    GameObject& b = staticBox(name, {1000 + at.x, at.y, 10}, {2, 2, 0.1f}, false, controlsPanel);
    b.addBehaviour<render::SpriteRenderer>().texture = "up.png";
    auto& script = b.addBehaviour<HudBtnScript>();
    script.hudCamera = camera.handle<render::Camera>();
    script.normalBtnSprite = "up.png";
    script.pressBtnSprite = "down.png";
    script.control = control;
    script.value = value;
  }
  // Screen pixel of a point of the HUD plane.
  static glm::vec2 px(glm::vec2 at) { return {640 + at.x * 72, 360 - at.y * 72}; }
  std::string look(const char* name) {
    return controlsPanel->findChild(name)->getBehaviour<render::SpriteRenderer>()->texture;
  }
  // Parent of all four buttons, so switching it off hides them together.
  GameObject* controlsPanel = nullptr;
};

TEST_F(HudButtonTest, SeveralFingersDriveAtOnce) {
  // px turns (-6, -3) into 640 - 432 = 208 across and 360 + 216 = 576 down.
  input->touchBegin(1, px({-6, -3}));
  input->touchBegin(2, px({6, -3}));
  world.frames(1);
  EXPECT_EQ(controls->held(), (VehicleControls{1, 0, -1}));
  EXPECT_EQ(look("Left"), "down.png");
  EXPECT_EQ(look("Race"), "down.png");
  EXPECT_EQ(look("Right"), "up.png");
  // Sliding the steering thumb across to the other arrow.
  input->touchMove(1, px({-3, -3}));
  world.frames(1);
  EXPECT_EQ(controls->held(), (VehicleControls{1, 0, 1}));
  EXPECT_EQ(look("Left"), "up.png");
  input->touchEnd(2, px({6, -3}));
  world.frames(2);
  // Lifting the second finger clears only the throttle; the first still steers.
  EXPECT_EQ(controls->held(), (VehicleControls{0, 0, 1}));
  input->touchEnd(1, px({-3, -3}));
  world.frames(2);
  EXPECT_EQ(controls->held(), VehicleControls{});
}

TEST_F(HudButtonTest, MouseReleaseAnywhereRestoresTheLookAndUntouchedButtonsLeaveControlsAlone) {
  controls->set({0.5f, 0, 0.25f});  // e.g. a script's drive command
  // Frames without a touch: a button that wrote 0 while idle would wipe these values.
  world.frames(3);
  EXPECT_EQ(controls->held(), (VehicleControls{0.5f, 0, 0.25f}));
  input->setPointer(px({3, -3}).x, px({3, -3}).y, true);
  world.frames(1);
  EXPECT_EQ(look("Brake"), "down.png");
  EXPECT_EQ(controls->held(), (VehicleControls{0, 1, 0}));
  // Row 20 is far above the button, whose top edge is at row 504, so the release happens off it.
  input->movePointer(px({3, -3}).x, 20);
  input->setPointer(px({3, -3}).x, 20, false);
  world.frames(1);
  EXPECT_EQ(look("Brake"), "up.png");
  EXPECT_EQ(controls->held(), VehicleControls{});
}

TEST_F(HudButtonTest, HidingTheControlsReleasesWhatIsHeld) {
  input->touchBegin(1, px({6, -3}));
  world.frames(1);
  EXPECT_EQ(controls->held().throttle, 1.0f);
  controlsPanel->setActive(false);
  // Checked with no frame in between, so the release has to happen during the deactivation itself.
  EXPECT_EQ(controls->held(), VehicleControls{});
}

}  // namespace
}  // namespace levelplay_test
