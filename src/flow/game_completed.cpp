/*
 * Drives a screen whose buttons are objects in the scene: update() turns the pointer position into
 * a camera ray, casts it through the physics world and, when the pointer is released over a hit,
 * passes that hit on to be matched against the two buttons.
 */
#include "flow/game_completed.h"

#include "engine/core/world.h"
#include "engine/input/input.h"
#include "engine/input/screen.h"
#include "engine/physics/physics_world.h"
#include "engine/scene/scene_switcher.h"
#include "flow/flow_services.h"
#include "flow/scene_names.h"

namespace flow {

namespace {
// The camera tagged "MainCamera", else the first enabled one.
engine::render::Camera* mainCamera(engine::World& world) {
  // A tagged object without a camera falls through to the enabled cameras, and null comes back
  // when there are none.
  if (engine::GameObject* tagged = world.findWithTag("MainCamera"))
    if (auto* cam = tagged->getBehaviour<engine::render::Camera>()) return cam;
  auto cameras = engine::render::enabledCameras(world);
  return cameras.empty() ? nullptr : cameras.front();
}
}  // namespace

void GameCompleted::update() {
  auto* input = world().system<engine::Input>();
  auto* physics = world().system<engine::PhysicsWorld>();
  auto* screen = world().system<engine::Screen>();
  engine::render::Camera* cam = mainCamera(world());
  // Back is handled before the check for absent systems, so the menu can be reached even without a
  // camera or physics.
  if (backPressed(world())) return goToMenu();
  if (!input || !physics || !screen || !cam) return;
  const glm::vec2 size{static_cast<float>(screen->width()), static_cast<float>(screen->height())};
  ray_ = cam->screenPointToRay(input->pointerPosition(), size);
  hit_ = physics->rayCast(ray_.origin, ray_.direction);
  if (hit_ && input->pointerUp()) buttonUpFunctions(*hit_);
}

void GameCompleted::goToMenu() { sceneLoader(world()).loadNow(scenes::kMainMenuSpaced); }

void GameCompleted::buttonUpFunctions(const engine::RayHit& hit) {
  if (!hit.object) return;
  if (hit.object == MainMenuButton.get()) {
    goToMenu();
  } else if (hit.object == moreGamesButton.get()) {
    openLink(world(), "gameCompletedStore");
  }
}

}  // namespace flow
