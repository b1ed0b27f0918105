#pragma once
#include <glm/glm.hpp>

#include "engine/core/behaviour.h"

namespace engine::ui {

// A ring that fills clockwise from the top as `fraction` goes from 0 to 1, inside its rectangle;
// `thickness` in reference pixels. It takes no taps.
class ProgressRing : public Behaviour {
 public:
  float fraction = 0.0f;
  glm::vec4 color{1.0f, 1.0f, 1.0f, 1.0f};
  glm::vec4 backgroundColor{0.0f, 0.0f, 0.0f, 0.35f};
  float thickness = 8.0f;
};

}  // namespace engine::ui
