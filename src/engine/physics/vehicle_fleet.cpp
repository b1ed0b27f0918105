/*
 * Passes one physics world's step, body-leaving and closing calls on to the vehicles registered
 * with it. of() hooks the world's shared fleet in once, on first use. The fleet holds plain
 * pointers and owns no vehicle, so each must be removed before it is destroyed.
 */
#include "engine/physics/vehicle_fleet.h"

#include <algorithm>

#include "engine/physics/physics_world.h"
#include "engine/physics/vehicle_controller.h"

namespace engine {

VehicleFleet& VehicleFleet::of(PhysicsWorld& physics) {
  VehicleFleet& fleet = physics.shared<VehicleFleet>();
  if (!fleet.hooked_) {
    physics.addStepHook(fleet);
    fleet.hooked_ = true;
  }
  return fleet;
}

void VehicleFleet::add(VehicleController& v) {
  if (std::find(vehicles_.begin(), vehicles_.end(), &v) == vehicles_.end()) vehicles_.push_back(&v);
}

void VehicleFleet::remove(PhysicsWorld& physics, VehicleController& v) {
  v.detachFromBullet(physics);
  std::erase(vehicles_, &v);
}

void VehicleFleet::beforeStep(PhysicsWorld& physics, float dt) {
  // By index: a vehicle may be enabled while another steps.
  for (std::size_t i = 0; i < vehicles_.size(); ++i) vehicles_[i]->prePhysicsStep(physics, dt);
}

void VehicleFleet::bodyLeaving(PhysicsWorld& physics, RigidBody& body) {
  for (VehicleController* v : vehicles_) v->bodyLeaving(physics, body);
}

void VehicleFleet::physicsClosing(PhysicsWorld& physics) {
  // Loops over a copy, since remove() erases from vehicles_ and would invalidate the loop's
  // iterators.
  for (VehicleController* v : std::vector<VehicleController*>(vehicles_)) remove(physics, *v);
}

}  // namespace engine
