/*
 * Reads the driving keys once a frame and writes the winning controls into the player's vehicles
 * before each physics step. onInput registers the step hook as soon as a physics world is found,
 * and several steps in a frame reuse the same key state.
 */
#include "engine/input/player_controls.h"

#include "engine/core/world.h"
#include "engine/input/input.h"
#include "engine/physics/physics_world.h"
#include "engine/physics/vehicle_controller.h"
#include "engine/physics/vehicle_fleet.h"

namespace engine {

PlayerControls::~PlayerControls() {
  // physicsClosing nulls the pointer, so a physics world that closed first is not touched here.
  if (physics_) physics_->removeStepHook(*this);
}

void PlayerControls::onInput(World& world) {
  // The physics world may be added after this system; input comes before any step of the frame.
  if (!physics_)
    if ((physics_ = world.system<PhysicsWorld>())) physics_->addStepHook(*this, kStepOrder);
  const Input* in = world.system<Input>();
  if (!in) return;
  auto held = [&](const char* a, const char* b) { return in->key(a) || (b && in->key(b)); };
  const bool up = held("up", "w"), down = held("down", "s");
  const bool left = held("left", "a"), right = held("right", "d");
  const bool brake = held("space", nullptr);
  // Tracks keys, not their sum: up and down together give throttle 0, and the keyboard still
  // overrides the set controls.
  keysDown_ = up || down || left || right || brake;
  keyboard_.throttle = (up ? 1.0f : 0.0f) - (down ? 1.0f : 0.0f);
  keyboard_.steer = (right ? 1.0f : 0.0f) - (left ? 1.0f : 0.0f);
  keyboard_.brake = brake ? 1.0f : 0.0f;
}

void PlayerControls::beforeStep(PhysicsWorld& physics, float) {
  for (VehicleController* v : VehicleFleet::of(physics).vehicles())
    if (v->player) v->controls = current();
}

}  // namespace engine
