#pragma once
#include <string>

#include "engine/core/behaviour.h"
#include "engine/core/handle.h"
#include "engine/render/camera.h"

namespace levelplay {

// An on-screen sprite button seen by the HUD camera: shows its pressed look while a finger (or the
// mouse) is on it, and feeds the player's vehicle controls. Several buttons can be held at once.
class HudBtnScript : public engine::Behaviour {
 public:
  engine::Handle<engine::render::Camera> hudCamera;
  std::string normalBtnSprite;  // texture of the released look
  std::string pressBtnSprite;   // texture of the pressed look
  // What holding the button asks of the vehicle: "throttle", "steer" or "brake", and by how much
  // (held buttons of one control add up, clamped to its range); "" for a button without a control.
  std::string control;
  float value = 1.0f;

  void update() override;
  void onDisabled() override;

  bool pressed() const { return pressed_; }

 private:
  bool pointerOnButton() const;
  void setPressed(bool on);
  // Writes the vehicle controls from every button that is held now.
  void applyControls() const;

  bool pressed_ = false;
};

}  // namespace levelplay
