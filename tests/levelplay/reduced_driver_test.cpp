#include "level_fixture.h"
#include "levelplay/passeneger_manager.h"

namespace levelplay_test {
namespace {

using levelplay::PassenegerManager;

// The small level of LevelTest, with the vehicle carrying the reduced driver instead of DriveScript.
// Its stop A is the one it serves: the destination is shown by the scene data, since no HUD call does.
class ReducedDriverTest : public LevelTest {
 protected:
  void SetUp() override {
    buildLevel();
    world->destroy(driver());
    car().getBehaviour<Animation>()->clipEvents.calls.clear();
    world.frames(1);
    auto r = std::make_unique<PassenegerManager>();
    r->CameraTarget = world->findPath("Vehicle/CameraTarget")->handle();
    r->backDoor = world->findPath("Vehicle/BackDoor")->handle();
    r->tempPassenger = stopA->handle();
    r->passengerScript = stopA->getBehaviour<Passenger>()->handle<Passenger>();
    r->hudScript = hudScript().handle<HudCameraScript>();
    reduced = &car().addBehaviour(std::move(r));
    stopA->child(2)->setActive(true);
    placeVehicle({0, 0, 0});
    world.frames(1);
  }
  PassenegerManager* reduced = nullptr;
};

TEST_F(ReducedDriverTest, APickUpTurnsTheCameraAndPlaysTheClipWithoutStoppingTheVehicle) {
  serveStopA();
  EXPECT_FALSE(body().isKinematic);
  EXPECT_FALSE(carCollider().isTrigger);
  EXPECT_FALSE(stopA->child(0)->activeSelf());
  EXPECT_NEAR(cameraYaw(), 110.0f, 1e-3);
  EXPECT_TRUE(car().getBehaviour<Animation>()->isPlaying("Passenger Pick"));
  // The HUD is not told: the other stop stays up and nobody walks to the vehicle.
  EXPECT_TRUE(stopB->activeSelf());
  EXPECT_FALSE(walker(*stopA, 0).getBehaviour<PassengerEnterAI>()->isBusArrive);
}

TEST_F(ReducedDriverTest, ADeliveryPaysNothingAndOnePassengerAlightsAtTheBackDoorThreeSecondsLater) {
  placeVehicle({0, 0, 40});
  world.frames(1);
  EXPECT_EQ(earning(), kStartEarning);
  EXPECT_TRUE(stopA->getBehaviour<Passenger>()->isReached);
  EXPECT_FALSE(stopA->activeSelf()) << "the HUD hides the reached stop";
  EXPECT_TRUE(carCollider().isTrigger);
  EXPECT_FALSE(body().isKinematic);
  int framesToClone = 0;
  while (world->findBehaviour<PassengerExitAI>() == nullptr && framesToClone < 400) {
    world.frames(1);
    ++framesToClone;
  }
  EXPECT_NEAR(framesToClone * kDt, 3.0, 2 * kDt);
  auto* exit = world->findBehaviour<PassengerExitAI>();
  ASSERT_NE(exit, nullptr);
  EXPECT_EQ(exit->gameObject().getBehaviour<PassengerEnterAI>(), nullptr);
  EXPECT_LT(glm::distance(exit->transform().position(), world->findPath("Vehicle/BackDoor")->transform().position()),
            1e-3f);
  EXPECT_EQ(reduced->tempDropPassenger.get(), &exit->gameObject());
  EXPECT_TRUE(carCollider().isTrigger) << "the collider stays a trigger volume";
}

TEST_F(ReducedDriverTest, ContactsVibrateOnHardlesAndEndTheLevelAtOnceOnAPassenger) {
  prefs->setInt(flow::keys::kEarning, 250);  // what the last level handed over
  prefs->setInt(flow::keys::kTime, 31);
  struct Case {
    const char* name;
    const char* tag;
    bool vibrates, ends;
  } cases[] = {
      {"Barrier", "Hardle", true, false}, {"Car", "TrafficCar", false, false}, {"Passenger", "Untagged", false, true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    world.clearLog();
    GameObject& other = world->createObject(c.name);
    other.setTag(c.tag);
    ContactInfo contact;
    contact.other = &other;
    reduced->onCollisionEnter(contact);
    EXPECT_EQ(world.logged("vibrate") == 1, c.vibrates);
    // Loaded at once, in the frame of the contact: the switch is already pending.
    EXPECT_EQ(world->sceneSwitchPending(), c.ends);
  }
  EXPECT_EQ(prefs->getString(flow::keys::kGameOver), "GameOver");
  EXPECT_EQ(prefs->getInt(flow::keys::kEarning), 0) << "a stale earning would be banked twice";
  EXPECT_EQ(prefs->getInt(flow::keys::kTime), 0);
  EXPECT_EQ(world.logged("sasa"), 1);
  world.frames(1);
  EXPECT_TRUE(resultLoaded);
}

}  // namespace
}  // namespace levelplay_test
