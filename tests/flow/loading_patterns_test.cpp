/*
 * Tests the shared loading helpers: a routine that loads a scene while a slider shows its
 * progress, a filler that moves the slider frame by frame, and a panel switch that runs after a
 * delay. An otherwise empty behaviour owns the routines, and the test world moves them on by
 * frames or seconds. Results are read from the slider, the overlay and the scene name. Several
 * tests cover failure, where the overlay still has to close.
 */
#include "flow/loading_patterns.h"

#include "flow_fixture.h"

namespace {

using flowtest::FlowWorld;

// Owns the routines under test.
class Screen : public engine::Behaviour {};

struct LoadingPatterns : FlowWorld {
  Screen* owner = nullptr;
  engine::Handle<engine::ui::Slider> slider;
  void SetUp() override {
    FlowWorld::SetUp();
    stubScenes({"Level1"});
    engine::GameObject& o = object("Screen");
    owner = &o.addBehaviour<Screen>();
    slider = bar(o);
  }
};

TEST_F(LoadingPatterns, BarShowsProgressUntilTheNewSceneReplacesTheOld) {
  // With four background frames the reported progress rises in steps of 100 / 4 = 25.
  scenes->setBackgroundFrames(4);
  owner->startRoutine(flow::loadingBarLoad(*owner, *scenes, "Level1", slider, {}));
  EXPECT_FLOAT_EQ(slider->value, 0.0f) << "first check runs in the starting frame";
  std::vector<float> seen;
  for (int i = 0; i < 3; ++i) {
    world.frames(1);
    seen.push_back(slider->value);
  }
  // Each frame the bar shows what the loader reported at the end of the frame before.
  EXPECT_EQ(seen, (std::vector<float>{0.0f, 25.0f, 50.0f}));
  world.frames(3);
  EXPECT_EQ(world->sceneName(), "Level1");
  EXPECT_NE(world->find("Reached Level1"), nullptr);
}

TEST_F(LoadingPatterns, LoadDoneWithinTheFirstFrameNeverMovesTheBar) {
  // The load finishes before the routine has any progress to show, so the bar keeps its starting
  // value.
  scenes->setBackgroundFrames(0);
  owner->startRoutine(flow::loadingBarLoad(*owner, *scenes, "Level1", slider, {}));
  world.frames(1);
  EXPECT_FLOAT_EQ(slider->value, 0.0f);
  world.frames(1);
  EXPECT_EQ(world->sceneName(), "Level1");
}

// A missing or broken scene never leaves the overlay up: it closes, the bar empties, the owner puts back
// what it changed, the player is told, and the screen stays.
TEST_F(LoadingPatterns, AFailedLoadClosesTheOverlayAndTheScreenStays) {
  scenes->addBroken("Level2");
  // "Level99" was never registered and "Level2" is registered as broken, so both ways to fail go
  // through the same checks.
  for (const char* name : {"Level99", "Level2"}) {
    SCOPED_TRACE(name);
    engine::GameObject& overlay = object("Loading");
    std::vector<std::string> told;
    scenes->onLoadFailed([&](const std::string& n) { told.push_back(n); });
    int restored = 0;
    // A start value other than 0 makes the emptied bar below a real result.
    slider->setValue(40);
    owner->startRoutine(flow::loadingBarLoad(*owner, *scenes, name, slider, overlay.handle(), [&] { ++restored; }));
    world.frames(5);
    EXPECT_FALSE(overlay.activeSelf());
    EXPECT_FLOAT_EQ(slider->value, 0.0f);
    EXPECT_EQ(restored, 1);
    EXPECT_EQ(told, std::vector<std::string>{name});
    EXPECT_EQ(world->sceneName(), "");
  }
  EXPECT_TRUE(world.logged("no scene named \"Level99\""));
}

TEST_F(LoadingPatterns, FillerCountsFramesAndStopsAtTheTop) {
  bool check = true;
  // One unit per call: 30 calls give 30, and 200 more would give 230 without the stop at 100.
  for (int i = 0; i < 30; ++i) flow::fillFrame(check, slider);
  EXPECT_FLOAT_EQ(slider->value, 30.0f);
  for (int i = 0; i < 200; ++i) flow::fillFrame(check, slider);
  EXPECT_FLOAT_EQ(slider->value, 100.0f);
  // With the flag off the filler leaves the bar alone, so the 7 set here stays.
  check = false;
  flow::setBar(slider, 7);
  flow::fillFrame(check, slider);
  EXPECT_FLOAT_EQ(slider->value, 7.0f);
}

TEST_F(LoadingPatterns, PanelSwitchWaitsGameTimeNotFrames) {
  int finished = 0;
  // The scale is zero before the routine starts, so the frames that follow add nothing to its
  // wait.
  world->time().timeScale = 0.0;
  bool check = true;
  owner->startRoutine(flow::panelSwitchAfter(
      1.0, [&] { ++finished; }, {}, check));
  world.seconds(3);
  EXPECT_EQ(finished, 0) << "no game time passes at time scale 0";
  world->time().timeScale = 1.0;
  // 0.9 and then 1.1 game seconds enclose the one-second wait; the earlier three seconds must not
  // count.
  world.seconds(0.9);
  EXPECT_EQ(finished, 0);
  world.seconds(0.2);
  EXPECT_EQ(finished, 1);
}

TEST_F(LoadingPatterns, APanelSwitchThatFailsStillClosesTheOverlay) {
  engine::GameObject& overlay = object("Loading");
  // The routine clears this flag through a reference, so the variable must outlive the routine.
  bool check = true;
  owner->startRoutine(flow::panelSwitchAfter(
      0.5, [] { throw std::runtime_error("unset reference"); }, overlay.handle(), check));
  world.seconds(0.6);
  EXPECT_FALSE(overlay.activeSelf());
  EXPECT_FALSE(check);
  EXPECT_TRUE(world.logged("unset reference"));
}

}  // namespace
