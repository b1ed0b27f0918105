#include "levelplay/finish_gate.h"

#include "level_fixture.h"

namespace levelplay_test {

using levelplay::FinishGate;

// The finish: the completion volume stays off, and the closed look on, until every listed stop is served.
class FinishGateTest : public LevelTest {
 protected:
  void buildGate(std::vector<ObjectRef> stops) {
    GameObject& root = world->createObject("Finish");
    GameObject& closed = world->createObject("Closed", &root);
    GameObject& open = staticBox("Open", {0, 1, 120}, {10, 4, 4}, true, &root);
    open.setTag("CompletePoint");
    auto g = std::make_unique<FinishGate>();
    g->stops = std::move(stops);
    g->openPoint = open.handle();
    g->closedLook = closed.handle();
    root.addBehaviour(std::move(g));
    world.frames(1);
  }
  FinishGate& gate() { return *world->findPath("Finish")->getBehaviour<FinishGate>(); }
  bool opened() {
    return world->findPath("Finish/Open")->activeSelf() && !world->findPath("Finish/Closed")->activeSelf();
  }
};

TEST_F(FinishGateTest, OpensOnlyOnceEveryStopIsServedAndStaysOpen) {
  buildLevel();
  buildGate({stopA->handle(), stopB->handle()});
  EXPECT_FALSE(opened());
  EXPECT_TRUE(world->findPath("Finish/Closed")->activeSelf());
  deliverStopA();
  world.seconds(2.5);
  EXPECT_TRUE(stopA->getBehaviour<Passenger>()->isReached);
  EXPECT_FALSE(opened());
  // A closed finish is driven through without an ending.
  placeVehicle({0, 0, 120});
  world.seconds(2.5);
  EXPECT_FALSE(resultLoaded);
  stopB->getBehaviour<Passenger>()->isReached = true;
  world.frames(1);
  EXPECT_TRUE(opened());
  EXPECT_TRUE(gate().isOpen);
  EXPECT_EQ(world.logged("Finish open"), 1);
  stopB->getBehaviour<Passenger>()->isReached = false;
  world.frames(2);
  EXPECT_TRUE(opened());
  EXPECT_EQ(world.logged("Finish open"), 1);
}

TEST_F(FinishGateTest, AListedObjectThatIsNoStopKeepsItShut) {
  buildLevel();
  GameObject& notAStop = world->createObject("Lamp");
  buildGate({stopA->handle(), notAStop.handle()});
  stopA->getBehaviour<Passenger>()->isReached = true;
  world.frames(2);
  EXPECT_FALSE(opened());
}

// Only the chosen vehicle is switched on: the HUD follows it, not the vehicle the scene names.
TEST_F(LevelTest, TheHudFollowsTheVehicleThatDrives) {
  GameObject& parked = world->createObject("Vehicle 1");
  parked.setActive(false);
  road();
  manager();
  hud();
  vehicle();
  hudScript().Vehicle = parked.handle();
  world.frames(1);
  EXPECT_EQ(hudScript().Vehicle.get(), &car());
  EXPECT_EQ(hudScript().driveScript.get(), &driver());
}

}  // namespace levelplay_test
