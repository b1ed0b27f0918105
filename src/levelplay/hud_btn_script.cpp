/*
 * Polls the fingers and the mouse each frame and counts the button as held while a ray through the
 * HUD camera hits this very object. When that changes, the look is swapped and, for a button with
 * a control, the vehicle controls are summed afresh from all held buttons. Because the sum is
 * rebuilt rather than adjusted, letting go of one button leaves the share of the others intact.
 */
#include "levelplay/hud_btn_script.h"

#include <algorithm>
#include <vector>

#include "engine/core/world.h"
#include "engine/input/input.h"
#include "engine/input/player_controls.h"
#include "engine/input/screen.h"
#include "engine/physics/physics_world.h"
#include "engine/render/sprite_renderer.h"

namespace levelplay {

void HudBtnScript::update() {
  const bool on = pointerOnButton();
  // Acts only on a change, so the controls are not written again while a button is simply held.
  if (on != pressed_) setPressed(on);
}

void HudBtnScript::onDisabled() {
  // Hidden controls (pause, endings) must not leave the vehicle accelerating or steering.
  if (pressed_) setPressed(false);
}

bool HudBtnScript::pointerOnButton() const {
  const auto* input = world().system<engine::Input>();
  const auto* physics = world().system<engine::PhysicsWorld>();
  const auto* screen = world().system<engine::Screen>();
  // With a system or the camera missing the button reads as released, which also lets go of one
  // that was held.
  if (!input || !physics || !screen || !hudCamera) return false;
  const glm::vec2 size{static_cast<float>(screen->width()), static_cast<float>(screen->height())};
  auto hits = [&](glm::vec2 point) {
    const engine::render::Ray ray = hudCamera->screenPointToRay(point, size);
    const auto hit = physics->rayCast(ray.origin, ray.direction);
    // The hit has to be this object, so a collider in front of the button keeps the press from it.
    return hit && hit->object == &gameObject();
  };
  // Fingers first; the mouse counts only when no finger is down (the first finger also moves the pointer).
  if (!input->touches().empty()) {
    return std::any_of(input->touches().begin(), input->touches().end(), [&](const engine::Touch& t) {
      // A finger that has just lifted can still be listed with phase Ended; it must not hold the
      // button.
      return t.phase != engine::TouchPhase::Ended && hits(t.position);
    });
  }
  return input->pointerHeld() && hits(input->pointerPosition());
}

void HudBtnScript::setPressed(bool on) {
  // Must come before applyControls(), which reads this flag from every button, this one included.
  pressed_ = on;
  if (auto* sprite = gameObject().getBehaviour<engine::render::SpriteRenderer>()) {
    const std::string& look = on ? pressBtnSprite : normalBtnSprite;
    // An empty name leaves the present texture in place.
    if (!look.empty()) sprite->texture = look;
  }
  if (!control.empty()) applyControls();
}

void HudBtnScript::applyControls() const {
  auto* controls = world().system<engine::PlayerControls>();
  if (!controls) return;
  engine::VehicleControls c;
  world().visit([&](engine::GameObject& o) {
    for (const HudBtnScript* b : o.getBehaviours<HudBtnScript>()) {
      // Buttons that are hidden or disabled add nothing, even if their flag is still set.
      if (!b->pressed_ || !b->isActiveAndEnabled()) continue;
      if (b->control == "throttle") c.throttle += b->value;
      if (b->control == "steer") c.steer += b->value;
      if (b->control == "brake") c.brake += b->value;
    }
    return true;
  });
  // Clamped after summing, so steering buttons of -1 and 1 cancel to 0, while two throttle buttons
  // of 1 give 1 rather than 2.
  c.throttle = std::clamp(c.throttle, -1.0f, 1.0f);
  c.steer = std::clamp(c.steer, -1.0f, 1.0f);
  c.brake = std::clamp(c.brake, 0.0f, 1.0f);
  controls->set(c);
}

}  // namespace levelplay
