#pragma once
#include <glm/gtc/quaternion.hpp>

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

 private:
  // A frame's turn about each axis, kept while the frame's angle repeats (every frame at a fixed frame time).
  struct Turn {
    bool made = false;
    float angle = 0.0f;
    glm::quat rotation{1.0f, 0.0f, 0.0f, 0.0f};
  };
  const glm::quat& turn(int axis, float angle);
  Turn turns_[3];
};

}  // namespace traffic
