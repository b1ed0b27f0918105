#pragma once
#include "engine/core/behaviour.h"

namespace levelplay {

// Keeps a passenger model's walking clip going while `animationPlay` is set.
class PassangerScript : public engine::Behaviour {
 public:
  bool animationPlay = false;

  void start() override;
  void update() override;
};

}  // namespace levelplay
