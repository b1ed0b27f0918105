#include "levelmanager/drive_controls.h"

#include "engine/core/world.h"
#include "engine/physics/player_controls.h"

namespace levelmanager {

namespace {
bool held(const engine::Handle<engine::ui::Button>& b) { return b && b->held(); }
}  // namespace

void DriveControls::update() {
  const int state =
      (held(steerLeft) ? 1 : 0) | (held(steerRight) ? 2 : 0) | (held(accelerate) ? 4 : 0) | (held(brake) ? 8 : 0);
  if (state == state_) return;
  state_ = state;
  auto* controls = world().system<engine::PlayerControls>();
  if (!controls) return;
  engine::VehicleControls c;
  c.steer = (held(steerRight) ? 1.0f : 0.0f) - (held(steerLeft) ? 1.0f : 0.0f);
  // Brake held against the motion slows the vehicle, then reverses it.
  c.throttle = held(accelerate) ? 1.0f : (held(brake) ? -1.0f : 0.0f);
  controls->set(c);
}

void DriveControls::onDisabled() {
  // Hidden controls (pause, an ending) leave nothing held.
  if (state_ == 0) return;
  state_ = 0;
  if (auto* controls = world().system<engine::PlayerControls>()) controls->set(engine::VehicleControls{});
}

}  // namespace levelmanager
