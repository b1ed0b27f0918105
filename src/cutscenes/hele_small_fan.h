#pragma once
#include "engine/core/behaviour.h"

namespace cutscenes {

// The helicopter's tail rotor: turns about its own forward axis by `speed` degrees every frame, like the
// main rotor whatever the time scale.
class HeleSmallFan : public engine::Behaviour {
 public:
  float speed = 5.0f;

  void update() override;
};

}  // namespace cutscenes
