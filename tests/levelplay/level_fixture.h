/*
 * Builds the small drivable level shared by the level-play tests and offers shortcuts for moving
 * through it. The constructor sets up the services; buildLevel then creates the road, manager,
 * HUD, vehicle and two stops, and confirms the objective. Helpers place the vehicle on a marker
 * and step the world, so that boarding and delivery happen through the real scripts. Tests may
 * also call the building steps singly, but hud() must come before vehicle(), which writes into the
 * HUD script.
 */
#pragma once
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "engine/anim/anim_types.h"
#include "engine/anim/animation.h"
#include "engine/core/math.h"
#include "engine/physics/box_collider.h"
#include "engine/physics/capsule_collider.h"
#include "engine/physics/physics_types.h"
#include "engine/physics/rigid_body.h"
#include "engine/physics/sphere_collider.h"
#include "engine/render/render_types.h"
#include "engine/ui/text.h"
#include "engine/ui/ui_types.h"
#include "flow/pref_keys.h"
#include "levelmanager/free_mode_game_manager.h"
#include "levelmanager/levelmanager_types.h"
#include "levelplay/drive_script.h"
#include "levelplay/hud_camera_script.h"
#include "levelplay/levelplay_types.h"
#include "levelplay/passenger.h"
#include "levelplay/passenger_enter_ai.h"
#include "levelplay/passenger_exit_ai.h"
#include "support/test_world.h"
#include "traffic/traffic_types.h"

namespace levelplay_test {

using namespace engine;
using levelmanager::FreeModeGameManager;
using levelplay::DriveScript;
using levelplay::HudCameraScript;
using levelplay::Passenger;
using levelplay::PassengerEnterAI;
using levelplay::PassengerExitAI;

inline constexpr double kDt = 1.0 / 60.0;
// Goes into both the preferences and the HUD's `pointget`, so the two start out equal.
inline constexpr int kStartEarning = 40;
// Must match the length and event time of "Passenger Pick" in vehicle(), as boardAndLeave waits by
// it.
inline constexpr double kPickClipLength = 1.5;

// A small level built in code: a road, the level manager, the HUD, a vehicle with its camera target,
// door point and back door, and two stops ("Stop A" at z = 20, "Stop B" at z = 60), each with two
// walkers on the kerb and one destination marker further down the road.
class LevelTest : public ::testing::Test {
 protected:
  LevelTest() {
    // The services have to be switched on before the get calls below can fetch them.
    world.withInput().withScreen().withPrefs().withScenes().withDevice().withPlayerControls().withPhysics();
    input = &world.get<Input>();
    screen = &world.get<Screen>();
    prefs = &world.get<MemoryPreferences>();
    scenes = &world.get<CodeSceneSwitcher>();
    controls = &world.get<PlayerControls>();
    physics = &world.get<PhysicsWorld>();
    // Only notes that the result scene was asked for and loaded; no objects are built.
    scenes->add("Game Over", [this](World&) { resultLoaded = true; });
    prefs->setInt(flow::keys::kEarning, kStartEarning);
  }

  // Builds the level and confirms the objective, so the clock runs at time scale 1.
  void buildLevel() {
    road();
    manager();
    hud();
    vehicle();
    stopA = &stop("Stop A", {0, 0, 20}, {0, 0, 40});
    stopB = &stop("Stop B", {0, 0, 60}, {0, 0, 80});
    // Filled in before the first frame, because the level start has to clear the stops'
    // `isReached` flags.
    hudScript().passengersArray = {stopA->handle(), stopB->handle()};
    // This frame lets the behaviours start before the objective is confirmed; the one after it is
    // the first with the clock running.
    world.frames(1);
    FreeModeGameManager::instance->objectiveok();
    world.frames(1);
  }

  // `pos` is relative to the parent if there is one, and `size` is the full extent, not half of
  // it.
  GameObject& staticBox(const std::string& name, glm::vec3 pos, glm::vec3 size, bool trigger,
                        GameObject* parent = nullptr) {
    GameObject& o = world->createObject(name, parent);
    o.transform().setLocalPosition(pos);
    auto& c = o.addBehaviour<BoxCollider>();
    c.setSize(size);
    c.setTrigger(trigger);
    return o;
  }
  // Centred half a metre down and one metre thick, so the surface is at y = 0. It reaches 200 m
  // each way along Z.
  void road() { staticBox("Road", {0, -0.5f, 0}, {40, 1, 400}, false); }

  // Sets only the time and the clock label. Panels, vehicle list and camera script keep their
  // defaults, so the manager has to run without them.
  void manager() {
    auto& clock = world->createObject("Clock").addBehaviour<ui::Text>();
    auto m = std::make_unique<FreeModeGameManager>();
    m->totalTime = 90;
    m->timeRemaning = clock.handle<ui::Text>();
    world->createObject("Manager").addBehaviour(std::move(m));
  }

  void hud() {
    auto& label = world->createObject("Earning").addBehaviour<ui::Text>();
    auto h = std::make_unique<HudCameraScript>();
    h->EarningText = label.handle<ui::Text>();
    h->pointget = kStartEarning;
    world->createObject("Hud Camera").addBehaviour(std::move(h));
  }

  // The body, collider and drive script are put together on a detached object and enter the world
  // at once. The door points and police object are created earlier, because the drive script needs
  // their handles.
  void vehicle() {
    auto car = world->createDetached("Vehicle");
    car->setTag("Vehicle");
    // Half the 1.2 m height of the collider, so its underside rests on the road.
    car->transform().setLocalPosition({0, 0.6f, 0});
    car->addBehaviour<BoxCollider>().setSize({2, 1.2f, 4});
    car->addBehaviour<RigidBody>().setFreezeRotation(true);
    auto anim = std::make_unique<Animation>();
    anim->clips = engine::JsonValue::parse(R"([{"name": "Passenger Pick", "length": 1.5},
                                            {"name": "Passenger Drop", "length": 1.0}])");
    // The event falls at the very end of the 1.5 s clip, so `pickDone` runs when the pick-up has
    // played out.
    anim->clipEventTimes = engine::JsonValue::parse(R"([{"clip": "Passenger Pick", "time": 1.5}])");
    GameObject& cameraTarget = world->createObject("CameraTarget");
    GameObject& backDoor = world->createObject("BackDoor");
    GameObject& door = world->createObject("Door");
    door.setTag("Door");
    door.addBehaviour<SphereCollider>().setRadius(0.4f);
    door.getBehaviour<SphereCollider>()->setTrigger(true);
    auto drive = std::make_unique<DriveScript>();
    drive->CameraTarget = cameraTarget.handle();
    drive->backDoor = backDoor.handle();
    GameObject& police = world->createObject("Police");
    police.addBehaviour<Animation>();
    drive->policeArray = {police.handle()};
    car->addBehaviour(std::move(drive));
    GameObject& v = world->attach(std::move(car));
    // Needs the vehicle's handle, which is why the animation is added only after the vehicle is
    // attached.
    anim->clipEvents.calls.push_back({v.handle(), "DriveScript", "pickDone", {}});
    v.addBehaviour(std::move(anim));
    cameraTarget.setParent(&v, false);
    backDoor.setParent(&v, false);
    // At road level, 3 m behind the centre and so 1 m behind the rear face.
    backDoor.transform().setLocalPosition({-1.5f, -0.6f, -3.0f});
    door.setParent(&v, false);
    // Half a metre outside the vehicle's +X side, the side where the passengers wait. Walkers find
    // it by its "Door" tag.
    door.transform().setLocalPosition({1.5f, -0.6f, 0.0f});
    hudScript().Vehicle = v.handle();
  }

  // A stop: child 0 the pick-up marker on the road, child 1 the waiting group on the kerb (+X side),
  // child 2 the destination marker, hidden until the stop is served.
  GameObject& stop(const std::string& name, glm::vec3 at, glm::vec3 destination) {
    GameObject& s = world->createObject(name);
    s.addBehaviour<Passenger>().isReached = true;  // the level start must clear it
    // A 4 cm slab raised by 2 cm, so it lies on the road surface instead of in it.
    staticBox("Start", at + glm::vec3(0, 0.02f, 0), {3, 0.04f, 5}, true, &s).setTag("PassengerStart");
    GameObject& group = world->createObject("Waiting", &s);
    group.setTag("Passengers");
    for (int i = 0; i < 2; ++i) {
      auto w = world->createDetached("Passenger");
      // 4 m to the side and 1.5 m apart: at stop A the two stand at z = 20 and z = 21.5.
      w->transform().setLocalPosition(at + glm::vec3(4.0f, 0.0f, static_cast<float>(i) * 1.5f));
      w->transform().setLocalEulerAngles({0, 270, 0});  // facing the road
      auto walker = std::make_unique<PassengerEnterAI>();
      walker->targetTagName = "Door";
      walker->speed = 7;  // the walker's own speed wins
      w->addBehaviour(std::move(walker));
      auto& capsule = w->addBehaviour<CapsuleCollider>();
      capsule.center = {0, 0.9f, 0};
      w->addBehaviour<RigidBody>().setKinematic(true);
      // The "Walk" clip sits on a child of the walker, not on the walker itself.
      auto model = world->createDetached("Model");
      auto anim = std::make_unique<Animation>();
      anim->clips = engine::JsonValue::parse(R"([{"name": "Walk", "length": 1, "wrap": "loop"}])");
      model->addBehaviour(std::move(anim));
      w->addChild(std::move(model));
      world->attach(std::move(w), &group);
    }
    GameObject& end = staticBox("End", destination + glm::vec3(0, 0.02f, 0), {3, 0.04f, 5}, true, &s);
    end.setTag("PassengerEnd");
    end.setActive(false);
    return s;
  }

  // Puts the vehicle at rest at (x, z), facing +Z.
  void placeVehicle(glm::vec3 at) {
    // `at` is a point on the road; the 0.6 m lift is added here, so callers pass y = 0. This is a
    // jump, so nothing between the old and new place is driven over.
    GameObject& v = car();
    v.transform().setPosition(at + glm::vec3(0, 0.6f, 0));
    v.transform().setRotation(glm::quat(1, 0, 0, 0));
    // Stops leftover motion from carrying the vehicle off the marker. A kinematic or absent body
    // is skipped.
    if (auto* b = v.getBehaviour<RigidBody>(); b && !b->isKinematic) b->setVelocity({0, 0, 0});
  }
  void serveStopA() {
    // The same z as stop A's pad in buildLevel; the two must change together.
    placeVehicle({0, 0, 20});
    world.frames(1);
  }
  void boardAndLeave() {
    serveStopA();
    // 1.5 + 0.2 = 1.7 s, enough for the pick-up clip to end and its event to fire.
    world.seconds(kPickClipLength + 0.2);
  }
  void deliverStopA() {
    boardAndLeave();
    // Stop A's destination. Only one frame follows, so tests that need the drop-off finished must
    // wait longer themselves.
    placeVehicle({0, 0, 40});
    world.frames(1);
  }

  // Looked up by path on each call and not checked, so the vehicle must already have been built.
  GameObject& car() { return *world->findPath("Vehicle"); }
  DriveScript& driver() { return *car().getBehaviour<DriveScript>(); }
  HudCameraScript& hudScript() { return *world->findPath("Hud Camera")->getBehaviour<HudCameraScript>(); }
  RigidBody& body() { return *car().getBehaviour<RigidBody>(); }
  BoxCollider& carCollider() { return *car().getBehaviour<BoxCollider>(); }
  float cameraYaw() { return world->findPath("Vehicle/CameraTarget")->transform().localEulerAngles().y; }
  // Child 1 is the waiting group, so the order in which stop() adds its children matters. `i` is 0
  // or 1.
  GameObject& walker(GameObject& stop, int i) { return *stop.child(1)->child(static_cast<std::size_t>(i)); }
  int earning() { return prefs->getInt(flow::keys::kEarning); }

  testsupport::TestWorld world{render::registerRenderTypes,
                               ui::registerUiTypes,
                               registerAnimTypes,
                               registerPhysicsTypes,
                               traffic::registerTrafficTypes,
                               levelmanager::registerLevelManagerTypes,
                               levelplay::registerLevelplayTypes};
  Input* input = nullptr;
  Screen* screen = nullptr;
  MemoryPreferences* prefs = nullptr;
  CodeSceneSwitcher* scenes = nullptr;
  PlayerControls* controls = nullptr;
  PhysicsWorld* physics = nullptr;
  // Null until buildLevel runs and set anew each time it does. The world owns the objects.
  GameObject* stopA = nullptr;
  GameObject* stopB = nullptr;
  // Nothing here resets it, so once true it stays true for the rest of the test.
  bool resultLoaded = false;
};

}  // namespace levelplay_test
