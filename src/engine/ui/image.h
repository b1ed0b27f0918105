#pragma once
#include <glm/glm.hpp>
#include <string>

#include "engine/core/behaviour.h"

namespace engine::ui {

// A filled rectangle (a panel) or a picture; with raycastTarget it also takes the taps on it,
// so a panel hides the buttons under it from the pointer as well as from the eye.
class Image : public Behaviour {
 public:
  glm::vec4 color{1.0f, 1.0f, 1.0f, 1.0f};
  std::string texture;  // empty: colour only
  bool raycastTarget = true;
};

}  // namespace engine::ui
