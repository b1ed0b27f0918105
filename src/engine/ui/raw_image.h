#pragma once
#include <glm/glm.hpp>
#include <string>

#include "engine/core/behaviour.h"

namespace engine::ui {

// A texture shown as it is (an ad's icon), with a tint.
class RawImage : public Behaviour {
 public:
  glm::vec4 color{1.0f, 1.0f, 1.0f, 1.0f};
  std::string texture;
  bool raycastTarget = true;
};

}  // namespace engine::ui
