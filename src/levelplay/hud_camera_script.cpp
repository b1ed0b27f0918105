/*
 * Takes the passenger stops through one delivery at a time. A pick-up hides the other stops,
 * switches on the served stop's destination children and flags its walkers; later the stops whose
 * `isReached` is still false are shown again. Money and the delivery count go through the stored
 * preferences, with pointget and numberOfPassengers as their copies here. Other code finds the
 * object through `instance`.
 */
#include "levelplay/hud_camera_script.h"

#include <string>

#include "engine/core/world.h"
#include "engine/prefs/preferences.h"
#include "flow/pref_keys.h"
#include "levelplay/drive_script.h"
#include "levelplay/passenger.h"
#include "levelplay/passenger_enter_ai.h"

namespace levelplay {

namespace {
// Added to the stored earning for each delivery.
constexpr int kFare = 100;
constexpr std::size_t kWaitingGroup = 1;  // a stop's child holding its waiting passengers
constexpr const char* kDestinationTag = "PassengerEnd";
}  // namespace

void HudCameraScript::onCreated() { instance = this; }

// Cleared only while it still points here, so destroying an older object does not drop a newer one
// that has registered since.
void HudCameraScript::onDestroyed() {
  if (instance == this) instance = nullptr;
}

void HudCameraScript::start() {
  auto* prefs = world().system<engine::Preferences>();
  world().log().write(std::to_string(prefs ? prefs->getInt(flow::keys::kEarning) : 0));
  // "Passenger" counts this level's deliveries: the count of the level before must not show for it.
  if (prefs) prefs->setInt(flow::keys::kPassenger, numberOfPassengers);
  if (EarningText) EarningText->text = std::to_string(pointget);
  // A vehicle without a DriveScript leaves the handle as it was.
  if (Vehicle)
    if (auto* d = Vehicle->getBehaviour<DriveScript>()) driveScript = d->handle<DriveScript>();
}

void HudCameraScript::passengerPickFunction(engine::ObjectRef passenger) {
  setArrayFalseExcept(passenger);
  setDestinationTrue(passenger);
  // Index 1 is the stop's second child, so the order of a stop's children in the scene matters.
  engine::GameObject* group = passenger ? passenger->child(kWaitingGroup) : nullptr;
  pickPassengers(engine::refOf(group));
}

void HudCameraScript::setArrayFalseExcept(engine::ObjectRef obj) {
  for (const engine::ObjectRef& stop : passengersArray) {
    if (!stop || stop == obj) continue;
    world().log().write("Current Passenger is = " + stop->name());
    stop->setActive(false);
  }
}

void HudCameraScript::setDestinationTrue(engine::ObjectRef obj) {
  if (!obj) return;
  world().log().write("Number of Childes = " + std::to_string(obj->childCount()));
  // Only direct children are looked at; a marker nested deeper is not switched on.
  for (const auto& child : obj->children())
    if (child->compareTag(kDestinationTag)) child->setActive(true);
}

void HudCameraScript::pickPassengers(engine::ObjectRef obj) {
  if (!obj) return;
  for (const auto& child : obj->children())
    if (auto* walker = child->getBehaviour<PassengerEnterAI>()) walker->isBusArrive = true;
}

// Goes by each stop's isReached, so the flag of a finished stop has to be set before this call.
void HudCameraScript::setArrayOfUnreachedPassengers() {
  for (const engine::ObjectRef& stop : passengersArray) {
    if (!stop) continue;
    // A listed object that is no stop is left as it is rather than taken down with the others.
    if (auto* p = stop->getBehaviour<Passenger>()) stop->setActive(!p->isReached);
  }
}

// Without preferences nothing is booked, not even the delivery count. Otherwise a stored earning
// of 250 becomes 350, pointget follows it, and the count goes up by one.
void HudCameraScript::passengerDroped() {
  auto* prefs = world().system<engine::Preferences>();
  if (!prefs) return;
  prefs->setInt(flow::keys::kEarning, prefs->getInt(flow::keys::kEarning) + kFare);
  pointget = prefs->getInt(flow::keys::kEarning);
  ++numberOfPassengers;
  prefs->setInt(flow::keys::kPassenger, numberOfPassengers);
}

void HudCameraScript::passengerLost() {
  if (!driveScript || !driveScript->passengerScript) return;
  // Set before the refresh, otherwise the lost passenger's stop would be shown again. No fare is
  // booked on this path.
  driveScript->passengerScript->isReached = true;
  setArrayOfUnreachedPassengers();
}

}  // namespace levelplay
