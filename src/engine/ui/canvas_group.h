#pragma once
#include "engine/core/behaviour.h"

namespace engine::ui {

// Fades a widget subtree (alpha multiplies down the tree) and gates its input. A subtree whose alpha
// has reached 0 takes no taps either: an invisible panel must not swallow or answer a player's tap.
// `blocksRaycasts` false lets taps fall through to what lies under; `interactable` false keeps the
// subtree's buttons and sliders from reacting while they still cover what lies under.
class CanvasGroup : public Behaviour {
 public:
  float alpha = 1.0f;
  bool interactable = true;
  bool blocksRaycasts = true;
};

}  // namespace engine::ui
