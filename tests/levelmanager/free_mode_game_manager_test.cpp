/*
 * Runs FreeModeGameManager inside a level assembled in code and checks it from its first frame to
 * its endings. A test calls startLevel, which stores the chosen vehicle and level, builds the
 * objects and steps one frame; it then calls the manager's methods, lets time pass and reads back
 * active flags, label texts, time scale, preferences and loaded scenes. The registered scenes
 * append their names to a shared list, and "Level4" also rebuilds the level, so a restart ends in
 * a working level.
 */
#include "levelmanager/free_mode_game_manager.h"

#include <gtest/gtest.h>

#include "engine/ui/ui_types.h"
#include "flow/pref_keys.h"
#include "levelmanager/levelmanager_types.h"
#include "support/test_world.h"
#include "traffic/traffic_types.h"

namespace {

using levelmanager::FreeModeGameManager;

// A level frame built in code: the manager with its panels, eight vehicles, the clock and the camera.
struct Level : ::testing::Test {
  // Scene names in the order they were loaded. startLevel builds directly and adds nothing here,
  // so a single restart leaves exactly one "Level4".
  std::vector<std::string> loaded;
  testsupport::TestWorld world{engine::ui::registerUiTypes, traffic::registerTrafficTypes,
                               levelmanager::registerLevelManagerTypes};
  engine::MemoryPreferences* prefs = nullptr;
  engine::CodeSceneSwitcher* scenes = nullptr;

  void SetUp() override {
    world.withPrefs().withScenes();
    prefs = &world.get<engine::MemoryPreferences>();
    scenes = &world.get<engine::CodeSceneSwitcher>();
    for (const char* name : {"Game Over", "Main Menu"})
      scenes->add(name, [this, name](engine::World&) { loaded.push_back(name); });
    scenes->add("Level4", [this](engine::World& w) {
      loaded.push_back("Level4");
      build(w);
    });
  }

  // Everything hangs under "Level", because active() and clock() look objects up by that path.
  // "Next" starts switched on, so the level 15 test can see it being hidden.
  void build(engine::World& w) {
    auto& root = w.createObject("Level");
    auto panel = [&](const char* n, bool on) {
      auto& o = w.createObject(n, &root);
      o.setActive(on);
      return o.handle();
    };
    auto& cam = w.createObject("Main Camera", &root);
    auto& follow = cam.addBehaviour<traffic::SmoothFollowCSharp>();
    auto& clock = w.createObject("Clock", &root).addBehaviour<engine::ui::Text>();
    auto& points = w.createObject("Points", &root).addBehaviour<engine::ui::Text>();
    auto& bar = w.createObject("Bar", &root).addBehaviour<engine::ui::Slider>();
    bar.maxValue = 100;
    auto m = std::make_unique<FreeModeGameManager>();
    m->pauseMenu = panel("Pause", false);
    m->controls = panel("Controls", false);
    m->objectivedialoge = panel("Objective", true);
    m->Loading = panel("Loading", false);
    m->NativeAdCanvas = panel("NativeAd", true);
    m->nextbtn = panel("Next", true);
    m->timeRemaning = clock.handle<engine::ui::Text>();
    m->totalpoints = points.handle<engine::ui::Text>();
    m->loadingbar = bar.handle<engine::ui::Slider>();
    m->smoothFollowScript = follow.handle<traffic::SmoothFollowCSharp>();
    // Distances and heights pair up by index: (9, 5.62), (0, 20) and (7, 3.5) are the three views.
    m->cameraDistances = {9, 0, 7};
    m->cameraHeights = {5.62f, 20, 3.5f};
    m->totalTime = 90;
    m->scoress = 8;
    for (int i = 1; i <= 8; ++i) {
      // Entry 0 is "Vehicle1", so stored number 3 means entry 2. All start switched off, which
      // leaves it to the manager to turn on the chosen one.
      m->CarsList.push_back(panel(("Vehicle" + std::to_string(i)).c_str(), false));
      m->PoliceLights.push_back(panel(("Lights" + std::to_string(i)).c_str(), false));
    }
    // Attached last and fully filled in, so no handle is missing when the manager first runs.
    w.createObject("Manager", &root).addBehaviour(std::move(m));
  }

  // The preferences go in before the build, so the manager can read them whenever it starts. The
  // scene name stays "Level4" even if `level` is 15, which keeps a restart on a registered scene.
  void startLevel(int vehicle, int level = 4) {
    prefs->setInt(flow::keys::kVehicle, vehicle);
    prefs->setInt(flow::keys::kLevel, level);
    world->setSceneName("Level4");
    build(*world);
    world->step(1.0 / 60);
  }
  // Needs a level that has been started, since the pointer is not checked. It is read again on
  // each call, so after a restart it gives the current instance.
  FreeModeGameManager& manager() { return *FreeModeGameManager::instance; }
  // Reads the object's own flag, not its parents' state. The path must exist.
  bool active(const char* path) { return world->findPath(std::string("Level/") + path)->activeSelf(); }
  std::string clock() { return world->findPath("Level/Clock")->getBehaviour<engine::ui::Text>()->text; }
};

TEST_F(Level, StartsFrozenBehindTheObjectiveWithOnlyTheChosenVehicle) {
  startLevel(3);
  EXPECT_EQ(world->time().timeScale, 0.0);
  for (int i = 1; i <= 8; ++i) EXPECT_EQ(active(("Vehicle" + std::to_string(i)).c_str()), i == 3) << i;
  EXPECT_EQ(clock(), " 90 Sec");
  EXPECT_EQ(world->findPath("Level/Points")->getBehaviour<engine::ui::Text>()->text, "/8");
  // Two seconds of frames at time scale 0 must leave the countdown untouched.
  world.seconds(2);
  EXPECT_EQ(clock(), " 90 Sec");
  EXPECT_TRUE(active("Next"));
}

TEST_F(Level, NextButtonIsHiddenInLevel15) {
  startLevel(1, 15);
  EXPECT_FALSE(active("Next"));
}

TEST_F(Level, AVehicleNumberNoMenuWritesFallsBackToTheFirstVehicle) {
  // One value below the range 1 to 8, one just above it and one negative. Unloading first keeps
  // the path lookup from finding the previous round's vehicles.
  for (int stored : {0, 9, -2}) {
    SCOPED_TRACE(stored);
    world->unloadScene();
    startLevel(stored);
    EXPECT_TRUE(active("Vehicle1"));
  }
}

TEST_F(Level, ObjectiveStartsTheClockInWholeSeconds) {
  startLevel(1);
  manager().objectiveok();
  EXPECT_EQ(world->time().timeScale, 1.0);
  EXPECT_FALSE(active("Objective"));
  EXPECT_TRUE(active("Controls"));
  EXPECT_TRUE(manager().modcheck);
  // 90 - 1.5 = 88.5, of which the label shows 88.
  world.seconds(1.5);
  EXPECT_EQ(clock(), " 88 Sec");
}

TEST_F(Level, PauseHoldsTheClockAndARunningEnding) {
  startLevel(1);
  manager().objectiveok();
  // The ending waits two seconds: one passes here, the pause holds the rest, and the 1.2 s after
  // resuming carry it past the end.
  manager().GameOver();
  world.seconds(1);
  manager().pauseFunction();
  EXPECT_TRUE(active("Pause"));
  EXPECT_FALSE(active("Controls"));
  // Compared exactly, since a held clock must not move even by one frame.
  const float t = manager().mytime;
  world.seconds(5);
  EXPECT_EQ(manager().mytime, t);
  EXPECT_TRUE(loaded.empty());
  EXPECT_EQ(prefs->getString(flow::keys::kGameOver), "");
  manager().resumeFunction();
  EXPECT_FALSE(active("Pause"));
  world.seconds(1.2);
  EXPECT_EQ(prefs->getString(flow::keys::kGameOver), "Crash");
  EXPECT_DOUBLE_EQ(world->time().timeScale, 0.01);
}

TEST_F(Level, CameraButtonCyclesTheThreeViews) {
  startLevel(1);
  struct View {
    float distance, height;
  };
  auto& follow = *world->findPath("Level/Main Camera")->getBehaviour<traffic::SmoothFollowCSharp>();
  // The first press selects entry 0, not entry 1, and the fourth wraps round to it again.
  for (View v : {View{9, 5.62f}, View{0, 20}, View{7, 3.5f}, View{9, 5.62f}}) {
    manager().switchCameraFunction();
    EXPECT_FLOAT_EQ(follow.distance, v.distance);
    EXPECT_FLOAT_EQ(follow.height, v.height);
  }
}

TEST_F(Level, TimeUpHandsOverOnceAndSlowsTime) {
  startLevel(1);
  manager().totalTime = 1;
  // Set after the start frame, which has already filled the clock from the 90 seconds.
  manager().mytime = 1;
  manager().objectiveok();
  world.seconds(1.1);
  EXPECT_EQ(clock(), " 0 Sec");
  world.seconds(2.5);
  EXPECT_EQ(prefs->getString(flow::keys::kGameOver), "TimeUp");
  // The default of -1 tells a stored 0 from a key that was not written.
  EXPECT_EQ(prefs->getInt(flow::keys::kEarning, -1), 0);
  EXPECT_EQ(prefs->getInt(flow::keys::kTime, -1), 0);
  EXPECT_DOUBLE_EQ(world->time().timeScale, 0.01);
  // The slow-motion frames reach the load's activation: "Game Over" loads once.
  world.frames(10);
  EXPECT_EQ(loaded, (std::vector<std::string>{"Game Over"}));
}

TEST_F(Level, CompletionPays250AndTheRemainingWholeSeconds) {
  startLevel(1);
  manager().objectiveok();
  manager().mytime = 12.9f + 2.0f;  // 12.9 s left when the two-second wait ends
  manager().LevelComplete();
  // Just over the two-second wait: about 14.9 - 2 = 12.9 s remain when the result is stored, and
  // the fraction is dropped to give 12.
  world.seconds(2.05);
  EXPECT_EQ(prefs->getString(flow::keys::kGameOver), "LevelComplete");
  EXPECT_EQ(prefs->getInt(flow::keys::kEarning), 250);
  EXPECT_EQ(prefs->getInt(flow::keys::kTime), 12);
  // Completion keeps normal speed, unlike a crash or running out of time, which go to 0.01.
  EXPECT_EQ(world->time().timeScale, 1.0);
}

TEST_F(Level, RestartReloadsTheLevelAndMenuAsksForTheMainMenuBothFromPause) {
  startLevel(1);
  manager().objectiveok();
  manager().pauseFunction();
  manager().RestartBTnFun();
  EXPECT_EQ(world->time().timeScale, 1.0);
  EXPECT_FALSE(active("NativeAd"));
  EXPECT_TRUE(active("Loading"));
  // Gives the load time to finish and rebuild "Level4". The Menu call below then goes to a manager
  // in that new level.
  world.seconds(0.2);
  EXPECT_EQ(loaded, (std::vector<std::string>{"Level4"}));
  manager().Menu();
  world.seconds(0.2);
  EXPECT_EQ(loaded.back(), "Main Menu");
}

// Leaving that fails keeps the level as the player left it; an ending without a result scene goes home.
TEST_F(Level, ALevelThatCannotBeLeftStaysAndAnEndingWithoutAResultGoesToTheMenu) {
  // startLevel still works with this scene broken, because it calls build itself instead of going
  // through the switcher.
  scenes->addBroken("Level4");
  startLevel(1);
  manager().objectiveok();
  manager().pauseFunction();
  manager().RestartBTnFun();
  world.seconds(0.2);
  EXPECT_FALSE(active("Loading"));
  EXPECT_TRUE(active("Pause"));
  EXPECT_EQ(world->time().timeScale, 0.0) << "still paused";

  scenes->addBroken("Game Over");
  manager().resumeFunction();
  manager().totalTime = 1;
  manager().mytime = 1;
  // Covers the last second on the clock, the two-second wait and both load attempts. Neither
  // broken scene adds its name, so "Main Menu" stands alone in the list.
  world.seconds(4.0);
  EXPECT_EQ(loaded, (std::vector<std::string>{"Main Menu"}));
  EXPECT_EQ(world->time().timeScale, 1.0);
}

}  // namespace
