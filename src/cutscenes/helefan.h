#pragma once
#include "engine/core/behaviour.h"

namespace cutscenes {

// The helicopter's main rotor: turns about its own vertical axis by `speed` degrees every frame. The
// angle is per frame, not per second, so the rotor keeps turning while game time stands still.
class Helefan : public engine::Behaviour {
 public:
  float speed = 5.0f;

  void update() override;
};

}  // namespace cutscenes
