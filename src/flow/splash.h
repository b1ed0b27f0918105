#pragma once
#include "engine/core/behaviour.h"

namespace flow {

// The first scene: shows for 4 seconds of game time, then hands over to the menu scene.
class splash : public engine::Behaviour {  // NOLINT(readability-identifier-naming): the game's own name
 public:
  static constexpr double kShowSeconds = 4.0;

  void start() override;
  // Waits, then loads the menu scene in the background; it replaces the splash as soon as it is ready.
  engine::Routine wait();
};

}  // namespace flow
