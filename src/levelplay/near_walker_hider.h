#pragma once
#include <glm/glm.hpp>

#include "engine/core/behaviour.h"

namespace engine {
class GameObject;
}

namespace levelplay {

// Keeps passengers out of the lens: the figure (child 0) of a walker of the served stop, or of the
// passenger walking out, is hidden while it is within `nearDistance` of the follow camera, and shown
// again once it has walked on. The walkers themselves walk as they always do.
class NearWalkerHider : public engine::Behaviour {
 public:
  float nearDistance = 4.5f;  // metres from the camera to the nearest point of the figure

  void lateUpdate() override;

 private:
  void screen(engine::GameObject* walker, const glm::vec3& camera) const;
};

}  // namespace levelplay
