#pragma once

namespace engine {

// The only thing a vehicle controller reads: whoever drives (keyboard, on-screen buttons, autopilot,
// a playthrough script) fills one of these.
struct VehicleControls {
  float throttle = 0.0f;  // -1 (reverse) .. 1 (forward)
  float brake = 0.0f;     // 0 .. 1
  float steer = 0.0f;     // -1 (toward -X) .. 1 (toward +X)

  bool operator==(const VehicleControls&) const = default;
};

}  // namespace engine
