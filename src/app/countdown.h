#pragma once
#include <string>

#include "engine/core/behaviour.h"
#include "engine/core/event_list.h"

namespace app {

// Test-scene timer: after `seconds` of game time writes `message` to the log and deactivates `target`.
class Countdown : public engine::Behaviour {
 public:
  float seconds = 3.0f;
  std::string message = "countdown done";
  engine::ObjectRef target;
  int ticks = 0;

  void start() override;
  engine::Routine run();
};

}  // namespace app
