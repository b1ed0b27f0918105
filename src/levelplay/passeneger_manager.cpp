/*
 * Serves passenger stops by casting a ray down from the vehicle each frame and acting on the tag
 * of the marker it hits. A pick-up turns the camera target and plays a clip; a drop-off does the
 * same, marks the stop served, tells the HUD and, after a wait, sends a clone of a waiting
 * passenger out at the back door. Running over a passenger instead stores a game-over result and
 * loads its scene.
 */
#include "levelplay/passeneger_manager.h"

#include "engine/anim/animation.h"
#include "engine/core/world.h"
#include "engine/device/device.h"
#include "engine/physics/collider.h"
#include "engine/physics/physics_world.h"
#include "engine/prefs/preferences.h"
#include "engine/scene/scene_switcher.h"
#include "flow/pref_keys.h"
#include "flow/scene_names.h"
#include "levelplay/hud_camera_script.h"
#include "levelplay/passenger.h"
#include "levelplay/passenger_enter_ai.h"
#include "levelplay/passenger_exit_ai.h"
#include "levelplay/stop_markers.h"

namespace levelplay {

namespace {
using namespace stops;
constexpr float kAlightWait = 3.0f;
}  // namespace

void PassenegerManager::update() { rayCastFunction(); }

void PassenegerManager::rayCastFunction() {
  auto* physics = world().system<engine::PhysicsWorld>();
  // The ray follows the vehicle's own down axis, so it tilts with the vehicle. Without a physics
  // world the hit is cleared, so an old one is never reused.
  hit = physics ? physics->rayCast(transform().position(), -transform().up()) : std::nullopt;
  if (!hit || !hit->object) return;
  engine::GameObject& marker = *hit->object;
  if (marker.compareTag(kPickTag)) pickUp(marker);
  if (marker.compareTag(kDropTag)) dropOff(marker);
}

void PassenegerManager::pickUp(engine::GameObject& marker) {
  setCameraYaw(kServiceYaw);
  // With the marker off, the next frame's ray does not serve the same stop again.
  marker.setActive(false);
  playClip(kPickClip);
}

void PassenegerManager::dropOff(engine::GameObject& marker) {
  marker.setActive(false);
  setCameraYaw(kServiceYaw);
  playClip(kDropClip);
  for (auto* c : gameObject().getBehaviours<engine::Collider>()) c->setTrigger(true);
  // The wait runs as a routine, so the lines below do not hold for it: the stop counts as served
  // about three seconds before the passenger appears.
  startRoutine(WaitAndGeneratePassenger(kAlightWait));
  passengerScript->isReached = true;
  hudScript->setArrayOfUnreachedPassengers();
}

void PassenegerManager::passengerLost() {
  world().log().write("Passenger Lost");
  passengerScript->isReached = true;
  hudScript->setArrayOfUnreachedPassengers();
}

void PassenegerManager::dropPassenger() { startRoutine(WaitAndGeneratePassenger(kAlightWait)); }

engine::Routine PassenegerManager::WaitAndGeneratePassenger(float seconds) {
  co_await engine::WaitGameSeconds{seconds};
  generatePassenger();
}

void PassenegerManager::generatePassenger() {
  // Looked up after the wait, so the passenger comes from whichever stop tempPassenger names by
  // then.
  engine::GameObject* group = tempPassenger.require().child(kWaitingGroup);
  engine::GameObject* first = group ? group->child(0) : nullptr;
  if (!first) return;
  engine::GameObject& clone = world().clone(*first);
  tempDropPassenger = clone.handle();
  // The clone carries the waiting walker's behaviour; left on, it could steer the passenger along
  // with the exit behaviour added next.
  if (auto* enter = clone.getBehaviour<PassengerEnterAI>()) world().destroy(*enter);
  clone.addBehaviour<PassengerExitAI>();
  clone.transform().setPosition(backDoor.require().transform().position());
  // A passenger who has boarded is switched off, and its clone may be too, so the clone is
  // switched on here once it stands at the door.
  clone.setActive(true);
}

void PassenegerManager::onCollisionEnter(const engine::ContactInfo& contact) {
  if (!contact.other) return;
  const engine::GameObject& other = *contact.other;
  if (other.compareTag("Hardle"))
    if (auto* device = world().system<engine::Device>()) device->vibrate();
  // Matched by object name, not by tag as the obstacle above is.
  if (other.name() == "Passenger") runOver();
}

void PassenegerManager::runOver() {
  world().log().write("sasa");
  if (auto* prefs = world().system<engine::Preferences>()) {
    // The result screen banks "Earning" whatever the outcome; left alone it would still hold what the
    // last level handed over and bank it a second time. This driver pays nothing, so the level earned 0.
    prefs->setInt(flow::keys::kEarning, 0);
    prefs->setInt(flow::keys::kTime, 0);
    prefs->setString(flow::keys::kGameOver, flow::keys::kGameOverOutcome);
  }
  if (auto* scenes = world().system<engine::SceneSwitcher>()) scenes->loadNow(flow::scenes::kGameOver);
}

void PassenegerManager::setCameraYaw(float yaw) {
  if (CameraTarget) CameraTarget->transform().setLocalEulerAngles({0.0f, yaw, 0.0f});
}

void PassenegerManager::playClip(const char* clip) {
  if (auto* anim = gameObject().getBehaviour<engine::Animation>()) anim->play(clip);
}

}  // namespace levelplay
