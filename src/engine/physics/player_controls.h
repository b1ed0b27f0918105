#pragma once
#include "engine/core/system.h"
#include "engine/physics/vehicle_controls.h"

namespace engine {

// Where the player's controls live. On-screen buttons, the autopilot and scripts `set` them and they
// hold until changed; while a driving key is held (arrows, WASD, space to brake) the keyboard wins.
// A VehicleController with `player` true reads current() before each physics step.
class PlayerControls : public System {
 public:
  void set(const VehicleControls& c) { held_ = c; }
  const VehicleControls& held() const { return held_; }
  const VehicleControls& current() const { return keysDown_ ? keyboard_ : held_; }

  void onInput(World& world) override;

 private:
  VehicleControls held_;
  VehicleControls keyboard_;
  bool keysDown_ = false;
};

}  // namespace engine
