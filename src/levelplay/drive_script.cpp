#include "levelplay/drive_script.h"

#include "engine/anim/animation.h"
#include "engine/core/math.h"
#include "engine/core/world.h"
#include "engine/device/device.h"
#include "engine/physics/collider.h"
#include "engine/physics/physics_world.h"
#include "engine/physics/rigid_body.h"
#include "levelmanager/free_mode_game_manager.h"
#include "levelplay/hud_camera_script.h"
#include "levelplay/passenger.h"
#include "levelplay/passenger_enter_ai.h"
#include "levelplay/passenger_exit_ai.h"
#include "levelplay/stop_markers.h"

namespace levelplay {

namespace {
using namespace stops;
constexpr float kDriveYaw = 0.0f;
constexpr float kAlightWait = 2.0f;
constexpr double kCutSceneLength = 14.0;
constexpr const char* kHudName = "Hud Camera";
constexpr const char* kPassengersTag = "Passengers";

using levelmanager::FreeModeGameManager;
}  // namespace

void DriveScript::start() {
  engine::GameObject* hud = world().find(kHudName);
  hudCameraObj = engine::refOf(hud);
  auto* hudBehaviour = hud ? hud->getBehaviour<HudCameraScript>() : nullptr;
  hudScript = hudBehaviour ? hudBehaviour->handle<HudCameraScript>() : engine::Handle<HudCameraScript>();
  // Only the chosen vehicle is switched on, so its driver is the one the HUD must follow, whichever
  // vehicle the scene names.
  if (hudScript) {
    hudScript->Vehicle = gameObject().handle();
    hudScript->driveScript = handle<DriveScript>();
  }
  engine::GameObject* waiting = world().findWithTag(kPassengersTag);
  passengers = engine::refOf(waiting);
  setPoliceAnimation(false);
}

void DriveScript::update() { rayCastFunction(); }

void DriveScript::rayCastFunction() {
  auto* physics = world().system<engine::PhysicsWorld>();
  if (!physics) return;
  const auto hit = physics->rayCast(transform().position(), -transform().up());
  if (!hit || !hit->object) return;
  engine::GameObject& marker = *hit->object;
  if (marker.compareTag(kPickTag)) pickUp(marker);
  if (marker.compareTag(kDropTag)) dropOff(marker);
}

void DriveScript::pickUp(engine::GameObject& marker) {
  // Without the HUD nobody would board and the vehicle would stay frozen: drive over the marker instead.
  if (!hudScript) return;
  setFrozen(true);
  setPoliceAnimation(true);
  setCameraYaw(kServiceYaw);
  engine::GameObject* stop = marker.parent();
  tempPassenger = engine::refOf(stop);
  hudScript->passengerPickFunction(tempPassenger);
  auto* p = stop ? stop->getBehaviour<Passenger>() : nullptr;
  passengerScript = p ? p->handle<Passenger>() : engine::Handle<Passenger>();
  marker.setActive(false);
  playClip(kPickClip);
}

void DriveScript::dropOff(engine::GameObject& marker) {
  // Only the served stop's markers are meant to be reachable; any other one (a marker left on in the scene
  // file, or one of a stop already delivered) is driven over without paying or freezing.
  if (!hudScript || !passengerScript || passengerScript->isReached) return;
  setFrozen(true);
  marker.setActive(false);
  dropDone();
  playClip(kDropClip);
  startRoutine(WaitAndGeneratePassenger(kAlightWait));
  hudScript->passengerDroped();
  passengerScript->isReached = true;
  hudScript->setArrayOfUnreachedPassengers();
}

void DriveScript::pickDone() {
  setFrozen(false);
  setCameraYaw(kDriveYaw);
}

// Two writes on purpose, as the game's rules give them: reset, then the service side, in one frame, so the
// net yaw is 110 and the view stays on the door while the passenger alights; WaitAndGeneratePassenger
// turns it back when the vehicle is released.
void DriveScript::dropDone() {
  setCameraYaw(kDriveYaw);
  setCameraYaw(kServiceYaw);
}

void DriveScript::pickPassengers() {
  if (!passengers) return;
  for (const auto& child : passengers->children())
    if (auto* walker = child->getBehaviour<PassengerEnterAI>()) walker->isBusArrive = true;
}

void DriveScript::passengerLost() {
  world().log().write("Passenger Lost");
  if (!passengerScript) return;
  passengerScript->isReached = true;
  hudScript->setArrayOfUnreachedPassengers();
}

void DriveScript::dropPassenger() { startRoutine(WaitAndGeneratePassenger(kAlightWait)); }

engine::Routine DriveScript::WaitAndGeneratePassenger(float seconds) {
  co_await engine::WaitGameSeconds{seconds};
  setFrozen(false);
  // Back to the chase view for driving on; otherwise the camera would stay at the door side.
  setCameraYaw(kDriveYaw);
  generatePassenger();
}

void DriveScript::generatePassenger() {
  engine::GameObject* stop = tempPassenger.get();
  engine::GameObject* group = stop ? stop->child(kWaitingGroup) : nullptr;
  engine::GameObject* first = group ? group->child(0) : nullptr;
  if (!first) return;
  // At the scene root: the stop itself is hidden once it has been served.
  engine::GameObject& clone = world().clone(*first);
  tempDropPassenger = clone.handle();
  if (auto* enter = clone.getBehaviour<PassengerEnterAI>()) world().destroy(*enter);
  // The alighting passenger walks through the vehicle rather than into it: a solid figure named
  // "Passenger" at the back door would end the level as a crash.
  for (auto* c : clone.getBehaviours<engine::Collider>()) c->setTrigger(true);
  clone.addBehaviour<PassengerExitAI>();
  if (backDoor) clone.transform().setPosition(backDoor->transform().position());
  clone.setActive(true);
}

void DriveScript::onCollisionEnter(const engine::ContactInfo& contact) {
  if (!contact.other) return;
  const engine::GameObject& other = *contact.other;
  if (other.compareTag("Hardle") || other.compareTag("TrafficCar")) {
    if (auto* device = world().system<engine::Device>()) device->vibrate();
  }
  if (other.name() == "Passenger") {
    world().log().write("sasa");
    crash("Crash");
  }
}

void DriveScript::onTriggerEnter(const engine::ContactInfo& contact) {
  if (!contact.other) return;
  const engine::GameObject& other = *contact.other;
  if (other.compareTag("Water")) crash("Water");
  if (other.compareTag("CompletePoint") && beginEnding("CompletePoint"))
    FreeModeGameManager::instance->startRoutine(FreeModeGameManager::instance->CompleteWait());
  if (other.compareTag("CutSceneLvl7")) cutScene("CutScript7", "RunCSLvl7");
  if (other.compareTag("CutSceneLvl10")) cutScene("CutScript10", "RunLvl10");
}

void DriveScript::crash(const char* cause) {
  if (beginEnding(cause)) FreeModeGameManager::instance->startRoutine(FreeModeGameManager::instance->GameOverActive());
}

void DriveScript::cutScene(const char* type, const char* operation) {
  if (!beginEnding("CutScene")) return;
  FreeModeGameManager::instance->modcheck = false;
  startRoutine(LevelComplete());
  // The cut-scenes are reached by their registered names, so level play does not link against them.
  engine::GameObject* holder = nullptr;
  world().visit(
      [&](engine::GameObject& o) {
        if (o.findBehaviour(type)) holder = &o;
        return holder == nullptr;
      },
      false);
  if (holder)
    engine::invokeOperation(*holder, type, operation, {});
  else
    world().log().write(std::string("no ") + type + " in this level");
}

bool DriveScript::beginEnding(const char* cause) {
  if (endingStarted_ || !FreeModeGameManager::instance) return false;
  endingStarted_ = true;
  endingCause = cause;
  return true;
}

engine::Routine DriveScript::LevelComplete() {
  co_await engine::WaitGameSeconds{kCutSceneLength};
  if (FreeModeGameManager::instance)
    FreeModeGameManager::instance->startRoutine(FreeModeGameManager::instance->CompleteWait());
}

void DriveScript::setFrozen(bool frozen) {
  if (auto* body = gameObject().getBehaviour<engine::RigidBody>()) body->setKinematic(frozen);
  for (auto* c : gameObject().getBehaviours<engine::Collider>()) c->setTrigger(frozen);
}

void DriveScript::setCameraYaw(float yaw) {
  if (CameraTarget) CameraTarget->transform().setLocalEulerAngles({0.0f, yaw, 0.0f});
}

void DriveScript::setPoliceAnimation(bool on) {
  for (const engine::ObjectRef& police : policeArray)
    if (police)
      if (auto* anim = police->getBehaviour<engine::Animation>()) anim->setEnabled(on);
}

void DriveScript::playClip(const char* clip) {
  if (auto* anim = gameObject().getBehaviour<engine::Animation>()) anim->play(clip);
}

}  // namespace levelplay
