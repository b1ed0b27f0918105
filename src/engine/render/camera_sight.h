#pragma once
#include <cstdint>
#include <functional>
#include <glm/glm.hpp>
#include <vector>

#include "engine/core/sight.h"
#include "engine/core/system.h"
#include "engine/render/frustum.h"

namespace engine::render {

class Camera;

// What the enabled cameras may see, worked out once a frame from their poses and the screen's shape. The
// same in a window and headless, so that a run plays alike in both.
class CameraSight : public System, public Sight {
 public:
  // `screen` gives the screen's size in pixels (for each camera's aspect).
  CameraSight(World& world, std::function<glm::vec2()> screen);

  bool maySee(const glm::vec3& center, float radius) override;

  // A camera was enabled or disabled: the list is made again when next needed.
  void camerasChanged() { camerasChanged_ = true; }
  void onSceneUnload(World&) override { camerasChanged_ = true; }

 private:
  void look();

  World& world_;
  std::function<glm::vec2()> screen_;
  std::vector<Camera*> cameras_;
  bool camerasChanged_ = true;
  std::vector<SphereFrustum> views_;
  std::uint64_t lookedAt_ = ~0ull;  // the frame the views are from
};

}  // namespace engine::render
