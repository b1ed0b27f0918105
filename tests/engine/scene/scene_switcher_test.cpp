/*
 * Checks a switcher whose scenes are built by functions instead of read from files. Names match
 * whatever their spaces and case, a requested scene replaces the current one at the end of the
 * frame, and a background load spreads over several frames. Each test starts in Level1, recognised
 * by its object Town.
 */
#include "engine/scene/scene_switcher.h"

#include <gtest/gtest.h>

#include "support/test_world.h"

namespace {

struct Switching : ::testing::Test {
  testsupport::TestWorld world;
  const std::vector<std::string>& lines = world.logLines();
  engine::CodeSceneSwitcher* scenes = nullptr;
  void SetUp() override {
    scenes = &world->addSystem<engine::CodeSceneSwitcher>(*world);
    scenes->add("Main Menu", [](engine::World& w) { w.createObject("Menu"); });
    scenes->add("Level1", [](engine::World& w) { w.createObject("Town"); });
    scenes->loadNow("Level1");
    // loadNow only queues the scene; this applies it without running a frame.
    world->applySceneSwitch();
  }
};

TEST_F(Switching, MenuSpellingsReachTheSameScene) {
  for (const char* name : {"Mainmenu", "MainMenu", "Main Menu", "main menu"}) EXPECT_TRUE(scenes->exists(name)) << name;
  EXPECT_TRUE(scenes->sameScene("Game Over", "gameover"));
  EXPECT_FALSE(scenes->sameScene("Level1", "Level10"));
}

TEST_F(Switching, LoadAtOnceReplacesTheSceneAtTheEndOfTheFrame) {
  ASSERT_NE(world->find("Town"), nullptr);
  scenes->loadNow("MainMenu");
  EXPECT_NE(world->find("Town"), nullptr);
  world->step(0.016);
  EXPECT_EQ(world->find("Town"), nullptr);
  EXPECT_NE(world->find("Menu"), nullptr);
  // The world takes the name as registered, not the spelling that was asked for.
  EXPECT_EQ(world->sceneName(), "Main Menu");
}

TEST_F(Switching, BackgroundLoadReportsRisingProgressThenActivates) {
  scenes->setBackgroundFrames(4);
  auto load = scenes->loadInBackground("Mainmenu");
  ASSERT_TRUE(load);
  std::vector<float> seen;
  // Stops once the new scene is there, and after ten steps at most, so a stuck load fails the
  // checks below.
  for (int i = 0; i < 10 && !world->find("Menu"); ++i) {
    world->step(0.016);
    seen.push_back(load->progress);
  }
  ASSERT_GE(seen.size(), 4u);
  EXPECT_LT(seen.front(), seen.back());
  EXPECT_TRUE(std::is_sorted(seen.begin(), seen.end()));
  EXPECT_TRUE(load->done);
  EXPECT_NE(world->find("Menu"), nullptr);
}

TEST_F(Switching, UnknownSceneWritesALogLineAndChangesNothing) {
  EXPECT_FALSE(scenes->loadNow("Level99"));
  EXPECT_EQ(scenes->loadInBackground("Level99"), nullptr);
  world->step(0.016);
  EXPECT_NE(world->find("Town"), nullptr);
  // One line for each of the two refused calls, and none from the setup.
  ASSERT_EQ(lines.size(), 2u);
  EXPECT_NE(lines[0].find("Level99"), std::string::npos);
}

}  // namespace
