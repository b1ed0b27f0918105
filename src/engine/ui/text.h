#pragma once
#include <glm/glm.hpp>
#include <string>

#include "engine/core/behaviour.h"

namespace engine::ui {

// A label in DejaVu Sans; `fontSize` in reference pixels, `alignment` "left", "center" or "right"
// (vertically centred). Labels do not take taps unless asked.
class Text : public Behaviour {
 public:
  std::string text;
  float fontSize = 24.0f;
  glm::vec4 color{0.1f, 0.1f, 0.1f, 1.0f};
  std::string alignment = "center";
  bool raycastTarget = false;
};

}  // namespace engine::ui
