/*
 * Lets a contact through unless its object and physics step both match the last one accepted.
 */
#include "traffic/contact_once.h"

#include "engine/core/world.h"
#include "engine/physics/physics_world.h"

namespace traffic {

bool ContactOnce::first(engine::World& world, const engine::ContactInfo& contact) {
  const auto* physics = world.system<engine::PhysicsWorld>();
  // Without physics the step stays 0, so only a different object counts.
  const std::uint64_t step = physics ? physics->stepCount() : 0;
  if (contact.other == last_ && step == step_) return false;
  last_ = contact.other;
  step_ = step;
  return true;
}

}  // namespace traffic
