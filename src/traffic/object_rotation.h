#pragma once
#include "engine/core/behaviour.h"

namespace traffic {

// Spins a prop about its own axes at `speed` degrees per game second: X, then Y, then Z, each by the
// same angle, for every axis that is switched on.
class ObjectRotation : public engine::Behaviour {
 public:
  float speed = 0.0f;
  bool x = false;
  bool y = false;
  bool z = false;

  void update() override;
};

}  // namespace traffic
