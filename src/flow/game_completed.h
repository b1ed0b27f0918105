#pragma once
#include <optional>

#include "engine/core/behaviour.h"
#include "engine/core/handle.h"
#include "engine/physics/ray_hit.h"
#include "engine/render/camera.h"

namespace flow {

// The end screen with two 3D buttons (objects with colliders), pressed through the main camera: a
// release of the pointer over one of them goes back to the menu or opens a store page.
class GameCompleted : public engine::Behaviour {
 public:
  engine::ObjectRef MainMenuButton;
  engine::ObjectRef moreGamesButton;

  void update() override;
  void buttonUpFunctions(const engine::RayHit& hit);

 private:
  // The menu button's action; the back key does the same.
  void goToMenu();

  engine::render::Ray ray_{};
  std::optional<engine::RayHit> hit_;
};

}  // namespace flow
