#pragma once
#include <string>

#include "engine/core/behaviour.h"
#include "engine/core/handle.h"

namespace levelplay {

// Lays out the level's driving buttons as the player chose in the settings ("SteeringLayout"): the
// steering buttons left and the pedals right, the two swapped, or tilt steering (the device turned like
// a wheel) with the pedals alone. It follows a change made in the pause menu's settings at once.
class SteeringSetup : public engine::Behaviour {
 public:
  engine::ObjectRef steering;  // the group of steering buttons
  engine::ObjectRef pedals;    // the group of pedals
  float tiltRange = 25.0f;     // degrees of tilt that steer fully

  void update() override;
  void lateUpdate() override;

 private:
  void apply(const std::string& layout);

  std::string applied_;
  bool swapped_ = false;
};

}  // namespace levelplay
