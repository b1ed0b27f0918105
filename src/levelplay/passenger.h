#pragma once
#include "engine/core/behaviour.h"

namespace levelplay {

// A passenger stop: whether it has been served (delivered or given up) in this level.
class Passenger : public engine::Behaviour {
 public:
  bool isReached = false;

  void start() override;
};

}  // namespace levelplay
