#pragma once
#include "engine/core/behaviour.h"

namespace levelplay {

// Removes its scene object once it has been alive `destroyAfter` game seconds.
class DestroyTimerController : public engine::Behaviour {
 public:
  float destroyAfter = 2.0f;

  void update() override;

 private:
  float timer = 0.0f;
};

}  // namespace levelplay
