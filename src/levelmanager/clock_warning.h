#pragma once
#include <glm/glm.hpp>

#include "engine/core/behaviour.h"

namespace levelmanager {

// Turns the level clock's label red once the level manager reports its last seconds (`lowTime`), and
// back to the label's own colour otherwise.
class ClockWarning : public engine::Behaviour {
 public:
  glm::vec4 warnColor{1.0f, 0.25f, 0.2f, 1.0f};
  bool red = false;  // what the label shows now (read by scripts)

  void update() override;

 private:
  glm::vec4 normalColor_{1.0f};
  bool seenLabel_ = false;
};

}  // namespace levelmanager
