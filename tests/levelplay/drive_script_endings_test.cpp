/*
 * Puts the vehicle into boxes with different tags or names and checks which ending, if any, is
 * stored, when, and with what earnings. Each test builds the shared level, adds its box, then
 * drives or places the vehicle into it. Waits just short of and just past a delay pin down the
 * moment the result is written.
 */
#include "levelplay/level_fixture.h"

namespace levelplay_test {
namespace {

// Stands in for a level's cut-scene behaviour, reached by its registered name only.
class FakeCutScene : public Behaviour {
 public:
  int runs = 0;
  void run() { ++runs; }
};

class EndingTest : public LevelTest {
 protected:
  // Registered before any level is built, so the name and operation can be found when a
  // "CutSceneLvl7" volume is entered. "CutScript10" is left out, and a later test relies on that.
  EndingTest() { world.registry.add<FakeCutScene>("CutScript7").op("RunCSLvl7", &FakeCutScene::run); }

  // Drives the vehicle at 8 m/s along +Z into whatever lies ahead.
  void driveInto(GameObject& thing) {
    // Replaces the position given to staticBox. The vehicle's front is at z = 8 and the box's near
    // face at 11.5, so at 8 m/s contact comes after about 0.44 s, within the one second run below.
    thing.transform().setPosition({0, 0.6f, 12});
    placeVehicle({0, 0, 6});
    body().setVelocity({0, 0, 8});
    world.seconds(1);
  }
  std::string outcome() { return prefs->getString(flow::keys::kGameOver); }
};

TEST_F(EndingTest, RunningOverAnObjectNamedPassengerEndsAsACrash) {
  buildLevel();
  GameObject& figure = staticBox("Passenger", {}, {1, 1.2f, 1}, false);
  // With a neutral tag, only the object's name can cause the crash.
  figure.setTag("Untagged");
  driveInto(figure);
  EXPECT_EQ(world.logged("sasa"), 1);
  EXPECT_EQ(outcome(), "");
  world.seconds(2);
  EXPECT_EQ(outcome(), flow::keys::kCrash);
  EXPECT_EQ(earning(), 0);
}

TEST_F(EndingTest, VolumesEndTheLevel) {
  struct Case {
    const char* tag;
    const char* outcome;
    int earning;
  };
  for (const Case& c : {Case{"Water", flow::keys::kCrash, 0}, Case{"CompletePoint", flow::keys::kLevelComplete, 250}}) {
    SCOPED_TRACE(c.tag);
    world->unloadScene();
    // The crash case leaves its outcome stored, which would fail the check made before the second
    // case ends.
    prefs->setString(flow::keys::kGameOver, "");
    buildLevel();
    // Uses up clock time first: 90 - 3.5 - 2 is about 84.5 s at completion, stored as 84.
    world.seconds(3.5);
    staticBox("Volume", {0, 1, 40}, {10, 4, 4}, true).setTag(c.tag);
    placeVehicle({0, 0, 40});
    world.frames(2);
    world.seconds(1.9);
    EXPECT_EQ(outcome(), "");
    world.seconds(0.2);
    EXPECT_EQ(outcome(), c.outcome);
    EXPECT_EQ(earning(), c.earning);
    if (c.earning) {
      EXPECT_EQ(prefs->getInt(flow::keys::kTime), 84);  // 90 s, about 6 s driven
    }
  }
}

TEST_F(EndingTest, ACutSceneVolumeStopsTheClockAndCompletesSixteenSecondsLater) {
  buildLevel();
  auto& cut = world->createObject("CutScene").addBehaviour<FakeCutScene>();
  staticBox("Volume", {0, 1, 40}, {10, 4, 4}, true).setTag("CutSceneLvl7");
  placeVehicle({0, 0, 40});
  world.frames(2);
  EXPECT_FALSE(FreeModeGameManager::instance->modcheck);
  EXPECT_EQ(cut.runs, 1);
  // Taken after the volume was entered, so it is the stopped value that must still hold 15.9 s
  // later.
  const float clock = FreeModeGameManager::instance->mytime;
  world.seconds(15.9);
  EXPECT_EQ(outcome(), "");
  EXPECT_FLOAT_EQ(FreeModeGameManager::instance->mytime, clock);
  world.seconds(0.2);
  EXPECT_EQ(outcome(), flow::keys::kLevelComplete);
}

TEST_F(EndingTest, ALevelWithoutItsCutSceneStillCompletes) {
  buildLevel();
  staticBox("Volume", {0, 1, 40}, {10, 4, 4}, true).setTag("CutSceneLvl10");
  placeVehicle({0, 0, 40});
  world.frames(2);
  EXPECT_EQ(world.logged("no CutScript10 in this level"), 1);
  world.seconds(16.1);
  EXPECT_EQ(outcome(), flow::keys::kLevelComplete);
}

TEST_F(EndingTest, TheFirstEndingCountsAndLaterOnesAreIgnored) {
  buildLevel();
  staticBox("Finish", {0, 1, 40}, {10, 4, 4}, true).setTag("CompletePoint");
  staticBox("Lake", {0, 1, 60}, {10, 4, 4}, true).setTag("Water");
  placeVehicle({0, 0, 40});
  world.frames(2);
  // Enters the water while the completion is still waiting out its two seconds. If the later
  // ending won, the result would be a crash with earnings of 0.
  placeVehicle({0, 0, 60});
  world.frames(2);
  world.seconds(2.5);
  EXPECT_EQ(outcome(), flow::keys::kLevelComplete);
  EXPECT_EQ(earning(), 250);
}

TEST_F(EndingTest, ObstaclesAndTrafficOnlyVibrate) {
  struct Case {
    const char* tag;
    int vibrations;
  };
  // "Trafic" shows that a near match of a tag does not count.
  for (const Case& c : {Case{"Hardle", 1}, Case{"TrafficCar", 1}, Case{"Untagged", 0}, Case{"Trafic", 0}}) {
    SCOPED_TRACE(c.tag);
    world->unloadScene();
    world.clearLog();
    buildLevel();
    GameObject& thing = staticBox("Thing", {}, {1, 1.2f, 1}, false);
    thing.setTag(c.tag);
    driveInto(thing);
    // Together with the second in driveInto this outlasts the two-second crash delay, so a pending
    // ending would have shown up.
    world.seconds(2.5);
    EXPECT_EQ(world.logged("vibrate"), c.vibrations);
    EXPECT_EQ(outcome(), "");
  }
}

}  // namespace
}  // namespace levelplay_test
