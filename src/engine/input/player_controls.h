#pragma once
#include "engine/core/system.h"
#include "engine/physics/physics_step_hook.h"
#include "engine/physics/vehicle_controls.h"

namespace engine {

// Where the player's controls live. On-screen buttons, the autopilot and scripts `set` them and they
// hold until changed; while a driving key is held (arrows, WASD, space to brake) the keyboard wins.
// Before each physics step current() is written into every vehicle with `player` true.
class PlayerControls : public System, public PhysicsStepHook {
 public:
  // Before the vehicles' own hook, so they drive with this step's controls.
  static constexpr int kStepOrder = -1;

  PlayerControls() = default;
  ~PlayerControls() override;
  PlayerControls(const PlayerControls&) = delete;
  PlayerControls& operator=(const PlayerControls&) = delete;

  void set(const VehicleControls& c) { held_ = c; }
  const VehicleControls& held() const { return held_; }
  const VehicleControls& current() const { return keysDown_ ? keyboard_ : held_; }

  void onInput(World& world) override;
  void beforeStep(PhysicsWorld& physics, float dt) override;
  void physicsClosing(PhysicsWorld&) override { physics_ = nullptr; }

 private:
  VehicleControls held_;
  VehicleControls keyboard_;
  bool keysDown_ = false;
  PhysicsWorld* physics_ = nullptr;
};

}  // namespace engine
