/*
 * Keeps a downward-looking camera above the player's vehicle and lays the goal and north markers
 * over its picture. Each late update takes the vehicle from the arrow, shows or hides the map,
 * places the camera and fits its viewport to the frame, then sets the markers. That order matters:
 * onMap measures along the camera's own axes, so the camera must be turned first.
 */
#include "levelplay/minimap.h"

#include <algorithm>
#include <cmath>
#include <glm/gtc/quaternion.hpp>

#include "engine/core/game_object.h"
#include "engine/core/transform.h"
#include "engine/core/world.h"
#include "engine/input/screen.h"
#include "engine/render/camera.h"
#include "engine/ui/image.h"
#include "levelplay/goal_arrow.h"

namespace levelplay {

// Acts only on a change. shown_ starts true, so a first call with true leaves the camera and frame
// as they were set up.
void Minimap::show(bool on) {
  if (on == shown_) return;
  shown_ = on;
  if (auto* cam = gameObject().getBehaviour<engine::render::Camera>()) cam->setEnabled(on);
  if (frame) frame->gameObject().setActive(on);
}

glm::vec2 Minimap::onMap(const glm::vec3& offset) const {
  const engine::Transform& t = transform();
  glm::vec2 p(glm::dot(offset, t.right()), glm::dot(offset, t.up()));
  const glm::vec2 size(frame->size);
  // The frame's height spans twice the range: 180 pixels at range 45 give 2 pixels per metre, so
  // 30 m becomes 60 pixels.
  p *= size.y / (2.0f * range);
  const glm::vec2 half = size * 0.5f - glm::vec2(markerMargin);
  // Beyond the edge the marker keeps its bearing and stops at the frame.
  float f = 1.0f;
  // One factor scales both axes, which keeps the direction: with half at (80, 80), a point at
  // (160, 40) gets 0.5 and lands on (80, 20).
  if (std::abs(p.x) > half.x) f = std::min(f, half.x / std::abs(p.x));
  if (std::abs(p.y) > half.y) f = std::min(f, half.y / std::abs(p.y));
  return p * f;
}

void Minimap::lateUpdate() {
  engine::GameObject* car = arrow ? arrow->vehicle() : nullptr;
  // Comes before the early return so that the map is switched off when the vehicle goes away.
  show(car != nullptr && frame);
  if (!car || !frame) return;
  engine::Transform& carT = car->transform();
  const glm::vec3 at = carT.drawnPosition();
  float yaw = 0.0f;
  if (headingUp) {
    const glm::vec3 f = carT.drawnRotation() * glm::vec3(0, 0, 1);
    // A vehicle pointing almost straight up or down has no usable heading, so yaw stays 0. Facing
    // +X gives 90 degrees.
    if (f.x * f.x + f.z * f.z > 1e-6f) yaw = glm::degrees(std::atan2(f.x, f.z));
  }
  transform().setPosition(at + glm::vec3(0.0f, height, 0.0f));
  transform().setEulerAngles(glm::vec3(90.0f, yaw, 0.0f));

  if (auto* cam = gameObject().getBehaviour<engine::render::Camera>()) {
    cam->orthographic = true;
    cam->orthographicSize = range;
    // The frame's rectangle from the last layout (top-left, y down) as the camera's viewport (bottom-left).
    if (auto* screen = world().system<engine::Screen>(); screen && screen->width() > 0 && screen->height() > 0) {
      const engine::ui::ScreenRect& r = frame->screenRect();
      const float w = static_cast<float>(screen->width()), h = static_cast<float>(screen->height());
      // On a 1000 by 800 screen, a 200 by 200 frame in the top right corner becomes (0.8, 0.75,
      // 0.2, 0.25).
      cam->viewport = glm::vec4(r.x / w, 1.0f - (r.y + r.h) / h, r.w / w, r.h / h);
    }
  }

  const bool hasGoal = arrow->next().object != nullptr;
  if (goalMarker) {
    goalMarker->gameObject().setActive(hasGoal);
    if (hasGoal) {
      glm::vec3 off = arrow->goalPosition() - at;
      off.y = 0.0f;
      const glm::vec2 p = onMap(off);
      goalMarker->position = glm::vec3(p, 0.0f);
      if (auto* img = goalMarker->gameObject().getBehaviour<engine::ui::Image>())
        img->color = arrow->colorOf(arrow->next().kind);
    }
  }
  // North lies along +Z; far enough out that it always sits on the edge.
  if (northMarker) northMarker->position = glm::vec3(onMap(glm::vec3(0.0f, 0.0f, range * 4.0f)), 0.0f);
}

}  // namespace levelplay
