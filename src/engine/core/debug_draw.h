#pragma once
#include <glm/glm.hpp>
#include <vector>

#include "engine/core/system.h"

namespace engine {

// Lines that behaviours draw for the developer (rays, volumes). The game adds this system only when it
// runs with --debug-draw, so behaviours look it up and draw nothing when it is absent. The renderer draws
// the lines of a frame over the world; they are gone at the end of the frame.
class DebugDraw : public System {
 public:
  struct Line {
    glm::vec3 from;
    glm::vec3 to;
    glm::vec4 color;
  };

  void line(const glm::vec3& from, const glm::vec3& to, const glm::vec4& color) { lines_.push_back({from, to, color}); }
  const std::vector<Line>& lines() const { return lines_; }
  void onFrameEnd(World&) override { lines_.clear(); }

 private:
  std::vector<Line> lines_;
};

}  // namespace engine
