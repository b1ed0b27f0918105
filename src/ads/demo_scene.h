#pragma once
#include <string>

#include "engine/core/behaviour.h"

namespace ads {

// A hand-operated test screen: one immediate-mode button per advertising-facade request, in two
// columns sized as fractions of the screen. Only test scenes carry it.
class DemoScene : public engine::Behaviour {
 public:
  void onGui() override;
  // Scene data may bind it; nothing in the game calls it.
  void ShowRectangleAd();
};

}  // namespace ads
