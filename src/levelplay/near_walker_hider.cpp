#include "levelplay/near_walker_hider.h"

#include <glm/glm.hpp>

#include "engine/core/game_object.h"
#include "levelmanager/free_mode_game_manager.h"
#include "levelplay/drive_script.h"
#include "levelplay/hud_camera_script.h"

namespace levelplay {

namespace {
constexpr std::size_t kWaitingGroup = 1;  // a stop's child holding its waiting passengers
constexpr float kFigureHeight = 1.8f;     // metres from a walker's feet to the top of its head
}  // namespace

// In late update, as the follow camera moves; a frame between them would not show.
void NearWalkerHider::lateUpdate() {
  auto* manager = levelmanager::FreeModeGameManager::instance;
  HudCameraScript* hud = HudCameraScript::instance;
  DriveScript* driver = hud ? hud->driveScript.get() : nullptr;
  if (!manager || !manager->smoothFollowScript || !driver) return;
  const glm::vec3 camera = manager->smoothFollowScript->transform().position();
  screen(driver->tempDropPassenger.get(), camera);
  if (engine::GameObject* stop = driver->tempPassenger.get())
    if (engine::GameObject* group = stop->child(kWaitingGroup))
      for (const auto& walker : group->children()) screen(walker.get(), camera);
}

void NearWalkerHider::screen(engine::GameObject* walker, const glm::vec3& camera) const {
  engine::GameObject* figure = walker ? walker->child(0) : nullptr;
  if (!figure) return;
  // The nearest point of the figure, from its feet to its head: one walking under the camera fills the view.
  glm::vec3 nearest = walker->transform().position();
  nearest.y = glm::clamp(camera.y, nearest.y, nearest.y + kFigureHeight);
  figure->setActive(glm::distance(nearest, camera) >= nearDistance);
}

}  // namespace levelplay
