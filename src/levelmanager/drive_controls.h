#pragma once
#include "engine/core/behaviour.h"
#include "engine/ui/button.h"

namespace levelmanager {

// The on-screen driving controls: steer left and right under the left thumb, accelerate and brake under
// the right. Writes the player's vehicle controls only when a button's state changes, so the keyboard and
// scripted driving are not overwritten while no on-screen button is touched.
class DriveControls : public engine::Behaviour {
 public:
  engine::Handle<engine::ui::Button> steerLeft;
  engine::Handle<engine::ui::Button> steerRight;
  engine::Handle<engine::ui::Button> accelerate;
  engine::Handle<engine::ui::Button> brake;

  void update() override;
  void onDisabled() override;

 private:
  int state_ = 0;  // one bit per held button
};

}  // namespace levelmanager
