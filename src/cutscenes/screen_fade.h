#pragma once
#include "engine/core/behaviour.h"

namespace cutscenes {

// Fades its object's CanvasGroup from `from` to `to` alpha over `seconds` of game time, afresh each time
// the object is switched on: how a cut-scene's fade image fades in or out while the chain shows it.
class ScreenFade : public engine::Behaviour {
 public:
  float from = 0.0f;
  float to = 1.0f;
  float seconds = 1.0f;

  void onEnabled() override;
  void update() override;

 private:
  void apply();
  double elapsed_ = 0.0;
};

}  // namespace cutscenes
