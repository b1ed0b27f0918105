/*
 * Turns the held keys into a set of controls kept apart from the values given to `set`, so
 * releasing the last key brings those back untouched.
 */
#include "engine/physics/player_controls.h"

#include "engine/core/world.h"
#include "engine/input/input.h"

namespace engine {

void PlayerControls::onInput(World& world) {
  const Input* in = world.system<Input>();
  if (!in) return;
  auto held = [&](const char* a, const char* b) { return in->key(a) || (b && in->key(b)); };
  const bool up = held("up", "w"), down = held("down", "s");
  const bool left = held("left", "a"), right = held("right", "d");
  const bool brake = held("space", nullptr);
  keysDown_ = up || down || left || right || brake;
  // Opposite keys cancel to 0, yet keysDown_ stays true and the keyboard still wins.
  keyboard_.throttle = (up ? 1.0f : 0.0f) - (down ? 1.0f : 0.0f);
  keyboard_.steer = (right ? 1.0f : 0.0f) - (left ? 1.0f : 0.0f);
  keyboard_.brake = brake ? 1.0f : 0.0f;
}

}  // namespace engine
