#pragma once
#include "engine/core/behaviour.h"

namespace app {

// Test-scene prop: turns about Y at `speed` degrees per game second.
class Spinner : public engine::Behaviour {
 public:
  float speed = 90.0f;
  void update() override;
  void reverse() { speed = -speed; }
};

}  // namespace app
